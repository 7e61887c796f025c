#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <string>

#include "tools/hostkit/deliverables.h"
#include "tools/workbench/host_thread.h"

namespace workbench {

// The libraries' entry points as the workbench calls them: each call is logged and made from
// the host thread; every callback lands in the event log with its command, data and user data.
class LibraryCalls {
 public:
  explicit LibraryCalls(const Deliverables& libraries) : libraries_(libraries) {}

  const Deliverables& libraries() const { return libraries_; }

  void init(const std::string& browser_version);
  // The user data of a window request is its window type, so callbacks say whom they answer.
  void showWindow(int32_t type, const std::string& wnd_init_param, const std::string& extra_param);
  void closeWindow(int32_t type);
  void receiveBrowserMsg(int32_t type, const std::string& message);
  void vokkoNotification(const std::string& message);
  void showTray();
  void closeTray();
  void sendUnreadCount(int32_t count);
  // Sign-in as a browser reports it: to libTrellis, then the account agent fetches the profile.
  void signIn(const std::string& cookie, int64_t uid);
  void signOut();
  void setGestureConfig(const std::string& config);
  void setVersionUpdateUrl(const std::string& url);
  void updateCloudCollectionData(const std::string& url, const std::array<int32_t, 5>& counts);
  // The capture bridge: its callback is the workbench's, as for windows (no user data).
  void initCapture();
  void showCaptureWindow(bool area);
  void closeCaptureWindow();
  void updateCaptureSetting(const std::string& settings);
  void openPlayer(const std::string& pickcode);
  void closePlayer();
  // liblumora, when it is loaded (its names overlap libTrellis's: viewer_calls.cpp).
  void showViewer(const std::string& images, const std::string& cookie);
  void closeViewer();
  void answerViewerSend(int result);

 private:
  void initViewer();
  template <typename Function>
  Function trellis(const char* name) const {
    return libraries_.trellis().function<Function>(name);
  }
  template <typename Function>
  Function account(const char* name) const {
    return libraries_.account().function<Function>(name);
  }
  template <typename Function>
  Function lumora(const char* name) const {
    return libraries_.lumora().function<Function>(name);
  }
  void call(const QString& description, std::function<void()> work);

  const Deliverables& libraries_;
  HostThread host_thread_;
};

}  // namespace workbench

#pragma once

#include <string>
#include <vector>

#include "gesture_agent/agent/gesture_platform.h"

namespace gesture {

// GesturePlatform of a test: a 1920 x 1080 main screen, a front application and a window list
// set by the test, every posted event recorded and every look-up that would ask the system (front
// application, window list) counted. Tap events are fed with deliver().
class FakeGesturePlatform : public GesturePlatform {
 public:
  static constexpr double kScreenWidth = 1920;
  static constexpr double kScreenHeight = 1080;

  // GesturePlatform:
  bool installTap(TapCallback callback, FrontFilter filter) override {
    ++install_calls;
    if (!tap_available) {
      return false;
    }
    callback_ = std::move(callback);
    filter_ = std::move(filter);
    return true;
  }
  void frontFilterChanged() override { ++filter_changes; }
  void setBrowserProcess(int64_t pid) override { browser_pid = pid; }
  FrontApplication frontApplication() override {
    ++system_queries;
    return {front_pid, front_identifier};
  }
  std::optional<std::vector<WindowInfo>> onScreenWindowsAt(const QPointF&) override {
    ++system_queries;
    return windows;
  }
  void postMouseEvent(const MouseEvent& event) override { posted.push_back(event); }
  QRectF mainScreenFrame() const override { return {0, 0, kScreenWidth, kScreenHeight}; }
  QPointF screenLocation(const QPointF& global) const override {
    return {global.x(), kScreenHeight - global.y()};
  }

  bool tapInstalled() const { return static_cast<bool>(callback_); }
  TapDisposition deliver(GestureEvent::Type type, QPointF global_location) {
    return callback_({type, global_location});
  }
  // The installed filter's answer for an identifier.
  bool filterAccepts(const std::string& identifier, int64_t pid = 0) const {
    return filter_({pid, identifier});
  }

  bool tap_available = true;
  std::string front_identifier = "org.vazivuveroz.VaziVuveroz";
  int64_t front_pid = 0;
  int64_t browser_pid = 0;
  std::optional<std::vector<WindowInfo>> windows = std::vector<WindowInfo>();
  std::vector<MouseEvent> posted;
  int install_calls = 0;
  int filter_changes = 0;
  int system_queries = 0;

 private:
  TapCallback callback_;
  FrontFilter filter_;
};

}  // namespace gesture

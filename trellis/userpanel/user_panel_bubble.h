#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "trellis/ui/base_window.h"

namespace trellis {

class AvatarSubscription;
class MenuList;
class UserData;
class UserPanelView;

// The user panel's window: it holds the request's data, shows the signed-in user's picture when
// the avatar cache finds it, and closes when it loses the focus.
class UserPanelBubble : public BaseWindow {
  Q_OBJECT

 public:
  ~UserPanelBubble() override;

  UserPanelView* view() const;
  // Null until the first data.
  const UserData* userData() const { return user_data_.get(); }

  // Readies the closed window for a new request in the state of a new panel window: no data, no
  // focus, no pointer over any control, its hover menus closed, watching outside clicks again and
  // subscribed anew to the avatar cache (no picture asked for before reaches it).
  void startOver();

  // Parses the request's extra_param JSON, shows it and asks for the user's picture.
  void setUserData(const std::string& text);
  // The picture of `address` is in the file at `path` (main thread).
  void OnAvatarUpdate(const std::string& address, const std::string& path);
  // The page's zoom changed in the browser.
  void updatePageScaleValue(int32_t percent);

  // BaseWindow:
  void windowDidResignKey(QWidget* window) override;

 protected:
  // `menus`: the panel's hover menus, kept by its controller.
  UserPanelBubble(const QRectF& content_rect, MenuList& menus);

  // BaseWindow:
  std::unique_ptr<BaseView> getContentView(const QRectF& content_rect) override;

  // QWidget:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<AvatarSubscription> subscribeToAvatars();

  MenuList& menus_;
  std::unique_ptr<UserData> user_data_;
  std::unique_ptr<AvatarSubscription> avatar_subscription_;
  // The window system has handed the panel the focus it is shown with.
  bool has_been_key_ = false;
};

}  // namespace trellis

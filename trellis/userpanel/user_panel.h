#pragma once

#include <cstdint>
#include <string>

#include "trellis/base/wnd_param.h"
#include "trellis/trellis.h"
#include "trellis/ui/base_wnd_controller.h"
#include "trellis/ui/widgets/menu_list.h"
#include "trellis/userpanel/panel_build_inputs.h"

namespace trellis {

class UserPanelBubble;
class UserPanelView;

// Window type 0: the user panel. Every request shows a panel under the host's point from the
// request's data alone, as a newly built one; every entry reports its command to the host and
// closes the panel, and so does losing the focus. Main thread.
class UserPanel : public BaseWndController {
  Q_OBJECT

 public:
  static constexpr double kWidth = 360;
  static constexpr double kHeight = 600;

  static UserPanel& getInstance();

  // The host's point is the panel's top-right corner.
  void show(const WndParam* param,
            const std::string& extra_param,
            HostCallback callback,
            void* user_data);
  void showUserPanel(const WndParam* param,
                     const std::string& extra_param,
                     HostCallback callback,
                     void* user_data);
  // Closes the panel shown before, if any, and readies a window in the state of a new one: the
  // window built first, started over, or a new one when what it was built with has changed
  // (a window takes long to build, and a shown panel is seen at once).
  void reInitWindow();
  // The page's zoom in percent, shown while a panel is open.
  void updatePageScaleValue(int32_t percent);
  // Sends `command` to the host with empty data, closes the menus and the panel.
  void DoCallback(int32_t command);

  UserPanelBubble* bubble() const;
  UserPanelView* view() const;
  MenuList& menuList() { return menu_list_; }

 protected:
  UserPanel();

  // BaseWndController:
  void initWindow() override;

 private:
  // Keeps the whole panel on the screen that holds the host's point.
  void keepOnScreen();

  // What the current window was built with.
  PanelBuildInputs built_with_;
  HostCallback callback_ = nullptr;
  void* userdata_ = nullptr;
  MenuList menu_list_;
};

}  // namespace trellis

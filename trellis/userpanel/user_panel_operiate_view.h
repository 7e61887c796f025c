#pragma once

#include <cstdint>
#include <memory>

#include "trellis/userpanel/user_panel_section.h"

namespace trellis {

class CustomButton;
class MenuList;
class OperiateButton;
class UserPanelToolMenu;

// Page operations: save the page as a picture, a file or a PDF; zoom out, the zoom value, zoom
// in and full screen; the tools row with its hover menu; the mobile view.
class UserPanelOperiateView : public UserPanelSection {
  Q_OBJECT

 public:
  // `menus`: the panel's hover menus, which the tools menu joins.
  UserPanelOperiateView(const QRectF& frame, MenuList& menus, QWidget* parent);
  ~UserPanelOperiateView() override;

  // Shows the page's zoom in percent.
  void setScaleValue(int32_t percent);

  ui::View* buttonsView() const { return buttonsView_; }
  OperiateButton* btnScaleValue() const { return btnScaleValue_; }
  CustomButton* btnTool() const { return btnTool_; }
  UserPanelToolMenu* toolMenu() const { return toolMenu_.get(); }

  // UserPanelSection:
  void setUserData(const UserData& data) override;
  void startOver() override;

 private:
  void addSaveRow();
  void addZoomRow();
  void addToolRow(MenuList& menus);
  void addMobileRow();
  // A button of a row's group: title grey, white on the hot background.
  OperiateButton* addGroupButton(ui::View* group, const QRectF& frame, int32_t command);

  ui::View* buttonsView_ = nullptr;
  OperiateButton* btnScaleValue_ = nullptr;
  CustomButton* btnTool_ = nullptr;
  std::unique_ptr<UserPanelToolMenu> toolMenu_;
};

}  // namespace trellis

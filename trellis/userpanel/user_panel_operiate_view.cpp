/*
 * Builds the rows for saving, zooming, tools and the mobile view, and reports what the user picks
 * as commands. Button clicks go through sendsCommand; the tools menu's choices are forwarded to
 * the same section's commandChosen. A click on a zoom button does not change the shown percentage
 * here: that happens when setUserData or setScaleValue brings a value. setScaleValue writes to a
 * button that addZoomRow creates, so the rows must be built first.
 */
#include "trellis/userpanel/user_panel_operiate_view.h"

#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"
#include "trellis/ui/widgets/control_colors.h"
#include "trellis/ui/widgets/custom_button.h"
#include "trellis/ui/widgets/custom_fixed_label.h"
#include "trellis/ui/widgets/custom_image_view.h"
#include "trellis/ui/widgets/custom_label.h"
#include "trellis/ui/widgets/operiate_button.h"
#include "trellis/userpanel/user_data.h"
#include "trellis/userpanel/user_panel_command.h"
#include "trellis/userpanel/user_panel_hover_menu.h"
#include "trellis/userpanel/user_panel_tool_menu.h"

namespace trellis {
namespace {

constexpr int kLabelFontSize = 13;
// The tools menu stands on the row, its lower-left corner on the point.
constexpr int32_t kMenuLowerLeftCorner = 1;
// Counted from the row's left end and its upper edge: 70 to the right and 5 below that edge.
const QPointF kToolMenuOffset(70, -5);

// A row's caption at the left.
void addCaption(ui::View* row, const QRectF& frame, const char* text) {
  auto* label = new CustomFixedLabel(frame, row);
  label->setFont(ui::systemFont(kLabelFontSize));
  label->setTextColor(colors::kTitleGrey);
  label->setAlignment(TextAlignment::kLeft);
  label->setText(QString::fromUtf8(text));
}

}  // namespace

UserPanelOperiateView::UserPanelOperiateView(const QRectF& frame, MenuList& menus, QWidget* parent)
    : UserPanelSection(frame, parent), toolMenu_(CustomMenu::create<UserPanelToolMenu>()) {
  // Each row has a fixed height in the view, 126, 82, 40 and 6 from top to bottom, so the order of
  // these calls does not set the layout.
  addSaveRow();
  addZoomRow();
  addToolRow(menus);
  addMobileRow();
}

// Defined here because deleting the owned menu needs the complete UserPanelToolMenu type.
UserPanelOperiateView::~UserPanelOperiateView() = default;

void UserPanelOperiateView::addSaveRow() {
  auto* row = new ui::View(QRectF(0, 126, 360, 24), this);
  addCaption(row, QRectF(30, 1, 100, 18), "保存网页");
  auto* group = new ui::View(QRectF(158, 0, 178, 22), row);
  struct Entry {
    const char* title;
    double x;
    int32_t command;
  };
  // Buttons are 58 wide but placed 57 apart, so neighbours share one unit and their edges meet
  // without a gap.
  for (const Entry& entry :
       {Entry{"图片", 0, kPanelSavePageAsImage}, Entry{"文件", 57, kPanelSavePageAsFile},
        Entry{"PDF", 114, kPanelSavePageAsPdf}}) {
    addGroupButton(group, QRectF(entry.x, 0, 58, 22), entry.command)
        ->setTitle(QString::fromUtf8(entry.title));
  }
}

void UserPanelOperiateView::addZoomRow() {
  auto* row = new ui::View(QRectF(0, 82, 360, 24), this);
  addCaption(row, QRectF(30, 3, 100, 18), "缩放");
  buttonsView_ = new ui::View(QRectF(158, 1, 174, 22), row);
  struct Entry {
    const char* image;  // none for the value between the buttons
    double x;
    double width;
    int32_t command;
  };
  // Each button starts one unit before the previous one ends: 0 + 27 is 27 and the next starts at
  // 26, 26 + 43 is 69 and the next starts at 68. A changed width therefore means moving every
  // entry after it.
  for (const Entry& entry :
       {Entry{"reduce", 0, 27, kPanelZoomOut}, Entry{nullptr, 26, 43, kPanelZoomValue},
        Entry{"plus", 68, 27, kPanelZoomIn}, Entry{"fullscreen", 94, 27, kPanelFullScreen}}) {
    OperiateButton* button =
        addGroupButton(buttonsView_, QRectF(entry.x, 0, entry.width, 22), entry.command);
    // The entry without an image shows the percentage and is still a button with its own command.
    // It must leave the loop body here, because a std::string cannot be built from a null pointer.
    if (!entry.image) {
      btnScaleValue_ = button;
      continue;
    }
    const std::string image = entry.image;
    button->setButtonImage(image + ".png", image + "_white.png", image + "_white.png");
  }
  // Shows a value until the first data arrives; it relies on the loop having set btnScaleValue_.
  setScaleValue(100);
}

void UserPanelOperiateView::addToolRow(MenuList& menus) {
  btnTool_ = new CustomButton(QRectF(0, 40, 360, 30), this);
  const QString caption = QString::fromUtf8("工具");
  // The label is as wide as the measured caption plus 10, so it follows the text and font size.
  const double width = getTextSize(caption.toStdString(), kLabelFontSize).width() + 10;
  addRowLabel(btnTool_, QRectF(30, 4, width, 18), caption, kLabelFontSize, colors::kTitleGrey);
  auto* arrow = new CustomImageView(QRectF(306, 4, 24, 23), btnTool_);
  arrow->setIsAuto(false);
  arrow->setImageOnMouseType("enter.png", "enter_white.png", "enter_white.png");
  // The arrow listens to the row's mouse state, so its image follows the pointer over the whole
  // row and not just over the arrow.
  btnTool_->addMouseObserver(arrow);
  // With the row 30 high, the menu's point is (70, 25) in the row, slightly inside its upper edge.
  attachHoverMenu(*btnTool_, *toolMenu_, kMenuLowerLeftCorner, menus, [this] {
    return btnTool_->convertToWindow(
        QPointF(kToolMenuOffset.x(), btnTool_->frame().height() + kToolMenuOffset.y()));
  });
  connect(toolMenu_.get(), &UserPanelMenu::commandChosen, this, &UserPanelSection::commandChosen);
}

void UserPanelOperiateView::addMobileRow() {
  auto* row = new CustomButton(QRectF(0, 6, 360, 30), this);
  addRowLabel(row, QRectF(30, 6, 300, 18), QString::fromUtf8("模拟手机浏览该网页"), kLabelFontSize,
              colors::kTitleGrey);
  sendsCommand(row, &CustomButton::clicked, kPanelMobileView);
}

// Shared by the save and zoom rows. The button is created as a child of the group, so callers may
// title it or keep the pointer but must not delete it.
OperiateButton* UserPanelOperiateView::addGroupButton(ui::View* group,
                                                      const QRectF& frame,
                                                      int32_t command) {
  auto* button = new OperiateButton(frame, group);
  button->setTitleColor(colors::kTitleGrey, Qt::white, Qt::white);
  sendsCommand(button, &PushButton::clicked, command);
  return button;
}

void UserPanelOperiateView::setScaleValue(int32_t percent) {
  // The doubled percent sign prints a single one: 125 is shown as 125%.
  btnScaleValue_->setTitle(QString::asprintf("%d%%", percent));
}

void UserPanelOperiateView::startOver() {
  // Resets just the menu; the percentage keeps its last text until setUserData writes the new
  // request's value.
  toolMenu_->startOver();
}

void UserPanelOperiateView::setUserData(const UserData& data) {
  setScaleValue(data.scale_value());
}

}  // namespace trellis

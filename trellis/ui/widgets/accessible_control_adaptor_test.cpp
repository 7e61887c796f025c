/*
 * Checks what assistive technology sees of the kit's controls by asking Qt for their interfaces,
 * as a screen reader's bridge would, instead of building adaptors by hand. No test calls
 * install(): constructing the controls must be enough to have the factory registered. The tests
 * cover role and name, check state, the press action, and the precedence of an explicit name.
 */
#include "trellis/ui/widgets/accessible_control_adaptor.h"

#include <gtest/gtest.h>

#include <QAccessibleActionInterface>

#include "trellis/ui/widgets/check_button.h"
#include "trellis/ui/widgets/control_button.h"
#include "trellis/ui/widgets/custom_button.h"
#include "trellis/ui/widgets/custom_label.h"
#include "trellis/ui/widgets/custom_progress.h"
#include "trellis/ui/widgets/custom_url_label.h"
#include "trellis/ui/widgets/image_button.h"
#include "trellis/ui/widgets/image_view.h"
#include "trellis/ui/widgets/popup_menu_item.h"
#include "trellis/ui/widgets/test_support/widget_test.h"
#include "trellis/ui/widgets/three_state_button.h"

namespace trellis {
namespace {

QAccessibleInterface* accessible(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget);
}

class AccessibleControlAdaptorTest : public test::WidgetTest {};

TEST_F(AccessibleControlAdaptorTest, ControlsTellTheirRoleAndTitleOrImageName) {
  ThreeStateButton text_button(QRectF(0, 0, 80, 30));
  text_button.setTitle("Update now");
  ImageButton close(QRectF(0, 0, 15, 15));
  close.setNormalImageName("close_dialog.png");
  CustomUrlLabel link(QRectF(0, 0, 80, 20), "Release notes", false, TextAlignment::kLeft);
  CustomProgress progress(QRectF(0, 0, 80, 10));
  progress.setPercent(42);
  ImageView picture(QRectF(0, 0, 32, 32));
  picture.loadImageNamed("checkbox.png");
  CustomButton row(QRectF(0, 0, 200, 30));
  // The row has no title, so its name must come from this child: CustomButton joins the titles of
  // its static text children, and a single one gives "Set as default" without a separator.
  auto* row_label = new CustomLabel(QRectF(30, 4, 100, 18), 13, false, &row);
  row_label->setText("Set as default");
  ControlButton grid(QRectF(0, 0, 80, 80), "History", "close_normal.png", "close_hover.png");

  // The name doubles as the trace label, so a failure inside the loop tells which control it
  // belongs to.
  struct Case {
    QWidget* widget;
    QAccessible::Role role;
    const char* name;
  };
  const Case cases[] = {
      {&text_button, QAccessible::Button, "Update now"},
      {&close, QAccessible::Button, "close_dialog.png"},
      {&link, QAccessible::Link, "Release notes"},
      {&progress, QAccessible::ProgressBar, "42%"},
      {&picture, QAccessible::Graphic, "checkbox.png"},
      {&row, QAccessible::Button, "Set as default"},
      {&grid, QAccessible::Button, "History"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QAccessibleInterface* a = accessible(c.widget);
    // An assertion instead of an expectation, because the lines below dereference the pointer.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), c.role);
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), c.name);
  }
}

TEST_F(AccessibleControlAdaptorTest, CheckBoxAndTickedMenuRowTellTheirState) {
  CheckButton check(QRectF(0, 0, 100, 30));
  check.setTitle("Remember");
  QAccessibleInterface* a = accessible(&check);
  EXPECT_EQ(a->role(), QAccessible::CheckBox);
  EXPECT_TRUE(a->state().checkable);
  EXPECT_FALSE(a->state().checked);
  // The interface fetched before the change is used again, so the state must be read from the
  // control at each query.
  check.setIsChecked(true);
  EXPECT_TRUE(a->state().checked);

  PopupMenuItem item(1, "Bookmark", "");
  EXPECT_EQ(accessible(&item)->role(), QAccessible::MenuItem);
  // Nothing ticks the item after its construction, so it must already report itself as ticked.
  EXPECT_TRUE(accessible(&item)->state().checked);
}

TEST_F(AccessibleControlAdaptorTest, PressActionDoesWhatAClickDoes) {
  CheckButton check(QRectF(0, 0, 100, 30));
  int clicks = 0;
  QObject::connect(&check, &PushButton::clicked, [&] { ++clicks; });
  // The pointer is kept for the whole test; the checks after setEnabled(false) rely on the action
  // list being worked out anew at each call.
  QAccessibleActionInterface* actions = accessible(&check)->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicks, 1);
  // Counting the signal alone would miss half of a click: the check has to flip as well.
  EXPECT_TRUE(check.isChecked());

  check.setEnabled(false);
  EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  // Called although the action is no longer listed, to show that doAction() refuses it by itself;
  // the count stays at 1.
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicks, 1);

  ImageView picture(QRectF(0, 0, 32, 32));
  QAccessibleActionInterface* none = accessible(&picture)->actionInterface();
  // A picture may have no action interface at all or one that lacks the press action; both are
  // accepted.
  EXPECT_TRUE(!none || !none->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

TEST_F(AccessibleControlAdaptorTest, AnExplicitAccessibleNameWins) {
  ImageButton close(QRectF(0, 0, 15, 15));
  close.setNormalImageName("close_dialog.png");
  // The image name stays set, so both candidates exist and the test shows which of them is chosen.
  close.setAccessibleName("Close");
  EXPECT_EQ(accessible(&close)->text(QAccessible::Name), "Close");
}

}  // namespace
}  // namespace trellis

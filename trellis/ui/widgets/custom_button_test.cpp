/*
 * Exercises CustomButton with simulated pointer input: first the plain button, then one with a
 * hover menu. Signals and observer calls go into one journal, so a single comparison checks both
 * what happened and in which order. The menu tests follow one cycle: entering opens the menu,
 * leaving hands its frame to the OneMenu record, and OnMenuExited(), called directly here in place
 * of the menu list, closes it.
 */
#include "trellis/ui/widgets/custom_button.h"

#include <gtest/gtest.h>

#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/ui/key_window_tracker.h"
#include "trellis/ui/widgets/custom_image_view.h"
#include "trellis/ui/widgets/custom_label.h"
#include "trellis/ui/widgets/custom_menu.h"
#include "trellis/ui/widgets/drop_down_menu_item.h"
#include "trellis/ui/widgets/one_menu.h"
#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

using test::Rendering;

// Records every state it is told about, under a name, into a shared journal.
class RecordingObserver : public QObject, public MouseObserver {
 public:
  // The journal is borrowed, not owned, and must outlive the observer; several observers may share
  // one.
  RecordingObserver(std::string name, std::vector<std::string>* journal)
      : name_(std::move(name)), journal_(journal) {}
  void OnMouseChanged(int32_t state) override {
    journal_->push_back(name_ + " " + std::to_string(state));
  }

 private:
  std::string name_;
  std::vector<std::string>* journal_;
};

using Journal = std::vector<std::string>;

class CustomButtonTest : public test::WidgetTest {
 protected:
  CustomButtonTest() : button_(QRectF(20, 20, 100, 40), &window_) {
    // The action and the enter signal share the journal with the observers, which lets a test
    // compare their order.
    QObject::connect(&button_, &CustomButton::clicked, [this] { journal_.push_back("click"); });
    QObject::connect(&button_, &CustomButton::entered, [this] { journal_.push_back("enter"); });
  }

  CustomButton button_;
  Journal journal_;
};

TEST_F(CustomButtonTest, ActionFiresOnPress) {
  moveToCentre(button_);
  generator_.pressLeftButton();
  EXPECT_EQ(journal_, (Journal{"enter", "click"}));
  EXPECT_EQ(button_.mouseState(), PointerState::kPressed);
  generator_.releaseLeftButton();
  // An unchanged journal shows that the release does not send the action a second time.
  EXPECT_EQ(journal_, (Journal{"enter", "click"}));
  moveToEmptySpot();
  EXPECT_EQ(button_.mouseState(), PointerState::kNormal);
}

TEST_F(CustomButtonTest, ObserversHearEachChangeOnceInTheOrderAdded) {
  RecordingObserver first("first", &journal_);
  RecordingObserver second("second", &journal_);
  button_.addMouseObserver(&first);
  button_.addMouseObserver(&second);
  button_.setButtonState(PointerState::kHover);
  // Repeats the current state, which setButtonState() ignores; a second pair of entries would show
  // up in the journal otherwise.
  button_.setButtonState(PointerState::kHover);
  button_.removeMouseObserver(&first);
  button_.setButtonState(PointerState::kNormal);
  // The first observer was removed before the return to normal, so the state 0 reaches the second
  // one alone.
  EXPECT_EQ(journal_, (Journal{"first 1", "second 1", "second 0"}));
}

TEST_F(CustomButtonTest, ObserverDestroyedWithoutRemovalIsSkipped) {
  auto* gone = new RecordingObserver("gone", &journal_);
  button_.addMouseObserver(gone);
  // Deleted while still registered; the state change below must pass over the entry without
  // calling it.
  delete gone;
  button_.setButtonState(PointerState::kHover);
  EXPECT_TRUE(journal_.empty());
}

TEST_F(CustomButtonTest, DisabledButtonIgnoresPressesAndStatesAndDrawsWhite) {
  RecordingObserver observer("observer", &journal_);
  button_.addMouseObserver(&observer);
  // Set before disabling, because a disabled button refuses state changes. It leaves the button in
  // a hot state, so the white drawn below can come only from the enabled check in paintEvent().
  button_.setButtonState(PointerState::kHover);
  button_.setEnabled(false);
  journal_.clear();

  button_.setButtonState(PointerState::kPressed);
  moveToCentre(button_);
  generator_.clickLeftButton();
  EXPECT_EQ(button_.mouseState(), PointerState::kHover);
  // Entering still emits its signal on a disabled button; the observer entry and the click are
  // what must be absent.
  EXPECT_EQ(journal_, (Journal{"enter"}));
  EXPECT_EQ(Rendering(&button_).at(5, 20), QColor(Qt::white));
}

TEST_F(CustomButtonTest, HotStatesDrawTheGradientLeftToRight) {
  button_.setButtonState(PointerState::kHover);
  const Rendering hover(&button_);
  EXPECT_TRUE(test::near(hover.at(0, 20), QColor(45, 151, 249)));
  EXPECT_TRUE(test::near(hover.at(99, 20), QColor(71, 179, 251)));
  // Halfway, each channel is the mean of the two ends: (45 + 71) / 2 = 58, (151 + 179) / 2 = 165
  // and (249 + 251) / 2 = 250.
  EXPECT_TRUE(test::near(hover.at(50, 20), QColor(58, 165, 250)));

  button_.setButtonState(PointerState::kNormal);
  EXPECT_EQ(Rendering(&button_).at(0, 20), QColor(Qt::white));
}

TEST_F(CustomButtonTest, RoundedBackgroundLeavesTheCornersEmpty) {
  button_.setBackground_radius(8);
  const Rendering r(&button_);
  // With radius 8 the arc's centre is at (8, 8), about 10.6 from the middle of the corner pixel,
  // which therefore lies outside the fill. The pixel at x = 50 is on the straight part of the
  // edge.
  EXPECT_EQ(r.at(0, 0).alpha(), 0);
  EXPECT_EQ(r.at(50, 0), QColor(Qt::white));
}

// A row: a button across the width with a label and an image that follow its pointer state. A
// press on either is the row's press; a label with an action of its own keeps its press.
TEST_F(CustomButtonTest, LabelAndImageInsideARowArePartOfItsPress) {
  auto* label = new CustomLabel(QRectF(5, 10, 40, 20), 13, false);
  label->setText("row");
  label->setIsAuto(false);
  auto* image = new CustomImageView(QRectF(60, 10, 20, 20));
  image->setIsAuto(false);
  for (QWidget* child : {static_cast<QWidget*>(label), static_cast<QWidget*>(image)}) {
    button_.addSubview(child);
  }
  // As observers the children receive the button's state, which is how the label comes to report
  // pressed below.
  button_.addMouseObserver(label);
  button_.addMouseObserver(image);

  for (ui::View* child : {static_cast<ui::View*>(label), static_cast<ui::View*>(image)}) {
    // Leaving the button first gives each round an enter of its own and resets the pressed state
    // left by the round before.
    moveToEmptySpot();
    journal_.clear();
    moveToCentre(*child);
    generator_.pressLeftButton();
    generator_.releaseLeftButton();
    EXPECT_EQ(journal_, (Journal{"enter", "click"})) << child->metaObject()->className();
    EXPECT_EQ(button_.mouseState(), PointerState::kPressed);
    EXPECT_EQ(label->mouseState(), PointerState::kPressed);
  }

  int label_actions = 0;
  // Connecting a receiver gives the label an action of its own. The same click that reached the
  // row above now stays with the label, and the row records the enter alone.
  QObject::connect(label, &CustomLabel::clicked, [&] { ++label_actions; });
  moveToEmptySpot();
  journal_.clear();
  moveToCentre(*label);
  generator_.clickLeftButton();
  EXPECT_EQ(label_actions, 1);
  EXPECT_EQ(journal_, (Journal{"enter"}));
}

// A button with a hover menu: the menu opens on enter and stays when the pointer leaves the
// button; the menu list's verdict closes it.
class CustomButtonMenuTest : public CustomButtonTest {
 protected:
  CustomButtonMenuTest() : menu_(CustomMenu::create<CustomMenu>()) {
    menu_->addMenuItem(new DropDownMenuItem("A"));
    button_.setCustomMenu(menu_.get());
    // With location 1 the point becomes the origin of the menu's frame: (600, 500) gives (600,
    // 500, 250, 30) in the tests below.
    button_.setCustomMenuPointLocation(1);
    button_.setOneMenu(one_menu_);
    // The receiver of the enter action places the menu, as the panels do.
    QObject::connect(&button_, &CustomButton::entered,
                     [this] { button_.setCustomMenuPoint(QPointF(600, 500)); });
  }

  std::unique_ptr<CustomMenu> menu_;
  std::shared_ptr<OneMenu> one_menu_ = std::make_shared<OneMenu>();
};

TEST_F(CustomButtonMenuTest, EnterOpensTheMenuAtThePointSetByTheEnterAction) {
  platform::LogCapture log;
  moveToCentre(button_);
  EXPECT_TRUE(menu_->isVisible());
  EXPECT_TRUE(button_.isMenuShow());
  EXPECT_EQ(menu_->frame(), QRectF(600, 500, 250, 30));
  EXPECT_TRUE(log.contains("[CustomButton mouseEntered]"));
}

// The menu closes with the window it opened from, when that window loses the focus or hides,
// and opens again at the next enter.
TEST_F(CustomButtonMenuTest, MenuClosesWithItsWindowAndOpensAgainOnTheNextEnter) {
  QWidget other(nullptr, Qt::Window);
  other.setGeometry(700, 100, 100, 100);
  other.show();
  // Activation is reported through the event loop, so this waits up to five seconds for the
  // tracker to name the window.
  const auto becomesKey = [](QWidget* window) {
    window->activateWindow();
    return platform::runMainLoopUntil(
        [&] { return ui::KeyWindowTracker::instance().keyWindow() == window; }, 5000);
  };
  // The first round closes the menu by moving the focus to the other window, the second by hiding
  // the button's window.
  for (const bool by_hiding : {false, true}) {
    ASSERT_TRUE(becomesKey(&window_));
    moveToEmptySpot();
    // In the second round isMenuShow() is still true, since no notice came when the menu closed
    // with its window. The menu opens again because mouseEntered() also looks at its visibility.
    moveToCentre(button_);
    ASSERT_TRUE(menu_->isVisible()) << by_hiding;
    if (by_hiding) {
      window_.hide();
      window_.show();
    } else {
      ASSERT_TRUE(becomesKey(&other));
    }
    EXPECT_FALSE(menu_->isVisible()) << by_hiding;
  }
}

TEST_F(CustomButtonMenuTest, ExitKeepsTheStateAndHandsTheMenuFrameToItsRecord) {
  moveToCentre(button_);
  // Created after the enter, so the capture starts with the exit.
  platform::LogCapture log;
  moveToEmptySpot();
  // With a menu attached, leaving does not reset the state: the button stays highlighted until the
  // notice below arrives.
  EXPECT_EQ(button_.mouseState(), PointerState::kHover);
  EXPECT_FALSE(button_.isMouseInButton());
  EXPECT_TRUE(one_menu_->is_show());
  EXPECT_EQ(one_menu_->menu_frame(), QRectF(600, 500, 250, 30));
  EXPECT_TRUE(menu_->isVisible());
  EXPECT_TRUE(log.contains("[CustomButton mouseExited]"));

  // No index was set on the record, and a notice for 0 counts as its own.
  button_.OnMenuExited(0);
  EXPECT_EQ(button_.mouseState(), PointerState::kNormal);
  EXPECT_FALSE(button_.isMenuShow());
  EXPECT_FALSE(menu_->isVisible());
  EXPECT_FALSE(one_menu_->is_show());
}

TEST_F(CustomButtonMenuTest, NoticeAboutAnotherMenuOfTheListLeavesThisOneOpen) {
  one_menu_->set_index(1);
  moveToCentre(button_);
  moveToEmptySpot();
  // Every button of a list hears about each menu that closes; index 0 does not match the record's
  // 1 and must change nothing.
  button_.OnMenuExited(0);
  EXPECT_TRUE(menu_->isVisible());
  EXPECT_TRUE(one_menu_->is_show());
  button_.OnMenuExited(1);
  EXPECT_FALSE(menu_->isVisible());
  EXPECT_FALSE(one_menu_->is_show());
}

TEST_F(CustomButtonMenuTest, AnOpenMenuIsNotOpenedAgain) {
  moveToCentre(button_);
  moveToEmptySpot();
  // A changed location makes a second opening visible: the frame stays where location 1 put it, so
  // show() was not run again.
  button_.setCustomMenuPointLocation(4);
  moveToCentre(button_);
  EXPECT_EQ(menu_->frame(), QRectF(600, 500, 250, 30));
}

TEST_F(CustomButtonMenuTest, DestroyingTheButtonClosesItsMenu) {
  auto* owner = new CustomButton(QRectF(200, 20, 50, 50), &window_);
  owner->setCustomMenu(menu_.get());
  // Opened directly, without the pointer, and the owner has no OneMenu; the deletion is left as
  // the cause of the closing.
  menu_->show(1, QPointF(600, 500));
  ASSERT_TRUE(menu_->isVisible());
  delete owner;
  // The fixture still owns the menu, so it can be queried here: destroying the button hides the
  // menu but does not delete it.
  EXPECT_FALSE(menu_->isVisible());
}

}  // namespace
}  // namespace trellis

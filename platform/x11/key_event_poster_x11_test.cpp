#include "platform/x11/key_event_poster_x11.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWidget>

#include <vector>

#include "platform/base/main_thread.h"

namespace platform {
namespace {

// A focused window that records the key presses it receives.
class KeyRecorder : public QWidget {
 public:
  struct Press {
    int key;
    Qt::KeyboardModifiers modifiers;
  };

  std::vector<Press> presses;

 protected:
  // QWidget:
  void keyPressEvent(QKeyEvent* event) override {
    // Modifier keys themselves are not shortcuts.
    if (event->key() != Qt::Key_Shift && event->key() != Qt::Key_Control &&
        event->key() != Qt::Key_Alt && event->key() != Qt::Key_Meta) {
      presses.push_back({event->key(), event->modifiers()});
    }
  }
};

struct KeyCase {
  const char* name;
  uint32_t keysym;
  uint32_t modifiers;
  int expected_key;
  Qt::KeyboardModifiers expected_modifiers;
};

class KeyEventPosterX11Test : public testing::Test {
 protected:
  void SetUp() override {
    window_.setWindowTitle("key recorder");
    window_.resize(200, 120);
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(runMainLoopUntil([&] { return window_.isActiveWindow(); }, 10000));
  }

  KeyRecorder window_;
  KeyEventPosterX11 poster_;
};

TEST_F(KeyEventPosterX11Test, FocusedWindowReceivesEachShortcutWithItsModifiers) {
  const std::vector<KeyCase> cases = {
      {"Alt+Left", keys::kLeft, keys::kAltMask, Qt::Key_Left, Qt::AltModifier},
      {"Alt+Right", keys::kRight, keys::kAltMask, Qt::Key_Right, Qt::AltModifier},
      {"Ctrl+R", keys::kR, keys::kControlMask, Qt::Key_R, Qt::ControlModifier},
      {"Ctrl+Shift+T", keys::kT, keys::kControlMask | keys::kShiftMask, Qt::Key_T,
       Qt::ControlModifier | Qt::ShiftModifier},
      {"Ctrl+Tab", keys::kTab, keys::kControlMask, Qt::Key_Tab, Qt::ControlModifier},
      {"Ctrl+Shift+Tab", keys::kTab, keys::kControlMask | keys::kShiftMask, Qt::Key_Backtab,
       Qt::ControlModifier | Qt::ShiftModifier},
      // Plain keys after modified ones: the modifiers were released.
      {"Page Down", keys::kPageDown, 0, Qt::Key_PageDown, Qt::NoModifier},
      {"End", keys::kEnd, 0, Qt::Key_End, Qt::NoModifier},
  };
  for (const KeyCase& c : cases) {
    window_.presses.clear();
    poster_.postKey(c.keysym, c.modifiers);
    ASSERT_TRUE(runMainLoopUntil([&] { return !window_.presses.empty(); }, 10000)) << c.name;
    EXPECT_EQ(window_.presses[0].key, c.expected_key) << c.name;
    EXPECT_EQ(window_.presses[0].modifiers, c.expected_modifiers) << c.name;
  }
}

TEST_F(KeyEventPosterX11Test, KeysymWithoutAKeyPostsNothing) {
  // U+263A has no key on the server's keyboard map.
  poster_.postKey(0x100263a, 0);
  poster_.postKey(keys::kHome, 0);
  ASSERT_TRUE(runMainLoopUntil([&] { return !window_.presses.empty(); }, 10000));
  ASSERT_EQ(window_.presses.size(), 1u);
  EXPECT_EQ(window_.presses[0].key, Qt::Key_Home);
}

}  // namespace
}  // namespace platform

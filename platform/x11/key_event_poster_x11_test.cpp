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
    ASSERT_TRUE(activate());
  }

  bool activate() {
    window_.activateWindow();
    return runMainLoopUntil([&] { return window_.isActiveWindow(); }, 10000);
  }

  // Posts the key to the focused window until the recorder has it. On a loaded machine the
  // window manager may still move the focus away late (windows of an earlier test closing), and
  // a key posted then goes to another window: that is retried, but a key lost while the
  // recorder kept the focus is a failure.
  bool postUntilReceived(uint32_t keysym, uint32_t modifiers) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!activate()) {
        return false;
      }
      poster_.postKey(keysym, modifiers);
      if (runMainLoopUntil([&] { return !window_.presses.empty(); }, 5000)) {
        return true;
      }
      if (window_.isActiveWindow()) {
        return false;
      }
    }
    return false;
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
    ASSERT_TRUE(postUntilReceived(c.keysym, c.modifiers)) << c.name;
    EXPECT_EQ(window_.presses[0].key, c.expected_key) << c.name;
    EXPECT_EQ(window_.presses[0].modifiers, c.expected_modifiers) << c.name;
  }
}

TEST_F(KeyEventPosterX11Test, KeysymWithoutAKeyPostsNothing) {
  // U+263A has no key on the server's keyboard map.
  poster_.postKey(0x100263a, 0);
  ASSERT_TRUE(postUntilReceived(keys::kHome, 0));
  ASSERT_EQ(window_.presses.size(), 1u);
  EXPECT_EQ(window_.presses[0].key, Qt::Key_Home);
}

}  // namespace
}  // namespace platform

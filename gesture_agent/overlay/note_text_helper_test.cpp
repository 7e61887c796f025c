/*
 * Runs NoteTextHelper against real child processes and compares its pictures with those
 * NoteTextPainter::paint() makes in the test process. One test uses the agent's program, the other
 * uses programs that fail in different ways. Answers arrive through the main loop, so each test
 * first asks, then runs the loop until the pictures or the ready observer have come.
 */
#include "gesture_agent/overlay/note_text_helper.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QTemporaryDir>

#include <fstream>
#include <string>

#include "gesture_agent/overlay/note_text_painter.h"
#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/ui/application.h"

namespace gesture {
namespace {

const std::string kLongNote = "恢复上次关闭的标签";

void expectSamePicture(const NoteTextPicture& got, const NoteTextPicture& expected) {
  // Image equality covers size, format and pixels, so the device pixel ratio is compared on its
  // own.
  EXPECT_EQ(got.glyphs, expected.glyphs);
  EXPECT_EQ(got.glyphs.devicePixelRatio(), expected.glyphs.devicePixelRatio());
  EXPECT_EQ(got.text_size, expected.text_size);
  EXPECT_EQ(got.box_width, expected.box_width);
}

class NoteTextHelperTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ui::ensureApplication()); }
};

TEST_F(NoteTextHelperTest, HelperProgramDrawsWhatThisProcessWouldDraw) {
  NoteTextHelper helper(STROKELY_PROGRAM);
  int ready = 0;
  helper.setReadyObserver([&] { ++ready; });
  EXPECT_EQ(helper.find(kLongNote, 1.0), nullptr);
  // The helper started by the find() above is still running for this object, so these two texts
  // wait in the queue and go to a second helper.
  helper.prepare({"前进", kLongNote}, 2.0);
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] {
        return helper.find(kLongNote, 1.0) && helper.find(kLongNote, 2.0) &&
               helper.find("前进", 2.0);
      },
      20000));
  EXPECT_GT(ready, 0);
  expectSamePicture(*helper.find(kLongNote, 1.0), NoteTextPainter::paint(kLongNote, 1.0));
  expectSamePicture(*helper.find(kLongNote, 2.0), NoteTextPainter::paint(kLongNote, 2.0));
  expectSamePicture(*helper.find("前进", 2.0), NoteTextPainter::paint("前进", 2.0));
  // Two null images would also compare equal; this makes sure that something was drawn.
  EXPECT_FALSE(helper.find(kLongNote, 1.0)->glyphs.isNull());
}

// A program that takes the requests, as the helper does, and answers them with text.
std::string writeChattyProgram(const QTemporaryDir& folder) {
  const std::string path = folder.filePath("chatty").toStdString();
  // `cat` uses up the requests so that writing them succeeds. The answer is 100 characters "0",
  // more than the 40 bytes of a picture's header; its first four bytes read as a width of
  // 808464432, far over the limit.
  std::ofstream(path) << "#!/bin/sh\ncat >/dev/null\nprintf '%0100d' 0\n";
  chmod(path.c_str(), 0700);
  return path;
}

TEST_F(NoteTextHelperTest, TextsAreDrawnHereWhenTheHelperFails) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  struct Case {
    const char* name;
    std::string program;
    const char* reason;
  };
  const Case cases[] = {
      {"no such program", "/nonexistent/Strokely", "cannot be started"},
      // Its end may come before the requests are written, or after.
      {"ends without an answer", "/bin/true", ""},
      {"answers bytes that are no picture", writeChattyProgram(folder), "no picture"},
  };
  for (const Case& c : cases) {
    platform::LogCapture log;
    NoteTextHelper helper(c.program);
    int ready = 0;
    helper.setReadyObserver([&] { ++ready; });
    // With a program that cannot be started, the observer has already run when this returns null,
    // so the loop below has nothing left to wait for.
    EXPECT_EQ(helper.find(kLongNote, 1.0), nullptr) << c.name;
    ASSERT_TRUE(platform::runMainLoopUntil([&] { return ready > 0; }, 10000)) << c.name;
    const NoteTextPicture* picture = helper.find(kLongNote, 1.0);
    ASSERT_NE(picture, nullptr) << c.name;
    expectSamePicture(*picture, NoteTextPainter::paint(kLongNote, 1.0));
    EXPECT_TRUE(log.contains("the note text helper failed (")) << c.name;
    EXPECT_TRUE(log.contains(c.reason)) << c.name;
  }
}

}  // namespace
}  // namespace gesture

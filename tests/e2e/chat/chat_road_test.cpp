// Chat events through the exported functions, as the host sends them: trellis-host forwards
// them, the popups show on the X server (a real window manager places them), a real pointer
// clicks them, and one chime reaches a PulseAudio server of the test's own.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/child_process.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/sound_server.h"

namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

// The fixture starts a sound server, an avatar server and a host pointed at both through its
// environment, then the test writes events to the host as text lines. Popups are found by asking
// the host for its windows, and their frames give the screen coordinates for the xdotool clicks.
// Results are read back from the host's log, so a check on a repeated action needs the line count
// taken before it.
constexpr auto kDeadline = 20s;

std::string buildDir() {
  const char* dir = std::getenv("TRELLIS_BUILD_DIR");
  return dir ? dir : ".";
}

// A failure here is recorded but returns only from this helper; the calling test goes on to its
// next line.
void xdotool(const std::string& arguments) {
  ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
}

std::string pictureBytes() {
  QImage image(48, 48, QImage::Format_RGB32);
  image.fill(QColor(40, 90, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

struct Frame {
  int x, y, width, height;
};

class ChatRoadTest : public testing::Test {
 protected:
  void SetUp() override {
    // A skip leaves SetUp before the host exists, yet gtest still runs TearDown, hence the null
    // check there.
    if (!std::getenv("DISPLAY")) {
      GTEST_SKIP() << "needs an X server (./x test provides one)";
    }
    ASSERT_TRUE(sound_.ready()) << sound_.log();
    std::filesystem::create_directories(tmp_);
    picture_ = pictureBytes();
    // Matched on the path alone, so a request with a query such as ?t=1 is served too. The bytes
    // and the content type are PNG although the path ends in .jpg.
    avatars_.server().Get("/face_m.jpg", [this](const auto&, auto& response) {
      response.set_content(picture_, "image/png");
    });
    avatars_.start();
    xdotool("mousemove 100 900");
    host_ = std::make_unique<test_support::ChildProcess>(
        buildDir() + "/tools/host/trellis-host", std::vector<std::string>{"--libdir", buildDir()},
        std::vector<std::string>{
            "QT_QPA_PLATFORM=xcb", "TRELLIS_LOG=stderr", "PULSE_SERVER=" + sound_.address(),
            "MAC_CHROMIUM_TMPDIR=" + tmp_.string(),
            "TRELLIS_SETTINGS=" + std::string(std::getenv("TRELLIS_NO_HELPERS_SETTINGS"))},
        true);
    // Goes out before any test body runs, so each event reaches a host that was already sent its
    // OnInit.
    send(R"(OnInit '{"resource_bundle_path":"$BUNDLE","browser_version":"125.0.6422.61"}')");
  }

  void TearDown() override {
    if (host_) {
      send("quit");
      host_->waitForExit(10s);
    }
    // Comes after the wait for the host's exit, as the host keeps its avatar files in this
    // directory.
    std::filesystem::remove_all(tmp_);
  }

  void send(const std::string& line) { host_->writeLine(line); }

  // Searches from line `from` on and is false at the deadline. With the default 0, a line logged
  // before the call counts too.
  bool waitForLog(const std::string& fragment, size_t from = 0) {
    return !host_
                ->waitForLine(
                    [&](const std::string& l) { return l.find(fragment) != std::string::npos; },
                    kDeadline, from)
                .empty();
  }

  // The visible popups (328 x 68), top first.
  std::vector<Frame> popups() {
    // Taken before the request, so that the answer to an earlier "windows" cannot be mistaken for
    // this one.
    const size_t from = host_->lineCount();
    send("windows");
    const std::string line = host_->waitForLine(
        [](const std::string& l) {
          return l.find("\"function\":\"windows\"") != std::string::npos;
        },
        kDeadline, from);
    std::vector<Frame> frames;
    // Parsing without exceptions turns the empty line of a timed-out wait into a non-object, so
    // the caller gets an empty list, the same as when no popup is up.
    const Json parsed = Json::parse(line, nullptr, false);
    if (!parsed.is_object()) {
      return frames;
    }
    for (const Json& w : parsed["result"]) {
      if (w.value("width", 0) == 328 && w.value("height", 0) == 68) {
        frames.push_back({w["x"], w["y"], w["width"], w["height"]});
      }
    }
    std::sort(frames.begin(), frames.end(), [](auto& a, auto& b) { return a.y < b.y; });
    return frames;
  }

  bool waitForPopups(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
      // Compares for equality, so a wait for 1 also waits for surplus popups to close.
      if (popups().size() == count) {
        return true;
      }
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  // Offsets count from the popup's left edge, and the height is its middle: a popup at x 1000, y
  // 40 with offset 30 is clicked at 1030, 74.
  void clickAt(const Frame& frame, int x_in_popup) {
    xdotool("mousemove " + std::to_string(frame.x + x_in_popup) + " " +
            std::to_string(frame.y + frame.height / 2) + " click 1");
  }

  test_support::SoundServer sound_;
  std::string picture_;
  const std::filesystem::path tmp_ =
      std::filesystem::temp_directory_path() / ("chat-road-" + std::to_string(getpid()));
  std::unique_ptr<test_support::ChildProcess> host_;
  // Last, so that it goes first: its handler threads read the picture until it has stopped them.
  test_support::LoopbackHttpServer avatars_;
};

TEST_F(ChatRoadTest, EventsBecomePopupsThatClicksAndTheirTimerCloseWithOneChime) {
  send(R"(onReceiveBrowserMsg 6 '{"is_audio":1}')");
  // The task id is the digit 7 followed by i, so the last round sends subject 报告5, task 75 and 5
  // unreads.
  for (int i = 1; i <= 5; ++i) {
    send(
        R"(onReceiveBrowserMsg 1 '{"type":801001,"data":{"user_name":"韩梅","gid":5,"subject":"报告)" +
        std::to_string(i) + R"(","content":"已提交","task_id":7)" + std::to_string(i) +
        R"(,"unreads":)" + std::to_string(i) + "}}'");
  }
  send(
      R"(onReceiveBrowserMsg 1 '{"type":23,"data":{"body_message":"全员大会","gp_name":"全员群","unread":3}}')");
  send(
      R"(onVokkoNotification '{"unreadCount":2,"key":"g_12","title":"李雷","content":"在吗","gid":12,"icon":")" +
      avatars_.url("/face_m.jpg?t=1") + R"("}')");

  // Seven events make three popups, because the five task messages share one slot.
  ASSERT_TRUE(waitForPopups(3));
  const std::vector<Frame> shown = popups();
  // Chat on top, then the task slot, then the group notice, 88 pixels apart.
  EXPECT_EQ(shown[1].y - shown[0].y, 88);
  // Twice 88. With popups 68 high, this leaves 20 pixels between neighbours.
  EXPECT_EQ(shown[2].y - shown[0].y, 176);
  EXPECT_TRUE(waitForLog("Dorv:[Notification]setAvatar path is " + tmp_.string() + "/avatar_"));
  EXPECT_TRUE(waitForLog("[NotificationWnd]showMsg msg subject = 报告5"));
  // The burst rang once.
  EXPECT_TRUE(waitForLog("Dorv:[AudioPlayer]音乐播放完成"));
  // Read only after playback has finished, so the stream has surely reached the server by then.
  EXPECT_EQ(sound_.streams(), 1u);

  // The texts of the task popup open its page; the chat popup's icon opens the conversation.
  size_t from = host_->lineCount();
  clickAt(shown[1], 200);
  // The address joins gid 5 and task 75, so the shared popup opens the newest of the five tasks,
  // not the first.
  EXPECT_TRUE(waitForLog("[Vokko]cmd = 62, data = https://team.zelk.example/5/T75.html", from));
  from = host_->lineCount();
  clickAt(shown[0], 30);
  EXPECT_TRUE(waitForLog(
      R"([Vokko]cmd = 39, data = {"data":{"type":"open_chat","id":"g_12","gid":12}})", from));
  // Both clicked popups must be gone, leaving the group notice alone.
  ASSERT_TRUE(waitForPopups(1));

  // The clicks were the user's activity: the group notice goes by itself 6 seconds later.
  EXPECT_TRUE(waitForLog("[Notification] runCloseEvent!"));
  EXPECT_TRUE(popups().empty());
}

}  // namespace

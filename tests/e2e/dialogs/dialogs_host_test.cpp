// Window types 1 to 4 and 12, their close requests, the counts and host message 3, as the host
// drives them through trellis-host.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/host_session.h"

namespace {

using Json = nlohmann::json;
using test_support::HostSession;
using Calls = std::vector<std::pair<int, std::string>>;
using namespace std::chrono_literals;

// Each test runs its own host with empty settings, sends it text commands and polls for the
// effect, since a command brings no direct answer. Effects show in two places: the list of visible
// windows, searched by title, and the list of callbacks, pairs of a command number and its data.
// At the end the host must quit with status 0, so a crash on exit fails the test too.
class DialogsHostTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto root =
        std::filesystem::path(testing::TempDir()) / ("dialogs-host-" + std::to_string(::getpid()));
    // The path depends only on the process id, so tests in one process share it; clearing it keeps
    // one test's files from the next.
    std::filesystem::remove_all(root);
    host_ = std::make_unique<HostSession>(root, Json::object());
  }
  void TearDown() override {
    host_->send("quit");
    EXPECT_EQ(host_->process().waitForExit(HostSession::kDeadline), 0);
  }

  // The visible window with this title, as the host lists it; null when there is none.
  Json window(const std::string& title) {
    // Returns the first match, so it cannot tell two windows with the same title apart.
    for (const Json& w : host_->windows()) {
      if (w.value("title", "") == title) {
        return w;
      }
    }
    // Becomes a JSON null. Indexing that temporary by a key gives null again, so a poll such as
    // window(...)["height"] == 460 is just false while the window is absent.
    return nullptr;
  }
  bool waitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + HostSession::kDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
      // Tested before sleeping, so a condition that already holds costs no delay.
      if (done()) {
        return true;
      }
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  bool waitForCallback(int command, const std::string& data) {
    return waitFor([&] {
      // Kept in a local so that begin and end belong to the same list. The pair may stand anywhere
      // in it, but number and data must match exactly.
      const Calls calls = host_->callbacks();
      return std::find(calls.begin(), calls.end(), std::make_pair(command, data)) != calls.end();
    });
  }
  // Commands of the host's callbacks so far.
  std::vector<int> commands() {
    std::vector<int> found;
    for (const auto& [command, data] : host_->callbacks()) {
      found.push_back(command);
    }
    return found;
  }

  std::unique_ptr<HostSession> host_;
};

TEST_F(DialogsHostTest, BubbleGrowsWithTheCountsAndReportsAClick) {
  host_->send(R"(showWindow 1 '{"x":700,"y":700}' '{"url":"https://news.example/a"}')");
  ASSERT_TRUE(waitForCallback(49, ""));
  ASSERT_TRUE(waitFor([&] { return !window("云收藏").is_null(); }));
  EXPECT_EQ(window("云收藏")["height"], 340);
  host_->send("updateCloudCollectionData https://news.example/a 3 0 12 5 0");
  // The window grows by 120, from 340 to 460, with three of the five counts above zero.
  ASSERT_TRUE(waitFor([&] { return window("云收藏")["height"] == 460; }));
  EXPECT_TRUE(host_->shows("云收藏", "图片"));
  EXPECT_TRUE(host_->shows("云收藏", "音频"));
  EXPECT_FALSE(host_->shows("云收藏", "视频"));
  // These counts belong to another address. The click below must still report the address the
  // bubble was opened with.
  host_->send("updateCloudCollectionData https://news.example/other 1 1 1 1 1");
  EXPECT_TRUE(host_->click("云收藏", "资讯"));
  EXPECT_TRUE(waitForCallback(42, "https://news.example/a"));
  // Checked without a wait: once callback 42 is seen, the window must already be gone.
  EXPECT_TRUE(window("云收藏").is_null());
}

TEST_F(DialogsHostTest, DownloadWindowSendsItsChoice) {
  host_->send(
      R"(showWindow 2 '{}' '{"type":0,"url":"a b","auto_upload":false,"path":"/tmp/pics"}')");
  // The url field holds two entries split by a space, "a b", hence the 2 in the text.
  ASSERT_TRUE(host_->waitToShow("云收藏下载", "2 张图片"));
  EXPECT_TRUE(host_->click("云收藏下载", "下载"));
  ASSERT_TRUE(waitFor([&] { return !host_->callbacks().empty(); }));
  const auto [command, data] = host_->callbacks().front();
  EXPECT_EQ(command, 50);
  // Compared as parsed JSON, so key order and spacing in the callback do not matter.
  EXPECT_EQ(Json::parse(data),
            (Json{{"type", 0}, {"url", "a b"}, {"auto_upload", false}, {"path", "/tmp/pics"}}));
}

TEST_F(DialogsHostTest, UploadTipClosesOnTheHostsRequestAndTheResultLinks) {
  host_->send(R"(showWindow 3 '{"x":900,"y":800}' '{"type":4}')");
  ASSERT_TRUE(host_->waitToShow("云收藏上传", "正在保存资讯..."));
  // The number is the window type given to showWindow, not a handle.
  host_->send("closeWindow 3");
  EXPECT_TRUE(waitFor([&] { return window("云收藏上传").is_null(); }));

  host_->send(R"(showWindow 4 '{"x":900,"y":800}' '{"type":0,"is_success":true,)"
              R"("cloud_type":2,"look_target":"https://c.example/1"}')");
  ASSERT_TRUE(host_->waitToShow("云收藏结果", "添加成功！"));
  EXPECT_TRUE(host_->click("云收藏结果", "点击查看"));
  ASSERT_TRUE(waitFor([&] { return !host_->callbacks().empty(); }));
  // Being the first callback, it also shows that opening and closing the upload tip reported
  // nothing.
  EXPECT_EQ(host_->callbacks().front().first, 53);
  // The link comes back as url, taken from look_target, and is_success is left out.
  EXPECT_EQ(Json::parse(host_->callbacks().front().second),
            (Json{{"type", 0}, {"url", "https://c.example/1"}, {"cloud_type", 2}}));
}

// Both tips carry the title other programs know them by: the texts are read while one is up.
TEST_F(DialogsHostTest, TransferTipsFollowMessageThreeAndCloseOnRequest) {
  // Sent before the tip exists: the host has to keep the state and show it when the window opens.
  // A speed of 1048576 is 1024 times 1024, shown as 1.00MB/s.
  host_->send(R"(onReceiveBrowserMsg 3 '{"task_count":3,"file_name":"a.zip","progress":42.5,)"
              R"("network_speed":1048576,"remaining_time":"1分钟"}')");
  host_->send(R"(showWindow 12 '{"x":900,"y":700}' '{}')");
  ASSERT_TRUE(host_->waitToShow("传输管理", "a.zip(共3个)"));
  EXPECT_TRUE(host_->shows("传输管理", "1.00MB/s   "));
  EXPECT_TRUE(host_->shows("传输管理", "剩余1分钟"));

  host_->send(R"(onReceiveBrowserMsg 3 '{"upload":true,"task_count":1,"file_name":"b.txt"}')");
  host_->send(R"(showWindow 12 '{"x":900,"y":700}' '{}')");
  // Counted rather than looked up, since both tips have the same title.
  ASSERT_TRUE(waitFor([&] { return host_->windows().size() == 2; }));
  // One listing supplies both positions. Its order is not relied on, so the distance is taken as
  // absolute: tops at 600 and 670 give 70 either way round.
  const Json tips = host_->windows();
  // Stacked: the upload tip's top 70 points under the download tip's.
  EXPECT_EQ(std::abs(tips[0]["y"].get<int>() - tips[1]["y"].get<int>()), 70);

  // Uploads end; a message from the host's thread updates the download tip.
  host_->send(R"(onReceiveBrowserMsg 3 '{"upload":true,"task_count":0}')");
  // The upload tip must be gone before the next texts are read, or a lookup by title could hit the
  // wrong tip.
  ASSERT_TRUE(waitFor([&] { return host_->windows().size() == 1; }));
  host_->send(R"(onReceiveBrowserMsg 3 '{"task_count":2,"file_name":"c.iso","verify":true}')");
  EXPECT_TRUE(host_->waitToShow("传输管理", "c.iso(共2个)"));
  EXPECT_TRUE(host_->shows("传输管理", "正在获取文件信息..."));
  host_->send("closeWindow 12");
  EXPECT_TRUE(waitFor([&] { return host_->windows().empty(); }));
  // Nothing in the whole sequence, including the close request, may have called back to the host.
  EXPECT_TRUE(commands().empty());
}

}  // namespace

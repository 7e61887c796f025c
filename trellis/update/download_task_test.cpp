/*
 * Runs DownloadTask and its controller against an HTTP server inside the test process. Each route
 * of the fixture gives one kind of answer: complete, without a length, cut off, hugely announced,
 * or an error page. A typical test attaches a Reports to a task, starts it and runs the main loop
 * until a condition holds, since the task's callbacks are delivered there. The request handlers
 * run on server threads, which is why the recorded Range headers are behind a mutex. Tests that
 * expect silence keep the loop running a little longer through settle before they check.
 */
#include "trellis/update/download_task.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/net/test_support/keeping_body_sink.h"
#include "tests/support/loopback_http_server.h"
#include "trellis/update/download_task_controller.h"

namespace trellis {
namespace {

constexpr int kDeadlineMs = 20000;

// Repeatable letters: 13 * i modulo 26 alternates between two letters, and i / 97 moves the pair
// on by one every 97 bytes. The body starts "ANAN", and byte 97 is 'O'.
std::string makeBody(size_t size) {
  std::string body(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    body[i] = static_cast<char>('A' + (i * 13 + i / 97) % 26);
  }
  return body;
}

// Everything a task reported, in order.
struct Reports {
  std::vector<int64_t> sizes;
  std::vector<double> progress;
  int completions = 0;
  std::string completed_data;
  // Once false it stays false, so a single callback on another thread is enough to fail the check.
  bool all_on_main_thread = true;

  // Counts callbacks of all three kinds; 0 means the task told its owner nothing.
  size_t total() const { return sizes.size() + progress.size() + completions; }

  // The callbacks keep a pointer to this object, so it must stay in place while the main loop can
  // still deliver them. Attaching replaces the three callbacks set on the task before; a test that
  // wants its own sets it afterwards.
  void attach(DownloadTask& task) {
    task.setGetFileSizeBlock([this](int64_t size) {
      all_on_main_thread = all_on_main_thread && platform::isMainThread();
      sizes.push_back(size);
    });
    task.setProgressBlock([this](double received) {
      all_on_main_thread = all_on_main_thread && platform::isMainThread();
      progress.push_back(received);
    });
    task.setDownloadTaskResposeBlock([this](DownloadTask& done) {
      all_on_main_thread = all_on_main_thread && platform::isMainThread();
      ++completions;
      // Copied, because data() is a view into a buffer that clearData empties.
      completed_data = std::string(done.data());
    });
  }
};

// Lets anything still on its way arrive, so that a test can say nothing more came.
void settle() {
  // The condition is never true, so the loop runs for the full 300 ms.
  platform::runMainLoopUntil([] { return false; }, 300);
}

class DownloadTaskTest : public testing::Test {
 protected:
  void SetUp() override {
    auto& s = server_.server();
    s.Get("/file", [this](const httplib::Request& request, httplib::Response& response) {
      record(request);
      if (request.has_header("Range")) {
        // The test decides what a continuation receives: the rest from the asked offset, whatever
        // the library would make of the range.
        const auto from = static_cast<size_t>(std::max<ssize_t>(0, request.ranges[0].first));
        // With the ranges left in place the library would apply them to a body that is already
        // cut. For "bytes=1000-5000" the handler itself sends the 4000 bytes from offset 1000.
        const_cast<httplib::Request&>(request).ranges.clear();
        response.status = 206;
        // substr throws when the start lies past the end, so the offset is capped at the body's
        // size.
        response.set_content(body_.substr(std::min(from, body_.size())),
                             "application/octet-stream");
        return;
      }
      response.set_content(body_, "application/octet-stream");
    });
    s.Get("/unsized", [this](const httplib::Request& request, httplib::Response& response) {
      record(request);
      // Chunked, so the answer carries no Content-Length. The provider is called again with the
      // offset reached so far; 5000 is a multiple of 1000, so no write runs past the body, and at
      // 5000 done() ends the answer properly.
      response.set_chunked_content_provider("application/octet-stream",
                                            [this](size_t offset, httplib::DataSink& sink) {
                                              if (offset >= body_.size()) {
                                                sink.done();
                                                return true;
                                              }
                                              sink.write(body_.data() + offset, 1000);
                                              return true;
                                            });
    });
    s.Get("/drop", [this](const httplib::Request& request, httplib::Response& response) {
      record(request);
      // Announces all 5000 bytes but gives up at offset 2000, so the client sees the connection
      // end 3000 bytes short.
      response.set_content_provider(body_.size(), "application/octet-stream",
                                    [this](size_t offset, size_t, httplib::DataSink& sink) {
                                      if (offset >= 2000) {
                                        return false;
                                      }
                                      sink.write(body_.data() + offset, 1000);
                                      return true;
                                    });
    });
    s.Get("/huge-announced", [this](const httplib::Request& request, httplib::Response& response) {
      record(request);
      // 2 << 30 is 2147483648 bytes. Four writes of 1000 bytes go out, each from the start of the
      // body, since their content does not matter here.
      response.set_content_provider(size_t{2} << 30, "application/octet-stream",
                                    [this](size_t offset, size_t, httplib::DataSink& sink) {
                                      if (offset >= 4000) {
                                        // A stall while the client holds what came, then a
                                        // broken connection.
                                        std::this_thread::sleep_for(std::chrono::seconds(1));
                                        return false;
                                      }
                                      sink.write(body_.data(), 1000);
                                      return true;
                                    });
    });
    s.Get("/missing", [this](const httplib::Request& request, httplib::Response& response) {
      record(request);
      response.status = 404;
      response.set_content("<html>not here</html>", "text/html");
    });
    server_.start();
  }

  void record(const httplib::Request& request) {
    // Handlers call this on server threads while the test reads on the main thread.
    std::lock_guard lock(mutex_);
    ranges_.push_back(request.get_header_value("Range"));
  }
  // Returns a copy, so the caller can compare it without holding the lock.
  std::vector<std::string> ranges() {
    std::lock_guard lock(mutex_);
    return ranges_;
  }

  // Constant once built, so the handlers read it without the mutex.
  const std::string body_ = makeBody(5000);
  std::mutex mutex_;
  std::vector<std::string> ranges_;  // the Range header of every request, "" when none
  // Declared last, so it is destroyed first, while the members its handlers use still exist.
  test_support::LoopbackHttpServer server_;
};

// Physical memory of this process, from the second field of Linux's statm, which counts pages:
// 2500 pages of 4096 bytes give 10240000. Returns 0 when the file cannot be opened or parsed.
size_t residentBytes() {
  long pages = 0;
  long resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
      resident = 0;
    }
    std::fclose(statm);
  }
  return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Two gibibytes announced and a few bytes sent: what arrived is held, not what was promised.
TEST_F(DownloadTaskTest, AnAnnouncedLengthCommitsNoMemory) {
  const size_t before = residentBytes();
  auto task = DownloadTask::initWithURL(server_.url("/huge-announced"));
  Reports reports;
  reports.attach(*task);
  task->start();
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return !reports.progress.empty(); }, kDeadlineMs));
  // 700 ms fits inside the server's one-second stall, so the measurement is taken while the
  // transfer is still open and the task holds what came.
  platform::runMainLoopUntil([] { return false; }, 700);  // while the server stalls
  const size_t during = residentBytes();
  ASSERT_EQ(reports.sizes, std::vector<int64_t>{int64_t{2} << 30});
  // Resident memory may also shrink meanwhile: only growth counts.
  const size_t growth = during > before ? during - before : 0;
  // 256 MiB is an eighth of the announced 2 GiB: wide enough for unrelated growth, yet far below
  // what reserving the whole length and touching it would take.
  EXPECT_LT(growth, size_t{256} << 20) << "resident grew by " << growth;
  ASSERT_TRUE(
      platform::runMainLoopUntil([&] { return task->connection() == nullptr; }, kDeadlineMs));
}

TEST_F(DownloadTaskTest, AnAnswerPastItsLimitFailsWithALogLine) {
  platform::LogCapture log;
  auto task = DownloadTask::initWithURL(server_.url("/file"));
  // Has to come before start(), because the limit travels in the request that the transfer is
  // created from.
  task->setMaxBodyBytes(1000);
  Reports reports;
  reports.attach(*task);
  task->start();
  // connection() is also null before the posted start has run. Waiting for the size first makes
  // the null in the next wait mean that the transfer has ended.
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return !reports.sizes.empty(); }, kDeadlineMs));
  ASSERT_TRUE(
      platform::runMainLoopUntil([&] { return task->connection() == nullptr; }, kDeadlineMs));
  EXPECT_EQ(reports.completions, 0);
  EXPECT_TRUE(log.contains("[DownloadTask] transfer of " + server_.url("/file") +
                           " failed: answer larger than 1000 bytes"));
}

TEST_F(DownloadTaskTest, FreshDownloadReportsSizeProgressAndCompletionOnTheMainThread) {
  auto task = DownloadTask::initWithURL(server_.url("/file"));
  Reports reports;
  reports.attach(*task);
  task->start();
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return reports.completions > 0; }, kDeadlineMs));
  // Gives a second completion or a late progress report the chance to arrive, so the exact counts
  // below mean something.
  settle();
  EXPECT_EQ(reports.sizes, std::vector<int64_t>{5000});
  EXPECT_EQ(task->fileSize(), 5000);
  ASSERT_FALSE(reports.progress.empty());
  EXPECT_EQ(reports.progress.back(), 5000);
  EXPECT_TRUE(std::is_sorted(reports.progress.begin(), reports.progress.end()));
  EXPECT_EQ(reports.completions, 1);
  EXPECT_EQ(reports.completed_data, body_);
  EXPECT_TRUE(reports.all_on_main_thread);
  EXPECT_EQ(task->connection(), nullptr);
  // One request, and without a Range header: a fresh task asks for the whole resource.
  EXPECT_EQ(ranges(), std::vector<std::string>{""});
  EXPECT_FALSE(task->isResumeFlag());
}

// The body goes to the sink instead of the buffer, and progress counts what the sink took.
TEST_F(DownloadTaskTest, ABodySinkTakesTheBodyAndProgressCountsIt) {
  auto task = DownloadTask::initWithURL(server_.url("/unsized"));
  auto sink = std::make_shared<platform::net::KeepingBodySink>();
  task->setBodySink(sink);
  Reports reports;
  reports.attach(*task);
  task->start();
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return reports.completions > 0; }, kDeadlineMs));
  EXPECT_EQ(sink->kept(), body_);
  // data() shows just the buffer, which stays empty when a sink takes the body; the owner has to
  // read the bytes from the sink.
  EXPECT_TRUE(reports.completed_data.empty());
  ASSERT_FALSE(reports.progress.empty());
  EXPECT_TRUE(std::is_sorted(reports.progress.begin(), reports.progress.end()));
  EXPECT_EQ(reports.progress.back(), 5000);
  EXPECT_TRUE(reports.all_on_main_thread);
}

// A failure lets the sink go (a file then takes its temporary bytes with it); only a sink that
// refused bytes is reported.
TEST_F(DownloadTaskTest, AFailedTransferLetsItsSinkGo) {
  struct Case {
    const char* name;
    const char* path;
    size_t refuse_past;
    std::vector<std::string> write_failures;
  };
  // The first sink refuses bytes past 2000 of the 5000, which must be reported once. The second
  // has no practical limit, so there the broken connection is the cause and the write-failure
  // callback must stay quiet.
  for (const Case& c : {Case{"the sink refuses", "/file", 2000, {"no room (test)"}},
                        Case{"the network drops", "/drop", SIZE_MAX, {}}}) {
    SCOPED_TRACE(c.name);
    auto task = DownloadTask::initWithURL(server_.url(c.path));
    auto sink = std::make_shared<platform::net::KeepingBodySink>(c.refuse_past);
    std::weak_ptr<platform::net::KeepingBodySink> watch = sink;
    // Moved, so the test keeps no strong reference: the weak one expires only when both the task
    // and its transfer have let the sink go.
    task->setBodySink(std::move(sink));
    Reports reports;
    reports.attach(*task);
    std::vector<std::string> write_failures;
    task->setWriteFailureBlock([&](DownloadTask& failed, const std::string& reason) {
      EXPECT_EQ(&failed, task.get());
      write_failures.push_back(reason);
    });
    task->start();
    ASSERT_TRUE(platform::runMainLoopUntil(
        [&] { return !reports.sizes.empty() && task->connection() == nullptr; }, kDeadlineMs));
    settle();
    EXPECT_EQ(write_failures, c.write_failures);
    EXPECT_EQ(reports.completions, 0);
    EXPECT_TRUE(watch.expired());
  }
}

// An unknown length reaches the owner as -1, in the size callback and in fileSize() alike, so code
// that computes a percentage must handle it. The download itself still completes in full.
TEST_F(DownloadTaskTest, AnswerWithoutLengthGivesMinusOne) {
  auto task = DownloadTask::initWithURL(server_.url("/unsized"));
  Reports reports;
  reports.attach(*task);
  task->start();
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return reports.completions > 0; }, kDeadlineMs));
  EXPECT_EQ(reports.sizes, std::vector<int64_t>{-1});
  EXPECT_EQ(task->fileSize(), -1);
  EXPECT_EQ(task->data(), body_);
}

// A continuation keeps the total it was given, reports the bytes it started with plus the new
// ones, and asks for the range up to the total.
TEST_F(DownloadTaskTest, ContinuationKeepsItsTotalAndCountsCumulatively) {
  struct Case {
    size_t resume_bytes;
    const char* range;
  };
  for (const Case& c : {Case{1000, "bytes=1000-5000"}, Case{0, "bytes=0-5000"}}) {
    SCOPED_TRACE(c.range);
    // A new capture for each case, so the range logged by one cannot satisfy the check of the
    // next.
    platform::LogCapture log;
    {
      // Requests of the previous case are dropped, so the comparison below sees exactly one.
      std::lock_guard lock(mutex_);
      ranges_.clear();
    }
    auto task =
        DownloadTask::initWithURL(server_.url("/file"), body_.substr(0, c.resume_bytes), 5000);
    EXPECT_TRUE(task->isResumeFlag());
    // The header is built when the task is made, so it can be checked before anything is sent.
    EXPECT_EQ(task->request().headers.at("Range"), c.range);
    EXPECT_TRUE(log.contains(c.range));
    Reports reports;
    reports.attach(*task);
    task->start();
    ASSERT_TRUE(platform::runMainLoopUntil([&] { return reports.completions > 0; }, kDeadlineMs));
    EXPECT_EQ(ranges(), std::vector<std::string>{c.range});
    // The server announced only what it sent; the total stays as given.
    EXPECT_EQ(reports.sizes, std::vector<int64_t>{static_cast<int64_t>(5000 - c.resume_bytes)});
    EXPECT_EQ(task->fileSize(), 5000);
    ASSERT_FALSE(reports.progress.empty());
    // The first report comes after the first new chunk joins the resumed bytes, so it is already
    // above 1000 in the first case and above 0 in the second.
    EXPECT_GT(reports.progress.front(), static_cast<double>(c.resume_bytes));
    EXPECT_EQ(reports.progress.back(), 5000);
    EXPECT_EQ(task->data(), body_);
  }
}

TEST_F(DownloadTaskTest, FailureAfterSomeBytesEmptiesTheBufferAndCallsNothing) {
  auto task = DownloadTask::initWithURL(server_.url("/drop"));
  Reports reports;
  reports.attach(*task);
  task->start();
  // Both conditions are needed: the size shows that the transfer began, the null connection that
  // it is over.
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] { return !reports.sizes.empty() && task->connection() == nullptr; }, kDeadlineMs));
  settle();
  EXPECT_FALSE(reports.progress.empty());
  EXPECT_LT(reports.progress.back(), 5000);
  EXPECT_EQ(reports.completions, 0);
  // The bytes that arrived before the break are released on failure, so an owner who wants to
  // continue later must have saved them earlier.
  EXPECT_TRUE(task->data().empty());
}

// Silent to its owner: no callback; the log alone says why.
TEST_F(DownloadTaskTest, AddressThatIsNoAddressFailsSilently) {
  platform::LogCapture log;
  // Text that does not parse leaves the address empty instead of giving a null task, so the caller
  // can use the result without a check.
  auto task = DownloadTask::initWithURLString("this is not an address");
  EXPECT_EQ(task->getURL(), "");
  Reports reports;
  reports.attach(*task);
  task->start();
  // A transfer is created even without an address and then fails through the delegate, the same
  // way a network error does.
  ASSERT_TRUE(
      platform::runMainLoopUntil([&] { return task->connection() != nullptr; }, kDeadlineMs));
  ASSERT_TRUE(
      platform::runMainLoopUntil([&] { return task->connection() == nullptr; }, kDeadlineMs));
  settle();
  EXPECT_EQ(reports.total(), 0u);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.lines()[0].starts_with("[DownloadTask] transfer of (no address) failed: "))
      << log.lines()[0];
}

// The task does not judge the status: a 404 completes with the error page as its data. An owner
// who needs a real file has to look at responseStatus().
TEST_F(DownloadTaskTest, ErrorPageCompletesLikeAnyAnswer) {
  auto task = DownloadTask::initWithURLString(server_.url("/missing"));
  Reports reports;
  reports.attach(*task);
  task->start();
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return reports.completions > 0; }, kDeadlineMs));
  EXPECT_EQ(reports.completed_data, "<html>not here</html>");
}

TEST_F(DownloadTaskTest, StartIsPostedEvenOnTheMainThread) {
  auto task = DownloadTask::initWithURL(server_.url("/file"));
  task->start();
  // start() has only posted its step, and the main loop has not run since, so there is no transfer
  // yet. Owners may therefore still set callbacks right after start() on the main thread.
  EXPECT_EQ(task->connection(), nullptr);
  ASSERT_TRUE(
      platform::runMainLoopUntil([&] { return task->connection() != nullptr; }, kDeadlineMs));
}

TEST_F(DownloadTaskTest, SetCancelStopsEveryCallbackAndKeepsTheBuffer) {
  auto task = DownloadTask::initWithURL(server_.url("/unsized"));
  Reports reports;
  reports.attach(*task);
  // Replaces the progress callback that attach installed, so that the task is cancelled from
  // inside its own first report.
  task->setProgressBlock([&](double received) {
    reports.progress.push_back(received);
    task->setCancel();
  });
  task->start();
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return !reports.progress.empty(); }, kDeadlineMs));
  settle();
  EXPECT_EQ(reports.progress.size(), 1u);
  EXPECT_EQ(reports.completions, 0);
  // Nothing was added after the cancel: the buffer holds exactly the bytes of the one report.
  EXPECT_EQ(task->data().size(), static_cast<size_t>(reports.progress.front()));
  EXPECT_NE(task->connection(), nullptr);  // kept until clearData
  // Cancelling keeps the buffer, the callbacks and the transfer object; clearData is what drops
  // all three.
  task->clearData();
  EXPECT_EQ(task->connection(), nullptr);
  EXPECT_TRUE(task->data().empty());
  EXPECT_FALSE(task->getProgressBlock());
}

// A cancel that comes before the posted start step leaves the network alone.
TEST_F(DownloadTaskTest, CancelBeforeThePostedStartSendsNothing) {
  auto never_started = DownloadTask::initWithURL(server_.url("/file"));
  never_started->setCancel();  // never started: nothing to do
  auto task = DownloadTask::initWithURL(server_.url("/file"));
  Reports reports;
  reports.attach(*task);
  task->start();
  // The posted step has not run yet. When it does, it finds the stop flag set and returns before
  // creating a transfer, so the server records no request.
  task->setCancel();
  settle();
  EXPECT_EQ(reports.total(), 0u);
  EXPECT_EQ(task->connection(), nullptr);
  EXPECT_TRUE(ranges().empty());
}

TEST_F(DownloadTaskTest, CompletionMayDropTheLastReference) {
  auto task = DownloadTask::initWithURL(server_.url("/file"));
  bool completed = false;
  std::weak_ptr<DownloadTask> watch = task;
  // The hardest moment to let go: the callback clears the task's stored callbacks, this one
  // included, and drops the test's reference while it is still running. The task survives because
  // onTransferComplete calls a copy of the callback and holds a reference to itself until it
  // returns.
  task->setDownloadTaskResposeBlock([&](DownloadTask& done) {
    // Read before clearData, which empties the buffer.
    EXPECT_EQ(done.data(), body_);
    done.clearData();
    task.reset();
    completed = true;
  });
  task->start();
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return completed; }, kDeadlineMs));
  settle();
  // With the self-reference gone as well, nothing keeps the task alive.
  EXPECT_TRUE(watch.expired());
}

TEST_F(DownloadTaskTest, ControllerKeepsTasksUntilRemoved) {
  DownloadTaskController controller;
  Reports kept_reports;
  std::weak_ptr<DownloadTask> kept_watch;
  {
    auto kept = DownloadTask::initWithURL(server_.url("/file"));
    kept_watch = kept;
    kept_reports.attach(*kept);
    EXPECT_TRUE(controller.addTask(kept));
  }
  ASSERT_TRUE(
      platform::runMainLoopUntil([&] { return kept_reports.completions > 0; }, kDeadlineMs));
  // Completion does not remove a task: the owner must call removeTask, or the controller goes on
  // holding it and its data.
  ASSERT_EQ(controller.tasks().size(), 1u);
  // lock() makes a temporary reference that ends with this statement, so the weak one can be
  // expired two lines below.
  controller.removeTask(kept_watch.lock());
  EXPECT_TRUE(controller.tasks().empty());
  EXPECT_TRUE(kept_watch.expired());

  // Removing a task the controller does not hold only cancels it.
  auto stranger = DownloadTask::initWithURL(server_.url("/unsized"));
  Reports stranger_reports;
  stranger_reports.attach(*stranger);
  stranger->start();
  // The start is still on its way to the main loop, so this cancel comes first and no callback
  // follows.
  controller.removeTask(stranger);
  settle();
  EXPECT_EQ(stranger_reports.total(), 0u);
  EXPECT_TRUE(controller.tasks().empty());
}

}  // namespace
}  // namespace trellis

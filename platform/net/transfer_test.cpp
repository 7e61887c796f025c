/*
 * Runs real transfers against a loopback HTTP server and checks what the delegate hears: the order
 * of events, their thread, the bytes, and the silence after a cancel. The fixture registers the
 * routes and starts the server before a test body runs. A test then points a Transfer at an
 * EventLog, starts it and turns the main loop until the log shows the awaited state. The loop has
 * to turn because the I/O thread posts its deliveries to the main thread. A log is declared before
 * its transfer, so it outlives the transfer that holds a pointer to it.
 */
#include "platform/net/transfer.h"
#include "platform/net/transfer_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/main_thread.h"
#include "platform/net/test_support/keeping_body_sink.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/service_process.h"

namespace platform::net {
namespace {

// Upper bound for a wait in milliseconds; a wait ends as soon as its condition holds. It has to
// stay well above the one-second timeout of the stalled case.
constexpr int kDeadlineMs = 20000;

// Writes down every event as one line ("response 200 5", "data 5", "complete", "failure"), and
// that each arrived on the main thread. `on_event` may act on the transfer from inside a call.
class EventLog : public TransferDelegate {
 public:
  std::vector<std::string> events;
  std::string body;
  // One total per call, unmerged, so a test can check that totals never fall even though `events`
  // folds repeated calls into one entry.
  std::vector<uint64_t> written;
  TransferFailure failure;
  bool all_on_main_thread = true;
  // Runs last in record(), when the event and its bytes are already stored, so a hook can read
  // events.back() as the current event and may even destroy the transfer.
  std::function<void()> on_event;

  bool ended() const {
    return !events.empty() && (events.back() == "complete" || events.back() == "failure");
  }

  // TransferDelegate:
  void onTransferResponse(const TransferResponse& response) override {
    record("response " + std::to_string(response.status) + " " +
           std::to_string(response.expected_length));
  }
  void onTransferData(std::string_view chunk) override {
    // Copied at once, because the view points into a buffer the job clears and reuses for its next
    // delivery.
    body.append(chunk);
    record("data");
  }
  void onTransferWritten(uint64_t total_bytes) override {
    written.push_back(total_bytes);
    record("written");
  }
  void onTransferComplete() override { record("complete"); }
  void onTransferFailure(const TransferFailure& failure) override {
    this->failure = failure;
    record("failure");
  }

 private:
  void record(const std::string& event) {
    all_on_main_thread = all_on_main_thread && isMainThread();
    // Consecutive chunks are one entry: how the body is split is the network's business.
    if (!((event == "data" || event == "written") && !events.empty() && events.back() == event)) {
      events.push_back(event);
    }
    if (on_event) {
      on_event();
    }
  }
};

// Fills a body whose pattern shows lost or swapped blocks. The letter steps by 7, with one extra
// step every 251 bytes: index 0 gives 'a', 1 gives 'h', 250 gives 'i', and 251 gives 'q' where the
// plain step would give 'p'. The sequence repeats only after 3263 bytes (13 * 251), so blocks of a
// power-of-two size do not look alike.
std::string patternBody(size_t size) {
  std::string body(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    body[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  }
  return body;
}

class TransferTest : public testing::Test {
 protected:
  void SetUp() override {
    auto& s = server_.server();
    s.Get("/body", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("hello world", "text/plain");
    });
    s.Get("/chunked", [](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        sink.write("part one,", 9);
        sink.write("part two", 8);
        sink.done();
        return true;
      });
    });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/body");
    });
    // 40 000 bytes announced, 10 000 sent, then the connection drops.
    s.Get("/drop", [](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(40000, "application/octet-stream",
                                    [](size_t offset, size_t, httplib::DataSink& sink) {
                                      // The first call, at offset 0, sends 10 000 bytes; the next
                                      // comes with offset 10 000, and returning false makes the
                                      // server give up the answer short of its announced length.
                                      if (offset >= 10000) {
                                        return false;
                                      }
                                      const std::string part(10000, 'x');
                                      sink.write(part.data(), part.size());
                                      return true;
                                    });
    });
    // Sends a first part, then nothing until the test is over.
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(20000, "application/octet-stream",
                                    [this](size_t offset, size_t, httplib::DataSink& sink) {
                                      if (offset == 0) {
                                        sink.write(std::string(1000, 'x').data(), 1000);
                                        return true;
                                      }
                                      // Holds a server thread here, polling, until TearDown sets
                                      // finished_; without that flag the handler would never
                                      // return and the server could not finish its work.
                                      while (!finished_) {
                                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                      }
                                      return false;
                                    });
    });
    s.Get("/big", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(big_, "application/octet-stream");
    });
    server_.start();
  }
  void TearDown() override { finished_ = true; }

  static HttpRequest get(const std::string& url) {
    HttpRequest request;
    request.url = url;
    return request;
  }

  // 41 943 040 bytes, the length spelled out in the expected "response 200 41943040" lines, so
  // both change together. It is five times the 8 MiB the job queues, which is what makes a slow
  // main thread pause the download.
  const std::string big_ = patternBody(40 * 1024 * 1024);
  std::atomic<bool> finished_{false};
  // Declared last and so destroyed first: the handlers read big_ and finished_ through `this`, and
  // both must still exist while the server winds down.
  test_support::LoopbackHttpServer server_;
};

TEST_F(TransferTest, EventsArriveInOrderOnTheMainThread) {
  EventLog log;
  Transfer transfer(get(server_.url("/body")), &log);
  transfer.start();
  ASSERT_TRUE(runMainLoopUntil([&] { return log.ended(); }, kDeadlineMs));
  EXPECT_EQ(log.events, (std::vector<std::string>{"response 200 11", "data", "complete"}));
  EXPECT_EQ(log.body, "hello world");
  EXPECT_TRUE(log.all_on_main_thread);
}

TEST_F(TransferTest, AnswerWithoutLengthAnnouncesMinusOne) {
  EventLog log;
  Transfer transfer(get(server_.url("/chunked")), &log);
  transfer.start();
  ASSERT_TRUE(runMainLoopUntil([&] { return log.ended(); }, kDeadlineMs));
  EXPECT_EQ(log.events, (std::vector<std::string>{"response 200 -1", "data", "complete"}));
  EXPECT_EQ(log.body, "part one,part two");
}

TEST_F(TransferTest, RedirectGivesOneResponseForTheFinalAnswer) {
  EventLog log;
  Transfer transfer(get(server_.url("/moved")), &log);
  transfer.start();
  ASSERT_TRUE(runMainLoopUntil([&] { return log.ended(); }, kDeadlineMs));
  // The redirect answer carries a Location header, so the job treats it as interim and queues no
  // response for it; 200 and 11 belong to /body.
  EXPECT_EQ(log.events, (std::vector<std::string>{"response 200 11", "data", "complete"}));
}

TEST_F(TransferTest, RangeHeaderIsPassedThrough) {
  EventLog log;
  HttpRequest request = get(server_.url("/body"));
  // Skips "hello " (bytes 0 to 5) and leaves bytes 6 to 10, the five of "world".
  request.headers["Range"] = "bytes=6-";
  Transfer transfer(request, &log);
  transfer.start();
  ASSERT_TRUE(runMainLoopUntil([&] { return log.ended(); }, kDeadlineMs));
  EXPECT_EQ(log.events, (std::vector<std::string>{"response 206 5", "data", "complete"}));
  EXPECT_EQ(log.body, "world");
}

TEST_F(TransferTest, NetworkFailuresEndInFailure) {
  struct Case {
    std::string name;
    HttpRequest request;
    std::vector<std::string> events;
  };
  HttpRequest stalled = get(server_.url("/stall"));
  stalled.timeout_seconds = 1;
  // libcurl itself takes an answer cut inside its head for a whole answer without a body.
  test_support::ServiceProcess cutting({"--fault", "cut-headers"});
  ASSERT_TRUE(cutting.ready());
  // The first three cases expect no response event, since no complete head arrives. In the cut
  // case libcurl reports success and finish() turns it into a failure because the head is
  // incomplete. In the last two, the bytes received before the error are still delivered ahead of
  // the failure.
  const std::vector<Case> cases = {
      {"cut inside the head", get(cutting.url("/browser/version_info")), {"failure"}},
      {"refused", get("http://127.0.0.1:1/"), {"failure"}},
      {"not an address", get("::not a url::"), {"failure"}},
      {"dropped after some bytes",
       get(server_.url("/drop")),
       {"response 200 40000", "data", "failure"}},
      {"stalled", stalled, {"response 200 20000", "data", "failure"}},
  };
  for (const Case& c : cases) {
    EventLog log;
    Transfer transfer(c.request, &log);
    transfer.start();
    ASSERT_TRUE(runMainLoopUntil([&] { return log.ended(); }, kDeadlineMs)) << c.name;
    EXPECT_EQ(log.events, c.events) << c.name;
  }
}

TEST_F(TransferTest, NoEventAfterCancel) {
  struct Case {
    const char* name;
    const char* cancel_after;  // the event during which the delegate cancels
  };
  for (const Case& c : {Case{"in response", "response 200 41943040"}, Case{"in data", "data"}}) {
    EventLog log;
    Transfer transfer(get(server_.url("/big")), &log);
    bool cancelled = false;
    log.on_event = [&] {
      if (log.events.back() == c.cancel_after) {
        transfer.cancel();
        cancelled = true;
      }
    };
    transfer.start();
    ASSERT_TRUE(runMainLoopUntil([&] { return cancelled; }, kDeadlineMs)) << c.name;
    const auto seen = log.events;
    // Further chunks would merge into the last "data" entry and leave `events` unchanged, so the
    // body size is compared as well.
    const size_t body_seen = log.body.size();
    // Give any event still on its way every chance to (wrongly) arrive.
    runMainLoopUntil([] { return false; }, 500);
    EXPECT_EQ(log.events, seen) << c.name;
    EXPECT_EQ(log.body.size(), body_seen) << c.name;
    EXPECT_EQ(log.events.back(), c.cancel_after) << c.name;
  }
}

TEST_F(TransferTest, CancelBeforeStartAndDestroyInsideACallback) {
  EventLog never;
  Transfer cancelled(get(server_.url("/body")), &never);
  cancelled.cancel();
  cancelled.start();

  EventLog log;
  auto transfer = std::make_unique<Transfer>(get(server_.url("/big")), &log);
  // Destroys the Transfer while its job is still inside deliver(). The posted task holds a
  // shared_ptr to the job, which keeps it alive until the call returns, and the cancelled check
  // then drops the remaining events.
  log.on_event = [&] { transfer.reset(); };
  transfer->start();
  ASSERT_TRUE(runMainLoopUntil([&] { return !transfer; }, kDeadlineMs));
  runMainLoopUntil([] { return false; }, 300);
  EXPECT_EQ(log.events.size(), 1u);
  EXPECT_TRUE(never.events.empty());
}

// A main thread that falls behind holds the download back; no byte is lost or reordered.
TEST_F(TransferTest, SlowMainThreadGetsEveryByteInOrder) {
  EventLog log;
  int calls = 0;
  log.on_event = [&] {
    if (++calls % 4 == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  };
  Transfer transfer(get(server_.url("/big")), &log);
  transfer.start();
  ASSERT_TRUE(runMainLoopUntil([&] { return log.ended(); }, 60000));
  EXPECT_EQ(log.events.back(), "complete");
  // Compared as a bool so that a mismatch prints the size and not two 40 MiB strings.
  EXPECT_TRUE(log.body == big_) << "body differs, " << log.body.size() << " bytes";
}

// With a sink the body never waits for the main thread: it is all written while the main thread
// does not run at all (far past what may queue for it), and the delegate hears only totals.
TEST_F(TransferTest, ABodySinkTakesTheBodyWhileTheMainThreadIsBusy) {
  EventLog log;
  auto sink = std::make_shared<KeepingBodySink>();
  Transfer transfer(get(server_.url("/big")), &log, sink);
  transfer.start();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
  // Sleeps without turning the main loop, so posted deliveries stay undelivered. Without a sink
  // the download would pause at 8 MiB and this loop would run into its deadline.
  while (sink->size() < big_.size() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the main thread is busy
  }
  ASSERT_EQ(sink->size(), big_.size());
  ASSERT_TRUE(runMainLoopUntil([&] { return log.ended(); }, kDeadlineMs));
  EXPECT_EQ(log.events, (std::vector<std::string>{"response 200 41943040", "written", "complete"}));
  EXPECT_TRUE(log.body.empty());
  ASSERT_FALSE(log.written.empty());
  EXPECT_TRUE(std::is_sorted(log.written.begin(), log.written.end()));
  EXPECT_EQ(log.written.back(), big_.size());
  EXPECT_TRUE(sink->kept() == big_);
  EXPECT_FALSE(sink->writtenOnMainThread());
  EXPECT_TRUE(log.all_on_main_thread);
}

TEST_F(TransferTest, AFailureSaysWhatCausedIt) {
  struct Case {
    const char* name;
    const char* path;
    size_t sink_refuses_past;
    size_t body_limit;
    TransferFailure::Cause cause;
    std::string reason;
  };
  // 1 << 20 is 1 MiB of the 40 MiB body. Refusal and limit both end the transfer by returning 0 to
  // libcurl, so finish() tells them apart by the job's flags, not by the curl code. An empty
  // reason means the text is not compared.
  const std::vector<Case> cases = {
      {"the sink refuses", "/big", 1 << 20, 0, TransferFailure::Cause::kSink, "no room (test)"},
      {"past the limit", "/big", SIZE_MAX, 1 << 20, TransferFailure::Cause::kBodyLimit,
       bodyLimitFailure(1 << 20)},
      {"dropped", "/drop", SIZE_MAX, 0, TransferFailure::Cause::kNetwork, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventLog log;
    auto sink = std::make_shared<KeepingBodySink>(c.sink_refuses_past);
    HttpRequest request = get(server_.url(c.path));
    request.max_body_bytes = c.body_limit;
    Transfer transfer(request, &log, sink);
    transfer.start();
    ASSERT_TRUE(runMainLoopUntil([&] { return log.ended(); }, kDeadlineMs));
    EXPECT_EQ(log.events.back(), "failure");
    EXPECT_EQ(log.failure.cause, c.cause);
    if (!c.reason.empty()) {
      EXPECT_EQ(log.failure.reason, c.reason);
    }
    // A limit of 0 means none and counts as SIZE_MAX here. The job checks a chunk against the
    // limit before writing it, so the sink never holds more than 1 048 576 bytes in the limit
    // case.
    EXPECT_LE(sink->size(), std::min(c.sink_refuses_past, c.body_limit ? c.body_limit : SIZE_MAX));
  }
}

TEST_F(TransferTest, ManyTransfersAtOnce) {
  // Held by pointer so that a log keeps its address while the vector grows; the transfers point at
  // them.
  std::vector<std::unique_ptr<EventLog>> logs;
  std::vector<std::unique_ptr<Transfer>> transfers;
  for (int i = 0; i < 10; ++i) {
    logs.push_back(std::make_unique<EventLog>());
    transfers.push_back(std::make_unique<Transfer>(get(server_.url(i % 2 ? "/body" : "/chunked")),
                                                   logs.back().get()));
    transfers.back()->start();
  }
  ASSERT_TRUE(runMainLoopUntil(
      [&] {
        for (auto& log : logs) {
          if (!log->ended()) {
            return false;
          }
        }
        return true;
      },
      kDeadlineMs));
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(logs[i]->body, i % 2 ? "hello world" : "part one,part two");
  }
}

// At the library's end the I/O thread is joined even in the middle of a transfer, and nothing
// starts after it. Run in a child process: the end is for good.
TEST_F(TransferTest, ShutdownJoinsTheIoThreadMidTransfer) {
  // This style runs the test afresh in a new process, with its own server, instead of only forking
  // one whose server threads would not be copied.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        EventLog stalled;
        Transfer transfer(get(server_.url("/stall")), &stalled);
        transfer.start();
        if (!runMainLoopUntil([&] { return !stalled.body.empty(); }, kDeadlineMs)) {
          // Exit codes tell the outcomes apart: 2 when the stalled body never began, 3 when the
          // later transfer did not fail, 0 for success. _Exit skips destructors, so the handler
          // still blocked in /stall cannot hold up the child.
          std::_Exit(2);
        }
        TransferEngine::instance().shutdown();  // returns: the thread has been joined
        EventLog later;
        Transfer after(get(server_.url("/body")), &later);
        after.start();
        const bool failed = runMainLoopUntil([&] { return later.ended(); }, kDeadlineMs) &&
                            later.events.back() == "failure";
        std::_Exit(failed ? 0 : 3);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform::net

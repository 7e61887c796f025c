#include "platform/base/log_writer.h"

#include <syslog.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/base/journal_socket.h"
#include "platform/base/log_destination.h"
#include "platform/base/thread_name.h"

namespace platform {
namespace {

constexpr auto kWritePeriod = std::chrono::milliseconds(5);
constexpr size_t kWakeBacklog = 512;
constexpr char kIdentifier[] = "trellis";

}  // namespace

LogWriter& LogWriter::instance() {
  // Never destroyed: threads may log while the process exits; atexit drains the queue.
  static LogWriter* writer = [] {
    auto* created = new LogWriter;
    std::atexit([] { instance().stop(); });
    return created;
  }();
  return *writer;
}

LogWriter::LogWriter() {
  thread_ = std::thread([this] { run(); });
}

void LogWriter::write(std::string line) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) {
      writeNow(line);
      return;
    }
    lines_.push_back(std::move(line));
    // While lines come, the writer looks every few milliseconds by itself; waking it for each
    // line would make the logging thread pay for a context switch. Only the first line after a
    // quiet spell wakes it, so that an idle process does not wake at all.
    wake = lines_.size() == kWakeBacklog || (idle_ && lines_.size() == 1);
    if (wake) {
      idle_ = false;
    }
  }
  if (wake) {
    wake_.notify_one();
  }
}

void LogWriter::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) {
    thread_.join();
  }
}

void LogWriter::run() {
  nameCurrentThread("trellis_log");
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait_for(lock, kWritePeriod,
                   [this] { return stopping_ || lines_.size() >= kWakeBacklog; });
    if (lines_.empty()) {
      if (stopping_) {
        return;
      }
      idle_ = true;
      wake_.wait(lock, [this] { return stopping_ || !lines_.empty(); });
      continue;
    }
    std::deque<std::string> batch;
    batch.swap(lines_);
    lock.unlock();
    for (const auto& line : batch) {
      writeNow(line);
    }
    lock.lock();
  }
}

void LogWriter::writeNow(const std::string& line) {
  static const LogDestination destination = [] {
    const LogDestination chosen = chooseLogDestination(std::getenv("TRELLIS_LOG"));
    if (chosen == LogDestination::kSyslog) {
      openlog(kIdentifier, LOG_PID, LOG_USER);
    }
    return chosen;
  }();
  switch (destination) {
    case LogDestination::kSyslog:
      syslog(LOG_NOTICE, "%s", line.c_str());
      return;
    case LogDestination::kJournal: {
      static JournalSocket* journal = new JournalSocket(LogSockets{}.journal, kIdentifier);
      if (journal->send(line)) {
        return;
      }
      break;  // the journal went away: the line is not lost
    }
    case LogDestination::kStandardError:
      break;
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace platform

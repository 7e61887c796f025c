#include "platform/base/log_writer.h"

#include <pthread.h>
#include <syslog.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/base/journal_socket.h"
#include "platform/base/log_destination.h"
#include "platform/base/log_text.h"
#include "platform/base/thread_name.h"

namespace platform {
namespace {

constexpr char kIdentifier[] = "trellis";
// The writer gives back the room of what it wrote this often, so that a long batch does not
// keep the queue full until its end.
constexpr size_t kReleaseEvery = 256;

std::string lineOf(LogStage stage, std::string_view data, const SecretSet& secrets) {
  std::string text = renderLogCall(stage, data);
  return stage == LogStage::kFinal ? text : logTextOf(text, secrets);
}

std::string dropNotice(uint64_t dropped) {
  return "[log] " + std::to_string(dropped) +
         " lines were dropped here: they came faster than the log could write them";
}

// The capacity the queue is made with; 0 once it is made.
std::atomic<size_t> queue_capacity{LogWriter::kQueueCapacity};

}  // namespace

bool LogWriter::setQueueCapacity(size_t bytes) {
  size_t unmade = queue_capacity.load();
  return bytes >= kSmallestQueue && unmade != 0 &&
         queue_capacity.compare_exchange_strong(unmade, bytes);
}

LogWriter& LogWriter::instance() {
  // Never destroyed: threads may log while the process exits; atexit drains the queue.
  static LogWriter* writer = [] {
    auto* created = new LogWriter(queue_capacity.exchange(0));
    std::atexit([] { instance().stop(); });
    return created;
  }();
  return *writer;
}

LogWriter::LogWriter(size_t capacity) : queue_(capacity) {
  thread_ = std::thread([this] { run(); });
  pthread_atfork(&LogWriter::prepareFork, &LogWriter::afterForkInParent,
                 &LogWriter::afterForkInChild);
}

// What a child's own lines need is held across the fork, so no other thread of the parent
// (the log thread inside the system log, a thread reading the secrets) leaves it locked there.
void LogWriter::prepareFork() {
  instance().sink_mutex_.lock();
  lockSecretsForFork();
}

void LogWriter::afterForkInParent() {
  unlockSecretsAfterFork();
  instance().sink_mutex_.unlock();
}

void LogWriter::afterForkInChild() {
  LogWriter& writer = instance();
  writer.forked_child_.store(true, std::memory_order_relaxed);
  unlockSecretsAfterFork();
  writer.sink_mutex_.unlock();
}

void LogWriter::write(LogStage stage, std::string_view data) {
  if (forked_child_.load(std::memory_order_relaxed)) {
    emit(lineOf(stage, data, *currentSecrets()), nullptr);
    return;
  }
  switch (queue_.push(stage, data)) {
    case LogQueue::Push::kQueued:
    case LogQueue::Push::kDropped:
      return;
    case LogQueue::Push::kMaskHere: {
      const std::string line = lineOf(stage, data, *currentSecrets());
      if (queue_.push(LogStage::kFinal, line) == LogQueue::Push::kStopped) {
        emit(line, nullptr);
      }
      return;
    }
    case LogQueue::Push::kStopped:
      // The writer has ended (the process exits): the line is written here and now.
      emit(lineOf(stage, data, *currentSecrets()), nullptr);
      return;
  }
}

void LogWriter::flush() {
  if (!forked_child_.load(std::memory_order_relaxed) &&
      std::this_thread::get_id() != thread_.get_id()) {
    queue_.flush();
  }
}

LogWriter::Sink LogWriter::setSink(Sink sink) {
  // Lines logged before the change still go where they went.
  flush();
  std::lock_guard lock(sink_mutex_);
  Sink previous = std::move(sink_);
  sink_ = std::move(sink);
  return previous;
}

void LogWriter::stop() {
  if (forked_child_.load(std::memory_order_relaxed)) {
    return;
  }
  queue_.stop();
  if (thread_.joinable()) {
    thread_.join();
  }
}

void LogWriter::run() {
  nameCurrentThread("trellis_log");
  queue_.prefault();
  SecretSnapshot secrets = currentSecrets();
  std::string standard_error;
  for (;;) {
    LogQueue::Batch batch = queue_.take();
    if (batch.empty()) {
      return;
    }
    uint64_t position = batch.begin;
    uint64_t sequence = 0;
    size_t secret_bytes = 0;
    size_t count = 0;
    // Gives back the room of what is written, and the lines for standard error go out.
    auto release = [&] {
      if (!standard_error.empty()) {
        std::fwrite(standard_error.data(), 1, standard_error.size(), stderr);
        standard_error.clear();
      }
      queue_.release(position, sequence, std::exchange(secret_bytes, 0));
    };
    while (position != batch.end) {
      const LogQueue::Line line = queue_.read(position, batch.secrets);
      if (line.dropped_before > 0) {
        emit(dropNotice(line.dropped_before), &standard_error);
      }
      if (line.secrets) {
        secret_bytes += line.secrets->bytes;
        secrets = line.secrets;
      }
      emit(lineOf(line.stage, line.data, *secrets), &standard_error);
      sequence = line.sequence;
      if (++count % kReleaseEvery == 0) {
        release();
      }
    }
    if (batch.dropped_after > 0) {
      emit(dropNotice(batch.dropped_after), &standard_error);
    }
    release();
  }
}

void LogWriter::emit(const std::string& line, std::string* batch) {
  static const LogDestination destination = [] {
    const LogDestination chosen = chooseLogDestination(std::getenv("TRELLIS_LOG"));
    if (chosen == LogDestination::kSyslog) {
      openlog(kIdentifier, LOG_PID, LOG_USER);
    }
    return chosen;
  }();
  std::lock_guard lock(sink_mutex_);
  if (sink_) {
    sink_(line);
    return;
  }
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
  if (batch) {
    batch->append(line).push_back('\n');
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace platform

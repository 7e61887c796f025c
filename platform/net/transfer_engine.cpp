#include "platform/net/transfer_engine.h"

#include <atomic>
#include <utility>

#include "platform/base/log.h"
#include "platform/base/thread_name.h"
#include "platform/net/curl_global.h"
#include "platform/net/transfer_job.h"

namespace platform::net {
namespace {

// Longest wait for socket activity; wake() and new commands cut it short.
constexpr int kPollTimeoutMs = 1000;

CURLM* createMulti() {
  ensureCurlGlobalInit();
  return curl_multi_init();
}

}  // namespace

namespace {

std::atomic<TransferEngine*> created_engine{nullptr};

// No I/O thread may run on while the process (or the library) tears its globals down.
struct EngineShutdownAtExit {
  ~EngineShutdownAtExit() {
    if (TransferEngine* engine = created_engine.load()) {
      engine->shutdown();
    }
  }
} engine_shutdown_at_exit;

}  // namespace

TransferEngine& TransferEngine::instance() {
  // Never destroyed: transfers may still be cancelled while the process exits.
  static TransferEngine* engine = [] {
    auto* created = new TransferEngine;
    created_engine.store(created);
    return created;
  }();
  return *engine;
}

TransferEngine::TransferEngine() : multi_(createMulti()) {}

void TransferEngine::add(std::shared_ptr<TransferJob> job) {
  std::unique_lock lock(mutex_);
  if (shut_down_) {
    lock.unlock();
    job->finish(CURLE_ABORTED_BY_CALLBACK);
    return;
  }
  commands_.push_back({true, std::move(job)});
  if (!thread_running_) {
    // The previous thread has left its loop (it said so under this lock); only its exit remains.
    if (thread_.joinable()) {
      thread_.join();
    }
    thread_running_ = true;
    thread_ = std::thread(&TransferEngine::run, this);
  }
  curl_multi_wakeup(multi_);
}

void TransferEngine::remove(std::shared_ptr<TransferJob> job) {
  std::lock_guard lock(mutex_);
  if (!thread_running_) {
    return;  // nothing runs, so the job has finished or never began
  }
  commands_.push_back({false, std::move(job)});
  curl_multi_wakeup(multi_);
}

void TransferEngine::wake() {
  curl_multi_wakeup(multi_);
}

void TransferEngine::shutdown() {
  {
    std::lock_guard lock(mutex_);
    shut_down_ = true;
  }
  curl_multi_wakeup(multi_);
  if (thread_.joinable()) {
    thread_.join();
  }
}

void TransferEngine::run() {
  nameCurrentThread("platform.net");
  for (;;) {
    std::vector<Command> commands;
    {
      std::lock_guard lock(mutex_);
      commands.swap(commands_);
      if (shut_down_ || (commands.empty() && running_.empty())) {
        thread_running_ = false;
        break;
      }
    }
    for (const Command& command : commands) {
      apply(command);
    }
    resumeDrainedJobs();
    int still_running = 0;
    curl_multi_perform(multi_, &still_running);
    collectFinishedJobs();
    if (!running_.empty()) {
      curl_multi_poll(multi_, nullptr, 0, kPollTimeoutMs, nullptr);
    }
  }
  // Ended by shutdown: what still runs is dropped with the process.
  for (const auto& [handle, job] : running_) {
    curl_multi_remove_handle(multi_, handle);
  }
  running_.clear();
}

void TransferEngine::apply(const Command& command) {
  CURL* handle = command.job->handle();
  if (command.add) {
    if (!handle) {
      command.job->finish(CURLE_OUT_OF_MEMORY);
    } else if (const CURLMcode code = curl_multi_add_handle(multi_, handle); code != CURLM_OK) {
      logf("[net] cannot start a transfer: %s", curl_multi_strerror(code));
      command.job->finish(CURLE_FAILED_INIT);
    } else {
      running_[handle] = command.job;
    }
    return;
  }
  if (auto found = running_.find(handle); found != running_.end()) {
    curl_multi_remove_handle(multi_, handle);
    running_.erase(found);
  }
}

void TransferEngine::resumeDrainedJobs() {
  for (auto& [handle, job] : running_) {
    if (job->takeResumeRequest()) {
      curl_easy_pause(handle, CURLPAUSE_CONT);
    }
  }
}

void TransferEngine::collectFinishedJobs() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) {
      continue;
    }
    // The message dies with the handle's removal: copy what is needed first.
    CURL* handle = message->easy_handle;
    const CURLcode result = message->data.result;
    auto found = running_.find(handle);
    if (found == running_.end()) {
      continue;
    }
    std::shared_ptr<TransferJob> job = std::move(found->second);
    running_.erase(found);
    curl_multi_remove_handle(multi_, handle);
    job->finish(result);
  }
}

}  // namespace platform::net

#pragma once

#include <curl/curl.h>

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::net {

class TransferJob;

// The I/O thread that runs every Transfer of the process on one libcurl multi handle. The thread
// runs only while there is a transfer, so an idle process keeps no extra thread.
class TransferEngine {
 public:
  static TransferEngine& instance();
  TransferEngine(const TransferEngine&) = delete;
  TransferEngine& operator=(const TransferEngine&) = delete;

  void add(std::shared_ptr<TransferJob> job);
  void remove(std::shared_ptr<TransferJob> job);
  // Lets the I/O thread look at paused jobs whose queue has been drained.
  void wake();
  // Ends every transfer and joins the I/O thread; later transfers fail at once. Run when the
  // library is unloaded or the process exits.
  void shutdown();

 private:
  struct Command {
    bool add;
    std::shared_ptr<TransferJob> job;
  };

  TransferEngine();
  ~TransferEngine() = default;

  void run();
  // I/O thread.
  void apply(const Command& command);
  void resumeDrainedJobs();
  void collectFinishedJobs();

  CURLM* const multi_;
  std::mutex mutex_;
  std::vector<Command> commands_;
  bool thread_running_ = false;
  bool shut_down_ = false;
  std::thread thread_;
  // I/O thread only.
  std::map<CURL*, std::shared_ptr<TransferJob>> running_;
};

}  // namespace platform::net

#pragma once

#include <memory>
#include <vector>

#include "trellis/update/download_task.h"

namespace trellis {

// Keeps running download tasks alive between addTask and removeTask. Main thread only.
class DownloadTaskController {
 public:
  static DownloadTaskController& getInstance();
  DownloadTaskController() = default;
  ~DownloadTaskController();
  DownloadTaskController(const DownloadTaskController&) = delete;
  DownloadTaskController& operator=(const DownloadTaskController&) = delete;

  // Keeps the task and starts it.
  bool addTask(std::shared_ptr<DownloadTask> task);
  // Cancels the task and lets it go; a task that is not kept is only cancelled.
  void removeTask(const std::shared_ptr<DownloadTask>& task);

  const std::vector<std::shared_ptr<DownloadTask>>& tasks() const { return _taskArray; }

 private:
  std::vector<std::shared_ptr<DownloadTask>> _taskArray;
  std::vector<std::shared_ptr<DownloadTask>> _pauseTaskArray;  // stays empty in this system
};

}  // namespace trellis

/*
 * Holds a shared reference to each added task until it is removed, and cancels a task before
 * letting it go.
 */
#include "trellis/update/download_task_controller.h"

#include <algorithm>

namespace trellis {

DownloadTaskController& DownloadTaskController::getInstance() {
  // Lives until the process ends, like every manager of the library.
  static DownloadTaskController* controller = new DownloadTaskController;
  return *controller;
}

DownloadTaskController::~DownloadTaskController() {
  // Cancelling matters even though the list is dropped: another owner may keep a task alive, and
  // it must not go on transferring.
  for (auto& task : _taskArray) {
    task->setCancel();
  }
  _taskArray.clear();
}

bool DownloadTaskController::addTask(std::shared_ptr<DownloadTask> task) {
  // Stored before starting, because start posts only a weak reference to the main thread; a task
  // without an owner would be gone before its transfer began.
  _taskArray.push_back(task);
  task->start();
  return true;
}

void DownloadTaskController::removeTask(const std::shared_ptr<DownloadTask>& task) {
  if (!task) {
    return;
  }
  task->setCancel();
  // Removes every entry equal to the task, so one added twice goes completely.
  std::erase(_taskArray, task);
}

}  // namespace trellis

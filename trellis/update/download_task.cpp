#include "trellis/update/download_task.h"

#include <cinttypes>
#include <cstdio>

#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/net/url.h"

namespace trellis {
std::shared_ptr<DownloadTask> DownloadTask::initWithURLString(const std::string& text) {
  const auto url = platform::net::parseUrl(text);
  return initWithURL(url ? url->text : std::string());
}

std::shared_ptr<DownloadTask> DownloadTask::initWithURL(const std::string& url) {
  return std::shared_ptr<DownloadTask>(new DownloadTask(url));
}

std::shared_ptr<DownloadTask> DownloadTask::initWithURL(const std::string& url,
                                                        std::string_view resume_data,
                                                        int64_t total_size) {
  auto task = initWithURL(url);
  task->_isResumeFlag = true;
  task->_data = platform::ByteBuffer(resume_data);
  task->_fileSize = total_size;
  // The end is the total, not total - 1: servers read an end at or past the last byte as the
  // end of the resource.
  char range[64];
  std::snprintf(range, sizeof(range), "bytes=%lld-%lld", static_cast<long long>(task->_data.size()),
                static_cast<long long>(total_size));
  task->_request.headers["Range"] = range;
  platform::logf("%s", range);
  return task;
}

DownloadTask::DownloadTask(std::string url) {
  _request.method = "GET";
  _request.url = std::move(url);
}

DownloadTask::~DownloadTask() = default;

void DownloadTask::start() {
  platform::postToMain([weak = weak_from_this()] {
    if (auto task = weak.lock()) {
      task->startOnMainThread();
    }
  });
}

void DownloadTask::startOnMainThread() {
  if (stopped_ || _connection) {
    return;
  }
  platform::net::TransferDelegate* receiver = this;
  _connection = std::make_unique<platform::net::Transfer>(_request, receiver, _bodySink);
  _connection->start();
}

void DownloadTask::setCancel() {
  stopped_ = true;
  if (_connection) {
    _connection->cancel();
  }
}

void DownloadTask::clearData() {
  stopped_ = true;
  _progressBlock = nullptr;
  _getFileSizeBlock = nullptr;
  _downloadTaskResposeBlock = nullptr;
  _writeFailureBlock = nullptr;
  _data.release();
  _connection.reset();
  _bodySink.reset();
}

void DownloadTask::fail() {
  _data.release();
  _connection.reset();
  _bodySink.reset();
}

void DownloadTask::onTransferResponse(const platform::net::TransferResponse& response) {
  if (!_connection) {
    return;
  }
  response_status_ = response.status;
  if (_getFileSizeBlock) {
    // The callback may cancel the task, clear its callbacks or drop the owner's reference.
    auto self = shared_from_this();
    auto block = _getFileSizeBlock;
    block(response.expected_length);
    if (!_connection || stopped_) {
      return;
    }
  }
  if (!_isResumeFlag) {
    _fileSize = response.expected_length;
  }
  // An announced length is not reserved: the buffer grows as the bytes come, so a server that
  // announces gigabytes and sends nothing commits no memory.
}

void DownloadTask::onTransferData(std::string_view chunk) {
  if (!_connection) {
    return;
  }
  if (!_data.append(chunk)) {
    // Out of memory is a failure like any other: empty buffer, no callback.
    platform::logf("[DownloadTask] out of memory after %zu bytes", _data.size());
    _connection->cancel();
    fail();
    return;
  }
  reportProgress(static_cast<double>(_data.size()));
}

void DownloadTask::onTransferWritten(uint64_t total_bytes) {
  if (_connection) {
    _sinkBytes = total_bytes;
    reportProgress(static_cast<double>(receivedBytes()));
  }
}

void DownloadTask::reportProgress(double received) {
  if (_progressBlock) {
    auto self = shared_from_this();
    auto block = _progressBlock;
    block(received);
  }
}

void DownloadTask::onTransferComplete() {
  auto self = shared_from_this();  // the callback may drop the owner's last reference
  if (_downloadTaskResposeBlock) {
    auto block = _downloadTaskResposeBlock;  // and may replace or clear the callbacks
    block(*this);
  }
  _connection.reset();
}

void DownloadTask::onTransferFailure(const platform::net::TransferFailure& failure) {
  // The owner hears nothing of most failures, so the log is the one place that tells why.
  platform::logf("[DownloadTask] transfer of %s failed: %s",
                 _request.url.empty() ? "(no address)" : _request.url.c_str(),
                 failure.reason.c_str());
  auto self = shared_from_this();  // the callback may drop the owner's last reference
  fail();
  if (failure.cause == platform::net::TransferFailure::Cause::kSink && _writeFailureBlock) {
    auto block = _writeFailureBlock;
    block(*this, failure.reason);
  }
}

}  // namespace trellis

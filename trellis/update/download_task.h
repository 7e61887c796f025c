#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/byte_buffer.h"
#include "platform/net/http_request.h"
#include "platform/net/transfer.h"
#include "platform/net/transfer_body_sink.h"
#include "platform/net/transfer_delegate.h"

namespace trellis {

// One HTTP resource fetched into memory, or written as it arrives to a body sink (a file),
// reported through three callbacks on the main thread: the announced size, the bytes received so
// far, and completion. A continuation starts with the bytes of an earlier transfer and asks only
// for the rest with a range request. A failure is logged with its reason and otherwise silent to
// the owner (the buffer is emptied, the sink let go, no callback comes), except a sink that
// refused bytes, which is reported. Main thread only; always held by a shared_ptr (callbacks
// receive the task itself).
class DownloadTask : public std::enable_shared_from_this<DownloadTask>,
                     private platform::net::TransferDelegate {
 public:
  using ProgressBlock = std::function<void(double received)>;
  using GetFileSizeBlock = std::function<void(int64_t expected_length)>;
  using DownloadTaskResposeBlock = std::function<void(DownloadTask& task)>;
  using WriteFailureBlock = std::function<void(DownloadTask& task, const std::string& reason)>;

  // The address is parsed from the text; text that is no address gives a task without one,
  // whose transfer fails at once.
  static std::shared_ptr<DownloadTask> initWithURLString(const std::string& text);
  static std::shared_ptr<DownloadTask> initWithURL(const std::string& url);
  // A continuation: the buffer starts with `resume_data`, the total stays `total_size`, and the
  // request asks for "bytes=<resume bytes>-<total>".
  static std::shared_ptr<DownloadTask> initWithURL(const std::string& url,
                                                   std::string_view resume_data,
                                                   int64_t total_size);

  ~DownloadTask() override;
  DownloadTask(const DownloadTask&) = delete;
  DownloadTask& operator=(const DownloadTask&) = delete;

  // Begins the transfer in a task posted to the main thread; returns at once.
  void start();
  // Stops the transfer; no callback comes afterwards. The buffer is left as it is.
  void setCancel();
  // Drops the callbacks, empties the buffer and forgets the transfer and the sink.
  void clearData();

  std::string_view data() const { return _data.view(); }
  int64_t fileSize() const { return _fileSize; }
  // Bytes of the resource received so far: those in the buffer (a continuation's first ones
  // included) and those the sink took.
  int64_t receivedBytes() const { return static_cast<int64_t>(_data.size() + _sinkBytes); }
  // Status of the answer; 0 until it arrives.
  long responseStatus() const { return response_status_; }
  bool isResumeFlag() const { return _isResumeFlag; }
  const platform::net::HttpRequest& request() const { return _request; }
  const platform::net::Transfer* connection() const { return _connection.get(); }
  // The request's address; empty when the task was made from text that is no address.
  const std::string& getURL() const { return _request.url; }

  void setProgressBlock(ProgressBlock block) { _progressBlock = std::move(block); }
  // A longer answer is a failure, logged; set before start().
  void setMaxBodyBytes(size_t bytes) { _request.max_body_bytes = bytes; }
  void setGetFileSizeBlock(GetFileSizeBlock block) { _getFileSizeBlock = std::move(block); }
  void setDownloadTaskResposeBlock(DownloadTaskResposeBlock block) {
    _downloadTaskResposeBlock = std::move(block);
  }
  // The body goes to `sink` on the network's thread instead of into the buffer, and progress
  // counts what the sink took after the bytes the task started with. The task lets go of the
  // sink when the transfer fails or the data is cleared. Set before start().
  void setBodySink(std::shared_ptr<platform::net::TransferBodySink> sink) {
    _bodySink = std::move(sink);
  }
  // With a sink: called when the sink refused bytes (a full disk); the transfer has ended and no
  // completion comes.
  void setWriteFailureBlock(WriteFailureBlock block) { _writeFailureBlock = std::move(block); }
  const ProgressBlock& getProgressBlock() const { return _progressBlock; }
  const GetFileSizeBlock& getGetFileSizeBlock() const { return _getFileSizeBlock; }
  const DownloadTaskResposeBlock& getDownloadTaskResposeBlock() const {
    return _downloadTaskResposeBlock;
  }

 private:
  explicit DownloadTask(std::string url);

  void startOnMainThread();
  void fail();

  // platform::net::TransferDelegate:
  void onTransferResponse(const platform::net::TransferResponse& response) override;
  void onTransferData(std::string_view chunk) override;
  void onTransferWritten(uint64_t total_bytes) override;
  void onTransferComplete() override;
  void onTransferFailure(const platform::net::TransferFailure& failure) override;
  void reportProgress(double received);

  platform::net::HttpRequest _request;
  std::unique_ptr<platform::net::Transfer> _connection;
  platform::ByteBuffer _data;
  bool _isResumeFlag = false;
  ProgressBlock _progressBlock;
  GetFileSizeBlock _getFileSizeBlock;
  DownloadTaskResposeBlock _downloadTaskResposeBlock;
  std::shared_ptr<platform::net::TransferBodySink> _bodySink;
  uint64_t _sinkBytes = 0;
  WriteFailureBlock _writeFailureBlock;
  int64_t _fileSize = 0;
  long response_status_ = 0;
  // Set by setCancel and clearData: a start still on its way to the main thread does nothing.
  bool stopped_ = false;
};

}  // namespace trellis

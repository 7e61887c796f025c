#include "platform/net/transfer_job.h"

#include <algorithm>
#include <utility>

#include "platform/base/main_thread.h"
#include "platform/net/transfer_engine.h"

namespace platform::net {
namespace {

// Body bytes the main thread may lag behind before the I/O thread pauses the download.
constexpr size_t kMaxQueuedBodyBytes = 8 * 1024 * 1024;

// libcurl's receive buffer for a body that goes to a sink: large reads make large writes, and a
// fast download fewer turns of the I/O thread.
constexpr long kSinkReceiveBufferBytes = 1024 * 1024;

// libcurl follows a redirect answer itself; only the answer it ends at is the response.
bool isInterimAnswer(CURL* handle, long status) {
  if (status / 100 == 1) {
    return true;
  }
  curl_header* location = nullptr;
  // A 302 with a Location is skipped, while a 304 without one counts as the final answer.
  return status / 100 == 3 &&
         curl_easy_header(handle, "Location", 0, CURLH_HEADER, -1, &location) == CURLHE_OK;
}

}  // namespace

TransferJob::TransferJob(const HttpRequest& request,
                         TransferDelegate* delegate,
                         std::shared_ptr<TransferBodySink> body_sink)
    : request_(request, CurlRequest::TimeoutKind::kIdle),
      delegate_(delegate),
      body_sink_(std::move(body_sink)),
      request_limit_(request.max_body_bytes) {
  if (CURL* h = handle()) {
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &TransferJob::onHeaderLine);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &TransferJob::onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
    if (body_sink_) {
      curl_easy_setopt(h, CURLOPT_BUFFERSIZE, kSinkReceiveBufferBytes);
    }
  }
}

size_t TransferJob::onHeaderLine(char* data, size_t size, size_t count, void* self) {
  auto* job = static_cast<TransferJob*>(self);
  const size_t length = size * count;
  if (job->cancelled()) {
    return 0;  // aborts the transfer
  }
  const std::string_view line(data, length);
  job->request_.noteHeaderLine(line);
  if (line != "\r\n" && line != "\n") {
    return length;
  }
  // A blank line ends one answer's headers.
  if (!isInterimAnswer(job->handle(), job->request_.status())) {
    std::lock_guard lock(job->mutex_);
    job->queueResponseOnce();
  }
  return length;
}

size_t TransferJob::onBody(char* data, size_t size, size_t count, void* self) {
  auto* job = static_cast<TransferJob*>(self);
  if (job->cancelled()) {
    return 0;
  }
  const std::string_view bytes(data, size * count);
  return job->body_sink_ ? job->writeBodyToSink(bytes) : job->queueBody(bytes);
}

size_t TransferJob::queueBody(std::string_view bytes) {
  std::lock_guard lock(mutex_);
  if (pending_body_.size() >= kMaxQueuedBodyBytes) {
    // libcurl keeps these bytes and offers them again once the main thread has caught up.
    paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  if (!withinLimit(bytes.size())) {
    return 0;  // ends the transfer with a write error
  }
  pending_body_.append(bytes);
  countReceived(bytes.size());
  return bytes.size();
}

size_t TransferJob::writeBodyToSink(std::string_view bytes) {
  {
    std::lock_guard lock(mutex_);
    if (!withinLimit(bytes.size())) {
      return 0;
    }
  }
  // Straight from libcurl's buffer and without the lock, so that the main thread never waits
  // for the disk.
  const bool written = body_sink_->write(bytes);
  std::lock_guard lock(mutex_);
  if (!written) {
    sink_failed_ = true;
    return 0;
  }
  written_unreported_ = true;
  countReceived(bytes.size());
  return bytes.size();
}

bool TransferJob::withinLimit(size_t length) {
  const size_t limit = request_limit_;
  if (limit > 0 && length > limit - std::min(limit, received_bytes_)) {
    body_limit_exceeded_ = true;
    return false;
  }
  return true;
}

void TransferJob::countReceived(size_t length) {
  received_bytes_ += length;
  queueResponseOnce();
  postDelivery();
}

void TransferJob::finish(CURLcode code) {
  std::lock_guard lock(mutex_);
  if (code == CURLE_OK && request_.headComplete()) {
    queueResponseOnce();
    pending_end_ = End::kComplete;
  } else {
    pending_end_ = End::kFailure;
    if (code == CURLE_OK) {
      failure_ = {TransferFailure::Cause::kNetwork, CurlRequest::kIncompleteHead};
    } else if (body_limit_exceeded_) {
      failure_ = {TransferFailure::Cause::kBodyLimit, bodyLimitFailure(request_limit_)};
    } else if (sink_failed_) {
      failure_ = {TransferFailure::Cause::kSink, body_sink_->failureReason()};
    } else {
      failure_ = {TransferFailure::Cause::kNetwork, request_.describe(code)};
    }
  }
  postDelivery();
}

bool TransferJob::takeResumeRequest() {
  std::lock_guard lock(mutex_);
  if (!resume_requested_) {
    return false;
  }
  // Both flags are cleared before the engine unpauses, since unpausing may call onBody at once and
  // pause again.
  resume_requested_ = false;
  paused_ = false;
  return true;
}

void TransferJob::queueResponseOnce() {
  if (response_queued_) {
    return;
  }
  response_queued_ = true;
  pending_response_ = TransferResponse{request_.status(), request_.expectedLength()};
  postDelivery();
}

void TransferJob::postDelivery() {
  // Events that arrive while a delivery is posted join it. The captured shared pointer keeps the
  // job alive until then, even if the Transfer is gone.
  if (!delivery_posted_) {
    delivery_posted_ = true;
    postToMain([job = shared_from_this()] { job->deliver(); });
  }
}

void TransferJob::cancel() {
  cancelled_.store(true);
}

void TransferJob::deliver() {
  std::optional<TransferResponse> response;
  End end = End::kNone;
  TransferFailure failure;
  bool written = false;
  size_t written_total = 0;
  bool resume = false;
  delivering_body_.clear();
  {
    std::lock_guard lock(mutex_);
    response.swap(pending_response_);
    delivering_body_.swap(pending_body_);
    written = std::exchange(written_unreported_, false);
    written_total = received_bytes_;
    end = std::exchange(pending_end_, End::kNone);
    failure = std::move(failure_);
    delivery_posted_ = false;
    if (paused_ && !resume_requested_) {
      resume_requested_ = true;
      resume = true;
    }
  }
  // The delegate may cancel, or destroy the Transfer, from inside any of these calls.
  if (response && !cancelled()) {
    delegate_->onTransferResponse(*response);
  }
  if (!delivering_body_.empty() && !cancelled()) {
    delegate_->onTransferData(delivering_body_);
  }
  if (written && !cancelled()) {
    delegate_->onTransferWritten(written_total);
  }
  if (end == End::kComplete && !cancelled()) {
    delegate_->onTransferComplete();
  } else if (end == End::kFailure && !cancelled()) {
    delegate_->onTransferFailure(failure);
  }
  if (resume && !cancelled()) {
    TransferEngine::instance().wake();
  }
}

}  // namespace platform::net

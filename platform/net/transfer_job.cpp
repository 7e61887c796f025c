#include "platform/net/transfer_job.h"

#include <utility>

#include "platform/base/main_thread.h"
#include "platform/net/transfer_engine.h"

namespace platform::net {
namespace {

// Body bytes the main thread may lag behind before the I/O thread pauses the download.
constexpr size_t kMaxQueuedBodyBytes = 8 * 1024 * 1024;

// libcurl follows a redirect answer itself; only the answer it ends at is the response.
bool isInterimAnswer(CURL* handle, long status) {
  if (status / 100 == 1) {
    return true;
  }
  curl_header* location = nullptr;
  return status / 100 == 3 &&
         curl_easy_header(handle, "Location", 0, CURLH_HEADER, -1, &location) == CURLHE_OK;
}

}  // namespace

TransferJob::TransferJob(const HttpRequest& request, TransferDelegate* delegate)
    : request_(request, CurlRequest::TimeoutKind::kIdle),
      delegate_(delegate),
      request_limit_(request.max_body_bytes) {
  if (CURL* h = handle()) {
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &TransferJob::onHeaderLine);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &TransferJob::onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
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
  const size_t length = size * count;
  if (job->cancelled()) {
    return 0;
  }
  std::lock_guard lock(job->mutex_);
  if (job->pending_body_.size() >= kMaxQueuedBodyBytes) {
    // libcurl keeps these bytes and offers them again once the main thread has caught up.
    job->paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  const size_t limit = job->request_limit_;
  if (limit > 0 && length > limit - std::min(limit, job->received_bytes_)) {
    job->body_limit_exceeded_ = true;
    return 0;  // ends the transfer with a write error
  }
  job->received_bytes_ += length;
  job->queueResponseOnce();
  job->pending_body_.append(data, length);
  job->postDelivery();
  return length;
}

void TransferJob::finish(CURLcode code) {
  std::lock_guard lock(mutex_);
  if (code == CURLE_OK && request_.headComplete()) {
    queueResponseOnce();
    pending_end_ = End::kComplete;
  } else {
    pending_end_ = End::kFailure;
    failure_reason_ = code == CURLE_OK       ? CurlRequest::kIncompleteHead
                      : body_limit_exceeded_ ? bodyLimitFailure(request_limit_)
                                             : request_.describe(code);
  }
  postDelivery();
}

bool TransferJob::takeResumeRequest() {
  std::lock_guard lock(mutex_);
  if (!resume_requested_) {
    return false;
  }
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
  std::string reason;
  bool resume = false;
  delivering_body_.clear();
  {
    std::lock_guard lock(mutex_);
    response.swap(pending_response_);
    delivering_body_.swap(pending_body_);
    end = std::exchange(pending_end_, End::kNone);
    reason.swap(failure_reason_);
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
  if (end == End::kComplete && !cancelled()) {
    delegate_->onTransferComplete();
  } else if (end == End::kFailure && !cancelled()) {
    delegate_->onTransferFailure(reason);
  }
  if (resume && !cancelled()) {
    TransferEngine::instance().wake();
  }
}

}  // namespace platform::net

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
    : request_(request, CurlRequest::TimeoutKind::kIdle), delegate_(delegate) {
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
  if (job->queued_body_bytes_ >= kMaxQueuedBodyBytes) {
    // libcurl keeps these bytes and offers them again once the main thread has caught up.
    job->paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  job->queueResponseOnce();
  job->queued_body_bytes_ += length;
  if (!job->events_.empty() && job->events_.back().kind == Event::Kind::kData) {
    job->events_.back().bytes.append(data, length);
  } else {
    job->queue(Event{Event::Kind::kData, {}, std::string(data, length)});
  }
  return length;
}

void TransferJob::finish(CURLcode code) {
  std::lock_guard lock(mutex_);
  if (code == CURLE_OK) {
    queueResponseOnce();
    queue(Event{Event::Kind::kComplete, {}, {}});
  } else {
    queue(Event{Event::Kind::kFailure, {}, request_.describe(code)});
  }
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
  queue(Event{Event::Kind::kResponse, {request_.status(), request_.expectedLength()}, {}});
}

void TransferJob::queue(Event event) {
  events_.push_back(std::move(event));
  if (!delivery_posted_) {
    delivery_posted_ = true;
    postToMain([job = shared_from_this()] { job->deliver(); });
  }
}

void TransferJob::cancel() {
  cancelled_.store(true);
}

void TransferJob::deliver() {
  std::deque<Event> batch;
  bool resume = false;
  {
    std::lock_guard lock(mutex_);
    batch.swap(events_);
    queued_body_bytes_ = 0;
    delivery_posted_ = false;
    if (paused_ && !resume_requested_) {
      resume_requested_ = true;
      resume = true;
    }
  }
  // The delegate may cancel, or destroy the Transfer, from inside any of these calls.
  for (Event& event : batch) {
    if (cancelled()) {
      break;
    }
    switch (event.kind) {
      case Event::Kind::kResponse:
        delegate_->onTransferResponse(event.response);
        break;
      case Event::Kind::kData:
        delegate_->onTransferData(event.bytes);
        break;
      case Event::Kind::kComplete:
        delegate_->onTransferComplete();
        break;
      case Event::Kind::kFailure:
        delegate_->onTransferFailure(event.bytes);
        break;
    }
  }
  if (resume && !cancelled()) {
    TransferEngine::instance().wake();
  }
}

}  // namespace platform::net

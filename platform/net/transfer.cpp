/*
 * Ties the caller's handle to a job shared with the engine, so the job can outlive the Transfer
 * until the I/O thread lets go of it.
 */
#include "platform/net/transfer.h"

#include <utility>

#include "platform/net/transfer_engine.h"
#include "platform/net/transfer_job.h"

namespace platform::net {

Transfer::Transfer(const HttpRequest& request,
                   TransferDelegate* delegate,
                   std::shared_ptr<TransferBodySink> body_sink)
    : job_(std::make_shared<TransferJob>(request, delegate, std::move(body_sink))) {}

Transfer::~Transfer() {
  cancel();
}

void Transfer::start() {
  if (started_ || job_->cancelled()) {
    return;
  }
  started_ = true;
  TransferEngine::instance().add(job_);
}

void Transfer::cancel() {
  if (job_->cancelled()) {
    return;
  }
  // Marked before the engine is told, because remove() only queues a command and does not wait for
  // the I/O thread.
  job_->cancel();
  if (started_) {
    TransferEngine::instance().remove(job_);
  }
}

}  // namespace platform::net

/*
 * Has note texts drawn by a child process and keeps the pictures it sends back; run() is that
 * child's side. A text without a picture joins waiting_, from which startNext() moves a batch to
 * sent_ and writes it to a new helper. onReadable() gathers the answers in received_, and
 * takePictures() pairs them with sent_ by position. One helper is served at a time; finishRun()
 * starts the next when more texts have queued up. After fail() no helper is started again and
 * here_ draws.
 */
#include "gesture_agent/overlay/note_text_helper.h"

#include <errno.h>
#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "gesture_agent/overlay/note_text_wire.h"
#include "platform/base/log.h"

namespace gesture {
namespace {

// A helper that starts Qt and the font configuration answers in well under a second on a busy
// desktop; one that has not answered by then is hung.
constexpr unsigned int kAnswerLimitSeconds = 10;
// The requests of one helper fit in a pipe's buffer, so that writing them never waits for it.
constexpr size_t kMostRequestBytes = 32 * 1024;
constexpr size_t kReadChunk = 16 * 1024;

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Writes to a helper that may have ended already: its pipe then answers EPIPE instead of raising
// SIGPIPE, which would end this process.
bool writeToHelper(int fd, std::string_view bytes) {
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
  const bool written = writeAll(fd, bytes);
  // The pending signal has to be taken before the old mask returns, or unblocking SIGPIPE would
  // deliver it.
  if (!written && errno == EPIPE) {
    const timespec now{0, 0};
    sigtimedwait(&pipe_signal, nullptr, &now);  // the SIGPIPE of this write, pending
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return written;
}

}  // namespace

NoteTextHelper::NoteTextHelper(std::string program) : program_(std::move(program)) {}

NoteTextHelper::~NoteTextHelper() {
  stopRun();
}

// A miss returns null even when the helper cannot be started: fail() has then called the ready
// observer within this call, and the next find() draws the text here.
const NoteTextPicture* NoteTextHelper::find(const std::string& text, double device_pixel_ratio) {
  if (failed_) {
    return here_.find(text, device_pixel_ratio);
  }
  const Key key(text, device_pixel_ratio);
  const auto found = pictures_.find(key);
  if (found != pictures_.end()) {
    return &found->second;
  }
  ask(key);
  startNext();
  return nullptr;
}

void NoteTextHelper::prepare(const std::vector<std::string>& texts, double device_pixel_ratio) {
  if (failed_) {
    return;
  }
  for (const std::string& text : texts) {
    const Key key(text, device_pixel_ratio);
    if (pictures_.find(key) == pictures_.end()) {
      ask(key);
    }
  }
  startNext();
}

void NoteTextHelper::ask(const Key& key) {
  // Entries of sent_ before answers_ already have their pictures: with three sent and one
  // answered, only entries 1 and 2 still count as on their way.
  const auto among = [&](const std::vector<Key>& keys, size_t from) {
    return std::find(keys.begin() + static_cast<std::ptrdiff_t>(from), keys.end(), key) !=
           keys.end();
  };
  if (!among(waiting_, 0) && !among(sent_, answers_)) {
    waiting_.push_back(key);
  }
}

void NoteTextHelper::startNext() {
  if (pid_ != 0 || waiting_.empty() || failed_) {
    return;
  }
  std::string requests;
  size_t taken = 0;
  for (; taken < waiting_.size(); ++taken) {
    const std::string request =
        encodeNoteTextRequest({waiting_[taken].first, waiting_[taken].second});
    // The first request is taken whatever its size, so a run has at least one text to answer. A
    // text of 27 bytes makes a request of 39, so 840 of them (32760 bytes) go to one helper and
    // the rest wait for the next.
    if (taken > 0 && requests.size() + request.size() > kMostRequestBytes) {
      break;
    }
    requests += request;
  }
  gchar* argv[] = {const_cast<gchar*>(program_.c_str()), const_cast<gchar*>(kArgument), nullptr};
  GPid pid = 0;
  int input = -1;
  int output = -1;
  GError* error = nullptr;
  // Detached by GLib (no zombie); its error output is the agent's.
  if (!g_spawn_async_with_pipes(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &pid,
                                &input, &output, nullptr, &error)) {
    platform::logf("[Strokely]cannot start the note text helper %s: %s", program_.c_str(),
                   error ? error->message : "unknown error");
    g_clear_error(&error);
    fail("it cannot be started");
    return;
  }
  const bool sent = writeToHelper(input, requests);
  // run() draws nothing until its input ends, so without this close it would wait until the
  // timeout.
  close(input);
  // Stored before the check below, because fail() relies on stopRun() to close this descriptor and
  // end this process.
  pid_ = pid;
  output_fd_ = output;
  if (!sent) {
    fail("it took no requests");
    return;
  }
  sent_.assign(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(taken));
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(taken));
  answers_ = 0;
  fcntl(output_fd_, F_SETFL, fcntl(output_fd_, F_GETFL) | O_NONBLOCK);
  read_source_ =
      g_unix_fd_add(output_fd_, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                    reinterpret_cast<GUnixFDSourceFunc>(&NoteTextHelper::onReadable), this);
  // One limit for the whole run; partial answers do not extend it.
  timeout_source_ = g_timeout_add_seconds(kAnswerLimitSeconds, &NoteTextHelper::onTimeout, this);
}

int NoteTextHelper::onReadable(int fd, unsigned int, void* data) {
  auto* self = static_cast<NoteTextHelper*>(data);
  char chunk[kReadChunk];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof(chunk));
    if (got > 0) {
      self->received_.append(chunk, static_cast<size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) {
      continue;
    }
    // Reached with nothing more to read for now, at the end of the output, or on a read error,
    // which counts as an end.
    const bool ended = got == 0 || errno != EAGAIN;
    const size_t before = self->answers_;
    if (!self->takePictures()) {
      self->read_source_ = 0;  // removed by the return below
      self->fail("it answered bytes that are no picture");
      return G_SOURCE_REMOVE;
    }
    const bool all = self->answers_ == self->sent_.size();
    if (ended || all) {
      self->read_source_ = 0;
      if (ended) {
        self->pid_ = 0;  // it closed its output: it has ended, or is ending, by itself
      }
      if (all) {
        self->finishRun();
      } else {
        self->fail("it ended before answering every text");
      }
    }
    // finishRun() has put answers_ back to 0 by now. With a single text sent, before is 0 as well
    // and the comparison sees no change, so it is `all` that gets the observer told.
    if (self->answers_ != before || all) {
      self->tellReady();
    }
    return ended || all ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
  }
}

int NoteTextHelper::onTimeout(void* data) {
  auto* self = static_cast<NoteTextHelper*>(data);
  // Returning G_SOURCE_REMOVE removes this source, so its id is cleared first to keep stopRun()
  // from removing it a second time.
  self->timeout_source_ = 0;
  self->fail("it did not answer in time");
  return G_SOURCE_REMOVE;
}

bool NoteTextHelper::takePictures() {
  std::string_view unread(received_);
  while (answers_ < sent_.size()) {
    NoteTextPicture picture;
    const WireRead result = readNoteTextPicture(unread, picture);
    if (result == WireRead::kInvalid) {
      return false;
    }
    if (result == WireRead::kIncomplete) {
      break;
    }
    // An answer does not name its text; the helper answers in request order, so the position in
    // sent_ identifies it.
    pictures_[sent_[answers_]] = std::move(picture);
    ++answers_;
  }
  // Bytes left over after the last expected answer mean that the two sides disagree, so the run
  // counts as failed.
  if (answers_ == sent_.size() && !unread.empty()) {
    return false;
  }
  // `unread` points into received_, so the bytes taken are cut off only after the loop. If 100 of
  // 150 bytes were read as pictures, the 50 of the unfinished one stay for the next call.
  received_.erase(0, received_.size() - unread.size());
  return true;
}

void NoteTextHelper::finishRun() {
  pid_ = 0;  // it ends by itself once its input has ended
  // Must come before startNext(), as it would otherwise tear down the new run.
  stopRun();
  startNext();
}

void NoteTextHelper::fail(const char* why) {
  platform::logf("[Strokely]the note text helper failed (%s); notes are drawn by the agent", why);
  // Set before tellReady(), so that an observer calling find() gets a picture drawn here.
  failed_ = true;
  stopRun();
  waiting_.clear();
  tellReady();
}

void NoteTextHelper::stopRun() {
  if (read_source_ != 0) {
    g_source_remove(read_source_);
    read_source_ = 0;
  }
  if (timeout_source_ != 0) {
    g_source_remove(timeout_source_);
    timeout_source_ = 0;
  }
  if (output_fd_ >= 0) {
    close(output_fd_);
    output_fd_ = -1;
  }
  if (pid_ != 0) {
    kill(pid_, SIGKILL);
    pid_ = 0;
  }
  sent_.clear();
  answers_ = 0;
  received_.clear();
  received_.shrink_to_fit();
}

int NoteTextHelper::run() {
  std::string input;
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, chunk, sizeof(chunk));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      break;
    }
    input.append(chunk, static_cast<size_t>(got));
    if (input.size() > kMostRequestBytes) {
      return 2;
    }
  }
  std::string_view unread(input);
  NoteTextRequest request;
  WireRead result = WireRead::kRecord;
  while ((result = readNoteTextRequest(unread, request)) == WireRead::kRecord) {
    if (!writeAll(STDOUT_FILENO, encodeNoteTextPicture(NoteTextPainter::paint(
                                     request.text, request.device_pixel_ratio)))) {
      return 1;
    }
  }
  // Only an input used up to its last byte is a success; a record cut short leaves bytes in
  // `unread` and gives 2.
  return result == WireRead::kIncomplete && unread.empty() ? 0 : 2;
}

}  // namespace gesture

/*
 * Starts a program with posix_spawnp, its standard input and output tied to two pipes, and gathers
 * what it prints. A reader thread splits the output into lines and appends them to a list guarded
 * by a mutex. The waiting calls sleep on a condition variable that the reader signals after each
 * read and at end of file. Input goes the other way, straight from the caller's thread into the
 * pipe.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "tests/support/test_child.h"

namespace test_support {

ChildProcess::ChildProcess(const std::string& program,
                           const std::vector<std::string>& args,
                           const std::vector<std::string>& extra_environment,
                           bool with_error_output) {
  int to_child[2];
  int from_child[2];
  // Close-on-exec keeps the original pipe ends out of the child and of other programs started
  // meanwhile. The duplicates made below lose the flag, so the child still gets its standard
  // streams.
  if (::pipe2(to_child, O_CLOEXEC) != 0) {
    return;
  }
  if (::pipe2(from_child, O_CLOEXEC) != 0) {
    ::close(to_child[0]);
    ::close(to_child[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  if (with_error_output) {
    posix_spawn_file_actions_adddup2(&actions, from_child[1], STDERR_FILENO);
  }

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  // envp points into these strings, so the vector is complete before the pointers are taken and
  // lives until the spawn is done.
  std::vector<std::string> environment_text = environmentWith(extra_environment);
  std::vector<char*> envp;
  for (auto& e : environment_text) {
    envp.push_back(e.data());
  }
  envp.push_back(nullptr);

  if (posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
    pid_ = -1;
  }
  // The parent drops the child's ends next. If it kept the write end of the output pipe, the
  // reader would never see end of file.
  posix_spawn_file_actions_destroy(&actions);
  ::close(to_child[0]);
  ::close(from_child[1]);
  input_fd_ = to_child[1];
  output_fd_ = from_child[0];
  if (pid_ <= 0) {
    ::close(input_fd_);
    ::close(output_fd_);
    input_fd_ = output_fd_ = -1;
    return;
  }
  reader_ = std::thread(&ChildProcess::readOutput, this);
}

ChildProcess::~ChildProcess() {
  // Closing the input comes first, so a program that reads to end of file can finish by itself.
  closeInput();
  if (pid_ > 0 && exit_status_ < 0) {
    ::kill(pid_, SIGTERM);
    if (waitForExit(std::chrono::seconds(5)) < 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  // The reader uses output_fd_, so it is joined before the descriptor is closed.
  if (reader_.joinable()) {
    reader_.join();
  }
  if (output_fd_ >= 0) {
    ::close(output_fd_);
  }
}

void ChildProcess::writeLine(const std::string& line) {
  if (input_fd_ < 0) {
    return;
  }
  const std::string text = line + "\n";
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(input_fd_, text.data() + written, text.size() - written);
    if (n <= 0) {
      return;
    }
    written += static_cast<size_t>(n);
  }
}

void ChildProcess::closeInput() {
  if (input_fd_ >= 0) {
    ::close(input_fd_);
    input_fd_ = -1;
  }
}

std::vector<std::string> ChildProcess::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

size_t ChildProcess::lineCount() const {
  std::lock_guard lock(mutex_);
  return lines_.size();
}

std::string ChildProcess::waitForLine(const std::function<bool(const std::string&)>& match,
                                      std::chrono::milliseconds timeout,
                                      size_t from) const {
  std::unique_lock lock(mutex_);
  // The index lives across wake-ups, so no line is tested twice. `match` runs with the mutex held
  // and must not call lines() or lineCount().
  size_t looked_at = from;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    for (; looked_at < lines_.size(); ++looked_at) {
      if (match(lines_[looked_at])) {
        return lines_[looked_at];
      }
    }
    // The wait releases the mutex, so lines may have arrived by the time it reports a timeout;
    // they get one last look.
    if (output_closed_ || changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
      for (; looked_at < lines_.size(); ++looked_at) {
        if (match(lines_[looked_at])) {
          return lines_[looked_at];
        }
      }
      return "";
    }
  }
}

int ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
  // A child can be reaped only once, so the status is kept for later calls and for the destructor.
  if (exit_status_ >= 0) {
    return exit_status_;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // Death by a signal is reported as a shell does: SIGTERM, number 15, gives 143.
      exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return exit_status_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

void ChildProcess::readOutput() {
  std::string pending;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(output_fd_, buffer, sizeof(buffer));
    if (n <= 0) {
      break;
    }
    pending.append(buffer, static_cast<size_t>(n));
    std::lock_guard lock(mutex_);
    // After "ab\ncd" the line "ab" is stored and "cd" waits for the next read.
    for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      lines_.push_back(pending.substr(0, end));
      pending.erase(0, end + 1);
    }
    changed_.notify_all();
  }
  std::lock_guard lock(mutex_);
  // A last line without a newline still counts.
  if (!pending.empty()) {
    lines_.push_back(pending);
  }
  output_closed_ = true;
  changed_.notify_all();
}

}  // namespace test_support

/*
 * Runs a program beside the test with its output sent to a file, and tracks its end by polling.
 * running() is the one place that records the exit status, so exitCode(), kill() and the
 * destructor all go through it first.
 */
#include "tests/support/test_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/test_child.h"

namespace test_support {

TestProgram::TestProgram(const std::string& program,
                         const std::vector<std::string>& args,
                         const std::vector<std::string>& environment,
                         const std::string& output_file) {
  // Everything the child needs is made before the fork: it only execs.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  // Must outlive the fork, as envp points into these strings.
  std::vector<std::string> environment_text = environmentWith(environment);
  std::vector<char*> envp;
  for (auto& entry : environment_text) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);
  const int output_fd = ::open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // pid_ stays -1, so started() is false.
  if (output_fd < 0) {
    return;
  }
  pid_ = forkTestChild();
  if (pid_ == 0) {
    ::dup2(output_fd, STDOUT_FILENO);
    ::dup2(output_fd, STDERR_FILENO);
    ::execvpe(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(output_fd);
}

TestProgram::~TestProgram() {
  if (running()) {
    kill(SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

bool TestProgram::running() {
  if (pid_ <= 0 || ended_) {
    return false;
  }
  // waitpid gives 0 while the child runs and its pid once; ended_ remembers that, since a reaped
  // pid may be reused.
  ended_ = ::waitpid(pid_, &status_, WNOHANG) == pid_;
  return !ended_;
}

int TestProgram::exitCode() {
  return !running() && ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

void TestProgram::kill(int signal) {
  if (running()) {
    ::kill(pid_, signal);
  }
}

}  // namespace test_support

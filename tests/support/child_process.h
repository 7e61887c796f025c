#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

// A program (a path, or a name looked up in $PATH) started for one test with pipes on its
// standard input and output (and, when asked, its error output on the same pipe); every output
// line is kept. Destruction closes its input, signals it and reaps it.
class ChildProcess {
 public:
  ChildProcess(const std::string& program,
               const std::vector<std::string>& args,
               const std::vector<std::string>& extra_environment = {},
               bool with_error_output = false);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Writes one line to the program's standard input.
  void writeLine(const std::string& line);
  void closeInput();

  std::vector<std::string> lines() const;
  // Waits until an output line from line number `from` on satisfies `match` and returns it;
  // "" after `timeout`.
  std::string waitForLine(const std::function<bool(const std::string&)>& match,
                          std::chrono::milliseconds timeout,
                          size_t from = 0) const;
  size_t lineCount() const;
  // Waits for the program to end on its own; its exit status, or -1 after `timeout`.
  int waitForExit(std::chrono::milliseconds timeout);

 private:
  void readOutput();

  pid_t pid_ = -1;
  int input_fd_ = -1;
  int output_fd_ = -1;
  int exit_status_ = -1;
  std::thread reader_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::string> lines_;
  bool output_closed_ = false;
};

}  // namespace test_support

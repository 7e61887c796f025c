#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace test_support {

// A program (a path, or a name looked up in $PATH) a test runs beside it, its output and error
// output written to a file the test reads back. It is killed when the test's thread that started it
// ends (see forkTestChild), and when this object goes while it still runs.
class TestProgram {
 public:
  // `environment`: "NAME=value" entries replacing those of the test's environment.
  TestProgram(const std::string& program,
              const std::vector<std::string>& args,
              const std::vector<std::string>& environment,
              const std::string& output_file);
  ~TestProgram();
  TestProgram(const TestProgram&) = delete;
  TestProgram& operator=(const TestProgram&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // False once the program has ended (it is reaped then).
  bool running();
  // The exit code of a program that exited by itself; -1 while it runs or when a signal ended it.
  int exitCode();
  void kill(int signal);

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

}  // namespace test_support

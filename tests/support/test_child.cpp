/*
 * Starts child processes for tests and builds their environment. Two ways are offered: a fork tied
 * to the life of the test, which leaves waiting to the caller, and a spawn that blocks until the
 * program ends and returns its exit status.
 */
#include "tests/support/test_child.h"

#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <vector>

extern char** environ;

namespace test_support {

bool tieToTest(pid_t test) {
  // The test may have ended before the request took hold: then the child has another parent.
  return ::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && ::getppid() == test;
}

pid_t forkTestChild() {
  // Taken before the fork: the child compares it with its parent's pid to notice a test that is
  // already gone.
  const pid_t test = ::getpid();
  const pid_t child = ::fork();
  if (child == 0 && !tieToTest(test)) {
    ::_exit(127);
  }
  return child;
}

pid_t startTestProgram(const char* program, std::initializer_list<const char*> args) {
  // Built before the fork: the child only execs.
  std::vector<char*> argv{const_cast<char*>(program)};
  for (const char* arg : args) {
    argv.push_back(const_cast<char*>(arg));
  }
  argv.push_back(nullptr);
  // A program that cannot be executed still yields a valid pid here; its child exits with 127.
  const pid_t child = forkTestChild();
  if (child == 0) {
    ::execvp(program, argv.data());
    ::_exit(127);
  }
  return child;
}

int runTestProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  pid_t child = -1;
  if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    return -1;
  }
  int status = 0;
  // A signal handled by the test can interrupt the wait, which then starts again.
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      return -1;
    }
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runTestProgramWithQtArguments(const std::string& program, const QStringList& args) {
  std::vector<std::string> arguments;
  for (const QString& arg : args) {
    arguments.push_back(arg.toStdString());
  }
  return runTestProgram(program, arguments);
}

std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
  const auto overridden = [&](const std::string& entry) {
    for (const auto& extra : overrides) {
      const std::string name = extra.substr(0, extra.find('='));
      // Comparing up to the "=" matches whole names: "PATH" drops "PATH=/bin" but keeps "PATHS=x".
      if (entry.compare(0, name.size() + 1, name + "=") == 0) {
        return true;
      }
    }
    return false;
  };
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    if (!overridden(*e)) {
      environment.emplace_back(*e);
    }
  }
  for (const auto& extra : overrides) {
    // Plain names have done their work by removing the variable, so nothing is added for them.
    if (extra.find('=') != std::string::npos) {
      environment.push_back(extra);
    }
  }
  return environment;
}

}  // namespace test_support

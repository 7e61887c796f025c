#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace test_support {

// fork() for tests: the child is killed when the test's forking thread ends, so that a test
// process ended half-way (a sanitizer's report ends it at once) leaves no child running. The
// child should only exec or _exit, as after any fork of a process with threads.
pid_t forkTestChild();

// In a child of the test (pid `test`): asks to be killed when the test's forking thread ends;
// false when the test has ended already. A change of the child's user or group cancels the
// request: a child that changes them asks again.
bool tieToTest(pid_t test);

// Starts `program` (looked up in $PATH) with `args` as a child of the test, under the same
// rule; -1 when it cannot fork.
pid_t startTestProgram(const char* program, std::initializer_list<const char*> args);

// Runs `program` with `args` to its end; its exit status, or -1 when it could not run. Tests use
// this rather than QProcess, which starts its child inside this process's memory (clone with
// CLONE_VM) where the child's calls reach ThreadSanitizer's state and leave the test process
// taken for a fork's child: the next thread it starts ends it.
int runTestProgram(const std::string& program, const std::vector<std::string>& args);

}  // namespace test_support

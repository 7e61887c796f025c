#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <string>
#include <vector>

#include <QStringList>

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
// this (and ChildProcess, TestProgram) rather than QProcess: QProcess starts its child with
// clone(CLONE_VM|CLONE_VFORK), which ThreadSanitizer's clone interceptor handles as a fork; run
// in this process's own memory, that marks the test process itself as a fork's child, and the
// next thread it starts ends it.
int runTestProgram(const std::string& program, const std::vector<std::string>& args);
// The same, for arguments a test keeps as Qt strings.
int runTestProgramWithQtArguments(const std::string& program, const QStringList& args);

// The environment of this process with each "NAME=value" of `overrides` replacing its variable
// and each plain "NAME" removing it.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides);

}  // namespace test_support

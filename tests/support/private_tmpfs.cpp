/*
 * Gives a test a tmpfs of limited size by running that test twice. An environment variable tells
 * the runs apart: without it, the constructor probes whether a mount is permitted, then starts
 * this same binary under unshare with the variable set and a filter for the current test. In that
 * second run the same constructor mounts the tmpfs and the test body carries on, while the first
 * run keeps its exit status and output.
 */
#include "tests/support/private_tmpfs.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "tests/support/child_process.h"

namespace test_support {
namespace {

// Set in the child: the test runs in its private mount namespace.
constexpr const char* kInsideVariable = "TRELLIS_TEST_PRIVATE_MOUNTS";

// Root may unshare mounts directly; another user first needs a user namespace that maps it to
// root.
std::vector<std::string> unshareArguments() {
  if (geteuid() == 0) {
    return {"--mount"};
  }
  return {"--user", "--map-root-user", "--mount"};
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

}  // namespace

PrivateTmpfs::PrivateTmpfs(size_t bytes) {
  if (std::getenv(kInsideVariable)) {
    mount(bytes);
  } else {
    runInChild();
  }
}

PrivateTmpfs::~PrivateTmpfs() {
  if (mounted_) {
    ::umount2(folder_.c_str(), MNT_DETACH);
    // With an error code, remove() reports failure without throwing out of the destructor.
    std::error_code error;
    std::filesystem::remove(folder_, error);
  }
}

void PrivateTmpfs::mount(size_t bytes) {
  folder_ = testing::TempDir() + "private-tmpfs-" + std::to_string(getpid());
  std::filesystem::create_directories(folder_);
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    ADD_FAILURE() << "a tmpfs cannot be mounted in the private mount namespace: "
                  << std::strerror(errno);
    return;
  }
  mounted_ = true;
}

void PrivateTmpfs::runInChild() {
  // A private namespace that permits no mount (a user namespace without the capability) says so
  // here rather than failing the test.
  std::vector<std::string> probe = unshareArguments();
  for (const char* word : {"--", "sh", "-c",
                           "d=$(mktemp -d) && mount -t tmpfs -o size=64k tmpfs \"$d\" && umount "
                           "\"$d\" && rmdir \"$d\""}) {
    probe.emplace_back(word);
  }
  ChildProcess prober("unshare", probe, {}, true);
  prober.closeInput();
  if (!prober.started() || prober.waitForExit(std::chrono::seconds(30)) != 0) {
    unavailable_ = "no private mount namespace with a tmpfs is permitted here (unshare " +
                   unshareArguments().front() + "...): " + joined(prober.lines());
    return;
  }
  // Null outside a running test, so the object must be made inside a test body.
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::vector<std::string> arguments = unshareArguments();
  arguments.emplace_back("--");
  // Resolved here because after unshare starts, /proc/self/exe would name unshare.
  arguments.push_back(std::filesystem::read_symlink("/proc/self/exe").string());
  arguments.push_back(std::string("--gtest_filter=") + test->test_suite_name() + "." +
                      test->name());
  ChildProcess child("unshare", arguments, {std::string(kInsideVariable) + "=1"}, true);
  child.closeInput();
  child_status_ = child.started() ? child.waitForExit(std::chrono::minutes(5)) : -1;
  child_output_ = joined(child.lines());
  // A skipped test also exits with 0 but counts no pass, so it too becomes -1.
  if (child_status_ == 0 && child_output_.find("[  PASSED  ] 1 test.") == std::string::npos) {
    child_status_ = -1;  // the filter found no test: nothing was checked
  }
}

}  // namespace test_support

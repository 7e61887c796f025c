#pragma once

#include <cstddef>
#include <string>

namespace test_support {

// A small tmpfs for tests of a full disk, mounted where nothing else sees it. Made in the test's
// own process, it runs the current test again in a child with a mount namespace of its own
// (`unshare --mount` as root, `unshare --user --map-root-user --mount` otherwise) and keeps the
// outcome; in that child it mounts a tmpfs of `bytes` on a fresh folder, and the test goes on
// there. RUN_ON_A_PRIVATE_TMPFS does both halves.
class PrivateTmpfs {
 public:
  explicit PrivateTmpfs(size_t bytes);
  ~PrivateTmpfs();
  PrivateTmpfs(const PrivateTmpfs&) = delete;
  PrivateTmpfs& operator=(const PrivateTmpfs&) = delete;

  // In the child: the tmpfs is mounted on folder().
  bool mounted() const { return mounted_; }
  const std::string& folder() const { return folder_; }
  // In the test's own process: why the child could not run (no mount is permitted here), or ""
  // when it ran; its exit status and output.
  const std::string& unavailable() const { return unavailable_; }
  int childStatus() const { return child_status_; }
  const std::string& childOutput() const { return child_output_; }

 private:
  void runInChild();
  void mount(size_t bytes);

  bool mounted_ = false;
  std::string folder_;
  std::string unavailable_;
  int child_status_ = -1;
  std::string child_output_;
};

}  // namespace test_support

// Declares `disk`, a PrivateTmpfs of `bytes`. In the test's own process the rest of the test is
// left to the child: this reports the child's outcome (or skips, saying why no mount is
// permitted) and returns.
#define RUN_ON_A_PRIVATE_TMPFS(disk, bytes)                                                      \
  test_support::PrivateTmpfs disk(bytes);                                                        \
  if (!disk.mounted()) {                                                                         \
    if (!disk.unavailable().empty()) {                                                           \
      GTEST_SKIP() << disk.unavailable();                                                        \
    }                                                                                            \
    EXPECT_EQ(disk.childStatus(), 0) << "in a private mount namespace:\n" << disk.childOutput(); \
    return;                                                                                      \
  }

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/main_thread.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The test process runs threads (the log writer, Qt's): a death test's child must start the
  // binary afresh rather than run on in a copy of a process whose other threads did not follow.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing::InitGoogleTest(&argc, argv);
  platform::markMainThread();
  ui::ensureApplication();
  return RUN_ALL_TESTS();
}

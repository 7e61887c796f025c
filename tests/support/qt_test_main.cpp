/*
 * Selects the offscreen platform unless the environment names one, then sets up the application
 * before the tests run.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/main_thread.h"
#include "platform/ui/application.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  platform::markMainThread();
  ui::ensureApplication();
  return RUN_ALL_TESTS();
}

/*
 * Checks that the termination signal fires once for each run of the event loop that quits, and
 * also when the process exits directly.
 */
#include "platform/ui/termination_notifier.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace ui {
namespace {

TEST(TerminationNotifierTest, AnnouncesEachQuitOfQtsLoop) {
  int notices = 0;
  QObject receiver;
  QObject::connect(&TerminationNotifier::instance(), &TerminationNotifier::applicationWillTerminate,
                   &receiver, [&] { ++notices; });
  for (int round = 1; round <= 2; ++round) {
    // Queued before exec so that the quit runs inside the loop; called before the loop starts, it
    // would have no effect.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_EQ(notices, round);
  }
}

TEST(TerminationNotifierDeathTest, AnnouncesAProcessExitWithoutAQuit) {
  // This style runs the test binary afresh for the child, instead of continuing in a fork of a
  // process that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        QObject::connect(&TerminationNotifier::instance(),
                         &TerminationNotifier::applicationWillTerminate,
                         [] { std::fputs("will terminate\n", stderr); });
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "will terminate");
}

}  // namespace
}  // namespace ui

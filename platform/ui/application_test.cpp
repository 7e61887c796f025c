#include "platform/ui/application.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QObject>

#include <atomic>

#include "platform/base/main_thread.h"
#include "platform/ui/termination_notifier.h"

namespace ui {
namespace {

std::atomic<int> terminate_requests{0};

void countTerminateRequest(int) {
  terminate_requests.fetch_add(1);
}

// Without a Qt event loop the host runs its own: it hears the end announced and is then asked
// to quit with SIGTERM, and the library does not end the process itself.
TEST(TerminateApplicationTest, AnnouncesTheEndThenAsksTheHostToQuit) {
  struct sigaction handler {};
  handler.sa_handler = &countTerminateRequest;
  sigemptyset(&handler.sa_mask);
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGTERM, &handler, &previous), 0);

  int requests_when_announced = -1;
  const QMetaObject::Connection announced = QObject::connect(
      &TerminationNotifier::instance(), &TerminationNotifier::applicationWillTerminate,
      [&] { requests_when_announced = terminate_requests.load(); });
  terminateApplication();
  EXPECT_TRUE(platform::runMainLoopUntil([] { return terminate_requests.load() == 1; }, 5000));
  EXPECT_EQ(requests_when_announced, 0);

  QObject::disconnect(announced);
  sigaction(SIGTERM, &previous, nullptr);
}

}  // namespace
}  // namespace ui

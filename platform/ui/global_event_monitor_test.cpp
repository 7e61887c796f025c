/*
 * Feeds made-up events through dispatchForTesting and records what reaches the handlers. It checks
 * the filtering by mask and the removal of monitors from inside a running handler.
 */
#include "platform/ui/global_event_monitor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ui {
namespace {

InputEvent eventOf(InputEventType type) {
  InputEvent event;
  event.type = type;
  event.screen_location = QPointF(5, 5);
  return event;
}

TEST(GlobalEventMonitorTest, DeliversOnlyTheTypesOfItsMask) {
  std::vector<InputEventType> seen;
  // Bits 1, 3, 5, 6, 7, 10, 11 and 12 are set, so kLeftMouseUp (2) and kScrollWheel (22) are
  // filtered out below.
  GlobalEventMonitor monitor(0x1CEA, [&](const InputEvent& e) { seen.push_back(e.type); });
  for (InputEventType type :
       {InputEventType::kLeftMouseDown, InputEventType::kLeftMouseUp, InputEventType::kMouseMoved,
        InputEventType::kScrollWheel, InputEventType::kKeyDown, InputEventType::kFlagsChanged}) {
    GlobalEventMonitor::dispatchForTesting(eventOf(type));
  }
  EXPECT_EQ(seen, (std::vector<InputEventType>{
                      InputEventType::kLeftMouseDown, InputEventType::kMouseMoved,
                      InputEventType::kKeyDown, InputEventType::kFlagsChanged}));
}

TEST(GlobalEventMonitorTest, HandlerRemovingBothMonitorsEndsDelivery) {
  std::unique_ptr<GlobalEventMonitor> first, second;
  int calls = 0;
  auto handler = [&](const InputEvent&) {
    ++calls;
    first.reset();
    second.reset();
  };
  // Both monitors must exist before the first dispatch: whichever handler runs first destroys the
  // other monitor too, which must then get neither this event nor the next.
  first = std::make_unique<GlobalEventMonitor>(~EventMask{0}, handler);
  second = std::make_unique<GlobalEventMonitor>(~EventMask{0}, handler);
  GlobalEventMonitor::dispatchForTesting(eventOf(InputEventType::kMouseMoved));
  GlobalEventMonitor::dispatchForTesting(eventOf(InputEventType::kMouseMoved));
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace ui

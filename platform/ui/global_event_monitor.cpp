#include "platform/ui/global_event_monitor.h"

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

#include "platform/base/main_thread.h"
#include "platform/ui/global_input_source.h"

namespace ui {
namespace {

// The monitors of other applications' input and the window system's source that feeds them,
// which runs only while there are monitors (and is tried again by the next monitor when it
// could not be started).
class OtherApplicationInput {
 public:
  static OtherApplicationInput& instance() {
    static auto* input = new OtherApplicationInput;  // lives as long as the process
    return *input;
  }

  InputMonitorList& monitors() { return monitors_; }

  void update() {
    if (monitors_.empty()) {
      // The last monitor may go from inside the source's own delivery: end it afterwards.
      if (source_) {
        platform::postToMain([source = std::shared_ptr<GlobalInputSource>(std::move(source_))] {});
      }
    } else if (!source_) {
      source_ = GlobalInputSource::create([this](const InputEvent& event) { dispatch(event); });
    }
  }

  void dispatch(const InputEvent& event) {
    if (event.matches(monitors_.mask())) {
      monitors_.dispatch(event);
    }
  }

 private:
  InputMonitorList monitors_;
  std::unique_ptr<GlobalInputSource> source_;
};

}  // namespace

GlobalEventMonitor::GlobalEventMonitor(EventMask mask, Handler handler) {
  OtherApplicationInput& input = OtherApplicationInput::instance();
  token_ = input.monitors().add(mask, std::move(handler));
  input.update();
}

GlobalEventMonitor::~GlobalEventMonitor() {
  OtherApplicationInput& input = OtherApplicationInput::instance();
  input.monitors().remove(token_);
  input.update();
}

bool GlobalEventMonitor::seesOtherApplications() {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
    return false;
  }
  const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
  return !(wayland_display && *wayland_display);
}

void GlobalEventMonitor::dispatchForTesting(const InputEvent& event) {
  OtherApplicationInput::instance().dispatch(event);
}

}  // namespace ui

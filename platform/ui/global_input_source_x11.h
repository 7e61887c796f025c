#pragma once

#include <memory>

#include "platform/ui/global_input_source.h"

class QSocketNotifier;
typedef struct _XDisplay Display;

namespace ui {

// Other applications' input on X11: XInput2 raw events selected on the root window of a display
// connection of its own, read on the main loop. Raw events carry all input, this
// application's too; the events that the application itself receives (the pointer over one of
// its windows, keys while it has the focus) are left to the local monitors.
class XInputRawEventSource : public GlobalInputSource {
 public:
  // None when the display cannot be opened or has no XInput 2.2; logs why.
  static std::unique_ptr<XInputRawEventSource> create(Sink sink);
  ~XInputRawEventSource() override;
  XInputRawEventSource(const XInputRawEventSource&) = delete;
  XInputRawEventSource& operator=(const XInputRawEventSource&) = delete;

 private:
  XInputRawEventSource(Display* display, int xi_opcode, Sink sink);
  void readEvents();
  void deliverRawEvent(int xi_type, int detail);

  Display* display_;
  int xi_opcode_;
  Sink sink_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace ui

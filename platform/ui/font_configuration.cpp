#include "platform/ui/font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <thread>

#include "platform/base/thread_name.h"

namespace ui {

void loadFontConfigurationInBackground() {
  // Detached: it only reads files into fontconfig's own process-wide state, and the process may
  // end while it reads.
  std::thread([] {
    platform::nameCurrentThread("font-config");
    FcInit();
  }).detach();
}

}  // namespace ui

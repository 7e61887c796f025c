#pragma once

#include <atomic>

namespace lumora {

// The window's two long-running states, read by the action queues while the main thread
// writes them; shared so that a queue outliving the window reads them safely.
struct ViewerFlags {
  std::atomic<bool> isDownloading_{false};      // a save is running
  std::atomic<bool> isLoadOriginImage_{false};  // a full-size fetch is running
};

}  // namespace lumora

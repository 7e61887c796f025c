#include "platform/ui/backing_store_warm_up.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include <cstdint>

namespace ui {

void warmUpBackingStore(QWidget* window, const QSize& largest) {
  QBackingStore* store = window && window->windowHandle() ? window->backingStore() : nullptr;
  if (!store || largest.isEmpty()) {
    return;
  }
  store->resize(largest);
  QPaintDevice* device = store->paintDevice();
  if (!device || device->devType() != QInternal::Image) {
    return;
  }
  const auto* image = static_cast<const QImage*>(device);
  if (image->isNull()) {
    return;
  }
  // Populated for writing without being written: what the pages hold does not change.
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<uintptr_t>(image->constBits());
  const uintptr_t first = start & ~(page - 1);
  const uintptr_t end =
      (start + static_cast<uintptr_t>(image->sizeInBytes()) + page - 1) & ~(page - 1);
  ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

}  // namespace ui

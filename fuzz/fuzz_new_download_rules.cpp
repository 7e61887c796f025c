// The address dialog's rules read whatever the clipboard holds: they must never crash, never
// hang on the address pattern, and never propose a name a file system cannot hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QString>

#include "trellis/dialogs/new_download/new_download_rules.h"

namespace {

constexpr int kLimit = 255;

void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

bool fitsAFileSystem(const QString& name) {
  return name.toUtf8().size() <= kLimit && !name.contains('/') && !name.contains(QChar(0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  using namespace trellis::new_download;
  MatchURL(text);
  require(fitsAFileSystem(proposedFileName(text, QStringLiteral("zelk.example"), kLimit)));
  require(fitsAFileSystem(handleFilename(text, kLimit)));
  require(limitFileName(text, kLimit).toUtf8().size() <= kLimit);
  if (text.toUtf8().size() <= kLimit) {
    require(limitFileName(text, kLimit) == text);
  }
  taskJson(text, text, text);
  finalJson(text, text, true);
  return 0;
}

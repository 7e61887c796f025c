/*
 * Saves bytes to a path in chunks, asking a callback before each one. One flag carries the result
 * from open to commit, so any failure reaches the same cleanup at the end.
 */
#include "lumora/actions/image_file_writer.h"

#include <QFile>
#include <QSaveFile>

#include "platform/base/log.h"

namespace lumora {

ImageFileWriter::ImageFileWriter(std::function<bool()> keep_going)
    : keep_going_(std::move(keep_going)) {}

bool ImageFileWriter::SaveDataToFile(const QString& path, const QByteArray& data) {
  platform::logf("[Lumora]data is <%lld bytes>", static_cast<long long>(data.size()));
  platform::logf("[Lumora]written file length is %lu!", static_cast<unsigned long>(data.size()));
  chunk_sizes_.clear();
  if (data.isEmpty()) {
    return true;
  }
  // QSaveFile writes a temporary file in the same folder and renames it on commit.
  QSaveFile file(path);
  bool ok = file.open(QIODevice::WriteOnly);
  for (qsizetype at = 0; ok && at < data.size(); at += kChunkBytes) {
    // 2500000 bytes give chunks of 1048576, 1048576 and 402848.
    const qsizetype n = std::min(kChunkBytes, data.size() - at);
    // A short write counts as a failure, and a refusal by the callback stops before the chunk is
    // written.
    ok = keep_going_() && file.write(data.constData() + at, n) == n;
    if (ok) {
      chunk_sizes_.push_back(n);
    }
  }
  ok = ok && file.commit();
  if (!ok) {
    file.cancelWriting();
    platform::logLine("[Lumora]written file is failed!");
  }
  return ok;
}

}  // namespace lumora

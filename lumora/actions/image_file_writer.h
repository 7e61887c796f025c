#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace lumora {

// Writes a downloaded picture under the name the user chose: in chunks of at most 1 MiB into a
// temporary file beside it, renamed over the name only when every chunk was written. A failed
// or abandoned save leaves the chosen name as it was.
class ImageFileWriter {
 public:
  static constexpr qsizetype kChunkBytes = 1048576;

  // `keep_going` is asked before each chunk; false abandons the save.
  explicit ImageFileWriter(std::function<bool()> keep_going);

  // Success also for empty data, which writes nothing.
  bool SaveDataToFile(const QString& path, const QByteArray& data);
  // The sizes of the chunks of the last save, in order.
  const std::vector<qsizetype>& chunkSizes() const { return chunk_sizes_; }

 private:
  std::function<bool()> keep_going_;
  std::vector<qsizetype> chunk_sizes_;
};

}  // namespace lumora

/*
 * Runs the writer against real files in a temporary folder. One test replaces an existing file;
 * the other refuses, breaks or empties the save and looks at what is left. Both list the folder
 * afterwards, which would reveal a temporary file left behind.
 */
#include "lumora/actions/image_file_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace lumora {
namespace {

class ImageFileWriterTest : public testing::Test {
 protected:
  QString path(const char* name) const { return folder_.filePath(name); }
  static QByteArray read(const QString& path) {
    QFile file(path);
    // A file that can't be opened reads as empty, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QTemporaryDir folder_;
};

TEST_F(ImageFileWriterTest, WritesInChunksOverAnExistingFile) {
  QByteArray data(2500000, '\0');
  for (qsizetype i = 0; i < data.size(); ++i) {
    data[i] = static_cast<char>(i * 7);
  }
  const QString target = path("picture.jpg");
  QFile old(target);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  // The old file is longer than the new data, so any bytes left from it would show in the
  // comparison.
  old.write(QByteArray(3000000, 'x'));
  old.close();
  ImageFileWriter writer([] { return true; });
  ASSERT_TRUE(writer.SaveDataToFile(target, data));
  EXPECT_EQ(writer.chunkSizes(), (std::vector<qsizetype>{1048576, 1048576, 402848}));
  EXPECT_EQ(read(target), data);
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{"picture.jpg"});
}

TEST_F(ImageFileWriterTest, AbandonedOrFailedSavesLeaveTheNameAsItWas) {
  const QString target = path("kept.png");
  QFile old(target);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old picture");
  old.close();
  int asked = 0;
  // The counter makes the first answer true and the second false, so one chunk of the 3000000
  // bytes is written and asked ends at 2.
  ImageFileWriter abandoning([&] { return ++asked < 2; });  // the window closes after one chunk
  EXPECT_FALSE(abandoning.SaveDataToFile(target, QByteArray(3000000, 'n')));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(read(target), "old picture");
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{"kept.png"});
  ImageFileWriter writer([] { return true; });
  // The folder does not exist, so opening fails before any chunk.
  EXPECT_FALSE(writer.SaveDataToFile(path("no/such/folder/x.png"), "data"));
  EXPECT_TRUE(writer.SaveDataToFile(path("empty.png"), QByteArray()));
  EXPECT_FALSE(QFile::exists(path("empty.png")));
}

}  // namespace
}  // namespace lumora

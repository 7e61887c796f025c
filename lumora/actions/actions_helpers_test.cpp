// The pure parts of the viewer's actions: names, addresses, form bodies, service answers, chunks.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "lumora/actions/emoticon_request.h"
#include "lumora/actions/image_file_writer.h"
#include "lumora/actions/image_page_url.h"
#include "lumora/actions/save_file_name.h"
#include "lumora/window/hud_view.h"

namespace lumora {
namespace {

// The parts follow the prefix unpadded and without separators: 2024, 3, 5, 9, 7, 2 gives
// 202435972.
TEST(SaveFileNameTest, DateAndTimeWithoutLeadingZeros) {
  EXPECT_EQ(generateFileName(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2))),
            "Zelk组织图片202435972");
  EXPECT_EQ(generateFileName(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58))),
            "Zelk组织图片20251231235958");
}

// The image address travels as one query value, so its own `?`, `&` and `#` must not be read as
// parts of the page's address. A space becomes %20, not a plus sign, and 图 becomes its three UTF-8
// bytes.
TEST(ImagePageUrlTest, SourceIsEscapedWithEveryReservedCharacter) {
  const std::string page =
      imagePageUrl("https://img.zelk.example", "https://cdn.example/a b/图.svg?x=1&y=[2]#f", 1700000000);
  EXPECT_EQ(page,
            "https://img.zelk.example/plug/imageView/imgView.html?_t=1700000000&src="
            "https%3A%2F%2Fcdn.example%2Fa%20b%2F%E5%9B%BE.svg%3Fx%3D1%26y%3D%5B2%5D%23f");
  // The percent sign is escaped as well, so text that already holds escapes comes back unchanged
  // after one decoding.
  EXPECT_EQ(escapeUrlComponent("!#$%&'()*+,/:;=?@[]"),
            "%21%23%24%25%26%27%28%29%2A%2B%2C%2F%3A%3B%3D%3F%40%5B%5D");
}

TEST(EmoticonRequestTest, BodyByKindWithEveryValueEncoded) {
  EXPECT_EQ(emoticonFormBody(2, "ab12"), "type=2&sha=ab12");
  // Kind 1 sends the digest twice: as `code` behind "custom/", whose slash is encoded, and bare as
  // `use_code`.
  EXPECT_EQ(emoticonFormBody(1, "ab12"), "type=1&code=custom%2Fab12&use_code=ab12");
  // A digest holding form syntax stays one value.
  EXPECT_EQ(emoticonFormBody(2, "x&type=1"), "type=2&sha=x%26type%3D1");
  // Kinds other than 1 and 2, tried here on both sides of the range, give no body at all.
  EXPECT_FALSE(emoticonFormBody(0, "ab12"));
  EXPECT_FALSE(emoticonFormBody(3, "ab12"));
  const auto request = emoticonRequest("https://cloud.example", "type=2&sha=a", "sid=1");
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.url, "https://cloud.example/api/1.0/web/1.0/5/face/add_custom_face");
  // `at` throws when a header is missing, so an absent header fails the test instead of comparing
  // as empty.
  EXPECT_EQ(request.headers.at("Accept"), "application/json, text/javascript, */*; q=0.01");
  EXPECT_EQ(request.headers.at("Accept-Language"), "zh-CN,zh;q=0.8");
  EXPECT_EQ(request.headers.at("Cookie"), "sid=1");
}

// A known code wins over the service's own text: 48001 gives the fixed message although the reply
// carries another. An unknown code shows the reply's message, or the general failure text when
// there is none. Values are not converted, so "1" and "48001" as strings count as neither success
// nor a known code, and replies that are not a JSON object end in the same general failure.
TEST(EmoticonRequestTest, AnswersOfTheServiceBecomeTheirMessages) {
  struct Case {
    const char* reply;
    bool added;
    const char* message;
    int type;
  };
  const Case cases[] = {
      {R"({"state":1})", true, "添加成功", kHudSuccess},
      {R"({"state":0,"code":48007})", false, "请重新尝试", kHudWarning},
      {R"({"state":0,"code":48001,"message":"已经有了"})", false, "表情已存在", kHudWarning},
      {R"({"state":0,"code":5,"message":"容量已满"})", false, "容量已满", kHudFailure},
      {R"({"state":0,"code":5})", false, "添加失败", kHudFailure},
      {R"({"state":"1","code":"48001"})", false, "添加失败", kHudFailure},
      {"<html>busy</html>", false, "添加失败", kHudFailure},
      {"[1,2]", false, "添加失败", kHudFailure},
  };
  for (const Case& c : cases) {
    // Names the reply in every failure message, since all rows share the same checks.
    SCOPED_TRACE(c.reply);
    const EmoticonOutcome outcome = emoticonOutcome(c.reply);
    EXPECT_EQ(outcome.added, c.added);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.hud_type, c.type);
  }
}

// Each test gets a fresh folder, removed with the fixture, so the listings below show only what
// that test wrote.
class ImageFileWriterTest : public testing::Test {
 protected:
  QString path(const char* name) const { return folder_.filePath(name); }
  // A file that cannot be opened reads as empty; where absence matters, a test has to ask for
  // existence separately.
  static QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QTemporaryDir folder_;
};

TEST_F(ImageFileWriterTest, WritesInChunksOverAnExistingFile) {
  QByteArray data(2500000, '\0');
  for (qsizetype i = 0; i < data.size(); ++i) {
    // Varying bytes instead of zeros, so that a lost or doubled byte shows in the comparison.
    data[i] = static_cast<char>(i * 7);
  }
  const QString target = path("picture.jpg");
  QFile old(target);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  // The old file is longer than the new data, so a tail left from it would make the later
  // comparison fail.
  old.write(QByteArray(3000000, 'x'));
  old.close();
  ImageFileWriter writer([] { return true; });
  ASSERT_TRUE(writer.SaveDataToFile(target, data));
  // Two full chunks of 1048576 bytes leave 2500000 - 2097152 = 402848 for the last.
  EXPECT_EQ(writer.chunkSizes(), (std::vector<qsizetype>{1048576, 1048576, 402848}));
  EXPECT_EQ(read(target), data);
  // The target is the only file left, so no helper file may remain after a save.
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{"picture.jpg"});
}

TEST_F(ImageFileWriterTest, AbandonedOrFailedSavesLeaveTheNameAsItWas) {
  const QString target = path("kept.png");
  QFile old(target);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old picture");
  old.close();
  int asked = 0;
  // Answers yes once and then no. The 3000000 bytes need three chunks, so the save is cut off
  // midway, and the count of 2 shows that it does not ask again after the no.
  ImageFileWriter abandoning([&] { return ++asked < 2; });  // the window closes after one chunk
  EXPECT_FALSE(abandoning.SaveDataToFile(target, QByteArray(3000000, 'n')));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(read(target), "old picture");
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files), QStringList{"kept.png"});
  ImageFileWriter writer([] { return true; });
  // A missing folder is not created; the save just reports failure.
  EXPECT_FALSE(writer.SaveDataToFile(path("no/such/folder/x.png"), "data"));
  // Empty data counts as success, yet no file appears under the name.
  EXPECT_TRUE(writer.SaveDataToFile(path("empty.png"), QByteArray()));
  EXPECT_FALSE(QFile::exists(path("empty.png")));
}

}  // namespace
}  // namespace lumora

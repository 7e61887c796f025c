/*
 * Checks the text rules without any window, mostly through tables of input and expected result.
 * The cases cover address matching, names from addresses and from the host, cutting by bytes, the
 * button rules and the exact JSON sent. Failing table rows print their input, so a broken case can
 * be found without a debugger.
 */
#include "trellis/dialogs/new_download/new_download_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace trellis::new_download {
namespace {

// The limit is passed in by each test, so none of them depends on the settings.
constexpr int kLimit = 255;
const QString kMaker = QStringLiteral("zelk.example");

TEST(NewDownloadRulesTest, AddressPattern) {
  struct Case {
    const char* text;
    bool matches;
  };
  for (const Case& c : {
           Case{"http://example.com", true},
           Case{"https://example.com/files/a%20b.zip", true},
           Case{"ftp://ftp.example.org:21/pub/x.tar.gz", true},
           Case{"http://example.com:8080/a/b?c=d&e=f", true},
           Case{"www.example.com", true},
           Case{"www.example.com:81/path/to/file.bin", true},
           Case{"HTTP://example.com", false},  // case-sensitive
           Case{"example.com/file.zip", false},
           Case{"mailto:a@example.com", false},
           Case{" http://example.com", false},  // whole text, untrimmed
           Case{"http://example.com/a b", false},
           Case{"http://", false},
           Case{"http://exa_mple.com", false},
           Case{"www.example.c", false},
           Case{"", false},
           Case{"see http://example.com", false},
       }) {
    EXPECT_EQ(MatchURL(QString::fromUtf8(c.text)), c.matches) << c.text;
  }
}

TEST(NewDownloadRulesTest, ProposedNames) {
  struct Case {
    const char* address;
    const char* name;
  };
  // The name comes from the path alone, so the "x.zip" in the query of "get.php" plays no part. A
  // path that is empty or ends in a slash has an empty last component and gives "index.html".
  for (const Case& c : {
           Case{"http://example.com/files/a%20b.zip", "a b.zip"},
           Case{"http://example.com", "index.html"},
           Case{"http://example.com/", "index.html"},
           Case{"http://example.com/dir/", "index.html"},
           Case{"http://example.com/dir/..", "index.html"},
           Case{"http://example.com/get.php?id=7&f=x.zip", "get.php"},
           Case{"https://example.com/%E4%B8%8B%E8%BD%BD.txt", "下载.txt"},
           // Escaped twice: decoded twice everywhere, three times on the maker's own hosts.
           Case{"http://example.com/a%2520b", "a b"},
           Case{"http://example.com/a%252520b", "a%20b"},
           Case{"http://dl.zelk.example/a%252520b", "a b"},
           // No scheme: the whole text is the path.
           Case{"www.example.com", "www.example.com"},
           Case{"www.example.com/pub/x.iso", "x.iso"},
           // What a file name cannot hold.
           Case{"http://example.com/a%252Fb.txt", "a_b.txt"},
           Case{"http://example.com/a%2500b.txt", "a_b.txt"},
           Case{"http://example.com/%252E%252E", "index.html"},
           // No match, no name.
           Case{"example.com/x.zip", ""},
           Case{" http://example.com/x.zip ", ""},
           Case{"", ""},
       }) {
    EXPECT_EQ(proposedFileName(QString::fromUtf8(c.address), kMaker, kLimit).toStdString(), c.name)
        << c.address;
  }
}

TEST(NewDownloadRulesTest, HostNamesAreMadeFitToSave) {
  struct Case {
    // A QString and not a C string, because one case holds a NUL, which would end a C string
    // early.
    QString name;
    const char* handled;
  };
  // Nine forbidden characters give nine underscores. In "../x" only the slash is replaced; the
  // dots stay.
  for (const Case& c : {
           Case{"a:b?.txt", "a_b_.txt"},
           Case{"\\/:*?\"<>|", "_________"},
           Case{"../x", ".._x"},
           Case{QString("a") + QChar(0) + "b", "a_b"},
           Case{"报告 2024.pdf", "报告 2024.pdf"},
           Case{"", ""},
       }) {
    EXPECT_EQ(handleFilename(c.name, kLimit).toStdString(), c.handled) << c.name.toStdString();
  }
}

TEST(NewDownloadRulesTest, LongNamesAreCutBetweenCharacters) {
  const QString ascii = QString(300, 'a') + ".zip";
  // The name has 304 bytes; ".zip" takes 4 of the 255 and leaves 251 for the letters.
  EXPECT_EQ(limitFileName(ascii, kLimit), QString(251, 'a') + ".zip");
  EXPECT_EQ(limitFileName(ascii, kLimit).toUtf8().size(), kLimit);

  // Three bytes a character: 251 bytes of stem hold 83 characters (249 bytes), never a part.
  const QString chinese = QString::fromUtf8("文").repeated(100) + ".txt";
  const QString cut = limitFileName(chinese, kLimit);
  EXPECT_EQ(cut, QString::fromUtf8("文").repeated(83) + ".txt");
  EXPECT_LE(cut.toUtf8().size(), kLimit);

  // A letter with its combining accent is one character; the cut keeps both or neither.
  const QString accented = QString::fromUtf8("e\u0301").repeated(100);  // 3 bytes each
  // Three characters take 9 of the 10 bytes and a fourth would need 12, so one byte stays unused.
  const QString cut_accented = limitFileName(accented, 10);
  EXPECT_EQ(cut_accented, QString::fromUtf8("e\u0301").repeated(3));

  // Characters outside the basic plane (4 bytes) are never split.
  const QString emoji = QString::fromUtf8("😀").repeated(70);
  // 63 characters take 252 bytes; a 64th would need 256.
  EXPECT_EQ(limitFileName(emoji, kLimit), QString::fromUtf8("😀").repeated(63));

  // An extension too long to keep is cut like the rest; names within the limit stay whole.
  const QString long_extension = "a." + QString(300, 'b');
  // The extension has 301 bytes, far over the 16 that are kept, so the cut runs through it: 2
  // bytes for "a." and 253 more.
  EXPECT_EQ(limitFileName(long_extension, kLimit), "a." + QString(253, 'b'));
  EXPECT_EQ(limitFileName("short.zip", kLimit), "short.zip");
  // A name of exactly the limit must come back whole, which guards the "<=" in limitFileName.
  EXPECT_EQ(limitFileName(QString(kLimit, 'x'), kLimit), QString(kLimit, 'x'));

  // The proposal and the host's name are cut the same way.
  EXPECT_EQ(proposedFileName("http://example.com/" + QString(300, 'n') + ".bin", kMaker, kLimit),
            QString(251, 'n') + ".bin");
  // Without a dot there is no extension to save, so the letters fill all 255 bytes.
  EXPECT_EQ(handleFilename(QString(300, 'h'), kLimit), QString(kLimit, 'h'));
}

TEST(NewDownloadRulesTest, DownloadButtons) {
  struct Case {
    const char* address;
    const char* name;
    bool enabled;
  };
  // The first row with spaces differs from AddressPattern, where an untrimmed address fails: the
  // button rule trims before matching.
  for (const Case& c : {
           Case{"http://example.com/a.zip", "a.zip", true},
           Case{" http://example.com/a.zip\t", "typed.zip", true},  // trimmed for the button
           Case{"http://example.com/a.zip", "   ", false},
           Case{"http://example.com/a.zip", "", false},
           Case{"example.com/a.zip", "a.zip", false},
           Case{"", "a.zip", false},
       }) {
    EXPECT_EQ(isTaskDownloadEnabled(QString::fromUtf8(c.address), QString::fromUtf8(c.name)),
              c.enabled)
        << c.address << " / " << c.name;
  }
  // Spaces around a name do no harm as long as something is left after trimming.
  EXPECT_TRUE(isExDownloadEnabled(" a "));
  EXPECT_FALSE(isExDownloadEnabled(" \t "));
  EXPECT_FALSE(isExDownloadEnabled(""));
}

TEST(NewDownloadRulesTest, CommandData) {
  // taskJson keeps the outer spaces of all its texts, whereas finalJson below trims the name.
  EXPECT_EQ(taskJson(" http://example.com/a b.zip", " a b.zip ", "/home/u/下载"),
            R"({"url":" http://example.com/a b.zip","name":" a b.zip ","path":"/home/u/下载"})");
  // Quotes and backslashes are escaped, and an empty path is still written as a key with an empty
  // value.
  EXPECT_EQ(taskJson("http://e.com/\"q\"", "x\\y", ""),
            R"({"url":"http://e.com/\"q\"","name":"x\\y","path":""})");
  EXPECT_EQ(finalJson("/home/u/dl", "  a_b_.txt ", true),
            R"({"path":"/home/u/dl/a_b_.txt","confirm":true})");
  // A name of spaces is no error: the path then ends in the slash.
  EXPECT_EQ(finalJson("/home/u/dl", "   ", false), R"({"path":"/home/u/dl/","confirm":false})");

  // A lone surrogate is no Unicode text: nothing can be written.
  const QString broken = QString("a") + QChar(0xD800);
  EXPECT_FALSE(taskJson(broken, "n", "p").has_value());
  EXPECT_FALSE(finalJson("/d", broken, true).has_value());
  // The emoji is also stored as two surrogates, but as a proper pair, so it must pass.
  EXPECT_TRUE(taskJson(QString::fromUtf8("😀"), "n", "p").has_value());
}

}  // namespace
}  // namespace trellis::new_download

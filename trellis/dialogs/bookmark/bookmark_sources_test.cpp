/*
 * Pins down how a host list becomes an ordered set of sources, and the exact contents of the
 * source table. The list cases compare keys alone, so titles and pictures are checked once, in the
 * second test.
 */
#include "trellis/dialogs/bookmark/bookmark_sources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trellis {
namespace {

std::vector<std::string> keys(const std::vector<BookmarkSource>& sources) {
  std::vector<std::string> found;
  for (const BookmarkSource& source : sources) {
    found.push_back(source.key);
  }
  return found;
}

TEST(BookmarkSourcesTest, HostListGivesTheButtonsInLayoutOrder) {
  using Keys = std::vector<std::string>;
  struct Case {
    const char* list;
    Keys keys;
  };
  // The lists cover reversed order, unknown words, repeats and stray spaces. "Chrome  safari,
  // qq\tfirefox" splits into "Chrome", "", "safari," and "qq\tfirefox", none of which equals a
  // key, so html alone remains.
  for (const Case& c : {
           Case{"safari chrome", {"html", "safari", "chrome"}},
           Case{"qq firefox chrome safari local",
                {"local", "html", "safari", "chrome", "firefox", "qq"}},
           Case{"", {"html"}},
           Case{"opera edge html", {"html"}},
           // Exact words between single spaces only.
           Case{"Chrome  safari, qq\tfirefox", {"html"}},
           Case{"chrome chrome", {"html", "chrome"}},
           Case{" local ", {"local", "html"}},
       }) {
    // The quotes in the failure message make empty lists and outer spaces visible.
    EXPECT_EQ(keys(bookmarkSourcesFor(c.list)), c.keys) << '"' << c.list << '"';
  }
}

TEST(BookmarkSourcesTest, EachSourceHasItsTitleAndPicture) {
  const std::vector<BookmarkSource> expected = {
      {"local", "登录前的书签", "local-bookmark-icon.png", -1},
      {"html", "HTML", "browser-icons.png", 480},
      {"safari", "Safari", "browser-icons.png", 960},
      {"chrome", "Chrome", "browser-icons.png", 240},
      {"firefox", "Firefox", "browser-icons.png", 360},
      {"qq", "QQ浏览器", "browser-icons.png", 840},
  };
  // Compares whole entries in order, so moving a source in the table fails here too.
  EXPECT_EQ(allBookmarkSources(), expected);
}

}  // namespace
}  // namespace trellis

/*
 * Holds the fixed table of import sources and filters it by the host's browser list. The table,
 * not the list, decides the order.
 */
#include "trellis/dialogs/bookmark/bookmark_sources.h"

#include <algorithm>

namespace trellis {
namespace {

constexpr const char* kStrip = "browser-icons.png";

// The one source offered whatever the host's list says.
constexpr std::string_view kAlwaysOffered = "html";

std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> found;
  size_t start = 0;
  // The bound includes text.size(), so a trailing space or an empty text yields an empty word: "
  // local " gives "", "local" and "". Empty words match no key.
  while (start <= text.size()) {
    const size_t space = text.find(' ', start);
    const size_t end = space == std::string_view::npos ? text.size() : space;
    found.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return found;
}

}  // namespace

// The order of the entries is the order of the buttons.
const std::vector<BookmarkSource>& allBookmarkSources() {
  static const std::vector<BookmarkSource> sources = {
      {"local", "登录前的书签", "local-bookmark-icon.png", -1},
      {"html", "HTML", kStrip, 480},
      {"safari", "Safari", kStrip, 960},
      {"chrome", "Chrome", kStrip, 240},
      {"firefox", "Firefox", kStrip, 360},
      {"qq", "QQ浏览器", kStrip, 840},
  };
  return sources;
}

std::vector<BookmarkSource> bookmarkSourcesFor(std::string_view browser_list) {
  const std::vector<std::string_view> listed = words(browser_list);
  std::vector<BookmarkSource> offered;
  // Walking the table rather than the list means a repeated word cannot add a source twice:
  // "chrome chrome" gives html and chrome.
  for (const BookmarkSource& source : allBookmarkSources()) {
    if (source.key == kAlwaysOffered ||
        std::find(listed.begin(), listed.end(), source.key) != listed.end()) {
      offered.push_back(source);
    }
  }
  return offered;
}

}  // namespace trellis

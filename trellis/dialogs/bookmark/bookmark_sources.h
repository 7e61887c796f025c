#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trellis {

// One place bookmarks can be imported from: the key the host knows it by, the button's title
// and where its picture lies in the resource bundle.
struct BookmarkSource {
  std::string key;
  std::string title;
  // Resource name of the picture, and the x offset of its 120-point cell in that strip; a
  // negative offset means the whole image.
  std::string image;
  int strip_x = -1;

  bool operator==(const BookmarkSource&) const = default;
};

// Every source, in layout order.
const std::vector<BookmarkSource>& allBookmarkSources();

// The sources to offer for the host's browser list (words separated by single spaces), in
// layout order: the bookmarks from before signing in and the installed browsers when the list
// names them, the HTML file always. Other words are ignored.
std::vector<BookmarkSource> bookmarkSourcesFor(std::string_view browser_list);

}  // namespace trellis

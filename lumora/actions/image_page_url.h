#pragma once

#include <cstdint>
#include <string>

namespace lumora {

// The web page that shows an SVG picture: the image page host's viewer with the picture's
// address escaped as its "src" and `now_seconds` as "_t".
std::string imagePageUrl(const std::string& image_page_host,
                         const std::string& o_url,
                         int64_t now_seconds);

// Percent-escapes `text` as UTF-8: everything but letters, digits and "-._~".
std::string escapeUrlComponent(const std::string& text);

}  // namespace lumora

#include "lumora/actions/image_page_url.h"

#include <QByteArray>

namespace lumora {

std::string escapeUrlComponent(const std::string& text) {
  // Besides what a URL never allows, each of !#$%&'()*+,/:;=?@[] is escaped too: what remains
  // are the unreserved characters.
  return QByteArray::fromStdString(text).toPercentEncoding().toStdString();
}

std::string imagePageUrl(const std::string& image_page_host,
                         const std::string& o_url,
                         int64_t now_seconds) {
  return image_page_host + "/plug/imageView/imgView.html?_t=" + std::to_string(now_seconds) +
         "&src=" + escapeUrlComponent(o_url);
}

}  // namespace lumora

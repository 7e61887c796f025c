/*
 * Independent helpers for text shown or compared by the library, and the guarded deletion of its
 * temporary files. They share no state. A deletion passes through three steps: the path is
 * resolved to a real location, that location is compared with the allowed folders, and then it is
 * removed.
 */
#include "trellis/base/text_utilities.h"

#include <QCryptographicHash>

#include <array>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/leading_integer.h"
#include "platform/base/log.h"

namespace trellis {
namespace {

// Gives one part more than there are separators, empty ones included: "1..2" has three parts and
// "" has one. The parts are views into the text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    parts.push_back(
        text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) {
      return parts;
    }
    start = at + 1;
  }
}

}  // namespace

std::string formatSize(double bytes) {
  static constexpr std::array<const char*, 11> kUnits = {"B",  "KB", "MB", "GB", "TB", "PB",
                                                         "EB", "ZB", "YB", "DB", "NB"};
  size_t unit = 0;
  double value = bytes;
  // Stops at the last unit, however large the value. The unit is chosen before rounding, so
  // 1023.999 prints as "1024.00B".
  while (value >= 1024 && unit + 1 < kUnits.size()) {
    value /= 1024;
    ++unit;
  }
  // Always a decimal point: the host's locale (a comma in de_DE) does not reach the text.
  char text[400];
  const auto printed = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  return std::string(text, printed.ptr) + kUnits[unit];
}

// "1.10" is newer than "1.9" because 10 > 9 as numbers. When the shared parts are equal the longer
// version wins, so "1.2.0" is newer than "1.2"; equal versions give false.
bool compareVersion(std::string_view a, std::string_view b) {
  const auto parts_a = split(a, '.');
  const auto parts_b = split(b, '.');
  const size_t shared = std::min(parts_a.size(), parts_b.size());
  for (size_t i = 0; i < shared; ++i) {
    const int64_t x = platform::leadingInteger(parts_a[i]);
    const int64_t y = platform::leadingInteger(parts_b[i]);
    if (x != y) {
      return x > y;
    }
  }
  return parts_a.size() > parts_b.size();
}

std::string httpToHttps(std::string_view url) {
  constexpr std::string_view kHttp = "http://";
  if (url.size() > kHttp.size() && url.substr(0, kHttp.size()) == kHttp) {
    return "https://" + std::string(url.substr(kHttp.size()));
  }
  return std::string(url);
}

std::string md5(std::string_view text) {
  const QByteArray digest = QCryptographicHash::hash(
      QByteArrayView(text.data(), static_cast<qsizetype>(text.size())), QCryptographicHash::Md5);
  return digest.toHex().toUpper().toStdString();
}

namespace {

// The folder `path` names, with links resolved, or none; its last component is not followed, so
// a link is removed itself, never what it points to.
std::optional<std::filesystem::path> resolvedLocation(std::string path) {
  // "folder/" names the folder itself; without its slashes the path has it as its last part.
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error || !absolute.has_filename()) {
    return std::nullopt;
  }
  const auto folder = std::filesystem::weakly_canonical(absolute.parent_path(), error);
  if (error) {
    return std::nullopt;
  }
  return folder / absolute.filename();
}

bool isInside(const std::filesystem::path& item, const std::string& root) {
  std::error_code error;
  // The root's links are resolved as the item's folder was; otherwise a temporary folder reached
  // through a link would not match its own files.
  const auto folder = std::filesystem::weakly_canonical(root, error);
  if (error || root.empty()) {
    return false;
  }
  const auto relative = item.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace

void removeFile(const std::string& path) {
  if (path.empty()) {
    return;
  }
  const std::optional<std::filesystem::path> item = resolvedLocation(path);
  const char* chromium_tmp = std::getenv("MAC_CHROMIUM_TMPDIR");
  // Either folder is enough: setting the variable adds a place and does not replace the platform's
  // temporary folder.
  if (!item || !(isInside(*item, platform::temporaryDirectory()) ||
                 (chromium_tmp && isInside(*item, chromium_tmp)))) {
    platform::logf("[removeFile] refused: %s is not inside the temporary folder", path.c_str());
    return;
  }
  std::error_code ignored;
  std::filesystem::remove_all(*item, ignored);
}

}  // namespace trellis

/*
 * Checks addresses, derives file names and writes the answers as JSON, using only the arguments
 * given. Both ways to a name, from an address or from the host, replace unusable characters first
 * and end in limitFileName. The JSON writers refuse text that is not valid UTF-16 before
 * converting it.
 */
#include "trellis/dialogs/new_download/new_download_rules.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace trellis::new_download {
namespace {

// Longest extension, dot included, that a cut name keeps at its end.
constexpr int kKeptExtensionBytes = 16;

const QRegularExpression& addressPattern() {
  // Anchored so that the whole text has to match, and static so that the pattern is built only
  // once.
  static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(
      R"(((http[s]{0,1}|ftp)://[a-zA-Z0-9\-.]+(?::(\d+))?(?:(?:/[a-zA-Z0-9\-._?,'+\&%$=~*!():@\\]*)+)?)|(www.[a-zA-Z0-9\.\-]+\.([a-zA-Z]{2,4})(:\d+)?(/[a-zA-Z0-9\.\-~!@#$%^&*+?:_/=<>]*)?))")));
  return pattern;
}

QString percentDecoded(const QString& text) {
  return QUrl::fromPercentEncoding(text.toUtf8());
}

// The longest start of `text` within `max_bytes` of UTF-8 that ends between two characters.
QString utf8Prefix(const QString& text, int max_bytes) {
  QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
  qsizetype kept = 0;
  // Grows the prefix one character at a time. The finder returns -1 past the end, which stops the
  // loop; if even the first character is too big, the result is empty.
  for (qsizetype next = boundaries.toNextBoundary(); next > 0; next = boundaries.toNextBoundary()) {
    if (text.left(next).toUtf8().size() > max_bytes) {
      break;
    }
    kept = next;
  }
  return text.left(kept);
}

bool isUnicode(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    // A high and a low surrogate together form one character and are skipped as a pair; any other
    // surrogate stands alone and fails the check.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      ++i;
    } else if (c.isSurrogate()) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool MatchURL(const QString& text) {
  return !text.isEmpty() && addressPattern().match(text).hasMatch();
}

QString proposedFileName(const QString& address, const QString& maker_domain, int max_bytes) {
  if (address.isEmpty() || !MatchURL(address)) {
    return {};
  }
  const QUrl url(address);
  // This is the first decoding and the one below the second: "a%2520b" becomes "a%20b", then "a
  // b".
  QString path = url.path(QUrl::FullyDecoded);
  if (!maker_domain.isEmpty() && url.host().contains(maker_domain)) {
    path = percentDecoded(path);
  }
  QString name = path.section('/', -1);
  if (name.isEmpty() || name == "." || name == "..") {
    return QStringLiteral("index.html");
  }
  name = percentDecoded(name);
  // A decoded "%2F" or "%00" cannot stand in a file name.
  name.replace('/', '_');
  name.replace(QChar(0), '_');
  // Checked again because the last decoding can produce dots: "%252E%252E" is still "%2E%2E" at
  // the first check.
  if (name == "." || name == "..") {
    return QStringLiteral("index.html");
  }
  return limitFileName(name, max_bytes);
}

QString handleFilename(const QString& name, int max_bytes) {
  QString handled = name;
  // Each forbidden character gives way to one "_", so the byte length stays the same.
  for (QChar forbidden : QStringLiteral("\\/:*?\"<>|")) {
    handled.replace(forbidden, '_');
  }
  handled.replace(QChar(0), '_');
  return limitFileName(handled, max_bytes);
}

QString limitFileName(const QString& name, int max_bytes) {
  if (name.toUtf8().size() <= max_bytes) {
    return name;
  }
  const qsizetype dot = name.lastIndexOf('.');
  // A dot at index 0 begins a hidden file's name, not an extension.
  const QString extension = dot > 0 ? name.mid(dot) : QString();
  const qsizetype extension_bytes = extension.toUtf8().size();
  // An extension over 16 bytes or over half the limit is cut with the rest, so the stem keeps at
  // least half the room.
  if (extension.isEmpty() || extension_bytes > kKeptExtensionBytes ||
      extension_bytes * 2 > max_bytes) {
    return utf8Prefix(name, max_bytes);
  }
  // With a limit of 255, 300 letters and ".zip" give 251 letters and ".zip".
  return utf8Prefix(name.left(dot), max_bytes - int(extension_bytes)) + extension;
}

bool isTaskDownloadEnabled(const QString& address, const QString& name) {
  // MatchURL rejects surrounding spaces itself, so they are removed here.
  return MatchURL(address.trimmed()) && !name.trimmed().isEmpty();
}

bool isExDownloadEnabled(const QString& name) {
  return !name.trimmed().isEmpty();
}

std::optional<std::string> taskJson(const QString& url, const QString& name, const QString& path) {
  if (!isUnicode(url) || !isUnicode(name) || !isUnicode(path)) {
    return std::nullopt;
  }
  // ordered_json writes the keys in the order given; the plain type would sort them.
  const nlohmann::ordered_json data = {
      {"url", url.toStdString()}, {"name", name.toStdString()}, {"path", path.toStdString()}};
  return data.dump();
}

std::optional<std::string> finalJson(const QString& folder, const QString& name, bool confirm) {
  // The trimmed name may be empty, as after a cancel: "/d" and "   " give "/d/".
  const QString path = folder + "/" + name.trimmed();
  if (!isUnicode(path)) {
    return std::nullopt;
  }
  const nlohmann::ordered_json data = {{"path", path.toStdString()}, {"confirm", confirm}};
  return data.dump();
}

}  // namespace trellis::new_download

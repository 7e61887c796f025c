/*
 * Decides whether a text is accepted by an ordered list of wildcard patterns, some of them
 * negated. wildcardString only cuts its list into pieces and hands them to wildcardArray, which
 * decodes the text once and each pattern in turn, then lets likeMatch test the whole string. A
 * later match overwrites the verdict of an earlier one, so the order of the list matters. No state
 * is kept between calls.
 */
#include "gesture_agent/rules/wildcard.h"

#include <QChar>
#include <QList>
#include <QString>

namespace gesture {
namespace {

// Code points, so that `?` stands for one character whatever its UTF-8 length.
std::u32string codePoints(std::string_view text, bool lower) {
  std::u32string points;
  const QList<uint> ucs4 =
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4();
  points.reserve(ucs4.size());
  for (uint point : ucs4) {
    points.push_back(lower ? QChar::toLower(static_cast<char32_t>(point))
                           : static_cast<char32_t>(point));
  }
  return points;
}

// Whole-string match with `*` and `?`. Iterative with one backtrack point: linear in practice,
// quadratic at worst, never recursive.
bool likeMatch(const std::u32string& text, const std::u32string& pattern) {
  size_t t = 0;
  size_t p = 0;
  size_t star = std::u32string::npos;
  size_t star_text = 0;
  while (t < text.size()) {
    // Tested before the literal comparison: a `*` in the text would otherwise use up the pattern's
    // `*` as an ordinary character, and "*" would fail on "*a".
    if (p < pattern.size() && pattern[p] == U'*') {
      star = p++;
      star_text = t;
    } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (star != std::u32string::npos) {
      // The last `*` takes one more character and the rest of the pattern is tried again. "L*L" on
      // "LDRDL" retries from D, R and D until the final L fits.
      p = star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  // The text is used up, so only further `*`, each matching nothing, may remain.
  while (p < pattern.size() && pattern[p] == U'*') {
    ++p;
  }
  return p == pattern.size();
}

}  // namespace

bool wildcardString(std::string_view text, std::string_view patterns, bool case_insensitive) {
  std::vector<std::string> pieces;
  size_t start = 0;
  // Runs one past the end so that the last piece is stored too; "U|" gives "U" and "", and an
  // empty list gives one empty pattern.
  for (size_t i = 0; i <= patterns.size(); ++i) {
    if (i < patterns.size() && patterns[i] != '|' && patterns[i] != '\n' && patterns[i] != '\r') {
      continue;
    }
    pieces.emplace_back(patterns.substr(start, i - start));
    // "\r\n" is one line break, not two with an empty pattern between them.
    if (i + 1 < patterns.size() && patterns[i] == '\r' && patterns[i + 1] == '\n') {
      ++i;
    }
    start = i + 1;
  }
  return wildcardArray(text, pieces, case_insensitive);
}

bool wildcardArray(std::string_view text,
                   const std::vector<std::string>& patterns,
                   bool case_insensitive) {
  const std::u32string subject = codePoints(text, case_insensitive);
  bool result = false;
  for (const std::string& pattern : patterns) {
    std::u32string piece = codePoints(pattern, case_insensitive);
    const bool negative = !piece.empty() && piece.front() == U'!';
    // Only the first "!" is taken off, so "!!U" rejects the literal text "!U".
    if (negative) {
      piece.erase(0, 1);
    }
    if (likeMatch(subject, piece)) {
      result = !negative;
    }
  }
  return result;
}

}  // namespace gesture

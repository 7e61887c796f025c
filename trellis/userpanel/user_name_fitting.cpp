/*
 * Shortens a name to a given width by measuring prefixes. The text is first split into grapheme
 * boundaries, a binary search picks how many characters fit, and the cut is made at the matching
 * UTF-16 position. Measuring is passed in as a function; the font-size overloads supply the bold
 * font.
 */
#include "trellis/userpanel/user_name_fitting.h"

#include <QTextBoundaryFinder>

#include <vector>

#include "trellis/base/resources.h"

namespace trellis {
namespace {

constexpr char kEllipsis[] = "...";

// Positions (in UTF-16 units) where the text's characters begin, and its end.
std::vector<qsizetype> characterBoundaries(const QString& text) {
  // Starts with 0, so n characters give n + 1 entries, and an empty text gives one.
  std::vector<qsizetype> boundaries{0};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  while (finder.toNextBoundary() > 0) {
    boundaries.push_back(finder.position());
  }
  return boundaries;
}

TextWidth boldWidth(int font_size) {
  return [font_size](const QString& text) { return boldTextWidth(text, font_size); };
}

}  // namespace

double boldTextWidth(const QString& text, int font_size) {
  return getBoldTextSize(text.toStdString(), font_size).width();
}

int getComfortSize(const QString& text, const TextWidth& width, double max_width) {
  const std::vector<qsizetype> boundaries = characterBoundaries(text);
  const int length = static_cast<int>(boundaries.size()) - 1;
  if (length <= 1) {
    return 0;
  }
  int lo = 0;
  int hi = length;
  int mid = length / 2;
  // Relies on widths growing with length. With 6 characters of 10 each and a limit of 35, 3 fit
  // (30), 4 do not (40), and the answer is 3.
  while (true) {
    const double w = width(text.left(boundaries[mid]));
    if (w == max_width) {
      return mid;
    }
    if (w >= max_width) {
      hi = mid;
    } else {
      lo = mid;
    }
    mid = (lo + hi) / 2;
    if (mid == lo || mid == hi) {
      return lo;
    }
  }
}

int getComfortSize(const QString& text, int font_size, double max_width) {
  return getComfortSize(text, boldWidth(font_size), max_width);
}

QString getActualUserName(const QString& name, const TextWidth& width, double max_width) {
  const double available = max_width - width(kEllipsis);
  const int n = getComfortSize(name, width, available);
  const std::vector<qsizetype> boundaries = characterBoundaries(name);
  const int length = static_cast<int>(boundaries.size()) - 1;
  // True for an empty name, where both are 0. A single character gives n = 0 and comes out as the
  // bare ellipsis.
  if (n < 0 || n >= length) {
    return QString();
  }
  return name.left(boundaries[n]) + kEllipsis;
}

QString getActualUserName(const QString& name, int font_size, double max_width) {
  return getActualUserName(name, boldWidth(font_size), max_width);
}

}  // namespace trellis

#pragma once

#include <QString>

#include <functional>

namespace trellis {

// Cutting a user's name to the header's width. Lengths count user-perceived characters
// (grapheme clusters), so a cut never splits an emoji or a combined character.

// Width of a text in points.
using TextWidth = std::function<double(const QString&)>;

// The number of leading characters of `text` whose width fits `max_width`, by binary search
// (texts of 0 or 1 characters give 0; a prefix exactly `max_width` wide is taken at once).
int getComfortSize(const QString& text, const TextWidth& width, double max_width);
// The same measured in the bold system font of `font_size`.
int getComfortSize(const QString& text, int font_size, double max_width);

// The longest prefix that fits `max_width` together with "...", followed by "..."; the empty
// text when no cut is found.
QString getActualUserName(const QString& name, const TextWidth& width, double max_width);
QString getActualUserName(const QString& name, int font_size, double max_width);

// Width of `text` in the bold system font of `font_size`.
double boldTextWidth(const QString& text, int font_size);

}  // namespace trellis

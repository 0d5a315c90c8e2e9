// Texts shortened to a width by the font's own metrics, ending in U+2026
// (the ellipsis) where characters were left out.
#pragma once

#include <QFontMetricsF>
#include <QString>

namespace platform {

// The text when it fits; else the longest start of it followed by U+2026 that
// fits, or the ellipsis alone when even one character does not. A character
// pair that forms one character is never split.
QString truncatedString(const QString& text, const QFontMetricsF& metrics, double width);

} // namespace platform

// Colour operations of the suite (category QKExtensions): the colour string
// form "<space>:<hex of big-endian floats>:<count>", the RGB string form
// "#RRGGBBAA", comparison, highlight variants, stock colours and menu swatches.
#pragma once

#include "platform/foundation/Color.h"
#include "platform/foundation/ComparisonResult.h"

#include <QImage>
#include <QString>

// The colour string form; a named colour is written as device RGB. Empty for nullptr.
QString varimelStringRepresentation(const platform::ColorRef& color);
// Reads the colour string form; nullptr for anything malformed.
platform::ColorRef colorWithVarimelStringRepresentation(const QString& string);
// A colour of one of the five component spaces when count is that space's
// component count; nullptr otherwise.
platform::ColorRef colorWithColorSpaceName(const QString& name, const float* components, qsizetype count);

// "#RRGGBBAA" of the colour in calibrated RGB; empty when it cannot be converted.
QString rgbColorString(const platform::ColorRef& color);
// Reads "#RRGGBB" or "#RRGGBBAA" into calibrated RGB; nullptr otherwise.
platform::ColorRef colorWithRGBColorString(const QString& string);

// Orders by the sum of the red, green and blue differences; alpha is ignored.
platform::ComparisonResult compare(const platform::ColorRef& color, const platform::ColorRef& other);

// Calibrated RGB with red, green and blue scaled by 1.3 or 0.7 (not clipped).
platform::ColorRef lightHilight(const platform::ColorRef& color);
platform::ColorRef darkHilight(const platform::ColorRef& color);

platform::ColorRef darkGreenColor();
// Blue, green and red drawn in that order from the shared Mersenne Twister.
platform::ColorRef randomRGBColor();

// A swatch for menus: 24 points wide, 14, 13 or 12 high for control size 0
// (regular), 1 (small) or any other (mini), drawn at the given pixel scale.
QImage menuImageWithSize(const platform::ColorRef& color, int controlSize, double scale = 1.0);
inline QImage menuImage(const platform::ColorRef& color)
{
    return menuImageWithSize(color, 0);
}

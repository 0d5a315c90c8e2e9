// Text forms of rectangles, points, sizes and ranges: "{{x, y}, {w, h}}",
// "{x, y}", "{w, h}" and "{loc, len}".
//
// Numbers are written in the C locale in the shortest form that reads back
// equal. Reading is lenient: the numbers are taken in order from the text,
// anything that is not part of a number is skipped, and missing numbers are 0.
#pragma once

#include "platform/foundation/Range.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace platform {

QString stringFromRect(const QRectF& rect);
QString stringFromPoint(const QPointF& point);
QString stringFromSize(const QSizeF& size);
QString stringFromRange(Range range);

QRectF rectFromString(const QString& text);
QPointF pointFromString(const QString& text);
QSizeF sizeFromString(const QString& text);
// Ranges hold integers: a fraction ends a number ("{1.5, 2}" reads as {1, 5}).
Range rangeFromString(const QString& text);

// A number in the written form, shared with other text forms of numbers.
QString shortestNumberString(double value);

} // namespace platform

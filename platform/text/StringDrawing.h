// Measuring and drawing of strings without a view: the text is laid out as
// one block by a private layout manager with no line fragment padding, in a
// box of the given size (0 for no limit in that direction). Drawing at a
// point puts the block's top-left corner there (y grows downwards).
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

class QPainter;

namespace platform {

class AttributedString;

enum StringDrawingOption : unsigned {
    // Measure the whole block from its top-left corner; without it only the
    // first line counts, measured from its baseline origin.
    StringDrawingUsesLineFragmentOrigin = 1,
    StringDrawingUsesFontLeading = 2,
    // The glyphs' ink instead of their lines.
    StringDrawingUsesDeviceMetrics = 8,
};

QSizeF sizeWithAttributes(const QString& string, const QVariantMap& attributes);
QSizeF attributedStringSize(const AttributedString& string);
QRectF boundingRectWithSize(const AttributedString& string, const QSizeF& size, unsigned options);

void drawAttributedStringAtPoint(const AttributedString& string, const QPointF& point, QPainter& painter);
void drawStringAtPoint(
    const QString& string, const QVariantMap& attributes, const QPointF& point, QPainter& painter);
// Within the rectangle, clipped to it.
void drawAttributedStringInRect(const AttributedString& string, const QRectF& rect, QPainter& painter);

} // namespace platform

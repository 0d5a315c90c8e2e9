#include "frameworks/QKBarcode/QKBarcodeImage.h"

#include "platform/graphics/GlyphRunEngine.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

QKBarcodeImage::QKBarcodeImage(
    const QSizeF& size, std::vector<QRectF> bars, std::vector<Text> texts, double moduleWidth)
    : _size(size)
    , _moduleWidth(moduleWidth > 0 ? moduleWidth : 1)
    , _bars(std::move(bars))
    , _texts(std::move(texts))
{
}

void QKBarcodeImage::draw(QPainter& painter, const QRectF& target) const
{
    if (isNull())
        return;
    const bool pixels = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    const QRectF place = pixels ? onWholePixels(painter, target) : target;
    painter.save();
    painter.translate(place.topLeft());
    painter.scale(place.width() / _size.width(), place.height() / _size.height());
    painter.fillRect(QRectF(QPointF(0, 0), _size), Qt::white);
    if (pixels) {
        for (const QRectF& bar : _bars)
            painter.fillRect(bar, Qt::black);
    } else {
        // A vector device gets the bars as one filled shape, not a fill per bar.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRects(_bars.data(), static_cast<int>(_bars.size()));
    }
    drawTexts(painter);
    painter.restore();
}

QRectF QKBarcodeImage::onWholePixels(const QPainter& painter, const QRectF& target) const
{
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 || toDevice.m22() <= 0)
        return target;
    const QRectF device = toDevice.mapRect(target);
    const double modules = moduleCount();
    const double perModule = std::floor(device.width() / modules + 1e-9);
    if (perModule < 1)
        return target;
    const double width = perModule * modules;
    // Only across the bars: their height may stay fractional.
    const QRectF snapped(
        std::round(device.left() + (device.width() - width) / 2), device.top(), width, device.height());
    return toDevice.inverted().mapRect(snapped);
}

namespace {

// The font of the human-readable lines at a pixel size, made once: a font made
// anew looks up its font engine again.
const QFont& barcodeTextFont(int pixelSize)
{
    static QHash<int, QFont> fonts;
    auto found = fonts.find(pixelSize);
    if (found == fonts.end()) {
        QFont font(QStringLiteral("Helvetica"));
        font.setPixelSize(pixelSize);
        found = fonts.insert(pixelSize, font);
    }
    return *found;
}

} // namespace

void QKBarcodeImage::drawTexts(QPainter& painter) const
{
    painter.setPen(Qt::black);
    for (const Text& t : _texts) {
        const QFont& font = barcodeTextFont(std::max(1, static_cast<int>(std::lround(t.fontSize))));
        painter.setFont(font);
        // Shaped once, for its width and its glyphs alike.
        QTextLayout layout(t.text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        if (!line.isValid())
            continue;
        // The advance to the line's end, without the last glyph's overhang.
        const double width = line.horizontalAdvance();
        const double shift = t.anchor == Text::Anchor::Left ? 0
            : t.anchor == Text::Anchor::Right               ? width
                                                            : width / 2;
        // The runs' glyphs are placed from the line's top left corner; across,
        // on the 64ths of a unit a painter's text starts on.
        const QPointF origin(
            std::trunc((t.anchorPoint.x() - shift) * 64) / 64, t.anchorPoint.y() - line.ascent());
        painter.translate(origin);
        for (const QGlyphRun& run : layout.glyphRuns())
            platform::GlyphRunEngine::drawGlyphRun(painter, QPointF(), run);
        painter.translate(-origin);
    }
}

namespace {

bool isWhole(double value)
{
    return value == std::floor(value);
}

} // namespace

QImage QKBarcodeImage::toImage(double pixelsPerPoint) const
{
    if (isNull())
        return {};
    const QSize pixels(static_cast<int>(std::ceil(_size.width() * pixelsPerPoint)),
        static_cast<int>(std::ceil(_size.height() * pixelsPerPoint)));
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    // Bars on whole pixels are set straight in the pixels, as a fill would set them.
    const auto onWholePixels = [pixelsPerPoint](const QRectF& bar) {
        return isWhole(bar.left() * pixelsPerPoint) && isWhole(bar.right() * pixelsPerPoint)
            && isWhole(bar.top() * pixelsPerPoint) && isWhole(bar.bottom() * pixelsPerPoint);
    };
    if (!std::all_of(_bars.begin(), _bars.end(), onWholePixels)) {
        QPainter painter(&image);
        draw(painter, QRectF(0, 0, _size.width() * pixelsPerPoint, _size.height() * pixelsPerPoint));
        return image;
    }
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (const QRectF& bar : _bars) {
        const QRect area = QRect(QPoint(int(bar.left() * pixelsPerPoint), int(bar.top() * pixelsPerPoint)),
            QPoint(int(bar.right() * pixelsPerPoint) - 1, int(bar.bottom() * pixelsPerPoint) - 1))
                               .intersected(image.rect());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
            std::fill(line + area.left(), line + area.right() + 1, qRgb(0, 0, 0));
        }
    }
    QPainter painter(&image);
    painter.scale(pixelsPerPoint, pixelsPerPoint);
    drawTexts(painter);
    return image;
}

#include "frameworks/QKBarcode/QKBarcodeImage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

QKBarcodeImage::QKBarcodeImage(const QSizeF& size, std::vector<QRectF> bars, std::vector<Text> texts)
    : _size(size)
    , _bars(std::move(bars))
    , _texts(std::move(texts))
{
}

void QKBarcodeImage::draw(QPainter& painter, const QRectF& target) const
{
    if (isNull())
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / _size.width(), target.height() / _size.height());
    painter.fillRect(QRectF(QPointF(0, 0), _size), Qt::white);
    if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster) {
        for (const QRectF& bar : _bars)
            painter.fillRect(bar, Qt::black);
    } else {
        // A vector device gets the bars as one filled shape, not a fill per bar.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRects(_bars.data(), static_cast<int>(_bars.size()));
    }
    painter.setPen(Qt::black);
    for (const Text& t : _texts) {
        QFont font(QStringLiteral("Helvetica"));
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(t.fontSize))));
        painter.setFont(font);
        const double width = QFontMetricsF(font).horizontalAdvance(t.text);
        const double shift = t.anchor == Text::Anchor::Left ? 0
            : t.anchor == Text::Anchor::Right               ? width
                                                            : width / 2;
        painter.drawText(QPointF(t.anchorPoint.x() - shift, t.anchorPoint.y()), t.text);
    }
    painter.restore();
}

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
    QPainter painter(&image);
    draw(painter, QRectF(0, 0, _size.width() * pixelsPerPoint, _size.height() * pixelsPerPoint));
    return image;
}

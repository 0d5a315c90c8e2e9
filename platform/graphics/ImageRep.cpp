// Bitmap representations.
#include "platform/graphics/ImageRep.h"

#include <QPainter>

#include <cmath>

namespace platform {

BitmapImageRep::BitmapImageRep(QImage image)
    : _image(std::move(image))
{
}

QSizeF BitmapImageRep::size() const
{
    // Qt keeps whole dots per metre, so a resolution that close to a whole dpi is taken
    // as that. Pictures without a resolution come with Qt's default of 96 dpi (3780 dots
    // per metre), which Qt's own writers also stamp on pictures made in memory; both are
    // taken as 72 dpi, a pixel a point.
    const auto points = [](int pixels, int dotsPerMeter) {
        if (dotsPerMeter <= 0 || dotsPerMeter == 3780)
            return double(pixels);
        double dpi = dotsPerMeter * 0.0254;
        if (std::abs(dpi - std::round(dpi)) < 0.05)
            dpi = std::round(dpi);
        return pixels * 72.0 / dpi;
    };
    return { points(_image.width(), _image.dotsPerMeterX()),
        points(_image.height(), _image.dotsPerMeterY()) };
}

QImage BitmapImageRep::bitmap(QSize pixels) const
{
    if (pixels.isEmpty() || pixels == _image.size())
        return _image;
    return _image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void BitmapImageRep::drawInRect(QPainter& painter, const QRectF& rect) const
{
    painter.drawImage(rect, _image);
}

} // namespace platform

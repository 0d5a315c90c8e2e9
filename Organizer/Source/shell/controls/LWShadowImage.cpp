/*
 * Builds a blurred silhouette once, at construction, and paints it under the image on each draw.
 * The blur runs over rows first and columns second, on a canvas widened by the radius so that the
 * soft edge is not cut off. Drawing then has to shift the shadow back by that margin.
 */
#include "Organizer/Source/shell/controls/LWShadowImage.h"

#include <QPainter>

#include <vector>

namespace {

// The image's silhouette in the shadow colour, blurred by two box passes.
QImage lwShadowOf(const QImage& image)
{
    const int r = LWShadowImage::blurRadius;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const int w = source.width() + 2 * r;
    const int h = source.height() + 2 * r;
    std::vector<double> alpha(size_t(w) * size_t(h), 0.0);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            alpha[size_t(y + r) * size_t(w) + size_t(x + r)] = qAlpha(source.pixel(x, y)) / 255.0;
    std::vector<double> pass(alpha.size(), 0.0);
    // Dividing by the full span even at the border counts the outside as transparent.
    const double span = 2 * r + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            for (int dx = -r; dx <= r; ++dx)
                if (x + dx >= 0 && x + dx < w)
                    sum += alpha[size_t(y) * size_t(w) + size_t(x + dx)];
            pass[size_t(y) * size_t(w) + size_t(x)] = sum / span;
        }
    QImage shadow(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            for (int dy = -r; dy <= r; ++dy)
                if (y + dy >= 0 && y + dy < h)
                    sum += pass[size_t(y + dy) * size_t(w) + size_t(x)];
            // An opaque interior gives 255 / 3 = 85; the outermost corner gives 255 / 25 / 3,
            // rounded to 3.
            shadow.setPixel(x, y, qRgba(0, 0, 0, qRound(255.0 * sum / span / 3.0)));
        }
    return shadow;
}

} // namespace

// _shadow is computed from _image, so _image must stay declared first.
LWShadowImage::LWShadowImage(QImage image)
    : _image(std::move(image))
    , _shadow(_image.isNull() ? QImage() : lwShadowOf(_image))
{
}

void LWShadowImage::drawAtPoint(QPainter& painter, const QPointF& point) const
{
    if (_image.isNull())
        return;
    painter.save();
    // The margin of 2 is taken back and one point added below: offset (-2, -1).
    painter.drawImage(point + QPointF(-blurRadius, 1 - blurRadius), _shadow);
    painter.drawImage(point, _image);
    painter.restore();
}

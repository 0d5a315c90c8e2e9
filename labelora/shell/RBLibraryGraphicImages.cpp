/*
 * Measures a layer and paints it into one transparent image. Both steps use the same handle-free
 * bounds, so each graphic lands at its place within the union. Painting is done on copies, while
 * the bounds come from the originals.
 */
#include "labelora/shell/RBLibraryGraphicImages.h"

#include "labelora/model/RBCurvedLine.h"
#include "labelora/model/RBGraphic.h"

#include <QPainter>

#include <cmath>

namespace {

// Measures with a curve's control handles left out of its bounds.
template <typename F> auto withoutControlHandles(RBGraphic& graphic, F measure)
{
    auto* curve = dynamic_cast<RBCurvedLine*>(&graphic);
    // The flag is switched on afterwards whatever it was before, so the measurement has to finish
    // in between and return its result by value.
    if (curve)
        curve->setIncludeModifierRectsInBounds(false);
    auto result = measure();
    if (curve)
        curve->setIncludeModifierRectsInBounds(true);
    return result;
}

} // namespace

QRectF RBBoundsForGraphics(const RBLayer& graphics, bool includeShadows)
{
    QRectF united;
    bool first = true;
    for (const RBGraphicRef& graphic : graphics) {
        const QRectF r = withoutControlHandles(*graphic, [&] {
            return includeShadows ? graphic->shadowDrawingBoundsWithHandles(true) : graphic->bounds();
        });
        united = first ? r : united.united(r);
        first = false;
    }
    return united;
}

QImage RBImageFromGraphics(const RBLayer& graphics, double zoom)
{
    if (graphics.isEmpty())
        return {};
    const QRectF b = RBBoundsForGraphics(graphics, true);
    // Rounding up keeps a partial pixel at the edge, and the minimum of 1 avoids a null image that
    // cannot be painted on.
    const QSize size(
        std::max(1, int(std::ceil(b.width() * zoom))), std::max(1, int(std::ceil(b.height() * zoom))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Painted from last to first, because later painting covers earlier.
    for (qsizetype i = graphics.size() - 1; i >= 0; --i) {
        RBGraphic& graphic = *graphics.at(i);
        const QRectF r
            = withoutControlHandles(graphic, [&] { return graphic.shadowDrawingBoundsWithHandles(true); });
        const std::shared_ptr<RBGraphic> copy = graphic.copy();
        copy->setZoomFactor(graphic.zoomFactor());
        const QImage rendered = withoutControlHandles(
            *copy, [&] { return copy->copyToImageWithScale(zoom, 1.0, false, true); });
        // With the union starting at x 10, a graphic at 30 and zoom 2, the image goes to x 40.
        painter.drawImage(QPointF((r.x() - b.x()) * zoom, (r.y() - b.y()) * zoom), rendered);
    }
    return image;
}

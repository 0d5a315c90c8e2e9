/*
 * Builds named cursors and decides which of a view's installed rectangles sets the cursor at a
 * point.
 */
#include "platform/appkit/CursorRects.h"

#include "platform/graphics/ImageResources.h"

#include <QPixmap>

namespace platform {

Cursor Cursor::arrow()
{
    return { QStringLiteral("Arrow"), QCursor(Qt::ArrowCursor) };
}

Cursor Cursor::iBeam()
{
    return { QStringLiteral("IBeam"), QCursor(Qt::IBeamCursor) };
}

Cursor Cursor::openHand()
{
    return { QStringLiteral("OpenHand"), QCursor(Qt::OpenHandCursor) };
}

Cursor Cursor::closedHand()
{
    return { QStringLiteral("ClosedHand"), QCursor(Qt::ClosedHandCursor) };
}

Cursor Cursor::fromImage(const QString& imageName, const QPointF& hotSpot)
{
    // Marking the pixmap with this ratio makes 32 pixels cover 16 points, so the hot spot can be
    // passed on in points without scaling.
    constexpr double ratio = 2.0;
    const QImage image = imageNamed(imageName, ratio);
    if (image.isNull())
        return { imageName, QCursor(Qt::ArrowCursor) };
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return { imageName, QCursor(pixmap, int(hotSpot.x()), int(hotSpot.y())) };
}

void CursorRects::add(const QRectF& rect, const Cursor& cursor)
{
    if (rect.isEmpty())
        return;
    _entries.append({ rect, cursor });
}

std::optional<Cursor> CursorRects::cursorAt(const QPointF& point) const
{
    const Entry* best = nullptr;
    for (const Entry& entry : _entries) {
        if (!entry.rect.contains(point))
            continue;
        // Areas are compared in the order of adding, and the equality lets a later rectangle
        // replace an equal one. A 10 by 10 rectangle inside one of 100 by 50 wins, 100 against
        // 5000.
        const double area = entry.rect.width() * entry.rect.height();
        if (!best || area <= best->rect.width() * best->rect.height())
            best = &entry;
    }
    if (!best)
        return std::nullopt;
    return best->cursor;
}

} // namespace platform

/*
 * Turns a press and a long enough move in the picture grid into a drag of files. The press handler
 * remembers where the button went down, the move handler waits until the mouse has left the
 * threshold around that point, and startDrag() then puts the paths on the drag pasteboard and
 * hands over a picture. The paths come from the callback set by the owner; without it nothing can
 * be dragged.
 */
#include "frameworks/VARureru/QKClipArtBrowserView.h"

#include "platform/appkit/Drag.h"
#include "platform/appkit/Pasteboard.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

QKClipArtBrowserView::QKClipArtBrowserView(QWidget* parent)
    : platform::ImageBrowserView(parent)
{
}

void QKClipArtBrowserView::mousePressEvent(QMouseEvent* event)
{
    platform::ImageBrowserView::mousePressEvent(event);
    // Forgotten on every press, so a right click or a click with Shift or Control cannot start a
    // drag from an older point.
    _pressPoint.reset();
    if (event->button() == Qt::LeftButton
        && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        _pressPoint = event->position();
}

void QKClipArtBrowserView::mouseMoveEvent(QMouseEvent* event)
{
    platform::ImageBrowserView::mouseMoveEvent(event);
    // Releases are not handled in this class, so the point may outlast its press; the held button
    // is checked as well.
    if (!_pressPoint || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF moved = event->position() - *_pressPoint;
    // Each axis counts by itself: moving by (4, 4) is not yet a drag, moving by (5, 0) is.
    if (std::abs(moved.x()) <= dragThreshold && std::abs(moved.y()) <= dragThreshold)
        return;
    // Taken out before the drag starts, so one press gives at most one drag.
    const QPointF press = *std::exchange(_pressPoint, std::nullopt);
    if (indexOfItemAtPoint(press) >= 0)
        startDrag(press);
}

bool QKClipArtBrowserView::writeItemsToPasteboard(
    const QList<qsizetype>& indexes, platform::Pasteboard& pasteboard) const
{
    const QStringList paths = _pathsForIndexes ? _pathsForIndexes(indexes) : QStringList();
    if (paths.isEmpty())
        return false;
    pasteboard.declareTypes({ platform::FilenamesPboardType });
    pasteboard.setPropertyList(paths, platform::FilenamesPboardType);
    return true;
}

void QKClipArtBrowserView::startDrag(const QPointF& pressPoint)
{
    const qsizetype index = indexOfItemAtPoint(pressPoint);
    QList<qsizetype> indexes = selectionIndexes();
    // A press on an item outside the selection drags that item alone; otherwise the whole
    // selection goes along.
    if (!indexes.contains(index))
        indexes = { index };
    platform::Pasteboard& pasteboard = platform::Pasteboard::dragPasteboard();
    if (!writeItemsToPasteboard(indexes, pasteboard))
        return;

    const QRectF frame = itemFrameAtIndex(index);
    QImage picture = cachedThumbnailAtIndex(index);
    if (picture.isNull()) {
        // At least one pixel each way, since a QImage without width or height is null and could
        // not be filled.
        picture = QImage(QSize(std::max(1, int(frame.width())), std::max(1, int(frame.height()))),
            QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::lightGray);
    }
    const QImage image = platform::dissolvedDragImage(picture);
    // Centres the picture on the press point: 60 wide and pressed at x = 100, it starts at 70.
    const QPointF topLeft(pressPoint.x() - image.width() / 2.0, pressPoint.y() - image.height() / 2.0);
    // Copy only: a drop must never move the user's picture away.
    platform::dragImage(
        viewport(), image, topLeft, pressPoint, QSizeF(0, 0), pasteboard, true, Qt::CopyAction);
}

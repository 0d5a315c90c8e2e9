// Drags and copies out of the graphics grid.
#include "vellumark-gui/YTImageBrowserView.h"

#include "vellumark-gui/YTBundle.h"
#include "vellumark-gui/YTVellumarkController.h"

#include "platform/appkit/Drag.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/text/Font.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

YTImageBrowserView::YTImageBrowserView(QWidget* parent)
    : platform::ImageBrowserView(parent)
{
    // The named action and the copy key both end in copy(), so they put the same content on the
    // clipboard.
    platform::Responder::addAction(QStringLiteral("copy:"), [this](QObject*) { copy(); });
}

void YTImageBrowserView::copy()
{
    if (_controller)
        _controller->placeSelectedGraphicsOnPasteboard(platform::Pasteboard::generalPasteboard());
}

bool YTImageBrowserView::validateUserInterfaceItem(platform::ValidatedItem& item)
{
    return item.action() != QStringLiteral("cut:") && item.action() != QStringLiteral("paste:");
}

void YTImageBrowserView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        // Returning here keeps the base class from handling the same key press as well.
        copy();
        return;
    }
    platform::ImageBrowserView::keyPressEvent(event);
}

void YTImageBrowserView::mousePressEvent(QMouseEvent* event)
{
    platform::ImageBrowserView::mousePressEvent(event);
    // The command key is Ctrl.
    if (event->button() == Qt::LeftButton
        && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        _mouseDownEvent = event->position();
}

void YTImageBrowserView::mouseMoveEvent(QMouseEvent* event)
{
    platform::ImageBrowserView::mouseMoveEvent(event);
    // Any move that arrives here asks for the preview to close, whether or not a drag follows.
    if (_controller)
        _controller->closePreviewWindow();
    if (!(event->buttons() & Qt::LeftButton) || (event->modifiers() & Qt::ShiftModifier) || !_mouseDownEvent
        || (event->modifiers() & Qt::ControlModifier))
        return;
    // Each axis is tested alone and must exceed the threshold: a move of (4, 4) is still a click,
    // (5, 0) starts a drag.
    const QPointF moved = event->position() - *_mouseDownEvent;
    if (std::abs(moved.x()) <= dragThreshold && std::abs(moved.y()) <= dragThreshold)
        return;
    // Taking the stored point empties it, so one press starts at most one drag and later moves
    // return early. The item is looked up at the press, since the pointer may have left it by now.
    const QPointF press = *std::exchange(_mouseDownEvent, std::nullopt);
    if (indexOfItemAtPoint(press) >= 0)
        startDrag(press);
}

// The name follows the number of digits, so that the text fits: 2 to 99 share one badge, 100 to
// 999 and 1000 to 9999 have their own, and anything larger uses the last.
QString YTImageBrowserView::dragBadgeNameForCount(qint64 count)
{
    if (count < 2)
        return QString();
    if (count < 100)
        return QStringLiteral("DragBadge1-2.tiff");
    if (count < 1000)
        return QStringLiteral("DragBadge3.tiff");
    if (count < 10000)
        return QStringLiteral("DragBadge4.tiff");
    return QStringLiteral("DragBadge5.tiff");
}

QImage YTImageBrowserView::dragBadgeWithCount(qint64 count)
{
    const QImage badge = YTBundle::image(dragBadgeNameForCount(count));
    // Without a badge there is no size to draw at; the caller can paint the null image with no
    // effect.
    if (badge.isNull())
        return QImage();
    QImage image(badge.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawImage(QPointF(0, 0), badge);
    QFont font = platform::Font::boldSystemFontOfSize(11).qfont();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString text = QString::number(count);
    const QFontMetricsF metrics(font);
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    // For a badge of 30 by 30 and a text of 14 by 14, x is 8, fromBottom is (30 - 12) / 2 = 9 and
    // the text's top is 30 - 9 - 14 = 7, one point above the true centre.
    const double x = (badge.width() - textSize.width()) / 2;
    // Centred as if the text were 2 points lower than it is tall, from the bottom.
    const double fromBottom = (badge.height() - (textSize.height() - 2)) / 2;
    painter.drawText(QRectF(QPointF(x, badge.height() - fromBottom - textSize.height()), textSize),
        Qt::AlignLeft | Qt::AlignTop, text);
    return image;
}

// Scales to the cell's width and keeps the thumbnail's proportions: a 400 by 300 thumbnail in a
// cell 120 wide gives 120 by 90. The badge sits in the bottom right corner.
QImage YTImageBrowserView::dragImageForItem(qsizetype index, qsizetype count)
{
    const QImage thumbnail = _controller ? _controller->thumbnailAtIndex(index) : QImage();
    const double w = itemFrameAtIndex(index).width();
    // A missing thumbnail gives a square image.
    const double h = thumbnail.isNull() || thumbnail.width() == 0
        ? w
        : w * double(thumbnail.height()) / double(thumbnail.width());
    // At least one pixel each way, because a QImage with a zero side is null and cannot be painted
    // on.
    const QSize size(std::max(1, int(std::round(w))), std::max(1, int(std::round(h))));
    QImage first(size, QImage::Format_ARGB32_Premultiplied);
    first.fill(Qt::transparent);
    {
        // The block ends the painter before the finished image is handed on.
        QPainter painter(&first);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!thumbnail.isNull())
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), thumbnail);
        if (count > 1) {
            const QImage badge = dragBadgeWithCount(count);
            painter.drawImage(QPointF(size.width() - badge.width(), size.height() - badge.height()), badge);
        }
    }
    return platform::dissolvedDragImage(first);
}

void YTImageBrowserView::startDrag(const QPointF& pressPoint)
{
    // Checked again because this method is public and can be called without the tests in
    // mouseMoveEvent.
    const qsizetype index = indexOfItemAtPoint(pressPoint);
    if (index < 0 || !_controller)
        return;
    // The picture shows only the item under the press, while the count and the pasteboard cover
    // the whole selection.
    const QImage image = dragImageForItem(index, selectionIndexes().size());
    platform::Pasteboard& pasteboard = platform::Pasteboard::dragPasteboard();
    _controller->placeSelectedGraphicsOnPasteboard(pasteboard);
    // Centres the image on the press: for a press at (100, 80) and an image of 120 by 90, the
    // corner is (40, 35).
    const QPointF topLeft(pressPoint.x() - image.width() / 2.0, pressPoint.y() - image.height() / 2.0);
    // Copy only: a file manager must never move a picture out of the library.
    platform::dragImage(
        viewport(), image, topLeft, pressPoint, QSizeF(0, 0), pasteboard, true, Qt::CopyAction);
}

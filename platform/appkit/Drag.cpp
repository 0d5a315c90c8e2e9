// Drags of pasteboard content with an image.
#include "platform/appkit/Drag.h"

#include <QCursor>
#include <QDrag>
#include <QLabel>
#include <QPixmap>
#include <QPropertyAnimation>

#include <utility>

namespace platform {

namespace {

DragHandler& handler()
{
    static DragHandler current;
    return current;
}

constexpr int slideBackMilliseconds = 200;

// Qt drags have no slide-back: a borderless window with the image glides from
// the mouse to where the image started, then goes.
void slideImageBack(const DragRequest& request, const QPoint& from)
{
    auto* window = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_TransparentForMouseEvents);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setPixmap(QPixmap::fromImage(request.image));
    window->resize(request.image.size());
    window->move(from);
    window->show();
    auto* slide = new QPropertyAnimation(window, "pos", window);
    slide->setDuration(slideBackMilliseconds);
    slide->setEndValue(request.source->mapToGlobal(request.imageLocation.toPoint()));
    QObject::connect(slide, &QPropertyAnimation::finished, window, &QWidget::close);
    slide->start();
}

Qt::DropAction runDrag(DragRequest& request)
{
    auto* drag = new QDrag(request.source);
    drag->setMimeData(request.data.release());
    drag->setPixmap(QPixmap::fromImage(request.image));
    const QPointF hotSpot = request.mouseLocation + QPointF(request.offset.width(), request.offset.height())
        - request.imageLocation;
    drag->setHotSpot(hotSpot.toPoint());
    const Qt::DropAction action = drag->exec(request.actions, Qt::CopyAction);
    if (action == Qt::IgnoreAction && request.slideBack && !request.image.isNull())
        slideImageBack(request, QCursor::pos() - hotSpot.toPoint());
    return action;
}

} // namespace

Qt::DropAction dragImage(QWidget* source, const QImage& image, const QPointF& imageLocation,
    const QPointF& mouseLocation, const QSizeF& offset, const Pasteboard& pasteboard, bool slideBack,
    Qt::DropActions actions)
{
    DragRequest request;
    request.source = source;
    request.image = image;
    request.imageLocation = imageLocation;
    request.mouseLocation = mouseLocation;
    request.offset = offset;
    request.data = pasteboard.copyMimeData();
    request.actions = actions;
    request.slideBack = slideBack;
    if (handler())
        return handler()(request);
    return runDrag(request);
}

DragHandler setDragHandler(DragHandler handler_)
{
    return std::exchange(handler(), std::move(handler_));
}

} // namespace platform

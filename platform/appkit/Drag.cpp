// Drags of pasteboard content with an image.
#include "platform/appkit/Drag.h"

#include <QPainter>

namespace platform {

// Of several actions in the answer one is given back: move before copy before link. A link passes
// through the operation bits as generic and still comes back as Qt::LinkAction.
Qt::DropAction dragImage(QWidget* source, const QImage& image, const QPointF& imageLocation,
    const QPointF& mouseLocation, const QSizeF& offset, const Pasteboard& pasteboard, bool slideBack,
    Qt::DropActions actions)
{
    DragSession session(source, pasteboard);
    // The offset moves the pointer, not the image: image at (10, 10), mouse at (30, 25) and offset
    // (2, 0) give a hot spot of (22, 15).
    session.setImage(image, imageLocation, mouseLocation + QPointF(offset.width(), offset.height()));
    session.setOperations(operationsForDropActions(actions));
    session.setSlideBack(slideBack);
    const DragOperations taken = session.exec();
    const Qt::DropActions action = dropActionsForOperations(taken);
    if (action & Qt::MoveAction)
        return Qt::MoveAction;
    if (action & Qt::CopyAction)
        return Qt::CopyAction;
    if (action & Qt::LinkAction)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

QImage dissolvedDragImage(const QImage& image, double opacity)
{
    QImage dissolved(image.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, which would show through the translucent drawing
    // without this fill.
    dissolved.fill(Qt::transparent);
    QPainter painter(&dissolved);
    painter.setOpacity(opacity);
    painter.drawImage(QPointF(0, 0), image);
    return dissolved;
}

} // namespace platform

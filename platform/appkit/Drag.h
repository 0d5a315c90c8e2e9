// Drags of pasteboard content with an image that follows the mouse.
#pragma once

#include "platform/appkit/Pasteboard.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <memory>

namespace platform {

struct DragRequest {
    QWidget* source = nullptr;
    QImage image;
    QPointF imageLocation; // top-left corner of the image, source view coordinates
    QPointF mouseLocation; // where the press was, source view coordinates
    QSizeF offset; // how far the mouse has moved from the press
    std::unique_ptr<QMimeData> data; // a copy of the pasteboard's content
    Qt::DropActions actions = Qt::CopyAction;
    bool slideBack = false; // the image slides back to its start when nothing takes it
};

// Runs the drag and answers the action the target took (Qt::IgnoreAction when
// none). The image keeps its place relative to the mouse while it moves.
Qt::DropAction dragImage(QWidget* source, const QImage& image, const QPointF& imageLocation,
    const QPointF& mouseLocation, const QSizeF& offset, const Pasteboard& pasteboard, bool slideBack,
    Qt::DropActions actions = Qt::CopyAction);

// Replaces running drags (tests capture the request instead); an empty
// function restores real drags. Answers the previous handler.
using DragHandler = std::function<Qt::DropAction(DragRequest& request)>;
DragHandler setDragHandler(DragHandler handler);

} // namespace platform

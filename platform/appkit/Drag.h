// Drags of pasteboard content with an image that follows the mouse.
#pragma once

#include "platform/appkit/DragSession.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

namespace platform {

// Runs a drag session and answers the action the target took (Qt::IgnoreAction
// when none). The image keeps its place relative to the mouse while it moves.
Qt::DropAction dragImage(QWidget* source, const QImage& image, const QPointF& imageLocation,
    const QPointF& mouseLocation, const QSizeF& offset, const Pasteboard& pasteboard, bool slideBack,
    Qt::DropActions actions = Qt::CopyAction);

// The image drawn at the opacity on a transparent one of its size: the
// half-transparent look of what a drag carries.
QImage dissolvedDragImage(const QImage& image, double opacity = 0.5);

} // namespace platform

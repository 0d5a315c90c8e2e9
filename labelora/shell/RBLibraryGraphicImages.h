// Graphics of a library entry drawn as one picture (thumbnails, drag images).
#pragma once

#include "labelora/model/RBGraphicsStore.h"

#include <QImage>
#include <QRectF>

// The union of the graphics' drawing bounds with shadows and handle room
// (includeShadows) or of their frames; curves without their control handles.
QRectF RBBoundsForGraphics(const RBLayer& graphics, bool includeShadows);
// The graphics drawn upright at the zoom, the first (frontmost) on top; a
// null image for no graphics.
QImage RBImageFromGraphics(const RBLayer& graphics, double zoom);

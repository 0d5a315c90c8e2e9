#include "labelora/canvas/RBGraphicView.h"

#include <QMouseEvent>

void RBGraphicView::startEditingGraphic(const RBGraphicRef&, const QMouseEvent*, bool) { }

void RBGraphicView::endEditing() { }

void RBGraphicView::invalidateCursorRects() { }

void RBGraphicView::updateCursorAt(const QPointF&) { }

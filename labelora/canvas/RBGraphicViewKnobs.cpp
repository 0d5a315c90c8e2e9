#include "labelora/canvas/RBGraphicView.h"

#include <QMouseEvent>

void RBGraphicView::trackKnob(int, const RBGraphicRef&, const QMouseEvent&) { }

#include "labelora/canvas/RBGraphicView.h"

#include <QMenu>

std::unique_ptr<QMenu> RBGraphicView::buildMenuOfGraphicsUnderPoint(const QPointF&)
{
    return nullptr;
}

QString RBGraphicView::nameForGraphic(const RBGraphic&) const
{
    return {};
}

void RBGraphicView::selectSubGraphicInGroup(const RBGraphicRef&) { }

#include "labelora/canvas/RBGraphicView.h"

#include <QMouseEvent>

void RBGraphicView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
}

void RBGraphicView::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
}

void RBGraphicView::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
}

void RBGraphicView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
}

/*
 * Loads its two end images once at construction and, on a paint, draws them at fixed distances
 * from the bottom corners, so they follow the widget's size.
 */
#include "labelora/inspector/RBSliderView.h"

#include "labelora/inspector/HUDImages.h"

#include <QPainter>

RBSliderView::RBSliderView(QWidget* parent)
    : QWidget(parent)
    , zoomLeft(hudImage(QStringLiteral("ZoomLeft")))
    , zoomRight(hudImage(QStringLiteral("ZoomRight")))
{
}

void RBSliderView::paintEvent(QPaintEvent*)
{
    // Lower-left corners 5 and 3 points above the bottom.
    QPainter painter(this);
    compositeHUDImage(painter, zoomLeft, QPointF(0, height() - 5));
    compositeHUDImage(painter, zoomRight, QPointF(width() - 14, height() - 3));
}

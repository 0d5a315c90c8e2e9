/*
 * Fills the widget with a linear gradient and then draws the edge lines over it. The setters only
 * store their value and schedule a repaint, so all drawing happens in paintEvent(). An empty list
 * of stops or an invalid colour leaves out its part.
 */
#include "frameworks/QKAppKit/QKSimpleGradientView.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <numbers>

QKSimpleGradientView::QKSimpleGradientView(QWidget* parent)
    : QWidget(parent)
{
}

void QKSimpleGradientView::setGradient(const QGradientStops& stops)
{
    _stops = stops;
    update();
}

void QKSimpleGradientView::setGradientDrawingAngle(double degrees)
{
    _angle = degrees;
    update();
}

void QKSimpleGradientView::setTopLineColor(const QColor& color)
{
    _topLineColor = color;
    update();
}

void QKSimpleGradientView::setBottomLineColor(const QColor& color)
{
    _bottomLineColor = color;
    update();
}

void QKSimpleGradientView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    if (!_stops.isEmpty()) {
        // The angle counts counter-clockwise from the x axis, y pointing up.
        const double radians = _angle * std::numbers::pi / 180;
        // Widget coordinates grow downwards, hence the negated sine: 270 degrees gives (0, 1),
        // from top to bottom.
        const QPointF direction(std::cos(radians), -std::sin(radians));
        const QPointF center = bounds.center();
        // Half the extent of the bounds along the direction, so the end stops just reach the
        // outermost edges or corners. A 200 by 100 view gives 50 at 270 degrees and 100 at 0.
        const double half
            = (std::abs(direction.x()) * bounds.width() + std::abs(direction.y()) * bounds.height()) / 2;
        QLinearGradient gradient(center - direction * half, center + direction * half);
        gradient.setStops(_stops);
        painter.fillRect(bounds, gradient);
    }
    if (_topLineColor.isValid()) {
        painter.setPen(QPen(_topLineColor, 1));
        // The half pixel centres the 1-wide pen on the first pixel row.
        painter.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    }
    if (_bottomLineColor.isValid()) {
        painter.setPen(QPen(_bottomLineColor, 1));
        painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
    }
}

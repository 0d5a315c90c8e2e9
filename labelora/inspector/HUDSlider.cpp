/*
 * Draws a horizontal QSlider from images and leaves the range, the value and dragging to QSlider.
 * Each paint fetches the bar's pieces, draws them across the widget and puts the knob at knobX(),
 * which scales the value to the bar's length less its two end pieces.
 */
#include "labelora/inspector/HUDSlider.h"

#include "labelora/inspector/HUDImages.h"

#include <QPainter>

HUDSlider::HUDSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
}

void HUDSlider::getBarImage(QImage* left, QImage* right, QImage* center)
{
    *left = hudImage(QStringLiteral("HUDSliderBarLeft"));
    *right = hudImage(QStringLiteral("HUDSliderBarRight"));
    *center = hudImage(QStringLiteral("HUDSliderBarMiddle"));
}

QImage HUDSlider::knobImageHilited(bool hilited)
{
    return hudImage(hilited ? QStringLiteral("HUDSliderKnobRoundH") : QStringLiteral("HUDSliderKnobRound"));
}

double HUDSlider::barWidth() const
{
    QImage left, right, center;
    getBarImage(&left, &right, &center);
    return width() - hudImageSize(left).width() - hudImageSize(right).width();
}

double HUDSlider::knobX() const
{
    // The subtraction runs in double, so a very wide int range cannot overflow. With 0 to 200,
    // value 50 and a barWidth() of 120, the fraction is 0.25 and the knob lies at 30.
    const double range = double(maximum()) - double(minimum());
    const double fraction = range > 0 ? (double(value()) - double(minimum())) / range : 0.0;
    return fraction * barWidth();
}

void HUDSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QImage left, right, center;
    getBarImage(&left, &right, &center);
    drawThreePieces(painter, 0, width(), left, center, right, 8, 3, 8);
    compositeHUDImage(painter, knobImageHilited(isSliderDown()), QPointF(knobX(), 11));
}

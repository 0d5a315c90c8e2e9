/*
 * Paints the stepper as one whole image, picked anew at each paint from the highlight state and
 * the pointer's position at that moment.
 */
#include "labelora/inspector/HUDStepper.h"

#include "labelora/inspector/HUDImages.h"

#include "platform/appkit/MouseTracking.h"

#include <QPainter>

HUDStepper::HUDStepper(QWidget* parent)
    : platform::Stepper(parent)
{
}

QImage HUDStepper::stepperImageWithTopHilite(bool top, bool bottom)
{
    if (top)
        return hudImage(QStringLiteral("HUDStepperT"));
    if (bottom)
        return hudImage(QStringLiteral("HUDStepperB"));
    return hudImage(QStringLiteral("HUDStepper0"));
}

QImage HUDStepper::imageForPointer(const QPointF& pointer) const
{
    // Without the highlight the pointer has no say. While highlighted at a height of 24, y 12
    // gives the top image and y 13 the bottom one.
    if (!isHighlighted())
        return stepperImageWithTopHilite(false, false);
    // Widget y grows downwards: the lower half lies below the mid-line.
    const bool lower = pointer.y() > height() * 0.5;
    return stepperImageWithTopHilite(!lower, lower);
}

void HUDStepper::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage image = imageForPointer(platform::currentMouseLocation(this));
    compositeHUDImage(painter, image, QPointF(0, hudImageSize(image).height()));
}

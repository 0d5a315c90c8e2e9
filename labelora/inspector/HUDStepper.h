// The inspector's stepper: drawn plain, or with the half under the pointer
// pressed while it is held.
#pragma once

#include "platform/appkit/Stepper.h"

#include <QImage>

class HUDStepper : public platform::Stepper {
public:
    explicit HUDStepper(QWidget* parent = nullptr);

    // The top wins over the bottom.
    static QImage stepperImageWithTopHilite(bool top, bool bottom);
    // The image for the pointer at the point (widget coordinates): the mid-line
    // belongs to the top half.
    QImage imageForPointer(const QPointF& pointer) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

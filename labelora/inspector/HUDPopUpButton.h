// The inspector's pop-up and pull-down button, drawn from three pieces with
// its title in white, cut with an ellipsis to leave room for the arrow piece.
#pragma once

#include "platform/appkit/PopUpButton.h"

#include <QImage>

class HUDPopUpButton : public platform::PopUpButton {
public:
    explicit HUDPopUpButton(bool pullsDown = false, QWidget* parent = nullptr);

    // Suffix 1 when highlighted, 0 otherwise; the right piece by the kind of button.
    static void getButtonImage(QImage* left, QImage* right, QImage* center, bool pullDown, bool hilited);

protected:
    void paintEvent(QPaintEvent* event) override;
};

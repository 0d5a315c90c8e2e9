// A pop-up drawn as bare white bold text followed by a small arrow; it sizes
// itself to its title around its centre. As a pull-down it shows the arrow alone.
#pragma once

#include "platform/appkit/PopUpButton.h"

#include <QImage>

class HUDTextPopUpButton : public platform::PopUpButton {
public:
    explicit HUDTextPopUpButton(bool pullsDown = false, QWidget* parent = nullptr);

    // A vertical nudge of the title, in points.
    void setTag(int tag) { _tag = tag; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage _arrowImage;
    int _tag = 0;
};

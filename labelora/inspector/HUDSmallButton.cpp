/*
 * Makes a button from pop-up and segmented-control pieces, named in one string as left, centre and
 * right of set 0, then of set 1.
 */
#include "labelora/inspector/HUDSmallButton.h"

#include "labelora/inspector/RBCompImageButton.h"

RBCompImageButton* makeHUDSmallButton(const QString& title, QWidget* parent, const QRect& frame, int tag)
{
    // The parent owns the button, so callers hold the pointer without deleting it.
    auto* button = new RBCompImageButton(parent);
    button->setComponentImageString(QStringLiteral("HUDPopUpButtonLeft0|HUDPopUpButtonCenter0|"
                                                   "HUDSegmentedControlRight0|HUDPopUpButtonLeft1|"
                                                   "HUDPopUpButtonCenter1|HUDSegmentedControlRight1"));
    button->setText(title);
    button->setTitleColor(Qt::white);
    button->setTag(tag);
    button->setGeometry(frame);
    return button;
}

// The small push buttons of the tool panels: a drawn button with a white
// title, made from the pieces of the inspector's pop-up button.
#pragma once

#include <QRect>
#include <QString>

class QWidget;
class RBCompImageButton;

RBCompImageButton* makeHUDSmallButton(const QString& title, QWidget* parent, const QRect& frame, int tag = 0);

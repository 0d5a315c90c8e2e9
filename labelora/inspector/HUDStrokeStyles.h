// The eleven stroke styles of the colour and line panels (dash patterns in
// multiples of the stroke width, style 0 solid, and their pop-up images), and
// the stroke widths those panels set.
#pragma once

#include <QtGlobal>

#include <array>

namespace platform {
class PopUpButton;
}

constexpr qint64 HUDStrokeStyleCount = 11;

// The style of a dash pattern; 0 for one that matches no style.
qint64 strokeStyleForPattern(const std::array<double, 4>& pattern, qint64 count);
// The dash lengths and count of style 0 to 10 (count 0 for the solid style).
void valuesForStrokeStyle(qint64 style, std::array<double, 4>* pattern, qint64* count);
// Gives the items their images "StrokeStyle1" to "StrokeStyle11": items 1 to 11
// with a no-outline item at 0, else items 0 to 10.
void setImagesForStrokeStylePopup(platform::PopUpButton& popup, bool hasNoneItem);

// The width a stroke-width stepper at value v asks of a stroke w wide: a whole
// point up or down, a quarter point below one point.
double steppedStrokeWidth(double width, double stepperValue);
// Widths the panels apply lie strictly between 0 and 1000.
bool isAcceptedStrokeWidth(double width);

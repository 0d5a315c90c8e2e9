// Image variants for drawing on translucent backgrounds: the same image made
// more transparent, or recoloured in one colour through its own alpha.
#pragma once

#include <QColor>
#include <QImage>

// The image with every pixel's alpha multiplied by alpha (0 to 1).
QImage imageWithAlpha(const QImage& image, double alpha);
// The image's shape filled with the colour: each pixel takes the colour with
// its own alpha times the colour's alpha.
QImage tintedImageWithColor(const QImage& image, const QColor& color);

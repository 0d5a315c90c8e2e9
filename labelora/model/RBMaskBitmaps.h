// The pixel arithmetic of masks, on pictures normalised to 8-bit RGBA and
// read row by row by each picture's own stride.
#pragma once

#include <QImage>

namespace rbmasks {

// The picture multiplied by the mask's first sample (red or grey), 255 keeping a
// pixel, 0 removing it; a picture with alpha multiplies its own alpha in. The
// mask is scaled to the picture's size when it differs. Premultiplied RGBA.
QImage maskedPicture(const QImage& picture, const QImage& mask);

// The grey picture as the colour with the grey as alpha: each component is
// the integer part of c x v / 255, c the colour's byte and v the grey.
QImage coloredMask(const QImage& grey, int red, int green, int blue);

} // namespace rbmasks

// Frames given with the origin at the bottom left and y growing upwards
// ("y 23" is 23 points above the bottom), converted to Qt's top-left
// geometry inside a container of the given height, and back.
#pragma once

#include <QRectF>

namespace platform {

QRectF frameFromYUp(const QRectF& yUpFrame, double containerHeight);
QRectF yUpFromFrame(const QRectF& frame, double containerHeight);

} // namespace platform

#include "platform/appkit/YUpFrames.h"

namespace platform {

QRectF frameFromYUp(const QRectF& yUpFrame, double containerHeight)
{
    return { yUpFrame.x(), containerHeight - yUpFrame.y() - yUpFrame.height(), yUpFrame.width(),
        yUpFrame.height() };
}

QRectF yUpFromFrame(const QRectF& frame, double containerHeight)
{
    // The conversion is its own inverse.
    return frameFromYUp(frame, containerHeight);
}

} // namespace platform

// Scaling by Lanczos resampling (three lobes, widened by the reduction when
// shrinking): x by scale times aspect ratio, y by scale, about the origin.
#pragma once

#include "platform/imaging/FilterImage.h"

namespace platform {

class LanczosScaleNode : public FilterNode {
public:
    LanczosScaleNode(FilterImage input, double scaleX, double scaleY);
    QRectF extent() const override;
    void render(PixelBuffer& out) const override;

private:
    FilterImage _input;
    double _scaleX;
    double _scaleY;
};

} // namespace platform

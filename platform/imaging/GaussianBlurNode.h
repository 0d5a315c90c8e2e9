// A Gaussian blur whose standard deviation is the radius. The weight of each
// offset is the Gaussian's integral over that pixel, cut at four deviations;
// a rectangle reads at most the input's own pixels, however large the radius.
#pragma once

#include "platform/imaging/FilterImage.h"

#include <functional>
#include <vector>

namespace platform {

class GaussianBlurNode : public FilterNode {
public:
    GaussianBlurNode(FilterImage input, double sigma);
    QRectF extent() const override;
    void render(PixelBuffer& out) const override;

    // How far the blur reaches: four deviations, in whole pixels.
    static int reach(double sigma);

private:
    FilterImage _input;
    double _sigma;
    int _reach;
};

// The blurred image; a deviation at or below 0 gives the input.
FilterImage gaussianBlur(const FilterImage& input, double sigma);

// Blurs the pixels of input into out's rectangle, reading beyond input as its outside mode says.
void blurPixels(const PixelBuffer& input, PixelBuffer& out, double sigma);

// Pixels made from the input's pixel and its blurs at several deviations, the input rendered
// once: combine gets the input's pixel, then one blurred pixel per deviation.
FilterImage blurBlend(const FilterImage& input, std::vector<double> sigmas, const QRectF& extent,
    std::function<Pixel(const Pixel* pixels)> combine);

} // namespace platform

// Colour filters: each pixel's unpremultiplied colour through a formula, in
// the picture's own sRGB values.
#include "platform/imaging/FilterRegistry.h"
#include "platform/imaging/KernelNode.h"

#include <cmath>

namespace platform {

namespace {

// Applies saturation, then brightness, then contrast about mid-grey 0.5. The order matters,
// because contrast also scales the brightness shift: 0.6 with brightness 0.1 and contrast 2
// becomes 0.7, then 0.2 * 2 + 0.5 = 0.9.
FilterImage colorControls(const FilterInputs& in)
{
    const auto saturation = static_cast<float>(in.number("inputSaturation"));
    const auto brightness = static_cast<float>(in.number("inputBrightness"));
    const auto contrast = static_cast<float>(in.number("inputContrast"));
    return colorKernel(in.image("inputImage"), [=](float& r, float& g, float& b, float&) {
        // Taken before the loop, which overwrites the components the grey is computed from.
        const float grey = luma(Pixel { r, g, b });
        for (float* c : { &r, &g, &b }) {
            // Saturation 0 gives the grey itself, 1 keeps the component, and more than 1 pushes it
            // further from grey.
            float v = grey + saturation * (*c - grey);
            v += brightness;
            *c = (v - 0.5f) * contrast + 0.5f;
        }
    });
}

// The hue rotation about the grey axis of the W3C filter-effects colour matrix.
FilterImage hueAdjust(const FilterInputs& in)
{
    const double angle = in.number("inputAngle");
    const auto c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
    // Stored row by row. The constants of each row add up to 1 and its c and s factors cancel out,
    // so greys keep their value at any angle, apart from rounding. At angle 0 the matrix is the
    // identity.
    const float m[9] = {
        0.213f + c * 0.787f - s * 0.213f,
        0.715f - c * 0.715f - s * 0.715f,
        0.072f - c * 0.072f + s * 0.928f,
        0.213f - c * 0.213f + s * 0.143f,
        0.715f + c * 0.285f + s * 0.140f,
        0.072f - c * 0.072f - s * 0.283f,
        0.213f - c * 0.213f - s * 0.787f,
        0.715f - c * 0.715f + s * 0.715f,
        0.072f + c * 0.928f + s * 0.072f,
    };
    return colorKernel(in.image("inputImage"), [m](float& r, float& g, float& b, float&) {
        // The inputs are copied because r and g are overwritten before the later rows use them.
        const float r0 = r, g0 = g, b0 = b;
        r = m[0] * r0 + m[1] * g0 + m[2] * b0;
        g = m[3] * r0 + m[4] * g0 + m[5] * b0;
        b = m[6] * r0 + m[7] * g0 + m[8] * b0;
    });
}

FilterImage exposureAdjust(const FilterInputs& in)
{
    // The angle of the exposure scale is a power of two: EV 1 doubles the components, -1 halves
    // them and 0 leaves them alone. The result is not limited here, so 0.8 at EV 1 becomes 1.6.
    const auto gain = static_cast<float>(std::exp2(in.number("inputEV")));
    return colorKernel(in.image("inputImage"), [gain](float& r, float& g, float& b, float&) {
        r *= gain;
        g *= gain;
        b *= gain;
    });
}

FilterImage colorInvert(const FilterInputs& in)
{
    return colorKernel(in.image("inputImage"), [](float& r, float& g, float& b, float&) {
        // Maps 0.2 to 0.8 and leaves alpha alone. A component above 1 turns negative.
        r = 1 - r;
        g = 1 - g;
        b = 1 - b;
    });
}

// The sepia matrix of the W3C filter effects, mixed with the picture by intensity.
FilterImage sepiaTone(const FilterInputs& in)
{
    const auto k = static_cast<float>(in.number("inputIntensity"));
    return colorKernel(in.image("inputImage"), [k](float& r, float& g, float& b, float&) {
        // All three sums are formed before r, g and b change. White gives 1.351, 1.203 and 0.937,
        // so results can exceed 1.
        const float sr = 0.393f * r + 0.769f * g + 0.189f * b;
        const float sg = 0.349f * r + 0.686f * g + 0.168f * b;
        const float sb = 0.272f * r + 0.534f * g + 0.131f * b;
        // Moves from the original towards the sepia value: k = 0 keeps the picture, 1 replaces it,
        // and a larger k overshoots.
        r += k * (sr - r);
        g += k * (sg - g);
        b += k * (sb - b);
    });
}

// Each component rounded to the nearest of the given number of evenly spaced values from 0 to 1.
FilterImage colorPosterize(const FilterInputs& in)
{
    // The number of gaps between levels, and a divisor below, so the level count must be greater
    // than 1. With 6 levels there are 5 gaps: 0.47 * 5 = 2.35 rounds to 2 and gives 0.4.
    const auto steps = static_cast<float>(in.number("inputLevels") - 1);
    return colorKernel(in.image("inputImage"), [steps](float& r, float& g, float& b, float&) {
        for (float* c : { &r, &g, &b })
            *c = std::round(std::clamp(*c, 0.0f, 1.0f) * steps) / steps;
    });
}

// Maps white to the colour: each component scaled by the colour's.
FilterImage whitePointAdjust(const FilterInputs& in)
{
    // The colour's alpha is not used. White takes on the colour, black stays black, and a colour
    // of 1, 1, 1 changes nothing.
    const FilterColor white = in.color("inputColor");
    const auto kr = static_cast<float>(white.red), kg = static_cast<float>(white.green),
               kb = static_cast<float>(white.blue);
    return colorKernel(in.image("inputImage"), [=](float& r, float& g, float& b, float&) {
        r *= kr;
        g *= kg;
        b *= kb;
    });
}

} // namespace

// Ties each filter name to its inputs and the function that builds its graph. The input names must
// match the strings those functions look up.
void registerColorFilters(FilterRegistry& registry)
{
    registry.insert("CIColorControls",
        { { imageInput(), numberInput("inputSaturation", 1, 0), numberInput("inputBrightness", 0),
              numberInput("inputContrast", 1, 0) },
            colorControls });
    registry.insert("CIHueAdjust", { { imageInput(), numberInput("inputAngle", 0) }, hueAdjust });
    registry.insert("CIExposureAdjust", { { imageInput(), numberInput("inputEV", 0.5) }, exposureAdjust });
    registry.insert("CIColorInvert", { { imageInput() }, colorInvert });
    registry.insert("CISepiaTone", { { imageInput(), numberInput("inputIntensity", 1, 0) }, sepiaTone });
    registry.insert(
        "CIColorPosterize", { { imageInput(), numberInput("inputLevels", 6, 2) }, colorPosterize });
    registry.insert("CIWhitePointAdjust",
        { { imageInput(), colorInput("inputColor", { 1, 1, 1, 1 }) }, whitePointAdjust });
}

} // namespace platform

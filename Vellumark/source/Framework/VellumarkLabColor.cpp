/*
 * Turns a platform colour into L*a*b* in a chain: the RGB components are made linear, mixed into
 * XYZ, divided by the white point, and compressed by labF into lightness and two colour axes.
 */
#include "Vellumark/source/Framework/VellumarkLabColor.h"

#include <cmath>

namespace {

double linear(double component)
{
    const double magnitude = std::abs(component);
    // The curve works on the magnitude, since std::pow gives NaN for a negative base with exponent
    // 2.4; copysign then restores the sign.
    const double value
        = magnitude <= 0.04045 ? magnitude / 12.92 : std::pow((magnitude + 0.055) / 1.055, 2.4);
    return std::copysign(value, component);
}

double labF(double t)
{
    constexpr double epsilon = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    // Both branches give 6/29 at epsilon, (8 + 16) / 116 on the linear side, so nothing jumps near
    // black.
    return t > epsilon ? std::cbrt(t) : (kappa * t + 16.0) / 116.0;
}

} // namespace

std::optional<VellumarkLabColor> VellumarkLabColor::fromColor(const platform::ColorRef& color)
{
    if (!color)
        return std::nullopt;
    const platform::ColorRef rgb = color->colorUsingColorSpaceName(platform::CalibratedRGBColorSpace);
    if (!rgb)
        return std::nullopt;
    const double r = linear(rgb->redComponent());
    const double g = linear(rgb->greenComponent());
    const double b = linear(rgb->blueComponent());

    // sRGB to XYZ, Bradford-adapted from D65 to D50; the white point is the
    // image of RGB white, so white has a* = b* = 0 exactly.
    const double x = 0.4360747 * r + 0.3850649 * g + 0.1430804 * b;
    const double y = 0.2225045 * r + 0.7168786 * g + 0.0606169 * b;
    const double z = 0.0139322 * r + 0.0971045 * g + 0.7141733 * b;

    const double fx = labF(x / 0.9642200);
    const double fy = labF(y / 1.0);
    const double fz = labF(z / 0.8252100);
    return VellumarkLabColor { 116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz),
        rgb->alphaComponent() };
}

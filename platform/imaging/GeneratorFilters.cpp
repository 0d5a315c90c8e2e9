// Generators: images made from their inputs alone, infinite in extent. The
// light effects are premultiplied light that the pipeline lays over a picture.
#include "platform/imaging/BasicNodes.h"
#include "platform/imaging/FilterRegistry.h"
#include "platform/imaging/KernelNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

FilterImage constantColor(const FilterInputs& in)
{
    return FilterImage::imageWithColor(in.color("inputColor"));
}

// A generator whose pixel is a function of its centre point.
FilterImage generator(std::function<Pixel(const QPointF&)> light)
{
    return FilterImage(std::make_shared<KernelNode>(FilterImage(), FilterImage::infiniteRect(), nullptr,
        [light = std::move(light)](
            const PixelBuffer&, int x, int y) { return light(QPointF(x + 0.5, y + 0.5)); }));
}

Pixel lightOfColor(const FilterColor& color, double intensity)
{
    const auto r = static_cast<float>(std::max(0.0, color.red * intensity));
    const auto g = static_cast<float>(std::max(0.0, color.green * intensity));
    const auto b = static_cast<float>(std::max(0.0, color.blue * intensity));
    const float a = std::min(1.0f, std::max({ r, g, b }));
    return { std::min(r, a), std::min(g, a), std::min(b, a), a };
}

// A star: a glow exp(-(d / radius)^2) plus two crossed rays through the centre turned by
// the cross angle, each exp(-|across| / cross width) exp(-|along| / (radius x cross scale)),
// weighted by e^cross opacity.
FilterImage starShine(const FilterInputs& in)
{
    const QPointF centre = in.point("inputCenter");
    const FilterColor color = in.color("inputColor");
    const double radius = std::max(in.number("inputRadius"), 1e-6);
    const double crossScale = std::max(in.number("inputCrossScale"), 1e-6);
    const double crossAngle = in.number("inputCrossAngle");
    const double crossOpacity = std::exp(in.number("inputCrossOpacity"));
    const double crossWidth = std::max(in.number("inputCrossWidth"), 1e-6);
    const double c = std::cos(crossAngle), s = std::sin(crossAngle);
    return generator([=](const QPointF& p) {
        const double dx = p.x() - centre.x(), dy = p.y() - centre.y();
        const double u = dx * c + dy * s, v = -dx * s + dy * c;
        const double d2 = (dx * dx + dy * dy) / (radius * radius);
        const double length = radius * crossScale;
        const double rays = std::exp(-std::abs(v) / crossWidth) * std::exp(-std::abs(u) / length)
            + std::exp(-std::abs(u) / crossWidth) * std::exp(-std::abs(v) / length);
        return lightOfColor(color, std::exp(-d2) + crossOpacity * rays);
    });
}

// A ring of the halo radius and width whose red, green and blue rings lie apart by the
// width times (1 - overlap), with radial striations of the strength and contrast.
FilterImage lenticularHalo(const FilterInputs& in)
{
    const QPointF centre = in.point("inputCenter");
    const FilterColor color = in.color("inputColor");
    const double radius = in.number("inputHaloRadius");
    const double width = std::max(in.number("inputHaloWidth"), 1e-6);
    const double spread = width * (1 - std::clamp(in.number("inputHaloOverlap"), 0.0, 1.0));
    const double strength = in.number("inputStriationStrength");
    const double contrast = in.number("inputStriationContrast");
    const double time = in.number("inputTime");
    return generator([=](const QPointF& p) {
        const double dx = p.x() - centre.x(), dy = p.y() - centre.y();
        const double d = std::hypot(dx, dy), theta = std::atan2(dy, dx);
        const auto ring = [&](double offset) {
            const double t = 1 - std::abs(d - (radius + offset)) / (width / 2);
            return t > 0 ? t * t : 0.0;
        };
        const double wave = std::sin(theta * 37 + time) * std::sin(theta * 23 - 2 * time);
        const double striation = std::max(0.0, 1 + strength * std::tanh(contrast * wave));
        const double r = color.red * ring(spread / 2) * striation;
        const double g = color.green * ring(0) * striation;
        const double b = color.blue * ring(-spread / 2) * striation;
        const auto a = static_cast<float>(std::clamp(std::max({ r, g, b }), 0.0, 1.0));
        return Pixel { std::min(static_cast<float>(r), a), std::min(static_cast<float>(g), a),
            std::min(static_cast<float>(b), a), a };
    });
}

} // namespace

void registerGeneratorFilters(FilterRegistry& registry)
{
    registry.insert(
        "CIConstantColorGenerator", { { colorInput("inputColor", { 0, 0, 0, 1 }) }, constantColor });
    registry.insert("CIStarShineGenerator",
        { { centerInput(), colorInput("inputColor", { 1, 0.8, 0.6, 1 }), numberInput("inputRadius", 50, 0),
              numberInput("inputCrossScale", 15, 0), numberInput("inputCrossAngle", 0.6),
              numberInput("inputCrossOpacity", -2), numberInput("inputCrossWidth", 2.5, 0),
              numberInput("inputEpsilon", -2) },
            starShine });
    registry.insert("CILenticularHaloGenerator",
        { { centerInput(), colorInput("inputColor", { 1, 0.9, 0.8, 1 }),
              numberInput("inputHaloRadius", 70, 0), numberInput("inputHaloWidth", 87, 0),
              numberInput("inputHaloOverlap", 0.77, 0), numberInput("inputStriationStrength", 0.5, 0),
              numberInput("inputStriationContrast", 1, 0), numberInput("inputTime", 0) },
            lenticularHalo });
}

} // namespace platform

// Stylising filters: cells (crystallize, pointillize, pixellate), edges and
// halftone screens.
#include "platform/imaging/FilterRegistry.h"
#include "platform/imaging/GaussianBlurNode.h"
#include "platform/imaging/KernelNode.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace platform {

namespace {

// A fixed pseudo-random value in [0, 1) for a cell and a channel.
double jitter(int64_t i, int64_t j, uint32_t channel)
{
    uint64_t h = static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull
        ^ static_cast<uint64_t>(j) * 0xC2B2AE3D27D4EB4Full
        ^ (static_cast<uint64_t>(channel) + 1) * 0x165667B19E3779F9ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<double>(h >> 11) / static_cast<double>(1ull << 53);
}

// The seed point of cell (i, j) of a grid of the spacing laid from the centre.
QPointF seed(const QPointF& centre, double spacing, int64_t i, int64_t j)
{
    return { centre.x() + (static_cast<double>(i) + jitter(i, j, 0)) * spacing,
        centre.y() + (static_cast<double>(j) + jitter(i, j, 1)) * spacing };
}

// The seed nearest to p among the cells around p's own.
QPointF nearestSeed(const QPointF& centre, double spacing, const QPointF& p)
{
    const auto ci = static_cast<int64_t>(std::floor((p.x() - centre.x()) / spacing));
    const auto cj = static_cast<int64_t>(std::floor((p.y() - centre.y()) / spacing));
    QPointF best;
    double bestDistance = INFINITY;
    for (int64_t j = cj - 1; j <= cj + 1; ++j) {
        for (int64_t i = ci - 1; i <= ci + 1; ++i) {
            const QPointF s = seed(centre, spacing, i, j);
            const double d = std::hypot(s.x() - p.x(), s.y() - p.y());
            if (d < bestDistance) {
                bestDistance = d;
                best = s;
            }
        }
    }
    return best;
}

// Voronoi cells around seeds spaced by the radius; each cell takes the colour at its seed.
FilterImage crystallize(const FilterInputs& in)
{
    const FilterImage image = in.image("inputImage");
    if (image.isNull())
        return {};
    const double spacing = in.number("inputRadius");
    const QPointF centre = in.point("inputCenter");
    return FilterImage(std::make_shared<KernelNode>(
        image, image.extent(), [spacing](const QRectF& rect) { return grown(rect, 2 * spacing + 1); },
        [=](const PixelBuffer& input, int x, int y) {
            const QPointF s = nearestSeed(centre, spacing, QPointF(x + 0.5, y + 0.5));
            return input.sample(s.x(), s.y());
        }));
}

// Dots of the radius on seeds spaced by twice the radius, in the colour at their seed, on white.
FilterImage pointillize(const FilterInputs& in)
{
    const FilterImage image = in.image("inputImage");
    if (image.isNull())
        return {};
    const double radius = in.number("inputRadius");
    const QPointF centre = in.point("inputCenter");
    return FilterImage(std::make_shared<KernelNode>(
        image, image.extent(), [radius](const QRectF& rect) { return grown(rect, 4 * radius + 1); },
        [=](const PixelBuffer& input, int x, int y) {
            const QPointF p(x + 0.5, y + 0.5);
            const QPointF s = nearestSeed(centre, 2 * radius, p);
            if (std::hypot(s.x() - p.x(), s.y() - p.y()) <= radius)
                return input.sample(s.x(), s.y());
            return Pixel { 1, 1, 1, 1 };
        }));
}

// Squares of the scale laid from the centre, each in the colour at its middle.
FilterImage pixellate(const FilterInputs& in)
{
    const FilterImage image = in.image("inputImage");
    if (image.isNull())
        return {};
    const double size = in.number("inputScale");
    const QPointF centre = in.point("inputCenter");
    const auto middle
        = [=](double v, double origin) { return origin + (std::floor((v - origin) / size) + 0.5) * size; };
    return FilterImage(std::make_shared<KernelNode>(
        image, image.extent(), [size](const QRectF& rect) { return grown(rect, size + 1); },
        [=](const PixelBuffer& input, int x, int y) {
            return input.sample(middle(x + 0.5, centre.x()), middle(y + 0.5, centre.y()));
        }));
}

// The Sobel gradient's length of each component, times the intensity, opaque.
FilterImage edges(const FilterInputs& in)
{
    const FilterImage image = in.image("inputImage");
    if (image.isNull())
        return {};
    const auto intensity = static_cast<float>(in.number("inputIntensity"));
    return FilterImage(std::make_shared<KernelNode>(
        image, image.extent(), [](const QRectF& rect) { return grown(rect, 1); },
        [intensity](const PixelBuffer& input, int x, int y) {
            float value[3];
            for (int c = 0; c < 3; ++c) {
                const auto at = [&](int dx, int dy) {
                    const Pixel p = input.pixel(x + dx, y + dy);
                    return c == 0 ? p.r : c == 1 ? p.g : p.b;
                };
                const float gx = at(1, -1) + 2 * at(1, 0) + at(1, 1) - at(-1, -1) - 2 * at(-1, 0) - at(-1, 1);
                const float gy = at(-1, 1) + 2 * at(0, 1) + at(1, 1) - at(-1, -1) - 2 * at(0, -1) - at(1, -1);
                value[c] = std::min(1.0f, std::hypot(gx, gy) * intensity);
            }
            return Pixel { value[0], value[1], value[2], 1 };
        }));
}

float smoothstep(float low, float high, float x)
{
    const float t = std::clamp((x - low) / (high - low), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// White lines on transparency where the picture is brighter than its surroundings: the
// luma blurred by half the radius less the luma blurred by the radius, thresholded softly.
FilterImage edgeWork(const FilterInputs& in)
{
    const FilterImage image = in.image("inputImage");
    if (image.isNull())
        return {};
    const double radius = std::max(in.number("inputRadius"), 0.5);
    const FilterImage grey = colorKernel(image,
        [](float& r, float& g, float& b, float&) { r = g = b = 0.2125f * r + 0.7154f * g + 0.0721f * b; });
    return blurBlend(grey, { radius / 2, radius }, gaussianBlur(grey, radius).extent(), [](const Pixel* p) {
        const float alpha = smoothstep(0.005f, 0.03f, p[1].r - p[2].r);
        return Pixel { alpha, alpha, alpha, alpha };
    });
}

// Ink or paper from the luma against a screen pattern in [0, 1]. Only the edges are grey: the
// ramp spans (1 - sharpness) of half a pixel where the pattern is steepest (slope per pixel).
FilterImage screen(
    const FilterImage& image, double sharpness, double slope, std::function<float(const QPointF&)> pattern)
{
    if (image.isNull())
        return {};
    const auto ramp
        = static_cast<float>(std::max(1e-4, 0.25 * (1 - std::clamp(sharpness, 0.0, 1.0)) * slope));
    return FilterImage(std::make_shared<KernelNode>(
        image, image.extent(), [](const QRectF& rect) { return rect; },
        [=](const PixelBuffer& input, int x, int y) {
            const Pixel p = input.pixel(x, y);
            const float v = pattern(QPointF(x + 0.5, y + 0.5));
            const float grey = smoothstep(v - ramp, v + ramp, p.a > 0 ? luma(p) / p.a : 0);
            return Pixel { grey * p.a, grey * p.a, grey * p.a, p.a };
        }));
}

// Dots on a grid of the width turned by the angle: 0.5 + (cos(2 pi u / w) + cos(2 pi v / w)) / 4.
FilterImage dotScreen(const FilterInputs& in)
{
    const QPointF centre = in.point("inputCenter");
    const double angle = in.number("inputAngle"), width = in.number("inputWidth");
    const double c = std::cos(angle), s = std::sin(angle), k = 2 * std::numbers::pi / width;
    return screen(in.image("inputImage"), in.number("inputSharpness"), k * std::numbers::sqrt2 / 4,
        [=](const QPointF& p) {
            const double dx = p.x() - centre.x(), dy = p.y() - centre.y();
            const double u = dx * c + dy * s, v = -dx * s + dy * c;
            return static_cast<float>(0.5 + 0.25 * (std::cos(k * u) + std::cos(k * v)));
        });
}

// Rings of the width about the centre: 0.5 + cos(2 pi d / w) / 2.
FilterImage circularScreen(const FilterInputs& in)
{
    const QPointF centre = in.point("inputCenter");
    const double k = 2 * std::numbers::pi / in.number("inputWidth");
    return screen(in.image("inputImage"), in.number("inputSharpness"), k / 2, [=](const QPointF& p) {
        return static_cast<float>(
            0.5 + 0.5 * std::cos(k * std::hypot(p.x() - centre.x(), p.y() - centre.y())));
    });
}

} // namespace

void registerStylizeFilters(FilterRegistry& registry)
{
    registry.insert(
        "CICrystallize", { { imageInput(), centerInput(), numberInput("inputRadius", 20, 1) }, crystallize });
    registry.insert(
        "CIPointillize", { { imageInput(), centerInput(), numberInput("inputRadius", 20, 1) }, pointillize });
    registry.insert(
        "CIPixellate", { { imageInput(), centerInput(), numberInput("inputScale", 8, 1) }, pixellate });
    registry.insert("CIEdges", { { imageInput(), numberInput("inputIntensity", 1, 0) }, edges });
    registry.insert("CIEdgeWork", { { imageInput(), numberInput("inputRadius", 3, 0) }, edgeWork });
    registry.insert("CIDotScreen",
        { { imageInput(), centerInput(), numberInput("inputAngle", 0), numberInput("inputWidth", 6, 1),
              numberInput("inputSharpness", 0.7, 0) },
            dotScreen });
    registry.insert("CICircularScreen",
        { { imageInput(), centerInput(), numberInput("inputWidth", 6, 1),
              numberInput("inputSharpness", 0.7, 0) },
            circularScreen });
}

} // namespace platform

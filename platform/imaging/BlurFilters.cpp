// Blurs and the filters built on a blur: Gaussian, unsharp mask, motion and
// zoom blur, bloom, gloom and noise reduction.
#include "platform/imaging/FilterRegistry.h"
#include "platform/imaging/GaussianBlurNode.h"
#include "platform/imaging/KernelNode.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

FilterImage gaussian(const FilterInputs& in)
{
    return gaussianBlur(in.image("inputImage"), in.number("inputRadius"));
}

// The picture plus intensity times its difference from the blurred picture.
FilterImage unsharpMask(const FilterInputs& in)
{
    const FilterImage image = in.image("inputImage");
    if (image.isNull())
        return {};
    const auto intensity = static_cast<float>(in.number("inputIntensity"));
    return blurBlend(image, { in.number("inputRadius") }, image.extent(),
        [intensity](const Pixel* p) { return p[0] + (p[0] + p[1] * -1) * intensity; });
}

// Unpremultiplied colour of a pixel, for blends that need it.
float unpremultiplied(float value, float alpha)
{
    return alpha > 0 ? value / alpha : 0;
}

// The picture blended with its blur (radius as deviation), the blend mixed in by intensity.
FilterImage blendWithBlur(const FilterInputs& in, Pixel (*blend)(const Pixel& picture, const Pixel& blurred))
{
    const FilterImage image = in.image("inputImage");
    if (image.isNull())
        return {};
    const double radius = in.number("inputRadius");
    const auto k = static_cast<float>(in.number("inputIntensity"));
    return blurBlend(image, { radius }, gaussianBlur(image, radius).extent(),
        [k, blend](const Pixel* p) { return p[0] + (blend(p[0], p[1]) + p[0] * -1) * k; });
}

// Screen blend: highlights glow.
FilterImage bloom(const FilterInputs& in)
{
    return blendWithBlur(in, [](const Pixel& a, const Pixel& b) {
        return a + b + Pixel { a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a } * -1;
    });
}

// Multiply blend (by the blur's unpremultiplied colour): highlights dull.
FilterImage gloom(const FilterInputs& in)
{
    return blendWithBlur(in, [](const Pixel& a, const Pixel& b) {
        return Pixel { a.r * unpremultiplied(b.r, b.a), a.g * unpremultiplied(b.g, b.a),
            a.b * unpremultiplied(b.b, b.a), a.a };
    });
}

// Samples along the segment from a - direction * t to a + direction * t that lie in the box.
void clipSegment(const QPointF& a, const QPointF& direction, const QRectF& box, double& from, double& to)
{
    const double start[2] = { a.x(), a.y() }, step[2] = { direction.x(), direction.y() };
    const double low[2] = { box.left(), box.top() }, high[2] = { box.right(), box.bottom() };
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(step[axis]) < 1e-12) {
            if (start[axis] < low[axis] - 1 || start[axis] > high[axis] + 1)
                to = from - 1;
            continue;
        }
        double t0 = (low[axis] - 1 - start[axis]) / step[axis],
               t1 = (high[axis] + 1 - start[axis]) / step[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        from = std::max(from, std::floor(t0));
        to = std::min(to, std::ceil(t1));
    }
}

// The mean of the samples one pixel apart along the angle, radius pixels to either side.
FilterImage motionBlur(const FilterInputs& in)
{
    const FilterImage image = in.image("inputImage");
    if (image.isNull())
        return {};
    const double radius = std::max(0.0, in.number("inputRadius"));
    const double angle = in.number("inputAngle");
    const QPointF direction(std::cos(angle), std::sin(angle));
    const int n = static_cast<int>(std::min(std::round(radius), double(1 << 28)));
    if (n == 0)
        return image;
    const double dx = n * std::abs(direction.x()), dy = n * std::abs(direction.y());
    const QRectF extent = image.isInfinite() ? image.extent() : image.extent().adjusted(-dx, -dy, dx, dy);
    const QRectF box = image.isInfinite() ? FilterImage::infiniteRect() : image.extent();
    return FilterImage(std::make_shared<KernelNode>(
        image, extent, [dx, dy](const QRectF& rect) { return rect.adjusted(-dx, -dy, dx, dy); },
        [=](const PixelBuffer& input, int x, int y) {
            const QPointF centre(x + 0.5, y + 0.5);
            double from = -n, to = n;
            clipSegment(centre, direction, box, from, to);
            Pixel sum;
            for (double t = from; t <= to; ++t)
                sum += input.sample(centre.x() + t * direction.x(), centre.y() + t * direction.y());
            return sum * static_cast<float>(1.0 / (2 * n + 1));
        }));
}

// Each pixel averaged along the ray towards the centre over amount percent of its distance
// (at most the whole way), with at most 64 samples.
FilterImage zoomBlur(const FilterInputs& in)
{
    const FilterImage image = in.image("inputImage");
    if (image.isNull())
        return {};
    const QPointF centre = in.point("inputCenter");
    const double fraction = std::clamp(in.number("inputAmount") / 100, 0.0, 1.0);
    return FilterImage(std::make_shared<KernelNode>(
        image, image.extent(),
        [centre, fraction](const QRectF& rect) {
            const QPointF corners[]
                = { rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight() };
            QRectF region = rect;
            for (const QPointF& corner : corners) {
                const QPointF end = corner + (centre - corner) * fraction;
                region |= QRectF(end, QSizeF(0.01, 0.01));
            }
            return grown(region, 1);
        },
        [centre, fraction](const PixelBuffer& input, int x, int y) {
            const QPointF p(x + 0.5, y + 0.5);
            const QPointF path = (centre - p) * fraction;
            const double length = std::hypot(path.x(), path.y());
            const int samples = std::clamp(static_cast<int>(std::ceil(length)) + 1, 1, 64);
            Pixel sum;
            for (int i = 0; i < samples; ++i) {
                const double t = samples == 1 ? 0 : double(i) / (samples - 1);
                sum += input.sample(p.x() + path.x() * t, p.y() + path.y() * t);
            }
            return sum * (1.0f / static_cast<float>(samples));
        }));
}

// The mean of the 3 x 3 neighbours whose luma differs from the pixel's by at most the
// noise level, sharpened back towards the pixel by the sharpness.
FilterImage noiseReduction(const FilterInputs& in)
{
    const FilterImage image = in.image("inputImage");
    if (image.isNull())
        return {};
    const auto level = static_cast<float>(in.number("inputNoiseLevel"));
    const auto sharpness = static_cast<float>(in.number("inputSharpness"));
    return FilterImage(std::make_shared<KernelNode>(
        image, image.extent(), [](const QRectF& rect) { return grown(rect, 1); },
        [=](const PixelBuffer& input, int x, int y) {
            const Pixel centre = input.pixel(x, y);
            const float l = luma(centre);
            Pixel sum;
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const Pixel p = input.pixel(x + dx, y + dy);
                    if (std::abs(luma(p) - l) <= level) {
                        sum += p;
                        ++count;
                    }
                }
            }
            const Pixel smooth = sum * (1.0f / static_cast<float>(count));
            return smooth + (centre + smooth * -1) * sharpness;
        }));
}

} // namespace

void registerBlurFilters(FilterRegistry& registry)
{
    registry.insert("CIGaussianBlur", { { imageInput(), numberInput("inputRadius", 10, 0) }, gaussian });
    registry.insert("CIUnsharpMask",
        { { imageInput(), numberInput("inputRadius", 2.5, 0), numberInput("inputIntensity", 0.5, 0) },
            unsharpMask });
    registry.insert("CIMotionBlur",
        { { imageInput(), numberInput("inputRadius", 20, 0), numberInput("inputAngle", 0) }, motionBlur });
    registry.insert(
        "CIZoomBlur", { { imageInput(), centerInput(), numberInput("inputAmount", 20) }, zoomBlur });
    registry.insert("CIBloom",
        { { imageInput(), numberInput("inputRadius", 10, 0), numberInput("inputIntensity", 0.5, 0) },
            bloom });
    registry.insert("CIGloom",
        { { imageInput(), numberInput("inputRadius", 10, 0), numberInput("inputIntensity", 0.5, 0) },
            gloom });
    registry.insert("CINoiseReduction",
        { { imageInput(), numberInput("inputNoiseLevel", 0.02, 0), numberInput("inputSharpness", 0.4, 0) },
            noiseReduction });
}

} // namespace platform

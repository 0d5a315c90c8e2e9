// Distortions about a centre: each output point shows the input at a point
// moved towards or away from the centre, or turned about it. Points beyond a
// distortion's radius stay where they are.
#include "platform/imaging/FilterRegistry.h"
#include "platform/imaging/KernelNode.h"

#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr double notAPoint = std::numeric_limits<double>::quiet_NaN();

// A warp that changes only the points within radius of the centre.
FilterImage radialWarp(const FilterInputs& in, const QRectF& extent,
    std::function<QPointF(const QPointF& offset, double distance, double radius)> change)
{
    const FilterImage image = in.image("inputImage");
    const QPointF centre = in.point("inputCenter");
    const double radius = in.number("inputRadius");
    return warpKernel(image, extent, [=](const QPointF& p) {
        const QPointF offset = p - centre;
        const double d = std::hypot(offset.x(), offset.y());
        if (d >= radius)
            return p;
        return centre + change(offset, d, radius);
    });
}

// Beyond the circle, the colour of the circle's edge on the same ray.
FilterImage circleSplash(const FilterInputs& in)
{
    const FilterImage image = in.image("inputImage");
    const QPointF centre = in.point("inputCenter");
    const double radius = in.number("inputRadius");
    return warpKernel(image, FilterImage::infiniteRect(), [=](const QPointF& p) {
        const QPointF offset = p - centre;
        const double d = std::hypot(offset.x(), offset.y());
        if (d <= radius)
            return p;
        return centre + offset * (radius / d);
    });
}

// Inside the radius points are read nearer the centre (scale above 0: a bulge magnified up to
// 1 + scale times at the centre) or farther out (scale below 0), by the weight (1 - (d/r)^2)^2.
FilterImage bumpDistortion(const FilterInputs& in)
{
    const double scale = in.number("inputScale");
    return radialWarp(
        in, in.image("inputImage").extent(), [scale](const QPointF& offset, double d, double r) {
            const double t = 1 - (d / r) * (d / r);
            const double s = t * t;
            const double factor = scale >= 0 ? 1 / (1 + scale * s) : 1 - scale * s;
            return offset * factor;
        });
}

// A transparent hole of the radius; outside it a point at distance d shows the input at
// distance sqrt(d^2 - r^2), so the picture is pushed outwards, most near the hole.
FilterImage holeDistortion(const FilterInputs& in)
{
    const FilterImage image = in.image("inputImage");
    const QPointF centre = in.point("inputCenter");
    const double radius = in.number("inputRadius");
    return warpKernel(image, image.extent(), [=](const QPointF& p) {
        const QPointF offset = p - centre;
        const double d = std::hypot(offset.x(), offset.y());
        if (d < radius)
            return QPointF(notAPoint, notAPoint);
        return centre + offset * (std::sqrt(d * d - radius * radius) / d);
    });
}

// Inside the radius a point at distance d shows the input at r (d/r)^(1/(1 + scale)): the
// picture is pulled towards the centre.
FilterImage pinchDistortion(const FilterInputs& in)
{
    const double scale = in.number("inputScale");
    return radialWarp(
        in, in.image("inputImage").extent(), [scale](const QPointF& offset, double d, double r) {
            if (d <= 0)
                return offset;
            return offset * (r * std::pow(d / r, 1 / (1 + scale)) / d);
        });
}

// Inside the radius points turn by angle (1 - d/r)^2: most at the centre, none at the edge.
FilterImage twirlDistortion(const FilterInputs& in)
{
    const double angle = in.number("inputAngle");
    return radialWarp(
        in, in.image("inputImage").extent(), [angle](const QPointF& offset, double d, double r) {
            const double t = 1 - d / r;
            return turned(offset, angle * t * t);
        });
}

// As the twirl, with the turn falling off as (1 - d/r)^3 for a tighter core.
FilterImage vortexDistortion(const FilterInputs& in)
{
    const double angle = in.number("inputAngle");
    return radialWarp(
        in, in.image("inputImage").extent(), [angle](const QPointF& offset, double d, double r) {
            const double t = 1 - d / r;
            return turned(offset, angle * t * t * t);
        });
}

// The picture bent around a circle: its bottom edge lies on the circle, its middle column at
// the angle, arc length along the circle being distance along the picture's width; inside
// the circle is transparent. Beyond the picture's ends and top its nearest edge shows, so
// that an opaque picture leaves no transparent corners around the circle.
FilterImage circularWrap(const FilterInputs& in)
{
    const FilterImage image = in.image("inputImage");
    if (image.isNull())
        return {};
    const QPointF centre = in.point("inputCenter");
    const double radius = std::max(0.0, in.number("inputRadius"));
    const double angle = in.number("inputAngle");
    const QRectF source = image.extent();
    const double outer = radius + source.height();
    const QRectF extent = image.isInfinite()
        ? FilterImage::infiniteRect()
        : QRectF(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer);
    return warpKernel(image, extent, [=](const QPointF& p) {
        const QPointF offset = p - centre;
        const double rho = std::hypot(offset.x(), offset.y());
        if (rho < radius)
            return QPointF(notAPoint, notAPoint);
        const double theta = std::remainder(std::atan2(offset.y(), offset.x()) - angle, 2 * std::numbers::pi);
        return clampedInto(
            QPointF(source.center().x() + theta * radius, source.top() + (rho - radius)), source);
    });
}

} // namespace

void registerDistortionFilters(FilterRegistry& registry)
{
    registry.insert("CICircleSplashDistortion",
        { { imageInput(), centerInput(), numberInput("inputRadius", 150, 0) }, circleSplash });
    registry.insert("CIBumpDistortion",
        { { imageInput(), centerInput(), numberInput("inputRadius", 300, 0), numberInput("inputScale", 0.5) },
            bumpDistortion });
    registry.insert("CIHoleDistortion",
        { { imageInput(), centerInput(), numberInput("inputRadius", 150, 0.01) }, holeDistortion });
    registry.insert("CIPinchDistortion",
        { { imageInput(), centerInput(), numberInput("inputRadius", 300, 0),
              numberInput("inputScale", 0.5, 0) },
            pinchDistortion });
    registry.insert("CITwirlDistortion",
        { { imageInput(), centerInput(), numberInput("inputRadius", 300, 0),
              numberInput("inputAngle", std::numbers::pi) },
            twirlDistortion });
    registry.insert("CIVortexDistortion",
        { { imageInput(), centerInput(), numberInput("inputRadius", 300, 0),
              numberInput("inputAngle", 56.55) },
            vortexDistortion });
    registry.insert("CICircularWrap",
        { { imageInput(), centerInput(), numberInput("inputRadius", 150, 0), numberInput("inputAngle", 0) },
            circularWrap });
}

} // namespace platform

// Tilings about a centre: every point of the plane shows a point of one tile
// of the picture, so the results are infinite.
#include "platform/imaging/FilterRegistry.h"
#include "platform/imaging/KernelNode.h"

#include <cmath>
#include <numbers>

namespace platform {

namespace {

// Square tiles of the width on a grid turned by the angle; each shows the picture around
// the centre, enlarged by the scale's inverse.
FilterImage opTile(const FilterInputs& in)
{
    const QPointF centre = in.point("inputCenter");
    const double angle = in.number("inputAngle"), width = in.number("inputWidth"),
                 scale = in.number("inputScale");
    return warpKernel(in.image("inputImage"), FilterImage::infiniteRect(), [=](const QPointF& p) {
        const QPointF q = turned(p - centre, -angle);
        const QPointF t(
            q.x() - width * std::floor(q.x() / width + 0.5), q.y() - width * std::floor(q.y() / width + 0.5));
        return centre + turned(t * scale, angle);
    });
}

// The wedge of 180 / count degrees from the angle, mirrored round the centre count times.
// Points of the wedge beyond the picture show its nearest edge, so that an opaque picture
// gives an opaque plane.
FilterImage kaleidoscope(const FilterInputs& in)
{
    const FilterImage image = in.image("inputImage");
    const QPointF centre = in.point("inputCenter");
    const double angle = in.number("inputAngle");
    const double wedge = 2 * std::numbers::pi / std::round(in.number("inputCount"));
    const QRectF source = image.extent();
    return warpKernel(image, FilterImage::infiniteRect(), [=](const QPointF& p) {
        const QPointF d = p - centre;
        const double rho = std::hypot(d.x(), d.y());
        double t = std::fmod(std::atan2(d.y(), d.x()) - angle, wedge);
        if (t < 0)
            t += wedge;
        if (t > wedge / 2)
            t = wedge - t;
        return clampedInto(centre + QPointF(std::cos(t + angle), std::sin(t + angle)) * rho, source);
    });
}

// Squares of the width on a grid turned by the angle, each folded across its diagonal,
// so that every half shows the same right triangle of the picture from the centre.
FilterImage triangleTile(const FilterInputs& in)
{
    const QPointF centre = in.point("inputCenter");
    const double angle = in.number("inputAngle"), width = in.number("inputWidth");
    return warpKernel(in.image("inputImage"), FilterImage::infiniteRect(), [=](const QPointF& p) {
        const QPointF q = turned(p - centre, -angle);
        double u = q.x() - width * std::floor(q.x() / width), v = q.y() - width * std::floor(q.y() / width);
        if (v > u)
            std::swap(u, v);
        return centre + turned(QPointF(u, v), angle);
    });
}

} // namespace

void registerTileFilters(FilterRegistry& registry)
{
    registry.insert("CIOpTile",
        { { imageInput(), centerInput(), numberInput("inputScale", 2.8, 0.1), numberInput("inputAngle", 0),
              numberInput("inputWidth", 65, 1) },
            opTile });
    registry.insert("CIKaleidoscope",
        { { imageInput(), centerInput(), numberInput("inputCount", 6, 1), numberInput("inputAngle", 0) },
            kaleidoscope });
    registry.insert("CITriangleTile",
        { { imageInput(), centerInput(), numberInput("inputAngle", 0), numberInput("inputWidth", 100, 1) },
            triangleTile });
}

} // namespace platform

// Geometry and compositing: transforms, Lanczos scaling, perspective, crops,
// edge clamps, Porter-Duff compositions and blends through a mask.
#include "platform/imaging/BasicNodes.h"
#include "platform/imaging/FilterRegistry.h"
#include "platform/imaging/KernelNode.h"
#include "platform/imaging/LanczosScaleNode.h"

#include <array>
#include <cmath>

namespace platform {

namespace {

// Builds the image graph for geometric and compositing filters. Each filter function reads its
// inputs by name from FilterInputs and returns a FilterImage, usually wrapping a new node; for
// scaling, composites, mask blends and perspective the pixels are computed only when that node
// renders. registerGeometryFilters ties each function to a filter name, its input list and its
// defaults, so the names listed there must match the strings the functions ask for. The
// perspective filter inverts a Homography to find, for each output point, the place in the source
// to read.
FilterImage affineTransform(const FilterInputs& in)
{
    return in.image("inputImage").imageByApplyingTransform(in.transform("inputTransform"));
}

FilterImage lanczosScale(const FilterInputs& in)
{
    const FilterImage image = in.image("inputImage");
    if (image.isNull())
        return {};
    const double scale = in.number("inputScale");
    // The aspect ratio affects x alone: scale 0.5 with ratio 2 gives factors 1 and 0.5, so the
    // width stays and the height halves.
    return FilterImage(
        std::make_shared<LanczosScaleNode>(image, scale * in.number("inputAspectRatio"), scale));
}

FilterImage crop(const FilterInputs& in)
{
    return in.image("inputImage").imageByCroppingToRect(in.rect("inputRectangle"));
}

FilterImage affineClamp(const FilterInputs& in)
{
    // Clamping comes before the transform, so the repeated edge pixels are moved along with the
    // picture; in the other order the edge of the transformed picture would be repeated instead.
    const FilterImage clamped = in.image("inputImage").imageByClampingToExtent();
    const AffineTransform transform = in.transform("inputTransform");
    if (transform == AffineTransform())
        return clamped;
    return clamped.imageByApplyingTransform(transform);
}

// Shared by the compositing filters, which differ only in the Composition their registration
// lambdas pass. Both images are required here, while blendWithMask accepts a null background.
FilterImage composite(const FilterInputs& in, Composition composition)
{
    const FilterImage image = in.image("inputImage"), background = in.image("inputBackgroundImage");
    if (image.isNull() || background.isNull())
        return {};
    return FilterImage(std::make_shared<CompositeNode>(image, background, composition));
}

// The background where the mask is black, the image where it is white, mixed by the
// mask's luma between.
FilterImage blendWithMask(const FilterInputs& in)
{
    const FilterImage image = in.image("inputImage"), background = in.image("inputBackgroundImage");
    const FilterImage mask = in.image("inputMaskImage");
    if (image.isNull() || mask.isNull())
        return {};
    // The union keeps background that reaches beyond the image. A null background stays in the
    // list below, so that the mask keeps index 2.
    const QRectF extent = background.isNull() ? image.extent() : image.extent() | background.extent();
    return combineKernel({ image, background, mask }, extent, [](const Pixel* p) {
        // The luma is of premultiplied colour, so alpha weakens the mask too: white at alpha 0.5
        // is stored as 0.5 and gives m = 0.5. The clamp stops values outside 0 to 1 from
        // extrapolating the mix.
        const float m = std::clamp(luma(p[2]), 0.0f, 1.0f);
        // Pixel has no minus operator, hence the product with -1. With m = 0.25 the result is
        // three quarters background and one quarter image, alpha included.
        return p[1] + (p[0] + p[1] * -1) * m;
    });
}

// The projective map of the unit square onto a quadrilateral, and its inverse.
struct Homography {
    std::array<double, 9> m {}; // row-major 3 x 3, unit square to the quadrilateral

    // Corners in the order of the unit square's (0, 0), (1, 0), (1, 1), (0, 1).
    static Homography fromSquare(const QPointF& p0, const QPointF& p1, const QPointF& p2, const QPointF& p3)
    {
        // dx3 and dy3 are both zero exactly when the corners form a parallelogram. Then g and h
        // stay 0 and the map is affine, with no division by a varying w.
        const double dx1 = p1.x() - p2.x(), dx2 = p3.x() - p2.x(), dx3 = p0.x() - p1.x() + p2.x() - p3.x();
        const double dy1 = p1.y() - p2.y(), dy2 = p3.y() - p2.y(), dy3 = p0.y() - p1.y() + p2.y() - p3.y();
        double g = 0, h = 0;
        const double den = dx1 * dy2 - dx2 * dy1;
        // A zero den means p1, p2 and p3 lie on one line. Skipping the division keeps g and h
        // finite, and the map stays affine through p0, p1 and p3.
        if ((dx3 != 0 || dy3 != 0) && den != 0) {
            g = (dx3 * dy2 - dx2 * dy3) / den;
            h = (dx1 * dy3 - dx3 * dy1) / den;
        }
        Homography result;
        // For corners (0, 0), (4, 0), (3, 1), (1, 1), den is -2, g is 0 and h is 1, so the rows
        // are 4 2 0, 0 2 0 and 0 1 1. The unit point (1, 1) then has w = 2 and maps to (6 / 2, 2 /
        // 2) = (3, 1), the third corner.
        result.m = { p1.x() - p0.x() + g * p1.x(), p3.x() - p0.x() + h * p3.x(), p0.x(),
            p1.y() - p0.y() + g * p1.y(), p3.y() - p0.y() + h * p3.y(), p0.y(), g, h, 1 };
        return result;
    }

    // The adjugate is the inverse times the determinant. That common factor cancels when map
    // divides by w, so the determinant is never computed or divided by.
    Homography adjugate() const
    {
        const auto& a = m;
        Homography r;
        r.m = { a[4] * a[8] - a[5] * a[7], a[2] * a[7] - a[1] * a[8], a[1] * a[5] - a[2] * a[4],
            a[5] * a[6] - a[3] * a[8], a[0] * a[8] - a[2] * a[6], a[2] * a[3] - a[0] * a[5],
            a[3] * a[7] - a[4] * a[6], a[1] * a[6] - a[0] * a[7], a[0] * a[4] - a[1] * a[3] };
        return r;
    }

    // The mapped point, or nothing for points the map sends to infinity.
    bool map(const QPointF& p, QPointF& result) const
    {
        const double w = m[6] * p.x() + m[7] * p.y() + m[8];
        // Returns before the division and leaves result untouched, so callers must test the return
        // value before using the point.
        if (std::abs(w) < 1e-12)
            return false;
        result = { (m[0] * p.x() + m[1] * p.y() + m[2]) / w, (m[3] * p.x() + m[4] * p.y() + m[5]) / w };
        return true;
    }
};

// The picture's extent mapped onto the four corners; the extent is their bounding box.
FilterImage perspectiveTransform(const FilterInputs& in)
{
    const FilterImage image = in.image("inputImage");
    // An infinite picture has no finite extent to stretch over the corners, so it is returned
    // unchanged, as is a null one.
    if (image.isNull() || image.isInfinite())
        return image;
    const QPointF tl = in.point("inputTopLeft"), tr = in.point("inputTopRight");
    const QPointF bl = in.point("inputBottomLeft"), br = in.point("inputBottomRight");
    // With y up, the unit square's (0, 0) is the bottom left corner, and the order runs round the
    // quadrilateral from there. Swapping two corners would fold or mirror the picture. The inverse
    // is needed because warpKernel asks where each output point comes from.
    const Homography inverse = Homography::fromSquare(bl, br, tr, tl).adjugate();
    const QRectF source = image.extent();
    const double left = std::min({ tl.x(), tr.x(), bl.x(), br.x() });
    const double right = std::max({ tl.x(), tr.x(), bl.x(), br.x() });
    const double bottom = std::min({ tl.y(), tr.y(), bl.y(), br.y() });
    const double top = std::max({ tl.y(), tr.y(), bl.y(), br.y() });
    // The smallest y goes in as the rectangle's origin, because y points up here while QRectF
    // calls that side its top.
    return warpKernel(image, QRectF(left, bottom, right - left, top - bottom), [=](const QPointF& p) {
        QPointF unit;
        // Points of the bounding box outside the quadrilateral become NaN, which warpKernel draws
        // as transparent and leaves out of the region it reads.
        if (!inverse.map(p, unit) || unit.x() < 0 || unit.x() > 1 || unit.y() < 0 || unit.y() > 1)
            return QPointF(NAN, NAN);
        // For a 400 by 200 source at the origin, the unit point (0.25, 0.5) reads (100, 100).
        return QPointF(source.x() + unit.x() * source.width(), source.y() + unit.y() * source.height());
    });
}

FilterInput transformInput()
{
    // The default equals the value affineClamp compares against, so an unset transform there
    // returns the clamped image without a further step.
    return { "inputTransform", QVariant::fromValue(AffineTransform()) };
}

} // namespace

void registerGeometryFilters(FilterRegistry& registry)
{
    registry.insert("CIAffineTransform", { { imageInput(), transformInput() }, affineTransform });
    registry.insert("CILanczosScaleTransform",
        { { imageInput(), numberInput("inputScale", 1, 0), numberInput("inputAspectRatio", 1, 0) },
            lanczosScale });
    // The infinite default rectangle makes a crop without a given rectangle cut nothing away.
    registry.insert("CICrop", { { imageInput(), { "inputRectangle", FilterImage::infiniteRect() } }, crop });
    registry.insert("CIAffineClamp", { { imageInput(), transformInput() }, affineClamp });
    registry.insert("CISourceOverCompositing",
        { { imageInput(), imageInput("inputBackgroundImage") },
            [](const FilterInputs& in) { return composite(in, Composition::SourceOver); } });
    registry.insert("CISourceAtopCompositing",
        { { imageInput(), imageInput("inputBackgroundImage") },
            [](const FilterInputs& in) { return composite(in, Composition::SourceAtop); } });
    registry.insert("CIBlendWithMask",
        { { imageInput(), imageInput("inputBackgroundImage"), imageInput("inputMaskImage") },
            blendWithMask });
    registry.insert("CIPerspectiveTransform",
        { { imageInput(), pointInput("inputTopLeft", { 118, 484 }), pointInput("inputTopRight", { 646, 507 }),
              pointInput("inputBottomRight", { 548, 140 }), pointInput("inputBottomLeft", { 155, 153 }) },
            perspectiveTransform });
}

} // namespace platform

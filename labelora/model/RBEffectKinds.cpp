// The table of effect kinds.
#include "labelora/model/RBEffectKinds.h"

#include <algorithm>
#include <cmath>

#include <QHash>

namespace rbeffects {

namespace {

using Color = RBEffectKind::DefaultColor;
// Marks an unused slot in the table below. It differs from 0, which is a real default, as in the
// third modifier of DotScreen.
constexpr qint64 N = -1;
// Locations are fractions of the picture's size, so this is the centre whatever the picture
// measures.
const QPointF Middle(0.5, 0.5);

// Builds one table row. The helper can give a kind at most one location, placed in the middle;
// without the flag locationCount stays 0 and the location slots mean nothing.
RBEffectKind kind(
    const char* filter, std::array<qint64, 6> modifiers, bool location = false, Color color = Color::None)
{
    RBEffectKind k;
    k.filterName = QString::fromLatin1(filter);
    k.modifiers = modifiers;
    if (location) {
        k.locationCount = 1;
        k.locations[0] = Middle;
    }
    k.color = color;
    return k;
}

QHash<qint64, RBEffectKind> makeKinds()
{
    // Built by hand because it stores four locations, one for each corner of the unit square.
    // Their order is part of the stored form: (0,1), (1,1), (0,0), (1,0).
    RBEffectKind perspective = kind("CIPerspectiveTransform", { N, N, N, N, N, N });
    perspective.locationCount = 4;
    perspective.locations = { QPointF(0, 1), QPointF(1, 1), QPointF(0, 0), QPointF(1, 0) };
    // The position of a number in a row is the index under which the modifier is stored, so rows
    // must not be closed up: BlackMask uses slots 0, 1 and 5 with unused slots between. The three
    // mask kinds share one filter name, so the kind number, not the name, tells them apart.
    return {
        { Invert, kind("CIColorInvert", { N, N, N, N, N, N }) },
        { Sepia, kind("CISepiaTone", { 100, N, N, N, N, N }) },
        { Tint, kind("", { 30, N, N, N, N, N }, false, Color::Red) },
        { Posterize, kind("CIColorPosterize", { 20, N, N, N, N, N }) },
        { CircleSplash, kind("CICircleSplashDistortion", { 50, N, N, N, N, N }, true) },
        { Crystallize, kind("CICrystallize", { 20, N, N, N, N, N }) },
        { EdgeWork, kind("CIEdgeWork", { 50, N, N, N, N, N }, false, Color::Black) },
        { Bump, kind("CIBumpDistortion", { 50, 60, N, N, N, N }, true) },
        { DotScreen, kind("CIDotScreen", { 20, 70, 0, N, N, N }) },
        { NoiseReduction, kind("CINoiseReduction", { N, N, N, N, N, N }) },
        { MotionBlur, kind("CIMotionBlur", { 20, 0, N, N, N, N }) },
        { ZoomBlur, kind("CIZoomBlur", { 50, N, N, N, N, N }, true) },
        { CircularWrap, kind("CICircularWrap", { 50, 0, N, N, N, N }) },
        { Hole, kind("CIHoleDistortion", { 20, N, N, N, N, N }, true) },
        { Pinch, kind("CIPinchDistortion", { 80, 50, N, N, N, N }, true) },
        { Twirl, kind("CITwirlDistortion", { 50, 63, N, N, N, N }, true) },
        { Vortex, kind("CIVortexDistortion", { 75, 75, N, N, N, N }, true) },
        { Pointillize, kind("CIPointillize", { 20, N, N, N, N, N }) },
        { Pixellate, kind("CIPixellate", { 20, N, N, N, N, N }) },
        { Bloom, kind("CIBloom", { 10, 60, N, N, N, N }) },
        { Gloom, kind("CIGloom", { 10, 60, N, N, N, N }) },
        { Edges, kind("CIEdges", { 100, N, N, N, N, N }) },
        { Blur, kind("CIGaussianBlur", { 20, N, N, N, N, N }) },
        { OpTile, kind("CIOpTile", { 15, 40, 20, N, N, N }) },
        { Kaleidoscope, kind("CIKaleidoscope", { 20, 50, N, N, N, N }, true) },
        { TriangleTile, kind("CITriangleTile", { 50, 50, N, N, N, N }, true) },
        { CircularScreen, kind("CICircularScreen", { 20, 70, N, N, N, N }, true) },
        { StarShine, kind("CIStarShineGenerator", { 15, 15, 0, 50, 25, N }, true, Color::FilterColor) },
        { LenticularHalo,
            kind("CILenticularHaloGenerator", { 7, 25, 77, 17, 20, N }, true, Color::FilterColor) },
        { WhitePoint, kind("CIWhitePointAdjust", { N, N, N, N, N, N }, false, Color::FilterColor) },
        { Perspective, perspective },
        { BlackMask, kind("CIBlendWithMask", { 65, 50, N, N, N, 0 }, true) },
        { ClearMask, kind("CIBlendWithMask", { 60, 20, 0, 0, N, 0 }, true) },
        { FocusMask, kind("CIBlendWithMask", { 35, 50, N, N, N, 2 }, true) },
    };
}

} // namespace

const RBEffectKind* effectKind(qint64 kind)
{
    // Built on the first call and not changed afterwards, so the returned pointers stay valid
    // until the program ends.
    static const QHash<qint64, RBEffectKind> kinds = makeKinds();
    const auto it = kinds.constFind(kind);
    return it == kinds.constEnd() ? nullptr : &*it;
}

qint64 boundedModifier(qint64 value)
{
    // 250 becomes 100. The marker RBDefaultEffectModifier would become 100 too, so it has to be
    // replaced by the kind's default before this call.
    return std::clamp(value, MinimumModifier, MaximumModifier);
}

QPointF boundedLocation(const QPointF& location, const QPointF& fallback)
{
    // One bad coordinate discards the whole point, since std::clamp would let a not-a-number
    // through. Otherwise each coordinate is held between -10 and 11, the picture itself covering 0
    // to 1.
    if (!std::isfinite(location.x()) || !std::isfinite(location.y()))
        return fallback;
    return QPointF(std::clamp(location.x(), -LocationReach, 1 + LocationReach),
        std::clamp(location.y(), -LocationReach, 1 + LocationReach));
}

} // namespace rbeffects

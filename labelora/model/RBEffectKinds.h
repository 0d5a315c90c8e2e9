// The kinds of a picture's effect stack: the filter each kind is made with and
// the modifiers, locations and colour an added effect stores, with the
// defaults taken for the markers that ask for them.
#pragma once

#include <QPointF>
#include <QString>

#include <array>

// A modifier of this value asks for the kind's default.
inline constexpr qint64 RBDefaultEffectModifier = 65535;
// A location whose x is this value asks for the kind's default.
inline constexpr double RBDefaultEffectLocationX = 4294967295.0;

struct RBEffectKind {
    enum class DefaultColor { None, Red, Black, FilterColor };

    // Empty for the tint, which needs no filter.
    QString filterName;
    // The stored modifiers' defaults; -1 marks a modifier the kind does not store.
    std::array<qint64, 6> modifiers { -1, -1, -1, -1, -1, -1 };
    // How many locations are stored, and their defaults.
    int locationCount = 0;
    std::array<QPointF, 4> locations {};
    DefaultColor color = DefaultColor::None;
};

namespace rbeffects {

enum : qint64 {
    Invert = 1,
    Sepia = 2,
    Tint = 3,
    Posterize = 4,
    CircleSplash = 5,
    Crystallize = 6,
    EdgeWork = 7,
    Bump = 8,
    DotScreen = 9,
    NoiseReduction = 10,
    MotionBlur = 11,
    ZoomBlur = 12,
    CircularWrap = 13,
    Hole = 14,
    Pinch = 15,
    Twirl = 16,
    Vortex = 17,
    Pointillize = 18,
    Pixellate = 19,
    Bloom = 20,
    Gloom = 21,
    Edges = 22,
    Blur = 24,
    OpTile = 25,
    Kaleidoscope = 26,
    TriangleTile = 27,
    CircularScreen = 28,
    StarShine = 29,
    LenticularHalo = 30,
    WhitePoint = 31,
    Perspective = 32,
    BlackMask = 33,
    ClearMask = 34,
    FocusMask = 35,
};

// The kind's description, or null for a kind that is not defined (0, 23, above 35).
const RBEffectKind* effectKind(qint64 kind);

// Every modifier lies within the reach of the effects panel's sliders (0 to
// 100) and of the negative amounts older designs store, wherever it comes
// from: a stored value outside it is taken at the nearer end.
inline constexpr qint64 MinimumModifier = -100;
inline constexpr qint64 MaximumModifier = 100;
qint64 boundedModifier(qint64 value);
// A location lies at most this many picture sizes outside the picture; one
// that is no number is the fallback.
inline constexpr double LocationReach = 10;
QPointF boundedLocation(const QPointF& location, const QPointF& fallback);

} // namespace rbeffects

// The palette of colour names and the colour differences of VellumarkImage.
#include "Vellumark/source/Framework/VellumarkImage.h"

#include "Vellumark/source/Framework/VellumarkConstants.h"

#include <cmath>
#include <limits>
#include <numbers>

using platform::Color;
using platform::ColorRef;

namespace {

// Scales components given as 0 to 255 to the range 0 to 1, with full opacity; 51 becomes 0.2.
ColorRef rgb255(int red, int green, int blue)
{
    return Color::colorWithCalibratedRed(red / 255.0, green / 255.0, blue / 255.0, 1.0);
}

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// The hue angle of (a, b) in degrees, in [0, 360).
double hueAngle(double a, double b)
{
    // A neutral colour has no hue. Returning 0 matters to the CIEDE2000 mean hue below, which adds
    // the two hues when one colour is neutral.
    if (a == 0 && b == 0)
        return 0;
    const double angle = degrees(std::atan2(b, a));
    // atan2 gives -180 to 180, so the lower half is shifted: a = 0, b = -1 gives -90 and becomes
    // 270.
    return angle < 0 ? angle + 360.0 : angle;
}

} // namespace

ColorRef VellumarkImage::bronzeColor()
{
    return rgb255(205, 127, 50);
}

ColorRef VellumarkImage::copperColor()
{
    return rgb255(184, 115, 51);
}

ColorRef VellumarkImage::goldColor()
{
    return rgb255(212, 175, 55);
}

ColorRef VellumarkImage::pinkColor()
{
    return rgb255(255, 180, 199);
}

ColorRef VellumarkImage::silverColor()
{
    return rgb255(192, 192, 192);
}

QMap<QString, ColorRef> VellumarkImage::colorMap()
{
    return {
        { VKBlack, Color::blackColor() },
        { VKBlue, Color::blueColor() },
        { VKBronze, bronzeColor() },
        { VKBrown, Color::brownColor() },
        { VKClear, Color::clearColor() },
        { VKCopper, copperColor() },
        { VKGold, goldColor() },
        { VKGray, Color::grayColor() },
        { VKGreen, Color::greenColor() },
        { VKOrange, Color::orangeColor() },
        { VKPink, pinkColor() },
        { VKPurple, Color::purpleColor() },
        { VKRed, Color::redColor() },
        { VKSilver, silverColor() },
        { VKWhite, Color::whiteColor() },
        { VKYellow, Color::yellowColor() },
    };
}

ColorRef VellumarkImage::colorForColorName(const QString& name)
{
    return colorMap().value(name);
}

QString VellumarkImage::colorNameForColor(const ColorRef& color)
{
    // The map is visited in the order of its names; on an exact tie the name
    // met first stays.
    const QMap<QString, ColorRef> map = colorMap();
    // The start value is finite on purpose. A colour without an L*a*b* form has an infinite
    // difference to every entry, which is never less than this, so the result stays null.
    double best = std::numeric_limits<double>::max();
    QString result;
    for (auto entry = map.cbegin(); entry != map.cend(); ++entry) {
        const double difference = differenceBetweenColor(entry.value(), color);
        if (difference < best) {
            best = difference;
            result = entry.key();
        }
    }
    return result;
}

double VellumarkImage::differenceBetweenColor(const ColorRef& color, const ColorRef& other)
{
    const std::optional<VellumarkLabColor> first = VellumarkLabColor::fromColor(color);
    const std::optional<VellumarkLabColor> second = VellumarkLabColor::fromColor(other);
    if (!first || !second)
        return std::numeric_limits<double>::infinity();
    return cieLABDifferenceBetweenColor(*first, *second);
}

// Plain Euclidean distance with opacity as a fourth axis, so the order of the arguments does not
// matter. Differences of 3 in L and 4 in a alone give 5.
double VellumarkImage::cieLABDifferenceBetweenColor(
    const VellumarkLabColor& color, const VellumarkLabColor& other)
{
    const double dL = color.L - other.L;
    const double da = color.a - other.a;
    const double db = color.b - other.b;
    const double dAlpha = color.alpha - other.alpha;
    return std::sqrt(dL * dL + da * da + db * db + dAlpha * dAlpha);
}

// Not symmetric: the weights use the chroma of the first colour only, which thus acts as the
// reference. Swapping the arguments can change the result.
double VellumarkImage::cieLAB94DifferenceBetweenColor(
    const VellumarkLabColor& color, const VellumarkLabColor& other)
{
    const double dL = other.L - color.L;
    const double c1 = std::hypot(color.a, color.b);
    const double c2 = std::hypot(other.a, other.b);
    const double dC = c2 - c1;
    const double dE = cieLABDifferenceBetweenColor(color, other);
    const double rest = dE * dE - dL * dL - dC * dC;
    // Rounding can leave a tiny negative remainder when there is no hue difference, and its root
    // would be NaN.
    const double dH = rest > 0 ? std::sqrt(rest) : 0.0;
    // The more vivid the reference, the less a difference counts. With c1 = 40 the divisors are
    // 2.8 for chroma and 1.6 for hue, so a chroma difference of 5.6 counts as 2.
    const double chroma = dC / (1.0 + 0.045 * c1);
    const double hue = dH / (1.0 + 0.015 * c1);
    return std::sqrt(dL * dL + chroma * chroma + hue * hue);
}

// Implements CIEDE2000 with all parametric factors at 1. Opacity plays no part here, unlike in the
// CIE76 difference above.
double VellumarkImage::cieLAB2000DifferenceBetweenColor(
    const VellumarkLabColor& color, const VellumarkLabColor& other)
{
    // 25 to the seventh power, the constant of the formula, used for both g and rc.
    constexpr double pow25To7 = 6103515625.0;
    const double c1 = std::hypot(color.a, color.b);
    const double c2 = std::hypot(other.a, other.b);
    const double meanC7 = std::pow((c1 + c2) / 2.0, 7.0);
    // Stretches the a axis for colours near grey: g approaches 0.5 at zero chroma and 0 for vivid
    // colours. A mean chroma of 25 gives about 0.15.
    const double g = 0.5 * (1.0 - std::sqrt(meanC7 / (meanC7 + pow25To7)));

    const double a1 = (1.0 + g) * color.a;
    const double a2 = (1.0 + g) * other.a;
    const double c1p = std::hypot(a1, color.b);
    const double c2p = std::hypot(a2, other.b);
    const double h1p = hueAngle(a1, color.b);
    const double h2p = hueAngle(a2, other.b);

    const double dLp = other.L - color.L;
    const double dCp = c2p - c1p;
    double dhp = 0;
    if (c1p * c2p != 0) {
        // Takes the shorter way round the hue circle. From 350 to 10 the raw difference is -340,
        // which becomes 20. If either colour is neutral the difference stays 0.
        dhp = h2p - h1p;
        if (dhp > 180)
            dhp -= 360;
        else if (dhp < -180)
            dhp += 360;
    }
    const double dHp = 2.0 * std::sqrt(c1p * c2p) * std::sin(radians(dhp / 2.0));

    const double meanL = (color.L + other.L) / 2.0;
    const double meanCp = (c1p + c2p) / 2.0;
    // The mean must also lie on the shorter arc: 350 and 10 give 0, not 180, and 300 and 40 give
    // 350. If one colour is neutral its hue is 0, so the undivided sum is the hue of the other.
    double meanHp = h1p + h2p;
    if (c1p * c2p != 0) {
        if (std::abs(h1p - h2p) <= 180)
            meanHp /= 2.0;
        else if (h1p + h2p < 360)
            meanHp = (meanHp + 360) / 2.0;
        else
            meanHp = (meanHp - 360) / 2.0;
    }

    const double t = 1.0 - 0.17 * std::cos(radians(meanHp - 30)) + 0.24 * std::cos(radians(2 * meanHp))
        + 0.32 * std::cos(radians(3 * meanHp + 6)) - 0.20 * std::cos(radians(4 * meanHp - 63));
    // A bell curve around hue 275, in the blues, with a peak of 30 degrees. It confines the
    // rotation term rt to that region.
    const double dTheta = 30.0 * std::exp(-std::pow((meanHp - 275.0) / 25.0, 2.0));
    const double meanCp7 = std::pow(meanCp, 7.0);
    const double rc = 2.0 * std::sqrt(meanCp7 / (meanCp7 + pow25To7));
    const double meanL50 = (meanL - 50.0) * (meanL - 50.0);
    // Lightness differences count fully at a mean L of 50 and less towards both ends; at 0 or 100
    // the divisor is about 1.75.
    const double sl = 1.0 + 0.015 * meanL50 / std::sqrt(20.0 + meanL50);
    const double sc = 1.0 + 0.045 * meanCp;
    const double sh = 1.0 + 0.015 * meanCp * t;
    const double rt = -std::sin(radians(2.0 * dTheta)) * rc;

    const double lightness = dLp / sl;
    const double chroma = dCp / sc;
    const double hue = dHp / sh;
    // The mixed term can be negative, but rt stays within about 1.74 of zero, below the 2 at which
    // the sum could drop under zero, so the root stays real.
    return std::sqrt(lightness * lightness + chroma * chroma + hue * hue + rt * chroma * hue);
}

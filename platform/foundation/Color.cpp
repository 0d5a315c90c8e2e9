// Colours with colour-space names; conversions use the plain formulas.
#include "platform/foundation/Color.h"

#include "platform/foundation/GeometryStrings.h"

#include <algorithm>
#include <cmath>

namespace platform {

const QString CalibratedWhiteColorSpace = QStringLiteral("NSCalibratedWhiteColorSpace");
const QString CalibratedRGBColorSpace = QStringLiteral("NSCalibratedRGBColorSpace");
const QString DeviceWhiteColorSpace = QStringLiteral("NSDeviceWhiteColorSpace");
const QString DeviceRGBColorSpace = QStringLiteral("NSDeviceRGBColorSpace");
const QString DeviceCMYKColorSpace = QStringLiteral("NSDeviceCMYKColorSpace");
const QString NamedColorSpace = QStringLiteral("NSNamedColorSpace");
// familyOf() has no family for this name, so colorWithColorSpaceName() gives nullptr for it.
const QString PatternColorSpace = QStringLiteral("NSPatternColorSpace");

const QString SystemColorCatalog = QStringLiteral("System");

namespace {

// Calibrated and device spaces of one family lay out their components alike, so conversions switch
// on the family, not on the space. None stands for named colours as well as for unknown names.
enum class Family { None, White, RGB, CMYK };

Family familyOf(const QString& space)
{
    if (space == CalibratedWhiteColorSpace || space == DeviceWhiteColorSpace)
        return Family::White;
    if (space == CalibratedRGBColorSpace || space == DeviceRGBColorSpace)
        return Family::RGB;
    if (space == DeviceCMYKColorSpace)
        return Family::CMYK;
    return Family::None;
}

// Counts alpha as well. rgba() indexes components without a bounds check and relies on this count
// having been enforced when the colour was made.
qsizetype componentCount(Family family)
{
    switch (family) {
    case Family::White:
        return 2;
    case Family::RGB:
        return 4;
    case Family::CMYK:
        return 5;
    case Family::None:
        break;
    }
    return 0;
}

// Channels are written as an 8-bit value over 255, so 181 becomes about 0.71. The table holds no
// alpha; systemColor() adds 1.0.
struct SystemColor {
    const char* name;
    double red, green, blue;
};

// Device RGB values of the "System" catalogue.
constexpr SystemColor systemColors[] = {
    { "selectedControlColor", 181 / 255.0, 213 / 255.0, 1.0 },
    { "selectedTextBackgroundColor", 181 / 255.0, 213 / 255.0, 1.0 },
    { "keyboardFocusIndicatorColor", 59 / 255.0, 153 / 255.0, 1.0 },
    { "alternateSelectedControlColor", 56 / 255.0, 117 / 255.0, 215 / 255.0 },
    { "controlColor", 232 / 255.0, 232 / 255.0, 232 / 255.0 },
    { "windowBackgroundColor", 237 / 255.0, 237 / 255.0, 237 / 255.0 },
    { "textColor", 0, 0, 0 },
    { "textBackgroundColor", 1, 1, 1 },
    { "knobColor", 115 / 255.0, 153 / 255.0, 204 / 255.0 },
    { "shadowColor", 0, 0, 0 },
    { "highlightColor", 1, 1, 1 },
    { "gridColor", 204 / 255.0, 204 / 255.0, 204 / 255.0 },
};

} // namespace

// One object per system colour, made on first use.
ColorRef Color::systemColor(const QString& name)
{
    static const QList<ColorRef> colors = [] {
        QList<ColorRef> made;
        for (const SystemColor& c : systemColors)
            made.append(std::make_shared<Color>(Private(), NamedColorSpace,
                QList<double> { c.red, c.green, c.blue, 1.0 }, SystemColorCatalog,
                QString::fromLatin1(c.name)));
        return made;
    }();
    // The match is exact, case included; a name outside the table gives nullptr.
    for (const ColorRef& color : colors) {
        if (color->colorNameComponent() == name)
            return color;
    }
    return nullptr;
}

// The constructor is public because std::make_shared must reach it, while the private tag type
// reserves it for the factories here. A colour must be owned by a shared_ptr, as
// colorUsingColorSpaceName() calls shared_from_this(), which throws without one.
Color::Color(Private, QString space, QList<double> components, QString catalog, QString name)
    : _space(std::move(space))
    , _components(std::move(components))
    , _catalog(std::move(catalog))
    , _name(std::move(name))
{
}

// Takes the components unchecked: the caller must pass a count that fits the space.
ColorRef Color::make(QString space, QList<double> components)
{
    return std::make_shared<Color>(Private(), std::move(space), std::move(components));
}

// Like the other factories, stores values outside 0 to 1 as they are; clipping waits until
// toQColor().
ColorRef Color::colorWithCalibratedRed(double red, double green, double blue, double alpha)
{
    return make(CalibratedRGBColorSpace, { red, green, blue, alpha });
}

ColorRef Color::colorWithDeviceRed(double red, double green, double blue, double alpha)
{
    return make(DeviceRGBColorSpace, { red, green, blue, alpha });
}

ColorRef Color::colorWithCalibratedWhite(double white, double alpha)
{
    return make(CalibratedWhiteColorSpace, { white, alpha });
}

ColorRef Color::colorWithDeviceWhite(double white, double alpha)
{
    return make(DeviceWhiteColorSpace, { white, alpha });
}

ColorRef Color::colorWithDeviceCyan(double cyan, double magenta, double yellow, double black, double alpha)
{
    return make(DeviceCMYKColorSpace, { cyan, magenta, yellow, black, alpha });
}

ColorRef Color::colorWithColorSpaceName(const QString& name, const QList<double>& components)
{
    const Family family = familyOf(name);
    // An RGB name with three components is refused, for instance, because alpha must be given as
    // the fourth.
    if (family == Family::None || components.size() != componentCount(family))
        return nullptr;
    return make(name, components);
}

ColorRef Color::colorWithCatalogName(const QString& catalog, const QString& name)
{
    return catalog == SystemColorCatalog ? systemColor(name) : nullptr;
}

// The static local makes each stock colour at its first call and keeps it, so isSameObject() holds
// between calls.
#define STOCK_COLOR(function, ...)                                                                           \
    ColorRef Color::function()                                                                               \
    {                                                                                                        \
        static const ColorRef color = __VA_ARGS__;                                                           \
        return color;                                                                                        \
    }

STOCK_COLOR(blackColor, colorWithCalibratedWhite(0, 1))
STOCK_COLOR(whiteColor, colorWithCalibratedWhite(1, 1))
STOCK_COLOR(clearColor, colorWithCalibratedWhite(0, 0))
STOCK_COLOR(grayColor, colorWithCalibratedWhite(0.5, 1))
STOCK_COLOR(lightGrayColor, colorWithCalibratedWhite(2.0 / 3.0, 1))
STOCK_COLOR(darkGrayColor, colorWithCalibratedWhite(1.0 / 3.0, 1))
STOCK_COLOR(redColor, colorWithCalibratedRed(1, 0, 0, 1))
STOCK_COLOR(greenColor, colorWithCalibratedRed(0, 1, 0, 1))
STOCK_COLOR(blueColor, colorWithCalibratedRed(0, 0, 1, 1))
STOCK_COLOR(yellowColor, colorWithCalibratedRed(1, 1, 0, 1))
STOCK_COLOR(cyanColor, colorWithCalibratedRed(0, 1, 1, 1))
STOCK_COLOR(magentaColor, colorWithCalibratedRed(1, 0, 1, 1))
STOCK_COLOR(orangeColor, colorWithCalibratedRed(1, 0.5, 0, 1))
STOCK_COLOR(brownColor, colorWithCalibratedRed(0.6, 0.4, 0.2, 1))
STOCK_COLOR(purpleColor, colorWithCalibratedRed(0.5, 0, 0.5, 1))
#undef STOCK_COLOR

#define SYSTEM_COLOR(function)                                                                               \
    ColorRef Color::function()                                                                               \
    {                                                                                                        \
        return systemColor(QStringLiteral(#function));                                                       \
    }

SYSTEM_COLOR(selectedControlColor)
SYSTEM_COLOR(selectedTextBackgroundColor)
SYSTEM_COLOR(keyboardFocusIndicatorColor)
SYSTEM_COLOR(alternateSelectedControlColor)
SYSTEM_COLOR(controlColor)
SYSTEM_COLOR(windowBackgroundColor)
SYSTEM_COLOR(textColor)
SYSTEM_COLOR(textBackgroundColor)
SYSTEM_COLOR(knobColor)
SYSTEM_COLOR(shadowColor)
SYSTEM_COLOR(highlightColor)
SYSTEM_COLOR(gridColor)
#undef SYSTEM_COLOR

QList<double> Color::rgba() const
{
    // Brings a colour of whatever space to red, green, blue and alpha, the common form from which
    // conversion, blending and painting start.
    const QList<double>& c = _components;
    switch (familyOf(_space)) {
    case Family::White:
        return { c[0], c[0], c[0], c[1] };
    case Family::CMYK:
        // Each ink takes away its own primary and black dims all three: cyan 0, magenta 0.5,
        // yellow 1 and black 0.2 give red 0.8, green 0.4 and blue 0.
        return { (1 - c[0]) * (1 - c[3]), (1 - c[1]) * (1 - c[3]), (1 - c[2]) * (1 - c[3]), c[4] };
    case Family::RGB:
    case Family::None:
        break; // named colours hold their RGB components
    }
    return c;
}

ColorRef Color::colorUsingColorSpaceName(const QString& name) const
{
    // Stands before the family check so that a named colour asked for the named space answers
    // itself, although that name has no family.
    if (name == _space)
        return shared_from_this();
    const Family target = familyOf(name);
    if (target == Family::None)
        return nullptr;
    // The numbers carry over unchanged and only the space name differs. A named colour never
    // matches here, since a target of None has already returned.
    if (target == familyOf(_space)) // calibrated and device forms of one family
        return make(name, _components);
    const QList<double> c = rgba();
    switch (target) {
    case Family::RGB:
        return make(name, c);
    case Family::White:
        // The weights add up to 1, so a grey keeps its value; orange (1, 0.5, 0) becomes 0.5925.
        return make(name, { 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2], c[3] });
    case Family::CMYK: {
        const double black = 1 - std::max({ c[0], c[1], c[2] });
        // With no channel above 0, ink() would divide by zero or by a negative number, so the
        // result is black ink alone.
        if (black >= 1)
            return make(name, { 0, 0, 0, 1, c[3] });
        // Takes out of each ink the part that black already covers. Brown (0.6, 0.4, 0.2) has
        // black 0.4 and inks 0, 0.333 and 0.667; rgba() turns these back into the same brown, as
        // 0.667 * 0.6 is 0.4.
        const auto ink = [black](double v) { return (1 - v - black) / (1 - black); };
        return make(name, { ink(c[0]), ink(c[1]), ink(c[2]), black, c[3] });
    }
    case Family::None:
        break;
    }
    return nullptr;
}

double Color::redComponent() const
{
    return rgba()[0];
}
double Color::greenComponent() const
{
    return rgba()[1];
}
double Color::blueComponent() const
{
    return rgba()[2];
}
double Color::whiteComponent() const
{
    // The result needs no null check, because a target that has a family always converts. A colour
    // already white, calibrated or device, answers its own first component unchanged.
    return colorUsingColorSpaceName(CalibratedWhiteColorSpace)->_components[0];
}
double Color::cyanComponent() const
{
    // Each of the four ink accessors converts the colour anew, so a caller that wants them all
    // does better to convert once and read components().
    return colorUsingColorSpaceName(DeviceCMYKColorSpace)->_components[0];
}
double Color::magentaComponent() const
{
    return colorUsingColorSpaceName(DeviceCMYKColorSpace)->_components[1];
}
double Color::yellowComponent() const
{
    return colorUsingColorSpaceName(DeviceCMYKColorSpace)->_components[2];
}
double Color::blackComponent() const
{
    return colorUsingColorSpaceName(DeviceCMYKColorSpace)->_components[3];
}
double Color::alphaComponent() const
{
    // Needs no conversion, as alpha comes last in every space.
    return _components.last();
}

ColorRef Color::colorWithAlphaComponent(double alpha) const
{
    // The name is given up because it stands for the catalogue's own components. The call goes
    // only one level deeper, since the converted colour is in device RGB.
    if (_space == NamedColorSpace)
        return colorUsingColorSpaceName(DeviceRGBColorSpace)->colorWithAlphaComponent(alpha);
    QList<double> components = _components;
    components.last() = alpha;
    return make(_space, std::move(components));
}

ColorRef Color::blendedColorWithFraction(double fraction, const ColorRef& other) const
{
    if (!other)
        return nullptr;
    // A fraction below 0 gives the receiver's values and one above 1 those of other, both as
    // calibrated RGB.
    const double f = std::clamp(fraction, 0.0, 1.0);
    // Alpha is mixed like the colour channels and does not weight them: opaque white blended
    // halfway with clearColor(), which is black at alpha 0, gives grey 0.5 at alpha 0.5.
    const QList<double> a = rgba();
    const QList<double> b = other->rgba();
    QList<double> mixed;
    for (qsizetype i = 0; i < 4; ++i)
        mixed.append(a[i] * (1 - f) + b[i] * f);
    return make(CalibratedRGBColorSpace, std::move(mixed));
}

QColor Color::toQColor() const
{
    const QList<double> c = rgba();
    // NaN fails both comparisons of std::clamp and would pass through it, so it is turned into 0
    // first.
    const auto unit = [](double v) { return std::isnan(v) ? 0.0f : float(std::clamp(v, 0.0, 1.0)); };
    return QColor::fromRgbF(unit(c[0]), unit(c[1]), unit(c[2]), unit(c[3]));
}

ColorRef Color::fromQColor(const QColor& color)
{
    // An invalid QColor would otherwise read as black; nullptr keeps "no colour" apart from it.
    if (!color.isValid())
        return nullptr;
    const QColor rgb = color.toRgb();
    return colorWithCalibratedRed(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

bool Color::isEqual(const Color& other) const
{
    // Compares the stored numbers exactly, without tolerance or conversion, so redColor() and a
    // device red of 1, 0, 0, 1 are not equal.
    return _space == other._space && _components == other._components && _catalog == other._catalog
        && _name == other._name;
}

bool Color::isEqual(const ColorRef& a, const ColorRef& b)
{
    // Two null references are equal; a null and a colour are not.
    if (!a || !b)
        return a == b;
    return a->isEqual(*b);
}

QString Color::description() const
{
    // A named colour shows its name in place of its components, as in "NSNamedColorSpace System
    // textColor". Passing all three texts to one arg() call keeps a % sign inside a name from
    // being taken for a placeholder.
    if (_space == NamedColorSpace)
        return QStringLiteral("%1 %2 %3").arg(_space, _catalog, _name);
    QString text = _space;
    for (double component : _components)
        text += QLatin1Char(' ') + shortestNumberString(component);
    return text;
}

} // namespace platform

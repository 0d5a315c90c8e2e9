// Colours with a colour-space name and components, alpha last.
//
// Colours are immutable and shared: graphics compare them as objects
// (isSameObject) in their setters and by value (isEqual) elsewhere.
// Calibrated and device spaces hold the same numbers; there is no colour
// management. Named colours belong to a catalogue and resolve to device RGB.
#pragma once

#include <QColor>
#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

namespace platform {

extern const QString CalibratedWhiteColorSpace; // "NSCalibratedWhiteColorSpace"
extern const QString CalibratedRGBColorSpace; // "NSCalibratedRGBColorSpace"
extern const QString DeviceWhiteColorSpace; // "NSDeviceWhiteColorSpace"
extern const QString DeviceRGBColorSpace; // "NSDeviceRGBColorSpace"
extern const QString DeviceCMYKColorSpace; // "NSDeviceCMYKColorSpace"
extern const QString NamedColorSpace; // "NSNamedColorSpace"
extern const QString PatternColorSpace; // "NSPatternColorSpace"

extern const QString SystemColorCatalog; // "System"

class Color;
using ColorRef = std::shared_ptr<const Color>;

class Color : public std::enable_shared_from_this<Color> {
public:
    static ColorRef colorWithCalibratedRed(double red, double green, double blue, double alpha);
    static ColorRef colorWithDeviceRed(double red, double green, double blue, double alpha);
    static ColorRef colorWithCalibratedWhite(double white, double alpha);
    static ColorRef colorWithDeviceWhite(double white, double alpha);
    static ColorRef colorWithDeviceCyan(
        double cyan, double magenta, double yellow, double black, double alpha);
    // A colour of a component space (white, RGB or CMYK, calibrated or device);
    // nullptr for another name or a component count that does not fit the space.
    static ColorRef colorWithColorSpaceName(const QString& name, const QList<double>& components);
    // A named colour of a built-in catalogue; nullptr when there is none of that name.
    static ColorRef colorWithCatalogName(const QString& catalog, const QString& name);

    // Stock colours; each call gives the same object.
    static ColorRef blackColor();
    static ColorRef whiteColor();
    static ColorRef clearColor();
    static ColorRef grayColor();
    static ColorRef lightGrayColor();
    static ColorRef darkGrayColor();
    static ColorRef redColor();
    static ColorRef greenColor();
    static ColorRef blueColor();
    static ColorRef yellowColor();
    static ColorRef cyanColor();
    static ColorRef magentaColor();
    static ColorRef orangeColor();
    static ColorRef brownColor();
    static ColorRef purpleColor();
    // System colours: named colours of the "System" catalogue.
    static ColorRef selectedControlColor();
    static ColorRef selectedTextBackgroundColor();
    static ColorRef keyboardFocusIndicatorColor();
    static ColorRef alternateSelectedControlColor();
    static ColorRef controlColor();
    static ColorRef windowBackgroundColor();
    static ColorRef textColor();
    static ColorRef textBackgroundColor();
    static ColorRef knobColor();
    static ColorRef shadowColor();
    static ColorRef highlightColor();
    static ColorRef gridColor();

    const QString& colorSpaceName() const { return _space; }
    // The components in the space's order, alpha last; for a named colour the
    // device RGB components it resolves to.
    const QList<double>& components() const { return _components; }
    qsizetype numberOfComponents() const { return _components.size(); }
    // Catalogue and colour name of a named colour, empty otherwise.
    const QString& catalogNameComponent() const { return _catalog; }
    const QString& colorNameComponent() const { return _name; }

    // The colour in another space; the receiver itself when it is in that space
    // already, nullptr when the space is not one of the component spaces.
    ColorRef colorUsingColorSpaceName(const QString& name) const;

    // Components of the colour converted to the family of each accessor.
    double redComponent() const;
    double greenComponent() const;
    double blueComponent() const;
    double whiteComponent() const;
    double cyanComponent() const;
    double magentaComponent() const;
    double yellowComponent() const;
    double blackComponent() const;
    double alphaComponent() const;

    // The same colour with another alpha (a named colour becomes device RGB).
    ColorRef colorWithAlphaComponent(double alpha) const;
    // Calibrated RGB mixing of the receiver and fraction (0 to 1) of other;
    // nullptr when either cannot be converted.
    ColorRef blendedColorWithFraction(double fraction, const ColorRef& other) const;

    // For painting: RGB with components clipped to 0-1.
    QColor toQColor() const;
    static ColorRef fromQColor(const QColor& color); // calibrated RGB

    // Same space and components (and, for named colours, catalogue and name).
    bool isEqual(const Color& other) const;
    // Null-safe forms for stored references.
    static bool isEqual(const ColorRef& a, const ColorRef& b);
    static bool isSameObject(const ColorRef& a, const ColorRef& b) { return a == b; }

    // "<space> c1 c2 ... alpha" (or "<space> <catalog> <name>") for logs and tests.
    QString description() const;

private:
    struct Private { };

public:
    Color(Private, QString space, QList<double> components, QString catalog = {}, QString name = {});

private:
    static ColorRef make(QString space, QList<double> components);
    static ColorRef systemColor(const QString& name);
    QList<double> rgba() const;

    QString _space;
    QList<double> _components;
    QString _catalog;
    QString _name;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::ColorRef)

// A font by the platform's name and a size in points, resolved to an installed
// family through fontconfig. Resolution never fails: a family that is not
// installed falls back to fontconfig's match for it, and that to the default
// family. Sizes are points, drawn as one unit each (lay out and paint on
// devices of 72 dots per inch, or use the raw font, whose pixel size is the
// point size). Metrics follow the platform's signs: the descender and the
// underline position are negative below the baseline.
#pragma once

#include "platform/foundation/FontDescriptor.h"

#include <QFont>
#include <QRawFont>
#include <QString>
#include <QVariant>

#include <memory>

namespace platform {

class Font {
public:
    // The user font: Helvetica, 12 points.
    Font();
    explicit Font(const FontDescriptor& descriptor);
    // A size of 0 or below (or not a number) takes the user font size, 12.
    static Font fontWithName(const QString& name, double size);
    // The font of an NSFont attribute value; the user font when there is none.
    static Font fontFromAttributeValue(const QVariant& value);

    static Font userFontOfSize(double size); // "Helvetica"
    static Font userFixedPitchFontOfSize(double size); // "Monaco", 10 by default
    static Font systemFontOfSize(double size); // "LucidaGrande", the desktop's family
    static Font boldSystemFontOfSize(double size); // "LucidaGrande-Bold"
    static Font labelFontOfSize(double size); // the system font, 10 by default
    static double systemFontSize() { return 13; }
    static double smallSystemFontSize() { return 11; }
    static double labelFontSize() { return 10; }

    // The name as asked for, which archives keep; the family actually used.
    const QString& fontName() const;
    QString familyName() const;
    double pointSize() const;
    FontDescriptor descriptor() const { return { fontName(), pointSize() }; }
    QVariant attributeValue() const { return QVariant::fromValue(descriptor()); }
    Font fontWithSize(double size) const { return fontWithName(fontName(), size); }
    bool isBold() const;
    bool isItalic() const;
    bool isFixedPitch() const;

    double ascender() const;
    double descender() const;
    double leading() const;
    double xHeight() const;
    double capHeight() const;
    double underlinePosition() const;
    double underlineThickness() const;
    // Ascender - descender + leading: the height of a line set in this font alone.
    double defaultLineHeight() const;

    // For layout on a 72 dots per inch device, with hinting off.
    const QFont& qfont() const;
    // At a pixel size equal to the point size.
    const QRawFont& rawFont() const;

    friend bool operator==(const Font& a, const Font& b) { return a.descriptor() == b.descriptor(); }

private:
    struct Data;
    explicit Font(std::shared_ptr<const Data> data);
    static std::shared_ptr<const Data> data(const QString& name, double size);

    std::shared_ptr<const Data> _d;
};

} // namespace platform

// TrueType font data made from glyph outlines, for faces whose own font
// data cannot be embedded (Type 1 fonts): curves become quadratic splines
// within a font unit, glyph numbers stay those of the face, and glyphs not
// given stay empty.
#pragma once

#include <QByteArray>
#include <QPainterPath>

#include <map>

namespace platform {

class OutlineTrueTypeFont {
public:
    struct Glyph {
        QPainterPath outline; // font units, y up
        double advance = 0; // font units
    };
    // The font file of the glyphs (by glyph number) at unitsPerEm units an em.
    static QByteArray fontData(
        const std::map<quint32, Glyph>& glyphs, int unitsPerEm, int ascent, int descent);
    // One glyph's entry of the glyf table (empty for a glyph without contours).
    static QByteArray glyphData(const QPainterPath& outline, QRect* bounds, int* points, int* contours);
};

} // namespace platform

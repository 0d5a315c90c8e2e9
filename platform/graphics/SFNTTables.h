// Reading and assembling the tables of TrueType and OpenType font data:
// big-endian fields, TrueType outlines cut down to a set of glyphs, and a
// font file put together from its tables.
#pragma once

#include <QByteArray>

#include <set>
#include <utility>
#include <vector>

namespace platform {

class SFNTTables {
public:
    static quint16 u16(const QByteArray& table, qsizetype offset);
    static quint32 u32(const QByteArray& table, qsizetype offset);
    static qint16 s16(const QByteArray& table, qsizetype offset) { return qint16(u16(table, offset)); }
    static void setU16(QByteArray& table, qsizetype offset, quint16 value);
    static void setU32(QByteArray& table, qsizetype offset, quint32 value);

    // The glyf and loca tables keeping only the glyphs wanted (glyph 0 and the
    // parts of composite glyphs besides), all glyph numbers unchanged; loca
    // comes back in the long form. False when the tables do not fit together.
    static bool subsetOutlines(const QByteArray& glyf, const QByteArray& loca, bool longLoca, int glyphCount,
        std::set<quint32> wanted, QByteArray& newGlyf, QByteArray& newLoca);

    // A font file of the tables (tag, data), "OTTO" for CFF outlines.
    static QByteArray assemble(std::vector<std::pair<QByteArray, QByteArray>> tables, bool cff);
};

} // namespace platform

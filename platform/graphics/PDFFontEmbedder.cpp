// Composite fonts of a PDF made from the faces text was set in.
#include "platform/graphics/PDFFontEmbedder.h"

#include "platform/graphics/OutlineTrueTypeFont.h"
#include "platform/graphics/PDFObjectWriter.h"
#include "platform/graphics/SFNTTables.h"

#include <QString>

#include <cmath>
#include <set>

namespace platform {

namespace {

// Collects the faces and glyphs that text uses and writes them as composite PDF fonts whose codes
// are glyph numbers. faceIndex gives the sizes of a face one common index, useGlyph records a
// glyph and returns its width, and writeFonts later writes a font file, descriptor, widths and
// character map for each face in use. The used map ties these together: its keys select glyphs and
// widths, its values hold the characters, which writeFace fills in. Glyphs must therefore be
// recorded before writeFonts runs.
QByteArray fontTable(const QRawFont& font, const char* tag)
{
    return font.fontTable(tag);
}

// The PostScript-style name of a face: letters and digits of the family, a
// hyphen, those of the style.
QByteArray postScriptName(const QRawFont& font)
{
    // Spaces and punctuation must go because the result is put into PDF names without escaping:
    // "My Font" with style "Bold" becomes MyFont-Bold.
    const auto clean = [](const QString& text) {
        QByteArray out;
        for (const QChar c : text)
            if (c.unicode() < 0x80 && (c.isLetterOrNumber()))
                out += char(c.unicode());
        return out;
    };
    QByteArray name = clean(font.familyName());
    // A family name without a single ASCII letter or digit leaves nothing, and a name must not be
    // empty.
    if (name.isEmpty())
        name = "Font";
    const QByteArray style = clean(font.styleName());
    return style.isEmpty() ? name : name + "-" + style;
}

QByteArray hex4(quint32 value)
{
    return QByteArray::number(value & 0xffff, 16).rightJustified(4, '0').toUpper();
}

// Characters beyond the basic plane come out as a surrogate pair of eight digits. The ligature
// U+FB01 becomes 00660069, the letters f and i.
QByteArray utf16Hex(char32_t character)
{
    QString text = QString::fromUcs4(&character, 1);
    // A ligature stands for its letters, so that the words it is in are found.
    if (text.size() == 1 && text.front().decompositionTag() == QChar::Compat && character >= 0xfb00
        && character <= 0xfb06)
        text = text.normalized(QString::NormalizationForm_KD);
    QByteArray out;
    for (const QChar c : text)
        out += hex4(c.unicode());
    return out;
}

// Glyphs whose character is still 0 are left out, as there is no text to give for them.
QByteArray toUnicodeCMap(const std::map<quint32, char32_t>& used)
{
    QByteArray cmap = "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                      "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
    std::vector<std::pair<quint32, char32_t>> mapped;
    for (const auto& [glyph, character] : used)
        if (character != 0)
            mapped.emplace_back(glyph, character);
    // A CMap block may hold at most 100 entries, so 250 glyphs are written as blocks of 100, 100
    // and 50.
    for (size_t at = 0; at < mapped.size(); at += 100) {
        const size_t end = std::min(mapped.size(), at + 100);
        cmap += QByteArray::number(qsizetype(end - at)) + " beginbfchar\n";
        for (size_t i = at; i < end; ++i)
            cmap += "<" + hex4(mapped[i].first) + "><" + utf16Hex(mapped[i].second) + ">\n";
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
    return cmap;
}

} // namespace

QByteArray PDFFontEmbedder::resourceName(int index)
{
    return "F" + QByteArray::number(index);
}

// Looks first for an equal raw font, then for the same face under its key, which does not contain
// the size. Returns -1 for a face that cannot be loaded, and remembers that too; such an index
// must not reach useGlyph. Once _seen is full, further fonts are still found through the key.
int PDFFontEmbedder::faceIndex(const QRawFont& font)
{
    for (const auto& [seen, index] : _seen)
        if (seen == font)
            return index;
    Face face;
    face.font = font;
    // The zero bytes keep neighbouring parts from running together. The head table, with its
    // checksum and dates, tells apart different fonts that share a name.
    face.key = font.familyName().toUtf8() + '\0' + font.styleName().toUtf8() + '\0'
        + QByteArray::number(font.weight()) + '\0' + QByteArray::number(int(font.style())) + '\0'
        + fontTable(font, "head");
    int index = -1;
    if (const auto found = _byKey.constFind(face.key); found != _byKey.cend()) {
        index = *found;
    } else if (loadFace(face)) {
        // Taken before push_back, so it is the position the face is about to get.
        index = int(_faces.size());
        _byKey.insert(face.key, index);
        _faces.push_back(std::move(face));
    }
    // Faces are few, the sizes of one face many: the list stays short.
    if (_seen.size() < 256)
        _seen.emplace_back(font, index);
    return index;
}

bool PDFFontEmbedder::loadFace(Face& face) const
{
    if (!face.font.isValid())
        return false;
    face.unitsPerEm = int(std::lround(face.font.unitsPerEm()));
    if (face.unitsPerEm <= 0)
        return false;
    // At this size one pixel equals one font unit, so the paths and metrics read from the font
    // later are in font units.
    face.font.setPixelSize(face.unitsPerEm);
    // 54 and 36 bytes are the full lengths of these tables, so the fixed offsets read and set in
    // head later lie within it. A face that lacks the needed tables has its outlines drawn
    // instead.
    const bool tables = fontTable(face.font, "head").size() >= 54 && fontTable(face.font, "hhea").size() >= 36
        && !fontTable(face.font, "hmtx").isEmpty();
    if (tables && !fontTable(face.font, "glyf").isEmpty() && !fontTable(face.font, "loca").isEmpty())
        face.outlines = Outlines::TrueType;
    else if (tables && !fontTable(face.font, "CFF ").isEmpty())
        face.outlines = Outlines::CFF;
    else
        face.outlines = Outlines::Drawn;
    return true;
}

// The index must come from faceIndex and not be -1. A glyph is recorded and measured on first use;
// afterwards the stored width is returned.
double PDFFontEmbedder::useGlyph(int index, quint32 glyph)
{
    Face& face = _faces[size_t(index)];
    if (const auto found = face.advances.constFind(glyph); found != face.advances.cend())
        return *found;
    // 0 means that no character is known yet; writeFace looks for one.
    face.used.emplace(glyph, 0);
    // Tenths of a unit: the same value goes into the widths, so that a reader
    // places glyphs as the position corrections assume.
    const QList<QPointF> advances
        = face.font.advancesForGlyphIndexes(QList<quint32> { glyph }, QRawFont::UseDesignMetrics);
    const double units = advances.isEmpty() ? 0 : advances.front().x();
    // In thousandths of an em with one decimal: an advance of 1229 at 2048 units per em gives
    // 6000.98, rounded to 6001, hence 600.1.
    const double value = std::round(units * 10000.0 / face.unitsPerEm) / 10.0;
    face.advances.insert(glyph, value);
    return value;
}

QByteArray PDFFontEmbedder::writeFonts(PDFObjectWriter& writer)
{
    QByteArray entries;
    // A face without recorded glyphs is skipped, but the others keep their index in the name,
    // since page content already refers to them by it.
    for (size_t i = 0; i < _faces.size(); ++i) {
        if (_faces[i].used.empty())
            continue;
        const int object = writer.reserveObject();
        writeFace(writer, _faces[i], object, int(i));
        entries += "/" + resourceName(int(i)) + " " + QByteArray::number(object) + " 0 R";
    }
    return entries;
}

// Chooses by the kind of outline: CFF tables are passed on whole, drawn outlines become a new
// TrueType font, and TrueType outlines are reduced to the used glyphs.
QByteArray PDFFontEmbedder::fontFile(Face& face) const
{
    const QRawFont& font = face.font;
    if (face.outlines == Outlines::CFF) {
        std::vector<std::pair<QByteArray, QByteArray>> tables;
        for (const char* tag : { "CFF ", "head", "hhea", "hmtx", "maxp", "cmap", "OS/2", "name", "post" })
            if (QByteArray table = fontTable(font, tag); !table.isEmpty())
                tables.emplace_back(tag, std::move(table));
        return SFNTTables::assemble(std::move(tables), true);
    }
    if (face.outlines == Outlines::Drawn) {
        std::map<quint32, OutlineTrueTypeFont::Glyph> glyphs;
        // Glyph paths have y pointing down, font outlines y pointing up.
        const QTransform upright(1, 0, 0, -1, 0, 0);
        for (const auto& entry : face.used) {
            const QList<QPointF> advances
                = font.advancesForGlyphIndexes(QList<quint32> { entry.first }, QRawFont::UseDesignMetrics);
            glyphs[entry.first] = { upright.map(font.pathForGlyph(entry.first)),
                advances.isEmpty() ? 0 : advances.front().x() };
        }
        // QRawFont gives the descent as a positive distance, whereas the font table wants it
        // negative below the baseline.
        return OutlineTrueTypeFont::fontData(
            glyphs, face.unitsPerEm, int(std::lround(font.ascent())), -int(std::lround(font.descent())));
    }
    // TrueType outlines cut down to the glyphs used.
    QByteArray head = fontTable(font, "head");
    const QByteArray maxp = fontTable(font, "maxp");
    std::set<quint32> wanted;
    for (const auto& entry : face.used)
        wanted.insert(entry.first);
    QByteArray glyf, loca;
    // Offset 50 of head tells whether loca has long offsets, and offset 4 of maxp is the glyph
    // count. If the outlines cannot be reduced, both tables are embedded whole and head keeps its
    // format; otherwise head is switched to long offsets for the new loca.
    if (!SFNTTables::subsetOutlines(fontTable(font, "glyf"), fontTable(font, "loca"),
            SFNTTables::s16(head, 50) == 1, SFNTTables::u16(maxp, 4), wanted, glyf, loca)) {
        glyf = fontTable(font, "glyf");
        loca = fontTable(font, "loca");
    } else {
        SFNTTables::setU16(head, 50, 1);
    }
    // The old checksum adjustment was computed over the original file and no longer fits; the head
    // table's own checksum is defined with this field at 0.
    SFNTTables::setU32(head, 8, 0);
    // hmtx and maxp are taken over whole, which fits only because glyph numbers stay unchanged.
    std::vector<std::pair<QByteArray, QByteArray>> tables { { "head", head },
        { "hhea", fontTable(font, "hhea") }, { "maxp", maxp }, { "hmtx", fontTable(font, "hmtx") },
        { "loca", loca }, { "glyf", glyf } };
    // Instructions in the glyphs rely on these tables, so they are included where the face has
    // them.
    for (const char* tag : { "cvt ", "fpgm", "prep" })
        if (QByteArray table = fontTable(font, tag); !table.isEmpty())
            tables.emplace_back(tag, std::move(table));
    return SFNTTables::assemble(std::move(tables), false);
}

// Finds the characters of the used glyphs, then writes the font file, descriptor, descendant font
// and character map, and finally the font itself under the number writeFonts reserved. Each object
// is written after those it refers to, whose numbers it needs.
void PDFFontEmbedder::writeFace(PDFObjectWriter& writer, Face& face, int fontObject, int index)
{
    const QRawFont& font = face.font;
    // The characters: the lowest of the basic plane that the face maps to each glyph.
    QString plane;
    // Surrogates are left out because they are not characters by themselves; 63456 code units
    // remain.
    for (char32_t c = 0x20; c < 0x10000; ++c)
        if (c < 0xd800 || c > 0xdfff)
            plane.append(QChar(char16_t(c)));
    QList<quint32> glyphs(plane.size());
    int glyphCount = int(plane.size());
    // plane is in ascending order and only a value of 0 is replaced, so the lowest character wins:
    // a glyph shared by U+0020 and U+00A0 is recorded as U+0020. Glyphs that no single character
    // maps to keep 0.
    if (font.glyphIndexesForChars(plane.constData(), int(plane.size()), glyphs.data(), &glyphCount)) {
        for (int i = 0; i < glyphCount && i < plane.size(); ++i)
            if (const auto found = face.used.find(glyphs[i]); found != face.used.end() && found->second == 0)
                found->second = plane[i].unicode();
    }

    // Descriptor values are in thousandths of an em: an ascent of 1900 at 2048 units per em is
    // written as 928.
    const double scale = 1000.0 / face.unitsPerEm;
    const auto scaled = [&](double units) { return QByteArray::number(qRound(units * scale)); };
    QRectF bounds;
    for (const auto& entry : face.used)
        bounds |= font.pathForGlyph(entry.first).boundingRect();
    // The paths have y down, so the negated bottom is the lower edge and comes first.
    const QByteArray bbox = "[" + scaled(bounds.left()) + " " + scaled(-bounds.bottom()) + " "
        + scaled(bounds.right()) + " " + scaled(-bounds.top()) + "]";
    const bool cff = face.outlines == Outlines::CFF;
    const QByteArray file = fontFile(face);

    const QByteArray baseName = QByteArray(6 - std::min<qsizetype>(6, QByteArray::number(index).size()), 'A')
        + QByteArray::number(index) + "+" + postScriptName(font);
    const int fileObject = writer.reserveObject();
    // Length1 is the size of the TrueType data before any stream encoding; OpenType data is marked
    // by its subtype instead.
    writer.writeStream(fileObject,
        cff ? QByteArray("/Subtype/OpenType") : "/Length1 " + QByteArray::number(file.size()), file);

    const int descriptorObject = writer.reserveObject();
    writer.writeObject(descriptorObject,
        "<</Type/FontDescriptor/FontName/" + baseName + "/Flags 4/FontBBox" + bbox + "/ItalicAngle 0/Ascent "
            + scaled(font.ascent()) + "/Descent " + scaled(-font.descent()) + "/CapHeight "
            + scaled(font.capHeight()) + "/StemV 80" + (cff ? "/FontFile3 " : "/FontFile2 ")
            + QByteArray::number(fileObject) + " 0 R>>");

    // Each entry is a glyph number with its own one-element array, such as 36[600.1]. The values
    // are those useGlyph returned, so the widths agree with the positions computed while painting.
    QByteArray widths = "[";
    for (const auto& entry : face.used)
        widths += QByteArray::number(entry.first) + "[" + QByteArray::number(face.advances.value(entry.first))
            + "]";
    widths += "]";
    const int cidObject = writer.reserveObject();
    // For TrueType outlines the identity map makes a code select the glyph of the same number.
    writer.writeObject(cidObject,
        "<</Type/Font/Subtype/" + QByteArray(cff ? "CIDFontType0" : "CIDFontType2") + "/BaseFont/" + baseName
            + "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor "
            + QByteArray::number(descriptorObject) + " 0 R" + (cff ? "" : "/CIDToGIDMap/Identity") + "/W"
            + widths + ">>");

    const int unicodeObject = writer.reserveObject();
    writer.writeStream(unicodeObject, {}, toUnicodeCMap(face.used));
    writer.writeObject(fontObject,
        "<</Type/Font/Subtype/Type0/BaseFont/" + baseName + "/Encoding/Identity-H/DescendantFonts["
            + QByteArray::number(cidObject) + " 0 R]/ToUnicode " + QByteArray::number(unicodeObject)
            + " 0 R>>");
}

} // namespace platform

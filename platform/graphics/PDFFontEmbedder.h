// The fonts of a PDF: each face once, as a composite font whose codes are
// the glyph numbers, with the glyphs used (TrueType outlines cut down to
// them, CFF outlines whole, other faces as TrueType made from the outlines
// of the glyphs used), their widths, and the characters they stand for, so
// that text can be found and copied.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QRawFont>

#include <map>
#include <vector>

namespace platform {

class PDFObjectWriter;

class PDFFontEmbedder {
public:
    // The face's number, or -1 for a font without outlines.
    int faceIndex(const QRawFont& font);
    // "F<index>", the name in the page resources.
    static QByteArray resourceName(int index);
    // Notes the glyph as used; returns its advance in thousandths of an em.
    double useGlyph(int index, quint32 glyph);

    // Writes every face used; returns the entries of the resources' /Font dictionary.
    QByteArray writeFonts(PDFObjectWriter& writer);

private:
    enum class Outlines { TrueType, CFF, Drawn };
    struct Face {
        QRawFont font; // at a size of one unit a font unit
        QByteArray key;
        Outlines outlines = Outlines::Drawn;
        int unitsPerEm = 1000;
        QHash<quint32, double> advances;
        std::map<quint32, char32_t> used; // glyph -> character, filled when written
    };
    bool loadFace(Face& face) const;
    QByteArray fontFile(Face& face) const;
    void writeFace(PDFObjectWriter& writer, Face& face, int fontObject, int index);

    std::vector<std::pair<QRawFont, int>> _seen;
    QHash<QByteArray, int> _byKey;
    std::vector<Face> _faces;
};

} // namespace platform

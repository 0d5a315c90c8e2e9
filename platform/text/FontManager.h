// The installed fonts as fontconfig lists them: each family once by its first
// family name, and a family's faces once each (one face often comes as
// OpenType and as Type 1) with the PostScript name that Font::fontWithName
// resolves to that very face. Converts fonts to a family, a face or a size,
// and keeps the shared selected font.
#pragma once

#include "platform/text/Font.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

enum FontTraitMask : unsigned {
    ItalicFontMask = 0x1,
    BoldFontMask = 0x2,
    ExpandedFontMask = 0x20,
    CondensedFontMask = 0x40,
    FixedPitchFontMask = 0x400,
};

// One face of a family: the PostScript name, the first style name ("DejaVu
// Sans" lists "Condensed Bold" beside "Bold"), the weight on the platform's
// scale of 0 to 15 (5 regular, 9 bold) and the traits (oblique is italic).
struct FontMember {
    QString fontName;
    QString faceName;
    int weight = 5;
    unsigned traits = 0;
    // fontconfig's width: 100 normal, below condensed, above expanded.
    int width = 100;

    friend bool operator==(const FontMember&, const FontMember&) = default;
};

class FontManager {
public:
    static FontManager& sharedFontManager();

    // In fontconfig's order; callers sort as they show them.
    const QStringList& availableFontFamilies();
    // Regular widths first, then by weight and slant; empty for a family not installed.
    QList<FontMember> availableMembersOfFontFamily(const QString& family);
    // The face of a PostScript name, and its family.
    std::optional<FontMember> memberWithFontName(const QString& fontName, QString* family = nullptr);

    // The family a font names: its face's family for a PostScript name, else
    // the family part of its name, installed or not.
    QString familyNameOfFont(const Font& font);
    // The face name of the font's face, else of its family's first face; empty
    // for a family not installed.
    QString faceNameOfFont(const Font& font);

    // The face of the family nearest the font's weight, slant and width, in its size.
    std::optional<Font> convertFontToFamily(const Font& font, const QString& family);
    // The face of that PostScript name in the font's size.
    std::optional<Font> convertFontToFace(const Font& font, const QString& fontName);
    Font convertFontToSize(const Font& font, double size) const { return font.fontWithSize(size); }

    std::optional<Font> selectedFont() const { return _selectedFont; }
    bool selectedFontIsMultiple() const { return _selectedFontIsMultiple; }
    void setSelectedFont(const Font& font, bool isMultiple);

    // A platform weight as a CSS weight (100 thin, 400 regular, 700 bold, 900 black).
    static int cssWeight(int weight);

private:
    FontManager() = default;
    void load();
    // The weight, traits and width of any font, by its face or by its name.
    FontMember memberOfFont(const Font& font);
    struct FontNames {
        QString family;
        QString face;
    };
    // Kept per font name: panels ask for every run of long texts.
    const FontNames& namesOfFont(const Font& font);

    bool _loaded = false;
    QStringList _families;
    QHash<QString, QList<FontMember>> _members;
    QHash<QString, QString> _familyOfFontName;
    QHash<QString, FontNames> _namesOfFontName;
    std::optional<Font> _selectedFont;
    bool _selectedFontIsMultiple = false;
};

} // namespace platform

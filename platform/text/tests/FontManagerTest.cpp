/*
 * Checks the shared font manager against the fonts installed on the machine: the families and
 * faces it lists, the lookup of a face by its PostScript name, and conversions between families,
 * faces and sizes. The DejaVu fonts serve as known examples, and fc-list gives an independent list
 * to compare with. To confirm that a name really leads to its face, one test reads the PostScript
 * name out of the font data that would be drawn. The manager is one object for the whole process,
 * so a font selected in one test stays selected afterwards.
 */
#include "platform/text/FontManager.h"
#include "platform/text/Font.h"

#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace platform;

namespace {

FontManager& manager()
{
    return FontManager::sharedFontManager();
}

QStringList faceNames(const QString& family)
{
    QStringList names;
    for (const FontMember& member : manager().availableMembersOfFontFamily(family))
        names << member.faceName;
    return names;
}

// The PostScript name (name ID 6) of an sfnt font's naming table; empty without one.
QString postScriptNameOfRawFont(const QRawFont& font)
{
    // The table starts with a six-byte header: a format word, the number of records at byte 2 and
    // the start of the string storage at byte 4. A shorter table cannot hold even that.
    const QByteArray table = font.fontTable("name");
    if (table.size() < 6)
        return {};
    // Reads a big-endian 16-bit value. The quint8 casts stop bytes from 0x80 up from being
    // sign-extended, and a read past the end gives 0, so a record cut off before its name ID never
    // matches 6.
    const auto u16 = [&](qsizetype at) {
        return at + 2 <= table.size() ? (quint8(table[at]) << 8) | quint8(table[at + 1]) : 0;
    };
    const int count = u16(2);
    const int strings = u16(4);
    for (int i = 0; i < count; ++i) {
        // Records are 12 bytes each, so record 2 starts at 6 + 2 * 12 = 30 and its name ID is at
        // byte 36.
        const qsizetype record = 6 + i * 12;
        if (u16(record + 6) != 6)
            continue;
        const int platformId = u16(record);
        const int length = u16(record + 8);
        // The offset in a record counts from the string storage, not from the start of the table.
        const qsizetype offset = strings + u16(record + 10);
        // A string that would run past the table is skipped, and a later record for the same name
        // may still serve.
        if (offset + length > table.size())
            continue;
        const QByteArray bytes = table.mid(offset, length);
        // Platform 1 is Macintosh, which stores one byte per character. The other platforms are
        // read as big-endian UTF-16, so the bytes 0x00 0x44 give "D".
        if (platformId == 1)
            return QString::fromLatin1(bytes);
        QString name;
        // Stopping at c + 1 leaves out a lone last byte if the length is odd.
        for (qsizetype c = 0; c + 1 < bytes.size(); c += 2)
            name += QChar((quint8(bytes[c]) << 8) | quint8(bytes[c + 1]));
        return name;
    }
    return {};
}

} // namespace

TEST(FontManagerTest, FamiliesComeOnceByTheirFirstNameWithoutFoundryCopiesOrAliases)
{
    const QStringList& families = manager().availableFontFamilies();
    // A set drops duplicates, so equal sizes mean that no family is listed twice.
    EXPECT_EQ(QSet<QString>(families.begin(), families.end()).size(), families.size());
    EXPECT_TRUE(families.contains(QStringLiteral("DejaVu Sans")));
    EXPECT_TRUE(families.contains(QStringLiteral("DejaVu Serif")));
    for (const QString& family : families) {
        EXPECT_FALSE(family.contains(QLatin1Char('['))) << family.toStdString();
        EXPECT_FALSE(family.contains(QLatin1Char(','))) << family.toStdString();
    }
    // The first three are generic names, not families. The condensed faces belong to "DejaVu
    // Sans", as the next test shows, so their separate family name must not appear.
    for (const char* alias : { "Monospace", "Sans Serif", "Serif", "DejaVu Sans Condensed" })
        EXPECT_FALSE(families.contains(QString::fromLatin1(alias))) << alias;
}

TEST(FontManagerTest, AFamilyListsEachFaceOnceByItsFirstStyleName)
{
    const QStringList faces = faceNames(QStringLiteral("DejaVu Sans"));
    // The plain face comes first in the list, before the bold, oblique and condensed ones.
    EXPECT_EQ(faces.first(), QStringLiteral("Book"));
    EXPECT_EQ(faces.count(QStringLiteral("Bold")), 1);
    EXPECT_EQ(faces.count(QStringLiteral("Condensed Bold")), 1);
    EXPECT_EQ(QSet<QString>(faces.begin(), faces.end()).size(), faces.size());

    const auto member = manager().memberWithFontName(QStringLiteral("DejaVuSansCondensed-BoldOblique"));
    ASSERT_TRUE(member);
    EXPECT_EQ(member->faceName, QStringLiteral("Condensed Bold Oblique"));
    EXPECT_EQ(member->weight, 9);
    // Masking leaves out other traits the face may have, so the test fails only if one of these
    // three is missing.
    EXPECT_EQ(member->traits & (ItalicFontMask | BoldFontMask | CondensedFontMask),
        unsigned(ItalicFontMask | BoldFontMask | CondensedFontMask));
    EXPECT_TRUE(manager().memberWithFontName(QStringLiteral("DejaVuSansMono"))->traits & FixedPitchFontMask);
    EXPECT_TRUE(manager().availableMembersOfFontFamily(QStringLiteral("No Such Family")).isEmpty());
}

// Every face fc-list shows is listed in its family and, applied by its
// PostScript name, draws in that very face.
TEST(FontManagerTest, EveryInstalledFaceIsListedAndItsFontNameGivesThatFace)
{
    QProcess list;
    // The doubled backslash passes a backslash and an "n" to fc-list, which turns them into the
    // line break itself.
    list.start(QStringLiteral("fc-list"),
        { QStringLiteral("--format"), QStringLiteral("%{family[0]}|%{postscriptname}\\n") });
    ASSERT_TRUE(list.waitForFinished(20000));
    const QStringList lines
        = QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines) {
        const QString family = line.section(QLatin1Char('|'), 0, 0);
        // The section runs to the end of the line, so "DejaVu Sans|DejaVuSans-Bold" gives
        // "DejaVuSans-Bold".
        const QString fontName = line.section(QLatin1Char('|'), 1);
        const QList<FontMember> members = manager().availableMembersOfFontFamily(family);
        const auto listed = std::find_if(
            members.begin(), members.end(), [&](const FontMember& m) { return m.fontName == fontName; });
        // Stops the test here, because the checks below dereference the iterator.
        ASSERT_NE(listed, members.end()) << line.toStdString();

        const Font font = Font::fontWithName(fontName, 12);
        EXPECT_EQ(manager().familyNameOfFont(font), family);
        EXPECT_EQ(manager().faceNameOfFont(font), listed->faceName);
        const QRawFont& raw = font.rawFont();
        // Qt names a family that two foundries ship with the foundry: "C059 [urw]".
        EXPECT_EQ(raw.familyName().remove(QRegularExpression(QStringLiteral(" \\[.*\\]$"))).toStdString(),
            family.toStdString());
        EXPECT_EQ(raw.styleName().toStdString(), listed->faceName.toStdString()) << line.toStdString();
        const QString drawn = postScriptNameOfRawFont(raw);
        // A font without a readable PostScript name in its table cannot be compared this way, so
        // it is passed over.
        if (!drawn.isEmpty())
            EXPECT_EQ(drawn.toStdString(), fontName.toStdString());
    }
}

TEST(FontManagerTest, FontsConvertToAFamilyAFaceAndASize)
{
    const Font boldOblique = Font::fontWithName(QStringLiteral("DejaVuSans-BoldOblique"), 14);
    const auto serif = manager().convertFontToFamily(boldOblique, QStringLiteral("DejaVu Serif"));
    ASSERT_TRUE(serif);
    // The face is matched by its traits and not by its style name: an oblique sans becomes the
    // italic serif.
    EXPECT_EQ(serif->fontName(), QStringLiteral("DejaVuSerif-BoldItalic"));
    EXPECT_EQ(serif->pointSize(), 14);
    const auto condensed = manager().convertFontToFamily(
        Font::fontWithName(QStringLiteral("DejaVuSansCondensed"), 9), QStringLiteral("DejaVu Serif"));
    // The width is carried over too, so a condensed font stays condensed in the new family.
    EXPECT_EQ(condensed->fontName(), QStringLiteral("DejaVuSerifCondensed"));
    EXPECT_FALSE(manager().convertFontToFamily(boldOblique, QStringLiteral("No Such Family")));

    // The face is asked for by its PostScript name, not by a style name such as "ExtraLight".
    const auto face = manager().convertFontToFace(boldOblique, QStringLiteral("DejaVuSans-ExtraLight"));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->fontName(), QStringLiteral("DejaVuSans-ExtraLight"));
    EXPECT_EQ(face->pointSize(), 14);
    EXPECT_FALSE(manager().convertFontToFace(boldOblique, QStringLiteral("NoSuchFace-Bold")));
    EXPECT_EQ(manager().convertFontToSize(boldOblique, 30).fontName(), boldOblique.fontName());
    EXPECT_EQ(manager().convertFontToSize(boldOblique, 30).pointSize(), 30);

    // A design font that is not installed keeps its family's name and has no face.
    const Font missing = Font::fontWithName(QStringLiteral("Zapfino-Bold"), 12);
    EXPECT_EQ(manager().familyNameOfFont(missing), QStringLiteral("Zapfino"));
    EXPECT_EQ(manager().faceNameOfFont(missing), QString());
    // A font named by its family alone counts as that family's plain face.
    EXPECT_EQ(manager().faceNameOfFont(Font::fontWithName(QStringLiteral("DejaVu Sans"), 12)),
        QStringLiteral("Book"));

    // The second argument says whether the selection holds several fonts.
    manager().setSelectedFont(*serif, false);
    EXPECT_EQ(manager().selectedFont()->fontName(), QStringLiteral("DejaVuSerif-BoldItalic"));
    EXPECT_FALSE(manager().selectedFontIsMultiple());
}

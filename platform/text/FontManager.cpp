/*
 * Reads the installed faces from fontconfig once, on first use, and indexes them by family and by
 * PostScript name. Lookups and conversions then work on those tables: a font's name leads to its
 * face, and a conversion picks another face and makes a new Font from its PostScript name. For
 * names that belong to no installed face it falls back on FontNameResolver, which itself asks
 * memberWithFontName() first. Code that reads the tables must have gone through load(), directly
 * or by way of one of the lookups. The selected font is plain state, kept apart from the tables.
 */
#include "platform/text/FontManager.h"

#include "platform/text/FontNameResolver.h"

#include <fontconfig/fontconfig.h>

#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

// Upper bounds of CSS weights (100 thin to 900 black) for each platform weight.
constexpr struct {
    // An exclusive bound. The rows must stay in ascending order, because weightFromCss() takes the
    // first one that fits.
    double cssWeight;
    int weight;
} weightSteps[] = {
    { 150, 1 },
    { 250, 2 },
    { 350, 3 },
    { 375, 4 },
    { 450, 5 },
    { 550, 6 },
    { 650, 8 },
    { 750, 9 },
    { 850, 10 },
};

// 400 is not below 375 but is below 450, so it gives 5; 700 gives 9. From 850 upwards no row fits
// and the result is 11.
int weightFromCss(double cssWeight)
{
    for (const auto& step : weightSteps)
        if (cssWeight < step.cssWeight)
            return step.weight;
    return 11;
}

// Reads the first value of a property that may have several. The string belongs to the pattern, so
// it is copied; a missing property gives an empty string.
QString patternString(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

int patternInteger(FcPattern* pattern, const char* object, int fallback)
{
    int value = fallback;
    // The result code can be ignored: when the property is absent or of another type, value keeps
    // the fallback.
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

FontMember memberFromPattern(FcPattern* pattern)
{
    FontMember member;
    member.fontName = patternString(pattern, FC_POSTSCRIPT_NAME);
    member.faceName = patternString(pattern, FC_STYLE);
    const int fcWeight = patternInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    // fontconfig's own weight scale differs from CSS, so the value is converted first: its bold,
    // 200, becomes 700 and then 9.
    member.weight = weightFromCss(FcWeightToOpenTypeDouble(fcWeight));
    member.width = patternInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    if (patternInteger(pattern, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN)
        member.traits |= ItalicFontMask;
    if (fcWeight >= FC_WEIGHT_BOLD)
        member.traits |= BoldFontMask;
    if (member.width < FC_WIDTH_NORMAL)
        member.traits |= CondensedFontMask;
    else if (member.width > FC_WIDTH_NORMAL)
        member.traits |= ExpandedFontMask;
    // Character-cell fonts rank above FC_MONO and count as fixed pitch; dual-width fonts rank
    // below and do not.
    if (patternInteger(pattern, FC_SPACING, FC_PROPORTIONAL) >= FC_MONO)
        member.traits |= FixedPitchFontMask;
    return member;
}

bool isItalic(const FontMember& member)
{
    return member.traits & ItalicFontMask;
}

// Regular widths first, upright before slanted, the regular weight first.
bool listsBefore(const FontMember& a, const FontMember& b)
{
    const auto key = [](const FontMember& m) {
        // Tuples compare from left to right, and false sorts before true. Upright weights 3, 5 and
        // 9 of normal width therefore list as 5, 3, 9. Widths 75 and 125 are equally far from
        // normal, and the narrower comes first.
        return std::tuple(std::abs(m.width - FC_WIDTH_NORMAL), m.width, isItalic(m), m.weight != 5, m.weight);
    };
    return key(a) < key(b);
}

int distance(const FontMember& a, const FontMember& b)
{
    // A different slant costs 1000, a unit of width 10 and a step of weight 1. For an upright bold
    // of width 100, an upright regular is 4 away, a bold of width 75 is 250 away and a bold italic
    // 1000.
    return (isItalic(a) != isItalic(b)) * 1000 + std::abs(a.width - b.width) * 10
        + std::abs(a.weight - b.weight);
}

} // namespace

FontManager& FontManager::sharedFontManager()
{
    static FontManager manager;
    return manager;
}

void FontManager::load()
{
    if (_loaded)
        return;
    // Set before the work, so a list that fontconfig fails to deliver is not asked for again and
    // the tables stay empty.
    _loaded = true;
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
        FcPatternCreate(), FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SPACING,
            static_cast<char*>(nullptr)),
        FcObjectSetDestroy);
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
    if (!fonts)
        return;
    QSet<QString> seenFontNames;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        const QString family = patternString(font, FC_FAMILY);
        const FontMember member = memberFromPattern(font);
        // Faces without a PostScript name are skipped because the tables identify a face by it. Of
        // several files with the same name, the first one listed is kept.
        if (family.isEmpty() || member.fontName.isEmpty() || seenFontNames.contains(member.fontName))
            continue;
        seenFontNames.insert(member.fontName);
        // Must come before the append below, since operator[] creates the entry and the family
        // would then look already listed.
        if (!_members.contains(family))
            _families.append(family);
        _members[family].append(member);
        _familyOfFontName.insert(member.fontName, family);
    }
    for (QList<FontMember>& members : _members)
        std::stable_sort(members.begin(), members.end(), listsBefore);
}

const QStringList& FontManager::availableFontFamilies()
{
    load();
    return _families;
}

QList<FontMember> FontManager::availableMembersOfFontFamily(const QString& family)
{
    load();
    return _members.value(family);
}

std::optional<FontMember> FontManager::memberWithFontName(const QString& fontName, QString* family)
{
    load();
    const auto found = _familyOfFontName.constFind(fontName);
    // The match is exact, including case. On a miss the caller's family string is left untouched.
    if (found == _familyOfFontName.constEnd())
        return std::nullopt;
    if (family)
        *family = found.value();
    for (const FontMember& member : _members.value(found.value()))
        if (member.fontName == fontName)
            return member;
    return std::nullopt;
}

// The reference points into the hash and may not survive the next insertion, so the callers copy
// the string they need at once. The key is the name alone, as size has no bearing on family or
// face.
const FontManager::FontNames& FontManager::namesOfFont(const Font& font)
{
    const auto found = _namesOfFontName.constFind(font.fontName());
    if (found != _namesOfFontName.constEnd())
        return found.value();
    FontNames names;
    // This call also loads the tables and, on success, fills in the family, so it has to run
    // before _members is read.
    if (!memberWithFontName(font.fontName(), &names.family))
        names.family = FontNameResolver::resolve(font.fontName()).family;
    const QList<FontMember> members = _members.value(names.family);
    for (const FontMember& member : members)
        if (member.fontName == font.fontName())
            names.face = member.faceName;
    // The members are sorted, so the first is the upright regular of normal width where the family
    // has one.
    if (names.face.isEmpty() && !members.isEmpty())
        names.face = members.first().faceName;
    return _namesOfFontName.insert(font.fontName(), names).value();
}

QString FontManager::familyNameOfFont(const Font& font)
{
    return namesOfFont(font).family;
}

QString FontManager::faceNameOfFont(const Font& font)
{
    return namesOfFont(font).face;
}

FontMember FontManager::memberOfFont(const Font& font)
{
    if (const auto member = memberWithFontName(font.fontName()))
        return *member;
    const ResolvedFontName resolved = FontNameResolver::resolve(font.fontName());
    FontMember member;
    member.fontName = font.fontName();
    // QFont weights use the CSS scale, so the resolver's 700 becomes 9. The width keeps its
    // default of 100, as a resolved name carries none.
    member.weight = weightFromCss(resolved.weight);
    if (resolved.italic)
        member.traits |= ItalicFontMask;
    return member;
}

std::optional<Font> FontManager::convertFontToFamily(const Font& font, const QString& family)
{
    const QList<FontMember> members = availableMembersOfFontFamily(family);
    if (members.isEmpty())
        return std::nullopt;
    const FontMember wanted = memberOfFont(font);
    // On a tie min_element() keeps the earlier member, so the sorted order decides: for a wanted
    // weight of 4, a family with 3 and 5 gives 5.
    const auto nearest = std::min_element(members.begin(), members.end(),
        [&](const FontMember& a, const FontMember& b) { return distance(a, wanted) < distance(b, wanted); });
    return Font::fontWithName(nearest->fontName, font.pointSize());
}

std::optional<Font> FontManager::convertFontToFace(const Font& font, const QString& fontName)
{
    if (!memberWithFontName(fontName))
        return std::nullopt;
    return Font::fontWithName(fontName, font.pointSize());
}

int FontManager::cssWeight(int weight)
{
    constexpr int cssWeights[] = { 100, 100, 200, 300, 350, 400, 500, 550, 600, 700, 800, 900 };
    // Clamping keeps the index inside the table, so weights from 11 upwards all give 900: 5 gives
    // 400, 9 gives 700 and 15 gives 900.
    return cssWeights[std::clamp(weight, 0, 11)];
}

void FontManager::setSelectedFont(const Font& font, bool isMultiple)
{
    _selectedFont = font;
    _selectedFontIsMultiple = isMultiple;
}

} // namespace platform

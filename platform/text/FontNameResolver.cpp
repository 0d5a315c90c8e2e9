/*
 * Turns a font name into the family, weight, slant and style hint that a QFont needs. resolve()
 * answers from a cache, and resolveUncached() goes from certain to guessed: an installed face by
 * its PostScript name, then an installed family, then a split of the name into a family and face
 * words. The family that comes out of a split need not be installed; Qt is then left to find a
 * substitute. FontManager calls resolve() for names it does not know, but this code uses just its
 * memberWithFontName(), which does not call back, so the two do not recurse.
 */
#include "platform/text/FontNameResolver.h"

#include "platform/text/FontManager.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <optional>

namespace platform {

namespace {

// The flag recognised means that the whole text was used up by known words, not that one of them
// was found.
struct Face {
    QFont::Weight weight = QFont::Normal;
    bool italic = false;
    bool recognised = false;
};

// Words of a face name, longest first so that "SemiBold" is not read as "Bold".
const QList<std::pair<QString, QFont::Weight>>& weightWords()
{
    static const QList<std::pair<QString, QFont::Weight>> words {
        { QStringLiteral("extrabold"), QFont::ExtraBold },
        { QStringLiteral("ultrabold"), QFont::ExtraBold },
        { QStringLiteral("semibold"), QFont::DemiBold },
        { QStringLiteral("demibold"), QFont::DemiBold },
        { QStringLiteral("extralight"), QFont::ExtraLight },
        { QStringLiteral("ultralight"), QFont::ExtraLight },
        { QStringLiteral("black"), QFont::Black },
        { QStringLiteral("heavy"), QFont::Black },
        { QStringLiteral("bold"), QFont::Bold },
        { QStringLiteral("demi"), QFont::DemiBold },
        { QStringLiteral("medium"), QFont::Medium },
        { QStringLiteral("light"), QFont::Light },
        { QStringLiteral("thin"), QFont::Thin },
    };
    return words;
}

const QStringList& plainFaceWords()
{
    // "psmt" needs no place ahead of "mt": it loses "mt" first and its remaining "ps" at the end,
    // so nothing is left over.
    static const QStringList words { QStringLiteral("regular"), QStringLiteral("roman"),
        QStringLiteral("book"), QStringLiteral("plain"), QStringLiteral("normal"), QStringLiteral("mt"),
        QStringLiteral("psmt"), QStringLiteral("ps") };
    return words;
}

// Reads a face part such as "BoldOblique", "BoldMT", "Bold Italic" or "Roman";
// unknown text leaves recognised false.
Face parseFace(QString text)
{
    Face face;
    // Without case and spaces, "Bold Italic" and "BoldItalic" both become "bolditalic". Removing
    // "italic" and then "bold" leaves nothing, so the face is recognised as bold and italic.
    text = text.toLower().remove(QLatin1Char(' '));
    if (text.isEmpty())
        return face;
    for (const QString& word : { QStringLiteral("italic"), QStringLiteral("oblique") }) {
        if (text.contains(word)) {
            face.italic = true;
            text.remove(word);
        }
    }
    for (const auto& [word, weight] : weightWords()) {
        if (text.contains(word)) {
            face.weight = weight;
            text.remove(word);
            // One weight word is taken. A second one stays in the text and makes the face
            // unrecognised, as "Bold Light" does.
            break;
        }
    }
    for (const QString& word : plainFaceWords())
        text.remove(word);
    // So short a word is compared with the whole remainder, because searching for it inside the
    // text would also hit unrelated words. "BoldIt" arrives here as "it".
    if (text == QLatin1String("it")) {
        face.italic = true;
        text.clear();
    }
    face.recognised = text.isEmpty();
    return face;
}

bool isInstalledFamily(const QString& family, QString* installed)
{
    // The list is read once, so families installed while the program runs are not found here. Case
    // is ignored and the caller gets the installed spelling: "arial" gives "Arial".
    static const QStringList families = QFontDatabase::families();
    for (const QString& candidate : families) {
        if (candidate.compare(family, Qt::CaseInsensitive) == 0) {
            *installed = candidate;
            return true;
        }
    }
    return false;
}

// "TimesNewRoman" -> "Times New Roman"; "ArialMT" -> "Arial".
QString familyFromPostScriptName(QString family)
{
    static const QRegularExpression suffix(QStringLiteral("(PSMT|MT|PS)$"));
    family.remove(suffix);
    static const QRegularExpression camel(QStringLiteral("([a-z])([A-Z])"));
    QString spaced = family;
    spaced.replace(camel, QStringLiteral("\\1 \\2"));
    QString installed;
    // The spaced form is a guess and is used only when such a family is installed; otherwise the
    // name goes back unspaced, without its suffix.
    if (spaced != family && isInstalledFamily(spaced, &installed))
        return installed;
    return family;
}

QFont::StyleHint styleHintForFamily(const QString& family)
{
    const QString lower = family.toLower();
    // Fixed-pitch words are tested first, so "DejaVu Sans Mono" is a typewriter face. In the next
    // loop the test for "sans" keeps "Sans Serif" from matching "serif".
    for (const char* word : { "courier", "mono", "typewriter", "consol", "menlo", "monaco" }) {
        if (lower.contains(QLatin1String(word)))
            return QFont::TypeWriter;
    }
    for (const char* word : { "times", "serif", "georgia", "palatino", "garamond", "roman", "book" }) {
        if (lower.contains(QLatin1String(word)) && !lower.contains(QLatin1String("sans")))
            return QFont::Serif;
    }
    return QFont::SansSerif;
}

// Splits "Family-Face" or "Family Face Words" into a family and a face. Of
// the word splits, one whose family is installed wins; otherwise the longest
// face that names a weight or a slant.
std::pair<QString, Face> splitName(const QString& name)
{
    const qsizetype dash = name.lastIndexOf(QLatin1Char('-'));
    // A dash in first place would leave an empty family. "Helvetica-BoldOblique" splits into
    // Helvetica with a bold italic face; when the part after the last dash is not a face, the word
    // split is tried.
    if (dash > 0) {
        const Face face = parseFace(name.mid(dash + 1));
        if (face.recognised)
            return { name.left(dash), face };
    }
    const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::optional<std::pair<QString, Face>> styled;
    // The family starts with one word and grows, so the longest face is tried first. For "Gill
    // Sans Light Italic", "Sans Light Italic" leaves "sans" over and fails, then "Light Italic" is
    // recognised with the family "Gill Sans".
    for (qsizetype keep = 1; keep < words.size(); ++keep) {
        const Face face = parseFace(words.mid(keep).join(QLatin1Char(' ')));
        if (!face.recognised)
            continue;
        const QString family = words.mid(0, keep).join(QLatin1Char(' '));
        QString installed;
        if (isInstalledFamily(family, &installed))
            return { installed, face };
        // A plain face word is too weak to split on unless the rest is installed. Otherwise "Times
        // New Roman" would lose "Roman" wherever "Times New" is not a family.
        if (!styled && (face.weight != QFont::Normal || face.italic))
            styled = std::pair { family, face };
    }
    return styled.value_or(std::pair { name, Face { QFont::Normal, false, true } });
}

bool isSystemFontName(const QString& family)
{
    return family.startsWith(QLatin1String(".LucidaGrande")) || family == QLatin1String("LucidaGrande")
        || family == QLatin1String("Lucida Grande") || family == QLatin1String(".SFNSText");
}

} // namespace

QString FontNameResolver::systemFamily()
{
    static const QString family = [] {
        const QString general = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        return general.isEmpty() ? QFont().defaultFamily() : general;
    }();
    return family;
}

ResolvedFontName FontNameResolver::resolve(const QString& name)
{
    static QHash<QString, ResolvedFontName> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return found.value();
    const ResolvedFontName resolved = resolveUncached(name);
    cache.insert(name, resolved);
    return resolved;
}

ResolvedFontName FontNameResolver::resolveUncached(const QString& name)
{
    const QString trimmed = name.trimmed();
    QString installed;
    if (trimmed.isEmpty())
        return { systemFamily(), QFont::Normal, false, QFont::SansSerif, {} };
    QString faceFamily;
    // An exact face comes first because it alone supplies a style name, with which Font can ask Qt
    // for that very face.
    if (const auto member = FontManager::sharedFontManager().memberWithFontName(trimmed, &faceFamily)) {
        return { faceFamily, QFont::Weight(FontManager::cssWeight(member->weight)),
            bool(member->traits & ItalicFontMask), styleHintForFamily(faceFamily), member->faceName };
    }
    // Has to precede the split: an installed "Arial Black" is a family of its own and would
    // otherwise become Arial in a black weight.
    if (isInstalledFamily(trimmed, &installed))
        return { installed, QFont::Normal, false, styleHintForFamily(installed), {} };
    auto [family, face] = splitName(trimmed);
    // Tested after the split, so that "LucidaGrande-Bold" becomes the system family and keeps its
    // bold weight.
    if (isSystemFontName(family))
        family = systemFamily();
    else if (!isInstalledFamily(family, &installed))
        family = familyFromPostScriptName(family);
    else
        family = installed;
    return { family, face.weight, face.italic, styleHintForFamily(family), {} };
}

} // namespace platform

// The queries and the search of YTVellumarkController: the lists and grids of
// kits, artists, kit types, image types and pictures.
#include "vellumark-gui/YTVellumarkController.h"

#include "vellumark-gui/YTBundle.h"
#include "vellumark-gui/YTImageBrowserView.h"
#include "vellumark-gui/YTSearchText.h"
#include "vellumark-gui/YTVellumarkModel.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Uuid.h"
#include "platform/store/TextFolding.h"

#include <QScopeGuard>

#include <algorithm>
#include <tuple>

using platform::Predicate;
using platform::SortDescriptor;
using platform::StoredObjectList;

namespace {

// Turns the controller's current selection into store queries and runs the search that fills its
// grids. Small predicate helpers are combined into one condition, fetch() runs it, and the result
// comes back as records or as sorted text rows. searchFieldAction drives the search: it reads the
// mode, the selected author, kit type, type and colour and the stored filters from members, so
// these must be set before it is called. It leaves its result in _kitsArray or _objectsArray, and
// the visible grid reloads from there. For pictures, an empty filter string adds no condition.
const QString Embellishment = QStringLiteral("Embellishment");
// Marks a row as a subtype of Embellishment. typesInKit puts it in front and typeAndSubtype takes
// it off again, so both must use the same text; a plain type must not begin with three spaces.
const QString SubtypeIndent = QStringLiteral("   ");

// The value is taken as a pattern, not as literal text. Identifiers therefore go through sameKit,
// which compares for equality.
Predicate like(const char* keyPath, const QString& value)
{
    return Predicate::like(QString::fromLatin1(keyPath), value);
}

Predicate contains(const char* keyPath, const QString& value)
{
    return Predicate::contains(QString::fromLatin1(keyPath), value);
}

Predicate containsCD(const char* keyPath, const QString& value)
{
    return Predicate::containsIgnoringCaseAndDiacritics(QString::fromLatin1(keyPath), value);
}

// Kit identifiers and folder names are compared as they are: a pattern here
// could name every kit.
Predicate sameKit(const platform::StoredObject& kit)
{
    return Predicate::equal(QStringLiteral("kit.UID"), kit.string(QStringLiteral("UID")));
}

// (primaryColorName LIKE c) OR (secondaryColorNames CONTAINS c), or the first alone.
Predicate pictureColor(const QString& color, bool primaryOnly)
{
    if (primaryOnly)
        return like("primaryColorName", color);
    return Predicate::orPredicate(
        { like("primaryColorName", color), contains("secondaryColorNames", color) });
}

// The counterpart of pictureColor for the kit entity, which keeps its colours under other keys.
// Both sides use CONTAINS here, so a colour matches anywhere inside the kit's colour text.
Predicate kitColor(const QString& color, bool primaryOnly)
{
    if (primaryOnly)
        return contains("primaryColorString", color);
    return Predicate::orPredicate(
        { contains("primaryColorString", color), contains("secondaryColorString", color) });
}

// Texts that differ only in case compare as equal, and the stable sort keeps them in the order
// they arrived.
void sortTexts(QStringList& texts)
{
    std::stable_sort(texts.begin(), texts.end(),
        [](const QString& a, const QString& b) { return stringComparison(a, b) < 0; });
}

} // namespace

// Undoes the row format of typesInKit. "   Bow" gives the localized Embellishment and "Bow";
// "Card" gives "Card" and an empty subtype, which callers take as no condition on the subtype.
std::pair<QString, QString> YTVellumarkController::typeAndSubtype(const QString& row)
{
    if (row.startsWith(SubtypeIndent))
        return { YTBundle::viewString(Embellishment), row.mid(SubtypeIndent.size()) };
    return { row, QString() };
}

// Negative, zero or positive as a sorts before, with or after b, ignoring case. sortTexts relies
// on the sign.
int stringComparison(const QString& a, const QString& b)
{
    return platform::compareIgnoringCase(a, b);
}

// Without a predicate the query covers the whole entity. A missing context and a failed request
// both give an empty list, so callers can't tell a failure from no match; a failed request is also
// logged.
StoredObjectList YTVellumarkController::fetch(
    const QString& entity, const std::optional<Predicate>& predicate, const QList<SortDescriptor>& sort)
{
    platform::ObjectContext* context = managedObjectContext();
    if (!context)
        return {};
    platform::Error error;
    std::optional<StoredObjectList> result
        = context->executeFetchRequest({ entity, predicate, sort }, &error);
    if (!result) {
        platform::logWarning(error.localizedDescription());
        return {};
    }
    return *result;
}

// Made on the first call and then reused, so the same record stands for "All Kits" for as long as
// the controller keeps it. It is built from the model rather than fetched, and gets a fresh UID of
// its own.
const YTRecord& YTVellumarkController::allKitsItem()
{
    if (!_allKitsItem) {
        _allKitsItem = std::make_shared<platform::StoredObject>(managedObjectModel(), YTKitEntity);
        _allKitsItem->setValue(QStringLiteral("UID"), platform::uuidString());
        _allKitsItem->setValue(QStringLiteral("filename"), QStringLiteral("allkits"));
        _allKitsItem->setValue(QStringLiteral("name"), YTBundle::viewString(QStringLiteral("All Kits")));
    }
    return _allKitsItem;
}

// Stores the three filters without running a search; they take effect at the next
// searchFieldAction. An empty string switches a filter off.
void YTVellumarkController::setImageFilters(
    const QString& orientation, const QString& paperStyle, const QString& numberOfPictures)
{
    _orientationStr = orientation;
    _paperStyleStr = paperStyle;
    _numberOfPicturesStr = numberOfPictures;
}

YTKitList YTVellumarkController::allKits()
{
    return allKitsSortedBy(QStringLiteral("name"));
}

// With _verifyKits set, the fetched kits go through verifyAllKits first. If that returns a
// different number of kits and the order asked for is not by name, the kits are fetched again,
// which gives the remaining ones in the order of the attribute. Otherwise the verified list is
// returned as it is.
YTKitList YTVellumarkController::allKitsSortedBy(const QString& attribute)
{
    const YTKitList kits = fetch(YTKitEntity, std::nullopt, { { attribute, true, true } });
    if (_verifyKits) {
        const YTKitList verified = verifyAllKits(kits);
        if (attribute == QStringLiteral("name") || verified.size() == kits.size())
            return verified;
        return fetch(YTKitEntity, std::nullopt, { { attribute, true, true } });
    }
    return kits;
}

// Puts the "All Kits" record at index 0, so every real kit moves up by one. Code that maps a grid
// index to a kit has to count it.
YTKitList YTVellumarkController::insertAllKitsItemInKitsArray(const YTKitList& kits)
{
    YTKitList result { allKitsItem() };
    result.append(kits);
    return result;
}

YTKitList YTVellumarkController::allAuthors()
{
    return allAuthorsFilteredByWords(std::nullopt);
}

// Returns one kit for each author, the first in author order, rather than the author names. Every
// word must occur in the author's name, in any case and order: "lee" and "an" keep "Ann Lee" but
// drop "Ann Ray". No words, or none given, keep every author. Duplicates are found by exact
// comparison, so "Ann" and "ann" stay two entries.
YTKitList YTVellumarkController::allAuthorsFilteredByWords(const std::optional<QStringList>& words)
{
    YTKitList result;
    QStringList seen;
    const QStringList required = words.value_or(QStringList());
    for (const YTRecord& kit : allKitsSortedBy(QStringLiteral("author"))) {
        const QString author = kit->string(QStringLiteral("author"));
        const bool qualifies = std::all_of(required.begin(), required.end(),
            [&](const QString& word) { return author.contains(word, Qt::CaseInsensitive); });
        if (!qualifies || seen.contains(author))
            continue;
        seen.append(author);
        result.append(kit);
    }
    return result;
}

// The author takes precedence: a colour counts only when the author is empty. With both empty
// there is no condition and every kit is returned.
YTKitList YTVellumarkController::allKitsForAuthor(
    const QString& author, const QString& color, bool primaryColorOnly)
{
    std::optional<Predicate> condition;
    if (!author.isEmpty())
        condition = like("author", author);
    else if (!color.isEmpty())
        condition = kitColor(color, primaryColorOnly);
    return fetch(YTKitEntity, condition, { { QStringLiteral("name"), true, true } });
}

QStringList YTVellumarkController::typesOfKits()
{
    QStringList types;
    for (const YTRecord& kit : allKits()) {
        // A kit without a type counts as the empty type, so missing and empty types share one row.
        const QString type = kit->value(QStringLiteral("kitType")).isNull()
            ? QStringLiteral("")
            : kit->string(QStringLiteral("kitType"));
        if (!types.contains(type))
            types.append(type);
    }
    sortTexts(types);
    return types;
}

// Builds one OR over the folder names of the last import: "a|||b" becomes kit.filename equal to
// "a" or equal to "b". With no batch recorded it returns nothing, and the callers then query
// without this restriction. The key path starts at a picture, so the condition fits YTObjectEntity
// and not the kit entity.
std::optional<Predicate> YTVellumarkController::lastImportCondition() const
{
    const QString batch = platform::UserDefaults::standardUserDefaults().stringForKey(LastImportString);
    if (batch.isNull())
        return std::nullopt;
    QList<Predicate> names;
    for (const QString& name : batch.split(QStringLiteral("|||")))
        names.append(Predicate::equal(QStringLiteral("kit.filename"), name));
    return Predicate::orPredicate(names);
}

// Lists the types of the pictures that fit the selection, with the subtypes of Embellishment
// indented below it. The first matching branch decides: a given kit comes before the last import,
// then author, kit type and colour. With nothing selected, all pictures are looked at.
QStringList YTVellumarkController::typesInKit(const YTRecord& kit, const QString& author,
    const QString& kitType, const QString& color, bool primaryColorOnly)
{
    std::optional<Predicate> condition;
    if (kit) {
        // The kit's UID already settles the author, so no author condition is added. A kit type or
        // a colour does narrow the kit's pictures further.
        if (!author.isEmpty())
            condition = sameKit(*kit);
        else if (!kitType.isEmpty())
            condition = Predicate::andPredicate({ sameKit(*kit), like("kit.kitType", kitType) });
        else if (!color.isEmpty())
            condition = Predicate::andPredicate({ sameKit(*kit), pictureColor(color, primaryColorOnly) });
        else
            condition = sameKit(*kit);
    } else if (_showLastImport) {
        condition = lastImportCondition();
    } else if (!author.isEmpty()) {
        condition = like("kit.author", author);
    } else if (!kitType.isEmpty()) {
        condition = like("kit.kitType", kitType);
    } else if (!color.isEmpty()) {
        condition = pictureColor(color, primaryColorOnly);
    }
    QStringList types;
    QStringList subtypes;
    const QString embellishment = YTBundle::viewString(Embellishment);
    for (const YTRecord& object : fetch(YTObjectEntity, condition, {})) {
        const QString type = object->string(QStringLiteral("type"));
        if (!types.contains(type))
            types.append(type);
        const QVariant subtype = object->value(QStringLiteral("subtype"));
        // Subtypes are gathered for Embellishment alone. The stored type is compared with the
        // localized word, the same one that typeAndSubtype returns.
        if (type == embellishment && !subtype.isNull() && !subtypes.contains(subtype.toString()))
            subtypes.append(subtype.toString());
    }
    sortTexts(types);
    sortTexts(subtypes);
    // The subtypes go in after sorting, since sorting the indented rows with the types would pull
    // them away from their heading. Types Card, Embellishment, Paper with subtypes Bow and Tag: at
    // is 1, so Bow goes to index 2, Tag to 3, and Paper ends at 4.
    const qsizetype at = types.indexOf(embellishment);
    if (at >= 0) {
        for (qsizetype i = 0; i < subtypes.size(); ++i)
            types.insert(at + 1 + i, SubtypeIndent + subtypes.at(i));
    }
    return types;
}

// Compares exactly, case included, unlike the LIKE conditions of the queries.
YTKitList YTVellumarkController::filterKitsArray(const YTKitList& kits, const QString& kitType)
{
    YTKitList result;
    for (const YTRecord& kit : kits) {
        if (kit->string(QStringLiteral("kitType")) == kitType)
            result.append(kit);
    }
    return result;
}

YTKitList YTVellumarkController::filterKitsArray(
    const YTKitList& kits, const QString& type, const QString& subtype)
{
    // Whole entries of the "|" lists: "Slide" is not in "Slider".
    YTKitList result;
    for (const YTRecord& kit : kits) {
        if (!kit->string(QStringLiteral("typeString")).split(QLatin1Char('|')).contains(type))
            continue;
        // An empty subtype asks for the type alone. The two lists are checked independently, so a
        // kit passes when it has the type and the subtype somewhere.
        if (!subtype.isEmpty()
            && !kit->string(QStringLiteral("subtypeString")).split(QLatin1Char('|')).contains(subtype))
            continue;
        result.append(kit);
    }
    return result;
}

// The result follows the order of the recorded import, not that of the given kits, because the
// names form the outer loop. Names without a kit are skipped, and with no batch recorded the
// result is empty.
YTKitList YTVellumarkController::lastImportKitsFromArray(const YTKitList& kits)
{
    const QString batch = platform::UserDefaults::standardUserDefaults().stringForKey(LastImportString);
    YTKitList result;
    if (batch.isNull())
        return result;
    for (const QString& name : batch.split(QStringLiteral("|||"))) {
        for (const YTRecord& kit : kits) {
            if (kit->string(QStringLiteral("filename")) == name)
                result.append(kit);
        }
    }
    return result;
}

// Each argument that is set adds one condition, and all conditions must hold. Empty ones are left
// out; if none remains, every picture is fetched. The type argument is a row as listed by
// typesInKit, indentation included.
StoredObjectList YTVellumarkController::objectsMatchingWords(const QStringList& words, const YTRecord& kit,
    const QString& kitType, const QString& type, const QString& author, const QString& primaryColor,
    const QStringList& secondaryColors, bool matchPrimaryColor, const QString& orientation,
    const QString& paperStyle, const QString& numberOfPictures)
{
    QString typeCondition;
    QString subtypeCondition;
    // The localized "ALL TYPES" row leaves both strings empty, so neither type nor subtype
    // restricts the query.
    if (type != YTBundle::viewString(QStringLiteral("ALL TYPES")))
        std::tie(typeCondition, subtypeCondition) = typeAndSubtype(type);
    QList<Predicate> conditions;
    if (_showLastImport) {
        if (const std::optional<Predicate> last = lastImportCondition())
            conditions.append(*last);
    }
    if (!author.isEmpty())
        conditions.append(like("kit.author", author));
    if (!kitType.isEmpty())
        conditions.append(like("kit.kitType", kitType));
    if (kit)
        conditions.append(sameKit(*kit));
    if (!typeCondition.isEmpty())
        conditions.append(like("type", typeCondition));
    if (!subtypeCondition.isEmpty())
        conditions.append(like("subtype", subtypeCondition));
    if (!primaryColor.isEmpty())
        conditions.append(pictureColor(primaryColor, matchPrimaryColor));
    if (!orientation.isEmpty())
        conditions.append(like("orientation", orientation));
    if (!paperStyle.isEmpty())
        conditions.append(like("paperType", paperStyle));
    if (!numberOfPictures.isEmpty())
        conditions.append(like("numberOfPictures", numberOfPictures));
    // Each word may be found in the name or in the tags, but every word must be found: "red bow"
    // fits a picture named "Bow" with the tag "red".
    if (!words.isEmpty()) {
        QList<Predicate> groups;
        for (const QString& word : words)
            groups.append(
                Predicate::orPredicate({ containsCD("name", word), containsCD("tagString", word) }));
        conditions.append(Predicate::andPredicate(groups));
    }
    // Every chosen secondary colour must be present. When the primary colour has to match, they
    // are looked for among the secondary colours alone; otherwise each may also be the picture's
    // primary colour.
    if (!secondaryColors.isEmpty()) {
        QList<Predicate> colors;
        for (const QString& color : secondaryColors) {
            colors.append(
                matchPrimaryColor ? contains("secondaryColorNames", color) : pictureColor(color, false));
        }
        conditions.append(Predicate::andPredicate(colors));
    }
    std::optional<Predicate> condition;
    if (!conditions.isEmpty())
        condition = Predicate::andPredicate(conditions);
    return fetch(YTObjectEntity, condition,
        { { QStringLiteral("type") }, { QStringLiteral("subtype") },
            { QStringLiteral("name"), true, true } });
}

// Runs the search for the current mode and stores the result: authors in mode 4, pictures in the
// graphics modes, kits otherwise.
void YTVellumarkController::searchFieldAction(const QString& text)
{
    // Whatever the search found, the visible grid and its count show it.
    const auto refresh = qScopeGuard([this] {
        // Runs at each return, the early ones included, when the new array is already in place.
        // The guard must stay a named local, or it would fire at once.
        if (isKitGridMode(_mode) && _imageBrowserK)
            _imageBrowserK->reloadData();
        if (isGraphicsMode(_mode) && _imageBrowserG)
            _imageBrowserG->reloadData();
        updateItemCount();
    });
    const bool pictureSearch = isGraphicsMode(_mode);
    // Modes 16 and 18 browse by a chosen colour and keep it. Elsewhere the colour can come from an
    // earlier search text, so it is cleared before the new text is read; otherwise it would still
    // filter after its word was deleted.
    if (_mode != 16 && _mode != 18)
        _selectedColor.clear();
    const YTSearchTerms terms = searchTermsFromText(text, pictureSearch, _colorNamesArray);
    // A colour in the text counts for pictures, and only if none is selected: in mode 18 the
    // browsed colour wins.
    if (pictureSearch && !terms.color.isEmpty() && _selectedColor.isEmpty())
        _selectedColor = terms.color;
    const QStringList& words = terms.words;
    const bool matchPrimary = platform::UserDefaults::standardUserDefaults().boolForKey(MatchPrimaryColor);

    if (_mode == 4) {
        _kitsArray = allAuthorsFilteredByWords(words);
        return;
    }
    if (pictureSearch) {
        _objectsArray = objectsMatchingWords(words, _selectedKit, _selectedKitType, _selectedType,
            _selectedAuthor, _selectedColor, _secondaryColors, _mode == 18 && matchPrimary, _orientationStr,
            _paperStyleStr, _numberOfPicturesStr);
        return;
    }

    const auto anyField = [](const QString& word) {
        return Predicate::orPredicate({ containsCD("name", word), containsCD("author", word),
            containsCD("tagString", word), containsCD("kitDescription", word) });
    };
    QList<Predicate> conditions;
    if (!words.isEmpty()) {
        for (const QString& word : words) {
            // Modes 5 and 16 repeat their author or colour inside each word's condition. The
            // branches for a search without words add it on their own, so the mode's restriction
            // holds there too.
            if (_mode == 5) {
                conditions.append(Predicate::andPredicate({ like("author", _selectedAuthor),
                    Predicate::orPredicate({ containsCD("name", word), containsCD("tagString", word),
                        containsCD("kitDescription", word) }) }));
            } else if (_mode == 16) {
                conditions.append(
                    Predicate::andPredicate({ kitColor(_selectedColor, matchPrimary), anyField(word) }));
            } else {
                conditions.append(anyField(word));
            }
        }
    } else if (_mode == 5 && !_selectedAuthor.isEmpty()) {
        conditions.append(like("author", _selectedAuthor));
    } else if (_mode == 16 && !_selectedColor.isEmpty()) {
        conditions.append(kitColor(_selectedColor, matchPrimary));
    }
    static const char* const sizes[] = { "12x12 inches", "8.5x11 inches", "4x6 inches", "Other" };
    // Selections 1 to 4 pick sizes[0] to sizes[3]; 2 gives "8.5x11 inches". Any other value, such
    // as 0 or the -1 of an untagged item, adds no size condition and must not reach the array.
    if (_kitSizeSelection >= 1 && _kitSizeSelection <= 4)
        conditions.append(like("kitSize", QString::fromLatin1(sizes[_kitSizeSelection - 1])));
    std::optional<Predicate> condition;
    if (!conditions.isEmpty())
        condition = Predicate::andPredicate(conditions);
    YTKitList kits = fetch(YTKitEntity, condition, { { QStringLiteral("name"), true, true } });

    // These modes narrow the fetched kits in memory. In mode 1 this also replaces the order by
    // name with the order of the import.
    if (_mode == 1 && _showLastImport) {
        kits = lastImportKitsFromArray(kits);
    } else if (_mode == 9) {
        kits = filterKitsArray(kits, _selectedKitType);
    } else if (_mode == 13) {
        const auto [type, subtype] = typeAndSubtype(_selectedType);
        kits = filterKitsArray(kits, type, subtype);
    }
    // The "All Kits" entry goes in last, after the filters, which could otherwise drop it. For one
    // kit or none it is left out.
    if (kits.size() > 1)
        kits = insertAllKitsItemInKitsArray(kits);
    _kitsArray = kits;
}

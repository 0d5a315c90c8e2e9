// The notes mapping tables.
#include "Tandrel/Source/LWNotesSyncMapping.h"

#include "platform/foundation/GeometryStrings.h"

#include <QRegularExpression>

// Holds the fixed vocabulary for exchanging notes: entity names, tables pairing numeric codes with
// words, ordered property lists, and converters between text and geometry or keyword lists. Each
// table and list is a function-local static, built on the first call and handed out by const
// reference, so callers share one copy. The geometry converters match the whole text against a
// pattern and call the platform parser only on a match, giving nullopt otherwise. Keyword joining
// and splitting are a pair: one undoes the escapes the other writes, so they must change together.
const QString LWNotesFolderEntityName = QStringLiteral("com.varimel.notes.Folder");
const QString LWNotesNoteEntityName = QStringLiteral("com.varimel.notes.Note");
const QString LWNotesColorEntityName = QStringLiteral("com.varimel.notes.Color");
const QString LWNotesAlarmEntityName = QStringLiteral("com.varimel.notes.Alarm");
const QString LWNotesIconEntityName = QStringLiteral("com.varimel.notes.Icon");
const QString LWNotesLabelEntityName = QStringLiteral("com.varimel.notes.Label");
const QString LWNotesSmartFolderRuleEntityName = QStringLiteral("com.varimel.notes.SmartFolderRule");
const QString LWNotesFormDefinitionEntityName = QStringLiteral("com.varimel.notes.FormDefinition");
const QString LWNotesContactEntityName = QStringLiteral("com.varimel.notes.Contact");
const QString LWNotesTaskEntityName = QStringLiteral("com.varimel.notes.Task");
const QString LWKeywordsRepositoryEntityName = QStringLiteral("com.varimel.quomkeywords.KeywordsRepository");
const QString LWNoteDataTooLargeString = QStringLiteral("^*$data too large$*^");

// Derived from the string constant, so the text and data forms of the placeholder can't drift
// apart. The conversion runs once, on the first call, and the returned reference stays valid from
// then on.
const QByteArray& lwNoteDataTooLargeData()
{
    static const QByteArray data = LWNoteDataTooLargeString.toLatin1();
    return data;
}

const LWWordTable& lwHotKeyActionWords()
{
    static const LWWordTable table(
        { { 0, "no action" }, { 1, "grab selection" }, { 2, "grab selection without style" },
            { 3, "paste note" }, { 4, "paste note without style" }, { 5, "open note" } });
    return table;
}

const LWWordTable& lwWindowTypeWords()
{
    static const LWWordTable table({ { 0, "wrap to window" }, { 1, "wrap to page" }, { 2, "sticky window" },
        { 3, "PDF window" }, { 4, "image window" }, { 5, "movie window" }, { 6, "web archive window" },
        { 7, "audio window" }, { 8, "bookmark window" }, { 9, "file window" }, { 10, "form window" } });
    return table;
}

const LWWordTable& lwFolderTypeWords()
{
    static const LWWordTable table({ { 0, "book" }, { 1, "daily notes" }, { 2, "trash" }, { 3, "iPod" },
        { 4, "journal" }, { 5, "library" }, { 6, "palm" }, { 7, "passwords" }, { 8, "receipts" },
        { 9, "unfiled" }, { 10, "smart" }, { 11, "serial numbers" } });
    return table;
}

const LWWordTable& lwCommunicationWords()
{
    // Codes start at 1; there is no word for 0 here. The word for a note without communication is
    // a separate constant in the header, so it has to be handled outside this table.
    static const LWWordTable table(
        { { 1, "incoming call" }, { 2, "outgoing call" }, { 3, "incoming SMS" }, { 4, "outgoing SMS" } });
    return table;
}

const LWWordTable& lwIconTypeWords()
{
    static const LWWordTable table({ { 0, "default library" }, { 1, "default book" },
        { 2, "default unfiled" }, { 3, "default daily notes folder" }, { 4, "default notes" },
        { 5, "default iPod book" }, { 6, "default journal folder" }, { 7, "default password book" },
        { 8, "default palm book" }, { 9, "default receipt book" }, { 10, "default smart folder" },
        { 11, "default trash" }, { 12, "book" }, { 13, "default flagged smart folder" },
        { 14, "default recent notes folder" }, { 15, "default serial number folder" } });
    return table;
}

// Takes its codes from lwIconTypeWords() and fixes only the sequence here, so a code is written
// down in one place. "default trash", for example, comes fourth in this table but keeps its code
// 11.
const LWWordTable& lwIconTypeWordsInPullOrder()
{
    static const LWWordTable table = [] {
        // Each word must be spelled exactly as in lwIconTypeWords(), because the lookup below is
        // dereferenced without a check. A word added to that table has to be added here too, or
        // this one will lack it.
        const char* order[] = { "default library", "default book", "default unfiled", "default trash",
            "default iPod book", "default password book", "default receipt book", "default palm book", "book",
            "default journal folder", "default daily notes folder", "default smart folder", "default notes",
            "default flagged smart folder", "default recent notes folder", "default serial number folder" };
        QList<std::pair<int, QString>> words;
        for (const char* word : order)
            words.append({ *lwIconTypeWords().code(QString::fromLatin1(word)), QString::fromLatin1(word) });
        return LWWordTable(words);
    }();
    return table;
}

const LWWordTable& lwRuleLogicWords()
{
    static const LWWordTable table({ { 1, "all" }, { 2, "any" } });
    return table;
}

const LWWordTable& lwRuleAttributeWords()
{
    static const LWWordTable table(
        { { 0, "no rule" }, { 1, "entire note" }, { 2, "title" }, { 3, "contents" }, { 4, "date created" },
            { 5, "date modified" }, { 6, "label is" }, { 7, "type is" }, { 8, "type is not" },
            { 9, "is flagged" }, { 10, "is private" }, { 11, "has shortcut" }, { 12, "is in folder" },
            { 13, "is not in folder" }, { 14, "keywords" }, { 15, "comments" }, { 16, "has attachments" } });
    return table;
}

const LWWordTable& lwRuleOperatorWords()
{
    // The codes form two groups with a gap between them: 0 to 5 compare text, 50 to 62 compare
    // dates. They are explicit numbers, not positions, so a new entry must not be numbered by its
    // place in the list.
    static const LWWordTable table({ { 0, "is null string" }, { 1, "contains" }, { 2, "does not contain" },
        { 3, "begins with" }, { 4, "ends with" }, { 5, "is equal to" }, { 50, "is null date" },
        { 51, "is today" }, { 52, "is yesterday" }, { 53, "is this week" }, { 54, "is last week" },
        { 55, "is exactly" }, { 56, "is in the last" }, { 57, "is not in the last" }, { 58, "is between" },
        { 59, "is the date" }, { 60, "is after the date" }, { 61, "is before the date" },
        { 62, "is in the date range" } });
    return table;
}

const LWWordTable& lwDateUnitWords()
{
    static const LWWordTable table({ { 0, "days" }, { 1, "weeks" }, { 2, "months" }, { 3, "years" } });
    return table;
}

const QStringList& lwPropertiesForFolders()
{
    // The sequence of the names carries meaning, here and in the lists below, so a new property
    // needs a deliberate place and sorting the names would change the behaviour.
    static const QStringList list { "default note opacity", "default notes float", "default hot key action",
        "default hot key modifiers", "default hot key", "default notes are private", "default picture",
        "default texture", "default note size", "default note font size", "default note font name",
        "default window type", "type", "name", "default note color", "parent folder", "icon",
        "default include in dock" };
    return list;
}

const QStringList& lwPropertiesForNotes()
{
    static const QStringList list { "title", "dynamic title", "contents", "searchable contents",
        "contents are encrypted", "window type", "hotkey", "hotkey modifiers", "hotkey action", "url",
        "picture name", "texture name", "floating", "opacity", "collapsed", "expanded frame", "window frame",
        "metadata", "selection", "private", "communication type", "communication start date",
        "communication end date", "communication billable time", "communication phone number", "left margin",
        "right margin", "top margin", "bottom margin", "creation date", "modification date", "flagged",
        "keywords", "color", "linked notes", "linked contacts", "folders", "label", "form definition",
        "include in dock", "encrypted searchable contents", "encrypted rich text preview", "comments",
        "linked tasks", "latitude", "longitude" };
    return list;
}

const QStringList& lwPropertiesForColors()
{
    static const QStringList list { "name", "color" };
    return list;
}

const QStringList& lwPropertiesForAlarms()
{
    static const QStringList list { "date", "should play", "should launch", "is critical", "note" };
    return list;
}

const QStringList& lwPropertiesForIcons()
{
    static const QStringList list { "image", "small image", "type" };
    return list;
}

const QStringList& lwPropertiesForLabels()
{
    static const QStringList list { "name", "color" };
    return list;
}

const QStringList& lwPropertiesForSmartFolderRules()
{
    static const QStringList list { "logic", "attribute", "operator", "value1", "value2", "date unit",
        "smart folder", "folder in question", "label in question" };
    return list;
}

const QStringList& lwPropertiesForFormDefinitions()
{
    static const QStringList list { "name", "data" };
    return list;
}

const QStringList& lwPropertiesForLinkedContacts()
{
    static const QStringList list { "common name", "company name", "phone number", "email address" };
    return list;
}

const QStringList& lwPropertiesForLinkedTasks()
{
    static const QStringList list { "summary", "start date" };
    return list;
}

// The note comes first, so the result depends on the argument order: "N1" and "C2" give
// "N1/LinkedTo/C2". The same pair always gives the same identifier, which lets a link be found
// again without storing its identifier.
QString lwLinkRecordIdentifier(const QString& noteId, const QString& otherId)
{
    return noteId + QStringLiteral("/LinkedTo/") + otherId;
}

namespace {

// One decimal number with optional blanks around it. It accepts "12", "12.", ".5" and "-3e2", but
// not an empty text or a lone ".", since one branch needs a digit before the point and the other a
// digit after it.
const QString notesNumberPattern = QStringLiteral(R"(\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)\s*)");

// Anchoring makes the pattern cover the text from start to end. Without it, a valid form followed
// by other characters would pass as well.
bool notesMatchesWhole(const QString& text, const QString& pattern)
{
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
    return expression.match(text).hasMatch();
}

} // namespace

// Builds the pattern in two layers: a braced pair of numbers, then a braced pair of such pairs.
// "{{1, 2}, {3, 4}}" passes, while the flat "{1, 2, 3, 4}" gives nullopt.
std::optional<QRectF> lwRectFromText(const QString& text)
{
    // A single arg() call fills both %1 marks, so the two halves of the pair follow the same
    // number syntax.
    const QString pair = QStringLiteral(R"(\s*\{%1,%1\}\s*)").arg(notesNumberPattern);
    if (!notesMatchesWhole(text, QStringLiteral(R"(\s*\{%1,%1\}\s*)").arg(pair)))
        return std::nullopt;
    // Reached only for text of the right form, so a malformed text is reported as nullopt and
    // can't be mistaken for a rectangle that was really sent.
    return platform::rectFromString(text);
}

std::optional<platform::Range> lwRangeFromText(const QString& text)
{
    // Stricter than the number pattern: whole numbers only and no minus sign, as a location and a
    // length can't be negative. "{3, 5}" passes; "{-1, 5}" and "{1.5, 2}" give nullopt.
    static const QString integer = QStringLiteral(R"(\s*\+?\d+\s*)");
    if (!notesMatchesWhole(text, QStringLiteral(R"(\s*\{%1,%1\}\s*)").arg(integer)))
        return std::nullopt;
    return platform::rangeFromString(text);
}

// Uses the same number syntax as the rectangle, so fractions and signs are accepted: "{-1, 2.5}"
// passes the check. The pattern tests the form only, not whether the size makes sense.
std::optional<QSizeF> lwSizeFromText(const QString& text)
{
    if (!notesMatchesWhole(text, QStringLiteral(R"(\s*\{%1,%1\}\s*)").arg(notesNumberPattern)))
        return std::nullopt;
    return platform::sizeFromString(text);
}

QString lwJoinKeywords(const QStringList& keywords)
{
    QStringList escaped;
    // Iterates by value because the replacements below edit the copy and must leave the caller's
    // list alone.
    for (QString keyword : keywords) {
        // Backslashes have to be doubled before commas are escaped. In the other order, the
        // backslash just added before a comma would be doubled too, and splitting would then cut
        // the keyword at that comma. Done this way, a,b\c becomes a\,b\\c in the result.
        keyword.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        keyword.replace(QLatin1Char(','), QStringLiteral("\\,"));
        escaped.append(keyword);
    }
    return escaped.join(QLatin1Char(','));
}

// Scans once from left to right, collecting characters into the current keyword and closing it at
// each unescaped comma. The text a\,b,c gives two keywords: "a,b" and "c".
QStringList lwSplitKeywords(const QString& text)
{
    QStringList keywords;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash counts as an escape only before a comma or another backslash. Before any
        // other character, or at the end of the text, it is kept as an ordinary character.
        if (c == QLatin1Char('\\') && i + 1 < text.size()
            && (text.at(i + 1) == QLatin1Char(',') || text.at(i + 1) == QLatin1Char('\\'))) {
            // The increment skips the backslash and takes the character after it literally, so an
            // escaped comma never reaches the separator branch.
            current.append(text.at(++i));
        } else if (c == QLatin1Char(',')) {
            keywords.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    // The last keyword has no comma after it, so it is added here. The result therefore holds one
    // more entry than there are unescaped commas: "a," gives "a" and an empty keyword.
    keywords.append(current);
    return keywords;
}

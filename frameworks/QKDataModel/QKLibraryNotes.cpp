// The notes side of a library: note links, the keyword list and the stock
// icons, colours and folders of a fresh library.
#include "frameworks/QKDataModel/QKLibrary.h"

#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteColor.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKNoteIcon.h"
#include "frameworks/QKDataModel/QKNoteKeyword.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <algorithm>

namespace {

// Answers note, attendee, folder and keyword queries for a library and fills it with its stock
// note records. The keyword methods all start from orderedKeywords, which skips records of other
// types and sorts the rest, so an index into the list from keywords is the index
// replaceKeywordAtIndex expects while the keywords stay unchanged. The editing methods change
// records first and then save, and the stock methods add their whole set before a single save
// whose result they return.
QList<std::shared_ptr<QKNoteKeyword>> orderedKeywords(QKLibrary& library)
{
    QList<std::shared_ptr<QKNoteKeyword>> keywords;
    for (const QKRecordRef& record : library.keywordsWithUniqueIDs()) {
        if (auto keyword = qkRecordCast<QKNoteKeyword>(record))
            keywords.append(keyword);
    }
    std::stable_sort(keywords.begin(), keywords.end(), [](const auto& a, const auto& b) {
        // Equal positions fall back to the unique id, so two keywords at position 2 keep the same
        // order in every call.
        return a->position() != b->position() ? a->position() < b->position() : a->uniqueId() < b->uniqueId();
    });
    return keywords;
}

} // namespace

// Follows the links stored on the given note itself; a null note gives an empty list.
QKRecordList QKLibrary::notesLinkedToNote(const QKRecordRef& note)
{
    return note ? note->memberRecords(QKNote::linkedNotesRelation()) : QKRecordList();
}

// Searches the other way round: the link is stored on the notes, so this collects the records
// whose linked people include the person.
QKRecordList QKLibrary::notesLinkedToPerson(const QKRecordRef& person)
{
    return person ? recordsHavingMember(person->uniqueId(), QKNote::linkedPeopleRelation()) : QKRecordList();
}

namespace {

// Walks through all calendar attendees, keeps those that refer to the person and goes from each to
// its owner. The class name decides whether events or tasks are returned.
QKRecordList activitiesWithAttendee(QKLibrary& library, const QKRecordRef& person, const QString& className)
{
    QKRecordList activities;
    if (!person)
        return activities;
    for (const QKRecordRef& attendee : library.calendarAttendees()) {
        // compare gives 0 for equal ids, so any other result skips the attendee; letter case does
        // not count.
        if (attendee->valueForProperty(QKCalendarAttendeeLocalRecordProperty)
                .toString()
                .compare(person->uniqueId(), Qt::CaseInsensitive)
            != 0)
            continue;
        const QKRecordRef activity = library.recordWithUniqueId(attendee->ownerId());
        // The owner may be missing or of the other class, and a person listed twice on one
        // activity must yield it once.
        if (activity && activity->className() == className && !activities.contains(activity))
            activities.append(activity);
    }
    return activities;
}

} // namespace

QKRecordList QKLibrary::eventsWithPersonAsAttendee(const QKRecordRef& person)
{
    return activitiesWithAttendee(*this, person, QStringLiteral("QKDMCalendarEvent"));
}

QKRecordList QKLibrary::tasksWithPersonAsAttendee(const QKRecordRef& person)
{
    return activitiesWithAttendee(*this, person, QStringLiteral("QKDMCalendarTask"));
}

QKRecordList QKLibrary::topLevelFolders()
{
    QKRecordList result = folders();
    result.removeIf([](const QKRecordRef& folder) {
        // A missing parent reads as an empty string as well, so such a folder counts as top level.
        return !folder->valueForProperty(QStringLiteral("parentFolder")).toString().isEmpty();
    });
    std::stable_sort(result.begin(), result.end(), [](const QKRecordRef& a, const QKRecordRef& b) {
        return a->valueForProperty(QStringLiteral("name"))
                   .toString()
                   .localeAwareCompare(b->valueForProperty(QStringLiteral("name")).toString())
            < 0;
    });
    return result;
}

QStringList QKLibrary::keywords()
{
    QStringList texts;
    for (const auto& keyword : orderedKeywords(*this))
        texts.append(keyword->keyword());
    return texts;
}

// Returns the new keyword's id, or an empty string if the text is empty or if adding or saving
// fails. Equal texts are not looked for, so adding the same one twice gives two keywords.
QString QKLibrary::addKeyword(const QString& text)
{
    if (text.isEmpty())
        return {};
    const auto keywords = orderedKeywords(*this);
    auto keyword = std::make_shared<QKNoteKeyword>();
    keyword->setKeyword(text);
    // The list is sorted, so its last entry has the highest position: after 0, 1 and 4 the new
    // keyword gets 5. Gaps left by removals are not filled.
    keyword->setPosition(keywords.isEmpty() ? 0 : keywords.last()->position() + 1);
    if (!addRecord(keyword) || !save())
        return {};
    return keyword->uniqueId();
}

// The index refers to the sorted order; an index outside it or an empty text returns false before
// anything is changed.
bool QKLibrary::replaceKeywordAtIndex(int index, const QString& text)
{
    const auto keywords = orderedKeywords(*this);
    if (index < 0 || index >= keywords.size() || text.isEmpty())
        return false;
    keywords[index]->setKeyword(text);
    return updateRecord(keywords[index]) && save();
}

// Each text removes at most one keyword, the first match in sorted order. Texts that match nothing
// are skipped.
bool QKLibrary::removeKeywords(const QStringList& texts)
{
    auto keywords = orderedKeywords(*this);
    bool removed = false;
    for (const QString& text : texts) {
        const auto it = std::find_if(keywords.begin(), keywords.end(),
            [&](const auto& keyword) { return keyword->keyword() == text; });
        if (it == keywords.end())
            continue;
        // removeRecord stands on the left of the || so that it still runs once removed is true.
        removed = removeRecord(*it) || removed;
        // Taken off the local list too, so the same text given again finds the next keyword with
        // that text.
        keywords.erase(it);
    }
    // Without a removal there is no save, and the result is false.
    return removed && save();
}

bool QKLibrary::addDefaultFolderIconsWithError(platform::Error* error)
{
    // Adds sixteen icons, types 0 to 15. Existing icons are not looked at, so a second call would
    // add another sixteen.
    for (int type = 0; type <= 15; ++type) {
        auto icon = std::make_shared<QKNoteIcon>();
        icon->setIconType(type);
        addRecord(icon);
    }
    return save(error);
}

bool QKLibrary::addDefaultColorsWithError(platform::Error* error)
{
    // The stock note colours in the colour string form (calibrated RGB, four
    // big-endian floats): yellow, blue, green, pink, purple and grey.
    const std::pair<const char*, const char*> colors[]
        = { { "Yellow", "NSCalibratedRGBColorSpace:3F8000003F7DFE003F28A8B13F800000:4" },
              { "Blue", "NSCalibratedRGBColorSpace:3F33B3B73F5EDEDB3F8000003F800000:4" },
              { "Green", "NSCalibratedRGBColorSpace:3F3EBEBE3F8000003F33B3B73F800000:4" },
              { "Pink", "NSCalibratedRGBColorSpace:3F8000003F47C7C53F47C7C53F800000:4" },
              { "Purple", "NSCalibratedRGBColorSpace:3F56D6DC3F46C6CE3F8000003F800000:4" },
              { "Gray", "NSCalibratedRGBColorSpace:3F65E5E23F65E5E23F65E5E23F800000:4" } };
    for (const auto& [name, string] : colors) {
        auto color = std::make_shared<QKNoteColor>();
        color->setName(QString::fromLatin1(name));
        color->setColorString(QString::fromLatin1(string));
        addRecord(color);
    }
    return save(error);
}

bool QKLibrary::addDefaultFoldersWithError(platform::Error* error)
{
    // The numbers are folder types and not an order: Library is added first but has type 5.
    const std::pair<const char*, int> folders[]
        = { { "Library", 5 }, { "Notes", 0 }, { "Daily Notes", 1 }, { "Journal", 4 }, { "Trash", 2 } };
    for (const auto& [name, type] : folders) {
        auto folder = std::make_shared<QKNoteFolder>();
        folder->setName(QString::fromLatin1(name));
        folder->setFolderType(type);
        addRecord(folder);
    }
    return save(error);
}

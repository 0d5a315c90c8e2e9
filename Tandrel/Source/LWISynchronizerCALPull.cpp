// The calendars engine's pull side: pulled calendars, events, tasks and their
// attributes are merged into records held in the engine's caches, linked to
// their calendar or owner (in either order for detached occurrences), and
// written back in three phases. A pulled value of the wrong kind refuses the
// change before anything changed.
#include "Tandrel/Source/LWCalendarsSyncMapping.h"
#include "Tandrel/Source/LWDebugLogging.h"
#include "Tandrel/Source/LWISynchronizer.h"
#include "Tandrel/Source/LWISynchronizerCAL.h"
#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKCalendarAudioAlarm.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKCalendarMailAlarm.h"
#include "frameworks/QKDataModel/QKCalendarOrganizer.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKPeopleQueries.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/RUDazizodazi/ColorExtensions.h"
#include "platform/foundation/Archive.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sync/SyncSession.h"

#include <QSet>
#include <QTimeZone>
#include <QUrl>

#include <stdexcept>

using platform::SyncChange;

namespace {

// One property change in unpacked form. `value` counts only while `clear` is false; readers test
// `clear` first or go through the small pulled...Of helpers further down.
struct PulledEntry {
    QString name;
    bool clear;
    QVariant value;
};

// Keeps the pulled order. Whatever action is not the set action, a missing one included, counts as
// a clear, so a malformed item can empty a property but not write a stray value into it.
QList<PulledEntry> pulledEntriesOf(const QVariantList& changes)
{
    QList<PulledEntry> entries;
    for (const QVariant& item : changes) {
        const QVariantMap map = item.toMap();
        entries.append({ map.value(platform::ISyncChangePropertyNameKey).toString(),
            map.value(platform::ISyncChangePropertyActionKey) != platform::ISyncChangePropertySet,
            map.value(platform::ISyncChangePropertyValueKey) });
    }
    return entries;
}

// The kinds differ in what they accept and in how the merges read them. Text and Word pass the
// same test, but a Word is later turned into a number by a word table. Relationship demands a
// first identifier that isn't empty, while Identifiers also takes an empty list.
enum class PulledKind { Text, Date, Flag, Number, Word, Relationship, Identifiers, Dates, Words, Numbers, Color, Zone };

// The bounds are read for PulledKind::Number alone. The lists of PulledKind::Numbers have one
// fixed range of their own in fitsPulledKind.
struct ExpectedValue {
    const char* name;
    PulledKind kind;
    qint64 lowest = 0; // numbers only
    qint64 highest = 0;
};

// The tables are built once and handed out by reference. A property that isn't listed passes
// unchecked, and an entity without a table gets the empty list, so a new property that a merge
// reads needs its line here too.
const QList<ExpectedValue>& expectedValuesOfEntity(const QString& entity)
{
    static const QList<ExpectedValue> calendar { { "title", PulledKind::Text }, { "notes", PulledKind::Text },
        { "read only", PulledKind::Flag }, { "color", PulledKind::Color }, { "url", PulledKind::Text },
        { "subscription_url", PulledKind::Text }, { "com.apple.ical.type", PulledKind::Text } };
    static const QList<ExpectedValue> event { { "all day", PulledKind::Flag }, { "classification", PulledKind::Word },
        { "description", PulledKind::Text }, { "end date", PulledKind::Date }, { "exception dates", PulledKind::Dates },
        { "location", PulledKind::Text }, { "original date", PulledKind::Date }, { "priority", PulledKind::Number, 0, 9 },
        { "start date", PulledKind::Date }, { "status", PulledKind::Word }, { "summary", PulledKind::Text }, { "url", PulledKind::Text },
        { "time zone", PulledKind::Zone }, { "calendar", PulledKind::Relationship }, { "main event", PulledKind::Identifiers },
        { "detached events", PulledKind::Identifiers } };
    static const QList<ExpectedValue> task { { "classification", PulledKind::Word }, { "completion date", PulledKind::Date },
        { "description", PulledKind::Text }, { "due date", PulledKind::Date }, { "due date is date only", PulledKind::Flag },
        { "exception dates", PulledKind::Dates }, { "original date", PulledKind::Date }, { "priority", PulledKind::Number, 0, 9 },
        { "start date", PulledKind::Date }, { "status", PulledKind::Word }, { "summary", PulledKind::Text }, { "url", PulledKind::Text },
        { "time zone", PulledKind::Zone }, { "calendar", PulledKind::Relationship }, { "main task", PulledKind::Identifiers },
        { "detached tasks", PulledKind::Identifiers } };
    // One table serves the alarm entities together, whichever properties their class takes. The
    // trigger duration may be negative. The bound 1LL << 40 is 1,099,511,627,776, too large for an
    // int, which is why the merge reads intervals and durations with toLongLong; the repeat count
    // stays at or below 1,000,000 and fits an int.
    static const QList<ExpectedValue> alarm { { "description", PulledKind::Text },
        { "repeat count", PulledKind::Number, 0, 1000000 }, { "repeat interval", PulledKind::Number, 0, 1LL << 40 },
        { "triggerdate", PulledKind::Date }, { "triggerduration", PulledKind::Number, -(1LL << 40), 1LL << 40 },
        { "summary", PulledKind::Text }, { "sound", PulledKind::Text }, { "recipients", PulledKind::Words },
        { "owner", PulledKind::Relationship } };
    static const QList<ExpectedValue> attendee { { "common name", PulledKind::Text }, { "email", PulledKind::Text },
        { "directory entry", PulledKind::Text }, { "role", PulledKind::Word }, { "rsvp", PulledKind::Flag }, { "status", PulledKind::Word },
        { "user type", PulledKind::Word }, { "delegatedfrom", PulledKind::Words }, { "delegatedto", PulledKind::Words },
        { "owner", PulledKind::Relationship } };
    // The owner is a list that may be empty here, unlike for attendees and alarms. The merge then
    // looks up an empty identifier, finds no owner and leaves the organizer unlinked.
    static const QList<ExpectedValue> organizer { { "common name", PulledKind::Text }, { "directory entry", PulledKind::Text },
        { "email", PulledKind::Text }, { "owner", PulledKind::Identifiers } };
    static const QList<ExpectedValue> recurrence { { "count", PulledKind::Number, 0, 1000000 }, { "until", PulledKind::Date },
        { "frequency", PulledKind::Word }, { "interval", PulledKind::Number, 0, 1000000 }, { "bydayfreq", PulledKind::Numbers },
        { "bydaydays", PulledKind::Words }, { "bymonth", PulledKind::Numbers }, { "bymonthday", PulledKind::Numbers },
        { "bysetpos", PulledKind::Numbers }, { "byweeknumber", PulledKind::Numbers }, { "byyearday", PulledKind::Numbers },
        { "owner", PulledKind::Relationship } };
    static const QList<ExpectedValue> none;
    if (entity == LWCalendarEntityName)
        return calendar;
    if (entity == LWEventEntityName)
        return event;
    if (entity == LWTaskEntityName)
        return task;
    if (!lwAlarmClassForEntityName(entity).isEmpty())
        return alarm;
    if (entity == LWAttendeeEntityName)
        return attendee;
    if (entity == LWOrganizerEntityName)
        return organizer;
    if (entity == LWRecurrenceEntityName)
        return recurrence;
    return none;
}

bool isPulledText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QUrl;
}

// A Bool is not a number here, so PulledKind::Flag has to allow it beside this test, and a Bool
// given as a priority is refused.
bool isPulledNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool isPulledList(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

// An empty list holds, since no item fails. Kinds that need at least one item must test for that
// themselves, as Relationship does.
bool pulledListHolds(const QVariant& value, const std::function<bool(const QVariant&)>& fits)
{
    if (!isPulledList(value))
        return false;
    for (const QVariant& item : value.toList()) {
        if (!fits(item))
            return false;
    }
    return true;
}

// Tells whether a merge can read the value without a silent conversion: a text where a date is
// expected would otherwise become an invalid date and wipe the stored one.
bool fitsPulledKind(const ExpectedValue& expected, const QVariant& value)
{
    switch (expected.kind) {
    case PulledKind::Text:
    case PulledKind::Word:
        return isPulledText(value);
    // The name must also be a zone this system knows, because the merge builds a QTimeZone from it
    // and converts the start and end dates with it.
    case PulledKind::Zone:
        return isPulledText(value) && QTimeZone::isTimeZoneIdAvailable(value.toString().toUtf8());
    case PulledKind::Date:
        return value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid();
    case PulledKind::Flag:
        return value.typeId() == QMetaType::Bool || isPulledNumber(value);
    // Both bounds are included: with the range 0 to 9 of a priority, 9 passes and 10 refuses the
    // change.
    case PulledKind::Number:
        return isPulledNumber(value) && value.toLongLong() >= expected.lowest && value.toLongLong() <= expected.highest;
    case PulledKind::Relationship:
        return pulledListHolds(value, isPulledText) && !value.toList().isEmpty() && !value.toList().first().toString().isEmpty();
    case PulledKind::Identifiers:
    case PulledKind::Words:
        return pulledListHolds(value, isPulledText);
    // One invalid date refuses the whole list, so the exception dates are replaced completely or
    // not at all.
    case PulledKind::Dates:
        return pulledListHolds(value, [](const QVariant& item) {
            return item.typeId() == QMetaType::QDateTime && item.toDateTime().isValid();
        });
    // The range covers the days of a leap year counted from either end, and it holds for months,
    // weeks and positions too: -1 passes, 400 does not. It also keeps the later toInt from losing
    // anything.
    case PulledKind::Numbers:
        return pulledListHolds(value, [](const QVariant& item) {
            return isPulledNumber(item) && item.toLongLong() >= -366 && item.toLongLong() <= 366;
        });
    // The colour is unarchived once here just to see that it can be; mergeChangesIntoCalendar
    // unarchives it again and uses the result without a null test.
    case PulledKind::Color:
        return value.typeId() == QMetaType::QByteArray
            && platform::unarchiveColor(value.toByteArray(), platform::ArchiveKind::Keyed) != nullptr;
    }
    return false;
}

// Throws, naming the record, when a known entry's value is not of its kind.
void requireValuesOfTheirKind(const SyncChange& change, const QString& entity)
{
    // Must run before the merge: a merge sets one property after another on a record that may
    // already sit in a cache, so a fault found halfway would leave a half-changed record for the
    // write-back to save.
    const QList<ExpectedValue>& expected = expectedValuesOfEntity(entity);
    for (const PulledEntry& entry : pulledEntriesOf(change.changes())) {
        // A clear carries no value to test; the merges reset the property or leave it alone.
        if (entry.clear)
            continue;
        for (const ExpectedValue& item : expected) {
            if (entry.name != QLatin1String(item.name))
                continue;
            if (!fitsPulledKind(item, entry.value))
                throw std::runtime_error(
                    QStringLiteral("Warning: The pulled value of \"%1\" of the %2 record %3 is not of its kind; "
                                   "the record is left as it was.")
                        .arg(entry.name, entity, change.recordIdentifier())
                        .toStdString());
            break;
        }
    }
}

// The entity name stands in the whole record, not among the changes. The fallback decides what a
// missing name means: an alarm add passes an empty one and refuses, an alarm modify passes the
// display alarm's name.
QString pulledEntityOf(const SyncChange& change, const QString& fallback)
{
    const QString entity = change.record().value(platform::ISyncRecordEntityNameKey).toString();
    return entity.isEmpty() ? fallback : entity;
}

// Folds case, so that "ab-1" and "AB-1" meet in one cache entry. Every key of the caches and of
// the maps of lost children has to go through here; the library is asked with the identifier as it
// was given.
QString calendarCacheKey(const QString& uniqueId)
{
    return uniqueId.toUpper();
}

// Serves for words and mail addresses as well as for identifiers. A clear reads as an empty list,
// so setting the result empties the property.
QStringList pulledIdentifiersOf(const PulledEntry& entry)
{
    return entry.clear ? QStringList() : entry.value.toStringList();
}

QList<int> pulledNumbersOf(const PulledEntry& entry)
{
    QList<int> numbers;
    if (!entry.clear) {
        for (const QVariant& item : entry.value.toList())
            numbers.append(item.toInt());
    }
    return numbers;
}

QString pulledTextOf(const PulledEntry& entry)
{
    return entry.clear ? QString() : entry.value.toString();
}

} // namespace

// The tool's own addition to the rule class: one weekday more.
void addByDayDay(QKCalendarRecurrenceRule& rule, int day)
{
    // The list is read, extended and set again as a whole. Nothing is sorted and no repeated
    // weekday is dropped here, because the ordinals in "bydayfreq" pair with the weekdays.
    QList<int> days = rule.byDayDays();
    days.append(day);
    rule.setByDayDays(days);
}

// Caches.

QKRecordRef LWISynchronizerCAL::getRecordWithUniqueID(const QString& uniqueId, bool shouldCache)
{
    // Looks in the caches before the library, so that a pull sees its own earlier changes and
    // works on one object per record. An empty identifier finds nothing, which lets callers pass
    // on a missing link without a test.
    if (uniqueId.isEmpty())
        return nullptr;
    const QString k = calendarCacheKey(uniqueId);
    // Asked first: a record marked for deletion is still in the library until the write-back and
    // would otherwise be found and changed again.
    if (_deletedRecordCache.count(k))
        return nullptr;
    if (const auto it = _newRecordIndex.constFind(k); it != _newRecordIndex.constEnd())
        return it.value();
    if (const auto it = _existingRecordCache.find(k); it != _existingRecordCache.end())
        return it->second;
    if (!_library->isConnected())
        return nullptr;
    QKRecordRef record = _library->recordWithUniqueId(uniqueId);
    // Caching is what gets a record saved: the write-back updates whatever is in this cache. That
    // covers calendars and owners looked up only for a link, which the link changes too. With
    // shouldCache false, a record that comes from the library is handed out without being queued
    // for saving.
    if (record && shouldCache)
        _existingRecordCache.emplace(k, record);
    return record;
}

// The list gives the write-back its order and the index gives lookups their speed; both must be
// filled and cleared together. The key is the record's own local identifier, not the one the
// change came with.
void LWISynchronizerCAL::addRecordToLocalCache(const QKRecordRef& record)
{
    _newRecordCache.append(record);
    _newRecordIndex.insert(calendarCacheKey(record->uniqueId()), record);
}

// Leaving the existing cache keeps the write-back from updating a record it is about to remove. A
// record that is still new stays in the new cache: it is added in the first phase and removed in
// the last. Marking a record twice keeps the first entry.
void LWISynchronizerCAL::markRecordToDelete(const QKRecordRef& record)
{
    const QString k = calendarCacheKey(record->uniqueId());
    _deletedRecordCache.emplace(k, record);
    _existingRecordCache.erase(k);
}

// A rule has no record of its own. Its identifier is turned back into that of its activity, and
// the result is null when that finds no record or one that isn't an activity.
QKCalendarActivityRef LWISynchronizerCAL::activityForRecurrence(const QString& identifier)
{
    return qkRecordCast<QKCalendarActivity>(getRecordWithUniqueID(lwActivityIdentifierForRecurrence(identifier)));
}

// The shape of every kind.

template <typename Record>
QString LWISynchronizerCAL::addPulledRecord(const SyncChange& change, const std::shared_ptr<Record>& record,
    void (LWISynchronizerCAL::*merge)(const QVariantList&, Record&), bool mustBeLinked)
{
    (this->*merge)(change.changes(), *record);
    // The merge does the linking, through the "owner" or "calendar" entry, so only now can a
    // missing owner be seen. The record is then refused with an empty identifier. The merge may
    // have parked it as a lost child by then, and it must leave those maps, or a main record
    // pulled later would adopt a refused occurrence.
    if (mustBeLinked && record->ownerId().isEmpty()) {
        _lostChildEvents.remove(calendarCacheKey(record->uniqueId()));
        _lostChildTasks.remove(calendarCacheKey(record->uniqueId()));
        return {};
    }
    // Cached only after the merge and the owner test, so a refused record doesn't reach the
    // write-back.
    addRecordToLocalCache(record);
    return record->uniqueId();
}

template <typename Record>
bool LWISynchronizerCAL::modifyPulledRecord(
    const SyncChange& change, void (LWISynchronizerCAL::*merge)(const QVariantList&, Record&))
{
    // The lookup puts a record from the library into the existing cache, so the merged values are
    // saved without further marking. The answer is false for an unknown record, for one marked for
    // deletion and for one of another class.
    const auto record = std::dynamic_pointer_cast<Record>(getRecordWithUniqueID(change.recordIdentifier()));
    if (!record)
        return false;
    (this->*merge)(change.changes(), *record);
    return true;
}

// The class is matched by its beginning, so that one call can cover a family: "QKCalendar" takes
// in the audio and mail alarm classes. An empty className skips the test. Nothing leaves the
// library before the write-back.
bool LWISynchronizerCAL::deletePulledRecord(const SyncChange& change, const QString& className)
{
    const QKRecordRef record = getRecordWithUniqueID(change.recordIdentifier());
    if (!record || (!className.isEmpty() && !record->className().startsWith(className)))
        return false;
    markRecordToDelete(record);
    return true;
}

QString LWISynchronizerCAL::addPulledActivity(const SyncChange& change, const QKCalendarActivityRef& activity)
{
    // The template argument is spelled out so that events and tasks share one merge; left to be
    // deduced, the record type would have to match the merge's parameter exactly.
    const QString identifier = addPulledRecord<QKCalendarActivity>(
        change, activity, &LWISynchronizerCAL::mergeChangesIntoActivity, true);
    // addPulledRecord has cleared the maps keyed by the record's own identifier. This map is keyed
    // by the main record's, so the refused activity has to be found by its value.
    if (identifier.isEmpty()) {
        for (auto it = _lostChildrenByMain.begin(); it != _lostChildrenByMain.end();) {
            it = it.value() == activity ? _lostChildrenByMain.erase(it) : std::next(it);
        }
        return {};
    }
    // Detached occurrences pulled before it, which named it by the truth's identifier.
    QHash<QString, QKRecordRef>& lost = activity->className() == QLatin1String("QKDMCalendarTask") ? _lostChildTasks
                                                                                                  : _lostChildEvents;
    // The children wait under the truth's identifier of this activity, which is why the change's
    // identifier is used and not the new local one. A child the merge has just claimed through the
    // "detached events" or "detached tasks" list is gone from `lost`, so remove answers 0 and it
    // isn't linked a second time.
    for (const QKRecordRef& child : _lostChildrenByMain.values(calendarCacheKey(change.recordIdentifier()))) {
        if (lost.remove(calendarCacheKey(child->uniqueId())) > 0 && child->className() == activity->className())
            activity->addDetachedOccurrence(qkRecordCast<QKCalendarActivity>(child));
    }
    // Dropped after the loop, with the children already claimed, so a later change under the same
    // identifier doesn't meet them again.
    _lostChildrenByMain.remove(calendarCacheKey(change.recordIdentifier()));
    return identifier;
}

// Calendars.

QString LWISynchronizerCAL::addCalendarChangePulledFromiCal(const SyncChange& change)
{
    requireValuesOfTheirKind(change, LWCalendarEntityName);
    // Looked for before a record is created, so a refused calendar leaves no trace in the caches
    // and the caller gets the empty identifier.
    for (const PulledEntry& entry : pulledEntriesOf(change.changes())) {
        if (entry.name == QLatin1String("com.apple.ical.type") && !entry.clear
            && entry.value.toString() == QLatin1String("caldav")) {
            logIfDebugging(QStringLiteral("We don't accept CalDAV calendars pushed from iCal."));
            return {};
        }
    }
    // The last argument is false because a calendar has no owner to be linked to; with true, each
    // pulled calendar would be refused.
    return addPulledRecord<QKDMCalendar>(
        change, std::make_shared<QKDMCalendar>(), &LWISynchronizerCAL::mergeChangesIntoCalendar, false);
}

bool LWISynchronizerCAL::modifyCalendarChangePulledFromiCal(const SyncChange& change)
{
    requireValuesOfTheirKind(change, LWCalendarEntityName);
    return modifyPulledRecord<QKDMCalendar>(change, &LWISynchronizerCAL::mergeChangesIntoCalendar);
}

bool LWISynchronizerCAL::deleteCalendarChangePulledFromiCal(const SyncChange& change)
{
    return deletePulledRecord(change, QStringLiteral("QKDMCalendar"));
}

// Entries without a branch, such as "com.apple.ical.type", are passed over. A clear empties notes
// and title but leaves both addresses as they are.
void LWISynchronizerCAL::mergeChangesIntoCalendar(const QVariantList& changes, QKDMCalendar& calendar)
{
    for (const PulledEntry& entry : pulledEntriesOf(changes)) {
        if (entry.name == QLatin1String("notes")) {
            calendar.setNotes(pulledTextOf(entry));
        } else if (entry.name == QLatin1String("title")) {
            calendar.setTitle(pulledTextOf(entry));
        } else if (entry.name == QLatin1String("read only")) {
            // The truth can make a calendar read-only, never writable.
            const bool readOnly = !entry.clear && entry.value.toBool();
            // With a calendar that is already read-only, a pulled false or a clear fails both
            // halves of the test and changes nothing.
            if (readOnly || !calendar.isReadOnly())
                calendar.setReadOnly(readOnly);
        } else if (entry.name == QLatin1String("subscription_url")) {
            if (!entry.clear)
                calendar.setPublishSubscribeURL(entry.value.toString());
        } else if (entry.name == QLatin1String("url")) {
            if (!entry.clear)
                calendar.setCalendarURL(entry.value.toString());
        } else if (entry.name == QLatin1String("color")) {
            // Clearing leaves an empty colour. For a new calendar the write-back then fills in the
            // next available one; an existing calendar is saved with the empty colour.
            calendar.setColorString(entry.clear ? QString()
                                                : varimelStringRepresentation(platform::unarchiveColor(
                                                    entry.value.toByteArray(), platform::ArchiveKind::Keyed)));
        }
    }
}

// Events and tasks.

QString LWISynchronizerCAL::addEventChangePulledFromiCal(const SyncChange& change)
{
    requireValuesOfTheirKind(change, LWEventEntityName);
    return addPulledActivity(change, std::make_shared<QKDMCalendarEvent>());
}

bool LWISynchronizerCAL::modifyEventChangePulledFromiCal(const SyncChange& change)
{
    requireValuesOfTheirKind(change, LWEventEntityName);
    return modifyPulledRecord<QKCalendarActivity>(change, &LWISynchronizerCAL::mergeChangesIntoActivity);
}

bool LWISynchronizerCAL::deleteEventChangePulledFromiCal(const SyncChange& change)
{
    return deletePulledRecord(change, QStringLiteral("QKDMCalendarEvent"));
}

QString LWISynchronizerCAL::addTaskChangePulledFromiCal(const SyncChange& change)
{
    requireValuesOfTheirKind(change, LWTaskEntityName);
    return addPulledActivity(change, std::make_shared<QKDMCalendarTask>());
}

bool LWISynchronizerCAL::modifyTaskChangePulledFromiCal(const SyncChange& change)
{
    requireValuesOfTheirKind(change, LWTaskEntityName);
    return modifyPulledRecord<QKCalendarActivity>(change, &LWISynchronizerCAL::mergeChangesIntoActivity);
}

bool LWISynchronizerCAL::deleteTaskChangePulledFromiCal(const SyncChange& change)
{
    return deletePulledRecord(change, QStringLiteral("QKDMCalendarTask"));
}

void LWISynchronizerCAL::mergeChangesIntoActivity(const QVariantList& changes, QKCalendarActivity& activity)
{
    // The record's own class, not the entity of the change, chooses the property names and word
    // tables. Names that belong to the other kind, such as "due date" on an event, fall through
    // unread.
    const bool isTask = activity.className() == QLatin1String("QKDMCalendarTask");
    const QList<PulledEntry> entries = pulledEntriesOf(changes);
    // Links and time zone are only noted in the loop and handled after it, because their entries
    // can come before the values they depend on. The pointers point into `entries`, which must
    // stay unchanged until the end of the method.
    const PulledEntry* calendarLink = nullptr;
    const PulledEntry* mainLink = nullptr;
    const PulledEntry* detachedLinks = nullptr;
    const PulledEntry* zone = nullptr;
    for (const PulledEntry& entry : entries) {
        const QString& name = entry.name;
        if (name == QLatin1String("classification")) {
            activity.setClassification(
                (isTask ? lwTaskClassificationWords() : lwEventClassificationWords()).numberForWord(pulledTextOf(entry)));
            // For events "public" is stored as 0, whatever number the word table gives for it.
            if (!isTask && pulledTextOf(entry) == QLatin1String("public"))
                activity.setClassification(0);
        } else if (name == QLatin1String("description")) {
            activity.setValue(entry.clear ? QVariant() : QVariant(entry.value.toString()),
                isTask ? QKCalendarTaskDescriptionProperty : QKCalendarEventDescriptionProperty);
        } else if (name == QLatin1String("exception dates")) {
            QList<QDateTime> dates;
            if (!entry.clear) {
                for (const QVariant& date : entry.value.toList())
                    dates.append(date.toDateTime());
            }
            activity.setExceptionDates(dates);
        } else if (name == QLatin1String("original date")) {
            activity.setOriginalDate(entry.clear ? QDateTime() : entry.value.toDateTime());
        } else if (name == QLatin1String("priority")) {
            activity.setPriority(entry.clear ? 0 : entry.value.toInt());
        } else if (name == QLatin1String("start date")) {
            activity.setStartDate(entry.clear ? QDateTime() : entry.value.toDateTime());
        } else if (name == QLatin1String("status")) {
            activity.setStatus((isTask ? lwTaskStatusWords() : lwEventStatusWords()).numberForWord(pulledTextOf(entry)));
        } else if (name == QLatin1String("summary")) {
            activity.setSummary(pulledTextOf(entry));
        } else if (name == QLatin1String("url")) {
            activity.setValue(entry.clear ? QVariant() : QVariant(entry.value.toString()), QKCalendarURLProperty);
        } else if (name == QLatin1String("time zone")) {
            zone = &entry;
        } else if (name == QLatin1String("calendar")) {
            calendarLink = &entry;
        } else if (name == (isTask ? QLatin1String("main task") : QLatin1String("main event"))) {
            mainLink = &entry;
        } else if (name == (isTask ? QLatin1String("detached tasks") : QLatin1String("detached events"))) {
            detachedLinks = &entry;
        } else if (isTask && name == QLatin1String("completion date")) {
            activity.setCompletionDate(entry.clear ? QDateTime() : entry.value.toDateTime());
        } else if (isTask && name == QLatin1String("due date")) {
            activity.setDueDate(entry.clear ? QDateTime() : entry.value.toDateTime());
        } else if (isTask && name == QLatin1String("due date is date only")) {
            static_cast<QKDMCalendarTask&>(activity).setDueDateIsDateOnly(!entry.clear && entry.value.toBool());
        } else if (!isTask && name == QLatin1String("all day")) {
            activity.setAllDay(!entry.clear && entry.value.toBool());
        } else if (!isTask && name == QLatin1String("end date")) {
            activity.setEndDate(entry.clear ? QDateTime() : entry.value.toDateTime());
        } else if (!isTask && name == QLatin1String("location")) {
            activity.setValue(entry.clear ? QVariant() : QVariant(entry.value.toString()), QKCalendarLocationProperty);
        }
    }
    // The zone waits until the loop is over, because a date entry that follows it would otherwise
    // stay unconverted. A change with the zone alone also converts the dates the record already
    // has.
    if (zone) {
        // The same instants, read in the zone they were written in.
        const QString tzid = pulledTextOf(*zone);
        activity.setTimeZone(tzid.isEmpty() ? platform::CalendarTimeZone() : platform::CalendarTimeZone::systemZone(tzid));
        if (!tzid.isEmpty()) {
            // toTimeZone keeps the instant and changes the reading: 12:00 UTC on a July day
            // becomes 14:00 in Europe/Berlin. Invalid dates are skipped, so an activity without an
            // end stays without one.
            const QTimeZone timeZone(tzid.toUtf8());
            if (activity.startDate().isValid())
                activity.setStartDate(activity.startDate().toTimeZone(timeZone));
            if (activity.endDate().isValid())
                activity.setEndDate(activity.endDate().toTimeZone(timeZone));
        }
    }

    // Works only while a shared pointer owns the record, as the add methods and the caches ensure;
    // a merge into an activity on the stack would fail here.
    const QKRecordRef self = activity.shared_from_this();
    // A cleared calendar link is ignored and the activity keeps the calendar it had. When the
    // named calendar can't be found, a modified activity likewise stays where it was, while an
    // added one still without an owner is refused by addPulledRecord.
    if (calendarLink && !calendarLink->clear) {
        const QString identifier = calendarLink->value.toStringList().value(0);
        if (const auto calendar = qkRecordCast<QKDMCalendar>(getRecordWithUniqueID(identifier))) {
            // A read-only calendar takes pulled records and stays read-only.
            const bool readOnly = calendar->isReadOnly();
            calendar->setReadOnly(false);
            // A detached occurrence that already has its parent belongs to that main record, so it
            // isn't also added to the calendar directly.
            if (!activity.isDetachedOccurrence() || !activity.parentRecord())
                isTask ? calendar->addTask(self) : calendar->addEvent(self);
            calendar->setReadOnly(readOnly);
        } else {
            logUnconditionally(QStringLiteral("Warning: We just ran into %1 that we can't link against an existing "
                                              "calendar. Change ID is %2")
                                   .arg(isTask ? QStringLiteral("a task") : QStringLiteral("an event"), identifier));
        }
    }
    QHash<QString, QKRecordRef>& lost = isTask ? _lostChildTasks : _lostChildEvents;
    // A main record that is known and of the same class takes the occurrence at once. Otherwise
    // the occurrence is parked twice: under its own identifier, for a main record that lists its
    // occurrences, and under the main record's identifier, for one that doesn't.
    if (mainLink && !mainLink->clear) {
        const QString identifier = mainLink->value.toStringList().value(0);
        const auto main = qkRecordCast<QKCalendarActivity>(getRecordWithUniqueID(identifier));
        if (main && main->className() == activity.className())
            main->addDetachedOccurrence(qkRecordCast<QKCalendarActivity>(self));
        else if (!identifier.isEmpty()) {
            lost.insert(calendarCacheKey(activity.uniqueId()), self);
            _lostChildrenByMain.insert(calendarCacheKey(identifier), self);
        }
    }
    if (detachedLinks) {
        // take both finds the child and ends its wait, which tells addPulledActivity that it has
        // been claimed. Identifiers that aren't waiting are skipped: such an occurrence may be
        // linked already, or come later and find its main record itself.
        for (const QString& identifier : pulledIdentifiersOf(*detachedLinks)) {
            if (const QKRecordRef child = lost.take(calendarCacheKey(identifier)))
                activity.addDetachedOccurrence(qkRecordCast<QKCalendarActivity>(child));
        }
    }
}

// Attributes.

void LWISynchronizerCAL::linkToOwner(const QString& ownerId, const QKRecordRef& attribute)
{
    // Looking the owner up through the caches also queues it for the write-back. If it isn't
    // found, the attribute stays without an owner, and addPulledRecord then refuses an added alarm
    // or attendee.
    const auto owner = qkRecordCast<QKCalendarActivity>(getRecordWithUniqueID(ownerId));
    if (!owner) {
        logUnconditionally(QStringLiteral("Warning: We just ran into an activity attribute that we can't link "
                                          "against an existing activity. Change ID is %1")
                               .arg(ownerId));
        return;
    }
    if (qkRecordCast<QKCalendarAlarm>(attribute))
        owner->addAlarm(attribute);
    else if (qkRecordCast<QKCalendarAttendee>(attribute))
        owner->addAttendee(attribute);
}

QString LWISynchronizerCAL::addAlarmChangePulledFromiCal(const SyncChange& change)
{
    // The fallback is empty on purpose: without a known alarm entity there is no class to create,
    // and the change is refused before its values are checked.
    const QString entity = pulledEntityOf(change, {});
    const QString className = lwAlarmClassForEntityName(entity);
    if (className.isEmpty())
        return {};
    requireValuesOfTheirKind(change, entity);
    std::shared_ptr<QKCalendarAlarm> alarm;
    if (className == QLatin1String("QKCalendarAudioAlarm")) {
        alarm = std::make_shared<QKCalendarAudioAlarm>();
        // Audio alarms show their message too.
        alarm->setShouldDisplayMessage(true);
    } else if (className == QLatin1String("QKCalendarMailAlarm")) {
        alarm = std::make_shared<QKCalendarMailAlarm>();
    } else {
        // Takes whichever alarm class is neither audio nor mail.
        alarm = std::make_shared<QKCalendarDisplayAlarm>();
    }
    return addPulledRecord<QKCalendarAlarm>(change, alarm, &LWISynchronizerCAL::mergeChangesIntoAlarm, true);
}

bool LWISynchronizerCAL::modifyAlarmChangePulledFromiCal(const SyncChange& change)
{
    // The alarm entities share one table of expected values, so the fallback checks a change
    // without an entity name as strictly as the others.
    requireValuesOfTheirKind(change, pulledEntityOf(change, LWDisplayAlarmEntityName));
    return modifyPulledRecord<QKCalendarAlarm>(change, &LWISynchronizerCAL::mergeChangesIntoAlarm);
}

bool LWISynchronizerCAL::deleteAlarmChangePulledFromiCal(const SyncChange& change)
{
    return deletePulledRecord(change, QStringLiteral("QKCalendar"));
}

void LWISynchronizerCAL::mergeChangesIntoAlarm(const QVariantList& changes, QKCalendarAlarm& alarm)
{
    // The class of the alarm limits what it takes: a summary for audio and mail, a sound for audio
    // only, recipients for mail only. For the others these entries are passed over.
    const bool audio = alarm.className() == QLatin1String("QKCalendarAudioAlarm");
    const bool mail = alarm.className() == QLatin1String("QKCalendarMailAlarm");
    for (const PulledEntry& entry : pulledEntriesOf(changes)) {
        const QString& name = entry.name;
        if (name == QLatin1String("description")) {
            alarm.setAlarmDescription(pulledTextOf(entry));
        } else if (name == QLatin1String("repeat count")) {
            alarm.setRepeatCount(entry.clear ? 0 : entry.value.toInt());
        } else if (name == QLatin1String("repeat interval")) {
            alarm.setRepeatInterval(entry.clear ? 0 : entry.value.toLongLong());
        } else if (name == QLatin1String("triggerdate")) {
            // Setting a date makes the alarm absolute (0), setting a duration makes it relative
            // (1), and clearing either does nothing. A switch from date to duration that comes as
            // "triggerdate" cleared and "triggerduration" set to -900 therefore ends as relative
            // with -900, in either order. If both are set, the later entry decides.
            if (!entry.clear) {
                alarm.setRelativity(0);
                alarm.setTriggerDate(entry.value.toDateTime());
            }
        } else if (name == QLatin1String("triggerduration")) {
            if (!entry.clear) {
                alarm.setRelativity(1);
                alarm.setTriggerDuration(entry.value.toLongLong());
            }
        } else if (name == QLatin1String("summary")) {
            if (audio || mail)
                alarm.setSummary(pulledTextOf(entry));
        } else if (name == QLatin1String("sound")) {
            if (audio)
                alarm.setSoundName(pulledTextOf(entry));
        } else if (name == QLatin1String("recipients")) {
            if (mail)
                alarm.setRecipients(pulledIdentifiersOf(entry));
        } else if (name == QLatin1String("owner") && !entry.clear) {
            linkToOwner(entry.value.toStringList().value(0), alarm.shared_from_this());
        }
    }
}

QString LWISynchronizerCAL::addAttendeeChangePulledFromiCal(const SyncChange& change)
{
    requireValuesOfTheirKind(change, LWAttendeeEntityName);
    auto attendee = std::make_shared<QKCalendarAttendee>();
    // Reads the whole record, not the changes, since it needs the mail address, name and owner
    // together. It runs on adding only; a modify leaves the linked person as it is.
    makeEducatedGuessAboutLocalIdentityOfAttendeeOrOrganizerRecord(change.record(), *attendee);
    return addPulledRecord<QKCalendarAttendee>(
        change, attendee, &LWISynchronizerCAL::mergeChangesIntoAttendee, true);
}

bool LWISynchronizerCAL::modifyAttendeeChangePulledFromiCal(const SyncChange& change)
{
    requireValuesOfTheirKind(change, LWAttendeeEntityName);
    return modifyPulledRecord<QKCalendarAttendee>(change, &LWISynchronizerCAL::mergeChangesIntoAttendee);
}

bool LWISynchronizerCAL::deleteAttendeeChangePulledFromiCal(const SyncChange& change)
{
    return deletePulledRecord(change, QStringLiteral("QKCalendarAttendee"));
}

void LWISynchronizerCAL::mergeChangesIntoAttendee(const QVariantList& changes, QKCalendarAttendee& attendee)
{
    // A cleared word reaches its table as an empty string, so the number stored is the one the
    // table gives for that. The user type has a table of its own for pulling.
    for (const PulledEntry& entry : pulledEntriesOf(changes)) {
        const QString& name = entry.name;
        if (name == QLatin1String("common name"))
            attendee.setCommonName(pulledTextOf(entry));
        else if (name == QLatin1String("delegatedfrom"))
            attendee.setDelegatedFromEmailAddresses(pulledIdentifiersOf(entry));
        else if (name == QLatin1String("delegatedto"))
            attendee.setDelegatedToEmailAddresses(pulledIdentifiersOf(entry));
        else if (name == QLatin1String("directory entry"))
            attendee.setURL(pulledTextOf(entry));
        else if (name == QLatin1String("email"))
            attendee.setEmailAddress(pulledTextOf(entry));
        else if (name == QLatin1String("role"))
            attendee.setRole(lwAttendeeRoleWords().numberForWord(pulledTextOf(entry)));
        else if (name == QLatin1String("rsvp"))
            attendee.setRequiresRSVP(!entry.clear && entry.value.toBool());
        else if (name == QLatin1String("status"))
            attendee.setStatus(lwAttendeeStatusWords().numberForWord(pulledTextOf(entry)));
        else if (name == QLatin1String("user type"))
            attendee.setUserType(lwAttendeeUserTypePullWords().numberForWord(pulledTextOf(entry)));
        else if (name == QLatin1String("owner") && !entry.clear)
            linkToOwner(entry.value.toStringList().value(0), attendee.shared_from_this());
    }
}

QString LWISynchronizerCAL::addOrganizerChangePulledFromiCal(const SyncChange& change)
{
    requireValuesOfTheirKind(change, LWOrganizerEntityName);
    auto organizer = std::make_shared<QKCalendarOrganizer>();
    makeEducatedGuessAboutLocalIdentityOfAttendeeOrOrganizerRecord(change.record(), *organizer);
    // No link is demanded: an organizer whose owner can't be found is still cached, answered with
    // its identifier and written back.
    return addPulledRecord<QKCalendarPersonRecord>(
        change, organizer, &LWISynchronizerCAL::mergeChangesIntoOrganizer, false);
}

bool LWISynchronizerCAL::modifyOrganizerChangePulledFromiCal(const SyncChange& change)
{
    requireValuesOfTheirKind(change, LWOrganizerEntityName);
    return modifyPulledRecord<QKCalendarPersonRecord>(change, &LWISynchronizerCAL::mergeChangesIntoOrganizer);
}

bool LWISynchronizerCAL::deleteOrganizerChangePulledFromiCal(const SyncChange& change)
{
    return deletePulledRecord(change, QStringLiteral("QKCalendarOrganizer"));
}

void LWISynchronizerCAL::mergeChangesIntoOrganizer(const QVariantList& changes, QKCalendarPersonRecord& organizer)
{
    for (const PulledEntry& entry : pulledEntriesOf(changes)) {
        const QString& name = entry.name;
        if (name == QLatin1String("common name")) {
            organizer.setCommonName(pulledTextOf(entry));
        } else if (name == QLatin1String("directory entry")) {
            organizer.setURL(pulledTextOf(entry));
        } else if (name == QLatin1String("email")) {
            organizer.setEmailAddress(pulledTextOf(entry));
        } else if (name == QLatin1String("owner") && !entry.clear) {
            const auto owner = qkRecordCast<QKCalendarActivity>(
                getRecordWithUniqueID(entry.value.toStringList().value(0)));
            // Without the owner the other values are still merged; only the link is left out.
            if (!owner)
                continue;
            // The organizer it had goes with the write-back.
            const QKRecordRef self = organizer.shared_from_this();
            // Comparing with the organizer itself matters when a modify names the owner it already
            // has: without that test the record would be marked for deletion and then set again.
            if (const QKRecordRef old = owner->organizer(); old && old != self)
                markRecordToDelete(old);
            owner->setOrganizer(self);
        }
    }
}

void LWISynchronizerCAL::makeEducatedGuessAboutLocalIdentityOfAttendeeOrOrganizerRecord(
    const QVariantMap& record, QKCalendarPersonRecord& person)
{
    const QUrl address(record.value(QStringLiteral("directory entry")).toString());
    const QString ownerId = record.value(QStringLiteral("owner")).toStringList().value(0);
    // The person is looked for in the library of the owner. An owner that is itself new may have
    // none yet, and then the engine's library serves. Without an owner no guess is made.
    const QKRecordRef owner = getRecordWithUniqueID(ownerId);
    QKLibrary* library = owner && owner->library() ? owner->library() : (owner ? _library : nullptr);
    if (!library)
        return;
    const QString scheme = address.scheme();
    if (scheme == QLatin1String("addressbook")) {
        const QString email = record.value(QStringLiteral("email")).toString();
        // "invalid:nomail" stands in the mail field of records without an address; searching for
        // it could tie unrelated people together. Of several matches the first is taken.
        if (!email.isEmpty() && email != QLatin1String("invalid:nomail")) {
            const QKRecordList people = qkPeopleWithEmailAddress(*library, email);
            if (!people.isEmpty())
                person.setLocalRecord(qkRecordCast<QKPerson>(people.first()));
        }
    } else if (scheme == QLatin1String("quomcontacts")) {
        // The slashes that begin the specifier go; the contact's identifier remains.
        QString specifier = address.toString(QUrl::RemoveScheme);
        // Only the first three characters lose their slashes, so one further inside the identifier
        // survives: "//1a2b" splits into "//1" and "a2b" and gives "1a2b". The minimum keeps the
        // cut within a shorter specifier.
        const qsizetype head = std::min<qsizetype>(3, specifier.size());
        specifier = specifier.left(head).remove(QLatin1Char('/')) + specifier.mid(head);
        person.setLocalRecord(qkRecordCast<QKPerson>(library->recordWithUniqueId(specifier)));
    }
    // The name is the weakest hint and is tried only when the address gave no person and the
    // record holds no value for one either. It matches beginnings of full names and takes the
    // first hit.
    if (!person.localRecord() && person.valueForProperty(QKCalendarAttendeeLocalRecordProperty).isNull()) {
        const QString name = record.value(QStringLiteral("common name")).toString();
        if (!name.isEmpty()) {
            const QKRecordList people = qkPeopleWithFullNameBeginningWith(*library, name);
            if (!people.isEmpty())
                person.setLocalRecord(qkRecordCast<QKPerson>(people.first()));
        }
    }
}

// Recurrence rules: values of their owners, under "<owner>/Recurrence".

QString LWISynchronizerCAL::addRecurrenceChangePulledFromiCal(const SyncChange& change)
{
    requireValuesOfTheirKind(change, LWRecurrenceEntityName);
    QString ownerId;
    for (const PulledEntry& entry : pulledEntriesOf(change.changes())) {
        if (entry.name == QLatin1String("owner") && !entry.clear)
            ownerId = entry.value.toStringList().value(0);
    }
    // The owner must be known already: a rule can't wait in a cache, as it is only a value of its
    // activity. The lookup also queues the activity, and with it the rule, for the write-back.
    const auto owner = qkRecordCast<QKCalendarActivity>(getRecordWithUniqueID(ownerId));
    if (!owner) {
        logUnconditionally(QStringLiteral("Warning: We just ran into an activity attribute that we can't link "
                                          "against an existing activity. Change ID is %1")
                               .arg(ownerId));
        return {};
    }
    // Starting from a daily rule gives the merge something valid to work on, even when the change
    // names no frequency.
    QKCalendarRecurrenceRule rule = QKCalendarRecurrenceRule::fromText(QStringLiteral("FREQ=DAILY"));
    mergeChangesIntoRecurrence(change.changes(), rule);
    owner->setRecurrenceRule(rule);
    // The new identifier is derived from the owner's local one, so activityForRecurrence can find
    // the way back later.
    return lwRecurrenceIdentifierForActivity(owner->uniqueId());
}

bool LWISynchronizerCAL::modifyRecurrenceChangePulledFromiCal(const SyncChange& change)
{
    requireValuesOfTheirKind(change, LWRecurrenceEntityName);
    const QKCalendarActivityRef owner = activityForRecurrence(change.recordIdentifier());
    if (!owner)
        return false;
    // The rule is worked on as a copy and set again below; without that last step the merge would
    // have no effect. An activity that has no valid rule starts from the daily one, as when
    // adding.
    QKCalendarRecurrenceRule rule = owner->recurrenceRule();
    if (!rule.isValid())
        rule = QKCalendarRecurrenceRule::fromText(QStringLiteral("FREQ=DAILY"));
    mergeChangesIntoRecurrence(change.changes(), rule);
    owner->setRecurrenceRule(rule);
    return true;
}

bool LWISynchronizerCAL::deleteRecurrenceChangePulledFromiCal(const SyncChange& change)
{
    const QKCalendarActivityRef owner = activityForRecurrence(change.recordIdentifier());
    // An activity without a rule answers false, as there is nothing to delete. The activity itself
    // stays; only its rule is replaced by an empty one.
    if (!owner || !owner->recurrenceRule().isValid())
        return false;
    owner->setRecurrenceRule(QKCalendarRecurrenceRule());
    return true;
}

void LWISynchronizerCAL::mergeChangesIntoRecurrence(const QVariantList& changes, QKCalendarRecurrenceRule& rule)
{
    // Sorted by name because the steps below depend on their order while the pulled entries come
    // in whatever order they have. If a name comes twice, the last one counts.
    QHash<QString, PulledEntry> byName;
    for (const PulledEntry& entry : pulledEntriesOf(changes))
        byName.insert(entry.name, entry);
    const auto has = [&byName](const char* name) { return byName.contains(QLatin1String(name)); };
    const auto at = [&byName](const char* name) { return byName.value(QLatin1String(name)); };

    if (has("frequency")) {
        const QString word = pulledTextOf(at("frequency"));
        // Frequencies shorter than a day have no number in the word table and are written as text
        // into the inner rule; the others go through the table.
        if (const std::optional<QString> subDaily = lwSubDailyFrequencyForWord(word))
            rule.rule().setFrequency(*subDaily);
        else
            rule.setFrequency(lwRecurrenceFrequencyWords().numberForWord(word));
    }
    if (has("interval"))
        rule.setInterval(at("interval").clear ? 0 : at("interval").value.toInt());
    // A rule ends by count, by date or not at all, so setting one clears the other. A cleared
    // count counts only if the rule ends by count: in a switch from date to count, the count is
    // set first and the cleared "until" then finds another kind of end and leaves it. If both are
    // set, "until" wins because it comes second.
    if (has("count")) {
        if (!at("count").clear) {
            rule.setEndDate({});
            rule.setEnd(QKCalendarRecurrenceRule::AfterNumberOfTimes);
            rule.setNumberOfTimes(at("count").value.toInt());
        } else if (rule.end() == QKCalendarRecurrenceRule::AfterNumberOfTimes) {
            rule.setEnd(QKCalendarRecurrenceRule::Never);
        }
    }
    if (has("until")) {
        if (!at("until").clear) {
            rule.setNumberOfTimes(0);
            rule.setEnd(QKCalendarRecurrenceRule::OnDate);
            // The end is kept in UTC, whatever zone the pulled date was in.
            rule.setEndDate(at("until").value.toDateTime().toUTC());
        } else if (rule.end() == QKCalendarRecurrenceRule::OnDate) {
            rule.setEnd(QKCalendarRecurrenceRule::Never);
        }
    }
    // The weekdays before their ordinals, which pair with them.
    if (has("bydaydays")) {
        // The old weekdays go first, since the words are appended one at a time. A cleared entry
        // therefore leaves the list empty.
        rule.setByDayDays({});
        for (const QString& word : pulledIdentifiersOf(at("bydaydays")))
            addByDayDay(rule, lwWeekdayWords().numberForWord(word));
    }
    if (has("bydayfreq"))
        rule.setByDayFreq(pulledNumbersOf(at("bydayfreq")));
    if (has("bymonth"))
        rule.setByMonth(pulledNumbersOf(at("bymonth")));
    if (has("bymonthday"))
        rule.setByMonthDay(pulledNumbersOf(at("bymonthday")));
    if (has("bysetpos"))
        rule.setBySetPos(pulledNumbersOf(at("bysetpos")));
    if (has("byweeknumber"))
        rule.setByWeekNumber(pulledNumbersOf(at("byweeknumber")));
    if (has("byyearday"))
        rule.setByYearDay(pulledNumbersOf(at("byyearday")));
}

// The calendar order.

QString LWISynchronizerCAL::addCalendarOrderChangePulledFromiCal(const SyncChange& change)
{
    // The order is read from and saved to the library directly, so calendars still waiting in the
    // cache would be missing from it. The call is meant to come after the write-back; the warning
    // doesn't stop it.
    if (!_newRecordCache.isEmpty())
        logUnconditionally(QStringLiteral("Warning: %1 called when there's new calendar records to process. This "
                                          "method isn't intended to be used this way...")
                               .arg(QStringLiteral("-addCalendarOrderChangePulledFromiCal:")));
    if (!change.record().contains(QStringLiteral("calendars")))
        return LWCalendarOrderIdentifier;
    QKLibrary& library = *_library;
    QStringList found;
    for (const QString& identifier : change.record().value(QStringLiteral("calendars")).toStringList()) {
        const QKRecordRef record = library.recordWithUniqueId(identifier);
        // Identifiers that are unknown or belong to something else are dropped. The library's own
        // spelling of the identifier is kept, not the pulled one.
        if (qkRecordCast<QKDMCalendar>(record))
            found.append(record->uniqueId());
    }
    // If no calendar is found, the local order stays instead of being replaced by an empty one.
    if (found.isEmpty())
        return LWCalendarOrderIdentifier;
    // The order is the local library's; its numbering is no change to push back.
    library.disablePostingISyncChangeRecords();
    library.setCalendarOrder(found);
    platform::Error error;
    // The save has to happen while posting is off. A failure is only logged, so posting is turned
    // on again on either path and the answer is the same.
    if (!_save(&error))
        logUnconditionally(QStringLiteral("Warning: Calendar order save failed due to error: %1")
                               .arg(error.localizedDescription()));
    library.enablePostingISyncChangeRecords();
    return LWCalendarOrderIdentifier;
}

bool LWISynchronizerCAL::modifyCalendarOrderChangePulledFromiCal(const SyncChange& change)
{
    // There is a single order record, so modifying is the same as setting it anew. The answer is
    // true even when nothing was found or the save failed.
    addCalendarOrderChangePulledFromiCal(change);
    return true;
}

// Write-back.

void LWISynchronizerCAL::clientDidPullChanges(platform::SyncClient&, platform::SyncSession& session)
{
    // The write-back comes first. The lost children are good for one pull only: what is still
    // waiting then has no main record to join, and keeping it would hold old records and could
    // link them during a later pull.
    purgeCachesWhilePingingSession(&session);
    _lostChildEvents.clear();
    _lostChildTasks.clear();
    _lostChildrenByMain.clear();
}

bool LWISynchronizerCAL::saveLibrary(const char* failureMessage, bool forcesRefresh)
{
    platform::Error error;
    const bool saved = _save(&error);
    if (!saved) {
        logUnconditionally(QString::fromLatin1(failureMessage).arg(error.localizedDescription()));
        // The setting outlives this run, and synchronize writes it out at once. It is asked for
        // where a failed save loses pulled additions or updates, since the caches are emptied
        // regardless and won't be tried again.
        if (forcesRefresh) {
            platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
            defaults.setBool(true, QStringLiteral("DoRefreshSyncOfCalendars"));
            defaults.synchronize();
        }
    }
    return saved;
}

QKRecordList LWISynchronizerCAL::newRecordsOwnersFirst() const
{
    // A record comes after the new record that owns it, so no save stores a
    // record whose owner is not stored yet.
    QKRecordList ordered;
    QSet<QString> placed;
    std::function<void(const QKRecordRef&, int)> place = [&](const QKRecordRef& record, int depth) {
        const QString k = calendarCacheKey(record->uniqueId());
        // Tested on entry and again after the owner has been placed: in a circle of owners the
        // inner call may already have placed this very record.
        if (placed.contains(k))
            return;
        // Finds the owner only if it is itself new. Owners already in the library, and records
        // without one, give null and need no ordering.
        const QKRecordRef owner = _newRecordIndex.value(calendarCacheKey(record->ownerId()));
        // Goes up to the owner before placing the record: alarm, event, calendar in pulled order
        // come out as calendar, event, alarm. The depth limit stops a circle of owners from
        // recursing without end; the usual chains are far shorter than 8.
        if (owner && depth < 8)
            place(owner, depth + 1);
        if (!placed.contains(k)) {
            placed.insert(k);
            ordered.append(record);
        }
    };
    for (const QKRecordRef& record : _newRecordCache)
        place(record, 0);
    return ordered;
}

void LWISynchronizerCAL::purgeCachesWhilePingingSession(platform::SyncSession* session)
{
    // What is saved here came from the truth; posted as local changes it would be pushed straight
    // back. Posting stays off through the three phases and is turned on in the last line.
    _library->disablePostingISyncChangeRecords();
    int counter = 0;
    const auto step = [&](const char* saveFailure, bool forcesRefresh) {
        // The counter runs on through the phases. With 20 new and 10 existing records it saves at
        // the 15th new one and again at the 10th existing one; the save that closes each phase
        // takes the rest. Records that failed are counted too.
        if (++counter % 15 != 0)
            return;
        saveLibrary(saveFailure, forcesRefresh);
        if (session)
            session->ping();
    };

    logIfDebugging(QStringLiteral("Adding %1 freshly pulled calendars to the database:").arg(_newRecordCache.size()));
    const char* addFailure = "Warning: Calendar add save failed due to error: %1";
    // The new records come first, so that existing ones updated after them can point to records
    // already in the library. Deletions come last.
    for (const QKRecordRef& record : newRecordsOwnersFirst()) {
        // Chosen just before adding, one calendar at a time, so that the library can take the
        // calendars added before into account.
        if (const auto calendar = qkRecordCast<QKDMCalendar>(record); calendar && calendar->colorString().isEmpty())
            calendar->setColorString(_library->nextAvailableCalendarColorString());
        // An exception concerns one record: it is logged and the loop goes on, so a single bad
        // record doesn't cost the rest of the pull.
        try {
            if (!_library->addRecord(record))
                logUnconditionally(
                    QStringLiteral("Warning: Calendar record couldn't be added. Record: %1").arg(record->uniqueId()));
        } catch (const std::exception& exception) {
            logUnconditionally(QStringLiteral("Warning: Exception raised when adding calendar record. Exception: "
                                              "%1\nRecord: %2")
                                   .arg(QString::fromUtf8(exception.what()), record->uniqueId()));
        }
        step(addFailure, true);
    }
    // Both are emptied together, or the index would go on answering for records no longer waiting
    // to be added.
    _newRecordCache.clear();
    _newRecordIndex.clear();
    saveLibrary(addFailure, true);

    logIfDebugging(QStringLiteral("Saving changes for %1 calendars:").arg(_existingRecordCache.size()));
    const char* updateFailure = "Warning: Calendar update save failed due to error: %1";
    // This includes records that were only looked up as a calendar or owner, since linking may
    // have changed them. Those marked for deletion have already left this cache.
    for (const auto& [k, record] : _existingRecordCache) {
        if (!_library->updateRecord(record))
            logUnconditionally(
                QStringLiteral("Warning: Calendar record couldn't be modified. Record: %1").arg(record->uniqueId()));
        step(updateFailure, true);
    }
    _existingRecordCache.clear();
    saveLibrary(updateFailure, true);

    logIfDebugging(QStringLiteral("Deleting %1 calendars:").arg(_deletedRecordCache.size()));
    const char* deleteFailure = "Warning: Calendar delete save failed due to error: %1";
    for (const auto& [k, record] : _deletedRecordCache) {
        if (!_library->removeRecord(record))
            logUnconditionally(
                QStringLiteral("Warning: Calendar record couldn't be deleted. Record: %1").arg(record->uniqueId()));
        // A failed delete doesn't ask for a refresh, unlike the two phases before; it is only
        // logged.
        step(deleteFailure, false);
    }
    _deletedRecordCache.clear();
    saveLibrary(deleteFailure, false);
    _library->enablePostingISyncChangeRecords();
}

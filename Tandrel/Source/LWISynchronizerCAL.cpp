// The calendars engine's push side: each calendar record becomes one sync
// change carrying every mapped property (a full picture), an activity's rule
// travels as a record of its own, and the calendar order as one record.
#include "Tandrel/Source/LWISynchronizerCAL.h"

#include "Tandrel/Source/LWCalendarsSyncMapping.h"
#include "Tandrel/Source/LWDebugLogging.h"
#include "Tandrel/Source/LWISynchronizer.h"
#include "Tandrel/Source/LWSyncServicesExtensions.h"
#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKCalendarOrganizer.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "frameworks/RUDazizodazi/ColorExtensions.h"
#include "platform/foundation/Archive.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncManager.h"

#include <QTimeZone>

#include <random>
#include <stdexcept>

using platform::SyncChange;

namespace {

// Decides whether calendarSetOrClear sends a set or a clear. An invalid variant, empty text or
// bytes, an invalid date and an empty list count as empty. Numbers and booleans reach the default
// branch, so 0 and false are real values here; the event rule that clears them sits in
// changeDictionaryForActivity.
bool isEmptyCalendarValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::QByteArray:
        return value.toByteArray().isEmpty();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        return value.toList().isEmpty();
    default:
        return false;
    }
}

// An empty value still produces an entry that names the property. Leaving the property out would
// say nothing about it, and a change that is meant to be a full picture has to say that it holds
// no value.
QVariantMap calendarSetOrClear(const QString& name, const QVariant& value)
{
    return isEmptyCalendarValue(value) ? SyncChange::clearEntry(name) : SyncChange::setEntry(name, value);
}

// A number pushed as a word of the table, or unchanged when the table has none.
QVariant calendarWordOrNumber(const LWWordTable& table, int number)
{
    // The fallback keeps a number the table does not list: with no word for 7, the number 7 itself
    // is pushed. Compare calendarWordOrNothing, where the same 7 ends up as a clear.
    const std::optional<QString> word = table.wordForNumber(number);
    return word ? QVariant(*word) : QVariant(number);
}

// Returns an invalid variant for a number without a word, which calendarSetOrClear then turns into
// a clear entry. Used where a bare number must not be pushed, such as an attendee's role or a
// rule's frequency.
QVariant calendarWordOrNothing(const LWWordTable& table, int number)
{
    const std::optional<QString> word = table.wordForNumber(number);
    return word ? QVariant(*word) : QVariant();
}

// Boxes the dates one by one into a QVariantList because isEmptyCalendarValue knows that type. A
// QList<QDateTime> put straight into a variant would fall to its default branch, and an empty list
// would be set instead of cleared.
QVariantList calendarDateList(const QList<QDateTime>& dates)
{
    QVariantList values;
    for (const QDateTime& date : dates)
        values.append(date);
    return values;
}

// Same boxing as calendarDateList, for the number lists of a recurrence rule: an empty list must
// arrive as an empty QVariantList to be cleared.
QVariantList calendarNumberList(const QList<int>& numbers)
{
    QVariantList values;
    for (const int number : numbers)
        values.append(number);
    return values;
}

// Gives up on the current record by throwing; changeForCalendarRecord catches it, logs the reason
// and returns no change. Because it never returns, functions may end with this call instead of a
// return statement.
[[noreturn]] void calendarInconsistency(const QString& reason)
{
    throw std::logic_error(reason.toStdString());
}

// Text for the exception messages, for example "ABC (QKCalendarAttendee)". Both arguments go into
// one arg call, so a percent sign inside an identifier is not taken for a placeholder.
QString describeCalendarRecord(const QKRecord& record)
{
    return QStringLiteral("%1 (%2)").arg(record.uniqueId(), record.className());
}

} // namespace

// Both arguments may be null. Without a driver, queue keeps changes in _queuedChanges and the
// truth lookup in calendarEntryWithRepair is skipped; without a library, the shared manager's
// local library is used.
LWISynchronizerCAL::LWISynchronizerCAL(LWISynchronizer* driver, QKLibrary* library)
    : _driver(driver)
    , _library(library ? library : QKLibraryManager::sharedManager().localLibrary())
{
    // Without the client there is no truth to repair a missing calendar link from.
    if (_driver && !_driver->syncClient())
        logUnconditionally(QStringLiteral("Warning: We need to register the client first!"));
    // The lambda captures this and reads _library when it is called, so a copy of _save must not
    // be used after this object is gone.
    _save = [this](platform::Error* error) { return _library->save(error); };
}

// Differs from modifyChangeForCalendarRecord only in the type passed on. Apart from labelling the
// change, the type matters for an activity without a rule: a modify queues a delete of the rule
// record, an add queues nothing.
std::optional<SyncChange> LWISynchronizerCAL::addChangeForCalendarRecord(const QKRecordRef& record)
{
    return changeForCalendarRecord(record, platform::ISyncChangeTypeAdd);
}

std::optional<SyncChange> LWISynchronizerCAL::modifyChangeForCalendarRecord(const QKRecordRef& record)
{
    return changeForCalendarRecord(record, platform::ISyncChangeTypeModify);
}

// Builds the change in a fixed order: entity name, mapped properties, then markers for links and
// lists, and last the queued rule of an activity. Returns nothing for a null record, for an
// execute alarm and for a record whose processing threw. The call can also alter the library,
// because the link markers may repair a calendar link or mark an ownerless record for deletion.
std::optional<SyncChange> LWISynchronizerCAL::changeForCalendarRecord(const QKRecordRef& record, int type)
{
    if (!record)
        return std::nullopt;
    const QString& className = record->className();
    // Tested before the try block so that this class is skipped silently, with neither an entity
    // lookup nor a logged warning.
    if (className == QLatin1String("QKCalendarExecuteAlarm"))
        return std::nullopt;
    // Confines a failure to one record: a std::exception raised while its entries are built costs
    // this record its change, and the caller can go on with the next one.
    try {
        const QString entity = lwCalendarEntityNameForClass(className);
        if (entity.isEmpty())
            calendarInconsistency(
                QStringLiteral("Unknown class in -pushAddChangeForCalendarRecord:...: %1").arg(className));
        const bool isActivity = qkRecordCast<QKCalendarActivity>(record) != nullptr;
        QStringList properties;
        // Attendees and organizers use fixed lists instead of the record's own properties(). Each
        // name here needs a matching branch in changeDictionaryForAttendee; a name without one
        // would be dropped without notice.
        if (className == QLatin1String("QKCalendarAttendee")) {
            properties = { QKCalendarAttendeeURLProperty, QKCalendarAttendeeCommonNameProperty,
                QKCalendarAttendeeEmailProperty, QKCalendarAttendeeRoleProperty,
                QKCalendarAttendeeRSVPProperty, QKCalendarAttendeeStatusProperty,
                QKCalendarAttendeeUserTypeProperty };
        } else if (className == QLatin1String("QKCalendarOrganizer")) {
            // Organizers reuse the attendee property names, and changeDictionaryForOrganizer
            // compares against these same constants.
            properties = { QKCalendarAttendeeURLProperty, QKCalendarAttendeeCommonNameProperty,
                QKCalendarAttendeeEmailProperty };
        } else {
            // Starts from what the record itself reports and adds names that must be pushed
            // whether or not they are reported. If a task already lists its start date, only the
            // other extras are appended, so no property gets two entries.
            properties = record->properties();
            QStringList extra;
            if (className == QLatin1String("QKDMCalendarTask"))
                extra = { QKCalendarCompletionDateProperty, QKCalendarDueDateProperty,
                    QKCalendarRecurrenceIDProperty, QKCalendarStartDateProperty, QKCalendarDueDateIsDateOnlyProperty };
            else if (className == QLatin1String("QKDMCalendar"))
                extra = { QKDMCalendarIsReadOnlyProperty };
            for (const QString& name : extra) {
                if (!properties.contains(name))
                    properties.append(name);
            }
        }
        // The entity entry comes first and is added here once, because the per-property functions
        // below never produce it.
        QVariantList changes { SyncChange::setEntry(platform::ISyncRecordEntityNameKey, entity) };
        // No entry means that the property has no counterpart in the sync record, which differs
        // from a clear entry. Names from properties() that nothing maps therefore drop out here.
        for (const QString& property : properties) {
            if (const std::optional<QVariantMap> entry = changeDictionaryForCalendarRecord(record, property))
                changes.append(*entry);
        }
        // Markers stand for links and lists that are pushed in addition to the property names
        // above. They run after the properties, and theirs are the branches that can throw over a
        // missing calendar or owner. A calendar record has none.
        QStringList markers;
        if (isActivity)
            markers = { ISExceptionDatesModified, ISParentOccurrenceChanged, ISParentCalendarChanged };
        else if (qkRecordCast<QKCalendarAlarm>(record))
            markers = { ISMailAlarmRecipientsModified, ISParentOccurrableRecordChanged };
        else if (className == QLatin1String("QKCalendarAttendee"))
            markers = { ISAttendeeFromDelegateEmailsModified, ISAttendeeToDelegateEmailsModified,
                ISParentOccurrableRecordChanged };
        else if (className == QLatin1String("QKCalendarOrganizer"))
            markers = { ISParentOccurrableRecordChanged };
        for (const QString& marker : markers) {
            if (const std::optional<QVariantMap> entry = changeDictionaryForCalendarRecord(record, marker))
                changes.append(*entry);
        }
        // Must stay after the loops. If the calendar link cannot be resolved, the exception skips
        // this step, and no rule is queued for an activity that is itself not pushed.
        if (isActivity)
            queueRecurrenceChange(record, type);
        return SyncChange::changeWithType(type, record->uniqueId(), changes);
    } catch (const std::exception& exception) {
        logUnconditionally(QStringLiteral(
            "Warning: Change for calendar record %1 not processed because an exception was raised: %2")
                               .arg(record->uniqueId(), QString::fromUtf8(exception.what())));
        return std::nullopt;
    }
}

// Chooses the mapping by record type. The functions it calls cast the record statically without
// checking it, so they depend on the tests made here. A type that matches none of them throws
// instead of yielding an empty result.
std::optional<QVariantMap> LWISynchronizerCAL::changeDictionaryForCalendarRecord(
    const QKRecordRef& record, const QString& property)
{
    if (const auto calendar = qkRecordCast<QKDMCalendar>(record))
        return changeDictionaryForCalendar(*calendar, property);
    if (qkRecordCast<QKCalendarActivity>(record))
        return changeDictionaryForActivity(record, property);
    if (qkRecordCast<QKCalendarAlarm>(record))
        return changeDictionaryForAlarm(record, property);
    if (qkRecordCast<QKCalendarAttendee>(record))
        return changeDictionaryForAttendee(record, property);
    if (qkRecordCast<QKCalendarOrganizer>(record))
        return changeDictionaryForOrganizer(record, property);
    calendarInconsistency(
        QStringLiteral("Unknown class in -changeDictionaryForCalendarRecord:...: %1").arg(record->className()));
}

std::optional<QVariantMap> LWISynchronizerCAL::changeDictionaryForCalendar(
    const QKDMCalendar& calendar, const QString& property)
{
    // An address of empty text clears; an empty list does not.
    const auto calendarEntry = [](const QString& name, const QVariant& value) {
        if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList)
            return SyncChange::setEntry(name, value);
        return calendarSetOrClear(name, value);
    };
    if (property == QKDMCalendarDescriptionProperty)
        return calendarEntry(QStringLiteral("notes"), calendar.notes());
    if (property == QKDMCalendarTitleProperty)
        return calendarEntry(QStringLiteral("title"), calendar.title());
    if (property == QKDMCalendarIsReadOnlyProperty) {
        // A subscribed calendar is read-only here only.
        const bool readOnly = calendar.calendarURL().isEmpty() && calendar.isReadOnly();
        // With a calendar URL present, a read-only calendar is pushed as false; with an empty URL,
        // the flag goes out as it stands. The value is set directly, so false is sent as a value
        // and not as a clear.
        return SyncChange::setEntry(QStringLiteral("read only"), readOnly);
    }
    if (property == QKDMCalendarColorProperty) {
        // A color string that gives no color clears the entry. Otherwise the color object travels
        // as keyed archive data, not as the string stored in the calendar.
        const platform::ColorRef color = colorWithVarimelStringRepresentation(calendar.colorString());
        return color ? SyncChange::setEntry(QStringLiteral("color"),
                           platform::archivedDataWithRootObject(
                               QVariant::fromValue(color), platform::ArchiveKind::Keyed))
                     : SyncChange::clearEntry(QStringLiteral("color"));
    }
    if (property == QKDMCalendarURLProperty)
        return calendarEntry(QStringLiteral("url"), calendar.calendarURL());
    return std::nullopt;
}

std::optional<QVariantMap> LWISynchronizerCAL::changeDictionaryForActivity(
    const QKRecordRef& record, const QString& property)
{
    // Relies on changeDictionaryForCalendarRecord having tested the type. Tasks and events share
    // this function, and isTask selects word tables, entry names and the treatment of zero.
    const auto& activity = static_cast<const QKCalendarActivity&>(*record);
    const bool isTask = record->className() == QLatin1String("QKDMCalendarTask");
    // Events clear every number of value 0 before any coding.
    const auto entry = [isTask](const QString& name, const QVariant& value) {
        // An event of priority 0 clears "priority", while a task of priority 0 sets it to 0. The
        // test covers booleans as well, so an event that is not all day clears "all day" instead
        // of sending false.
        if (!isTask && value.isValid()
            && (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong
                || value.typeId() == QMetaType::Bool || value.typeId() == QMetaType::Double)
            && value.toLongLong() == 0)
            return SyncChange::clearEntry(name);
        return calendarSetOrClear(name, value);
    };
    if (property == QKCalendarClassificationProperty) {
        const int classification = activity.classification();
        // Zero has to be caught before the table lookup. Once the table had turned 0 into a word,
        // the entry lambda would see text and set it. A task's 0 does go through the table, and
        // stays the number 0 if the table has no word for it. Status below follows the same
        // pattern.
        if (!isTask && classification == 0)
            return SyncChange::clearEntry(QStringLiteral("classification"));
        return entry(QStringLiteral("classification"),
            calendarWordOrNumber(isTask ? lwTaskClassificationWords() : lwEventClassificationWords(), classification));
    }
    if (property == QKCalendarStatusProperty) {
        const int status = activity.status();
        if (!isTask && status == 0)
            return SyncChange::clearEntry(QStringLiteral("status"));
        return entry(QStringLiteral("status"),
            calendarWordOrNumber(isTask ? lwTaskStatusWords() : lwEventStatusWords(), status));
    }
    if (property == QKCalendarPriorityProperty)
        return entry(QStringLiteral("priority"), activity.priority());
    if (property == QKCalendarSummaryProperty)
        return entry(QStringLiteral("summary"), activity.summary());
    if (property == QKCalendarURLProperty)
        return entry(QStringLiteral("url"), record->valueForProperty(QKCalendarURLProperty).toString());
    if (property == QKCalendarStartDateProperty)
        return entry(QStringLiteral("start date"), activity.startDate());
    if (property == QKCalendarRecurrenceIDProperty)
        return entry(QStringLiteral("original date"), activity.originalDate());
    if (property == QKCalendarTimeZoneProperty) {
        // Floating and all-day times have no zone; a zone only a file knows is none either.
        const platform::CalendarTimeZone zone = activity.timeZone();
        // An all-day event in "Europe/Paris" gets an empty tzid here, no zone is available under
        // an empty identifier, and the entry becomes a clear. A timed event in the same zone keeps
        // "Europe/Paris" if Qt knows that identifier on this system.
        const QString tzid = zone.isValid() && !activity.isAllDay() ? zone.tzid() : QString();
        return entry(QStringLiteral("time zone"),
            QTimeZone::isTimeZoneIdAvailable(tzid.toUtf8()) ? tzid : QString());
    }
    if (property == ISExceptionDatesModified)
        return entry(QStringLiteral("exception dates"), calendarDateList(activity.exceptionDates()));
    if (property == ISParentOccurrenceChanged) {
        // The link is a list holding one identifier, under a different name for tasks and events.
        // Having no parent is normal and clears the link, unlike a missing calendar, which the
        // next branch tries to repair.
        const QKCalendarActivityRef parent = activity.parentRecord();
        const QString name = isTask ? QStringLiteral("main task") : QStringLiteral("main event");
        return parent && !parent->uniqueId().isEmpty() ? SyncChange::setEntry(name, QStringList { parent->uniqueId() })
                                                      : SyncChange::clearEntry(name);
    }
    // Unlike the other branches, this one can write to the library and can throw, which ends the
    // whole change for the activity.
    if (property == ISParentCalendarChanged)
        return calendarEntryWithRepair(record);
    // Every path in this block returns, so the event-only branches below are never reached for a
    // task; its end date or location, if reported, yields no entry.
    if (isTask) {
        if (property == QKCalendarCompletionDateProperty)
            return entry(QStringLiteral("completion date"), activity.completionDate());
        if (property == QKCalendarTaskDescriptionProperty)
            return entry(QStringLiteral("description"),
                record->valueForProperty(QKCalendarTaskDescriptionProperty).toString());
        if (property == QKCalendarDueDateProperty)
            return entry(QStringLiteral("due date"), activity.dueDate());
        // Set directly, so a task sends false as well as true. The cast to QKDMCalendarTask holds
        // because isTask was taken from the exact class name.
        if (property == QKCalendarDueDateIsDateOnlyProperty)
            return SyncChange::setEntry(QStringLiteral("due date is date only"),
                static_cast<const QKDMCalendarTask&>(activity).dueDateIsDateOnly());
        return std::nullopt;
    }
    if (property == QKCalendarIsAllDayProperty)
        return entry(QStringLiteral("all day"), activity.isAllDay());
    if (property == QKCalendarEventDescriptionProperty)
        return entry(QStringLiteral("description"),
            record->valueForProperty(QKCalendarEventDescriptionProperty).toString());
    if (property == QKCalendarEndDateProperty)
        return entry(QStringLiteral("end date"), activity.endDate());
    if (property == QKCalendarLocationProperty)
        return entry(
            QStringLiteral("location"), record->valueForProperty(QKCalendarLocationProperty).toString());
    return std::nullopt;
}

// Finds the calendar link in three steps: the activity's own calendar, the calendar named for it
// in the truth, and a randomly picked calendar of the library. The last two also attach the
// activity to that calendar and store it, so local data and the pushed link agree. If all three
// fail, it throws. The record must be an activity, since the cast result is used unchecked.
QVariantMap LWISynchronizerCAL::calendarEntryWithRepair(const QKRecordRef& record)
{
    const auto activity = qkRecordCast<QKCalendarActivity>(record);
    const QString calendarName = QStringLiteral("calendar");
    const QKDMCalendarRef calendar = activity->calendar();
    if (calendar && !calendar->uniqueId().isEmpty())
        return SyncChange::setEntry(calendarName, QStringList { calendar->uniqueId() });

    const bool isTask = record->className() == QLatin1String("QKDMCalendarTask");
    const QString kind = isTask ? QStringLiteral("Task") : QStringLiteral("Event");
    logIfDebugging(QStringLiteral("Warning: %1 %2 is not assigned to a calendar for some reason. Checking the "
                                  "Truth...")
                       .arg(kind, record->uniqueId()));
    // The repaired record is stored through the library it belongs to; the synchronizer's own
    // library serves only for a record without one.
    QKLibrary* library = record->library() ? record->library() : _library;
    if (_driver && _driver->syncClient()) {
        // The snapshot is requested anew for each activity that lacks a calendar, so many unlinked
        // records mean many requests.
        const platform::SyncRecordSnapshot snapshot = snapshotOfRecordsInTruthWithEntityName(
            _driver->syncManager(), isTask ? LWTaskEntityName : LWEventEntityName, *_driver->syncClient());
        const QVariantMap truth = recordWithIdentifier(snapshot, record->uniqueId());
        // An unknown record or a record without a calendar link gives an empty list, and value(0)
        // then gives empty text instead of reading past the end. The next test uses that to skip
        // the lookup.
        const QString identifier = truth.value(calendarName).toStringList().value(0);
        if (const auto found = qkRecordCast<QKDMCalendar>(
                identifier.isEmpty() ? nullptr : getRecordWithUniqueID(identifier, false))) {
            logIfDebugging(QStringLiteral("Found missing link. Calendar ID is %1.").arg(identifier));
            // The link is made before updateRecord so that the stored record already carries it.
            // The identifier from the truth alone is not enough: the calendar must also be found
            // locally, otherwise the random choice below takes over.
            isTask ? found->addTask(record) : found->addEvent(record);
            library->updateRecord(record);
            return SyncChange::setEntry(calendarName, QStringList { found->uniqueId() });
        }
    }
    logIfDebugging(QStringLiteral("Missing link not in truth. Attempting to assign %1 to random calendar:")
                       .arg(kind.toLower()));
    const QKRecordList calendars = library->calendars();
    // Besides skipping a pointless pick, this test keeps the remainder below from dividing by
    // zero.
    if (!calendars.isEmpty()) {
        std::random_device device;
        std::mt19937 generator(device());
        // The remainder maps the random number to a valid index: with 3 calendars, a draw of 10
        // gives 10 % 3 = 1, the second calendar. The generator is seeded anew on each call, so two
        // unlinked activities may end up in different calendars.
        const QKRecordRef picked = calendars.at(qsizetype(generator() % quint32(calendars.size())));
        if (!picked->uniqueId().isEmpty()) {
            logIfDebugging(QStringLiteral("Reassigning %1 to calendar %2.").arg(kind.toLower(), picked->uniqueId()));
            const auto target = qkRecordCast<QKDMCalendar>(picked);
            isTask ? target->addTask(record) : target->addEvent(record);
            // The record moved, so the record is what is stored again.
            library->updateRecord(record);
            return SyncChange::setEntry(calendarName, QStringList { picked->uniqueId() });
        }
    }
    // Reached when the library has no calendars or the picked one has no identifier. The exception
    // means that neither the activity nor its rule is pushed.
    calendarInconsistency(QStringLiteral("Calendar %1 is not assigned to a calendar. %2: %3")
                      .arg(isTask ? QStringLiteral("task") : QStringLiteral("event"), kind,
                          describeCalendarRecord(*record)));
}

// Builds the owner link of an alarm, attendee or organizer. The owner must have an identifier and
// must be an event or task; there is no repair as there is for calendars.
QVariantMap LWISynchronizerCAL::ownerEntry(const QKRecordRef& record)
{
    const QString& owner = record->ownerId();
    if (owner.isEmpty() || !qkRecordCast<QKCalendarActivity>(record->owner())) {
        // The record is marked before the throw, since nothing after calendarInconsistency runs.
        // The exception then keeps the ownerless record from being pushed.
        markRecordToDelete(record);
        const QString kind = qkRecordCast<QKCalendarAlarm>(record) ? QStringLiteral("alarm")
            : record->className() == QLatin1String("QKCalendarAttendee") ? QStringLiteral("attendee")
                                                                          : QStringLiteral("organizer");
        // The message uses the word twice, in mid-sentence as "alarm" and at the start of a
        // sentence as "Alarm", hence the copy. The word is one of three fixed texts, so index 0
        // exists.
        QString capital = kind;
        capital[0] = capital[0].toUpper();
        calendarInconsistency(QStringLiteral("Calendar %1 is not assigned to an event or task. Deleting. %2: %3")
                          .arg(kind, capital, describeCalendarRecord(*record)));
    }
    return SyncChange::setEntry(QStringLiteral("owner"), QStringList { owner });
}

// A property that does not fit the kind of alarm returns no entry at all, while a fitting property
// without a value returns a clear. Repeat count and interval are numbers, so 0 is sent as 0.
std::optional<QVariantMap> LWISynchronizerCAL::changeDictionaryForAlarm(
    const QKRecordRef& record, const QString& property)
{
    const auto& alarm = static_cast<const QKCalendarAlarm&>(*record);
    const bool audio = record->className() == QLatin1String("QKCalendarAudioAlarm");
    const bool mail = record->className() == QLatin1String("QKCalendarMailAlarm");
    if (property == QKCalendarAlarmMessageProperty)
        return calendarSetOrClear(QStringLiteral("description"), alarm.alarmDescription());
    if (property == QKCalendarAlarmRepeatCountProperty)
        return calendarSetOrClear(QStringLiteral("repeat count"), alarm.repeatCount());
    if (property == QKCalendarAlarmRepeatIntervalProperty)
        return calendarSetOrClear(QStringLiteral("repeat interval"), alarm.repeatInterval());
    // Relativity decides which trigger is pushed: 0 sends "triggerdate" and 1 sends
    // "triggerduration". An alarm with relativity 1 leaves the date out without clearing it, and
    // any other relativity sends neither.
    if (property == QKCalendarAlarmTriggerDateProperty)
        return alarm.relativity() == 0
            ? std::optional(calendarSetOrClear(QStringLiteral("triggerdate"), alarm.triggerDate()))
            : std::nullopt;
    if (property == QKCalendarAlarmTriggerIntervalProperty)
        return alarm.relativity() == 1
            ? std::optional(calendarSetOrClear(QStringLiteral("triggerduration"), alarm.triggerDuration()))
            : std::nullopt;
    // Only audio and mail alarms have a summary; the sound below is for audio alone and the
    // recipients for mail alone. The kinds are matched by exact class name.
    if (property == QKCalendarAlarmSubjectProperty)
        return audio || mail ? std::optional(calendarSetOrClear(QStringLiteral("summary"), alarm.summary()))
                             : std::nullopt;
    if (property == QKCalendarAlarmSoundProperty)
        return audio ? std::optional(calendarSetOrClear(QStringLiteral("sound"), alarm.soundName())) : std::nullopt;
    if (property == ISMailAlarmRecipientsModified)
        return mail ? std::optional(calendarSetOrClear(QStringLiteral("recipients"), alarm.recipients()))
                    : std::nullopt;
    if (property == ISParentOccurrableRecordChanged)
        return ownerEntry(record);
    return std::nullopt;
}

// Numbers that the word tables do not list clear role, status and user type, whereas an activity's
// classification and status would send the bare number.
std::optional<QVariantMap> LWISynchronizerCAL::changeDictionaryForAttendee(
    const QKRecordRef& record, const QString& property)
{
    const auto& attendee = static_cast<const QKCalendarAttendee&>(*record);
    if (property == QKCalendarAttendeeCommonNameProperty)
        return calendarSetOrClear(QStringLiteral("common name"), attendee.commonName());
    if (property == QKCalendarAttendeeEmailProperty)
        return calendarSetOrClear(QStringLiteral("email"), attendee.emailAddress());
    if (property == QKCalendarAttendeeRoleProperty)
        return calendarSetOrClear(QStringLiteral("role"), calendarWordOrNothing(lwAttendeeRoleWords(), attendee.role()));
    // Set directly, so an attendee who need not reply sends an explicit false.
    if (property == QKCalendarAttendeeRSVPProperty)
        return SyncChange::setEntry(QStringLiteral("rsvp"), attendee.requiresRSVP());
    if (property == QKCalendarAttendeeStatusProperty)
        return calendarSetOrClear(QStringLiteral("status"), calendarWordOrNothing(lwAttendeeStatusWords(), attendee.status()));
    if (property == QKCalendarAttendeeUserTypeProperty)
        return calendarSetOrClear(
            QStringLiteral("user type"), calendarWordOrNothing(lwAttendeeUserTypePushWords(), attendee.userType()));
    if (property == QKCalendarAttendeeURLProperty)
        return calendarSetOrClear(QStringLiteral("directory entry"), attendee.URL());
    if (property == ISAttendeeFromDelegateEmailsModified)
        return calendarSetOrClear(QStringLiteral("delegatedfrom"), attendee.delegatedFromEmailAddresses());
    if (property == ISAttendeeToDelegateEmailsModified)
        return calendarSetOrClear(QStringLiteral("delegatedto"), attendee.delegatedToEmailAddresses());
    if (property == ISParentOccurrableRecordChanged)
        return ownerEntry(record);
    return std::nullopt;
}

// Reads the record through QKCalendarPersonRecord, which offers the three contact fields used
// here. Role, status, user type and delegates have no branch and give no entry.
std::optional<QVariantMap> LWISynchronizerCAL::changeDictionaryForOrganizer(
    const QKRecordRef& record, const QString& property)
{
    const auto& organizer = static_cast<const QKCalendarPersonRecord&>(*record);
    if (property == QKCalendarAttendeeCommonNameProperty)
        return calendarSetOrClear(QStringLiteral("common name"), organizer.commonName());
    if (property == QKCalendarAttendeeEmailProperty)
        return calendarSetOrClear(QStringLiteral("email"), organizer.emailAddress());
    if (property == QKCalendarAttendeeURLProperty)
        return calendarSetOrClear(QStringLiteral("directory entry"), organizer.URL());
    if (property == ISParentOccurrableRecordChanged)
        return ownerEntry(record);
    return std::nullopt;
}

// Describes the rule as a complete record of its own. Callers must check that the activity's rule
// is valid first, because nothing here does.
QVariantList LWISynchronizerCAL::recurrenceEntries(const QKCalendarActivity& activity)
{
    const QKCalendarRecurrenceRule rule = activity.recurrenceRule();
    QVariantList changes { SyncChange::setEntry(platform::ISyncRecordEntityNameKey, LWRecurrenceEntityName) };
    // The kind of ending decides which entry appears. A rule that ends after 10 times sends
    // "count" 10 and no "until"; one that ends on a date sends only "until"; any other ending
    // sends neither.
    if (rule.end() == QKCalendarRecurrenceRule::AfterNumberOfTimes)
        changes.append(calendarSetOrClear(QStringLiteral("count"), rule.numberOfTimes()));
    if (rule.end() == QKCalendarRecurrenceRule::OnDate)
        changes.append(calendarSetOrClear(QStringLiteral("until"), calendarDateFromDate(rule.endDate())));
    // Rules below a day keep their own word.
    const std::optional<QString> subDaily = lwSubDailyWordForFrequency(rule.rule().frequency());
    // The sub-daily word from the inner rule wins over the table. If neither source has a word,
    // the frequency is cleared.
    changes.append(calendarSetOrClear(QStringLiteral("frequency"),
        subDaily ? QVariant(*subDaily) : calendarWordOrNothing(lwRecurrenceFrequencyWords(), rule.frequency())));
    changes.append(calendarSetOrClear(QStringLiteral("interval"), rule.interval()));
    changes.append(calendarSetOrClear(QStringLiteral("bydayfreq"), calendarNumberList(rule.byDayFreq())));
    QVariantList days;
    // A day number without a weekday word is left out instead of being pushed as a number. If no
    // day remains, the empty list clears "bydaydays".
    for (const int day : rule.byDayDays()) {
        if (const std::optional<QString> word = lwWeekdayWords().wordForNumber(day))
            days.append(*word);
    }
    changes.append(calendarSetOrClear(QStringLiteral("bydaydays"), days));
    // Each list gets an entry even when it is empty. A rule limited to months 1 and 7 sets
    // "bymonth" to those two numbers and, with no other limits, clears the remaining lists.
    changes.append(calendarSetOrClear(QStringLiteral("bymonth"), calendarNumberList(rule.byMonth())));
    changes.append(calendarSetOrClear(QStringLiteral("bymonthday"), calendarNumberList(rule.byMonthDay())));
    changes.append(calendarSetOrClear(QStringLiteral("bysetpos"), calendarNumberList(rule.bySetPos())));
    changes.append(calendarSetOrClear(QStringLiteral("byweeknumber"), calendarNumberList(rule.byWeekNumber())));
    changes.append(calendarSetOrClear(QStringLiteral("byyearday"), calendarNumberList(rule.byYearDay())));
    // Points back to the activity, in the same one-element list form as the other links. The
    // activity's own change carries no entry for its rule, so this is the connection between the
    // two.
    changes.append(SyncChange::setEntry(QStringLiteral("owner"), QStringList { activity.uniqueId() }));
    return changes;
}

// Hands the rule's change to the caller instead of queueing it. The identifier is derived from the
// activity's, exactly as in queueRecurrenceChange, so both address the same rule record. Returns
// nothing if the record is no activity or has no valid rule.
std::optional<SyncChange> LWISynchronizerCAL::addChangeForRecurrenceOfActivity(const QKRecordRef& record)
{
    const auto activity = qkRecordCast<QKCalendarActivity>(record);
    if (!activity || !activity->recurrenceRule().isValid())
        return std::nullopt;
    return SyncChange::changeWithType(platform::ISyncChangeTypeAdd,
        lwRecurrenceIdentifierForActivity(activity->uniqueId()), recurrenceEntries(*activity));
}

// A valid rule is queued with the activity's own change type. Without one, a modify queues a
// delete, since the rule may have been removed, and an add queues nothing. The record must already
// be known to be an activity.
void LWISynchronizerCAL::queueRecurrenceChange(const QKRecordRef& record, int type)
{
    const auto& activity = static_cast<const QKCalendarActivity&>(*record);
    const QString identifier = lwRecurrenceIdentifierForActivity(activity.uniqueId());
    if (activity.recurrenceRule().isValid())
        queue(SyncChange::changeWithType(type, identifier, recurrenceEntries(activity)));
    else if (type == platform::ISyncChangeTypeModify)
        // A rule the truth does not know is not deleted there.
        queue(SyncChange::changeWithType(platform::ISyncChangeTypeDelete, identifier, {}));
}

// With a driver, each change is handed over at once and nothing is kept here. Without one, changes
// collect in _queuedChanges, where a change equal to one already waiting is dropped.
void LWISynchronizerCAL::queue(const SyncChange& change)
{
    if (_driver)
        _driver->addCalendarChange(change);
    else if (!_queuedChanges.contains(change))
        _queuedChanges.append(change);
}

// Keeps the library's sequence but filters it: for A, B, C with B not in the database, the list
// pushed is A, C. If nothing remains, an empty list is still set, so this function always returns
// a change.
std::optional<SyncChange> LWISynchronizerCAL::addChangeForCalendarOrderRecord()
{
    QStringList order;
    for (const QString& identifier : _library->calendarOrder()) {
        const QKRecordRef record = getRecordWithUniqueID(identifier, false);
        if (!record) {
            logIfDebugging(QStringLiteral("Calendar with ID %1 is in the calendar order but couldn't be found in "
                                          "the database. So we won't push it as part of the calendar order.")
                               .arg(identifier));
            continue;
        }
        // An identifier that belongs to a record other than a calendar is dropped without a log
        // line; only missing records are reported above.
        if (qkRecordCast<QKDMCalendar>(record))
            order.append(record->uniqueId());
    }
    // The identifier is a constant, so repeated pushes address the same single record instead of
    // creating further ones.
    return SyncChange::changeWithType(platform::ISyncChangeTypeAdd, LWCalendarOrderIdentifier,
        { SyncChange::setEntry(platform::ISyncRecordEntityNameKey, LWCalendarOrderEntityName),
            SyncChange::setEntry(QStringLiteral("identity"), LWCalendarOrderEntityName),
            SyncChange::setEntry(QStringLiteral("calendars"), order) });
}

std::optional<SyncChange> LWISynchronizerCAL::modifyChangeForCalendarOrderRecord()
{
    // Reuses the add's identifier and entries so that both kinds of change describe the order
    // identically. The result is dereferenced unchecked, which holds only as long as
    // addChangeForCalendarOrderRecord has no path that returns nothing.
    const std::optional<SyncChange> add = addChangeForCalendarOrderRecord();
    return SyncChange::changeWithType(platform::ISyncChangeTypeModify, add->recordIdentifier(), add->changes());
}

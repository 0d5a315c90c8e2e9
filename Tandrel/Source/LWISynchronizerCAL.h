// The calendars engine: calendars, events, tasks, their alarms, attendees,
// organizers and recurrence rules of the local database to records of the
// calendars schema and back, and the calendar order. Every record a pull
// touches waits in one of three caches until the write-back, which saves in
// batches of 15.
#pragma once

#include "Tandrel/Source/LWISynchronizerHelper.h"
#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKRecord.h"

#include <QHash>
#include <QVariantList>

#include <functional>
#include <map>
#include <optional>

class LWISynchronizer;
class QKLibrary;
class QKCalendarAlarm;
class QKCalendarAttendee;
class QKCalendarPersonRecord;
class QKDMCalendar;
namespace platform {
class Error;
}

class LWISynchronizerCAL : public LWISynchronizerHelper {
public:
    // Without a driver (tests), the changes it queues wait in queuedChanges()
    // and no truth is asked for missing calendar links.
    explicit LWISynchronizerCAL(LWISynchronizer* driver, QKLibrary* library = nullptr);

    void clientWantsToPullTruth(platform::SyncClient&) override { }
    void clientWillPullChanges(platform::SyncClient&) override { }
    void clientDidPullChanges(platform::SyncClient& client, platform::SyncSession& session) override;

    // Push: the change of a record, or nothing (execute alarms, failures).
    std::optional<platform::SyncChange> addChangeForCalendarRecord(const QKRecordRef& record);
    std::optional<platform::SyncChange> modifyChangeForCalendarRecord(const QKRecordRef& record);
    // The rule of an event or task as its own record; nothing without a rule.
    std::optional<platform::SyncChange> addChangeForRecurrenceOfActivity(const QKRecordRef& activity);
    std::optional<platform::SyncChange> addChangeForCalendarOrderRecord();
    std::optional<platform::SyncChange> modifyChangeForCalendarOrderRecord();

    // Pull handlers: add answers the new local identifier (empty: refused),
    // modify and delete whether they were applied. A value of the wrong kind
    // throws, naming the record, before anything changed.
    QString addCalendarChangePulledFromiCal(const platform::SyncChange& change);
    bool modifyCalendarChangePulledFromiCal(const platform::SyncChange& change);
    bool deleteCalendarChangePulledFromiCal(const platform::SyncChange& change);
    QString addEventChangePulledFromiCal(const platform::SyncChange& change);
    bool modifyEventChangePulledFromiCal(const platform::SyncChange& change);
    bool deleteEventChangePulledFromiCal(const platform::SyncChange& change);
    QString addTaskChangePulledFromiCal(const platform::SyncChange& change);
    bool modifyTaskChangePulledFromiCal(const platform::SyncChange& change);
    bool deleteTaskChangePulledFromiCal(const platform::SyncChange& change);
    QString addAlarmChangePulledFromiCal(const platform::SyncChange& change);
    bool modifyAlarmChangePulledFromiCal(const platform::SyncChange& change);
    bool deleteAlarmChangePulledFromiCal(const platform::SyncChange& change);
    QString addAttendeeChangePulledFromiCal(const platform::SyncChange& change);
    bool modifyAttendeeChangePulledFromiCal(const platform::SyncChange& change);
    bool deleteAttendeeChangePulledFromiCal(const platform::SyncChange& change);
    QString addRecurrenceChangePulledFromiCal(const platform::SyncChange& change);
    bool modifyRecurrenceChangePulledFromiCal(const platform::SyncChange& change);
    bool deleteRecurrenceChangePulledFromiCal(const platform::SyncChange& change);
    QString addOrganizerChangePulledFromiCal(const platform::SyncChange& change);
    bool modifyOrganizerChangePulledFromiCal(const platform::SyncChange& change);
    bool deleteOrganizerChangePulledFromiCal(const platform::SyncChange& change);
    QString addCalendarOrderChangePulledFromiCal(const platform::SyncChange& change);
    bool modifyCalendarOrderChangePulledFromiCal(const platform::SyncChange& change);

    // The write-back alone, with a ping every 15 records when a session is given.
    void purgeCachesWhilePingingSession(platform::SyncSession* session);
    // Tests: how the library is saved, and the changes queued without a driver.
    void setSaveFunction(std::function<bool(platform::Error*)> save) { _save = std::move(save); }
    const QList<platform::SyncChange>& queuedChanges() const { return _queuedChanges; }

private:
    // Push side.
    std::optional<platform::SyncChange> changeForCalendarRecord(const QKRecordRef& record, int type);
    std::optional<QVariantMap> changeDictionaryForCalendarRecord(const QKRecordRef& record, const QString& property);
    std::optional<QVariantMap> changeDictionaryForCalendar(const QKDMCalendar& calendar, const QString& property);
    std::optional<QVariantMap> changeDictionaryForActivity(const QKRecordRef& record, const QString& property);
    std::optional<QVariantMap> changeDictionaryForAlarm(const QKRecordRef& record, const QString& property);
    std::optional<QVariantMap> changeDictionaryForAttendee(const QKRecordRef& record, const QString& property);
    std::optional<QVariantMap> changeDictionaryForOrganizer(const QKRecordRef& record, const QString& property);
    QVariantMap ownerEntry(const QKRecordRef& record);
    QVariantMap calendarEntryWithRepair(const QKRecordRef& record);
    QVariantList recurrenceEntries(const QKCalendarActivity& activity);
    void queueRecurrenceChange(const QKRecordRef& activity, int type);
    void queue(const platform::SyncChange& change);

    // Caches.
    QKRecordRef getRecordWithUniqueID(const QString& uniqueId, bool shouldCache = true);
    void addRecordToLocalCache(const QKRecordRef& record);
    void markRecordToDelete(const QKRecordRef& record);
    QKCalendarActivityRef activityForRecurrence(const QString& identifier);

    // Pulling.
    template <typename Record>
    QString addPulledRecord(const platform::SyncChange& change, const std::shared_ptr<Record>& record,
        void (LWISynchronizerCAL::*merge)(const QVariantList&, Record&), bool mustBeLinked);
    template <typename Record>
    bool modifyPulledRecord(const platform::SyncChange& change,
        void (LWISynchronizerCAL::*merge)(const QVariantList&, Record&));
    bool deletePulledRecord(const platform::SyncChange& change, const QString& className);
    QString addPulledActivity(const platform::SyncChange& change, const QKCalendarActivityRef& activity);
    void mergeChangesIntoCalendar(const QVariantList& changes, QKDMCalendar& calendar);
    void mergeChangesIntoActivity(const QVariantList& changes, QKCalendarActivity& activity);
    void mergeChangesIntoAlarm(const QVariantList& changes, QKCalendarAlarm& alarm);
    void mergeChangesIntoAttendee(const QVariantList& changes, QKCalendarAttendee& attendee);
    void mergeChangesIntoOrganizer(const QVariantList& changes, QKCalendarPersonRecord& organizer);
    void mergeChangesIntoRecurrence(const QVariantList& changes, QKCalendarRecurrenceRule& rule);
    void linkToOwner(const QString& ownerId, const QKRecordRef& attribute);
    void makeEducatedGuessAboutLocalIdentityOfAttendeeOrOrganizerRecord(
        const QVariantMap& record, QKCalendarPersonRecord& person);

    // Write-back.
    bool saveLibrary(const char* failureMessage, bool forcesRefresh);
    QKRecordList newRecordsOwnersFirst() const;

    LWISynchronizer* _driver;
    QKLibrary* _library;
    QHash<QString, QKRecordRef> _lostChildEvents; // by upper-case unique identifier
    QHash<QString, QKRecordRef> _lostChildTasks;
    // The same, by the identifier of the main record they name: the truth
    // need not list a main record's detached occurrences.
    QMultiHash<QString, QKRecordRef> _lostChildrenByMain;
    QKRecordList _newRecordCache; // in pulled order
    QHash<QString, QKRecordRef> _newRecordIndex; // the same, by upper-case unique identifier
    using Cache = std::map<QString, QKRecordRef>; // by upper-case unique identifier
    Cache _existingRecordCache;
    Cache _deletedRecordCache;
    std::function<bool(platform::Error*)> _save;
    QList<platform::SyncChange> _queuedChanges;
};

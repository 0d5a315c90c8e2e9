// The calendars engine: declared with the contract the driver relies on.
// It builds no changes and refuses every pulled one, so calendars stay as
// they are on both sides.
#pragma once

#include "Tandrel/Source/LWISynchronizerHelper.h"
#include "frameworks/QKDataModel/QKRecord.h"

#include <optional>

class LWISynchronizerCAL : public LWISynchronizerHelper {
public:
    void clientWantsToPullTruth(platform::SyncClient&) override { }
    void clientWillPullChanges(platform::SyncClient&) override { }
    void clientDidPullChanges(platform::SyncClient&, platform::SyncSession&) override { }

    std::optional<platform::SyncChange> addChangeForCalendarRecord(const QKRecordRef&)
    {
        return std::nullopt;
    }
    std::optional<platform::SyncChange> modifyChangeForCalendarRecord(const QKRecordRef&)
    {
        return std::nullopt;
    }
    std::optional<platform::SyncChange> addChangeForCalendarOrderRecord() { return std::nullopt; }
    std::optional<platform::SyncChange> modifyChangeForCalendarOrderRecord() { return std::nullopt; }

    QString addCalendarChangePulledFromiCal(const platform::SyncChange&) { return {}; }
    bool modifyCalendarChangePulledFromiCal(const platform::SyncChange&) { return false; }
    bool deleteCalendarChangePulledFromiCal(const platform::SyncChange&) { return false; }
    QString addEventChangePulledFromiCal(const platform::SyncChange&) { return {}; }
    bool modifyEventChangePulledFromiCal(const platform::SyncChange&) { return false; }
    bool deleteEventChangePulledFromiCal(const platform::SyncChange&) { return false; }
    QString addTaskChangePulledFromiCal(const platform::SyncChange&) { return {}; }
    bool modifyTaskChangePulledFromiCal(const platform::SyncChange&) { return false; }
    bool deleteTaskChangePulledFromiCal(const platform::SyncChange&) { return false; }
    QString addAlarmChangePulledFromiCal(const platform::SyncChange&) { return {}; }
    bool modifyAlarmChangePulledFromiCal(const platform::SyncChange&) { return false; }
    bool deleteAlarmChangePulledFromiCal(const platform::SyncChange&) { return false; }
    QString addAttendeeChangePulledFromiCal(const platform::SyncChange&) { return {}; }
    bool modifyAttendeeChangePulledFromiCal(const platform::SyncChange&) { return false; }
    bool deleteAttendeeChangePulledFromiCal(const platform::SyncChange&) { return false; }
    QString addRecurrenceChangePulledFromiCal(const platform::SyncChange&) { return {}; }
    bool modifyRecurrenceChangePulledFromiCal(const platform::SyncChange&) { return false; }
    bool deleteRecurrenceChangePulledFromiCal(const platform::SyncChange&) { return false; }
    QString addOrganizerChangePulledFromiCal(const platform::SyncChange&) { return {}; }
    bool modifyOrganizerChangePulledFromiCal(const platform::SyncChange&) { return false; }
    bool deleteOrganizerChangePulledFromiCal(const platform::SyncChange&) { return false; }
    QString addCalendarOrderChangePulledFromiCal(const platform::SyncChange&) { return {}; }
    bool modifyCalendarOrderChangePulledFromiCal(const platform::SyncChange&) { return false; }
};

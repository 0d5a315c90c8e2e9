// Carries out a change of one occurrence of a recurring event or task: only
// that occurrence (a spin-off detached from its series) or it and all later
// ones (a split into two series). Both are undone and redone as "Date Change".
#pragma once

#include "frameworks/QKDataModel/QKCalendarActivity.h"

#include <QDateTime>

#include <optional>

namespace platform {
class UndoManager;
}

class LWCalendarOccurrableRecordSpinoffMaker {
public:
    static LWCalendarOccurrableRecordSpinoffMaker& sharedMaker();
    LWCalendarOccurrableRecordSpinoffMaker(const LWCalendarOccurrableRecordSpinoffMaker&) = delete;
    LWCalendarOccurrableRecordSpinoffMaker& operator=(const LWCalendarOccurrableRecordSpinoffMaker&) = delete;

    // The record is the changed occurrence (an occurrence copy with the
    // user's changes); the original start is where the occurrence was (none:
    // the copy's own occurrence start). The spin-off takes copies of the
    // sub-records given (alarms, attendees, attachments as edited), or else of
    // the record's own. The spin-off, or null when nothing was made or saving
    // failed.
    QKCalendarActivityRef createSpinoffOfRecord(const QKCalendarActivityRef& record,
        const QDateTime& originalStartDate, platform::UndoManager* undoManager,
        const std::optional<QKRecordList>& subRecords = std::nullopt);
    // The series keeps its occurrences before the original start, a new
    // series takes the rest with the changes (and the sub-records given, as
    // above); the first occurrence changes the series itself. YES when the
    // library was saved.
    bool moveAllFutureInstancesOfRecord(const QKCalendarActivityRef& record,
        const QDateTime& originalStartDate, platform::UndoManager* undoManager,
        const std::optional<QKRecordList>& subRecords = std::nullopt);

private:
    LWCalendarOccurrableRecordSpinoffMaker() = default;

    void undoCreateSpinoffRecord(const QKCalendarActivityRef& record, const QKCalendarActivityRef& series,
        const QKCalendarActivityRef& spinoff, const QDateTime& originalStartDate,
        platform::UndoManager* undoManager, const std::optional<QKRecordList>& subRecords);
    void undoMoveAllFutureInstancesOfRecord(const QKCalendarActivityRef& record,
        const QKCalendarRecurrenceRule& originalRecurrence, const QKCalendarActivityRef& spinoff,
        const QList<QKCalendarActivityRef>& movedOccurrences, const QDateTime& originalStartDate,
        platform::UndoManager* undoManager, const std::optional<QKRecordList>& subRecords);
};

// The undo and redo name of both changes.
QString lwDateChangeActionName();

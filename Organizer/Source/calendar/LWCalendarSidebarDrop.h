// What the calendars sidebar does with a drop: calendars and groups
// reordered within a library or a group (and moved into or out of groups),
// events and tasks moved into a calendar of their own library or copied into
// one of another, and iCalendar files.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarGroup.h"
#include "platform/appkit/DragSession.h"
#include "platform/foundation/Error.h"

#include <QStringList>

class QKLibrary;

class LWCalendarSidebarDrop {
public:
    // Move when every record may go to the target (a library, or else the
    // group): into a library only its own records and no subscribed
    // calendar; into a group no group.
    static platform::DragOperations validateCalendarReorder(
        const QKRecordList& dragged, QKLibrary* targetLibrary, const QKDMCalendarGroupRef& targetGroup);
    // Puts the records at the index (clamped to the list) of the target's
    // order, moving calendars into or out of groups. A library's new order is
    // pushed on the next sync; a changed group membership is saved, and a
    // sync asked for only after that save worked.
    static bool acceptCalendarReorder(const QKRecordList& dragged, QKLibrary* targetLibrary,
        const QKDMCalendarGroupRef& targetGroup, int index, platform::Error* error);

    // Link for records of the calendar's library, copy as soon as one is of
    // another; none onto a calendar that is read-only, not writable, or does
    // not take every kind dropped.
    static platform::DragOperations validateActivityDrop(
        const QKRecordList& activities, const QKDMCalendarRef& calendar);
    // Moves records of the calendar's library into it (keeping ids and
    // children) and adds duplicates of the others; saves each library
    // touched, a sync only after every save worked.
    static bool acceptActivityDrop(
        const QKRecordList& activities, const QKDMCalendarRef& calendar, platform::Error* error);

    // Every path ends in ".ics", in exactly that case.
    static bool pathsAreCalendarFiles(const QStringList& paths);
    static QStringList calendarFilePaths(const QStringList& paths);
};

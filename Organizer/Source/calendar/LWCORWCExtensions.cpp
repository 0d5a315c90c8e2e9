/*
 * Narrows a library's calendars to those that accept new records, with one test behind both the
 * list and the single check.
 */
#include "Organizer/Source/calendar/LWCORWCExtensions.h"

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKLibrary.h"

bool lwCalendarIsWritable(const QKRecordRef& calendar)
{
    const auto typed = qkRecordCast<QKDMCalendar>(calendar);
    // A failed cast or a calendar without a library counts as not writable.
    QKLibrary* library = typed ? typed->library() : nullptr;
    return library && !typed->isReadOnly() && (library->userAccessLevelForCalendar(typed) & QKAccessMayWrite);
}

QKRecordList writableCalendars(QKLibrary& library)
{
    QKRecordList result;
    for (const QKRecordRef& calendar : library.calendars()) {
        if (lwCalendarIsWritable(calendar))
            result.append(calendar);
    }
    return result;
}

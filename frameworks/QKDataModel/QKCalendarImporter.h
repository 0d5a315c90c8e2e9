// Reads iCalendar text into new calendars: one calendar per VCALENDAR, with
// its events and tasks (alarms, attendees, organizer, attachments, rules,
// exception dates, detached occurrences). The records belong to no library
// until added with addRecordAndChildren.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QStringList>

#include <functional>

// Bits of the exclusion mask.
enum QKVCalExcludeMask { QKVCalIgnoreNameChanges = 1, QKVCalExcludeTasks = 2, QKVCalExcludeAlarms = 4 };

// Unbalanced components or a file past the reader's caps: an error naming
// the line, no calendars. A line or value that cannot be read is skipped with
// a warning; a missing UID is allowed. Errors and warnings name `fileName`
// when it is given. A timed event without an end ends at its start. The
// progress callback gets the part of each calendar read, from 0 to 1.
QList<QKDMCalendarRef> qkCalendarsWithVCalString(const QByteArray& text, int excludeMask,
    QStringList* warnings = nullptr, platform::Error* error = nullptr, const QString& fileName = {},
    const std::function<void(double)>& progress = {});

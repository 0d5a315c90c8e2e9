// Calendars of a library the user may add events and tasks to.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKLibrary;

// Not read-only and writable for the user, in the library's order.
QKRecordList writableCalendars(QKLibrary& library);
// The calendar is not read-only and the library lets the user write to it.
bool lwCalendarIsWritable(const QKRecordRef& calendar);

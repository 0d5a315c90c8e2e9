// What the archiver does without its window: finds the events and tasks of a
// calendar that ended before a cut-off date, and writes chosen calendars' records
// as one iCalendar file each into a new folder, deleting them afterwards when asked.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "platform/foundation/Error.h"

#include <QDateTime>

#include <functional>

class QKLibrary;

struct LWArchiveCandidates {
    QKRecordList events;
    QKRecordList tasks;
};

struct LWArchiveEntry {
    QKDMCalendarRef calendar;
    QKRecordList records; // its candidate events, then its candidate tasks
};

class LWActivityArchive {
public:
    // Not read-only, and the library grants write access.
    static bool calendarIsWritable(QKLibrary& library, const QKRecordRef& calendar);
    // Events that start and whose last occurrence ends before the cut-off;
    // single tasks completed before it and recurring ones whose series ends
    // before it. A series without an end never qualifies.
    // None unless the calendar is writable.
    static LWArchiveCandidates candidates(const QKDMCalendarRef& calendar, bool writable, bool includeEvents,
        bool includeTasks, const QDateTime& cutoff);

    // A file name stem made from a title: "/" and NUL replaced, no leading
    // ".", short enough that the stem and the suffix fit in 255 bytes.
    static QString safeFileStem(const QString& title, const QString& suffix);
    // Creates the folder at the path, or "<name> 1", "<name> 2", ... beside it
    // when that exists; the path of the folder made, or empty with an error.
    static QString createUniqueFolder(const QString& path, platform::Error* error);
    // Writes the data as "<title>.ics", or "<title> N.ics" when taken, created
    // exclusively inside the folder; the path written, or empty with an error.
    static QString writeUniqueFile(
        const QString& folder, const QString& title, const QByteArray& data, platform::Error* error);

    using Progress = std::function<void(const QString& message, double value, bool indeterminate)>;
    // One file per entry with records into a new folder at the path; then,
    // when asked, removes the records and saves (a sync only for the local
    // library). Nothing is deleted unless every file was written. The made
    // folder's path comes back in `folder` when given.
    static bool archiveToNewFolder(QKLibrary& library, const QString& path,
        const QList<LWArchiveEntry>& entries, bool includeEvents, bool includeTasks, bool deleteRecords,
        const Progress& progress, QString* folder, platform::Error* error);
};

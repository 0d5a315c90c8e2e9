// The calendar store: calendars as folders of iCalendar files inside the
// store's folder, and queries for a calendar's events in a range (recurring
// events expanded to their occurrences) and its tasks. Files that cannot be
// read are skipped with a warning naming the file; their contents never go
// to the log.
#pragma once

#include "platform/calendarstore/CalCalendar.h"
#include "platform/calendarstore/CalEvent.h"
#include "platform/calendarstore/CalTask.h"
#include "platform/foundation/UserDefaults.h"

#include <QDateTime>
#include <QList>

namespace platform {

extern const QString CalCalendarStoreSettingsDomain; // "com.varimel.CalendarStore"
extern const QString CalCalendarStoreFolderKey; // "CalendarStoreFolder"
extern const QString CalCalendarOrderKey; // "CalendarOrder"

// Largest calendar file read; larger files are skipped.
inline constexpr qint64 maximumCalendarFileSize = 16 * 1024 * 1024;

class CalCalendarStore {
public:
    static CalCalendarStore& defaultCalendarStore();
    // The folder of the setting CalCalendarStoreFolderKey, else
    // $XDG_DATA_HOME/Calendars.
    static QString defaultFolder();
    static UserDefaults& settings();

    explicit CalCalendarStore(QString folder);

    const QString& folder() const { return _folder; }
    // Every sub-folder of the store's folder, in the order kept in the
    // setting CalCalendarOrderKey; calendars met for the first time come
    // last, by name, and are added to it.
    QList<CalCalendarRef> calendars() const;

    // The events of the calendar that overlap [start, end): each occurrence
    // of a recurring event as an event of its own, ordered by start, at most
    // limit of them. An all-day event ends at 00:00 of the day after it.
    QList<std::shared_ptr<CalEvent>> events(
        const CalCalendar& calendar, const QDateTime& start, const QDateTime& end, int limit = 10000) const;
    // The tasks of the calendar, in file order; only those not completed
    // when uncompletedOnly.
    QList<std::shared_ptr<CalTask>> tasks(const CalCalendar& calendar, bool uncompletedOnly) const;

    // Writing. Names are plain file names (no "/", no dot files); each file is
    // written whole, under a temporary name renamed into place.
    // The calendar's folder with its "displayname" and "color" ("#RRGGBBAA").
    bool writeCalendar(const QString& uid, const QString& title, const ColorRef& color, Error* error = nullptr);
    bool writeItem(const QString& calendarUid, const QString& fileName, const QByteArray& data,
        Error* error = nullptr);
    // Removes one "*.ics" file; removing what is not there succeeds.
    bool removeItem(const QString& calendarUid, const QString& fileName, Error* error = nullptr);
    // Removes the calendar's files and its folder; files of other kinds keep it.
    bool removeCalendar(const QString& uid, Error* error = nullptr);
    // The order of the calendars, by folder name.
    static void setCalendarOrder(const QStringList& uids);

private:
    QString _folder;
};

} // namespace platform

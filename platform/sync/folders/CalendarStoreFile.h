// One item of the calendar folders as its iCalendar file: a main event or
// task of the calendars schema with its detached occurrences, alarms,
// attendees, organizer and rule, in its zone with that zone's VTIMEZONE.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantMap>

namespace platform {

// Records of the calendars schema by identifier, each holding its entity name.
using CalendarRecords = QHash<QString, QVariantMap>;

class CalendarStoreFile {
public:
    explicit CalendarStoreFile(const CalendarRecords& records);

    // The file of the main record; empty when it names no event or task.
    QByteArray fileOfItem(const QString& mainIdentifier) const;
    // The main record of any record of an item (itself, its series, its owner's); empty for none.
    QString mainOfRecord(const QString& identifier) const;
    // A plain file or folder name made of an identifier.
    static QString plainName(const QString& identifier);

private:
    const CalendarRecords& _records;
    QHash<QString, QStringList> _children; // owner or series identifier to records
};

} // namespace platform

// Makes test events and tasks in bulk: one all-day event or one finished task
// per day of a year, and all-day events on random days with random rules.
// Every random choice is one draw of the process-wide generator, in a fixed order.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QDateTime>
#include <QString>

struct LWActivityMakerRequest {
    bool singleDayEvents = false;
    QString singleDayEventsPrefix;
    qint64 singleDayEventsYear = 0;
    bool singleDayTasks = false;
    QString singleDayTasksPrefix;
    qint64 singleDayTasksYear = 0;
    bool randomRepeatingEvents = false;
    qint64 randomRepeatingEventsNumber = 0;
    QString randomRepeatingEventsPrefix;
    qint64 randomRepeatingEventsYear = 0;
};

class LWActivityMaker {
public:
    static constexpr qint64 maximumNumber = 100000;

    // NO with a message for a year outside 1 to 9999 or a number above the
    // maximum, for the kinds asked for.
    static bool validate(const LWActivityMakerRequest& request, QString* message);
    // The new records, events and tasks in the order made; rules are values
    // of their events.
    static QKRecordList makeRecords(const LWActivityMakerRequest& request);

    // 366 for Gregorian leap years, else 365.
    static int yearLength(qint64 year);
    // Midnight of day d of the year (days past January run on), in the user's zone.
    static QDateTime startOfDay(qint64 year, int day);
};

// The organizer's library at size, made once per benchmark program in a
// folder of its own: 10,000 people and 20,000 events, 1,000 of them recurring.
#pragma once

#include "frameworks/QKDataModel/QKCalendarRecurrenceRule.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QTemporaryDir>
#include <QTimeZone>

namespace bench {

// Gives benchmarks the path of a filled library file. The first call to filledLibrary() creates
// the file, fills it and saves it once, and later calls return the same path without touching it.
// The library object used for filling is gone by the time the path is returned, so a caller opens
// the file for itself. What a benchmark changes in the file stays there for the next one.
constexpr int filledPeople = 10000;
constexpr int filledEvents = 20000;
constexpr int filledRecurring = 1000;

// An inline function has one static for the whole program, so all sources that include this header
// share the folder. It is deleted at exit.
inline QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

inline QString filledLibrary()
{
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("Library.qkdb"));
        QKLibrary library(file, QStringLiteral("Bench"), 7);
        library.connectWithError(nullptr);
        for (int i = 0; i < filledPeople; ++i) {
            auto person = std::make_shared<QKPerson>();
            person->setValue(QStringLiteral("First %1").arg(i), QKFirstNameProperty);
            person->setValue(QStringLiteral("Last %1").arg(i), QKLastNameProperty);
            library.addRecord(person);
        }
        auto calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(QStringLiteral("Work"));
        library.addRecord(calendar);
        const QTimeZone zone("Europe/Berlin");
        const QDateTime first(QDate(2024, 1, 1), QTime(9, 0), zone);
        for (int i = 0; i < filledEvents; ++i) {
            auto event = std::make_shared<QKDMCalendarEvent>();
            event->setSummary(QStringLiteral("Event %1").arg(i));
            const QDateTime start = first.addSecs(qint64(i) * 5400);
            event->setStartDate(start);
            event->setEndDate(start.addSecs(3600));
            // The first 1,000 events, which start within about 63 days, repeat: odd ones weekly,
            // even ones every third day. Neither rule has a count or an end date.
            if (i < filledRecurring)
                event->setRecurrenceRule(
                    QKCalendarRecurrenceRule::fromText(i % 2 ? "FREQ=WEEKLY" : "FREQ=DAILY;INTERVAL=3"));
            calendar->addEvent(event);
            library.addRecord(event);
        }
        library.save();
        return file;
    }();
    return path;
}

} // namespace bench

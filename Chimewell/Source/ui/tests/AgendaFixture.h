// A library of calendars of its own per test, on a set clock in a set time zone.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageResources.h"

#include <QTemporaryDir>

#include <ctime>
#include <optional>
#include <unicode/timezone.h>

#include <gtest/gtest.h>

// Qt and the C library read TZ, while ICU keeps a default zone of its own, so both are set. The
// variable and tzset come first because detectHostTimeZone reads the host's zone, and adoptDefault
// takes ownership of the zone it is given.
inline void useTimeZone(const char* zone)
{
    qputenv("TZ", zone);
    ::tzset();
    icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
}

// Registers a fresh library with one calendar before the test body and removes it afterwards. A
// failed ASSERT in SetUp keeps the test body from running, but TearDown still runs.
class AgendaFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        useTimeZone("UTC");
        platform::UserDefaults::setApplicationDomain(QStringLiteral("com.varimel.Chimewell"));
        // Stored defaults can outlast a test, and one agenda test sets this key to true, so it is
        // cleared up front.
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(
            QStringLiteral("DesktopWindowIgnoreCompletedTasks"));
        platform::ImageResources::sharedResources().setResourceFolder(QStringLiteral(CHIMEWELL_RESOURCES));
        // Must follow useTimeZone, since the local time 8:00 is resolved in the zone in force. The
        // day is a Tuesday.
        clock.emplace(QDateTime(QDate(2026, 3, 10), QTime(8, 0), Qt::LocalTime));
        ASSERT_TRUE(folder.isValid());
        auto owned = std::make_unique<QKLibrary>(
            folder.filePath(QStringLiteral("Agenda.qkdb")), QStringLiteral("Agenda"), QKCalendarsModelMask);
        // The plain pointer is taken before the move below hands ownership to the manager.
        library = owned.get();
        platform::Error error;
        ASSERT_TRUE(library->connectWithError(&error));
        QKLibraryManager::sharedManager().addLibrary(std::move(owned));
        calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(QStringLiteral("Home"));
        ASSERT_TRUE(library->addRecord(calendar));
        ASSERT_TRUE(library->save());
    }

    void TearDown() override
    {
        QKLibraryManager::sharedManager().removeLibrary(library);
        clock.reset();
        useTimeZone("UTC");
    }

    // Counts days from the set clock's date, and negative offsets go back: at(-14, 10) is 24
    // February 2026, 10:00.
    static QDateTime at(int dayOffset, int hour, int minute = 0)
    {
        return QDateTime(QDate(2026, 3, 10).addDays(dayOffset), QTime(hour, minute), Qt::LocalTime);
    }

    // Saves at once, so a controller that is already listening sees one change per call. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    std::shared_ptr<QKDMCalendarEvent> event(const QString& summary, const QDateTime& start,
        const QDateTime& end, bool allDay = false, const QString& location = {})
    {
        auto record = std::make_shared<QKDMCalendarEvent>();
        record->setSummary(summary);
        record->setStartDate(start);
        record->setEndDate(end);
        record->setAllDay(allDay);
        if (!location.isEmpty())
            record->setValue(location, QKCalendarLocationProperty);
        calendar->addEvent(record);
        EXPECT_TRUE(library->addRecord(record));
        EXPECT_TRUE(library->save());
        return record;
    }

    // Either date may be null, which gives a task without dates.
    std::shared_ptr<QKDMCalendarTask> task(
        const QString& summary, const QDateTime& start, const QDateTime& due, int status = 0)
    {
        auto record = std::make_shared<QKDMCalendarTask>();
        record->setSummary(summary);
        record->setStartDate(start);
        record->setDueDate(due);
        record->setStatus(status);
        calendar->addTask(record);
        EXPECT_TRUE(library->addRecord(record));
        EXPECT_TRUE(library->save());
        return record;
    }

    // Optional so that a test can emplace another start time.
    std::optional<platform::ScopedClock> clock;
    QTemporaryDir folder;
    QKLibrary* library = nullptr;
    std::shared_ptr<QKDMCalendar> calendar;
};

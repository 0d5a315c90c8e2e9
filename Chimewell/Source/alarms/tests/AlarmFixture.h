// A library of calendars on a temporary file, the set clock, a recording alarm
// window and a manager made on demand, for the scheduler and the actions.
#pragma once

#include "Chimewell/Source/alarms/LWCalendarAlarmManager.h"
#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <QTemporaryDir>

#include <ostream>

#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// One firing as the alarm window saw it: the activity and the timer date.
struct Firing {
    QString summary;
    QDateTime timerDate;
    bool operator==(const Firing& other) const
    {
        return summary == other.summary && timerDate == other.timerDate;
    }
};

inline void PrintTo(const Firing& firing, std::ostream* out)
{
    *out << firing.summary.toStdString() << " at " << firing.timerDate.toString(Qt::ISODate).toStdString();
}

class RecordingDisplay : public LWCalendarAlarmDisplaying {
public:
    explicit RecordingDisplay(std::vector<Firing>* firings)
        : _firings(firings)
    {
    }
    void loadWindow() override {}
    void addAlarm(const QKRecordRef& alarm, const QDateTime& timerDate) override
    {
        const auto owner = qkRecordCast<QKCalendarActivity>(alarm->owner());
        _firings->push_back({ owner ? owner->summary() : QString(), timerDate.toLocalTime() });
    }
    void showFloatingWindow() override {}

private:
    std::vector<Firing>* _firings;
};

// Local times of a fixed week (the test process runs in Berlin time).
inline QDateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2030, 3, 4).addDays(day - 1), QTime(hour, minute, second));
}

class AlarmFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        qputenv("TZ", "Europe/Berlin");
        ::tzset();
        platform::UserDefaults::setApplicationDomain(QStringLiteral("com.varimel.Chimewell"));
    }

    void SetUp() override
    {
        platform::Clock::setTime(at(1, 8));
        auto& defaults = platform::UserDefaults::standardUserDefaults();
        defaults.removeObjectForKey(LWCalendarAlarmManagerLastLaunchDate);
        defaults.removeObjectForKey(LWCalendarAlarmManagerAlarmsEnabled);
        defaults.synchronize();
        ASSERT_TRUE(folder.isValid());
        auto opened = std::make_unique<QKLibrary>(
            folder.filePath(QStringLiteral("Library.qkdb")), QStringLiteral("Test"), QKCalendarsModelMask);
        platform::Error error;
        ASSERT_TRUE(opened->connectWithError(&error)) << error.localizedDescription().toStdString();
        library = opened.get();
        QKLibraryManager::sharedManager().addLibrary(std::move(opened));
        calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(QStringLiteral("Home"));
        ASSERT_TRUE(library->addRecord(calendar));
        ASSERT_TRUE(library->save());
        LWCalendarAlarmManager::setDisplayAlarmControllerFactory(
            [this] { return std::make_unique<RecordingDisplay>(&firings); });
    }

    void TearDown() override
    {
        manager.reset();
        LWCalendarAlarmManager::setDisplayAlarmControllerFactory({});
        QKLibraryManager::sharedManager().removeLibrary(library);
        platform::Clock::useSystemTime();
    }

    // Starts the service's manager, and lets its first pass (the launch catch-up) run.
    void launch()
    {
        manager = std::make_unique<LWCalendarAlarmManager>();
        platform::runUntil([this] { return !platform::RunLoop::mainRunLoop().hasPendingRequests(manager.get()); }, 10);
    }

    // A stop without the quit notice, as after a kill.
    void kill() { manager.reset(); }

    std::shared_ptr<QKDMCalendarEvent> event(const QString& summary, const QDateTime& start,
        const QString& rule = {}, bool allDay = false, double length = 3600)
    {
        auto record = std::make_shared<QKDMCalendarEvent>();
        record->setSummary(summary);
        record->setStartDate(start);
        record->setEndDate(start.addSecs(qint64(length)));
        record->setAllDay(allDay);
        if (!rule.isEmpty())
            record->setRecurrenceRule(QKCalendarRecurrenceRule::fromText(rule));
        return record;
    }

    // Saves the activity with one display alarm the duration after each start (or at a date).
    std::shared_ptr<QKCalendarAlarm> save(const std::shared_ptr<QKCalendarActivity>& activity,
        std::optional<qint64> duration, const QDateTime& triggerDate = {})
    {
        auto alarm = std::make_shared<QKCalendarDisplayAlarm>();
        if (duration)
            alarm->setTriggerInterval(*duration);
        else
            alarm->setTriggerDate(triggerDate);
        activity->addAlarm(alarm);
        if (qkRecordCast<QKDMCalendarTask>(activity))
            calendar->addTask(activity);
        else
            calendar->addEvent(activity);
        EXPECT_TRUE(library->addRecordAndChildren(activity));
        EXPECT_TRUE(library->save());
        return alarm;
    }

    // Moves the set clock on to the time, firing on the way what comes due.
    void runTo(const QDateTime& time)
    {
        platform::Clock::advance(double(platform::Clock::now().msecsTo(time)) / 1000.0);
    }

    QTemporaryDir folder;
    QKLibrary* library = nullptr;
    std::shared_ptr<QKDMCalendar> calendar;
    std::vector<Firing> firings;
    std::unique_ptr<LWCalendarAlarmManager> manager;
};

// Chimewell as a user meets it: an event of the local library rings a few
// seconds after the service starts, the alarm window shows its row, the user
// snoozes it with the pull-down or dismisses it, and what was chosen is saved
// when the service is quit as at logout.
#include "testing/journey/CalendarJourneyFixture.h"

#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace journey {
namespace {

const QString alarmsWindow = QStringLiteral("Alarms");
const QString summary = QStringLiteral("Dentist appointment");

class ChimewellJourney : public CalendarJourneyFixture {
protected:
    // An event starting in ten minutes whose display alarm rings at the date.
    void saveEventRingingAt(const QDateTime& date)
    {
        const std::unique_ptr<QKLibrary> library = openLocalLibrary();
        auto calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(QStringLiteral("Home"));
        ASSERT_TRUE(library->addRecord(calendar));
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setSummary(summary);
        const QDateTime start = QDateTime::currentDateTime().addSecs(600);
        event->setStartDate(start);
        event->setEndDate(start.addSecs(1800));
        auto alarm = std::make_shared<QKCalendarDisplayAlarm>();
        alarm->setTriggerDate(date);
        event->addAlarm(alarm);
        calendar->addEvent(event);
        ASSERT_TRUE(library->addRecordAndChildren(event));
        ASSERT_TRUE(library->save());
    }

    // As if the service ran until now: one that comes up after the alarm's
    // date on a loaded machine rings it at launch.
    static void serviceRanUntilNow()
    {
        platform::UserDefaults defaults(QStringLiteral("com.varimel.Chimewell"));
        defaults.setObject(
            QDateTime::currentDateTime(), QStringLiteral("LWCalendarAlarmManagerLastLaunchDate"));
        ASSERT_TRUE(defaults.synchronize());
    }

    // The trigger date of the event's alarm as saved.
    static QDateTime savedTriggerDate()
    {
        const std::unique_ptr<QKLibrary> library = openLocalLibrary();
        for (const QKRecordRef& record : library->calendarAlarms()) {
            const auto alarm = qkRecordCast<QKCalendarAlarm>(record);
            const auto owner = alarm ? qkRecordCast<QKCalendarActivity>(alarm->owner()) : nullptr;
            if (owner && owner->summary() == summary)
                return alarm->triggerDate();
        }
        return {};
    }

    // The fired-alarm list of the alarm window, once it holds the event's row.
    WidgetEntry alarmRow()
    {
        needWindow(alarmsWindow, 60000);
        return need(QStringLiteral("the event's row in the alarm window"), [](const WidgetMap& m) {
            return m.in(alarmsWindow).find([](const WidgetEntry& e) {
                return e.className == QLatin1String("LWCalendarAlarmTableView")
                    && e.accessibleName.contains(summary);
            });
        });
    }

    // The cell of the column in the first row; the columns from the right are
    // close (28), show (56) and the snooze pull-down (36).
    static QPoint cell(const WidgetEntry& table, int fromRight)
    {
        return QPoint(table.rect.right() - fromRight, table.rect.top() + 16);
    }

    void quitBySignal()
    {
        app().terminate();
        expectCleanExit(app());
    }
};

TEST_F(ChimewellJourney, SnoozingWithThePullDownSavesANewFireDate)
{
    const QDateTime rings = QDateTime::currentDateTime().addSecs(8);
    saveEventRingingAt(rings);
    serviceRanUntilNow();
    launchProgram(QStringLiteral(CHIMEWELL_STAGED_EXECUTABLE), QStringLiteral("first"));
    // The agenda is on by default and lists the coming event.
    need(QStringLiteral("the desktop agenda"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.kind == QLatin1String("window")
                && e.className == QLatin1String("LWDesktopActivityWindow");
        });
    });
    shot(QStringLiteral("agenda"));
    const WidgetEntry table = alarmRow();
    shot(QStringLiteral("alarm-window"));

    input().click(cell(table, 28 + 56 + 18));
    const WidgetEntry fiveMinutes = needText(QStringLiteral("5 minutes"), QStringLiteral("action"));
    shot(QStringLiteral("snooze-menu"));
    const QDateTime chosen = QDateTime::currentDateTime();
    click(fiveMinutes);
    EXPECT_TRUE(app().waitUntilGone([](const WidgetMap& m) { return m.window(alarmsWindow); }))
        << "the alarm window stays after the snooze";
    shot(QStringLiteral("snoozed"));
    quitBySignal();

    const QDateTime snoozed = savedTriggerDate();
    ASSERT_TRUE(snoozed.isValid());
    EXPECT_GE(snoozed, chosen.addSecs(300 - 2));
    EXPECT_LE(snoozed, QDateTime::currentDateTime().addSecs(300 + 2));
}

TEST_F(ChimewellJourney, ADismissedAlarmDoesNotRingAgainAfterARelaunch)
{
    saveEventRingingAt(QDateTime::currentDateTime().addSecs(8));
    serviceRanUntilNow();
    launchProgram(QStringLiteral(CHIMEWELL_STAGED_EXECUTABLE), QStringLiteral("first"));
    const WidgetEntry table = alarmRow();
    input().click(cell(table, 14));
    EXPECT_TRUE(app().waitUntilGone([](const WidgetMap& m) { return m.window(alarmsWindow); }))
        << "the alarm window stays after the close button";
    shot(QStringLiteral("dismissed"));
    quitBySignal();

    launchProgram(QStringLiteral(CHIMEWELL_STAGED_EXECUTABLE), QStringLiteral("again"));
    // The launch catch-up runs before the probe answers; give a late firing a
    // generous bound to show itself.
    EXPECT_FALSE(app().waitFor([](const WidgetMap& m) { return m.window(alarmsWindow); }, 8000))
        << "the dismissed alarm rang again";
    shot(QStringLiteral("relaunched"));
    quitBySignal();
}

} // namespace
} // namespace journey

// The activity window on a real library file: one window per record, the
// title, saving new and changed records, a failed save and a recurring save.
#include "Organizer/Source/calendar/LWActivityWindowController.h"
#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"
#include "Organizer/Source/calendar/LWModifyRecurringRecordSheetController.h"

#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

const QTimeZone windowZone("Europe/Berlin");

QDateTime windowTime(int day, int hour)
{
    return QDateTime(QDate(2024, 6, day), QTime(hour, 0), windowZone);
}

class ActivityWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        library = std::make_unique<QKLibrary>(folder.filePath("Library.qkdb"), QStringLiteral("Test"), 7);
        platform::Error error;
        ASSERT_TRUE(library->connectWithError(&error));
        calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle("Home");
        library->addRecord(calendar);
        ASSERT_TRUE(library->save());
        previousRequester
            = LWActivityLibrarySaver::setSyncRequesterForTesting([this](QKLibrary&) { ++syncs; });
        previousResponder = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alerts.append(alert.messageText());
            return qint64(platform::AlertFirstButtonReturn);
        });
    }

    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<LWActivityWindowController*>(widget))
                window->closeWithoutAsking();
        }
        QApplication::processEvents();
        LWActivityLibrarySaver::setSyncRequesterForTesting(previousRequester);
        platform::Alert::setResponderForTesting(previousResponder);
    }

    QKDMCalendarEventRef storedEvent(const QString& rule = {})
    {
        auto event = std::make_shared<QKDMCalendarEvent>();
        event->setSummary("Dentist");
        event->setStartDate(windowTime(10, 9));
        event->setEndDate(windowTime(10, 10));
        if (!rule.isEmpty())
            event->setRecurrenceRule(QKCalendarRecurrenceRule::fromText(rule));
        calendar->addEvent(event);
        EXPECT_TRUE(library->addRecordAndChildren(event));
        EXPECT_TRUE(library->save());
        return event;
    }

    QTemporaryDir folder;
    std::unique_ptr<QKLibrary> library;
    QKDMCalendarRef calendar;
    int syncs = 0;
    QStringList alerts;
    LWActivityLibrarySaver::SyncRequester previousRequester;
    platform::Alert::Responder previousResponder;
};

TEST_F(ActivityWindows, OneWindowPerRecordTitledByItsSummaryAtTheDefaultSize)
{
    const auto event = storedEvent();
    auto* window
        = LWActivityWindowController::activityWindowWithRecord(event, nullptr, false, QRect(), nullptr);
    ASSERT_TRUE(window);
    EXPECT_EQ(LWActivityWindowController::activityWindowWithRecord(event, nullptr, false, QRect(), nullptr),
        window);
    EXPECT_EQ(window->windowTitle(), "Dentist");
    EXPECT_EQ(window->size(), QSize(360, 420));
    EXPECT_FALSE(window->isWindowModified());
    window->summaryField()->setText("");
    emit window->summaryField()->textEdited("");
    EXPECT_EQ(window->windowTitle(), "Untitled");
    EXPECT_TRUE(window->isWindowModified());

    calendar->setReadOnly(true);
    library->updateRecord(calendar);
    ASSERT_TRUE(library->save());
    window->closeWithoutAsking();
    QApplication::processEvents();
    auto* readOnly
        = LWActivityWindowController::activityWindowWithRecord(event, nullptr, false, QRect(), nullptr);
    EXPECT_EQ(readOnly->windowTitle(), "Dentist (Read-Only)");
    EXPECT_FALSE(readOnly->saveDocument());
}

TEST_F(ActivityWindows, ANewEventWithTwoAlarmsAndAnAttendeeIsSavedOnceWithOneSync)
{
    auto person = std::make_shared<QKPerson>();
    library->addRecord(person);
    ASSERT_TRUE(library->save());
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setStartDate(windowTime(12, 14));
    event->setEndDate(windowTime(12, 15));
    event->addAlarm(std::make_shared<QKCalendarDisplayAlarm>());
    event->addAlarm(std::make_shared<QKCalendarDisplayAlarm>());
    auto* window
        = LWActivityWindowController::activityWindowWithRecord(event, person, true, QRect(), nullptr);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->record()->summary(), "New Event");
    EXPECT_TRUE(window->isWindowModified());
    ASSERT_TRUE(window->saveDocument());
    EXPECT_EQ(syncs, 1);
    EXPECT_FALSE(window->isWindowModified());

    QKLibrary reopened(folder.filePath("Library.qkdb"), QStringLiteral("Test"), 7);
    platform::Error error;
    ASSERT_TRUE(reopened.connectWithError(&error));
    ASSERT_EQ(reopened.calendarEvents().size(), 1);
    const auto stored = qkRecordCast<QKCalendarActivity>(reopened.calendarEvents().first());
    EXPECT_EQ(stored->alarms().size(), 2);
    EXPECT_EQ(stored->attendees().size(), 1);
    EXPECT_EQ(stored->calendar()->uniqueId(), calendar->uniqueId());
}

TEST_F(ActivityWindows, AFailedSaveKeepsTheWindowEditedShowsTheErrorAndAsksForNoSync)
{
    const auto event = storedEvent();
    auto* window
        = LWActivityWindowController::activityWindowWithRecord(event, nullptr, false, QRect(), nullptr);
    window->summaryField()->setText("Dentist, again");
    emit window->summaryField()->textEdited("Dentist, again");
    library->disconnect();
    EXPECT_FALSE(window->saveDocument());
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(syncs, 0);
}

TEST_F(ActivityWindows, ANewRecordWithoutAWritableCalendarOpensNoWindow)
{
    calendar->setReadOnly(true);
    library->updateRecord(calendar);
    ASSERT_TRUE(library->save());
    auto person = std::make_shared<QKPerson>();
    library->addRecord(person);
    ASSERT_TRUE(library->save());
    EXPECT_FALSE(LWActivityWindowController::activityWindowWithRecord(
        std::make_shared<QKDMCalendarEvent>(), person, true, QRect(), nullptr));
    EXPECT_EQ(alerts, QStringList({ "You must first create a calendar." }));
}

TEST_F(ActivityWindows, ASummaryChangeOfAnOccurrenceForAllOccurrencesKeepsTheSeriesStart)
{
    const auto series = storedEvent("FREQ=DAILY;COUNT=5");
    const auto third = series->occurrencesBetween(windowTime(12, 0), windowTime(13, 0)).first();
    auto* window
        = LWActivityWindowController::activityWindowWithRecord(third, nullptr, false, QRect(), nullptr);
    ASSERT_TRUE(window);
    EXPECT_NE(LWActivityWindowController::openWindowForRecord(third), nullptr);
    EXPECT_EQ(LWActivityWindowController::openWindowForRecord(
                  series->occurrencesBetween(windowTime(13, 0), windowTime(14, 0)).first()),
        nullptr);
    window->summaryField()->setText("Check-up");
    emit window->summaryField()->textEdited("Check-up");
    EXPECT_FALSE(window->saveDocument());
    auto* sheet
        = qobject_cast<LWModifyRecurringRecordSheetController*>(platform::Sheet::attachedSheet(window));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(window->hasPendingSheet());
    sheet->selectRow(2);
    sheet->okClicked();
    QApplication::processEvents();
    EXPECT_EQ(series->summary(), "Check-up");
    EXPECT_EQ(series->startDate(), windowTime(10, 9));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(syncs, 1);
}

} // namespace

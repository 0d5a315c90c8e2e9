/*
 * Drives the calendar subscription sheet from start to finish against a local fake HTTP server,
 * finding widgets by object name and clicking them. One test accepts the sheet, lets the download
 * and the settings window run, and then checks the calendar that landed in the local library. The
 * other cancels during the download and checks that neither an alert nor a calendar results. Both
 * follow the flow through liveControllerCount, which is 1 while it runs and 0 once it has ended.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarSubscribeWindowController.h"
#include "frameworks/QKAppKit/QKProgressWindow.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/testing/FakeHttpServer.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using testing_support::fakeHttpAnswer;
using testing_support::FakeHttpRequest;
using testing_support::FakeHttpServer;

namespace {

// Scans the local library for a calendar whose subscription address equals the given text exactly.
// Records that are not a QKDMCalendar fail the cast and are passed over; null means there is no
// such subscription.
QKDMCalendarRef subscribedCalendarAt(const QString& url)
{
    for (const QKRecordRef& record : QKLibraryManager::sharedManager().localLibrary()->calendars()) {
        auto calendar = std::dynamic_pointer_cast<QKDMCalendar>(record);
        if (calendar && calendar->publishSubscribeURL() == url)
            return calendar;
    }
    return nullptr;
}

} // namespace

TEST(LWCalendarSubscribeWindowController, SubscribesToAWebcalAddressThroughTheSheet)
{
    // The starter is replaced by one that starts nothing and reports success, so the subscription
    // does not depend on a real sync process.
    QKSyncLauncher::sharedLauncher().setStarterForTesting([](const QString&) { return true; });
    FakeHttpServer server([](const FakeHttpRequest&) {
        return fakeHttpAnswer(200,
            { { "Content-Type", "text/calendar; charset=utf-8" }, { "ETag", "\"s1\"" } },
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\nSUMMARY:Talk\r\nDTSTART:20260105T100000Z\r\n"
            "DTEND:20260105T110000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    });
    QWidget window;
    window.show();
    LWCalendarSubscribeWindowController::runSheetInWindow(
        &window, QUrl(QStringLiteral("webcal://127.0.0.1:%1/talks.ics").arg(server.port())));
    ASSERT_EQ(LWCalendarSubscribeWindowController::liveControllerCount(), 1);
    // The calendar settings window that opens at the end is confirmed.
    QTimer confirm;
    QObject::connect(&confirm, &QTimer::timeout, [] {
        QWidget* modal = platform::ModalWindow::modalWindow();
        if (modal && modal->objectName() == QLatin1String("CalendarInspectorWindow"))
            modal->findChild<QPushButton*>(QStringLiteral("_okButton"))->click();
    });
    // The timer polls because the settings window appears at some point during the wait below, and
    // a modal window would hold up the flow until its OK button is clicked.
    confirm.start(10);
    // The sheet may be a child of the window or a top-level widget, so both places are searched.
    auto* sheet = window.findChild<QDialog*>(QStringLiteral("CalendarSubscribeWindow"));
    if (!sheet) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("CalendarSubscribeWindow"))
                sheet = qobject_cast<QDialog*>(widget);
        }
    }
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->findChild<QLineEdit*>(QStringLiteral("_urlTxt"))->text(),
        QStringLiteral("webcal://127.0.0.1:%1/talks.ics").arg(server.port()));
    sheet->findChild<QPushButton*>(QStringLiteral("_okButton"))->click();
    EXPECT_TRUE(platform::runUntil(
        [] { return LWCalendarSubscribeWindowController::liveControllerCount() == 0; }, 30));
    // The lookup uses the server's own address, not the webcal text shown in the sheet.
    const QKDMCalendarRef calendar = subscribedCalendarAt(server.url("/talks.ics"));
    ASSERT_TRUE(calendar);
    // The feed carries no calendar name, so the title comes from the file name: talks.ics gives
    // "talks".
    EXPECT_EQ(calendar->title(), "talks");
    EXPECT_EQ(calendar->publishSubscribeStatus(), QKDMCalendar::Subscribed);
    // One day in seconds: 24 * 60 * 60 = 86400.
    EXPECT_EQ(calendar->publishSubscribeRefreshInterval(), 86400.0);
    EXPECT_EQ(calendar->publishSubscribeETag(), "\"s1\"");
    EXPECT_TRUE(calendar->isReadOnly());
    EXPECT_EQ(calendar->events().size(), 1);
}

TEST(LWCalendarSubscribeWindowController, CancellingTheDownloadEndsTheFlowAtOnce)
{
    FakeHttpServer server([](const FakeHttpRequest&) {
        // The delayed answer keeps the download running long enough for the progress window to be
        // found and cancelled.
        QThread::msleep(500);
        return fakeHttpAnswer(200, {}, "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    });
    QStringList alerts;
    const auto previous = platform::Alert::setResponderForTesting([&alerts](platform::Alert& alert) {
        alerts.append(alert.messageText());
        return qint64(platform::AlertFirstButtonReturn);
    });
    QWidget window;
    window.show();
    LWCalendarSubscribeWindowController::runSheetInWindow(&window, QUrl(server.url("/slow.ics")));
    QDialog* sheet = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("CalendarSubscribeWindow") && widget->isVisible())
            sheet = qobject_cast<QDialog*>(widget);
    }
    ASSERT_TRUE(sheet);
    sheet->findChild<QPushButton*>(QStringLiteral("_okButton"))->click();
    ASSERT_EQ(LWCalendarSubscribeWindowController::liveControllerCount(), 1);
    // The progress window's Cancel.
    QPushButton* cancel = nullptr;
    platform::runUntil(
        [&cancel] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* progress = qobject_cast<QProgressDialog*>(widget);
                    progress && progress->isVisible())
                    cancel = progress->findChild<QPushButton*>();
            }
            return cancel != nullptr;
        },
        5);
    ASSERT_TRUE(cancel);
    cancel->click();
    // No event loop runs between the click and this check, so the controller has to be gone by the
    // time click() returns.
    EXPECT_EQ(LWCalendarSubscribeWindowController::liveControllerCount(), 0);
    // The wait outlasts the server's 500 ms delay. The responder is put back only afterwards, so
    // an alert caused by the late answer would still be recorded.
    platform::runUntil(1.0);
    platform::Alert::setResponderForTesting(previous);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join('\n').toStdString();
    EXPECT_FALSE(subscribedCalendarAt(server.url("/slow.ics")));
}

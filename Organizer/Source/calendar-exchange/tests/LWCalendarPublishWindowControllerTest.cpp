/*
 * Takes the publish sheet through a whole upload to a local server that first demands a password
 * and then reports that the file exists. The test fills in the sheet's fields, lets the recording
 * alert responder agree to the replacement, and waits until the controller is gone. It then checks
 * the alerts, the saved calendar and the headers of the requests.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarPublishWindowController.h"
#include "Organizer/Source/calendar-exchange/tests/ExchangeTestLibrary.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/testing/FakeHttpServer.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

using testing_support::fakeHttpAnswer;
using testing_support::FakeHttpRequest;
using testing_support::FakeHttpServer;

class LWCalendarPublishWindowControllerTest : public ExchangeTestLibrary { };

// The server asks for the password, then already holds the file: the user
// replaces it, and the calendar is marked published with the server's tag.
TEST_F(LWCalendarPublishWindowControllerTest, PublishesAfterAskingBeforeReplacing)
{
    QKSyncLauncher::sharedLauncher().setStarterForTesting([](const QString&) { return true; });
    // The handler keeps no state; the request headers alone choose the answer. Without the
    // expected credentials it gives 401. With them, If-None-Match with a star asks to store only
    // if nothing is there, and gives 412. A request without that condition replaces the file and
    // gets 204 with the new tag.
    FakeHttpServer server([](const FakeHttpRequest& request) {
        if (request.header("Authorization") != "Basic YW5uOnNlY3JldA==")
            return fakeHttpAnswer(401, { { "WWW-Authenticate", "Basic realm=\"x\"" } });
        if (request.header("If-None-Match") == "*")
            return fakeHttpAnswer(412);
        return fakeHttpAnswer(204, { { "ETag", "\"p1\"" } });
    });
    QStringList alerts;
    const auto previous = platform::Alert::setResponderForTesting([&alerts](platform::Alert& alert) {
        alerts.append(alert.messageText());
        // The first button stands for agreeing, so the question about replacing the file is
        // answered with yes.
        return qint64(platform::AlertFirstButtonReturn);
    });
    auto calendar = std::make_shared<QKDMCalendar>();
    calendar->setTitle(QStringLiteral("Team"));
    library->addRecordAndChildren(calendar);
    // Saved before the sheet opens, so that fresh() can later read the published state from the
    // library.
    ASSERT_TRUE(library->save());
    QWidget window;
    window.show();
    LWCalendarPublishWindowController::runSheetInWindow(&window, calendar);
    QDialog* sheet = nullptr;
    // The sheet may be a top-level window or a child of the parent, so both places are searched.
    // Requiring visibility skips a closed dialog of the same name.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("CalendarPublishWindow") && widget->isVisible())
            sheet = qobject_cast<QDialog*>(widget);
    }
    if (!sheet)
        sheet = window.findChild<QDialog*>(QStringLiteral("CalendarPublishWindow"));
    ASSERT_TRUE(sheet);
    auto* publish = sheet->findChild<QPushButton*>(QStringLiteral("_publishButton"));
    EXPECT_FALSE(publish->isEnabled());
    sheet->findChild<QLineEdit*>(QStringLiteral("_urlTxt"))->setText(server.url("/ann/"));
    sheet->findChild<QLineEdit*>(QStringLiteral("_urlUserNameTxt"))->setText(QStringLiteral("ann"));
    // Address and user name are not enough; the button is enabled only once the password is filled
    // in too.
    EXPECT_FALSE(publish->isEnabled());
    sheet->findChild<QLineEdit*>(QStringLiteral("_urlPasswordTxt"))->setText(QStringLiteral("secret"));
    ASSERT_TRUE(publish->isEnabled());
    publish->click();
    // The upload runs through the run loop, and a live count of zero marks its end.
    EXPECT_TRUE(
        platform::runUntil([] { return LWCalendarPublishWindowController::liveControllerCount() == 0; }, 30));
    // Restored before the first ASSERT, since the responder refers to the local alerts list.
    platform::Alert::setResponderForTesting(previous);
    ASSERT_GE(alerts.size(), 2);
    EXPECT_EQ(
        alerts.first(), "\u201CTeam.ics\u201D already exists on the server. Do you want to replace it?");
    EXPECT_EQ(alerts.last(), "Calendar Successfully Published");
    const QKDMCalendarRef published = fresh(calendar->uniqueId());
    EXPECT_EQ(published->publishSubscribeStatus(), QKDMCalendar::Published);
    // The file name is the calendar's title plus .ics, appended to the folder typed in: /ann/ and
    // Team give /ann/Team.ics.
    EXPECT_EQ(published->publishSubscribeURL(), server.url("/ann/Team.ics"));
    EXPECT_EQ(published->publishSubscribeETag(), "\"p1\"");
    EXPECT_EQ(published->publishSubscribeRefreshInterval(), 1.0);
    const QList<FakeHttpRequest> requests = server.requests();
    ASSERT_FALSE(requests.isEmpty());
    // The password is held back until the server asks for it, so the first request carries no
    // credentials.
    EXPECT_TRUE(requests.first().header("Authorization").isEmpty());
    EXPECT_EQ(requests.last().header("Content-Type"), "text/calendar; charset=\"utf-8\"");
}

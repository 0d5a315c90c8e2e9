/*
 * Runs the subscription updater against a local HTTP server whose feed the tests can change or
 * make fail. The fixture subscribes by a real first download and stores the calendar in a test
 * library; later refreshes go through the updater while the main run loop is pumped until it is
 * idle. Results are read back from the library, and the fixture also collects alerts and counts
 * update notifications. The server keeps the requests it received, which shows whether a refresh
 * took place and which headers it sent.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarPublishSubscribeUpdater.h"
#include "Organizer/Source/calendar-exchange/LWCalendarFeedReader.h"
#include "Organizer/Source/calendar-exchange/LWCalendarSubscription.h"
#include "Organizer/Source/calendar-exchange/tests/ExchangeTestLibrary.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/testing/FakeHttpServer.h"

#include <QMutex>

using testing_support::fakeHttpAnswer;
using testing_support::FakeHttpRequest;
using testing_support::FakeHttpServer;

namespace {

const QByteArray updaterFeedOne = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-CALNAME:Club\r\n"
                                  "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:Meeting\r\nDTSTART:20260105T100000Z\r\n"
                                  "DTEND:20260105T110000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
// The same calendar name with another event UID, so a merge has to remove event a as well as add
// event b.
const QByteArray updaterFeedTwo = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-WR-CALNAME:Club\r\n"
                                  "BEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Party\r\nDTSTART:20260106T100000Z\r\n"
                                  "DTEND:20260106T110000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// A feed that answers 304 to the entity tag of its current text.
class UpdaterFeed {
public:
    UpdaterFeed()
        : server([this](const FakeHttpRequest& request) { return answer(request); })
    {
    }
    void setText(const QByteArray& text, const QByteArray& tag)
    {
        // The lock keeps text and tag together: a request is answered with the old pair or the new
        // one, never with a new tag on old text.
        const QMutexLocker lock(&mutex);
        _text = text;
        _tag = tag;
    }
    void setFailing(bool failing)
    {
        const QMutexLocker lock(&mutex);
        _failing = failing;
    }
    FakeHttpServer server;

private:
    QByteArray answer(const FakeHttpRequest& request)
    {
        const QMutexLocker lock(&mutex);
        // Failure is tested before the tag, so a failing feed gives 500 even to a client whose
        // copy is current.
        if (_failing)
            return fakeHttpAnswer(500);
        // A first download sends no If-None-Match, so the empty header differs from the tag and
        // the full text is sent.
        if (request.header("If-None-Match") == _tag)
            return fakeHttpAnswer(304, { { "ETag", _tag } });
        return fakeHttpAnswer(
            200, { { "Content-Type", "text/calendar; charset=utf-8" }, { "ETag", _tag } }, _text);
    }
    QMutex mutex;
    QByteArray _text = updaterFeedOne;
    QByteArray _tag = "\"v1\"";
    bool _failing = false;
};

} // namespace

class LWCalendarPublishSubscribeUpdaterTest : public ExchangeTestLibrary {
protected:
    void SetUp() override
    {
        ExchangeTestLibrary::SetUp();
        // The starter only reports success, so no sync is launched by the saves these tests make.
        QKSyncLauncher::sharedLauncher().setStarterForTesting([](const QString&) { return true; });
        // Alerts are recorded and answered with the first button, so none of them can block the
        // run loop.
        previousResponder = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alerts.append(alert.messageText() + QStringLiteral(": ") + alert.informativeText());
            return qint64(platform::AlertFirstButtonReturn);
        });
        updater = std::make_unique<LWCalendarPublishSubscribeUpdater>(
            [this] { return QList<QKLibrary*> { library.get() }; });
        // Drops whatever the new updater has queued on the main run loop, so that a refresh starts
        // only when a test causes it.
        platform::RunLoop::mainRunLoop().cancelPreviousPerformRequests(updater.get());
        observer.observe(LWCalendarPSUDidUpdateCalendarNotification, nullptr,
            [this](const platform::Notification&) { ++didUpdate; });
    }
    void TearDown() override
    {
        // The updater is destroyed while the recording responder is still in place, so it cannot
        // raise an alert with the previous one.
        updater.reset();
        platform::Alert::setResponderForTesting(previousResponder);
    }

    // Subscribes as the sheet does, from the first download of the address.
    QKDMCalendarRef subscribe(const QString& address, double interval = 3600)
    {
        const QUrl url(LWCalendarSubscription::subscriptionAddress(address));
        platform::HttpRequest request;
        request.url = url;
        platform::Error error;
        // This download is made outside the updater but still reaches the server, so a test that
        // refreshes once sees two requests.
        const auto response = platform::HttpClient::perform(request, nullptr, &error);
        EXPECT_TRUE(response) << error.localizedDescription().toStdString();
        if (!response)
            return nullptr;
        int encoding = -1;
        const auto text = LWCalendarSubscription::decodeFirstDownload(
            response->body, response->textEncodingName(), {}, &encoding);
        const QList<QKDMCalendarRef> calendars = LWCalendarFeedReader::calendarsFromText(*text, 0);
        // The validators of this first response are stored with the feed; the updater's next
        // request can then be conditional.
        LWCalendarSubscription::Feed feed { url, QStringLiteral("cal"), encoding, interval,
            response->header("ETag"), response->header("Last-Modified") };
        EXPECT_TRUE(LWCalendarSubscription::storeSubscribedCalendars(*library, calendars, feed, &error));
        // Returns the calendar as read back from the library, not the object that was just parsed.
        return fresh(calendars.first()->uniqueId());
    }

    void refresh(const QKDMCalendarRef& calendar)
    {
        updater->updateSubscribedCalendar(*calendar);
        // The calendar must count as updating as soon as the call returns. Otherwise the wait
        // below could end before the refresh had begun.
        EXPECT_TRUE(updater->isUpdatingCalendar(*calendar));
        EXPECT_TRUE(platform::runUntil([this] { return !updater->isUpdating(); }, 30));
    }

    std::unique_ptr<LWCalendarPublishSubscribeUpdater> updater;
    platform::Alert::Responder previousResponder;
    platform::ScopedObserver observer;
    QStringList alerts;
    int didUpdate = 0;
};

TEST_F(LWCalendarPublishSubscribeUpdaterTest, WebcalIsStoredAsHttpAndAnUnchangedFeedCostsA304)
{
    UpdaterFeed feed;
    const QKDMCalendarRef calendar
        = subscribe(QStringLiteral("webcal://127.0.0.1:%1/cal.ics").arg(feed.server.port()));
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->publishSubscribeURL(), feed.server.url("/cal.ics"));
    EXPECT_EQ(calendar->publishSubscribeStatus(), QKDMCalendar::Subscribed);
    EXPECT_TRUE(calendar->isReadOnly());
    EXPECT_EQ(calendar->publishSubscribeEncoding(), 0);
    // Taken before the refresh, because a 304 must leave title, notes and events as they are.
    const QString before = describe(*calendar);
    const QKRecordList eventsBefore = calendar->events();
    const QDateTime subscribed = calendar->publishSubscribeLastRefreshDate();

    refresh(calendar);
    const QList<FakeHttpRequest> requests = feed.server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.last().header("If-None-Match"), "\"v1\"");
    const QKDMCalendarRef after = fresh(calendar->uniqueId());
    EXPECT_EQ(describe(*after), before);
    // An unchanged unique ID shows that the event was kept and not deleted and imported again with
    // equal text.
    EXPECT_EQ(after->events().first()->uniqueId(), eventsBefore.first()->uniqueId());
    // Not strictly greater, since both times may fall on the same clock value.
    EXPECT_GE(after->publishSubscribeLastRefreshDate(), subscribed);
    EXPECT_TRUE(after->lastPublishSubscribeOperationWorked());
    // The notification is posted for an unchanged feed too.
    EXPECT_EQ(didUpdate, 1);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join('\n').toStdString();
    EXPECT_FALSE(updater->isUpdating());
}

TEST_F(LWCalendarPublishSubscribeUpdaterTest, AChangedFeedIsMergedAndAFailureIsReported)
{
    UpdaterFeed feed;
    const QKDMCalendarRef calendar = subscribe(feed.server.url("/cal.ics"));
    ASSERT_TRUE(calendar);
    // With the new tag the stored v1 no longer matches, so the next refresh receives the full
    // text.
    feed.setText(updaterFeedTwo, "\"v2\"");
    refresh(calendar);
    QKDMCalendarRef after = fresh(calendar->uniqueId());
    EXPECT_EQ(describe(*after), "title: Club\nnotes: \nevent b | Party | - | 2026-01-06T10:00:00Z\n");
    EXPECT_EQ(after->publishSubscribeETag(), "\"v2\"");
    EXPECT_EQ(didUpdate, 1);

    feed.setFailing(true);
    refresh(after);
    after = fresh(calendar->uniqueId());
    EXPECT_FALSE(after->lastPublishSubscribeOperationWorked());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().startsWith("Cannot download calendar")) << alerts.first().toStdString();
    // A failed refresh also posts the notification, which takes the count from 1 to 2.
    EXPECT_EQ(didUpdate, 2);
    // The failure must not cost the user any data: the event from the last good download is still
    // there.
    EXPECT_EQ(describe(*after), "title: Club\nnotes: \nevent b | Party | - | 2026-01-06T10:00:00Z\n");
}

TEST_F(LWCalendarPublishSubscribeUpdaterTest, SchedulesByLastRefreshAndInterval)
{
    UpdaterFeed feed;
    const QKDMCalendarRef calendar = subscribe(feed.server.url("/cal.ics"), 3600);
    ASSERT_TRUE(calendar);
    // Never refreshed: due at once, and next one interval from now.
    calendar->setPublishSubscribeLastRefreshDate({});
    library->updateRecord(calendar);
    // Nothing here calls the updater. Saving the library with the changed record is what starts
    // the refresh.
    ASSERT_TRUE(library->save());
    EXPECT_TRUE(platform::runUntil([this] { return !updater->isUpdating(); }, 30));
    EXPECT_EQ(feed.server.requests().size(), 2);
    EXPECT_EQ(updater->timerCountForCalendar(calendar->uniqueId()), 1);
    const QDateTime next = updater->nextRefreshDateForCalendar(calendar->uniqueId());
    // Five seconds of tolerance cover the time between scheduling the timer and reading the clock
    // here.
    EXPECT_NEAR(double(QDateTime::currentDateTimeUtc().secsTo(next)), 3600.0, 5.0);

    // No interval: no timer.
    const QKDMCalendarRef fetched = fresh(calendar->uniqueId());
    fetched->setPublishSubscribeRefreshInterval(0);
    library->updateRecord(fetched);
    ASSERT_TRUE(library->save());
    EXPECT_EQ(updater->timerCountForCalendar(calendar->uniqueId()), 0);
}

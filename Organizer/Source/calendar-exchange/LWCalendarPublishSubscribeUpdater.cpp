/*
 * Keeps calendars in step with a server: subscribed ones are fetched on timers, published ones are
 * sent after their activities change. calendarsModelChanged turns library changes into timers and
 * uploads. Both transfers build a request from the record, run it on a pool thread and return to a
 * DidFinish method that writes the outcome and saves. Only the library and the unique id cross
 * that gap, and freshCalendar looks the record up again. _downloads and _uploads allow one
 * transfer per calendar and direction; markCalendar and unmarkCalendar drive isUpdatingChanged.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarPublishSubscribeUpdater.h"

#include "Organizer/Source/calendar-exchange/LWCalendarFeedReader.h"
#include "Organizer/Source/calendar-exchange/LWCalendarFileName.h"
#include "Organizer/Source/calendar-exchange/LWCalendarNetworkAlert.h"
#include "Organizer/Source/calendar-exchange/LWCalendarSubscribedCalendarMerge.h"
#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKCalendarExporter.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpCredentialStore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

const QString LWCalendarPSUWillUpdateCalendarNotification
    = QStringLiteral("LWCalendarPSUWillUpdateCalendarNotification");
const QString LWCalendarPSUDidUpdateCalendarNotification
    = QStringLiteral("LWCalendarPSUDidUpdateCalendarNotification");

namespace {

// 2001-01-01, the date a calendar that was never refreshed counts from.
QDateTime updaterReferenceDate()
{
    // With this start and an interval of one hour, the next refresh falls on 2001-01-01 01:00,
    // long past, so a calendar without a refresh date is fetched at once.
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
}

QString updaterText(const QString& key, const QStringList& arguments = {})
{
    return LWCalendarNetworkAlert::text(key, arguments);
}

// Runs the work on a pool thread at low priority and the answer on the receiver's thread.
template <typename Result>
void runOffMainThread(QObject* receiver, std::function<std::shared_ptr<Result>()> work,
    std::function<void(const std::shared_ptr<Result>&)> done)
{
    // Becomes null when the receiver is destroyed, so a transfer that ends later can tell that
    // nobody waits for its result.
    QPointer<QObject> guard(receiver);
    QThreadPool::globalInstance()->start([guard, work = std::move(work), done = std::move(done)] {
        QThread::currentThread()->setPriority(QThread::LowPriority);
        // Runs away from the receiver's thread, so the work should use copied values and not
        // library records. The shared pointer carries the result across without copying it.
        std::shared_ptr<Result> result = work();
        if (!guard)
            return;
        QMetaObject::invokeMethod(
            guard.data(),
            [guard, done, result] {
                // Checked again because the receiver may have gone between the posting of this
                // call and its turn in the event loop.
                if (guard)
                    done(result);
            },
            Qt::QueuedConnection);
    });
}

} // namespace

// Without a response, error says why. An empty calendars list has several causes: a 304 answer,
// text that could not be decoded, or text without a calendar.
struct LWCalendarPublishSubscribeUpdater::FeedResult {
    std::optional<platform::HttpResponse> response;
    platform::Error error;
    QList<QKDMCalendarRef> calendars;
    QString feedBaseName;
};

// Keeps the address that was used, so a failure alert names it even if the calendar's own address
// has changed meanwhile.
struct LWCalendarPublishSubscribeUpdater::UploadResult {
    std::optional<platform::HttpResponse> response;
    platform::Error error;
    QUrl url;
};

LWCalendarPublishSubscribeUpdater& LWCalendarPublishSubscribeUpdater::sharedUpdater()
{
    // Created on first use and owned by the application object, which deletes it at its end; the
    // application must therefore exist before the first call.
    static LWCalendarPublishSubscribeUpdater* updater = new LWCalendarPublishSubscribeUpdater(
        [] { return QKLibraryManager::sharedManager().librariesSupportingModelMask(2); }, qApp);
    return *updater;
}

LWCalendarPublishSubscribeUpdater::LWCalendarPublishSubscribeUpdater(LibrarySource libraries, QObject* parent)
    : QObject(parent)
    , _libraries(std::move(libraries))
{
    // Changes made here and changes from outside go through the same handler, so both lead to the
    // same timers and uploads.
    for (const QString& name :
        { QKLibraryRecordsDidChangeNotification, QKLibraryRecordsDidChangeExternallyNotification })
        _observer.observe(
            name, nullptr, [this](const platform::Notification& note) { calendarsModelChanged(note); });
    // The first pass waits for the next turn of the run loop, so whoever creates the updater can
    // connect to isUpdatingChanged before a refresh starts.
    platform::RunLoop::mainRunLoop().performOnNextTurn(this, [this] { updateAllSubscribedCalendarsNow(); });
}

LWCalendarPublishSubscribeUpdater::~LWCalendarPublishSubscribeUpdater()
{
    // The first pass may still be waiting, and its callback uses this object.
    platform::RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
}

std::shared_ptr<QKDMCalendar> LWCalendarPublishSubscribeUpdater::freshCalendar(
    QKLibrary* library, const QString& uniqueId)
{
    // Gives null for a missing library, an unknown id or a record that is not a calendar, so
    // callers need one test for the three cases.
    return library ? std::dynamic_pointer_cast<QKDMCalendar>(library->recordWithUniqueId(uniqueId)) : nullptr;
}

bool LWCalendarPublishSubscribeUpdater::isUpdatingCalendar(const QKDMCalendar& calendar) const
{
    return isUpdatingCalendar(calendar.uniqueId());
}

void LWCalendarPublishSubscribeUpdater::updateAllSubscribedCalendarsNow()
{
    for (QKLibrary* library : _libraries()) {
        for (const QKRecordRef& record : library->calendars())
            addSubscribeTimerOrTriggerIfNecessaryForCalendar(library, record->uniqueId());
        library->refreshLocal();
    }
}

void LWCalendarPublishSubscribeUpdater::addSubscribeTimerOrTriggerIfNecessaryForCalendar(
    QKLibrary* library, const QString& uniqueId)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const std::shared_ptr<QKDMCalendar> calendar = freshCalendar(library, uniqueId);
    // Published calendars get no timer; their uploads follow changes to their activities.
    if (!calendar || calendar->publishSubscribeStatus() != QKDMCalendar::Subscribed)
        return;
    const double interval = calendar->publishSubscribeRefreshInterval();
    // An interval of zero or less means no automatic refresh.
    if (interval <= 0)
        return;
    const QDateTime last = calendar->publishSubscribeLastRefreshDate();
    // The interval is in seconds, addMSecs wants milliseconds. With 3600, a last refresh at 10:00
    // and the time now 10:45, next is 11:00 and the first delay 900 seconds.
    QDateTime next = (last.isValid() ? last : updaterReferenceDate()).addMSecs(qint64(interval * 1000));
    // Overdue: with the same values at 12:30 the calendar is fetched at once and next moves to
    // 13:30. Counting on from the old date would give a time already past.
    if (now > next) {
        updateSubscribedCalendar(*calendar);
        next = now.addMSecs(qint64(interval * 1000));
    }
    // The first firing comes at the next refresh, later ones every interval.
    const double firstDelay = std::max(0.0, double(now.msecsTo(next)) / 1000.0);
    RefreshTimer entry { uniqueId, library, nullptr };
    // The first timer fires once, because the time left until the next refresh is usually shorter
    // than the interval; a repeating timer with the full interval follows it. The callbacks hold
    // the id and look the calendar up when they fire, so a deleted one is passed over.
    entry.timer = std::make_unique<platform::Timer>(firstDelay, false, [this, library, uniqueId, interval] {
        for (RefreshTimer& refresh : _timers) {
            if (refresh.calendarId == uniqueId && refresh.timer && !refresh.timer->isValid()) {
                refresh.timer = std::make_unique<platform::Timer>(interval, true, [this, library, uniqueId] {
                    if (const auto calendar = freshCalendar(library, uniqueId))
                        updateSubscribedCalendar(*calendar);
                });
                break;
            }
        }
        if (const auto calendar = freshCalendar(library, uniqueId))
            updateSubscribedCalendar(*calendar);
    });
    // Adds an entry without looking for an older one, so planning a calendar anew needs
    // removeSubscribeTimerForCalendar first.
    _timers.push_back(std::move(entry));
}

void LWCalendarPublishSubscribeUpdater::removeSubscribeTimerForCalendar(const QString& uniqueId)
{
    const auto it = std::find_if(_timers.begin(), _timers.end(),
        [&uniqueId](const RefreshTimer& refresh) { return refresh.calendarId == uniqueId; });
    // Erasing the entry destroys its timer with it. An id without a timer is ignored.
    if (it != _timers.end())
        _timers.erase(it);
}

int LWCalendarPublishSubscribeUpdater::timerCountForCalendar(const QString& uniqueId) const
{
    return int(std::count_if(_timers.begin(), _timers.end(),
        [&uniqueId](const RefreshTimer& refresh) { return refresh.calendarId == uniqueId; }));
}

QDateTime LWCalendarPublishSubscribeUpdater::nextRefreshDateForCalendar(const QString& uniqueId) const
{
    // Reports the first entry with a timer for this calendar; without one the returned date is
    // invalid.
    for (const RefreshTimer& refresh : _timers) {
        if (refresh.calendarId == uniqueId && refresh.timer)
            return refresh.timer->fireDate();
    }
    return {};
}

void LWCalendarPublishSubscribeUpdater::markCalendar(const QString& uniqueId)
{
    _updatingCalendars.insert(uniqueId);
    // The signal marks the change from idle to busy and is not sent per calendar. If A starts and
    // then B, it is sent once with true; when A ends nothing is sent, and when B ends it is sent
    // with false.
    if (!_isUpdating) {
        _isUpdating = true;
        emit isUpdatingChanged(true);
    }
}

void LWCalendarPublishSubscribeUpdater::unmarkCalendar(const QString& uniqueId)
{
    _updatingCalendars.remove(uniqueId);
    // The set must be empty first, so one finished transfer doesn't report idle while another
    // calendar's is still running.
    if (_isUpdating && _updatingCalendars.isEmpty()) {
        _isUpdating = false;
        emit isUpdatingChanged(false);
    }
}

void LWCalendarPublishSubscribeUpdater::post(const QString& name, QKLibrary* library, const QString& uniqueId)
{
    const std::shared_ptr<QKDMCalendar> calendar = freshCalendar(library, uniqueId);
    // The object is null when the calendar no longer exists, so observers must be ready for that.
    // The local shared pointer keeps the record alive during the call.
    platform::NotificationCenter::defaultCenter().postNotification(name, calendar.get());
}

void LWCalendarPublishSubscribeUpdater::updateSubscribedCalendar(QKDMCalendar& calendar)
{
    const QString uniqueId = calendar.uniqueId();
    // A calendar whose download is still running is turned away, so a timer and a model change
    // can't fetch it twice at the same time.
    if (calendar.publishSubscribeStatus() != QKDMCalendar::Subscribed || _downloads.contains(uniqueId))
        return;
    const QUrl url(calendar.publishSubscribeURL());
    if (!QKDMCalendar::supportsSubscribingToURL(url))
        return;
    // A plain pointer that travels into the callback below, so the library has to outlive the
    // download.
    QKLibrary* library = calendar.library();
    // Registered and marked before the notification goes out: an observer that asks for the same
    // update in response is turned away, and isUpdatingCalendar already tells it the truth.
    _downloads.insert(uniqueId);
    markCalendar(uniqueId);
    post(LWCalendarPSUWillUpdateCalendarNotification, library, uniqueId);
    platform::HttpRequest request;
    request.url = url;
    // Asks for a 304 to arrive as a response; downloadDidFinish handles it as a success without
    // new content.
    request.acceptsNotModified = true;
    // The tag and date of the copy held here let the server answer 304 without sending the feed
    // again. Both stay out of the first request, when nothing is known yet.
    if (!calendar.publishSubscribeETag().isEmpty())
        request.setHeader("If-None-Match", calendar.publishSubscribeETag().toUtf8());
    if (!calendar.publishSubscribeLastModified().isEmpty())
        request.setHeader("If-Modified-Since", calendar.publishSubscribeLastModified().toUtf8());
    // Read here so that the work on the pool thread needs no access to the calendar record.
    const int mask = calendar.publishSubscribeExcludeMask();
    const int encoding = calendar.publishSubscribeEncoding();
    runOffMainThread<FeedResult>(
        this,
        [request, mask, encoding] {
            // Refreshes never ask for a password: stored ones only.
            auto result = std::make_shared<FeedResult>();
            result->response = platform::HttpClient::perform(request, nullptr, &result->error);
            result->feedBaseName = LWCalendarFileName::baseName(
                LWCalendarFileName::fileNameForTitle(request.url.fileName(), QString()));
            // A 304 carries no feed, so there is nothing to decode. Parsing happens here, off the
            // receiver's thread, to keep a large feed from blocking it.
            if (result->response && result->response->statusCode != 304) {
                const std::optional<QString> text = LWCalendarFeedReader::decode(
                    result->response->body, result->response->textEncodingName(), encoding);
                // Text that can't be decoded leaves the list empty, which downloadDidFinish takes
                // as nothing to merge.
                if (text)
                    result->calendars = LWCalendarFeedReader::calendarsFromText(*text, mask);
            }
            return result;
        },
        [this, library, uniqueId](
            const std::shared_ptr<FeedResult>& result) { downloadDidFinish(library, uniqueId, result); });
}

// Ends a download in one of four ways: the calendar is gone, the transfer failed, the answer held
// no calendar, or a 304 or a new feed is written to the library.
void LWCalendarPublishSubscribeUpdater::downloadDidFinish(
    QKLibrary* library, const QString& uniqueId, const std::shared_ptr<FeedResult>& result)
{
    // Whatever happens below, the download's registration and transfer mark end.
    struct EndOfDownload {
        LWCalendarPublishSubscribeUpdater* updater;
        QString uniqueId;
        QKLibrary* library;
        // Runs when the enclosing block is left, by return or at its end. The library may be null,
        // which leaves out the refresh.
        ~EndOfDownload()
        {
            updater->_downloads.remove(uniqueId);
            updater->unmarkCalendar(uniqueId);
            if (library)
                library->refreshLocal();
        }
    };
    const std::shared_ptr<QKDMCalendar> calendar = freshCalendar(library, uniqueId);
    // The calendar was deleted while its feed was loading, so just the registration and the mark
    // are cleared.
    if (!calendar) {
        const EndOfDownload end { this, uniqueId, nullptr };
        return;
    }
    if (!result->response) {
        {
            // The inner block ends the download before the alert opens; otherwise the calendar
            // would count as updating for as long as the alert stays on screen.
            const EndOfDownload end { this, uniqueId, nullptr };
            calendar->setLastPublishSubscribeOperationWorked(false);
        }
        LWCalendarNetworkAlert::run(updaterText(QStringLiteral("Cannot download calendar")),
            updaterText(QStringLiteral(
                            "Daymora failed to download changes to the subscribed calendar \u201C%@\u201D, "
                            "because a network transmission error occurred: %@"),
                { calendar->title(), result->error.localizedDescription() }),
            QUrl(calendar->publishSubscribeURL()));
        // Posted after a failure as well, so an observer that saw the Will notification also
        // learns of the end.
        post(LWCalendarPSUDidUpdateCalendarNotification, library, uniqueId);
        return;
    }
    bool saved = false;
    platform::Error saveError;
    {
        // Covers the block up to the save, so the registration is gone before an error is
        // presented or the Did notification lets observers ask for another update.
        const EndOfDownload end { this, uniqueId, library };
        const platform::HttpResponse& response = *result->response;
        // The answer brought no calendar, so the existing activities are kept and nothing is
        // merged or saved; leaving the block ends the download.
        if (response.statusCode != 304 && result->calendars.isEmpty())
            return;
        calendar->setLastPublishSubscribeOperationWorked(true);
        if (response.statusCode == 304) {
            // The content is unchanged, but the date has to move on, since the next refresh is
            // counted from it.
            calendar->setPublishSubscribeLastRefreshDate(QDateTime::currentDateTimeUtc());
            library->updateRecord(calendar);
        } else {
            LWCalendarSubscribedCalendarMerge::merge(
                *library, *calendar, *result->calendars.first(), result->feedBaseName);
        }
        const QByteArray tag = response.header("ETag");
        // A missing tag keeps the old one, unlike after an upload: a 304 confirms the copy that
        // the stored tag already names.
        if (!tag.isEmpty())
            calendar->setPublishSubscribeETag(QString::fromUtf8(tag));
        const QByteArray modified = response.header("Last-Modified");
        if (!modified.isEmpty())
            calendar->setPublishSubscribeLastModified(QString::fromUtf8(modified));
        // One save covers the merge, the tag and the dates, so a failure discards them together
        // and the old tag stays with the old content.
        saved = library->save(&saveError);
        if (!saved)
            library->discardChanges();
    }
    if (!saved) {
        platform::Alert::presentError(saveError);
        return;
    }
    // Only a change to the local library asks for a sync; other libraries are saved without one.
    if (library == QKLibraryManager::sharedManager().localLibrary())
        QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
    post(LWCalendarPSUDidUpdateCalendarNotification, library, uniqueId);
}

void LWCalendarPublishSubscribeUpdater::updatePublishedCalendar(QKDMCalendar& calendar)
{
    const QString uniqueId = calendar.uniqueId();
    const QUrl url(calendar.publishSubscribeURL());
    if (calendar.publishSubscribeStatus() != QKDMCalendar::Published
        || !QKDMCalendar::supportsPublishingToURL(url))
        return;
    if (_uploads.contains(uniqueId)) {
        // The running upload has already taken its copy of the data, so later changes need another
        // one. Three edits during one upload set the same flag and lead to a single further
        // upload.
        _uploads[uniqueId].again = true;
        return;
    }
    // A private server without a stored password gets nothing.
    if (platform::HttpCredentialStore::credentialsForURL(url).isEmpty())
        return;
    // The title chosen when publishing goes into the file; the calendar's own title stands in when
    // none was stored.
    const QString title
        = calendar.publishSubscribeTitle().isEmpty() ? calendar.title() : calendar.publishSubscribeTitle();
    // The data is written before the work leaves this thread, so edits made during the upload
    // don't reach the request.
    const QByteArray data
        = qkVCalRepresentationWithTitle(calendar, title, calendar.publishSubscribeExcludeMask());
    platform::HttpRequest request;
    request.url = url;
    request.method = "PUT";
    request.body = data;
    request.timeoutInterval = 3600;
    // The same byte order mark test as in LWCalendarPublication::upload; the header must name the
    // encoding actually written.
    const bool utf16 = !data.isEmpty() && (uchar(data[0]) == 0xFF || uchar(data[0]) == 0xFE);
    request.setHeader(
        "Content-Type", utf16 ? "text/calendar; charset=\"utf-16\"" : "text/calendar; charset=\"utf-8\"");
    // Only the copy that was published last is replaced.
    if (!calendar.publishSubscribeETag().isEmpty())
        request.setHeader("If-Match", calendar.publishSubscribeETag().toUtf8());
    QKLibrary* library = calendar.library();
    // Entered before the notification, so a change made by an observer sets the again flag and
    // doesn't start a second upload beside this one.
    _uploads.insert(uniqueId, {});
    markCalendar(uniqueId);
    post(LWCalendarPSUWillUpdateCalendarNotification, library, uniqueId);
    runOffMainThread<UploadResult>(
        this,
        [request] {
            auto result = std::make_shared<UploadResult>();
            result->url = request.url;
            result->response = platform::HttpClient::perform(request, nullptr, &result->error);
            return result;
        },
        [this, library, uniqueId](
            const std::shared_ptr<UploadResult>& result) { uploadDidFinish(library, uniqueId, result); });
}

void LWCalendarPublishSubscribeUpdater::uploadDidFinish(
    QKLibrary* library, const QString& uniqueId, const std::shared_ptr<UploadResult>& result)
{
    // The flag lives in the entry, so it is read before the entry goes. The entry must be gone
    // before the repeat below, or updatePublishedCalendar would merely set the flag again.
    const bool again = _uploads.value(uniqueId).again;
    _uploads.remove(uniqueId);
    const std::shared_ptr<QKDMCalendar> calendar = freshCalendar(library, uniqueId);
    // With the calendar deleted there is no record to write to, but the mark must still be cleared
    // or the updater would stay busy.
    if (!calendar) {
        unmarkCalendar(uniqueId);
        return;
    }
    if (result->response) {
        calendar->setLastPublishSubscribeOperationWorked(true);
        calendar->setPublishSubscribeLastRefreshDate(QDateTime::currentDateTimeUtc());
        // Without a new tag the old one no longer names the server's copy.
        calendar->setPublishSubscribeETag(QString::fromUtf8(result->response->header("ETag")));
        library->updateRecord(calendar);
        platform::Error error;
        // The upload itself worked, but its new date and tag could not be kept. The mark is
        // cleared before the error appears, so the calendar doesn't count as updating while the
        // user reads it.
        if (!library->save(&error)) {
            library->discardChanges();
            unmarkCalendar(uniqueId);
            platform::Alert::presentError(error);
        } else {
            unmarkCalendar(uniqueId);
        }
        post(LWCalendarPSUDidUpdateCalendarNotification, library, uniqueId);
        // Sends the changes that came in during the upload. This comes after the new tag is set,
        // so If-Match then names the copy just uploaded.
        if (again)
            updatePublishedCalendar(*calendar);
        return;
    }
    calendar->setLastPublishSubscribeOperationWorked(false);
    unmarkCalendar(uniqueId);
    // 412 is the reply to a failed If-Match: if the stored tag is "a1" and the server's copy now
    // has "b2", someone else wrote the file and the server refused to replace it.
    const bool conflict = result->error.userInfo().value(platform::HTTPStatusCodeErrorKey).toInt() == 412;
    if (conflict) {
        platform::Alert alert;
        alert.setMessageText(updaterText(QStringLiteral("Cannot upload calendar")));
        alert.setInformativeText(
            updaterText(QStringLiteral("The calendar \u201C%@\u201D was changed on the server since "
                                       "it was last published; your changes were not uploaded."),
                { calendar->title() }));
        alert.addButtonWithTitle(updaterText(QStringLiteral("OK")));
        alert.runModal();
    } else {
        // Other failures get the network alert with the error's own description and the address
        // that was tried.
        LWCalendarNetworkAlert::run(updaterText(QStringLiteral("Cannot upload calendar")),
            updaterText(
                QStringLiteral("Daymora failed to upload changes to the published calendar \u201C%@\u201D, "
                               "because a network transmission error occurred: %@"),
                { calendar->title(), result->error.localizedDescription() }),
            result->url);
    }
    post(LWCalendarPSUDidUpdateCalendarNotification, library, uniqueId);
}

void LWCalendarPublishSubscribeUpdater::calendarsModelChanged(const platform::Notification& notification)
{
    // Keyed by calendar id, so five changed activities of one calendar cause one upload and not
    // five.
    QHash<QString, std::pair<QKLibrary*, QString>> toUpload;
    auto collect = [&toUpload](const QKRecordRef& record) {
        const auto* activity = dynamic_cast<const QKCalendarActivity*>(record.get());
        // Records of other kinds don't lead to an upload.
        if (!activity)
            return;
        QKRecordRef owner = record->owner();
        // A detached occurrence goes with its series.
        if (owner && owner->className() != QLatin1String("QKDMCalendar"))
            owner = owner->owner();
        const auto calendar = std::dynamic_pointer_cast<QKDMCalendar>(owner);
        // The interval serves as the automatic update switch here; markPublished stores 1.0 for on
        // and 0.0 for off.
        if (calendar && calendar->publishSubscribeStatus() == QKDMCalendar::Published
            && calendar->publishSubscribeRefreshInterval() > 0)
            toUpload.insert(calendar->uniqueId(), { calendar->library(), calendar->uniqueId() });
    };
    const QVariantMap& info = notification.userInfo;
    // A key missing from the notification gives an empty list, so its loop does nothing.
    for (const QKRecordRef& record : info.value(QKLibraryAddedRecordsKey).value<QKRecordList>()) {
        if (record->className() == QLatin1String("QKDMCalendar"))
            addSubscribeTimerOrTriggerIfNecessaryForCalendar(record->library(), record->uniqueId());
        else
            collect(record);
    }
    for (const QKRecordRef& record : info.value(QKLibraryModifiedRecordsKey).value<QKRecordList>()) {
        // A changed calendar record doesn't reach collect, so the date and tag that
        // uploadDidFinish writes there can't start another upload.
        if (record->className() == QLatin1String("QKDMCalendar")) {
            // The status, interval or date may have changed, so the old timer goes before a new
            // one is planned. A calendar that is no longer subscribed, or has no interval, ends up
            // without a timer.
            removeSubscribeTimerForCalendar(record->uniqueId());
            addSubscribeTimerOrTriggerIfNecessaryForCalendar(record->library(), record->uniqueId());
        } else {
            collect(record);
        }
    }
    // A deleted activity must disappear from the server's copy too, so it goes through collect
    // like a changed one.
    for (const QKRecordRef& record : info.value(QKLibraryDeletedRecordsKey).value<QKRecordList>()) {
        if (record->className() == QLatin1String("QKDMCalendar"))
            removeSubscribeTimerForCalendar(record->uniqueId());
        else
            collect(record);
    }
    // Uploads start after the three lists are read, one per calendar. The fresh lookup leaves out
    // calendars that no longer exist, such as one deleted together with its activities.
    for (const auto& [library, uniqueId] : std::as_const(toUpload)) {
        if (const auto calendar = freshCalendar(library, uniqueId))
            updatePublishedCalendar(*calendar);
    }
}

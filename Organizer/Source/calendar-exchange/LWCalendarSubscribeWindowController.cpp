/*
 * Subscribes to a calendar feed, from the address sheet to stored calendars. A controller started
 * by runSheetInWindow is owned by a static list until endFlow. When the sheet ends with consent,
 * urlSheetDidEnd opens the progress window and startDownload fetches the feed on a pool thread;
 * the shared Download queues progress and the result back to the main thread. downloadDidFinish
 * decodes, parses and stores the calendars, then opens the inspector, while downloadDidFail may
 * start the download again once the user accepts a certificate. The sync warning here also serves
 * the publish flow.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarSubscribeWindowController.h"

#include "Organizer/Source/calendar-exchange/LWCalendarFeedReader.h"
#include "Organizer/Source/calendar-exchange/LWCalendarFileName.h"
#include "Organizer/Source/calendar-exchange/LWCalendarNetworkAlert.h"
#include "Organizer/Source/calendar-exchange/LWCalendarSubscription.h"
#include "frameworks/QKAppKit/QKProgressWindow.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModelGUI/LWCalendarInspectorWindowController.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "frameworks/RUDazizodazi/LWTextEncodingWindowController.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncManager.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>

#include <vector>

// Key in the user defaults under which the choice to hide the sync warning is kept. A different
// string would bring the warning back for users who had turned it off.
const QString LWToldUserAboutSubscribedCalendarsAndSyncing
    = QStringLiteral("LWToldUserAboutSubscribedCalendarsAndSyncing");

namespace {

// Owns the controllers of running flows, since the caller of runSheetInWindow keeps no reference
// to them.
std::vector<std::unique_ptr<LWCalendarSubscribeWindowController>>& liveSubscribeControllers()
{
    static std::vector<std::unique_ptr<LWCalendarSubscribeWindowController>> controllers;
    return controllers;
}

QString subscribeText(const QString& key, const QStringList& arguments = {})
{
    return LWCalendarNetworkAlert::text(key, arguments);
}

} // namespace

// What the download thread shares with the controller: its cancel flag and a
// guarded way back to the main thread.
struct LWCalendarSubscribeWindowController::Download : platform::HttpClientDelegate {
    QPointer<LWCalendarSubscribeWindowController> controller;
    // Atomic because the main thread sets it while the pool thread reads it during the transfer.
    std::atomic<bool> cancelled { false };

    void httpDidReceiveResponse(const platform::HttpResponse& response) override
    {
        // Only the length is taken along, so the queued call does not depend on the response
        // object.
        const qint64 length = response.expectedContentLength();
        post([length](LWCalendarSubscribeWindowController& c) { c.downloadDidReceiveResponse(length); });
    }
    void httpDidReceiveDataOfLength(qint64 length) override
    {
        post([length](LWCalendarSubscribeWindowController& c) { c.downloadDidReceiveDataOfLength(length); });
    }
    // Queues the call for the controller's thread, where the widgets may be touched. The state is
    // tested before queueing and again on delivery, because a cancel or a newer download can come
    // in between.
    void post(std::function<void(LWCalendarSubscribeWindowController&)> call)
    {
        const QPointer<LWCalendarSubscribeWindowController> target = controller;
        if (!target || cancelled)
            return;
        QMetaObject::invokeMethod(
            target.data(),
            [target, call = std::move(call), this] {
                if (target && !cancelled && target->_download.get() == this)
                    call(*target);
            },
            Qt::QueuedConnection);
    }
};

LWCalendarSubscribeWindowController::LWCalendarSubscribeWindowController()
    : _window(std::make_unique<QDialog>())
    , _windowGuard(_window.get())
{
    _window->setObjectName(QStringLiteral("CalendarSubscribeWindow"));
    _window->setWindowTitle(subscribeText(QStringLiteral("Subscribe")));
    _urlTxt = new QLineEdit(_window.get());
    _urlTxt->setObjectName(QStringLiteral("_urlTxt"));
    _urlTxt->setPlaceholderText(QStringLiteral("webcal://"));
    _refreshButton = new platform::PopUpButton(false, _window.get());
    // The order matters: downloadDidFinish turns the position of the selected item into the
    // refresh interval. A new or moved entry needs the matching change in refreshIntervalForIndex.
    for (const char* title : { "Never", "Every 15 minutes", "Every hour", "Every day", "Every week" })
        _refreshButton->addItemWithTitle(subscribeText(QString::fromLatin1(title)));
    // Positions count from zero, so 3 preselects "Every day".
    _refreshButton->selectItem(_refreshButton->items().value(3));
    _ignoreNameChangesButton
        = new QCheckBox(subscribeText(QStringLiteral("Keep the calendar's name")), _window.get());
    _excludeTasksButton = new QCheckBox(subscribeText(QStringLiteral("Leave out tasks")), _window.get());
    _excludeAlarmsButton = new QCheckBox(subscribeText(QStringLiteral("Leave out alarms")), _window.get());
    _okButton = new QPushButton(subscribeText(QStringLiteral("Subscribe")), _window.get());
    _okButton->setObjectName(QStringLiteral("_okButton"));
    _okButton->setDefault(true);
    _cancelButton = new QPushButton(subscribeText(QStringLiteral("Cancel")), _window.get());
    QObject::connect(_okButton, &QPushButton::clicked, this, &LWCalendarSubscribeWindowController::okClicked);
    QObject::connect(
        _cancelButton, &QPushButton::clicked, this, &LWCalendarSubscribeWindowController::cancelClicked);
    auto* form = new QFormLayout(_window.get());
    form->addRow(subscribeText(QStringLiteral("Calendar URL:")), _urlTxt);
    form->addRow(subscribeText(QStringLiteral("Refresh:")), _refreshButton);
    form->addRow(QString(), _ignoreNameChangesButton);
    form->addRow(QString(), _excludeTasksButton);
    form->addRow(QString(), _excludeAlarmsButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(_cancelButton);
    buttons->addWidget(_okButton);
    form->addRow(buttons);
    _window->setMinimumWidth(440);
}

LWCalendarSubscribeWindowController::~LWCalendarSubscribeWindowController()
{
    // The pool thread may still be downloading with its own reference to the Download; the flag
    // tells it to stop.
    if (_download)
        _download->cancelled = true;
    // A null guard means that the dialog has already been deleted elsewhere, for instance by a Qt
    // parent. Releasing the pointer prevents a second delete.
    if (!_windowGuard)
        (void)_window.release();
}

int LWCalendarSubscribeWindowController::liveControllerCount()
{
    return int(liveSubscribeControllers().size());
}

// Starts one subscribe flow, with the address filled in if it is valid; without a window to attach
// to, nothing is created. The completion callback holds a QPointer and does nothing once the
// controller is gone.
void LWCalendarSubscribeWindowController::runSheetInWindow(QWidget* window, const QUrl& url)
{
    if (!window)
        return;
    liveSubscribeControllers().push_back(std::make_unique<LWCalendarSubscribeWindowController>());
    LWCalendarSubscribeWindowController* controller = liveSubscribeControllers().back().get();
    controller->setURL(url);
    platform::Sheet::beginSheet(controller->window(), window,
        [target = QPointer<LWCalendarSubscribeWindowController>(controller)](qint64 code) {
            if (target)
                target->urlSheetDidEnd(code);
        });
}

// Does nothing for a controller that is not in the list, so a repeated call has no effect.
void LWCalendarSubscribeWindowController::endFlow()
{
    auto& live = liveSubscribeControllers();
    const auto it = std::find_if(live.begin(), live.end(), [this](const auto& c) { return c.get() == this; });
    if (it == live.end())
        return;
    // Gone once the current event is done, as the flow may still be on this controller's stack.
    it->release()->deleteLater();
    // The entry is already empty after the release, so erasing it deletes nothing.
    live.erase(it);
}

void LWCalendarSubscribeWindowController::setURL(const QUrl& url)
{
    if (url.isValid())
        _urlTxt->setText(url.toString());
}

// Reads the address from the text field each time; text that gives no valid URL yields an empty
// one. After the sheet has ended, the field holds the converted address, and so does this result.
QUrl LWCalendarSubscribeWindowController::url() const
{
    const QUrl url = QUrl::fromUserInput(_urlTxt->text().trimmed());
    return url.isValid() ? url : QUrl();
}

void LWCalendarSubscribeWindowController::okClicked()
{
    // webcal addresses are taken as they will be downloaded.
    const QUrl address(LWCalendarSubscription::subscriptionAddress(url().toString()));
    platform::Error why;
    // A refused address shows the reason and leaves the sheet open, so the user can correct it.
    if (!QKDMCalendar::supportsSubscribingToURL(address, &why)) {
        platform::Alert::presentError(why);
        return;
    }
    showSyncWarningIfNecessary();
    // Code 1 is what urlSheetDidEnd takes as consent; Cancel ends the sheet with 0.
    platform::Sheet::endSheet(_window.get(), 1);
}

void LWCalendarSubscribeWindowController::cancelClicked()
{
    platform::Sheet::endSheet(_window.get(), 0);
}

// The dialog is hidden but kept, because its address field, refresh choice and check boxes are
// read again when the download has finished.
void LWCalendarSubscribeWindowController::urlSheetDidEnd(qint64 returnCode)
{
    _window->hide();
    // Without a parent the dialog belongs to the controller alone and is not deleted along with
    // the window it was shown on.
    _window->setParent(nullptr);
    const QUrl address = url();
    if (returnCode != 1 || !address.isValid()) {
        endFlow();
        return;
    }
    const QUrl used(LWCalendarSubscription::subscriptionAddress(address.toString()));
    // The converted address goes back into the field so that url() later gives the address to
    // store with the feed and to show in messages.
    _urlTxt->setText(used.toString());
    _progress = std::make_unique<QKProgressWindow>();
    _progress->setMaxValue(1.0);
    _progress->setIndeterminate(true);
    _progress->setMessage(subscribeText(QStringLiteral("Connecting to server\u2026")));
    _progress->setCancelAction([this] { cancelDownload(); });
    _progress->beginSheet(nullptr);
    startDownload(used);
}

// Used for the first attempt and again after a certificate has been accepted. A download that is
// still current is cancelled first, so that only the new one reports to the controller.
void LWCalendarSubscribeWindowController::startDownload(const QUrl& url)
{
    if (_download)
        _download->cancelled = true;
    auto download = std::make_shared<Download>();
    download->controller = this;
    _download = download;
    _downloadBytes = 0;
    _lastProgressValue = 0;
    platform::HttpRequest request;
    request.url = url;
    // The lambda holds the Download by shared_ptr, which keeps the delegate and cancel flag alive
    // until perform returns, even if the controller has gone by then.
    QThreadPool::globalInstance()->start([download, request] {
        platform::Error error;
        const std::optional<platform::HttpResponse> response
            = platform::HttpClient::perform(request, download.get(), &error, &download->cancelled);
        // An empty response means failure, with the reason in error. Either way the handler runs
        // on the main thread, through post.
        download->post([response, error](LWCalendarSubscribeWindowController& c) {
            if (response)
                c.downloadDidFinish(*response);
            else
                c.downloadDidFail(error);
        });
    });
    _progress->setMessage(subscribeText(QStringLiteral("Downloading calendar\u2026")));
}

// A negative length means that the size is unknown; the bar then stays indeterminate for the whole
// download.
void LWCalendarSubscribeWindowController::downloadDidReceiveResponse(qint64 expectedLength)
{
    _expectedLength = expectedLength;
    if (expectedLength >= 0) {
        _progress->setIndeterminate(false);
        _progress->setValue(0);
    }
}

void LWCalendarSubscribeWindowController::downloadDidReceiveDataOfLength(qint64 length)
{
    // Each length is an increment: pieces of 400 and 600 bytes bring the sum to 1000.
    _downloadBytes += length;
    // With an unknown or zero total there is no fraction to show.
    if (_expectedLength <= 0)
        return;
    const double value = LWCalendarSubscription::progressValue(_downloadBytes, _expectedLength);
    if (value != _lastProgressValue) {
        _lastProgressValue = value;
        _progress->setValue(value);
    }
}

// Turns the feed's bytes into stored calendars in a fixed order: decode, parse, connect the
// library, store, then let the user edit. The Download is dropped first, since its transfer is
// over.
void LWCalendarSubscribeWindowController::downloadDidFinish(const platform::HttpResponse& response)
{
    _download.reset();
    const int mask = LWCalendarSubscription::excludeMask(_ignoreNameChangesButton->isChecked(),
        _excludeTasksButton->isChecked(), _excludeAlarmsButton->isChecked());
    // From here on there is no transfer to cancel. Leaving the action in place would let a click
    // end the flow in the middle of the import.
    _progress->setCancelAction({});
    _progress->setMessage(subscribeText(QStringLiteral("Importing calendars from vCal\u2026")));
    _progress->setIndeterminate(false);
    _progress->setValue(0);
    int storedEncoding = 0;
    // The callback lets the user choose an encoding for the data. The encoding to remember comes
    // back in storedEncoding and is saved with the feed.
    const std::optional<QString> text = LWCalendarSubscription::decodeFirstDownload(
        response.body, response.textEncodingName(),
        [](const QByteArray& data, quint32* chosen) -> std::optional<QString> {
            return LWTextEncodingWindowController::decodeChoosingEncoding(
                data, LWTextEncodingWindowController::DataKind::Calendar, chosen);
        },
        &storedEncoding);
    // Text that could not be decoded gives an empty list and so ends in the same alert as a feed
    // without calendars.
    const QList<QKDMCalendarRef> calendars = text ? LWCalendarFeedReader::calendarsFromText(*text, mask,
                                                 [this](double value) { _progress->setValue(value); })
                                                  : QList<QKDMCalendarRef>();
    const QUrl address = url();
    if (calendars.isEmpty()) {
        platform::Alert alert;
        alert.setMessageText(
            subscribeText(QStringLiteral("%@ could not import any calendars from the URL \u201C%@\u201D."),
                { QCoreApplication::applicationName(), address.toString() }));
        alert.addButtonWithTitle(subscribeText(QStringLiteral("OK")));
        alert.runModal();
    } else if (QKLibrary* library = QKLibraryManager::sharedManager().localLibrary()) {
        platform::Error error;
        // The library must be connected before anything is stored. If that fails, the flow ends
        // here with the error and no subscription.
        if (!library->isConnected() && !library->connectWithError(&error)) {
            platform::Alert::presentError(error);
            _progress->endSheet();
            endFlow();
            return;
        }
        LWCalendarSubscription::Feed feed;
        feed.url = address;
        // The name comes from the URL in the response, not from the typed address.
        feed.fileBaseName = LWCalendarFileName::baseName(
            LWCalendarFileName::fileNameForTitle(response.url.fileName(), QString()));
        feed.storedEncoding = storedEncoding;
        // A position for which there is no interval is stored as 0.
        feed.refreshInterval = LWCalendarSubscription::refreshIntervalForIndex(
            int(_refreshButton->items().indexOf(_refreshButton->selectedItem())))
                                   .value_or(0);
        // The two validators are kept with the feed so that a later refresh can ask the server
        // whether anything has changed.
        feed.entityTag = response.header("ETag");
        feed.lastModified = response.header("Last-Modified");
        if (LWCalendarSubscription::storeSubscribedCalendars(*library, calendars, feed, &error)) {
            QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
            LWCalendarInspectorWindowController inspector;
            // The calendars are already stored, so the inspector must not add or save them itself;
            // the code below does the saving.
            inspector.setAddsAndSaves(false);
            inspector.setLibrary(library);
            // Only the last calendar is offered for editing: of three in a feed, the third. The
            // others keep the values they were stored with.
            inspector.setCalendar(calendars.last());
            // Closed before the inspector runs modally, so that the progress window does not stay
            // open beside it.
            _progress->endSheet();
            // Any other result skips the update and the save, but the subscription itself stays in
            // the library.
            if (inspector.runModal() == platform::ModalResponseStop) {
                library->updateRecord(calendars.last());
                library->save();
            }
        } else {
            platform::Alert::presentError(error);
        }
    }
    _progress->endSheet();
    endFlow();
}

// Handles two kinds of failure: a server certificate that could not be verified, which the user
// may accept, and everything else, which is only reported.
void LWCalendarSubscribeWindowController::downloadDidFail(const platform::Error& error)
{
    _download.reset();
    // The address that failed comes from the error and can differ from the typed one, for instance
    // after a redirect. The question names its host, and the retry loads it.
    const QUrl failing(error.userInfo().value(platform::ErrorFailingURLKey).toString());
    const QByteArray digest = error.userInfo().value(platform::PeerCertificateDigestKey).toByteArray();
    // Without the server's key there is nothing to accept: reported like any failure.
    if (platform::isServerCertificateError(error) && !digest.isEmpty()) {
        platform::Alert alert;
        alert.setMessageText(subscribeText(
            QStringLiteral(
                "Unable to verify the certificate of the SSL server \u201C%@\u201D. Are you sure you want to "
                "connect anyway?"),
            { failing.host() }));
        // Shows the digest as hex pairs parted by colons, so the bytes 0A FF read 0a:ff, for
        // comparison with a value known from elsewhere.
        alert.setInformativeText(subscribeText(
            QStringLiteral("SHA-256 of its key: %@"), { QString::fromLatin1(digest.toHex(':')) }));
        alert.addButtonWithTitle(subscribeText(QStringLiteral("Continue")));
        alert.addButtonWithTitle(subscribeText(QStringLiteral("Cancel")));
        if (alert.runModal() == platform::AlertFirstButtonReturn) {
            // Acceptance covers this host with the digest just shown, and it has to be registered
            // before the download starts again.
            platform::HttpClient::trustCertificateForHost(failing.host(), digest);
            startDownload(failing);
            // The new download goes on in the same progress window, so the ending below must not
            // run. Declining falls through to it without a second alert.
            return;
        }
    } else {
        LWCalendarNetworkAlert::run(subscribeText(QStringLiteral("Cannot download calendar")),
            subscribeText(
                QStringLiteral("Daymora failed to download the calendar at the URL \u201C%@\u201D, because a "
                               "network transmission error occurred: %@"),
                { url().toString(), error.localizedDescription() }),
            failing);
    }
    _progress->endSheet();
    endFlow();
}

// The flag is set while the Download is still reachable, then the reference is dropped; the pool
// thread keeps its own and can go on reading the flag.
void LWCalendarSubscribeWindowController::cancelDownload()
{
    if (_download)
        _download->cancelled = true;
    _download.reset();
    if (_progress)
        _progress->endSheet();
    endFlow();
}

// Warns only if syncing is enabled, the sync client includes calendars among its entities, and the
// user has not turned the warning off. It informs without blocking: both callers carry on after
// the alert closes.
void LWCalendarSubscribeWindowController::showSyncWarningIfNecessary()
{
    platform::SyncManager* manager = platform::SyncManager::sharedManager();
    if (!manager || !manager->isEnabled())
        return;
    const std::shared_ptr<platform::SyncClient> client
        = manager->clientWithIdentifier(QStringLiteral("com.varimel.Tandrel"));
    if (!client || !client->enabledEntityNames().contains(QStringLiteral("com.apple.calendars.Calendar")))
        return;
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    if (defaults.boolForKey(LWToldUserAboutSubscribedCalendarsAndSyncing))
        return;
    platform::Alert alert;
    alert.setMessageText(
        subscribeText(QStringLiteral("Warning About Syncing Subscribed and Published Calendars")));
    alert.setInformativeText(subscribeText(QStringLiteral(
        "When a calendar is subscribed to or published in Daymora, it will be synchronized with other "
        "applications. Those applications will show it as a regular calendar instead of a subscribed "
        "or published calendar.")));
    alert.addButtonWithTitle(subscribeText(QStringLiteral("OK")));
    alert.setShowsSuppressionButton(true);
    alert.setSuppressionButtonTitle(subscribeText(QStringLiteral("Don\u2019t show this warning again")));
    alert.runModal();
    // Stored only when the box is ticked; otherwise the warning appears again at the next
    // subscription or publication.
    if (alert.suppressionButtonState())
        defaults.setBool(true, LWToldUserAboutSubscribedCalendarsAndSyncing);
}

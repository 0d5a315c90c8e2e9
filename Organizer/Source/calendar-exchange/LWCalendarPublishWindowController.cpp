/*
 * Takes a calendar from the publish sheet to a file on a server and back to a saved published
 * state. A controller started by runSheetInWindow sits in a static list that owns it until
 * endFlow. The sheet's end code leads to urlSheetDidEnd, which opens the progress window and calls
 * startUpload; that reads the fields on the main thread and hands the transfer to a pool thread.
 * The shared Upload object carries the cancel flag and queues progress and the result back to the
 * controller. uploadDidEnd then restarts the upload with replacement allowed, reports a failure,
 * or marks the calendar published.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarPublishWindowController.h"

#include "Organizer/Source/calendar-exchange/LWCalendarNetworkAlert.h"
#include "Organizer/Source/calendar-exchange/LWCalendarPublication.h"
#include "Organizer/Source/calendar-exchange/LWCalendarSubscribeWindowController.h"
#include "Organizer/Source/calendar-exchange/LWCalendarSubscription.h"
#include "frameworks/QKAppKit/QKProgressWindow.h"
#include "frameworks/QKDataModel/QKCalendarExporter.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Sheet.h"
#include "platform/net/HttpCredentialStore.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QThreadPool>

#include <vector>

namespace {

// Owns the controllers of running flows, since the caller of runSheetInWindow keeps no reference.
// An entry leaves the list in endFlow.
std::vector<std::unique_ptr<LWCalendarPublishWindowController>>& livePublishControllers()
{
    static std::vector<std::unique_ptr<LWCalendarPublishWindowController>> controllers;
    return controllers;
}

QString publishText(const QString& key, const QStringList& arguments = {})
{
    return LWCalendarNetworkAlert::text(key, arguments);
}

} // namespace

// State shared by the controller and the pool thread for one upload. Both hold it by shared_ptr,
// so it outlives a controller that goes away in the middle of a transfer.
struct LWCalendarPublishWindowController::Upload : platform::HttpClientDelegate {
    QPointer<LWCalendarPublishWindowController> controller;
    // Atomic because the main thread sets it while the pool thread reads it through the pointer
    // given to the upload.
    std::atomic<bool> cancelled { false };

    void httpDidSendDataOfLength(qint64 length) override
    {
        post([length](LWCalendarPublishWindowController& c) { c.uploadDidSendDataOfLength(length); });
    }
    // Queues the call for the controller's thread, where the widgets may be touched. The state is
    // tested before queueing and again on delivery, because a cancel or a new upload can come in
    // between.
    void post(std::function<void(LWCalendarPublishWindowController&)> call)
    {
        const QPointer<LWCalendarPublishWindowController> target = controller;
        if (!target || cancelled)
            return;
        QMetaObject::invokeMethod(
            target.data(),
            [target, call = std::move(call), this] {
                if (target && !cancelled && target->_upload.get() == this)
                    call(*target);
            },
            Qt::QueuedConnection);
    }
};

LWCalendarPublishWindowController::LWCalendarPublishWindowController()
    : _window(std::make_unique<QDialog>())
    , _windowGuard(_window.get())
{
    _window->setObjectName(QStringLiteral("CalendarPublishWindow"));
    _window->setWindowTitle(publishText(QStringLiteral("Publish")));
    _titleTxt = new QLineEdit(_window.get());
    _titleTxt->setObjectName(QStringLiteral("_titleTxt"));
    _urlTxt = new QLineEdit(_window.get());
    _urlTxt->setObjectName(QStringLiteral("_urlTxt"));
    _urlTxt->setPlaceholderText(QStringLiteral("https://"));
    _urlUserNameTxt = new QLineEdit(_window.get());
    _urlUserNameTxt->setObjectName(QStringLiteral("_urlUserNameTxt"));
    _urlPasswordTxt = new QLineEdit(_window.get());
    _urlPasswordTxt->setObjectName(QStringLiteral("_urlPasswordTxt"));
    _urlPasswordTxt->setEchoMode(QLineEdit::Password);
    _autoUpdateButton
        = new QCheckBox(publishText(QStringLiteral("Publish changes automatically")), _window.get());
    _publishAlarmsButton = new QCheckBox(publishText(QStringLiteral("Publish alarms")), _window.get());
    _publishTasksButton = new QCheckBox(publishText(QStringLiteral("Publish tasks")), _window.get());
    // Automatic updates and tasks start switched on; alarms stay off until the user ticks them.
    _autoUpdateButton->setChecked(true);
    _publishTasksButton->setChecked(true);
    _publishButton = new QPushButton(publishText(QStringLiteral("Publish")), _window.get());
    _publishButton->setObjectName(QStringLiteral("_publishButton"));
    _publishButton->setDefault(true);
    _cancelButton = new QPushButton(publishText(QStringLiteral("Cancel")), _window.get());
    for (QLineEdit* field : { _titleTxt, _urlTxt, _urlUserNameTxt, _urlPasswordTxt })
        QObject::connect(
            field, &QLineEdit::textChanged, this, &LWCalendarPublishWindowController::controlTextDidChange);
    // Stored credentials are looked up when the address is finished, not on each keystroke, so
    // half-typed hosts cause no lookup and do not overwrite the two fields.
    QObject::connect(
        _urlTxt, &QLineEdit::editingFinished, this, &LWCalendarPublishWindowController::addressDidEndEditing);
    QObject::connect(
        _publishButton, &QPushButton::clicked, this, &LWCalendarPublishWindowController::publishClicked);
    QObject::connect(
        _cancelButton, &QPushButton::clicked, this, &LWCalendarPublishWindowController::cancelClicked);
    auto* form = new QFormLayout(_window.get());
    form->addRow(publishText(QStringLiteral("Publish as:")), _titleTxt);
    form->addRow(publishText(QStringLiteral("URL:")), _urlTxt);
    form->addRow(publishText(QStringLiteral("User name:")), _urlUserNameTxt);
    form->addRow(publishText(QStringLiteral("Password:")), _urlPasswordTxt);
    form->addRow(QString(), _autoUpdateButton);
    form->addRow(QString(), _publishAlarmsButton);
    form->addRow(QString(), _publishTasksButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(_cancelButton);
    buttons->addWidget(_publishButton);
    form->addRow(buttons);
    _window->setMinimumWidth(440);
    // Nothing has been typed yet, so this first check leaves Publish disabled.
    controlTextDidChange();
}

LWCalendarPublishWindowController::~LWCalendarPublishWindowController()
{
    // The pool thread may still be uploading with its own reference; the flag tells it to stop.
    if (_upload)
        _upload->cancelled = true;
    // A null guard means that the dialog has already been deleted elsewhere, for instance by a Qt
    // parent. Releasing the pointer keeps unique_ptr from deleting it a second time.
    if (!_windowGuard)
        (void)_window.release();
}

int LWCalendarPublishWindowController::liveControllerCount()
{
    return int(livePublishControllers().size());
}

// Starts one publish flow; without a window to attach to, nothing is created. The completion
// callback holds only a QPointer, so it does nothing if the controller is gone by then.
void LWCalendarPublishWindowController::runSheetInWindow(QWidget* window, const QKDMCalendarRef& calendar)
{
    if (!window)
        return;
    livePublishControllers().push_back(std::make_unique<LWCalendarPublishWindowController>());
    LWCalendarPublishWindowController* controller = livePublishControllers().back().get();
    controller->setCalendar(calendar);
    platform::Sheet::beginSheet(controller->window(), window,
        [target = QPointer<LWCalendarPublishWindowController>(controller)](qint64 code) {
            if (target)
                target->urlSheetDidEnd(code);
        });
}

// Takes this controller out of the list and ends its life. A second call, or a call on a
// controller that was never listed, finds no entry and does nothing.
void LWCalendarPublishWindowController::endFlow()
{
    auto& live = livePublishControllers();
    const auto it = std::find_if(live.begin(), live.end(), [this](const auto& c) { return c.get() == this; });
    if (it == live.end())
        return;
    // Released before the erase, which would otherwise delete the controller while its own method
    // is running; deleteLater waits for the event loop.
    it->release()->deleteLater();
    live.erase(it);
}

void LWCalendarPublishWindowController::setCalendar(const QKDMCalendarRef& calendar)
{
    if (_calendar || !calendar)
        return;
    _calendar = calendar;
    _titleTxt->setText(calendar->title());
}

void LWCalendarPublishWindowController::controlTextDidChange()
{
    const QUrl url = QUrl::fromUserInput(_urlTxt->text().trimmed());
    const bool user = !url.userName().isEmpty() || !_urlUserNameTxt->text().isEmpty();
    const bool password = !url.password().isEmpty() || !_urlPasswordTxt->text().isEmpty();
    _publishButton->setEnabled(!_titleTxt->text().isEmpty() && !url.host().isEmpty() && user && password);
}

void LWCalendarPublishWindowController::addressDidEndEditing()
{
    const QUrl url = QUrl::fromUserInput(_urlTxt->text().trimmed());
    if (url.host().isEmpty())
        return;
    const QList<platform::HttpCredential> stored = platform::HttpCredentialStore::credentialsForURL(url);
    if (stored.isEmpty())
        return;
    // The first stored credential wins and replaces what the fields held.
    _urlUserNameTxt->setText(stored.first().user);
    _urlPasswordTxt->setText(stored.first().password);
    controlTextDidChange();
}

// An address that is refused shows its error and leaves the sheet open for correction. Otherwise
// the sheet ends with code 1, which urlSheetDidEnd takes as consent; Cancel ends it with 0.
void LWCalendarPublishWindowController::publishClicked()
{
    platform::Error why;
    if (!QKDMCalendar::supportsPublishingToURL(QUrl::fromUserInput(_urlTxt->text().trimmed()), &why)) {
        platform::Alert::presentError(why);
        return;
    }
    LWCalendarSubscribeWindowController::showSyncWarningIfNecessary();
    platform::Sheet::endSheet(_window.get(), 1);
}

void LWCalendarPublishWindowController::cancelClicked()
{
    platform::Sheet::endSheet(_window.get(), 0);
}

// The dialog is only hidden, not destroyed, because startUpload and uploadDidEnd still read the
// settings from its widgets.
void LWCalendarPublishWindowController::urlSheetDidEnd(qint64 returnCode)
{
    _window->hide();
    // Without a parent the dialog belongs to the controller alone and is not deleted along with
    // the window it was shown on.
    _window->setParent(nullptr);
    if (returnCode != 1 || !_calendar) {
        endFlow();
        return;
    }
    _progress = std::make_unique<QKProgressWindow>();
    _progress->setMaxValue(1.0);
    _progress->setIndeterminate(true);
    _progress->setMessage(publishText(QStringLiteral("Connecting to server\u2026")));
    _progress->setCancelAction([this] { cancelUpload(); });
    _progress->beginSheet(nullptr);
    startUpload(false);
}

// Begins a fresh transfer, with replace as the fixed answer to whether an existing file may be
// overwritten. The first run passes false; uploadDidEnd passes true after the user agrees. Byte
// counts restart at zero, so a second run's progress does not include the first's.
void LWCalendarPublishWindowController::startUpload(bool replace)
{
    auto upload = std::make_shared<Upload>();
    upload->controller = this;
    _upload = upload;
    _uploadedBytes = 0;
    _lastProgressValue = 0;
    LWCalendarPublication::Settings settings;
    settings.title = _titleTxt->text();
    settings.baseURL = QUrl::fromUserInput(_urlTxt->text().trimmed());
    settings.credential = { _urlUserNameTxt->text(), _urlPasswordTxt->text() };
    settings.autoUpdate = _autoUpdateButton->isChecked();
    settings.publishAlarms = _publishAlarmsButton->isChecked();
    settings.publishTasks = _publishTasksButton->isChecked();
    // The expected size comes from a full export with the same title and exclusions, made here on
    // the main thread. It is the total against which sent bytes are measured.
    _uploadTotalSize = quint64(qkVCalRepresentationWithTitle(*_calendar, settings.title,
        LWCalendarPublication::excludeMask(settings.publishAlarms, settings.publishTasks))
                                   .size());
    const QKDMCalendarRef calendar = _calendar;
    // The captures are copies, so the pool thread reads no widget and no controller member; the
    // captured Upload keeps the delegate and cancel flag alive until the transfer returns.
    QThreadPool::globalInstance()->start([upload, settings, calendar, replace] {
        platform::HttpResponse response;
        QUrl address;
        platform::Error error;
        const auto outcome = LWCalendarPublication::upload(
            *calendar, settings, [replace](const QString&) { return replace; }, upload.get(), &response,
            &address, &error, &upload->cancelled);
        // The outcome travels as an int because the controller's header declares the handler that
        // way.
        upload->post([outcome, response, address, error](LWCalendarPublishWindowController& c) {
            c.uploadDidEnd(int(outcome), response, address, error);
        });
    });
    _progress->setMessage(publishText(QStringLiteral("Uploading calendar\u2026")));
    _progress->setIndeterminate(false);
    _progress->setValue(0);
}

// Each length is an increment: calls with 400 and 600 bytes bring the sum to 1000. The progress
// window is touched only when the computed value differs from the last one shown.
void LWCalendarPublishWindowController::uploadDidSendDataOfLength(qint64 length)
{
    _uploadedBytes += quint64(length);
    const double value
        = LWCalendarSubscription::progressValue(qint64(_uploadedBytes), qint64(_uploadTotalSize));
    if (value != _lastProgressValue) {
        _lastProgressValue = value;
        _progress->setValue(value);
    }
}

// Runs on the main thread once the transfer is over. Dropping the Upload first means that no later
// call from that transfer counts as current.
void LWCalendarPublishWindowController::uploadDidEnd(
    int outcome, const platform::HttpResponse& response, const QUrl& address, const platform::Error& error)
{
    _upload.reset();
    const QString fileName = address.fileName();
    // Cancel in the progress window does not lead here, since post drops the calls of a cancelled
    // upload. This outcome stands for a file that exists and was not to be replaced.
    if (outcome == int(LWCalendarPublication::Outcome::Cancelled)) {
        platform::Alert ask;
        ask.setMessageText(publishText(
            QStringLiteral("\u201C%@\u201D already exists on the server. Do you want to replace it?"),
            { fileName }));
        ask.addButtonWithTitle(publishText(QStringLiteral("Replace")));
        ask.addButtonWithTitle(publishText(QStringLiteral("Cancel")));
        if (ask.runModal() == platform::AlertFirstButtonReturn) {
            // The flow goes on with the same progress window, so it must return before the shared
            // ending below.
            startUpload(true);
            return;
        }
    } else if (outcome == int(LWCalendarPublication::Outcome::Failed)) {
        LWCalendarNetworkAlert::run(publishText(QStringLiteral("Cannot upload calendar")),
            publishText(
                QStringLiteral(
                    "Daymora failed to upload the calendar to the URL \u201C%@\u201D, because a network "
                    "transmission error occurred: %@"),
                { address.toString(), error.localizedDescription() }),
            address);
    } else {
        // Base URL and credential are left unset; the address that the upload reported is passed
        // separately.
        LWCalendarPublication::Settings settings;
        settings.title = _titleTxt->text();
        settings.autoUpdate = _autoUpdateButton->isChecked();
        settings.publishAlarms = _publishAlarmsButton->isChecked();
        settings.publishTasks = _publishTasksButton->isChecked();
        platform::Error saveError;
        // Syncing is requested only when the published state was stored.
        if (LWCalendarPublication::markPublished(*_calendar, settings, address, response, &saveError))
            QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
        else
            platform::Alert::presentError(saveError);
        // Closed before the modal message, so that the progress window does not stay open behind
        // it.
        _progress->endSheet();
        platform::Alert done;
        done.setAlertStyle(platform::AlertStyle::Informational);
        done.setMessageText(publishText(QStringLiteral("Calendar Successfully Published")));
        done.setInformativeText(publishText(QStringLiteral("Your calendar has succesfully been published and "
                                                           "is now available at the following URL:\n\n%@"),
            { address.toString() }));
        done.addButtonWithTitle(publishText(QStringLiteral("OK")));
        done.runModal();
    }
    _progress->endSheet();
    endFlow();
}

// Order matters: the flag is set while the Upload is still reachable, then the controller lets go
// of it. The pool thread keeps its own reference and can go on reading the flag.
void LWCalendarPublishWindowController::cancelUpload()
{
    if (_upload)
        _upload->cancelled = true;
    _upload.reset();
    if (_progress)
        _progress->endSheet();
    endFlow();
}

// The recorder window.
#include "frameworks/QKQTKit/QKRecorderWinController.h"

#include "frameworks/QKQTKit/QKMultimediaRecorderBackend.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StandardFolders.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QUuid>
#include <QVBoxLayout>

// Lets the user record one movie, sound or picture at a time and passes the finished file on
// through a notification. record() checks the devices and the configuration, picks a new temporary
// path and starts the back end, whose finished or failed signal ends the recording. _pendingPath
// ties these steps together: whichever of finishing, failing or closing empties it first decides
// what becomes of the file. setConfiguration() must come before record(), because the initial
// configuration of 0 offers no kind. updateState() brings the buttons and the status text back in
// line after a change.
const QString QKRecorderWindowWillCloseNotification = QStringLiteral("RecorderWindowWillClose");
const QString QKCreateNoteWithRecordedContentNotification = QStringLiteral("CreateNoteWithRecordedContent");
const QString QKRecordingMediaTypeKey = QStringLiteral("mediaType");
const QString QKRecordingTemporaryFilePathKey = QStringLiteral("temporaryFilePath");

QKRecorderWinController::QKRecorderWinController(QKRecorderBackend* backend, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , _backend(backend ? backend : new QKMultimediaRecorderBackend)
    , _kinds(new QButtonGroup(this))
    , _status(new QLabel)
    , _record(new QPushButton(tr("Record")))
{
    // The window becomes the owner of a back end passed in as well, so it must be on the heap and
    // is deleted with the window.
    _backend->setParent(this);
    setWindowTitle(tr("Recorder"));
    auto* kindsRow = new QHBoxLayout;
    const std::pair<QKRecorderBackend::MediaType, QString> kinds[]
        = { { QKRecorderBackend::Movie, tr("Movie") }, { QKRecorderBackend::Audio, tr("Sound") },
              { QKRecorderBackend::Picture, tr("Picture") } };
    for (const auto& [type, title] : kinds) {
        auto* button = new QRadioButton(title);
        _kinds->addButton(button, type);
        kindsRow->addWidget(button);
    }
    _kinds->button(QKRecorderBackend::Movie)->setChecked(true);
    // idClicked comes only from a user's click, so the setChecked() calls here and in
    // setMediaType() do not lead back into the slot.
    connect(_kinds, &QButtonGroup::idClicked, this,
        [this](int id) { setMediaType(QKRecorderBackend::MediaType(id)); });
    connect(_record, &QPushButton::clicked, this, [this] { isRecording() ? stop() : (void)record(); });
    connect(
        _backend, &QKRecorderBackend::recordingFinished, this, &QKRecorderWinController::recordingFinished);
    connect(_backend, &QKRecorderBackend::recordingFailed, this, [this](const QString& reason) {
        // Emptying _pendingPath along with the removal keeps a later close from acting on the same
        // file.
        QFile::remove(std::exchange(_pendingPath, QString()));
        _status->setText(tr("The recording failed: %1").arg(reason));
        updateState();
    });
    _status->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kindsRow);
    layout->addWidget(_status);
    layout->addWidget(_record, 0, Qt::AlignCenter);
    updateState();
}

QKRecorderWinController::~QKRecorderWinController() = default;

void QKRecorderWinController::setConfiguration(int configuration)
{
    // Bits add up over calls and are not cleared: 1 and then 2 gives 3, which offers all three
    // kinds.
    _configuration |= configuration;
    updateState();
}

void QKRecorderWinController::setMediaType(QKRecorderBackend::MediaType type)
{
    // recordingFinished() reports _mediaType, so the kind has to stay fixed while a recording
    // runs.
    if (isRecording())
        return;
    _mediaType = type;
    if (_kinds->button(type))
        _kinds->button(type)->setChecked(true);
    // Clearing comes first, since updateState() writes a missing-device message for the new kind
    // but does not remove an old one.
    _status->clear();
    updateState();
}

QString QKRecorderWinController::missingDeviceMessage() const
{
    // A movie needs both devices, a sound only the microphone and a picture only the camera. With
    // both missing, a movie names the camera.
    const bool needsCamera = _mediaType != QKRecorderBackend::Audio;
    const bool needsMicrophone = _mediaType != QKRecorderBackend::Picture;
    if (needsCamera && !_backend->hasCamera())
        return tr("No camera is connected, so nothing can be recorded.");
    if (needsMicrophone && !_backend->hasMicrophone())
        return tr("No microphone is connected, so nothing can be recorded.");
    return {};
}

bool QKRecorderWinController::isRecording() const
{
    return _backend->isRecording();
}

bool QKRecorderWinController::record()
{
    if (isRecording() || !missingDeviceMessage().isEmpty())
        return false;
    const bool offered = _mediaType == QKRecorderBackend::Picture ? (_configuration & TakesPictures)
                                                                  : (_configuration & RecordsMoviesAndSounds);
    if (!offered)
        return false;
    platform::Error error;
    const QString folder = platform::temporaryFolder(&error);
    if (folder.isEmpty()) {
        _status->setText(error.localizedDescription());
        return false;
    }
    // The path is stored before start(), because a back end may finish a picture inside that call
    // and recordingFinished() ignores a path that is not pending.
    _pendingPath = QDir(folder).filePath(
        QStringLiteral("Recording-%1.%2")
            .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), _backend->fileSuffix(_mediaType)));
    if (!_backend->start(_mediaType, _pendingPath)) {
        _pendingPath.clear();
        _status->setText(tr("The recording could not be started."));
        return false;
    }
    _status->setText(_mediaType == QKRecorderBackend::Picture ? QString() : tr("Recording\u2026"));
    updateState();
    return true;
}

void QKRecorderWinController::stop()
{
    _backend->stop();
    updateState();
}

void QKRecorderWinController::recordingFinished(const QString& path)
{
    // The path is taken out before the notice is posted, so an observer that closes the window
    // does not get the file deleted by closeEvent().
    const QString recorded = std::exchange(_pendingPath, QString());
    updateState();
    if (recorded.isEmpty() || path != recorded || !QFile::exists(path))
        return;
    _status->clear();
    // From here on the file belongs to whoever receives the notice; the window no longer knows its
    // path.
    platform::NotificationCenter::defaultCenter().postNotification(
        QKCreateNoteWithRecordedContentNotification, this,
        { { QKRecordingMediaTypeKey, int(_mediaType) }, { QKRecordingTemporaryFilePathKey, path } });
}

void QKRecorderWinController::updateState()
{
    const QString missing = missingDeviceMessage();
    if (!missing.isEmpty())
        _status->setText(missing);
    if (auto* picture = _kinds->button(QKRecorderBackend::Picture))
        picture->setEnabled(_configuration & TakesPictures);
    for (const int id : { int(QKRecorderBackend::Movie), int(QKRecorderBackend::Audio) })
        _kinds->button(id)->setEnabled(_configuration & RecordsMoviesAndSounds);
    _record->setEnabled(missing.isEmpty() && _configuration != 0);
    _record->setText(isRecording() ? tr("Stop") : tr("Record"));
}

void QKRecorderWinController::closeEvent(QCloseEvent* event)
{
    // A recording under way when the window closes is dropped.
    const QString pending = std::exchange(_pendingPath, QString());
    // With _pendingPath already empty, a finished signal sent during or after stop() posts no
    // note. The file is removed only after the stop.
    if (isRecording())
        stop();
    if (!pending.isEmpty())
        QFile::remove(pending);
    platform::NotificationCenter::defaultCenter().postNotification(
        QKRecorderWindowWillCloseNotification, this);
    event->accept();
}

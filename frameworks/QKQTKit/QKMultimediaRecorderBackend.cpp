// Qt Multimedia recording.
#include "frameworks/QKQTKit/QKMultimediaRecorderBackend.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QUrl>

// Records movies, sounds and pictures by building a fresh capture session for each start. start
// checks the devices, wires up the parts the type needs and begins; the outcome arrives later
// through recordingFinished or recordingFailed. _path holds the file of a running movie or sound
// recording, and is empty once its end or failure has been reported. Null part pointers tell the
// other methods what the current type lacks.
QKMultimediaRecorderBackend::QKMultimediaRecorderBackend(QObject* parent)
    : QKRecorderBackend(parent)
{
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

QKMultimediaRecorderBackend::~QKMultimediaRecorderBackend()
{
    stop();
}

bool QKMultimediaRecorderBackend::hasCamera() const
{
    return !QMediaDevices::videoInputs().isEmpty();
}

bool QKMultimediaRecorderBackend::hasMicrophone() const
{
    return !QMediaDevices::audioInputs().isEmpty();
}

QString QKMultimediaRecorderBackend::fileSuffix(MediaType type) const
{
    // The mp4 and m4a suffixes go with the formats chosen in makeSession, so change them together.
    switch (type) {
    case Movie:
        return QStringLiteral("mp4");
    case Audio:
        return QStringLiteral("m4a");
    default:
        return QStringLiteral("png");
    }
}

void QKMultimediaRecorderBackend::makeSession(MediaType type)
{
    _session = std::make_unique<QMediaCaptureSession>();
    _camera = nullptr;
    _audio = nullptr;
    _recorder = nullptr;
    _imageCapture = nullptr;
    // A movie gets both camera and microphone, a picture only the camera, a sound only the
    // microphone.
    if (type != Audio) {
        _camera = new QCamera(QMediaDevices::defaultVideoInput(), this);
        _session->setCamera(_camera);
    }
    if (type != Picture) {
        _audio = new QAudioInput(QMediaDevices::defaultAudioInput(), this);
        _session->setAudioInput(_audio);
    }
    if (type == Picture) {
        _imageCapture = new QImageCapture(this);
        _session->setImageCapture(_imageCapture);
        connect(_imageCapture, &QImageCapture::imageSaved, this,
            [this](int, const QString& path) { emit recordingFinished(path); });
        connect(_imageCapture, &QImageCapture::errorOccurred, this,
            [this](int, QImageCapture::Error, const QString& reason) { emit recordingFailed(reason); });
    } else {
        _recorder = new QMediaRecorder(this);
        _session->setRecorder(_recorder);
        QMediaFormat format(type == Movie ? QMediaFormat::MPEG4 : QMediaFormat::Mpeg4Audio);
        _recorder->setMediaFormat(format);
        connect(_recorder, &QMediaRecorder::recorderStateChanged, this,
            [this](QMediaRecorder::RecorderState state) {
                // The path is emptied before the signal goes out, so a recording is reported once
                // and a slot may start the next one. An empty path marks a recording that has
                // already failed.
                if (state == QMediaRecorder::StoppedState && !_path.isEmpty())
                    emit recordingFinished(std::exchange(_path, QString()));
            });
        connect(_recorder, &QMediaRecorder::errorOccurred, this,
            [this](QMediaRecorder::Error, const QString& reason) {
                // Cleared first, so that the stop following an error is not also reported as a
                // finished recording.
                _path.clear();
                emit recordingFailed(reason);
            });
    }
}

bool QKMultimediaRecorderBackend::start(MediaType type, const QString& path)
{
    // Checked before makeSession, so a refused start leaves the existing session alone.
    if ((type != Audio && !hasCamera()) || (type != Picture && !hasMicrophone()))
        return false;
    makeSession(type);
    if (_camera)
        _camera->start();
    if (type == Picture) {
        // A negative id means the capture was not accepted. True means only that it was; the file
        // is announced by imageSaved.
        if (_imageCapture->captureToFile(path) < 0)
            return false;
        return true;
    }
    // Set before record, because the state handler needs it to report the end. Errors raised by
    // the recorder come through recordingFailed, while start still returns true.
    _path = path;
    _recorder->setOutputLocation(QUrl::fromLocalFile(path));
    _recorder->record();
    return true;
}

void QKMultimediaRecorderBackend::stop()
{
    // Testing for anything but stopped also ends a paused recording. The recorder is stopped
    // before the camera that feeds it, and recordingFinished comes from its state change, not from
    // here.
    if (_recorder && _recorder->recorderState() != QMediaRecorder::StoppedState)
        _recorder->stop();
    if (_camera)
        _camera->stop();
}

bool QKMultimediaRecorderBackend::isRecording() const
{
    // Pictures have no recorder, so this is false for them, as it is for a paused recording.
    return _recorder && _recorder->recorderState() == QMediaRecorder::RecordingState;
}

// Recording with Qt Multimedia: the default camera and microphone through a
// capture session; movies and sounds by the media recorder, pictures by the
// image capture.
#pragma once

#include "frameworks/QKQTKit/QKRecorderBackend.h"

#include <memory>

class QAudioInput;
class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QMediaRecorder;

class QKMultimediaRecorderBackend : public QKRecorderBackend {
    Q_OBJECT
public:
    explicit QKMultimediaRecorderBackend(QObject* parent = nullptr);
    ~QKMultimediaRecorderBackend() override;

    bool hasCamera() const override;
    bool hasMicrophone() const override;
    QString fileSuffix(MediaType type) const override;
    bool start(MediaType type, const QString& path) override;
    void stop() override;
    bool isRecording() const override;

private:
    void makeSession(MediaType type);

    std::unique_ptr<QMediaCaptureSession> _session;
    QCamera* _camera = nullptr;
    QAudioInput* _audio = nullptr;
    QMediaRecorder* _recorder = nullptr;
    QImageCapture* _imageCapture = nullptr;
    QString _path;
};

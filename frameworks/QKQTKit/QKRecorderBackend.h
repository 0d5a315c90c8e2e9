// What the recorder records with: whether a camera and a microphone are
// there, and one recording at a time into a given file. The recorder window
// uses the multimedia one; tests hand it one of their own.
#pragma once

#include <QObject>
#include <QString>

class QKRecorderBackend : public QObject {
    Q_OBJECT
public:
    // The recording information's media types.
    enum MediaType { Movie = 1, Audio = 2, Picture = 3 };

    using QObject::QObject;
    ~QKRecorderBackend() override;

    virtual bool hasCamera() const = 0;
    virtual bool hasMicrophone() const = 0;
    // The file's suffix for the kind ("mp4", "m4a", "png").
    virtual QString fileSuffix(MediaType type) const = 0;
    // Starts recording into the path (a picture is taken at once). NO when
    // it cannot start; `recordingFailed` tells why.
    virtual bool start(MediaType type, const QString& path) = 0;
    virtual void stop() = 0;
    virtual bool isRecording() const = 0;

signals:
    void recordingFinished(const QString& path);
    void recordingFailed(const QString& reason);
};

// The recorder window: records a movie, a sound or a picture into a new file
// of the temporary folder and hands it over as a note with the notice
// "CreateNoteWithRecordedContent" (`mediaType`, `temporaryFilePath`). Without
// the camera or microphone a kind needs, it says so and records nothing.
// Closing it posts "RecorderWindowWillClose".
#pragma once

#include "frameworks/QKQTKit/QKRecorderBackend.h"

#include <QWidget>

#include <memory>

class QButtonGroup;
class QLabel;
class QPushButton;

extern const QString QKRecorderWindowWillCloseNotification; // "RecorderWindowWillClose"
extern const QString QKCreateNoteWithRecordedContentNotification; // "CreateNoteWithRecordedContent"
extern const QString QKRecordingMediaTypeKey; // "mediaType"
extern const QString QKRecordingTemporaryFilePathKey; // "temporaryFilePath"

class QKRecorderWinController : public QWidget {
    Q_OBJECT
public:
    // Configuration bits: 1 offers movies and sounds, 2 pictures as well.
    enum Configuration { RecordsMoviesAndSounds = 1, TakesPictures = 2 };

    // The back end is the multimedia one unless given.
    explicit QKRecorderWinController(QKRecorderBackend* backend = nullptr, QWidget* parent = nullptr);
    ~QKRecorderWinController() override;

    void setConfiguration(int configuration);
    int configuration() const { return _configuration; }
    void setMediaType(QKRecorderBackend::MediaType type);
    QKRecorderBackend::MediaType mediaType() const { return _mediaType; }
    // Why the chosen kind cannot be recorded; empty when it can.
    QString missingDeviceMessage() const;
    // Starts, or stops and hands over.
    bool record();
    void stop();
    bool isRecording() const;
    QLabel* statusLabel() const { return _status; }
    QPushButton* recordButton() const { return _record; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void updateState();
    void recordingFinished(const QString& path);

    QKRecorderBackend* _backend;
    int _configuration = 0;
    QKRecorderBackend::MediaType _mediaType = QKRecorderBackend::Movie;
    QButtonGroup* _kinds;
    QLabel* _status;
    QPushButton* _record;
    QString _pendingPath;
};

// The recorder window: devices missing, a fake device's recording handed over.
#include "frameworks/QKQTKit/QKMultimediaRecorderBackend.h"
#include "frameworks/QKQTKit/QKRecorderWinController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StandardFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Tests the recorder window against a back end without hardware, whose devices are set by two
// flags. It writes a small file as soon as it starts and reports the end within the call, for a
// picture in start() and for the other kinds in stop(), so the tests need no event loop. A
// non-empty _path means that a recording is running. The probe collects the window's notices and
// has to be built before the window acts, or it would miss them.
class FakeRecorder : public QKRecorderBackend {
public:
    FakeRecorder(bool camera, bool microphone)
        : _camera(camera)
        , _microphone(microphone)
    {
    }
    bool hasCamera() const override { return _camera; }
    bool hasMicrophone() const override { return _microphone; }
    QString fileSuffix(MediaType type) const override { return type == Picture ? "png" : "fake"; }
    bool start(MediaType type, const QString& path) override
    {
        ++starts;
        _path = path;
        // The window hands over only a file that exists, so one is written here.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("recorded");
        if (type == Picture)
            emit recordingFinished(std::exchange(_path, QString()));
        return true;
    }
    void stop() override
    {
        if (!_path.isEmpty())
            emit recordingFinished(std::exchange(_path, QString()));
    }
    bool isRecording() const override { return !_path.isEmpty(); }

    // Shows whether the window got as far as calling the back end at all.
    int starts = 0;

private:
    bool _camera;
    bool _microphone;
    QString _path;
};

// The callbacks keep a pointer to the probe, so it must stay where it was built. The observer is
// declared last and is thus destroyed before the members its callbacks write to.
struct NoticeProbe {
    NoticeProbe()
    {
        observer.observe(QKCreateNoteWithRecordedContentNotification, nullptr,
            [this](const platform::Notification& notice) { notices.append(notice.userInfo); });
        observer.observe(QKRecorderWindowWillCloseNotification, nullptr,
            [this](const platform::Notification&) { ++closes; });
    }
    QList<QVariantMap> notices;
    int closes = 0;
    platform::ScopedObserver observer;
};

} // namespace

TEST(Recorder, WithoutTheDeviceItSaysSoAndRecordsNothing)
{
    const struct {
        bool camera;
        bool microphone;
        QKRecorderBackend::MediaType type;
        const char* message;
    } cases[] = {
        { false, true, QKRecorderBackend::Movie, "No camera is connected, so nothing can be recorded." },
        { true, false, QKRecorderBackend::Movie, "No microphone is connected, so nothing can be recorded." },
        { true, false, QKRecorderBackend::Audio, "No microphone is connected, so nothing can be recorded." },
        { false, true, QKRecorderBackend::Picture, "No camera is connected, so nothing can be recorded." },
    };
    for (const auto& c : cases) {
        NoticeProbe probe;
        // The window takes ownership, so the fake is not deleted here and may be used only while
        // the window lives.
        auto* fake = new FakeRecorder(c.camera, c.microphone);
        QKRecorderWinController recorder(fake);
        // Together the two calls give 3, which offers every kind, so only the missing device can
        // be the reason for the refusal.
        recorder.setConfiguration(1);
        recorder.setConfiguration(2);
        recorder.setMediaType(c.type);
        EXPECT_EQ(recorder.statusLabel()->text(), c.message);
        EXPECT_FALSE(recorder.recordButton()->isEnabled());
        EXPECT_FALSE(recorder.record());
        EXPECT_EQ(fake->starts, 0);
        EXPECT_TRUE(probe.notices.isEmpty());
    }
}

TEST(Recorder, ARecordingIsANewTemporaryFileHandedOverWithItsKind)
{
    NoticeProbe probe;
    auto* fake = new FakeRecorder(true, true);
    QKRecorderWinController recorder(fake);
    recorder.setConfiguration(1);
    recorder.setMediaType(QKRecorderBackend::Picture);
    EXPECT_FALSE(recorder.record()) << "pictures need configuration 2";
    recorder.setConfiguration(2);
    recorder.setMediaType(QKRecorderBackend::Audio);
    ASSERT_TRUE(recorder.record());
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_TRUE(probe.notices.isEmpty());
    // The fake reports the end inside stop(), so the notice has arrived when the call returns.
    recorder.stop();
    ASSERT_EQ(probe.notices.size(), 1);
    EXPECT_EQ(probe.notices[0].value(QKRecordingMediaTypeKey).toInt(), 2);
    const QString path = probe.notices[0].value(QKRecordingTemporaryFilePathKey).toString();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(platform::temporaryFolder()).absolutePath());
    EXPECT_TRUE(QFile::exists(path));

    recorder.setMediaType(QKRecorderBackend::Picture);
    // A picture is finished within record(), so no stop() follows.
    ASSERT_TRUE(recorder.record());
    ASSERT_EQ(probe.notices.size(), 2);
    EXPECT_EQ(probe.notices[1].value(QKRecordingMediaTypeKey).toInt(), 3);
    EXPECT_NE(probe.notices[1].value(QKRecordingTemporaryFilePathKey), path) << "a new file each time";
    EXPECT_TRUE(probe.notices[1].value(QKRecordingTemporaryFilePathKey).toString().endsWith(".png"));

    // Nothing is being recorded now, and the closing notice is posted all the same.
    recorder.close();
    EXPECT_EQ(probe.closes, 1);
}

TEST(Recorder, ClosingWhileRecordingDropsTheRecording)
{
    NoticeProbe probe;
    auto* fake = new FakeRecorder(true, true);
    QKRecorderWinController recorder(fake);
    recorder.setConfiguration(1);
    ASSERT_TRUE(recorder.record());
    // Closing stops the fake, which does report a finished file. The window has given up its
    // pending path by then, so no note is offered.
    recorder.close();
    EXPECT_TRUE(probe.notices.isEmpty());
    EXPECT_EQ(probe.closes, 1);
}

TEST(Recorder, TheMultimediaBackEndRefusesWhatItsDevicesCannotDo)
{
    QKMultimediaRecorderBackend backend;
    const QString path = QDir(platform::temporaryFolder()).filePath("never.mp4");
    // The checks depend on the machine: a device that is present skips its refusal, so that no
    // real recording starts.
    if (!backend.hasCamera())
        EXPECT_FALSE(backend.start(QKRecorderBackend::Movie, path));
    if (!backend.hasMicrophone())
        EXPECT_FALSE(backend.start(QKRecorderBackend::Audio, path));
    EXPECT_FALSE(backend.isRecording());
}

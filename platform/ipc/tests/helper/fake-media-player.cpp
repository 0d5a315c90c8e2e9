// A media player on the session bus for the tests: takes the name
// "org.mpris.MediaPlayer2.<argv[1]>" with the playback status argv[2], appends
// every Pause and Play call to the file argv[3] and follows it in its status.
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QFile>

#include <cstdio>

namespace {

class FakePlayer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
public:
    FakePlayer(QString status, QString log)
        : _status(std::move(status))
        , _log(std::move(log))
    {
    }
    QString playbackStatus() const { return _status; }

public slots:
    void Pause() { record(QStringLiteral("Paused"), "Pause"); }
    void Play() { record(QStringLiteral("Playing"), "Play"); }

private:
    void record(const QString& status, const char* call)
    {
        _status = status;
        QFile file(_log);
        if (file.open(QIODevice::Append))
            file.write(QByteArray(call) + '\n');
    }
    QString _status;
    QString _log;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    FakePlayer player(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/mpris/MediaPlayer2"), &player,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
        || !bus.registerService(QStringLiteral("org.mpris.MediaPlayer2.") + QString::fromLocal8Bit(argv[1])))
        return 1;
    std::puts("served");
    std::fflush(stdout);
    return app.exec();
}

#include "fake-media-player.moc"

// Named sounds; a WAV file's length is read from its header.
#include "platform/appkit/Sound.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/RunLoop.h"

#include <QBuffer>
#include <QtEndian>

namespace platform {

namespace {

Sound::PlayObserver& playObserver()
{
    static Sound::PlayObserver observer;
    return observer;
}

// Seconds of sound in a RIFF WAVE file, or -1.
double waveDuration(const QString& path)
{
    // Named sounds are short resources; a larger file, a pipe or a device is none.
    const std::optional<QByteArray> data = readRegularFile(path, 64 * 1024 * 1024);
    if (!data)
        return -1;
    QBuffer file;
    file.setData(*data);
    file.open(QIODevice::ReadOnly);
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return -1;
    quint32 byteRate = 0;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return -1;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            const QByteArray format = file.read(size);
            if (format.size() < 12)
                return -1;
            byteRate = qFromLittleEndian<quint32>(format.constData() + 8);
        } else if (chunk.startsWith("data")) {
            return byteRate > 0 ? double(size) / byteRate : -1;
        } else if (!file.seek(file.pos() + size + (size & 1))) {
            return -1;
        }
    }
    return -1;
}

} // namespace

std::shared_ptr<Sound> Sound::soundNamed(const QString& name)
{
    const QString path = Bundle::mainBundle().pathForResource(name, QStringLiteral("wav"));
    if (path.isEmpty())
        return nullptr;
    const double duration = waveDuration(path);
    if (duration < 0)
        return nullptr;
    return std::shared_ptr<Sound>(new Sound(name, duration));
}

Sound::Sound(QString name, double duration)
    : _name(std::move(name))
    , _duration(duration)
{
}

Sound::~Sound() = default;

bool Sound::play()
{
    if (_playing)
        return false;
    _playing = Timer::scheduledTimer(_duration, false, [this] { finish(true); });
    if (playObserver())
        playObserver()(*this);
    return true;
}

void Sound::stop()
{
    if (_playing)
        finish(false);
}

void Sound::finish(bool finished)
{
    const std::unique_ptr<Timer> timer = std::move(_playing);
    if (_didFinish)
        _didFinish(finished);
}

Sound::PlayObserver Sound::setPlayObserver(PlayObserver observer)
{
    PlayObserver previous = std::move(playObserver());
    playObserver() = std::move(observer);
    return previous;
}

} // namespace platform

// Named sounds: bundle WAV files, whose length is read from their header, and
// the freedesktop sound theme, played through libcanberra.
#include "platform/appkit/Sound.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/RunLoop.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

#include <canberra.h>

namespace platform {

// Declared outside the unnamed namespace to match the friend declaration in Sound, which lets it
// call the private finish.
void soundServerFinished(quint32 id, bool finished);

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
    // The twelve bytes are "RIFF", a length that is not checked here, and "WAVE".
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return -1;
    quint32 byteRate = 0;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return -1;
        // A chunk starts with a four-letter name and its little-endian length. Chunks other than
        // the two handled below are skipped by that length plus a pad byte when it is odd, so 5
        // skips 6.
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            const QByteArray format = file.read(size);
            if (format.size() < 12)
                return -1;
            byteRate = qFromLittleEndian<quint32>(format.constData() + 8);
        } else if (chunk.startsWith("data")) {
            // The length comes from the size the header states: 176400 bytes at 88200 bytes a
            // second give 2 seconds. A data chunk that comes before the format has no rate yet and
            // gives -1.
            return byteRate > 0 ? double(size) / byteRate : -1;
        } else if (!file.seek(file.pos() + size + (size & 1))) {
            return -1;
        }
    }
    return -1;
}

} // namespace

namespace {

// The "null" driver (which Debian's libcanberra does not ship) plays nothing:
// every sound finishes on the next turn.
bool soundServerIsNull()
{
    static const bool isNull = qEnvironmentVariable("CANBERRA_DRIVER") == QLatin1String("null");
    return isNull;
}

// The one libcanberra context of the process, made on first use; null when
// there is no sound system at all or the driver is the null one.
ca_context* soundServerContext()
{
    if (soundServerIsNull())
        return nullptr;
    // The static runs this once, so a failed creation is remembered as null and not tried again.
    static ca_context* context = [] {
        ca_context* made = nullptr;
        if (ca_context_create(&made) != CA_SUCCESS)
            return static_cast<ca_context*>(nullptr);
        ca_context_change_props(made, CA_PROP_APPLICATION_NAME, "Suite", nullptr);
        return made;
    }();
    return context;
}

// Sounds playing through the server, by id; touched on the main thread only.
QHash<quint32, Sound*>& soundsOnServer()
{
    static QHash<quint32, Sound*> sounds;
    return sounds;
}

// Owns the sounds started by playSoundNamed, whose callers hold no pointer to them; each leaves
// the list after it finishes.
QList<std::shared_ptr<Sound>>& soundsPlayedOnce()
{
    static QList<std::shared_ptr<Sound>> sounds;
    return sounds;
}

// The folders in search order: the user's own first, then the shared ones. Removing duplicates
// keeps the first of each, so the order stands.
QStringList soundThemeFolders()
{
    QStringList folders;
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    folders.append(home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home);
    // The default holds only while the variable is unset; one set to nothing adds no folder here.
    const QString dirs = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    folders.append(dirs.split(u':', Qt::SkipEmptyParts));
    // Test and tool environments point the data folders elsewhere; the system theme stays usable.
    folders.append(QStringLiteral("/usr/share"));
    folders.removeDuplicates();
    for (QString& folder : folders)
        folder += QStringLiteral("/sounds/freedesktop/stereo");
    return folders;
}

const QStringList& soundThemeExtensions()
{
    static const QStringList extensions { QStringLiteral("oga"), QStringLiteral("ogg"),
        QStringLiteral("wav") };
    return extensions;
}

// The folder counts before the extension: a wav in the user's folder wins over an oga in a shared
// one. Gives an empty string when nothing matches.
QString soundThemeFile(const QString& name)
{
    // A name is a file name of the theme, never a path.
    if (name.isEmpty() || name.contains(u'/') || name.startsWith(u'.'))
        return {};
    for (const QString& folder : soundThemeFolders()) {
        for (const QString& extension : soundThemeExtensions()) {
            const QFileInfo file(folder + u'/' + name + u'.' + extension);
            if (file.isFile())
                return file.absoluteFilePath();
        }
    }
    return {};
}

// Only the id is passed on, not a Sound pointer, because the sound may be destroyed before the
// queued call runs.
void soundServerCallback(ca_context*, uint32_t id, int errorCode, void*)
{
    // Runs on the server's thread: the sound is looked up on the main thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [id, errorCode] { soundServerFinished(id, errorCode == CA_SUCCESS); },
        Qt::QueuedConnection);
}

} // namespace

// An id no longer in the table belongs to a sound that was stopped, finished or destroyed, and is
// ignored.
void soundServerFinished(quint32 id, bool finished)
{
    if (Sound* sound = soundsOnServer().value(id))
        sound->finish(finished);
}

// A bundle file wins over the theme. If it exists but its length can't be read, the result is
// null; the theme is not tried. The duration -1 marks a theme sound, which play treats
// differently.
std::shared_ptr<Sound> Sound::soundNamed(const QString& name)
{
    const QString path = Bundle::mainBundle().pathForResource(name, QStringLiteral("wav"));
    if (!path.isEmpty()) {
        const double duration = waveDuration(path);
        if (duration < 0)
            return nullptr;
        return std::shared_ptr<Sound>(new Sound(name, path, duration));
    }
    const QString themePath = soundThemeFile(name);
    if (themePath.isEmpty())
        return nullptr;
    return std::shared_ptr<Sound>(new Sound(name, themePath, -1));
}

QStringList Sound::systemSoundNames()
{
    QStringList names;
    for (const QString& folder : soundThemeFolders()) {
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            // Only the last suffix is cut off, so "bell.low.oga" is listed as "bell.low", the name
            // from which soundThemeFile finds the file again.
            if (soundThemeExtensions().contains(file.suffix()))
                names.append(file.completeBaseName());
        }
    }
    names.removeDuplicates();
    names.sort();
    return names;
}

bool Sound::playSoundNamed(const QString& name)
{
    std::shared_ptr<Sound> sound = soundNamed(name);
    if (!sound)
        return false;
    Sound* raw = sound.get();
    // The callback holds a raw pointer, since a shared one stored in the sound itself would keep
    // it alive for good. The removal is queued because the sound's finish is still running when
    // this is called.
    sound->setDidFinish([raw](bool) {
        // Let go once the finish has run its course.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [raw] {
                soundsPlayedOnce().removeIf(
                    [raw](const std::shared_ptr<Sound>& kept) { return kept.get() == raw; });
            },
            Qt::QueuedConnection);
    });
    if (!sound->play())
        return false;
    // The removal above waits for a later turn of the event loop, so it can't come before this
    // append.
    soundsPlayedOnce().append(std::move(sound));
    return true;
}

Sound::Sound(QString name, QString path, double duration)
    : _name(std::move(name))
    , _path(std::move(path))
    , _duration(duration)
{
}

// Destroying a playing sound does not call the did-finish callback. The id leaves the table first,
// so a late report from the server finds no dangling pointer.
Sound::~Sound()
{
    if (_serverId != 0) {
        soundsOnServer().remove(_serverId);
        if (ca_context* context = soundServerContext())
            ca_context_cancel(context, _serverId);
    }
}

// The end of a sound is learnt in one of three ways: a timer for a known duration, the server's
// callback for a theme sound, or a queued call under the null driver. A sound with a known
// duration therefore starts and finishes even without a sound server, while a theme sound then
// fails. False also when it is already playing.
bool Sound::play()
{
    if (_isPlaying)
        return false;
    // Ids start at 1 because a _serverId of 0 means the sound has none.
    static quint32 nextServerId = 1;
    ca_context* context = soundServerContext();
    const bool timed = _duration >= 0;
    if (!timed && !context && !soundServerIsNull())
        return false;
    if (context) {
        ca_proplist* properties = nullptr;
        ca_proplist_create(&properties);
        ca_proplist_sets(properties, CA_PROP_MEDIA_FILENAME, QFile::encodeName(_path).constData());
        ca_proplist_sets(properties, CA_PROP_EVENT_ID, _name.toUtf8().constData());
        const quint32 id = nextServerId++;
        const int result
            = ca_context_play_full(context, id, properties, timed ? nullptr : soundServerCallback, nullptr);
        ca_proplist_destroy(properties);
        if (result != CA_SUCCESS && !timed)
            return false;
        if (!timed) {
            _serverId = id;
            // The server's callback only posts to the main thread, so with play running there the
            // id is in the table before it is looked up.
            soundsOnServer().insert(id, this);
        }
    }
    _isPlaying = true;
    if (timed) {
        _timer = Timer::scheduledTimer(_duration, false, [this] { finish(true); });
    } else if (!context) {
        const quint32 id = nextServerId++;
        _serverId = id;
        soundsOnServer().insert(id, this);
        // Queued, so that the did-finish callback runs after play has returned and not inside it.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [id] { soundServerFinished(id, true); }, Qt::QueuedConnection);
    }
    if (playObserver())
        playObserver()(*this);
    return true;
}

void Sound::stop()
{
    if (!_isPlaying)
        return;
    if (_serverId != 0) {
        if (ca_context* context = soundServerContext())
            ca_context_cancel(context, _serverId);
    }
    // This removes the id from the table, so a report the server still sends for the cancelled
    // sound changes nothing.
    finish(false);
}

// Every ending comes through here, and the flag lets only the first one count. All state is reset
// before the callback, which may therefore call play again.
void Sound::finish(bool finished)
{
    if (!_isPlaying)
        return;
    _isPlaying = false;
    if (_serverId != 0) {
        soundsOnServer().remove(_serverId);
        _serverId = 0;
    }
    // The timer may be the one whose callback is running now. Moving it to a local keeps it alive
    // until this returns and leaves _timer free for a new play.
    const std::unique_ptr<Timer> timer = std::move(_timer);
    if (_didFinish)
        _didFinish(finished);
}

// Hands back the previous observer so that the caller can restore it later.
Sound::PlayObserver Sound::setPlayObserver(PlayObserver observer)
{
    PlayObserver previous = std::move(playObserver());
    playObserver() = std::move(observer);
    return previous;
}

} // namespace platform

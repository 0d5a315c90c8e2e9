// Named sounds with a did-finish callback: "<name>.wav" among the main bundle's
// resources, or a sound of the desktop's freedesktop sound theme. Sounds are
// played through libcanberra (its "null" driver keeps tests silent). A bundle
// sound "plays" for the length its file gives and then reports that it
// finished; a theme sound finishes when the sound server says so.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {

class Timer;

class Sound {
public:
    // Nothing when the bundle has no such sound and the sound theme none either.
    static std::shared_ptr<Sound> soundNamed(const QString& name);
    // The sound theme's names, sorted: what a user may pick for an alarm.
    static QStringList systemSoundNames();
    // Plays the named sound to its end, keeping it alive that long; false when
    // there is no such sound.
    static bool playSoundNamed(const QString& name);
    ~Sound();

    const QString& name() const { return _name; }
    // Seconds; -1 for a theme sound, whose length the sound server knows.
    double duration() const { return _duration; }
    const QString& path() const { return _path; }
    // Called with YES when the sound played to its end, NO when it was stopped.
    void setDidFinish(std::function<void(bool finished)> didFinish) { _didFinish = std::move(didFinish); }
    bool play();
    void stop();
    bool isPlaying() const { return _isPlaying; }

    // Told of every sound that starts playing (a tool or a test listens).
    using PlayObserver = std::function<void(const Sound&)>;
    static PlayObserver setPlayObserver(PlayObserver observer);

private:
    Sound(QString name, QString path, double duration);
    void finish(bool finished);
    friend void soundServerFinished(quint32 id, bool finished);

    QString _name;
    QString _path;
    double _duration;
    std::function<void(bool)> _didFinish;
    std::unique_ptr<Timer> _timer;
    quint32 _serverId = 0;
    bool _isPlaying = false;
};

} // namespace platform

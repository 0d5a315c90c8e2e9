// Named sounds with a did-finish callback: "<name>.wav" among the main bundle's
// resources. Playback does not reach a sound device yet: a sound "plays" for the
// length its file gives and then reports that it finished.
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace platform {

class Timer;

class Sound {
public:
    // Nothing when the bundle has no such sound.
    static std::shared_ptr<Sound> soundNamed(const QString& name);
    ~Sound();

    const QString& name() const { return _name; }
    double duration() const { return _duration; }
    // Called with YES when the sound played to its end, NO when it was stopped.
    void setDidFinish(std::function<void(bool finished)> didFinish) { _didFinish = std::move(didFinish); }
    bool play();
    void stop();
    bool isPlaying() const { return _playing != nullptr; }

    // Told of every sound that starts playing (a tool or a test listens).
    using PlayObserver = std::function<void(const Sound&)>;
    static PlayObserver setPlayObserver(PlayObserver observer);

private:
    Sound(QString name, double duration);
    void finish(bool finished);

    QString _name;
    double _duration;
    std::function<void(bool)> _didFinish;
    std::unique_ptr<Timer> _playing;
};

} // namespace platform

// The line of serial type 2: dials by playing the dial tone of each digit
// through the speakers, one after another, while the user holds the phone's
// mouthpiece to them. Always connected; it has no incoming calls.
#pragma once

#include "Organizer/Source/telephony/LWSerialControllerProtocol.h"

#include <array>
#include <memory>

namespace platform {
class Sound;
class Timer;
} // namespace platform

class LWAcousticSerial : public LWSerialControllerProtocol {
public:
    LWAcousticSerial();
    ~LWAcousticSerial() override;

    bool connect() override { return true; }
    bool disconnect() override { return false; }
    bool isConnected() override { return true; }
    // A number still being played is not started again.
    void dialNumber(const QString& number) override;
    void answer() override { _pseudoOnHook = true; }
    // The tone that plays ends; no further one starts.
    void hangup() override;
    bool isOnHook() override { return _pseudoOnHook; }
    QString description() override;

    // The pause that a comma makes.
    static constexpr double commaPauseSeconds = 2;

private:
    void dialNextNumber();
    void soundDidFinishPlaying();
    bool isSoundPlaying() const;

    std::array<std::shared_ptr<platform::Sound>, 10> _digits; // "_zero" ... "_nine"
    bool _soundsLoaded = false;
    bool _pseudoOnHook = false;
    bool _playing = false;
    QString _number;
    qsizetype _position = 0;
    std::unique_ptr<platform::Timer> _pause;
};

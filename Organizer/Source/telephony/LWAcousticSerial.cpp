// The speakers line.
#include "Organizer/Source/telephony/LWAcousticSerial.h"

#include "Organizer/Source/telephony/LWPhoneCallStrings.h"
#include "platform/appkit/Sound.h"
#include "platform/foundation/RunLoop.h"

namespace {

// Plays a phone number as a chain of tones: dialNumber starts the first one, and each tone's
// finish callback calls dialNextNumber for the next character. The index in the name table and in
// _digits is the digit itself. State lives in _position, the next character to handle; _playing,
// which covers tones and pauses; and _pseudoOnHook, which hangup clears to break the chain at its
// next step.
const std::array<const char*, 10> soundNames
    = { "LWAcousticZero", "LWAcousticOne", "LWAcousticTwo", "LWAcousticThree", "LWAcousticFour",
          "LWAcousticFive", "LWAcousticSix", "LWAcousticSeven", "LWAcousticEight", "LWAcousticNine" };

} // namespace

LWAcousticSerial::LWAcousticSerial() = default;

// The finish callbacks capture this object, while the sounds are shared and may outlive it, so
// they are detached here.
LWAcousticSerial::~LWAcousticSerial()
{
    for (const auto& sound : _digits) {
        if (sound)
            sound->setDidFinish(nullptr);
    }
}

QString LWAcousticSerial::description()
{
    return phoneCallString(QStringLiteral("the speakers\u2014hold the phone up to the computer's speakers"));
}

void LWAcousticSerial::dialNumber(const QString& number)
{
    // 1. The number that is still playing.
    if (_playing && number == _number)
        return;
    // 2.
    _pseudoOnHook = true;
    _number = number;
    // 3. A missing sound leaves its digit silent.
    if (!_soundsLoaded) {
        // Set before the lookup, so a sound that can't be found is not searched for again with
        // each number.
        _soundsLoaded = true;
        for (size_t digit = 0; digit < _digits.size(); ++digit) {
            _digits[digit] = platform::Sound::soundNamed(QString::fromLatin1(soundNames[digit]));
            if (_digits[digit])
                _digits[digit]->setDidFinish([this](bool) { soundDidFinishPlaying(); });
        }
    }
    // 4. A tone still sounding from an earlier number ends first.
    _pause.reset();
    // If an old tone is still sounding, its finish callback starts the new number from this
    // position; starting now would overlap the two.
    _position = 0;
    _playing = true;
    if (!isSoundPlaying())
        dialNextNumber();
}

void LWAcousticSerial::hangup()
{
    _pseudoOnHook = false;
    _pause.reset();
    // A sound still playing ends the dial when it finishes.
    _playing = isSoundPlaying();
}

bool LWAcousticSerial::isSoundPlaying() const
{
    for (const auto& sound : _digits) {
        if (sound && sound->isPlaying())
            return true;
    }
    return false;
}

// Handles characters until something takes time. For "5,12" it plays 5, waits for the comma's
// timer, plays 1, then 2, and finds the end. Characters other than digits and commas are skipped,
// as is a digit whose tone doesn't start.
void LWAcousticSerial::dialNextNumber()
{
    // 1.
    if (!_pseudoOnHook) {
        _playing = false;
        return;
    }
    // 2.
    while (_position < _number.size()) {
        const QChar c = _number[_position++];
        if (c == QLatin1Char(',')) {
            // A pause on a timer: the window goes on meanwhile.
            _pause = platform::Timer::scheduledTimer(commaPauseSeconds, false, [this] {
                // The timer is moved out of the member first, because it must outlive its own
                // callback while dialNextNumber may store a new one for a following comma.
                const std::unique_ptr<platform::Timer> spent = std::move(_pause);
                dialNextNumber();
            });
            return;
        }
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            const auto& sound = _digits[size_t(c.unicode() - '0')];
            if (sound && sound->play())
                return;
        }
    }
    _playing = false;
}

void LWAcousticSerial::soundDidFinishPlaying()
{
    dialNextNumber();
}

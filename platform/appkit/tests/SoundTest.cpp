/*
 * Plays named theme sounds and checks what the finish handler is told: true after a sound ran to
 * its end, false after it was stopped. The handler is set before play(), and the event loop has to
 * run for a natural end to be reported. The sounds named here must be installed and playable for
 * the tests to pass.
 */
#include "platform/appkit/Sound.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using platform::Sound;

namespace {

// Runs events until the condition holds or five seconds have passed; the last call to done() gives
// the result, so a timeout returns false.
bool waitForSound(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace

TEST(Sound, TheThemeSoundsAreListedByName)
{
    const QStringList names = Sound::systemSoundNames();
    EXPECT_TRUE(names.contains(QStringLiteral("alarm-clock-elapsed")));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // A name is listed once, without repeats.
    EXPECT_EQ(names.count(QStringLiteral("bell")), 1);
}

TEST(Sound, AThemeSoundPlaysUntilTheServerSaysItFinished)
{
    const auto sound = Sound::soundNamed(QStringLiteral("alarm-clock-elapsed"));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->duration(), -1);
    EXPECT_TRUE(sound->path().endsWith(QStringLiteral("/alarm-clock-elapsed.oga")));
    std::optional<bool> finished;
    sound->setDidFinish([&](bool done) { finished = done; });
    ASSERT_TRUE(sound->play());
    // A sound that is already playing refuses a second start.
    EXPECT_FALSE(sound->play());
    ASSERT_TRUE(waitForSound([&] { return finished.has_value(); }));
    EXPECT_TRUE(*finished);
    EXPECT_FALSE(sound->isPlaying());
}

TEST(Sound, StoppingReportsAnUnfinishedSoundOnce)
{
    const auto sound = Sound::soundNamed(QStringLiteral("bell"));
    ASSERT_TRUE(sound);
    int calls = 0;
    // Starts as true, so the false expected below can only come from the handler.
    bool finished = true;
    sound->setDidFinish([&](bool done) {
        ++calls;
        finished = done;
    });
    ASSERT_TRUE(sound->play());
    sound->stop();
    // Gives a late second report the chance to arrive before the calls are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(finished);
}

TEST(Sound, NamesThatAreNoSoundsGiveNone)
{
    // Only plain names are looked up: a relative or absolute path gives nothing even where it ends
    // in the name of a listed sound.
    for (const char* name :
        { "no-such-sound", "../stereo/bell", "/usr/share/sounds/freedesktop/stereo/bell", "" })
        EXPECT_FALSE(Sound::soundNamed(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(Sound::playSoundNamed(QStringLiteral("no-such-sound")));
    EXPECT_TRUE(Sound::playSoundNamed(QStringLiteral("complete")));
}

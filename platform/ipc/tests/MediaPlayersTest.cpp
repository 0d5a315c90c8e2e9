// Media players over the session bus, against fake players in their own processes.
#include "platform/ipc/MediaPlayers.h"
#include "platform/ipc/PrivateSessionBus.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using platform::MediaPlayers;

namespace {

// Fake players run as child processes, each with a log file named after it in the temporary
// folder. A test starts players, drives them through MediaPlayers and reads the logs to see which
// calls really arrived.
class MediaPlayersOnBus : public testing::Test {
protected:
    void SetUp() override
    {
        // Set up before any player starts, so that the children inherit the bus address.
        static const platform::PrivateSessionBus bus;
        ASSERT_FALSE(bus.address().isEmpty());
    }
    void TearDown() override
    {
        for (auto& player : _players) {
            player->kill();
            player->waitForFinished();
        }
    }
    void start(const QString& name, const QString& status)
    {
        auto& player = _players.emplace_back(std::make_unique<QProcess>());
        player->start(QStringLiteral(FAKE_MEDIA_PLAYER), { name, status, log(name) });
        // The player prints "served" once its object and name are registered, so it can be listed
        // from here on.
        ASSERT_TRUE(player->waitForReadyRead(10000));
        ASSERT_EQ(player->readAll().trimmed(), "served");
    }
    QString log(const QString& name) const { return _dir.filePath(name); }
    // A player creates its log at its first Pause or Play, so a missing file reads as no calls.
    QByteArray calls(const QString& name) const
    {
        QFile file(log(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir _dir;
    std::vector<std::unique_ptr<QProcess>> _players;
};

TEST_F(MediaPlayersOnBus, PlayersAreListedReadAndControlled)
{
    start(QStringLiteral("fakeA"), QStringLiteral("Playing"));
    start(QStringLiteral("fakeB"), QStringLiteral("Paused"));
    const QString a = QStringLiteral("org.mpris.MediaPlayer2.fakeA");
    const QString b = QStringLiteral("org.mpris.MediaPlayer2.fakeB");
    const QStringList players = MediaPlayers::players();
    // Looks for the two names instead of comparing the whole list, since a session bus that was
    // already running may have other players.
    EXPECT_TRUE(players.contains(a) && players.contains(b)) << players.join(' ').toStdString();
    EXPECT_EQ(MediaPlayers::playbackStatus(a), "Playing");
    EXPECT_EQ(MediaPlayers::playbackStatus(b), "Paused");

    EXPECT_TRUE(MediaPlayers::pause(a));
    EXPECT_EQ(MediaPlayers::playbackStatus(a), "Paused");
    EXPECT_TRUE(MediaPlayers::play(a));
    EXPECT_EQ(calls(QStringLiteral("fakeA")), "Pause\nPlay\n");
    // The empty log shows that commands for one player do not reach the other.
    EXPECT_EQ(calls(QStringLiteral("fakeB")), "");
}

TEST_F(MediaPlayersOnBus, NamesOutsideThePlayersOrGoneAnswerNothing)
{
    // Three cases: a well-formed player name that nobody owns, the bus's own name, which exists
    // but is no player, and an empty name.
    for (const QString& name : { QStringLiteral("org.mpris.MediaPlayer2.absent"),
             QStringLiteral("org.freedesktop.DBus"), QString() }) {
        EXPECT_EQ(MediaPlayers::playbackStatus(name), "") << name.toStdString();
        EXPECT_FALSE(MediaPlayers::pause(name)) << name.toStdString();
        EXPECT_FALSE(MediaPlayers::play(name)) << name.toStdString();
    }
    EXPECT_FALSE(MediaPlayers::players().contains(QStringLiteral("org.freedesktop.DBus")));
}

} // namespace

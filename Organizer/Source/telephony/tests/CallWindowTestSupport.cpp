/*
 * Gives tests a connected local library and fake media players run as child processes. Each player
 * is handed its name, a status and the path of a file named after it, which calls() reads back.
 */
#include "CallWindowTestSupport.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"

#include <QFile>

#include <gtest/gtest.h>

namespace telephony_test {

QKLibrary& localLibrary()
{
    QKLibrary& library = *QKLibraryManager::sharedManager().localLibrary();
    if (!library.isConnected()) {
        platform::Error error;
        EXPECT_TRUE(library.connectWithError(&error));
    }
    return library;
}

FakePlayers::~FakePlayers()
{
    // Waiting after the kill ensures each process has ended before its QProcess is destroyed.
    for (auto& player : _players) {
        player->kill();
        player->waitForFinished();
    }
}

void FakePlayers::start(const QString& name, const QString& status)
{
    auto& player = _players.emplace_back(std::make_unique<QProcess>());
    player->start(QStringLiteral(FAKE_MEDIA_PLAYER), { name, status, _dir.filePath(name) });
    // Blocks until the player prints "served", so a test doesn't go on before it is ready.
    ASSERT_TRUE(player->waitForReadyRead(10000));
    ASSERT_EQ(player->readAll().trimmed(), "served");
}

QByteArray FakePlayers::calls(const QString& name) const
{
    QFile file(_dir.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace telephony_test

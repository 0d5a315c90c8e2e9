// What the call-window tests share: the local library connected, the settings
// of pausing media, and fake media players on the private bus.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class QKLibrary;

namespace telephony_test {

QKLibrary& localLibrary();

// Media players in their own processes, "org.mpris.MediaPlayer2.<name>".
class FakePlayers {
public:
    ~FakePlayers();
    void start(const QString& name, const QString& status);
    QByteArray calls(const QString& name) const;

private:
    QTemporaryDir _dir;
    std::vector<std::unique_ptr<QProcess>> _players;
};

} // namespace telephony_test

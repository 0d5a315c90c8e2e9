// Media players on the session bus (the MPRIS interface): which run, whether
// each plays, and pausing or playing one.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

class MediaPlayers {
public:
    // Bus names of the running players ("org.mpris.MediaPlayer2.<name>").
    static QStringList players();
    // "Playing", "Paused" or "Stopped"; "" when the player does not answer.
    static QString playbackStatus(const QString& player);
    // NO when the player does not answer.
    static bool pause(const QString& player);
    static bool play(const QString& player);
};

} // namespace platform

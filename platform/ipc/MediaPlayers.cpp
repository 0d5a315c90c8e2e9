// MPRIS players.
#include "platform/ipc/MediaPlayers.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

namespace platform {

namespace {

// Finds media players by the prefix of their bus names and controls them with blocking calls. The
// names from players are what the other methods expect; they turn down a name without the prefix
// before anything is sent. Failures come back as false or an empty result, with no reason given.
const QString mprisPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString mprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
constexpr int playerCallTimeoutMs = 5000;

bool callPlayer(const QString& player, const QString& method)
{
    if (!player.startsWith(mprisPrefix))
        return false;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(player, mprisPath, playerInterface, method), QDBus::Block,
        playerCallTimeoutMs);
    // True means that the player answered without an error, not that playback has changed.
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

QStringList MediaPlayers::players()
{
    // There is no interface object without a session bus, hence the null check.
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return {};
    QStringList found;
    for (const QString& name : bus->registeredServiceNames().value())
        if (name.startsWith(mprisPrefix))
            found.append(name);
    // The bus promises no order, so sorting keeps the list steady between calls.
    found.sort();
    return found;
}

QString MediaPlayers::playbackStatus(const QString& player)
{
    if (!player.startsWith(mprisPrefix))
        return {};
    QDBusMessage get = QDBusMessage::createMethodCall(
        player, mprisPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << playerInterface << QStringLiteral("PlaybackStatus");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, playerCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Get wraps the property in a D-Bus variant, so it is unwrapped twice to reach the string,
    // such as "Playing" or "Paused". An answer of another type ends as an empty string.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
}

bool MediaPlayers::pause(const QString& player)
{
    return callPlayer(player, QStringLiteral("Pause"));
}

bool MediaPlayers::play(const QString& player)
{
    return callPlayer(player, QStringLiteral("Play"));
}

} // namespace platform

// Distributed notifications over the session bus.
#include "platform/ipc/DistributedNotificationCenter.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace platform {

namespace {

// Sends and receives one bus signal whose first argument tells notifications apart. The
// constructor subscribes once, and receive passes each arriving signal to the local observers
// registered for its name. Posting does not call observers directly: this process's own
// notifications come back over the bus like those of others. Both directions run the dictionary
// through sendable, so the same bounds hold for what leaves and what arrives.
const QString objectPath = QStringLiteral("/com/varimel/DistributedNotifications");
const QString interfaceName = QStringLiteral("com.varimel.DistributedNotifications");
const QString signalName = QStringLiteral("Posted");

// Strings, integers and booleans, within the bounds; anything else is left out.
QVariantMap sendable(const QVariantMap& userInfo)
{
    // The map is walked in key order and the limit counts accepted entries: of 70 good ones the
    // first 64 keys survive, and rejected ones use up no room. The integer types all become
    // qlonglong, so an int 5 arrives as a 64-bit 5.
    QVariantMap result;
    for (auto it = userInfo.begin(); it != userInfo.end(); ++it) {
        if (result.size() == DistributedNotificationCenter::maximumEntryCount)
            break;
        if (it.key().isEmpty() || it.key().size() > DistributedNotificationCenter::maximumKeyLength)
            continue;
        const int type = it.value().typeId();
        if (type == QMetaType::QString
            && it.value().toString().size() > DistributedNotificationCenter::maximumStringLength)
            continue;
        if (type == QMetaType::QString || type == QMetaType::Bool)
            result.insert(it.key(), it.value());
        else if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
            || type == QMetaType::ULongLong)
            result.insert(it.key(), it.value().toLongLong());
    }
    return result;
}

} // namespace

DistributedNotificationCenter& DistributedNotificationCenter::defaultCenter()
{
    static DistributedNotificationCenter center;
    return center;
}

DistributedNotificationCenter::DistributedNotificationCenter()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // No sender is named, so the signal matches from any process. The slot is found by its
        // text at run time: after a change to receive's parameters this still compiles, but
        // returns false and leaves the center unavailable.
        _connected = bus.connect(QString(), objectPath, interfaceName, signalName, this,
            SLOT(receive(QString, QString, QVariantMap)));
    }
}

bool DistributedNotificationCenter::isAvailable() const
{
    return _connected;
}

void DistributedNotificationCenter::postNotification(
    const QString& name, const QString& object, const QVariantMap& userInfo)
{
    if (!_connected)
        return;
    if (name.isEmpty() || name.size() > maximumKeyLength || object.size() > maximumStringLength)
        return;
    QDBusMessage message = QDBusMessage::createSignal(objectPath, interfaceName, signalName);
    message << name << object << sendable(userInfo);
    QDBusConnection::sessionBus().send(message);
}

void DistributedNotificationCenter::flush()
{
    // The bus answers in order: once it answered, what was sent before has left.
    if (_connected)
        QDBusConnection::sessionBus().interface()->isServiceRegistered(
            QStringLiteral("org.freedesktop.DBus"));
}

int DistributedNotificationCenter::addObserver(const QString& name, Handler handler)
{
    // Tokens count up from 1 and are not handed out again, so removing the same token twice cannot
    // hit a later observer.
    const int token = _nextToken++;
    _observers.append({ token, name, std::move(handler) });
    return token;
}

void DistributedNotificationCenter::removeObserver(int token)
{
    _observers.removeIf([token](const Observer& observer) { return observer.token == token; });
}

void DistributedNotificationCenter::receive(
    const QString& name, const QString& object, const QVariantMap& userInfo)
{
    // Any process of the session may send: what arrives is held to what is sent.
    if (name.isEmpty() || name.size() > maximumKeyLength || object.size() > maximumStringLength)
        return;
    // The loop runs over a copy, so a handler may add or remove observers meanwhile; one removed
    // halfway still gets this notification.
    const QList<Observer> observers = _observers;
    const QVariantMap filtered = sendable(userInfo);
    for (const Observer& observer : observers) {
        if (observer.name == name)
            observer.handler(name, object, filtered);
    }
}

} // namespace platform

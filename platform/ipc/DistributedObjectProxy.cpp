// Proxies of served objects over QtDBus; calls go to the process that served the
// name when it was looked up, never to a later holder of the name.
#include "platform/ipc/DistributedObjectProxy.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ipc/DistributedObjectServer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QPointer>

namespace platform {

namespace {

// Resolves a served name to the unique bus name of its current owner and sends every call to that
// owner. A proxy starts from lookUp, directly or through lookUpWhenServed, which waits for the
// name to appear or a timer to fire. A watcher on the name then turns the proxy invalid at the
// first change of owner, and it does not become valid again. Calls block the thread, so such a
// change is noticed only once events are processed.
const int callTimeoutMs = 10000;

} // namespace

std::unique_ptr<DistributedObjectProxy> DistributedObjectProxy::lookUp(
    const QString& name, const QString& interfaceName)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return nullptr;
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(distributedObjectBusName(name));
    if (!owner.isValid() || owner.value().isEmpty())
        return nullptr;
    return std::unique_ptr<DistributedObjectProxy>(
        new DistributedObjectProxy(name, interfaceName, owner.value()));
}

void DistributedObjectProxy::lookUpWhenServed(
    const QString& name, const QString& interfaceName, double seconds, QObject* context, Found done)
{
    if (auto proxy = lookUp(name, interfaceName)) {
        done(std::move(proxy));
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        done(nullptr);
        return;
    }
    // Owned by the context, so that it goes with it; it deletes itself once done.
    auto* watcher = new QDBusServiceWatcher(
        distributedObjectBusName(name), bus, QDBusServiceWatcher::WatchForRegistration, context);
    // The callbacks below are copied and the timer is created after them, so they share a holder
    // that is filled in later. The same goes for the handler: whichever callback comes first takes
    // it, and the other finds it empty.
    auto timer = std::make_shared<std::unique_ptr<Timer>>();
    auto finish = std::make_shared<Found>(std::move(done));
    QPointer<QDBusServiceWatcher> alive(watcher);
    const auto end = [alive, timer, finish](std::unique_ptr<DistributedObjectProxy> proxy) {
        if (!*finish)
            return; // already ended
        // A moved-from std::function has no specified content, so it is cleared explicitly; the
        // check above depends on that. The handler runs last, when the timer and the watcher are
        // already dealt with, so it may start another look-up.
        const Found found = std::move(*finish);
        *finish = nullptr;
        timer->reset();
        // Never disconnected by hand: the bus forgets its watch when the watcher is destroyed.
        if (alive)
            alive->deleteLater();
        found(std::move(proxy));
    };
    QObject::connect(
        watcher, &QDBusServiceWatcher::serviceRegistered, watcher, [=] { end(lookUp(name, interfaceName)); });
    *timer = Timer::scheduledTimer(seconds, false, [=] {
        // The timer does not belong to the context. A null pointer here means that the context
        // took the watcher with it, and the handler must then not be called.
        if (alive)
            end(nullptr);
    });
}

DistributedObjectProxy::DistributedObjectProxy(
    const QString& name, const QString& interfaceName, const QString& owner)
    : _name(name)
    , _interfaceName(interfaceName)
    , _owner(owner)
    , _watcher(new QDBusServiceWatcher(distributedObjectBusName(name), QDBusConnection::sessionBus(),
          QDBusServiceWatcher::WatchForOwnerChange, this))
{
    connect(_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString&, const QString&, const QString& newOwner) { ownerChanged(newOwner); });
    // The owner may have gone between the look-up and the watch.
    const QDBusReply<QString> now
        = QDBusConnection::sessionBus().interface()->serviceOwner(distributedObjectBusName(name));
    // No signal is emitted, as nobody can be connected before the constructor returns. A proxy
    // fresh from lookUp can therefore be invalid already, which shows in isValid or in error 4
    // from call.
    if (!now.isValid() || now.value() != owner)
        _valid = false;
}

DistributedObjectProxy::~DistributedObjectProxy() = default;

void DistributedObjectProxy::ownerChanged(const QString& newOwner)
{
    // The new owner is empty when the name is given up. If the old process takes the name again
    // later, the first test keeps the proxy invalid.
    if (!_valid || newOwner == _owner)
        return;
    _valid = false;
    emit invalidated();
}

QVariant DistributedObjectProxy::call(const QString& method, const QVariantList& arguments, Error* error)
{
    if (!_valid) {
        setError(error,
            Error::withDescription(DistributedObjectsErrorDomain, 4, QStringLiteral("The object is gone")));
        return {};
    }
    QDBusMessage message
        = QDBusMessage::createMethodCall(_owner, distributedObjectPath(_name), _interfaceName, method);
    message.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, callTimeoutMs);
    // Anything but a reply counts as failure, a timeout included. The proxy stays valid after it,
    // since only a change of owner ends it.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        setError(error, Error::withDescription(DistributedObjectsErrorDomain, 5, reply.errorMessage()));
        return {};
    }
    // An empty reply gives an invalid value, just as a failure does; only the error tells them
    // apart, and it is left untouched on success.
    return reply.arguments().value(0);
}

QString DistributedObjectProxy::introspect()
{
    if (!_valid)
        return QString();
    const QDBusMessage message = QDBusMessage::createMethodCall(_owner, distributedObjectPath(_name),
        QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, callTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toString() : QString();
}

} // namespace platform

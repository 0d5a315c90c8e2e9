// Objects served over QtDBus through a virtual object, so that every call can be
// checked against the caller's user before it runs.
#include "platform/ipc/DistributedObjectServer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QRegularExpression>

#include <unistd.h>

namespace platform {

// Publishes a set of handlers as one bus object and takes a bus name for it. After registerName,
// QtDBus passes each message for the path to the adaptor, which checks the interface and the
// caller's user, finds the handler by method name, runs it on the spot and sends its result.
// Messages the adaptor declines by returning false are left for QtDBus to answer. Methods are
// looked up per call, so they can be added before or after registration.
const QString DistributedObjectsErrorDomain = QStringLiteral("DistributedObjectsErrorDomain");

// Server and proxy both build their addresses with these two functions, so they must change
// together. The name has to be valid in both forms: a hyphen, for instance, may stand in a bus
// name but not in an object path.
QString distributedObjectBusName(const QString& name)
{
    return QStringLiteral("com.varimel.") + name;
}

QString distributedObjectPath(const QString& name)
{
    return QLatin1Char('/') + name;
}

// Refers back to the server that owns it, so it must be unregistered from the bus before either is
// destroyed.
class DistributedObjectServer::Adaptor : public QDBusVirtualObject {
public:
    explicit Adaptor(DistributedObjectServer& server)
        : _server(server)
    {
    }

    // The interfaces inside the description's node, for the bus's own description of the path.
    QString introspect(const QString&) const override
    {
        // The lazy match ends at the first closing mark, so text between two comments survives;
        // the option lets a comment span lines.
        QString inner = _server._interfaceXml;
        inner.remove(
            QRegularExpression(QStringLiteral("<!--.*?-->"), QRegularExpression::DotMatchesEverythingOption));
        inner.remove(QRegularExpression(QStringLiteral("</?node[^>]*>")));
        return inner;
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        // Answered ahead of the user check, so the description does not depend on who asks.
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Introspectable")
            && message.member() == QLatin1String("Introspect")) {
            connection.send(message.createReply(
                QStringLiteral("<node>") + introspect(QString()) + QStringLiteral("</node>")));
            return true;
        }
        // D-Bus lets a caller omit the interface; such a call is matched by its method name alone.
        if (!message.interface().isEmpty() && message.interface() != _server._interfaceName)
            return false;
        // The sender's name is filled in by the bus, not by the caller. If the caller has already
        // left, the reply is invalid and the call is refused too.
        const auto uid = connection.interface()->serviceUid(message.service());
        if (!uid.isValid() || uid.value() != ::getuid()) {
            connection.send(
                message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("Not your object")));
            return true;
        }
        const auto method = _server._methods.find(message.member());
        if (method == _server._methods.end())
            return false;
        // A copy: the handler may remove the object it was called on.
        const Method handler = method->second;
        // The handler may have destroyed the server, so from here on only locals and the
        // parameters are used.
        const QVariant result = handler(message.arguments());
        connection.send(result.isValid() ? message.createReply(result) : message.createReply());
        return true;
    }

private:
    DistributedObjectServer& _server;
};

DistributedObjectServer::DistributedObjectServer(
    const QString& name, const QString& interfaceName, const QString& interfaceXml)
    : _name(name)
    , _interfaceName(interfaceName)
    , _interfaceXml(interfaceXml)
{
}

DistributedObjectServer::~DistributedObjectServer()
{
    if (!_registered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The name goes first, so that nobody finds it while the object is already missing.
    bus.unregisterService(distributedObjectBusName(_name));
    bus.unregisterObject(distributedObjectPath(_name));
}

void DistributedObjectServer::addMethod(const QString& method, Method handler)
{
    // A second handler for the same method replaces the first. Nothing compares the method with
    // the interface text, so the two have to be kept in step by hand.
    _methods[method] = std::move(handler);
}

bool DistributedObjectServer::registerName(Error* error)
{
    if (_registered)
        return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        setError(error,
            Error::withDescription(DistributedObjectsErrorDomain, 1, QStringLiteral("No session bus")));
        return false;
    }
    _adaptor = std::make_unique<Adaptor>(*this);
    // The object is in place before the name is taken, so a process that sees the name appear can
    // call at once.
    if (!bus.registerVirtualObject(distributedObjectPath(_name), _adaptor.get())) {
        setError(error,
            Error::withDescription(
                DistributedObjectsErrorDomain, 2, QStringLiteral("The object path is in use")));
        _adaptor.reset();
        return false;
    }
    if (!bus.registerService(distributedObjectBusName(_name))) {
        // The bus keeps a plain pointer to the adaptor, so it must let go before the adaptor is
        // deleted. Afterwards registerName can be tried again.
        bus.unregisterObject(distributedObjectPath(_name));
        _adaptor.reset();
        setError(error,
            Error::withDescription(
                DistributedObjectsErrorDomain, 3, QStringLiteral("Another process holds the name")));
        return false;
    }
    _registered = true;
    return true;
}

} // namespace platform

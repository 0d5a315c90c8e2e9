// An object served to the user's other processes under a name, on the session
// bus: the bus name "com.varimel.NAME" with the object at "/NAME". Its methods
// are handlers of plain values (strings, integers, booleans); calls from
// processes of another user are refused.
#pragma once

#include "platform/foundation/Error.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>

namespace platform {

extern const QString DistributedObjectsErrorDomain; // "DistributedObjectsErrorDomain"

// "com.varimel.NAME" and "/NAME".
QString distributedObjectBusName(const QString& name);
QString distributedObjectPath(const QString& name);

class DistributedObjectServer {
public:
    // A method answers its result, or an invalid value for none.
    using Method = std::function<QVariant(const QVariantList& arguments)>;

    // interfaceXml is the interface's D-Bus introspection text; its name is the
    // interface the methods are called on.
    DistributedObjectServer(const QString& name, const QString& interfaceName, const QString& interfaceXml);
    // Gives the name up.
    ~DistributedObjectServer();
    DistributedObjectServer(const DistributedObjectServer&) = delete;
    DistributedObjectServer& operator=(const DistributedObjectServer&) = delete;

    void addMethod(const QString& method, Method handler);
    // Publishes the object and takes the name; false when there is no session bus
    // or another process holds the name.
    bool registerName(Error* error = nullptr);
    bool isRegistered() const { return _registered; }
    const QString& name() const { return _name; }

private:
    class Adaptor;
    QString _name;
    QString _interfaceName;
    QString _interfaceXml;
    std::map<QString, Method> _methods;
    std::unique_ptr<Adaptor> _adaptor;
    bool _registered = false;
};

} // namespace platform

// The object that another process serves under a name (see
// DistributedObjectServer): calls wait for its answer, and the proxy turns
// invalid, with a notice, when that process leaves the bus or the name.
#pragma once

#include "platform/foundation/Error.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QDBusServiceWatcher;

namespace platform {

class DistributedObjectProxy : public QObject {
    Q_OBJECT
public:
    // The object served under the name now, or nothing.
    static std::unique_ptr<DistributedObjectProxy> lookUp(const QString& name, const QString& interfaceName);
    // Calls done with the object as soon as it is served, or with nothing once the
    // time has passed; does not block. Dropped when the context is destroyed.
    using Found = std::function<void(std::unique_ptr<DistributedObjectProxy>)>;
    static void lookUpWhenServed(
        const QString& name, const QString& interfaceName, double seconds, QObject* context, Found done);

    ~DistributedObjectProxy() override;

    const QString& name() const { return _name; }
    // False once the serving process gave the name up or left the bus.
    bool isValid() const { return _valid; }
    // Calls the method and waits for the answer (ten seconds at most); an invalid
    // value for a method without a result or on failure, with the error.
    QVariant call(const QString& method, const QVariantList& arguments = {}, Error* error = nullptr);

    // The object's introspection text (empty when it cannot be read).
    QString introspect();

signals:
    void invalidated();

private:
    DistributedObjectProxy(const QString& name, const QString& interfaceName, const QString& owner);
    void ownerChanged(const QString& newOwner);

    QString _name;
    QString _interfaceName;
    QString _owner; // the serving process's unique bus name
    bool _valid = true;
    QDBusServiceWatcher* _watcher;
};

} // namespace platform

// A client description: the name shown for a client and, per entity it
// syncs, the properties it syncs.
#pragma once

#include "platform/foundation/Error.h"

#include <QMap>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform {

class SyncClientDescription {
public:
    // "DisplayName" (text) and "Entities" (entity name to a list of property
    // names); nullopt and an error when malformed.
    static std::optional<SyncClientDescription> fromPropertyList(
        const QVariant& plist, Error* error = nullptr);

    const QString& displayName() const { return _displayName; }
    const QMap<QString, QStringList>& entities() const { return _entities; }
    QStringList entityNames() const { return _entities.keys(); }
    bool syncsProperty(const QString& entity, const QString& property) const
    {
        return _entities.value(entity).contains(property);
    }
    const QVariant& propertyList() const { return _plist; }

private:
    QString _displayName;
    QMap<QString, QStringList> _entities;
    QVariant _plist;
};

} // namespace platform

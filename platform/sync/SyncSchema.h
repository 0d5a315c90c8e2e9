// A synchronisation schema: its entities with their attributes, relationships
// and identity properties, read from a property list and used to check values.
#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace platform {

extern const QString SyncErrorDomain; // "ISyncErrorDomain"

enum SyncErrorCode : qint64 {
    SyncMalformedSchemaError = 1,
    SyncMalformedClientDescriptionError = 2,
    SyncStoreUnavailableError = 3,
    SyncStoreNotOursError = 4,
    SyncStoreNewerVersionError = 5,
    SyncUnknownClientError = 6,
};

struct SyncAttribute {
    QString type; // "string", "number", "boolean", "date", "data", "url", "enum", "array", "any"
    QStringList enumValues;
};

struct SyncRelationship {
    QStringList targets;
    bool toMany = false;
};

struct SyncEntity {
    QString name;
    QMap<QString, SyncAttribute> attributes;
    QMap<QString, SyncRelationship> relationships;
    QStringList identityProperties;

    bool hasProperty(const QString& property) const
    {
        return attributes.contains(property) || relationships.contains(property);
    }
    // Empty when the value fits the property, else why it does not.
    QString problemWithValue(const QString& property, const QVariant& value) const;
};

class SyncSchema {
public:
    // The schema of a property list; nullopt and an error naming the fault
    // when anything is malformed.
    static std::optional<SyncSchema> fromPropertyList(const QVariant& plist, Error* error = nullptr);
    // A "<Name>.syncschema" folder holding "Schema.plist" (also looked for in
    // "Contents/Resources/"), or a property-list file itself.
    static std::optional<SyncSchema> fromBundlePath(const QString& path, Error* error = nullptr);

    const QString& name() const { return _name; }
    const QList<SyncEntity>& entities() const { return _entities; }
    const QVariant& propertyList() const { return _plist; }

private:
    QString _name;
    QList<SyncEntity> _entities;
    QVariant _plist;
};

// A property list read from a file of at most a few megabytes; a missing,
// unreadable or malformed file gives an invalid value and an error.
QVariant readSyncPropertyListFile(const QString& path, qint64 errorCode, Error* error);

} // namespace platform

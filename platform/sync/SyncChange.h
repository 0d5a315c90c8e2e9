// One change of one record as clients push it and pull it: a type, the record
// identifier, the property changes and, when pulled, the full record.
#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace platform {

// The key of a record under which its entity name is kept.
extern const QString ISyncRecordEntityNameKey; // "com.varimel.sync.RecordEntityName"
// The keys of one property change and the two actions.
extern const QString ISyncChangePropertyNameKey; // "name"
extern const QString ISyncChangePropertyActionKey; // "action"
extern const QString ISyncChangePropertyValueKey; // "value"
extern const QString ISyncChangePropertySet; // "set"
extern const QString ISyncChangePropertyClear; // "clear"

enum SyncChangeType : int {
    ISyncChangeTypeNone = 0,
    ISyncChangeTypeAdd = 1,
    ISyncChangeTypeModify = 2,
    ISyncChangeTypeDelete = 3,
};

class SyncChange {
public:
    SyncChange() = default;
    // A change as a client builds it; its record is what the Set entries give.
    static SyncChange changeWithType(int type, const QString& recordIdentifier, const QVariantList& changes);
    // A change as the service delivers it, with the full record.
    SyncChange(int type, QString recordIdentifier, QVariantList changes, QVariantMap record);

    int type() const { return _type; }
    const QString& recordIdentifier() const { return _recordIdentifier; }
    const QVariantList& changes() const { return _changes; }
    const QVariantMap& record() const { return _record; }
    // The entity name of the record, or an empty string when it carries none.
    QString recordEntityName() const;

    // One property change entry.
    static QVariantMap setEntry(const QString& name, const QVariant& value);
    static QVariantMap clearEntry(const QString& name);

    bool operator==(const SyncChange& other) const;
    bool operator!=(const SyncChange& other) const { return !(*this == other); }

private:
    int _type = ISyncChangeTypeNone;
    QString _recordIdentifier;
    QVariantList _changes;
    QVariantMap _record;
};

} // namespace platform

/*
 * Builds, reads and compares changes to a record. A change carries a list of entries, each a map
 * made by setEntry() or clearEntry(), and a record of property values. The record is either
 * derived from the entries by changeWithType() or handed to the constructor as it is.
 */
#include "platform/sync/SyncChange.h"

#include "platform/foundation/PropertyList.h"

namespace platform {

const QString ISyncRecordEntityNameKey = QStringLiteral("com.varimel.sync.RecordEntityName");
const QString ISyncChangePropertyNameKey = QStringLiteral("name");
const QString ISyncChangePropertyActionKey = QStringLiteral("action");
const QString ISyncChangePropertyValueKey = QStringLiteral("value");
const QString ISyncChangePropertySet = QStringLiteral("set");
const QString ISyncChangePropertyClear = QStringLiteral("clear");

// Only Set entries reach the record; others stay in the change list alone. When a name is set
// twice, the later value wins: "A" and then "B" leaves "B".
SyncChange SyncChange::changeWithType(int type, const QString& recordIdentifier, const QVariantList& changes)
{
    QVariantMap record;
    for (const QVariant& entry : changes) {
        const QVariantMap map = entry.toMap();
        if (map.value(ISyncChangePropertyActionKey).toString() == ISyncChangePropertySet)
            record.insert(
                map.value(ISyncChangePropertyNameKey).toString(), map.value(ISyncChangePropertyValueKey));
    }
    return SyncChange(type, recordIdentifier, changes, record);
}

SyncChange::SyncChange(int type, QString recordIdentifier, QVariantList changes, QVariantMap record)
    : _type(type)
    , _recordIdentifier(std::move(recordIdentifier))
    , _changes(std::move(changes))
    , _record(std::move(record))
{
}

QString SyncChange::recordEntityName() const
{
    return _record.value(ISyncRecordEntityNameKey).toString();
}

QVariantMap SyncChange::setEntry(const QString& name, const QVariant& value)
{
    return { { ISyncChangePropertyActionKey, ISyncChangePropertySet }, { ISyncChangePropertyNameKey, name },
        { ISyncChangePropertyValueKey, value } };
}

QVariantMap SyncChange::clearEntry(const QString& name)
{
    return { { ISyncChangePropertyActionKey, ISyncChangePropertyClear },
        { ISyncChangePropertyNameKey, name } };
}

// The record is left out of the comparison, so a change built from its entries equals a delivered
// one with the same type, identifier and entries, even if that one has a fuller record.
bool SyncChange::operator==(const SyncChange& other) const
{
    return _type == other._type && _recordIdentifier == other._recordIdentifier
        && propertyListsEqual(_changes, other._changes);
}

} // namespace platform

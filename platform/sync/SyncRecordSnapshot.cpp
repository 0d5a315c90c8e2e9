/*
 * Answers lookups over a map of records fixed at construction. Both queries build a new map and
 * leave the held one as it was, so a caller may change what it gets.
 */
#include "platform/sync/SyncRecordSnapshot.h"

#include "platform/foundation/PropertyList.h"

namespace platform {

SyncRecordSnapshot::SyncRecordSnapshot(QMap<QString, QVariantMap> records)
    : _records(std::move(records))
{
}

QMap<QString, QVariantMap> SyncRecordSnapshot::recordsWithIdentifiers(const QStringList& identifiers) const
{
    QMap<QString, QVariantMap> found;
    for (const QString& identifier : identifiers) {
        const auto it = _records.constFind(identifier);
        if (it != _records.constEnd())
            found.insert(identifier, it.value());
    }
    return found;
}

QMap<QString, QVariantMap> SyncRecordSnapshot::recordsWithMatchingAttributes(
    const QVariantMap& attributes) const
{
    QMap<QString, QVariantMap> found;
    // A record that lacks an attribute does not match, whatever value was asked for, and an empty
    // set of attributes matches every record. The inner loop stops at the first difference.
    for (auto it = _records.constBegin(); it != _records.constEnd(); ++it) {
        bool matches = true;
        for (auto a = attributes.constBegin(); a != attributes.constEnd() && matches; ++a)
            matches
                = it.value().contains(a.key()) && propertyListsEqual(it.value().value(a.key()), a.value());
        if (matches)
            found.insert(it.key(), it.value());
    }
    return found;
}

} // namespace platform

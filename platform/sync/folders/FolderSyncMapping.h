// How the cards of the address-book folder map onto records of the contacts
// schema: a person's card is one contact record and one record per entry of
// its multi-values; a group card is one group record.
#pragma once

#include "platform/addressbook/ABGroup.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/sync/SyncChange.h"

#include <QList>
#include <QVariantMap>

namespace platform {

class SyncManager;

// One entry of a person's multi-value as a record.
struct FolderSyncEntry {
    QString property; // the address-book property
    int index = 0; // in the multi-value
    QVariantMap record; // with its entity name, "contact" left out
};

// The contact record of the person, without relationships.
QVariantMap folderSyncContactRecord(const ABPerson& person);
// The records of the person's entries, in property order.
QList<FolderSyncEntry> folderSyncEntries(const ABPerson& person, SyncManager& manager);
// The property of a pulled entry record; empty for none.
QString folderSyncPropertyOfEntryRecord(const QVariantMap& record);
// The relationship from the contact to the primary entry of the property.
QString folderSyncPrimaryRelationship(const QString& property);

// Applies the pulled property changes to the person; false (and nothing
// changed) when a value has the wrong type.
bool folderSyncApplyToPerson(const QVariantList& changes, ABPerson& person);
// The entry at the index takes the pulled record's label and value.
bool folderSyncApplyToEntry(
    const QVariantMap& record, const QString& property, ABMultiValue& values, int index);

// Every property of the record as set entries, and clears for the names
// given that it lacks.
QVariantList folderSyncChanges(const QVariantMap& record, const QStringList& clearedNames = {});
// The contact properties this mapping writes.
const QStringList& folderSyncContactProperties();

} // namespace platform

// The contacts engine's pull side: pulled contacts, groups and multi-value
// entries are merged into records held in the engine's caches, which the
// write-back saves in batches. Values of the wrong type, empty relationships,
// relationships to records of another kind and entries without an owner are
// refused: the handler throws, and the driver refuses the change.
#include "Tandrel/Source/LWContactsSyncMapping.h"
#include "Tandrel/Source/LWDebugLogging.h"
#include "Tandrel/Source/LWISynchronizer.h"
#include "Tandrel/Source/LWISynchronizerAB.h"
#include "Tandrel/Source/LWSyncServicesExtensions.h"
#include "Tandrel/Source/LWTestStops.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKRecordClasses.h"
#include "frameworks/QKDataModel/QKSmartGroup.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/SyncSession.h"

#include <functional>
#include <set>
#include <stdexcept>

using platform::SyncChange;

namespace {

// One entry of a pulled change, unpacked. The clear flag means the property is to be emptied, not
// set; the merge methods map that to an empty value, to zero or false, or to no action, depending
// on the property.
struct PropertyChange {
    QString name;
    bool clear;
    QVariant value;
};

// An entry counts as a set only when its action equals the set constant. Any other action, and a
// missing one, becomes a clear, so an entry without an action empties its property.
PropertyChange propertyChange(const QVariant& entry)
{
    const QVariantMap map = entry.toMap();
    return { map.value(platform::ISyncChangePropertyNameKey).toString(),
        map.value(platform::ISyncChangePropertyActionKey) != platform::ISyncChangePropertySet,
        map.value(platform::ISyncChangePropertyValueKey) };
}

// Being noreturn, this can end a function that returns a value, as in
// modifyMultiValueChangePulledFromAddressBook. The exception leaves the handler at once, so a call
// has to come before the cached record is touched, or the handler has to undo its work.
[[noreturn]] void refuse(const QString& reason)
{
    throw std::runtime_error(reason.toStdString());
}

// Compares the stored type itself and converts nothing: a number sent for a text property is
// refused even though QVariant could turn it into a string. A clear passes whatever value it
// carries.
void requireType(const PropertyChange& change, QMetaType::Type type)
{
    if (!change.clear && change.value.typeId() != type)
        refuse(QStringLiteral("the value of %1 is not of the expected type").arg(change.name));
}

// A set relationship names at least one record.
QStringList relationshipTargets(const PropertyChange& change)
{
    // The empty list stands for a cleared relationship only, since a set one without records is
    // refused below. Callers rely on this: clearing a group's members leaves it empty, while
    // clearing a primary relationship changes nothing.
    if (change.clear)
        return {};
    // Both list types are accepted because toStringList reads either. A single string would
    // convert too, so it has to be refused here by its type.
    if (change.value.typeId() != QMetaType::QStringList && change.value.typeId() != QMetaType::QVariantList)
        refuse(QStringLiteral("the relationship %1 is not a list of records").arg(change.name));
    const QStringList targets = change.value.toStringList();
    if (targets.isEmpty() || targets.first().isEmpty())
        refuse(QStringLiteral("the relationship %1 names no record").arg(change.name));
    return targets;
}

// Identifiers that differ only in letter case share one key. Each insert, lookup and erase on the
// record caches and on the pending members must go through this, or the same record could be held
// twice and written twice.
QString cacheKey(const QString& uniqueId)
{
    return uniqueId.toUpper();
}

} // namespace

// Finds a record in the state this pull has given it: caches first, database last. Handlers must
// get their records here, so that several changes to one record add up on the same object until
// the write-back.
QKRecordRef LWISynchronizerAB::getRecordWithUniqueID(const QString& uniqueId, bool shouldCache)
{
    const QString key = cacheKey(uniqueId);
    // A record marked for deletion is still in the database until the write-back, so without this
    // test the library would hand it out again and a later change could revive it in the cache.
    if (uniqueId.isEmpty() || _deletedRecordCache.count(key))
        return nullptr;
    // The suffix of the identifier picks the cache of new records, and whatever does not end in
    // QKPerson is sought among the new groups. New records are not in the database yet, so the
    // library could not find them.
    const Cache& fresh = uniqueId.endsWith(QLatin1String("QKPerson")) ? _newContactCache : _newGroupCache;
    if (auto it = fresh.find(key); it != fresh.end())
        return it->second;
    if (auto it = _existingRecordCache.find(key); it != _existingRecordCache.end())
        return it->second;
    QKRecordRef record = _library->recordWithUniqueId(uniqueId);
    // Whatever enters this cache is written back as modified. Callers that only refer to a record
    // pass false, so that it is not saved without a change.
    if (record && shouldCache)
        _existingRecordCache.emplace(key, record);
    return record;
}

// Finds the contact by one of its entries, for deletions, which are looked up by the entry's
// identifier alone. The caches are searched before the database because entries added or moved
// during this pull exist only there until the write-back.
QKPersonRef LWISynchronizerAB::getPersonOwningMultiValueWithIdentifier(
    const QString& identifier, QString* property)
{
    const QStringList properties = qkRecordClass(QStringLiteral("QKPerson"))->multiValueProperties;
    for (const Cache* cache : { &_newContactCache, &_existingRecordCache }) {
        for (const auto& [key, record] : *cache) {
            for (const QString& name : properties) {
                if (record->valueForProperty(name).value<QKMultiValue>().indexForIdentifier(identifier)
                    >= 0) {
                    *property = name;
                    return qkRecordCast<QKPerson>(record);
                }
            }
        }
    }
    QKPersonRef person = _library->personOwningMultiValueWithIdentifier(identifier, property);
    // The database can still name a contact that this pull has already marked for deletion. Its
    // entries go with it, so it counts as not found.
    if (!person || _deletedRecordCache.count(cacheKey(person->uniqueId())))
        return nullptr;
    // The caller is about to change this person, and only cached records reach the write-back. If
    // the key is already present, emplace keeps the record held there.
    _existingRecordCache.emplace(cacheKey(person->uniqueId()), person);
    return person;
}

// For new records only: what is put here is written with addRecord, while records read from the
// database belong in the cache of existing ones. A record that is neither a person nor a group is
// not cached.
void LWISynchronizerAB::addRecordToLocalCache(const QKRecordRef& record)
{
    if (qkRecordCast<QKPerson>(record))
        _newContactCache.emplace(cacheKey(record->uniqueId()), record);
    else if (qkRecordCast<QKGroup>(record))
        _newGroupCache.emplace(cacheKey(record->uniqueId()), record);
}

// Moves the record out of the other three caches, so that the write-back does not add or update it
// before removing it. From then on getRecordWithUniqueID answers null for it.
void LWISynchronizerAB::markRecordToDelete(const QKRecordRef& record)
{
    const QString key = cacheKey(record->uniqueId());
    _deletedRecordCache.emplace(key, record);
    _existingRecordCache.erase(key);
    _newContactCache.erase(key);
    _newGroupCache.erase(key);
}

// The journal is asked first. When a session did not finish and its add is delivered again, the
// pulled identifier leads to the record made the first time instead of a second copy. If that
// record never reached the database, the result is null and the caller makes a new one.
QKRecordRef LWISynchronizerAB::localRecordForPulledAdd(const SyncChange& change)
{
    QString local = _journal->localIdentifier(change.recordIdentifier());
    if (local.isEmpty())
        local = change.recordIdentifier();
    return getRecordWithUniqueID(local);
}

// Takes the opposite order to localRecordForPulledAdd: the identifier is tried as a local one,
// then through the journal. A contact added earlier in the session has a local identifier of its
// own, so other records that name it by the pulled one are resolved by the second step.
QKRecordRef LWISynchronizerAB::recordForPulledReference(const QString& identifier, bool shouldCache)
{
    if (QKRecordRef record = getRecordWithUniqueID(identifier, shouldCache))
        return record;
    const QString local = _journal->localIdentifier(identifier);
    return local.isEmpty() ? nullptr : getRecordWithUniqueID(local, shouldCache);
}

// Completes what mergeChangesIntoGroup left open. If group G named C2 before C2 was pulled, the
// map holds C2 with G; when the add of C2 arrives, its new person joins G and the entry is erased,
// so it is not applied twice.
void LWISynchronizerAB::addPendingMembers(const QString& pulledIdentifier, const QKRecordRef& record)
{
    const auto [first, last] = _pendingMembers.equal_range(cacheKey(pulledIdentifier));
    for (auto it = first; it != last; ++it) {
        if (const auto person = qkRecordCast<QKPerson>(record))
            it->second->addMember(person);
        else if (const auto subgroup = qkRecordCast<QKGroup>(record))
            it->second->addSubgroup(subgroup);
    }
    _pendingMembers.erase(first, last);
}

// Contacts.

QString LWISynchronizerAB::addContactChangePulledFromAddressBook(const SyncChange& change)
{
    QKPersonRef person = qkRecordCast<QKPerson>(localRecordForPulledAdd(change));
    // The same merge runs first on a throwaway person. Say a change sets a valid birthday and then
    // a number as the image: merged directly, the contact would keep the birthday although the
    // change was refused.
    QKPerson scratch;
    mergeChangesIntoPerson(change.changes(), scratch); // refuses bad values before anything changes
    // The new person enters the cache only after the trial merge has passed, so a refused add
    // leaves no empty contact behind for the write-back to save.
    if (!person) {
        person = std::make_shared<QKPerson>();
        addRecordToLocalCache(person);
    }
    mergeChangesIntoPerson(change.changes(), *person);
    // The contact's primary relationships name entries that may not have been pulled yet. The
    // whole record is kept so that addMultiValueChangePulledFromAddressBook can tell whether the
    // entry it adds is the primary one. The key is the local identifier as it stands, not in upper
    // case.
    _temporaryContactChangesForFiguringOutPrimaryIdentifierDict.insert(person->uniqueId(), change.record());
    // Later entries and groups name this contact by its pulled identifier, and this note is what
    // leads them to the local record.
    _journal->note(change.recordIdentifier(), person->uniqueId());
    addPendingMembers(change.recordIdentifier(), person);
    return person->uniqueId();
}

bool LWISynchronizerAB::modifyContactChangePulledFromAddressBook(const SyncChange& change)
{
    const QKPersonRef person = qkRecordCast<QKPerson>(getRecordWithUniqueID(change.recordIdentifier()));
    if (!person)
        return false;
    // Trial merge as in the add: a refusal has to come before the cached person is changed,
    // because that object is written back whatever became of the change.
    QKPerson scratch;
    mergeChangesIntoPerson(change.changes(), scratch);
    mergeChangesIntoPerson(change.changes(), *person);
    return true;
}

bool LWISynchronizerAB::deleteContactChangePulledFromAddressBook(const SyncChange& change)
{
    const QKPersonRef person = qkRecordCast<QKPerson>(getRecordWithUniqueID(change.recordIdentifier()));
    if (!person)
        return false;
    // Nothing is removed from the database yet; that happens in the last phase of the write-back.
    markRecordToDelete(person);
    return true;
}

// Applies the entries in the order given and throws at the first bad one, leaving the earlier ones
// applied. Callers therefore run it on a scratch person first. Names that match no branch are
// skipped without an error.
void LWISynchronizerAB::mergeChangesIntoPerson(const QVariantList& changes, QKPerson& person)
{
    for (const QVariant& entry : changes) {
        const PropertyChange change = propertyChange(entry);
        if (change.name == QLatin1String("display as company")) {
            requireType(change, QMetaType::QString);
            // Only a set with the exact text "company" gives true; a clear or any other text gives
            // false.
            person.setValue(
                !change.clear && change.value.toString() == QLatin1String("company"), QKIsCompanyProperty);
        } else if (change.name == QLatin1String("display order")) {
            requireType(change, QMetaType::QString);
            // A clear or an empty text resets the order to 0, the two known texts give 1 and 2,
            // and an unknown text leaves the present value alone.
            const QString order = change.value.toString();
            if (change.clear || order.isEmpty())
                person.setValue(0, QKNameOrderingProperty);
            else if (order == QLatin1String("firstNameFirst"))
                person.setValue(1, QKNameOrderingProperty);
            else if (order == QLatin1String("lastNameFirst"))
                person.setValue(2, QKNameOrderingProperty);
        } else if (change.name == QLatin1String("birthday")) {
            requireType(change, QMetaType::QDateTime);
            person.setBirthday(change.clear ? QDateTime() : change.value.toDateTime());
        } else if (change.name == QLatin1String("image")) {
            requireType(change, QMetaType::QByteArray);
            person.setImageData(change.clear ? QByteArray() : change.value.toByteArray());
        } else if (change.name.startsWith(QLatin1String("primary"))) {
            const QStringList targets = relationshipTargets(change);
            // Only the first target is used. A cleared relationship leaves the present primary
            // entry as it is, and so does one that maps to no local property.
            const QString property = lwMultiValuePropertyForPrimaryRelationship(change.name);
            if (targets.isEmpty() || property.isEmpty())
                continue;
            // The instant-messaging properties share one relationship.
            QStringList candidates { property };
            // The relationship does not say which service the entry belongs to, so each of the
            // five properties is searched for the identifier.
            if (lwIsInstantMessagingProperty(property))
                candidates = { QKIMAIMProperty, QKIMICQProperty, QKIMJabberProperty, QKIMMSNProperty,
                    QKIMYahooProperty };
            for (const QString& candidate : candidates) {
                QKMultiValue multiValue = person.valueForProperty(candidate).value<QKMultiValue>();
                // An entry that is not there yet is no error: entries are pulled as records of
                // their own, and addMultiValueChangePulledFromAddressBook sets the primary one
                // when it arrives.
                if (multiValue.indexForIdentifier(targets.first()) < 0)
                    continue;
                multiValue.setPrimaryIdentifier(targets.first());
                person.setValue(QVariant::fromValue(multiValue), candidate);
            }
        } else if (const QString local = lwLocalPropertyForScalar(change.name); !local.isEmpty()) {
            requireType(change, QMetaType::QString);
            person.setValue(change.clear ? QVariant() : change.value, local);
        }
    }
}

// Groups.

QString LWISynchronizerAB::addGroupChangePulledFromAddressBook(const SyncChange& change)
{
    QKGroupRef group = qkRecordCast<QKGroup>(localRecordForPulledAdd(change));
    // This comes before any merging, so a group of another type that the identifier leads to is
    // left unchanged.
    if (group && group->groupType() != QKGroup::Plain)
        refuse(QStringLiteral("the group is not a plain group"));
    // The scratch group takes the trial merge, which also resolves the members. It is not owned by
    // a shared pointer and has no library, and mergeChangesIntoGroup relies on that to leave other
    // records out of the trial.
    QKGroup scratch;
    mergeChangesIntoGroup(change.changes(), scratch);
    if (!group) {
        group = std::make_shared<QKGroup>();
        addRecordToLocalCache(group);
    }
    mergeChangesIntoGroup(change.changes(), *group);
    // The note comes after the merge and before the pending members are served; from here on,
    // records that name the group by its pulled identifier find it.
    _journal->note(change.recordIdentifier(), group->uniqueId());
    addPendingMembers(change.recordIdentifier(), group);
    return group->uniqueId();
}

bool LWISynchronizerAB::modifyGroupChangePulledFromAddressBook(const SyncChange& change)
{
    // Groups of other types are not changed by a pull; for them, and for an unknown identifier,
    // the answer is false rather than a refusal.
    const QKGroupRef group = qkRecordCast<QKGroup>(getRecordWithUniqueID(change.recordIdentifier()));
    if (!group || group->groupType() != QKGroup::Plain)
        return false;
    QKGroup scratch;
    mergeChangesIntoGroup(change.changes(), scratch);
    mergeChangesIntoGroup(change.changes(), *group);
    return true;
}

bool LWISynchronizerAB::deleteGroupChangePulledFromAddressBook(const SyncChange& change)
{
    const QKGroupRef group = qkRecordCast<QKGroup>(getRecordWithUniqueID(change.recordIdentifier()));
    if (!group || group->groupType() != QKGroup::Plain)
        return false;
    markRecordToDelete(group);
    return true;
}

// Runs twice for each change, first on a scratch group and then on the real one. Anything that
// reaches beyond the group itself, such as a pending member or a parent, must depend on self,
// which is null in the trial.
void LWISynchronizerAB::mergeChangesIntoGroup(const QVariantList& changes, QKGroup& group)
{
    for (const QVariant& entry : changes) {
        const PropertyChange change = propertyChange(entry);
        if (change.name == QLatin1String("name")) {
            requireType(change, QMetaType::QString);
            group.setValue(change.clear ? QVariant() : change.value, QKGroupNameProperty);
        } else if (change.name == QLatin1String("members")) {
            const QStringList targets = relationshipTargets(change);
            // The pulled list is the whole membership, not an addition: with A and B in the group
            // and a list of B and C, the result is B and C. A clear gives an empty list and so an
            // empty group.
            group.clearMembers();
            // A group from the library or from the cache of new groups is held by a shared
            // pointer; the scratch group lives on the stack, where shared_from_this would throw.
            // The test must therefore come before the call.
            const QKGroupRef self = group.library() || _newGroupCache.count(cacheKey(group.uniqueId()))
                ? qkRecordCast<QKGroup>(group.shared_from_this())
                : nullptr;
            for (const QString& target : targets) {
                // Members are only referred to, so they are not cached; otherwise each person in a
                // large group would be written back as modified.
                const QKRecordRef record = recordForPulledReference(target, false);
                if (const auto person = qkRecordCast<QKPerson>(record))
                    group.addMember(person);
                else if (const auto subgroup = qkRecordCast<QKGroup>(record))
                    group.addSubgroup(subgroup);
                else if (record)
                    refuse(QStringLiteral("members names a record that is neither a contact nor a group"));
                else if (self)
                    // Named before its own add arrives in this session.
                    _pendingMembers.emplace(cacheKey(target), self);
            }
        } else if (change.name == QLatin1String("parent groups")) {
            const QStringList targets = relationshipTargets(change);
            const QKGroupRef self = group.library() || _newGroupCache.count(cacheKey(group.uniqueId()))
                ? qkRecordCast<QKGroup>(group.shared_from_this())
                : nullptr;
            // In the trial merge only the form of the value is checked, since parents are changed
            // on their own records and those changes could not be taken back.
            if (!self)
                continue;
            // The pulled list replaces all the parents, so the group first leaves the ones it has.
            // Each parent is fetched through the cache, because it is the parent that changes and
            // has to be written back.
            for (const QKRecordRef& parent : self->parentGroups()) {
                if (const auto cached = qkRecordCast<QKGroup>(getRecordWithUniqueID(parent->uniqueId())))
                    cached->removeSubgroup(self);
            }
            for (const QString& target : targets) {
                if (const auto parent = qkRecordCast<QKGroup>(recordForPulledReference(target)))
                    parent->addSubgroup(self);
            }
        }
    }
}

// Multi-value entries.

QString LWISynchronizerAB::addMultiValueChangePulledFromAddressBook(const SyncChange& change)
{
    const QVariantMap& record = change.record();
    const QStringList owners = record.value(QStringLiteral("contact")).toStringList();
    // The owner may be named by its pulled identifier when it was added in this session. It is
    // cached by the lookup, as the new entry will change it.
    const QKPersonRef person
        = owners.isEmpty() ? nullptr : qkRecordCast<QKPerson>(recordForPulledReference(owners.first()));
    if (!person)
        refuse(QStringLiteral("the entry has no contact that can be found"));
    const QString property = lwMultiValuePropertyForRecord(record);
    // A record that maps to no local property yields an empty identifier: nothing is stored or
    // noted in the journal, and the change is not refused.
    if (property.isEmpty())
        return {};

    QKMultiValue multiValue = person->valueForProperty(property).value<QKMultiValue>();
    // Delivered again after a session that did not finish: the entry made then takes the change.
    QString identifier = _journal->localIdentifier(change.recordIdentifier());
    // An entry noted in the journal but absent from this person does not count. The pulled
    // identifier itself is tried next, and if that fails too, the empty string marks the entry as
    // new.
    if (multiValue.indexForIdentifier(identifier) < 0)
        identifier = multiValue.indexForIdentifier(change.recordIdentifier()) >= 0 ? change.recordIdentifier()
                                                                                   : QString();
    const bool fresh = identifier.isEmpty();
    if (fresh) {
        // The entry starts with an empty value of the right shape, a map for addresses and a
        // string otherwise, because mergeChangeIntoMultiValue works only on an entry the person
        // already has.
        identifier = multiValue.addValue(
            property == QKAddressesProperty ? QVariant(QVariantMap()) : QVariant(QString()), QString());
        person->setValue(QVariant::fromValue(multiValue), property);
    }
    try {
        mergeChangeIntoMultiValue(change, *person, property, identifier);
    } catch (...) {
        // Only an entry made in this call is taken out again. One that existed before stays, and
        // the merge refuses before it changes anything.
        if (fresh) {
            multiValue.removeValueAndLabelAtIndex(multiValue.indexForIdentifier(identifier));
            person->setValue(QVariant::fromValue(multiValue), property);
        }
        throw;
    }

    QString owner;
    const QString relationship = lwContactPrimaryIdentifierRelationship(property);
    if (!relationship.isEmpty()) {
        auto& pulled = _temporaryContactChangesForFiguringOutPrimaryIdentifierDict;
        // A contact added in this pull left its record here. For others the truth is read once,
        // and the snapshot serves the remaining contacts until the pull ends; reading it for each
        // entry would repeat the whole query.
        if (!pulled.contains(person->uniqueId())) {
            if (!_contactTruthSnapshot) {
                _contactTruthSnapshot = snapshotOfRecordsInTruthWithEntityName(
                    _driver.syncManager(), LWContactEntityName, *_driver.syncClient());
            }
            pulled.insert(
                person->uniqueId(), recordWithIdentifier(*_contactTruthSnapshot, person->uniqueId()));
        }
        const QStringList primary = pulled.value(person->uniqueId()).value(relationship).toStringList();
        // The truth names the entry by its pulled identifier, while the person holds it under the
        // local one: the comparison uses the first and setPrimaryIdentifier the second.
        if (!primary.isEmpty() && primary.first() == change.recordIdentifier()) {
            // The entry may have moved to another service's property while merging.
            for (const QString& name : qkRecordClass(QStringLiteral("QKPerson"))->multiValueProperties) {
                QKMultiValue values = person->valueForProperty(name).value<QKMultiValue>();
                if (values.setPrimaryIdentifier(identifier)) {
                    person->setValue(QVariant::fromValue(values), name);
                    break;
                }
            }
        }
    }
    // Noted last, so a refused entry leaves no trace in the journal.
    _journal->note(change.recordIdentifier(), identifier);
    return identifier;
}

bool LWISynchronizerAB::modifyMultiValueChangePulledFromAddressBook(const SyncChange& change)
{
    const QStringList owners = change.record().value(QStringLiteral("contact")).toStringList();
    const QKPersonRef person
        = owners.isEmpty() ? nullptr : qkRecordCast<QKPerson>(recordForPulledReference(owners.first()));
    if (!person)
        return false;
    // The entry is where it is now; a change of service moves it afterwards.
    for (const QString& property : qkRecordClass(QStringLiteral("QKPerson"))->multiValueProperties) {
        if (person->valueForProperty(property).value<QKMultiValue>().indexForIdentifier(
                change.recordIdentifier())
            >= 0) {
            // Returning here matters: a change of service moves the entry to another property, and
            // going on with the loop would meet it there and merge the change again.
            mergeChangeIntoMultiValue(change, *person, property, change.recordIdentifier());
            return true;
        }
    }
    refuse(QStringLiteral("the contact has no entry %1").arg(change.recordIdentifier()));
}

// The contact itself stays; only the entry is taken out of its property. The person found is held
// in a cache, which is how the removal reaches the database.
bool LWISynchronizerAB::deleteMultiValueChangePulledFromAddressBook(const SyncChange& change)
{
    QString property;
    const QKPersonRef person = getPersonOwningMultiValueWithIdentifier(change.recordIdentifier(), &property);
    if (!person)
        return false;
    QKMultiValue multiValue = person->valueForProperty(property).value<QKMultiValue>();
    const int index = multiValue.indexForIdentifier(change.recordIdentifier());
    if (index < 0)
        return false;
    multiValue.removeValueAndLabelAtIndex(index);
    person->setValue(QVariant::fromValue(multiValue), property);
    return true;
}

// Works in two passes: the first checks each item and finds the property the entry belongs in, the
// second applies them. The entry must already be in the given property under the given identifier.
void LWISynchronizerAB::mergeChangeIntoMultiValue(
    const SyncChange& change, QKPerson& person, const QString& property, const QString& identifier)
{
    QString target = property;
    QList<PropertyChange> changes;
    for (const QVariant& entry : change.changes())
        changes.append(propertyChange(entry));

    // Validate everything before the entry changes.
    for (const PropertyChange& item : changes) {
        if (item.name == QLatin1String("contact")) {
            relationshipTargets(item);
        } else if (item.name == QLatin1String("type") && !item.clear) {
            requireType(item, QMetaType::QString);
            // The allowed types come from the schema of the record's entity. If the entity is
            // unknown or has no type attribute, any text passes.
            const platform::SyncEntity* entity = _driver.syncManager().entity(
                change.record().value(platform::ISyncRecordEntityNameKey).toString());
            if (entity && entity->attributes.contains(QStringLiteral("type"))
                && !entity->attributes.value(QStringLiteral("type"))
                        .enumValues.contains(item.value.toString()))
                refuse(
                    QStringLiteral("the type %1 is not one of the entry's types").arg(item.value.toString()));
        } else if (item.name == QLatin1String("value") && property == QKOtherDatesProperty) {
            requireType(item, QMetaType::QDateTime);
        } else if (item.name != platform::ISyncRecordEntityNameKey) {
            requireType(item, QMetaType::QString);
        }
        if (item.name == QLatin1String("service") && lwIsInstantMessagingProperty(property) && !item.clear) {
            // The service is lower-cased before the lookup, so "Jabber" and "jabber" lead to the
            // same property. If that is not the entry's present property, the entry is moved
            // below.
            const QString service = item.value.toString().toLower();
            const QString moved = lwMultiValuePropertyForRecord(
                { { platform::ISyncRecordEntityNameKey, QStringLiteral("com.apple.contacts.IM") },
                    { QStringLiteral("service"), service } });
            if (moved.isEmpty())
                refuse(QStringLiteral("the service %1 is not known").arg(service));
            target = moved;
        }
    }

    // All refusals have to come before the move. Once the entry is taken out of its old property,
    // the person lacks it until the last line puts it into the new one, so a new check belongs in
    // the loop above.
    QKMultiValue multiValue = person.valueForProperty(property).value<QKMultiValue>();
    int index = multiValue.indexForIdentifier(identifier);
    if (index < 0)
        refuse(QStringLiteral("the contact has no entry %1").arg(identifier));
    if (target != property) {
        // Another service: the entry moves, under the same identifier.
        QKMultiValue destination = person.valueForProperty(target).value<QKMultiValue>();
        destination.addEntry(identifier, multiValue.valueAtIndex(index), multiValue.labelAtIndex(index));
        // Asked before the entry is removed, while the old property can still name it as primary.
        // The mark is then carried over to the new property.
        const bool primary = multiValue.primaryIdentifier() == identifier;
        multiValue.removeValueAndLabelAtIndex(index);
        person.setValue(QVariant::fromValue(multiValue), property);
        if (primary)
            destination.setPrimaryIdentifier(identifier);
        multiValue = destination;
        // The index belonged to the old property; the steps below need the entry's place in the
        // new one.
        index = multiValue.indexForIdentifier(identifier);
    }

    // A label in the record outranks its type, in whatever order the two changes come: with both
    // present, the type is checked but not stored.
    const bool hasLabel = change.record().contains(QStringLiteral("label"));
    for (const PropertyChange& item : changes) {
        if (item.name == QLatin1String("type")) {
            if (!hasLabel)
                multiValue.replaceLabelAtIndex(
                    index, lwLabelForMultiValueTypeProperty(item.value.toString()));
        } else if (item.name == QLatin1String("label")) {
            multiValue.replaceLabelAtIndex(index, item.clear ? QString() : item.value.toString());
        } else if (item.name == QLatin1String("contact") || item.name == platform::ISyncRecordEntityNameKey
            || item.name == QLatin1String("service")) {
            continue;
        } else if (target == QKAddressesProperty) {
            const QString key = lwAddressKeyForSyncProperty(item.name);
            if (key.isEmpty())
                continue;
            // Each item carries one part of the address, so the present map is read, one key
            // changed and the map stored again. Setting the city keeps the street.
            QVariantMap address = multiValue.valueAtIndex(index).toMap();
            if (item.clear)
                address.remove(key);
            else
                address.insert(key, item.value);
            multiValue.replaceValueAtIndex(index, address);
        } else if (lwIsInstantMessagingProperty(target)) {
            if (item.name == QLatin1String("user"))
                multiValue.replaceValueAtIndex(
                    index, item.clear ? QString() : item.value.toString().trimmed());
        } else if (item.name == QLatin1String("value")) {
            const QVariant value = item.clear ? QVariant() : item.value;
            multiValue.replaceValueAtIndex(
                index, value.typeId() == QMetaType::QString ? QVariant(value.toString().trimmed()) : value);
        }
    }
    // The edits were made on a value taken from the person, and this stores them. The target is
    // used because the entry may have moved.
    person.setValue(QVariant::fromValue(multiValue), target);
}

// Write-back.

void LWISynchronizerAB::clientDidPullChanges(platform::SyncClient&, platform::SyncSession& session)
{
    _temporaryContactChangesForFiguringOutPrimaryIdentifierDict.clear();
    _contactTruthSnapshot.reset();
    purgeCachesWhilePingingSession(session);
}

void LWISynchronizerAB::sessionDidFinish()
{
    // Until now a repeated add could be matched to its first delivery. Clearing this earlier would
    // make duplicates when a session breaks off after the save.
    _journal->clear();
}

// Returns whether the library saved, and lets the caller go on either way. The journal must be
// written first: if the process ended between a save and a later journal write, adds delivered
// again would not find their records and would create them twice.
bool LWISynchronizerAB::saveLibrary(const char* failureMessage, bool forcesRefresh)
{
    // What this save makes of the pulled identifiers is on record before it happens.
    _journal->write();
    platform::Error error;
    const bool saved = _library->save(&error);
    if (!saved) {
        logUnconditionally(QString::fromLatin1(failureMessage).arg(error.localizedDescription()));
        // The setting outlives this run, so a failed save can still be answered with a refresh
        // later. The delete phase passes false and only logs.
        if (forcesRefresh) {
            _driver.settings().setBool(true, QStringLiteral("DoRefreshSyncOfContacts"));
            _driver.settings().synchronize();
        }
    }
    lwStopForTest(LWTestStopAfterSave);
    return saved;
}

namespace {

// Gives the same type as lwSubgroupsFirst, so that the write-back loop can choose between them,
// and keeps the order of the keys.
std::vector<QKRecordRef> lwRecordsOf(const std::map<QString, QKRecordRef>& cache)
{
    std::vector<QKRecordRef> records;
    records.reserve(cache.size());
    for (const auto& [key, record] : cache)
        records.push_back(record);
    return records;
}

// New groups in an order where each comes after the new groups it holds,
// so that no group is added naming a subgroup the database lacks.
std::vector<QKRecordRef> lwSubgroupsFirst(const std::map<QString, QKRecordRef>& cache)
{
    std::vector<QKRecordRef> ordered;
    std::set<QString> placed;
    std::set<QString> visiting;
    std::function<void(const QString&, const QKRecordRef&)> place
        = [&](const QString& key, const QKRecordRef& record) {
              // The second set stops endless recursion when groups hold each other. If A holds B
              // and B holds A, placing A visits B, which finds A under way and stops; the order is
              // B, A. In such a ring one group has to precede one it holds.
              if (placed.count(key) || !visiting.insert(key).second)
                  return;
              for (const QString& id : record->memberIds(QKGroup::subgroupsRelation())) {
                  const QString subkey = cacheKey(id);
                  // Subgroups outside this cache are not new and need no place in the order. With
                  // new groups A, B and C, where A holds C, the result is C, A, B.
                  if (const auto it = cache.find(subkey); it != cache.end())
                      place(subkey, it->second);
              }
              placed.insert(key);
              ordered.push_back(record);
          };
    for (const auto& [key, record] : cache)
        place(key, record);
    return ordered;
}

} // namespace

void LWISynchronizerAB::purgeCachesWhilePingingSession(platform::SyncSession& session)
{
    // One step of the write-back. Of the texts, the first takes the number of records, the second
    // a record's identifier and the third the error of the save; write is the library call made
    // for each record.
    struct Phase {
        Cache* cache;
        const char* first;
        const char* recordFailure;
        const char* saveFailure;
        bool forcesRefresh;
        bool (QKLibrary::*write)(const QKRecordRef&);
    };
    // The order matters: new contacts come before the groups that may hold them, and both before
    // existing records, since an existing group may have gained new members. Deletions come last.
    const Phase phases[] = {
        { &_newContactCache, "Adding %1 freshly pulled contacts to the database:",
            "Warning: Contact record couldn't be added. Record: %1\n",
            "Warning: Contact add save failed. Error: %1", true, &QKLibrary::addRecord },
        { &_newGroupCache, "Adding %1 freshly pulled groups to the database:",
            "Warning: Group record couldn't be added. Record: %1\n",
            "Warning: Group add save failed. Error: %1", true, &QKLibrary::addRecord },
        { &_existingRecordCache, "Saving changes for %1 contacts and groups:",
            "Warning: Record couldn't be modified. Record: %1\n",
            "Warning: Contact record modify save failed. Error: %1", true, &QKLibrary::updateRecord },
        { &_deletedRecordCache,
            "Deleting %1 contacts and groups:", "Warning: Record couldn't be deleted. Record: %1",
            "Warning: Contact record delete save failed. Error: %1", false, &QKLibrary::removeRecord },
    };
    // What is saved here came from the sync itself, so it is not to be posted as a local change.
    // Any return added before the end must turn posting on again.
    _library->disablePostingISyncChangeRecords();
    int counter = 0;
    for (const Phase& phase : phases) {
        logIfDebugging(QString::fromLatin1(phase.first).arg(phase.cache->size()));
        for (const QKRecordRef& record :
            phase.cache == &_newGroupCache ? lwSubgroupsFirst(*phase.cache) : lwRecordsOf(*phase.cache)) {
            if (!(_library->*phase.write)(record))
                logUnconditionally(QString::fromLatin1(phase.recordFailure).arg(record->uniqueId()));
            // The counter runs on across phases. With 7 new contacts and 5 new groups, the tenth
            // record is the third group, and a save and a ping follow it. This keeps batches small
            // and pings the session during a long write-back.
            if (++counter % 10 == 0) {
                saveLibrary(phase.saveFailure, phase.forcesRefresh);
                session.ping();
            }
        }
        // The cache is emptied whether or not the writes succeeded, so no record is carried into
        // the next pull. The save after it covers the records since the last batch, and it runs
        // for an empty phase too.
        phase.cache->clear();
        saveLibrary(phase.saveFailure, phase.forcesRefresh);
    }
    _library->enablePostingISyncChangeRecords();
}

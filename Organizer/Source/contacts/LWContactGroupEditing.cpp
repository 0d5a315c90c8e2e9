/*
 * Edits the groups of one library and saves after each change. Groups and people handed in are
 * first looked up in _library by unique id, except the parent given to addGroup, so that changes
 * land on the library's own records. A refused edit returns false or an empty result before save()
 * and leaves the error unset, while a failed save passes its error on. Dropped people go through
 * resolveDraggedPeople, which decides who is already stored and who must be added.
 */
#include "Organizer/Source/contacts/LWContactGroupEditing.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/foundation/StringTable.h"

// A sync is requested after a successful save, and just for the local library; other libraries are
// saved without it.
bool LWContactGroupEditing::save(platform::Error* error)
{
    if (!_library.save(error))
        return false;
    if (&_library == QKLibraryManager::sharedManager().localLibrary())
        QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
    return true;
}

bool LWContactGroupEditing::renameGroup(const QKGroupRef& group, const QString& name, platform::Error* error)
{
    const QKGroupRef own = qkRecordCast<QKGroup>(_library.recordWithUniqueId(group->uniqueId()));
    if (!own || own->groupType() == QKGroup::AllContacts)
        return false;
    // Returning before updateRecord avoids a save and a sync for a name that did not change.
    if (own->name() == name)
        return true;
    own->setValue(name, QKGroupNameProperty);
    _library.updateRecord(own);
    return save(error);
}

QKGroupRef LWContactGroupEditing::addGroup(
    const QString& name, const QKGroupRef& parent, platform::Error* error)
{
    auto group = std::make_shared<QKGroup>();
    group->setValue(name.isEmpty() ? platform::localizedString(QStringLiteral("Group Name"), {}) : name,
        QKGroupNameProperty);
    _library.addRecord(group);
    // With a parent that is not a plain group, the new group is still added, but without a parent.
    if (parent && parent->className() == QLatin1String("QKGroup") && parent->groupType() == QKGroup::Plain) {
        parent->addSubgroup(group);
        _library.updateRecord(parent);
    }
    if (!save(error))
        return nullptr;
    return group;
}

bool LWContactGroupEditing::deleteGroup(const QKGroupRef& group, platform::Error* error)
{
    // The lookup goes by unique id, so an older object for the same group still removes the
    // library's current record.
    const QKRecordRef own = _library.recordWithUniqueId(group->uniqueId());
    if (!own || qkRecordCast<QKGroup>(own)->groupType() == QKGroup::AllContacts)
        return false;
    _library.removeRecord(own);
    return save(error);
}

bool LWContactGroupEditing::removeGroupFromParent(
    const QKGroupRef& group, const QKGroupRef& parent, platform::Error* error)
{
    const QKGroupRef own = qkRecordCast<QKGroup>(_library.recordWithUniqueId(group->uniqueId()));
    const QKGroupRef ownParent = qkRecordCast<QKGroup>(_library.recordWithUniqueId(parent->uniqueId()));
    // removeSubgroup reports whether it took the group out; if it did not, there is nothing to
    // save.
    if (!own || !ownParent || !ownParent->removeSubgroup(own))
        return false;
    _library.updateRecord(ownParent);
    return save(error);
}

QList<std::pair<QKPersonRef, QKPersonRef>> LWContactGroupEditing::resolveDraggedPeople(
    const QByteArray& data, platform::Error* error)
{
    const QKRecordList copies = qkRecordsWithPasteboardData(data, error);
    const QList<QKPasteboardRecordIdentity> identities = qkRecordIdentitiesWithPasteboardData(data);
    QList<std::pair<QKPersonRef, QKPersonRef>> people;
    // Both lists come from the same data, and position i in each belongs to the same record. The
    // shorter one sets the end, so no index runs past either list.
    for (qsizetype i = 0; i < copies.size() && i < identities.size(); ++i) {
        const QKPersonRef copy = qkRecordCast<QKPerson>(copies[i]);
        if (!copy)
            continue;
        QKPersonRef own;
        // A unique id counts only together with its library. A person from another library, or one
        // no longer stored here, stays without an own record and is returned as a copy.
        if (identities[i].persistentLibraryID == _library.persistentLibraryID())
            own = qkRecordCast<QKPerson>(_library.recordWithUniqueId(identities[i].uniqueId));
        // Exactly one side of the pair is set, which the callers rely on when they pick between
        // them.
        people.append({ own, own ? nullptr : copy });
    }
    return people;
}

bool LWContactGroupEditing::dropPeopleOnGroup(
    const QByteArray& data, const QKGroupRef& group, platform::Error* error)
{
    const QKGroupRef own = qkRecordCast<QKGroup>(_library.recordWithUniqueId(group->uniqueId()));
    // Comparing the class name as well as the type keeps out records of classes derived from
    // QKGroup.
    if (!own || own->className() != QLatin1String("QKGroup") || own->groupType() != QKGroup::Plain)
        return false;
    const auto people = resolveDraggedPeople(data, error);
    if (people.isEmpty())
        return false;
    for (const auto& [stored, copy] : people) {
        // A new person enters the library before joining the group, so the group refers to a
        // stored record.
        if (copy)
            _library.addRecord(copy);
        own->addMember(stored ? stored : copy);
    }
    _library.updateRecord(own);
    return save(error);
}

std::optional<QList<QKPersonRef>> LWContactGroupEditing::dropPeopleOnLibrary(
    const QByteArray& data, platform::Error* error)
{
    const auto people = resolveDraggedPeople(data, error);
    if (people.isEmpty())
        return std::nullopt;
    QList<QKPersonRef> duplicates;
    for (const auto& [stored, copy] : people) {
        // Stored people are not changed; they are collected for the caller. An empty list
        // therefore means that everyone was added.
        if (stored)
            duplicates.append(stored);
        else
            _library.addRecord(copy);
    }
    if (!save(error))
        return std::nullopt;
    return duplicates;
}

bool LWContactGroupEditing::moveGroup(
    const QString& groupID, const QKGroupRef& target, const QString& fromParentID, platform::Error* error)
{
    const QKGroupRef group = qkRecordCast<QKGroup>(_library.recordWithUniqueId(groupID));
    if (!group || group->groupType() == QKGroup::AllContacts)
        return false;
    if (target) {
        const QKGroupRef own = qkRecordCast<QKGroup>(_library.recordWithUniqueId(target->uniqueId()));
        // A refusal by addSubgroup returns before the target is marked as updated, so nothing is
        // saved.
        if (!own || own->groupType() != QKGroup::Plain || !own->addSubgroup(group))
            return false;
        _library.updateRecord(own);
        return save(error);
    }
    QKRecordList parents;
    // An empty or unknown parent id finds no record, and the group is then taken out of all its
    // parents.
    if (const QKRecordRef from = _library.recordWithUniqueId(fromParentID))
        parents = { from };
    else
        parents = group->parentGroups();
    for (const QKRecordRef& record : parents) {
        // The cast passes over a record that is not a group, and just the parents that really held
        // the group are marked as updated.
        if (const QKGroupRef parent = qkRecordCast<QKGroup>(record); parent && parent->removeSubgroup(group))
            _library.updateRecord(parent);
    }
    return save(error);
}

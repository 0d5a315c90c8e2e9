// Group membership without loops.
#include "platform/addressbook/ABGroup.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/Uuid.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace platform {

namespace {

// The one source for the constructor, typeOfProperty and properties, so a new group property is
// added here alone.
const QHash<QString, ABPropertyType>& groupPropertyTypes()
{
    static const QHash<QString, ABPropertyType> types {
        { kABUIDProperty, kABStringProperty },
        { kABCreationDateProperty, kABDateProperty },
        { kABModificationDateProperty, kABDateProperty },
        { kABGroupNameProperty, kABStringProperty },
    };
    return types;
}

template <typename T> bool removeFrom(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item)
{
    // Compares pointers, not contents: an equal record held by another object is not found.
    const auto found = std::find(list.begin(), list.end(), item);
    if (!item || found == list.end())
        return false;
    list.erase(found);
    return true;
}

} // namespace

ABGroup::ABGroup()
    : ABGroup(uuidString() + QStringLiteral(":ABGroup"))
{
}

ABGroup::ABGroup(QString uniqueId)
    : ABRecord(std::move(uniqueId), groupPropertyTypes())
{
}

ABGroup::~ABGroup()
{
    // A chain of subgroups that only their parents hold goes link by link
    // here, not one nested destructor per level.
    std::vector<std::shared_ptr<ABGroup>> pending = std::move(_subgroups);
    while (!pending.empty()) {
        std::shared_ptr<ABGroup> group = std::move(pending.back());
        pending.pop_back();
        // A count of one means only this local pointer holds the group, so its subgroups can be
        // queued before it dies with an empty list. A group with other owners keeps its subgroups.
        if (group.use_count() == 1) {
            std::move(group->_subgroups.begin(), group->_subgroups.end(), std::back_inserter(pending));
            group->_subgroups.clear();
        }
    }
}

ABPropertyType ABGroup::typeOfProperty(const QString& property)
{
    return groupPropertyTypes().value(property, kABErrorInProperty);
}

QStringList ABGroup::properties()
{
    QStringList names = groupPropertyTypes().keys();
    // Hash order may vary, so sorting gives a stable result: "Creation", "GroupName",
    // "Modification", "UID".
    std::sort(names.begin(), names.end());
    return names;
}

bool ABGroup::addMember(const ABPersonRef& person)
{
    if (!person || std::find(_members.begin(), _members.end(), person) != _members.end())
        return false;
    _members.push_back(person);
    return true;
}

bool ABGroup::removeMember(const ABPersonRef& person)
{
    return removeFrom(_members, person);
}

bool ABGroup::addSubgroup(const std::shared_ptr<ABGroup>& group)
{
    // The null test must come first, as contains is called through the pointer. If A holds B and B
    // holds C, adding A to C asks whether A contains C, finds it through B and refuses.
    if (!group || group.get() == this || group->contains(this)
        || std::find(_subgroups.begin(), _subgroups.end(), group) != _subgroups.end())
        return false;
    _subgroups.push_back(group);
    return true;
}

bool ABGroup::removeSubgroup(const std::shared_ptr<ABGroup>& group)
{
    return removeFrom(_subgroups, group);
}

bool ABGroup::contains(const ABGroup* group) const
{
    std::vector<const ABGroup*> pending { this };
    // Two parents may share a subgroup; the set keeps it from being walked again.
    std::unordered_set<const ABGroup*> seen { this };
    while (!pending.empty()) {
        const ABGroup* current = pending.back();
        pending.pop_back();
        for (const auto& subgroup : current->_subgroups) {
            // Only subgroups are compared, never the starting group, which is why addSubgroup
            // tests for the group itself separately.
            if (subgroup.get() == group)
                return true;
            if (seen.insert(subgroup.get()).second)
                pending.push_back(subgroup.get());
        }
    }
    return false;
}

} // namespace platform

// Group membership without loops.
#include "platform/addressbook/ABGroup.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/Uuid.h"

#include <algorithm>

namespace platform {

namespace {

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

ABPropertyType ABGroup::typeOfProperty(const QString& property)
{
    return groupPropertyTypes().value(property, kABErrorInProperty);
}

QStringList ABGroup::properties()
{
    QStringList names = groupPropertyTypes().keys();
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
    return std::any_of(_subgroups.begin(), _subgroups.end(),
        [group](const auto& subgroup) { return subgroup.get() == group || subgroup->contains(group); });
}

} // namespace platform

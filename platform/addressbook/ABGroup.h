// A group of the address book: a name, member people and subgroups.
#pragma once

#include "platform/addressbook/ABPerson.h"
#include "platform/addressbook/ABRecord.h"

#include <memory>
#include <vector>

namespace platform {

class ABGroup : public ABRecord {
public:
    // A new group with a fresh unique id ("<UUID>:ABGroup").
    ABGroup();
    explicit ABGroup(QString uniqueId);
    ~ABGroup() override;
    ABGroup(const ABGroup&) = delete;
    ABGroup& operator=(const ABGroup&) = delete;

    static std::shared_ptr<ABGroup> group() { return std::make_shared<ABGroup>(); }

    static ABPropertyType typeOfProperty(const QString& property);
    static QStringList properties();

    // Members and subgroups in the order they were added.
    const std::vector<ABPersonRef>& members() const { return _members; }
    // False for null or a person already in the group.
    bool addMember(const ABPersonRef& person);
    bool removeMember(const ABPersonRef& person);

    const std::vector<std::shared_ptr<ABGroup>>& subgroups() const { return _subgroups; }
    // False for null, a group already here, this group, or a group that
    // holds this one at any depth (groups never form a loop).
    bool addSubgroup(const std::shared_ptr<ABGroup>& group);
    bool removeSubgroup(const std::shared_ptr<ABGroup>& group);

private:
    // Whether the group is a subgroup at any depth; iterative, each group
    // looked at once, so neither depth nor shared subgroups cost the stack.
    bool contains(const ABGroup* group) const;

    // The address book builds every group of its folder at once, having cut
    // the loops and repeats itself.
    friend class ABAddressBook;

    std::vector<ABPersonRef> _members;
    std::vector<std::shared_ptr<ABGroup>> _subgroups;
};

using ABGroupRef = std::shared_ptr<ABGroup>;

} // namespace platform

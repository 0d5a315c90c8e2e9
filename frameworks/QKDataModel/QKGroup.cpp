// Groups of contacts.
#include "frameworks/QKDataModel/QKGroup.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"

namespace {

// Deeper nesting than this is refused as if it were a cycle.
constexpr int maximumDepth = 256;

} // namespace

// The built-in group's row is inserted with no more than an id and a class, so its kind has to be
// told from the id, before any stored type is asked for.
int QKGroup::groupType() const
{
    if (uniqueId().startsWith(QLatin1String("00000000-0000-0000-0000-000000000001")))
        return AllContacts;
    // A stored type other than 1 reads as plain; a missing one gives 0, and a stored 2 also ends
    // up as Plain here.
    return valueForProperty(QKGroupTypeProperty).toInt() == AllContacts ? AllContacts : Plain;
}

QString QKGroup::name() const
{
    const QString stored = valueForProperty(QKGroupNameProperty).toString();
    // The built-in group of every library is made without a name.
    if (stored.isEmpty() && groupType() == AllContacts)
        return QStringLiteral("All Contacts");
    return stored;
}

QKRecordList QKGroup::members() const
{
    // Everyone belongs without being listed, so the members relation is not read; without a
    // library the answer is empty.
    if (groupType() == AllContacts)
        return library() ? library()->people() : QKRecordList();
    return memberRecords(membersRelation());
}

bool QKGroup::addMember(const QKRecordRef& person)
{
    // The cast also fails for a null pointer, so null and non-person records are refused together.
    if (!std::dynamic_pointer_cast<QKPerson>(person) || groupType() != Plain)
        return false;
    addMemberId(membersRelation(), person->uniqueId());
    return true;
}

bool QKGroup::removeMember(const QKRecordRef& person)
{
    if (!person || !memberIds(membersRelation()).contains(person->uniqueId(), Qt::CaseInsensitive))
        return false;
    removeMemberId(membersRelation(), person->uniqueId());
    return true;
}

void QKGroup::clearMembers()
{
    for (const QString& id : memberIds(membersRelation()))
        removeMemberId(membersRelation(), id);
}

QKRecordList QKGroup::subgroups() const
{
    return memberRecords(subgroupsRelation());
}

QKRecordList QKGroup::parentGroups() const
{
    return library() ? library()->recordsHavingMember(uniqueId(), subgroupsRelation()) : QKRecordList();
}

bool QKGroup::contains(const QKGroup& group, int depth) const
{
    // Answering true makes addSubgroup refuse, so a chain too deep to follow is never extended
    // through this check.
    if (depth > maximumDepth)
        return true;
    for (const QKRecordRef& record : subgroups()) {
        const auto subgroup = std::dynamic_pointer_cast<QKGroup>(record);
        if (subgroup
            && (subgroup->uniqueId().compare(group.uniqueId(), Qt::CaseInsensitive) == 0
                || subgroup->contains(group, depth + 1)))
            return true;
    }
    return false;
}

bool QKGroup::addSubgroup(const std::shared_ptr<QKGroup>& group)
{
    // Adding is refused if the new link would close a circle. With B inside A, B.addSubgroup(A)
    // asks whether A contains B, gets true and stores nothing.
    if (!group || group->uniqueId().compare(uniqueId(), Qt::CaseInsensitive) == 0
        || group->contains(*this, 0))
        return false;
    addMemberId(subgroupsRelation(), group->uniqueId());
    return true;
}

bool QKGroup::removeSubgroup(const std::shared_ptr<QKGroup>& group)
{
    if (!group || !memberIds(subgroupsRelation()).contains(group->uniqueId(), Qt::CaseInsensitive))
        return false;
    removeMemberId(subgroupsRelation(), group->uniqueId());
    return true;
}

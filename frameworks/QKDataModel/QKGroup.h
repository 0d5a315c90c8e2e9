// A group of contacts: plain (type 0, its own members and subgroups), the
// all-contacts group (type 1, every person) or smart (type 2, see
// QKSmartGroup). Subgroups never form a cycle.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKGroup : public QKRecord {
public:
    enum GroupType { Plain = 0, AllContacts = 1, Smart = 2 };

    explicit QKGroup(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKGroup"), std::move(uniqueId))
    {
    }

    static QString membersRelation() { return QStringLiteral("members"); }
    static QString subgroupsRelation() { return QStringLiteral("subgroups"); }

    virtual int groupType() const;
    QString name() const;
    virtual QKRecordList members() const;
    bool addMember(const QKRecordRef& person);
    bool removeMember(const QKRecordRef& person);
    // Removes every member; subgroups stay.
    void clearMembers();
    QKRecordList subgroups() const;
    // The stored groups that hold this one as a subgroup.
    QKRecordList parentGroups() const;
    // False when the group would end up inside itself.
    bool addSubgroup(const std::shared_ptr<QKGroup>& group);
    bool removeSubgroup(const std::shared_ptr<QKGroup>& group);

protected:
    QKGroup(QString className, QString uniqueId)
        : QKRecord(std::move(className), std::move(uniqueId))
    {
    }

private:
    bool contains(const QKGroup& group, int depth) const;
};

using QKGroupRef = std::shared_ptr<QKGroup>;

// Changes to the groups of a contact library, each saved at once: renaming,
// new groups and sub-groups, deleting a group or taking it out of a parent,
// and people dropped on a group or a library. Dropped people are matched to
// the library's own records by the identity they carry (unique id and
// library), never by the values archived with them.
#pragma once

#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "platform/foundation/Error.h"

#include <optional>

class QKLibrary;

class LWContactGroupEditing {
public:
    explicit LWContactGroupEditing(QKLibrary& library)
        : _library(library)
    {
    }

    // Nothing to save when the name is the group's own: true.
    bool renameGroup(const QKGroupRef& group, const QString& name, platform::Error* error = nullptr);
    // A top-level group, or a sub-group of a plain parent; an empty name becomes "Group Name".
    QKGroupRef addGroup(const QString& name, const QKGroupRef& parent, platform::Error* error = nullptr);
    bool deleteGroup(const QKGroupRef& group, platform::Error* error = nullptr);
    bool removeGroupFromParent(
        const QKGroupRef& group, const QKGroupRef& parent, platform::Error* error = nullptr);

    // People dragged (pasteboard data of people) onto a plain group: the
    // library's own people join it as themselves, others are added as new
    // people first. False, saving nothing, for unreadable data.
    bool dropPeopleOnGroup(const QByteArray& data, const QKGroupRef& group, platform::Error* error = nullptr);
    // People dragged onto the library (or its all-contacts group): others are
    // added as new people; the library's own are answered for the duplicate
    // sheet. None (nullopt) when the data is unreadable or the save failed.
    std::optional<QList<QKPersonRef>> dropPeopleOnLibrary(
        const QByteArray& data, platform::Error* error = nullptr);

    // A dragged group moves under the target group, or with no target to the
    // top: out of the parent it was dragged from, else out of every parent.
    // False, saving nothing, when the target would hold itself.
    bool moveGroup(const QString& groupID, const QKGroupRef& target, const QString& fromParentID,
        platform::Error* error = nullptr);

private:
    // Each dragged person: the library's own record, or null with the copy to add.
    QList<std::pair<QKPersonRef, QKPersonRef>> resolveDraggedPeople(
        const QByteArray& data, platform::Error* error);
    bool save(platform::Error* error);

    QKLibrary& _library;
};

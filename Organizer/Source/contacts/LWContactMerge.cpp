/*
 * Turns a set of contacts into one, either by deleting the others or by folding their values into
 * a new record. The merge starts from the date-ordered result of mergedPerson, then carries group
 * membership and file links over and removes the originals. Both library operations make all their
 * changes first and save once at the end, and the outcome of that save decides what they return.
 */
#include "Organizer/Source/contacts/LWContactMerge.h"

#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKPersonFileAttachment.h"
#include "frameworks/QKDataModel/QKPersonMerge.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <algorithm>

QKPersonRef LWContactMerge::mergedPerson(const QList<QKPersonRef>& people, bool newestWins)
{
    if (people.isEmpty())
        return nullptr;
    QList<QKPersonRef> sorted = people;
    // Later records override earlier ones in the loop below, so the winner must come last: with
    // newestWins, dates of 1 March and 5 March sort in that order and the 5 March values win. The
    // sort is stable, so with equal dates the person later in the list wins.
    std::stable_sort(sorted.begin(), sorted.end(), [newestWins](const QKPersonRef& a, const QKPersonRef& b) {
        const QDateTime da = a->valueForProperty(QKModificationDateProperty).toDateTime();
        const QDateTime db = b->valueForProperty(QKModificationDateProperty).toDateTime();
        return newestWins ? da < db : db < da;
    });
    auto merged = qkRecordCast<QKPerson>(sorted.front()->newDuplicate());
    for (qsizetype i = 1; i < sorted.size(); ++i)
        qkMergeWithOverridingRecord(*merged, *sorted[i]);
    return merged;
}

bool LWContactMerge::keepOnly(
    QKLibrary& library, const QList<QKPersonRef>& people, const QKPersonRef& kept, platform::Error* error)
{
    for (const QKPersonRef& person : people) {
        if (person->uniqueId() != kept->uniqueId())
            library.removeRecord(person);
    }
    return library.save(error);
}

QKPersonRef LWContactMerge::merge(
    QKLibrary& library, const QList<QKPersonRef>& people, bool newestWins, platform::Error* error)
{
    const QKPersonRef merged = mergedPerson(people, newestWins);
    if (!merged)
        return nullptr;
    // newDuplicate copied the first person's file links; the set's links are gathered below instead.
    for (const QKRecordRef& child : merged->children())
        merged->removeChild(child);
    library.addRecord(merged);
    QStringList groups;
    QStringList links;
    for (const QKPersonRef& person : people) {
        // Groups are looked up by the ids of the originals, which is why those are removed only
        // after this loop. A group holding two of them is noted in groups the first time, so the
        // merged person joins it once.
        for (const QKRecordRef& holder :
            library.recordsHavingMember(person->uniqueId(), QKGroup::membersRelation())) {
            const auto group = qkRecordCast<QKGroup>(holder);
            if (group && !groups.contains(group->uniqueId())) {
                groups.append(group->uniqueId());
                group->addMember(merged);
                library.updateRecord(group);
            }
        }
        for (const QKRecordRef& record : qkFileAttachmentsOfPerson(*person)) {
            const QString url = qkRecordCast<QKPersonFileAttachment>(record)->URL();
            if (links.contains(url))
                continue;
            links.append(url);
            auto link = std::make_shared<QKPersonFileAttachment>();
            link->setURL(url);
            library.addRecord(link);
            merged->addChild(link);
        }
    }
    for (const QKPersonRef& person : people)
        library.removeRecord(person);
    if (!library.save(error))
        return nullptr;
    return merged;
}

/*
 * Runs one pass over the downloaded events and one over the tasks, each looking its activities up
 * in a UID index of the whole library and striking what it finds from a list of leftovers. Only
 * after both passes are the leftovers taken out of the stored calendar and, for a kind that fell
 * back to a full replace, the rest of the downloaded activities moved in. The index and the
 * leftover lists have to be taken before the first pass, because the passes move records between
 * the calendars. Last come the title, the notes, the read-only mark and the refresh date.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarSubscribedCalendarMerge.h"

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKCalendarImporter.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QHash>

namespace {

enum class MergeKind { Events, Tasks };

// The library's events and tasks by UID, built once so that matching is one
// lookup per downloaded activity (the library's own search walks them all).
class MergeUIDIndex {
public:
    // Events go in before tasks and the first record with a UID keeps it, so a task sharing an
    // event's UID is not indexed.
    explicit MergeUIDIndex(QKLibrary& library)
    {
        for (const QKRecordList& list : { library.calendarEvents(), library.calendarTasks() }) {
            for (const QKRecordRef& record : list) {
                const QString uid = record->valueForProperty(QKDMCalendarVCalUIDProperty).toString();
                // In iCalendar a changed occurrence carries the UID of its series plus a
                // recurrence id; it is left out so that it cannot stand in for the series.
                if (!uid.isEmpty() && !record->valueForProperty(QStringLiteral("recurrenceId")).isValid()
                    && !_records.contains(uid))
                    _records.insert(uid, record);
            }
        }
    }
    // Gives a null reference for an unknown UID, which mergeKind takes as a new activity.
    QKRecordRef find(const QString& uid) const { return _records.value(uid); }

private:
    QHash<QString, QKRecordRef> _records;
};

bool activityHasNoUID(const QKRecord& activity)
{
    // An activity marked as having a generated UID counts as having none, even though its UID
    // property is filled.
    return activity.valueForProperty(QKVCalGeneratedUIDKey).toBool()
        || activity.valueForProperty(QKDMCalendarVCalUIDProperty).toString().isEmpty();
}

bool activityIsComplete(const QKRecord& record, MergeKind kind)
{
    if (kind == MergeKind::Tasks)
        return true;
    const auto* activity = dynamic_cast<const QKCalendarActivity*>(&record);
    return activity && !activity->summary().isEmpty() && activity->startDate().isValid()
        && activity->endDate().isValid();
}

bool activityChanged(const QKRecord& stored, const QKRecord& downloaded)
{
    const QVariant storedVersion = stored.valueForProperty(QKCalendarSequenceProperty);
    const QVariant downloadedVersion = downloaded.valueForProperty(QKCalendarSequenceProperty);
    // toInt gives 0 for a missing sequence, so validity is compared too: a stored sequence of 0
    // against a download without one counts as changed.
    if (storedVersion.toInt() != downloadedVersion.toInt()
        || storedVersion.isValid() != downloadedVersion.isValid())
        return true;
    return stored.valueForProperty(QKCalendarSummaryProperty).toString()
        != downloaded.valueForProperty(QKCalendarSummaryProperty).toString();
}

void moveIntoStored(QKLibrary& library, QKDMCalendar& stored, QKDMCalendar& downloaded,
    const QKRecordRef& activity, LWCalendarSubscribedCalendarMerge::Counts& counts)
{
    // The activity leaves the downloaded calendar before it joins the stored one, so that it is
    // not listed as a child of both.
    downloaded.removeChild(activity);
    stored.addChild(activity);
    library.addRecordAndChildren(activity);
    ++counts.added;
}

bool removeRecordFromList(QKRecordList& list, const QKRecordRef& record)
{
    // Compares unique ids, ignoring case, rather than pointers, so another object for the same
    // record is struck too.
    return list.removeIf([&record](const QKRecordRef& item) {
        return item->uniqueId().compare(record->uniqueId(), Qt::CaseInsensitive) == 0;
    }) > 0;
}

// One kind's pass; answers whether it switched to a full replace.
bool mergeKind(MergeKind kind, QKLibrary& library, const MergeUIDIndex& index, QKDMCalendar& stored,
    QKDMCalendar& downloaded, QKRecordList& leftovers, LWCalendarSubscribedCalendarMerge::Counts& counts)
{
    // The loop walks its own copy of the list, since moveIntoStored takes children out of the
    // downloaded calendar meanwhile.
    const QKRecordList snapshot = kind == MergeKind::Events ? downloaded.events() : downloaded.tasks();
    for (const QKRecordRef& activity : snapshot) {
        if (activityHasNoUID(*activity))
            return true;
        const QKRecordRef found
            = index.find(activity->valueForProperty(QKDMCalendarVCalUIDProperty).toString());
        if (!activityIsComplete(*activity, kind))
            continue;
        if (!found) {
            moveIntoStored(library, stored, downloaded, activity, counts);
            continue;
        }
        // A match that sits in another calendar is not among the leftovers, and then nothing is
        // struck.
        removeRecordFromList(leftovers, found);
        const auto* downloadedActivity = dynamic_cast<const QKCalendarActivity*>(activity.get());
        if (downloadedActivity && downloadedActivity->parentRecord())
            continue;
        if (!activityChanged(*found, *activity))
            continue;
        // The index spans the library, so the match may belong to another calendar. It is replaced
        // where it lives, with the stored calendar as fallback when the owner is not a calendar.
        const QKRecordRef owner = found->owner();
        auto* calendar = dynamic_cast<QKDMCalendar*>(owner.get());
        library.replaceExistingActivity(found, activity, calendar ? *calendar : stored, &downloaded);
        ++counts.replaced;
    }
    return false;
}

void finishKind(MergeKind kind, bool fullReplace, QKLibrary& library, QKDMCalendar& stored,
    QKDMCalendar& downloaded, const QKRecordList& leftovers,
    LWCalendarSubscribedCalendarMerge::Counts& counts)
{
    for (const QKRecordRef& leftover : leftovers) {
        const auto* activity = dynamic_cast<const QKCalendarActivity*>(leftover.get());
        // A leftover with a parent record is neither removed here nor counted.
        if (activity && activity->parentRecord())
            continue;
        stored.removeChild(leftover);
        library.removeRecord(leftover);
        ++counts.removed;
    }
    if (!fullReplace)
        return;
    for (const QKRecordRef& activity : kind == MergeKind::Events ? downloaded.events() : downloaded.tasks())
        moveIntoStored(library, stored, downloaded, activity, counts);
}

} // namespace

LWCalendarSubscribedCalendarMerge::Counts LWCalendarSubscribedCalendarMerge::merge(
    QKLibrary& library, QKDMCalendar& stored, QKDMCalendar& downloaded, const QString& feedFileBaseName)
{
    Counts counts;
    // Taken before anything is added, so the lists hold only what was stored before this merge.
    QKRecordList eventLeftovers = stored.events();
    QKRecordList taskLeftovers = stored.tasks();
    stored.setReadOnly(false);
    const MergeUIDIndex index(library);
    const bool fullEvents
        = mergeKind(MergeKind::Events, library, index, stored, downloaded, eventLeftovers, counts);
    const bool fullTasks
        = mergeKind(MergeKind::Tasks, library, index, stored, downloaded, taskLeftovers, counts);
    finishKind(MergeKind::Events, fullEvents, library, stored, downloaded, eventLeftovers, counts);
    finishKind(MergeKind::Tasks, fullTasks, library, stored, downloaded, taskLeftovers, counts);
    // The fallback name goes to the downloaded calendar, and the copy below hands it on to the
    // stored one unless name changes are ignored.
    if (downloaded.valueForProperty(QKVCalUntitledKey).toBool() || downloaded.title().isEmpty())
        downloaded.setTitle(feedFileBaseName);
    if (!(stored.publishSubscribeExcludeMask() & QKVCalIgnoreNameChanges))
        stored.setTitle(downloaded.title());
    stored.setNotes(downloaded.notes());
    stored.setReadOnly(true);
    stored.setPublishSubscribeLastRefreshDate(QDateTime::currentDateTimeUtc());
    // shared_from_this needs a calendar already held by a shared_ptr; one on the stack would throw
    // here.
    library.updateRecord(stored.shared_from_this());
    return counts;
}

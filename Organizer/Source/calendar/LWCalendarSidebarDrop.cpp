// Sidebar drops.
#include "Organizer/Source/calendar/LWCalendarSidebarDrop.h"

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The kind is told by comparing the class name as text, so nothing but that exact name matches,
// and a null record counts as no group.
bool sidebarDropIsGroup(const QKRecordRef& record)
{
    return record && record->className() == QLatin1String("QKDMCalendarGroup");
}

bool sidebarDropIsEvent(const QKRecordRef& record)
{
    return record && record->className() == QLatin1String("QKDMCalendarEvent");
}

} // namespace

// A group target takes precedence: with targetGroup set, targetLibrary is not looked at and a
// record is refused just for being null or a group. One refused record refuses the whole drag, so
// the answer never stands for part of it.
platform::DragOperations LWCalendarSidebarDrop::validateCalendarReorder(
    const QKRecordList& dragged, QKLibrary* targetLibrary, const QKDMCalendarGroupRef& targetGroup)
{
    if (dragged.isEmpty() || (!targetLibrary && !targetGroup))
        return platform::DragOperationNone;
    for (const QKRecordRef& record : dragged) {
        if (!record)
            return platform::DragOperationNone;
        if (targetGroup) {
            if (sidebarDropIsGroup(record))
                return platform::DragOperationNone;
            continue;
        }
        // The cast gives null for a group, so the subscription test concerns calendars alone,
        // while the library test holds for groups too.
        const auto calendar = qkRecordCast<QKDMCalendar>(record);
        if (record->library() != targetLibrary
            || (calendar && calendar->publishSubscribeStatus() == QKDMCalendar::Subscribed))
            return platform::DragOperationNone;
    }
    return platform::DragOperationMove;
}

bool LWCalendarSidebarDrop::acceptCalendarReorder(const QKRecordList& dragged, QKLibrary* targetLibrary,
    const QKDMCalendarGroupRef& targetGroup, int index, platform::Error* error)
{
    QKLibrary* const library = targetGroup ? targetGroup->library() : targetLibrary;
    if (!library)
        return false;
    // This is a working list. The loop edits it, and it is handed back to the group or library in
    // one piece after the loop.
    QKRecordList order = targetGroup ? targetGroup->calendars() : library->topLevelCalendarsAndGroups();
    int i = std::clamp(index, 0, int(order.size()));
    // Each record is taken out of its old place before it goes in at i. With A B C D, index 3 and
    // A dragged, A leaves place 0, i drops to 2, and the result is B C A D. Then i moves to 3, so
    // further records follow in the order they were dragged.
    for (const QKRecordRef& record : dragged) {
        const qsizetype at = order.indexOf(record);
        if (at >= 0) {
            order.removeAt(at);
            if (at < i)
                --i;
        }
        i = std::clamp(i, 0, int(order.size()));
        order.insert(i, record);
        ++i;
        // A dragged group changes its place in the order and nothing else; the membership steps
        // below are for calendars.
        const auto calendar = qkRecordCast<QKDMCalendar>(record);
        if (!calendar)
            continue;
        const QKDMCalendarGroupRef current = calendar->group();
        if (!targetGroup) {
            if (current) {
                current->removeCalendar(calendar);
                library->updateRecord(current);
            }
        } else if (current != targetGroup) {
            // The calendar leaves its old group before it joins the new one, and both groups are
            // marked as updated so that the save below covers them.
            if (current) {
                current->removeCalendar(calendar);
                library->updateRecord(current);
            }
            targetGroup->addCalendar(calendar);
            library->updateRecord(targetGroup);
        }
    }
    // The order is written after the loop, when the dragged calendars already have their new
    // membership.
    if (targetGroup)
        targetGroup->setCalendarOrderUsingCalendars(order);
    else
        library->setCalendarOrderUsingCalendars(order);
    // The order is stored in the records' numbers, staged like membership.
    if (!library->save(error))
        return false;
    // A new order inside a group ends with the save; the push and the sync are asked for when the
    // top-level order changed.
    if (!targetGroup) {
        QKSyncLauncher::sharedLauncher().pushCalendarOrderChangeOnNextSync();
        QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
    }
    return true;
}

platform::DragOperations LWCalendarSidebarDrop::validateActivityDrop(
    const QKRecordList& activities, const QKDMCalendarRef& calendar)
{
    if (!calendar || activities.isEmpty() || calendar->isReadOnly() || !calendar->library()
        || !(calendar->library()->userAccessLevelForCalendar(calendar) & 2))
        return platform::DragOperationNone;
    // One record of another library turns the answer for the whole drop into a copy, although
    // acceptActivityDrop still decides move or duplicate record by record.
    bool copies = false;
    for (const QKRecordRef& record : activities) {
        if (!qkRecordCast<QKCalendarActivity>(record))
            return platform::DragOperationNone;
        const bool isEvent = sidebarDropIsEvent(record);
        // Whatever is not an event is held to be a task, so the calendar must support tasks for
        // it.
        if ((isEvent && !calendar->supportsEvents()) || (!isEvent && !calendar->supportsTasks()))
            return platform::DragOperationNone;
        if (record->library() != calendar->library())
            copies = true;
    }
    return copies ? platform::DragOperationCopy : platform::DragOperationLink;
}

bool LWCalendarSidebarDrop::acceptActivityDrop(
    const QKRecordList& activities, const QKDMCalendarRef& calendar, platform::Error* error)
{
    // Validating again here also ensures that the calendar has a library and that each record
    // casts to an activity, which the loop relies on without checking.
    if (validateActivityDrop(activities, calendar) == platform::DragOperationNone)
        return false;
    QKLibrary* const library = calendar->library();
    for (const QKRecordRef& record : activities) {
        const bool isEvent = sidebarDropIsEvent(record);
        if (record->library() == library) {
            const auto activity = qkRecordCast<QKCalendarActivity>(record);
            // An activity without a calendar skips the removal and is just added to the target.
            if (const QKDMCalendarRef from = activity->calendar()) {
                library->updateRecord(from);
                if (isEvent)
                    from->removeEvent(record);
                else
                    from->removeTask(record);
            }
            if (isEvent)
                calendar->addEvent(record);
            else
                calendar->addTask(record);
            library->updateRecord(calendar);
            library->updateRecord(record);
            record->setRecordWasMoved(true);
        } else {
            // The original stays where it is; the target library receives the duplicate together
            // with its children.
            const QKRecordRef duplicate = record->newDuplicate();
            if (isEvent)
                calendar->addEvent(duplicate);
            else
                calendar->addTask(duplicate);
            library->addRecordAndChildren(duplicate);
        }
    }
    if (!library->save(error))
        return false;
    QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
    return true;
}

bool LWCalendarSidebarDrop::pathsAreCalendarFiles(const QStringList& paths)
{
    // The filter keeps repeated paths, so equal sizes mean that no path was dropped.
    return !paths.isEmpty() && calendarFilePaths(paths).size() == paths.size();
}

QStringList LWCalendarSidebarDrop::calendarFilePaths(const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths) {
        // The suffix is the text after the last dot, so "a.b.ics" passes and "a.ICS" does not.
        if (QFileInfo(path).suffix() == QLatin1String("ics"))
            result.append(path);
    }
    return result;
}

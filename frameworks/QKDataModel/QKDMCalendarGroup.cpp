// Calendar groups.
#include "frameworks/QKDataModel/QKDMCalendarGroup.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <algorithm>

// Keeps a group's title and its membership, which is a relation of calendar ids and not ownership
// of the records. The order of the calendars is not held by the group: it is read from each
// calendar's order property and changed through the library.
QString QKDMCalendarGroup::title() const
{
    return valueForProperty(QKDMCalendarTitleProperty).toString();
}

void QKDMCalendarGroup::setTitle(const QString& title)
{
    setValue(title, QKDMCalendarTitleProperty);
}

QKRecordList QKDMCalendarGroup::calendars() const
{
    QKRecordList members = memberRecords(calendarsRelation());
    // Calendars with an order come first, ascending; those without one compare as equal, and the
    // stable sort leaves them in relation order. Orders 2, none, 1 become 1, 2, none.
    std::stable_sort(members.begin(), members.end(), [](const QKRecordRef& a, const QKRecordRef& b) {
        const QVariant x = a->valueForProperty(QKDMCalendarOrderProperty);
        const QVariant y = b->valueForProperty(QKDMCalendarOrderProperty);
        if (x.isValid() != y.isValid())
            return x.isValid();
        return x.toInt() < y.toInt();
    });
    return members;
}

bool QKDMCalendarGroup::containsCalendar(const QKRecordRef& calendar) const
{
    return calendar && memberIds(calendarsRelation()).contains(calendar->uniqueId(), Qt::CaseInsensitive);
}

// Only the id is recorded, and only for a record of the calendar class; others are ignored.
void QKDMCalendarGroup::addCalendar(const QKRecordRef& calendar)
{
    if (calendar && calendar->className() == QLatin1String("QKDMCalendar"))
        addMemberId(calendarsRelation(), calendar->uniqueId());
}

void QKDMCalendarGroup::removeCalendar(const QKRecordRef& calendar)
{
    if (calendar)
        removeMemberId(calendarsRelation(), calendar->uniqueId());
}

void QKDMCalendarGroup::setCalendarOrderUsingCalendars(const QKRecordList& calendars)
{
    QKLibrary* const library = this->library();
    if (!library)
        return;
    // The group's calendars are numbered right after the group, in the new order.
    QKRecordList sequence;
    // With A, this group, B at the top level and calendars x, y, the sequence becomes A, group, x,
    // y, B. The whole list is passed on, so the items after the group are renumbered too.
    for (const QKRecordRef& item : library->topLevelCalendarsAndGroups()) {
        if (item.get() != this) {
            sequence.append(item);
            continue;
        }
        sequence.append(item);
        for (const QKRecordRef& calendar : calendars)
            sequence.append(calendar);
    }
    library->setCalendarOrderUsingCalendars(sequence);
}

/*
 * Turns what is dropped on a calendar grid into a preview event, a stored event or new attendees.
 * Dragging out keeps the written bytes and their record in process-wide memory, and preview
 * compares the dropped bytes with them to tell a move from a copy. finalizeNewEvent takes an event
 * that no library holds yet, gives it its final start, adds it to a calendar and saves.
 * addDroppedContacts goes another way, changing the stored event or task without a preview.
 */
#include "Organizer/Source/calendar/LWActivityDropMaker.h"

#include "Organizer/Source/calendar/LWActivityGridChanger.h"
#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"
#include "Organizer/Source/calendar/LWCORWCExtensions.h"
#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "platform/appkit/Pasteboard.h"

namespace {

// The record of this process's last drag: its drop moves the record rather than copying the archive.
struct LWDraggedActivity {
    QByteArray payload;
    QKRecordRef record;
};

// One entry for the whole process, created on first use. writeRecord overwrites it and nothing
// here clears it, so it keeps its record after the drag has ended; preview therefore checks the
// record's library before relying on it.
LWDraggedActivity& lastDraggedActivity()
{
    static LWDraggedActivity dragged;
    return dragged;
}

// The dropped records in pasteboard order: each the stored record it was
// copied from when one of the libraries holds it, else the copy itself.
QKRecordList droppedOriginalsOfData(const QByteArray& data, QKLibrary* target)
{
    QList<QKLibrary*> libraries = QKLibraryManager::sharedManager().libraries();
    if (target && !libraries.contains(target))
        libraries.append(target);
    const QKRecordList copies = qkRecordsWithPasteboardData(data);
    const QList<QKPasteboardRecordIdentity> identities = qkRecordIdentitiesWithPasteboardData(data);
    QKRecordList records;
    for (qsizetype index = 0; index < copies.size(); ++index) {
        QKRecordRef record = copies.at(index);
        // Identities pair with copies by position. QList::value answers a default-built identity
        // past the end, so a shorter identity list causes no out-of-range access.
        const QKPasteboardRecordIdentity identity = identities.value(index);
        for (QKLibrary* library : std::as_const(libraries)) {
            if (identity.persistentLibraryID.isEmpty()
                || library->persistentLibraryID() != identity.persistentLibraryID)
                continue;
            // The class is compared as well as the id, so a stored record of another kind does not
            // replace the copy.
            if (QKRecordRef stored = library->recordWithUniqueId(identity.uniqueId);
                stored && stored->className() == record->className())
                record = stored;
            // The first library with the right ID settles the search, even when it no longer holds
            // the record; the copy is then kept.
            break;
        }
        records.append(record);
    }
    return records;
}

QList<std::shared_ptr<QKPerson>> droppedContactsOfData(const QByteArray& data, QKLibrary* target)
{
    QList<std::shared_ptr<QKPerson>> contacts;
    for (const QKRecordRef& record : droppedOriginalsOfData(data, target)) {
        if (auto contact = qkRecordCast<QKPerson>(record))
            contacts.append(contact);
    }
    return contacts;
}

// A preview event remembers the calendar it goes to (its task's) until the drop is completed.
std::shared_ptr<QKDMCalendar> droppedEventCalendar(const QKRecord& event, QKLibrary* fallback)
{
    if (event.ownerId().isEmpty())
        return nullptr;
    QList<QKLibrary*> libraries = QKLibraryManager::sharedManager().libraries();
    if (fallback && !libraries.contains(fallback))
        libraries.append(fallback);
    for (QKLibrary* library : std::as_const(libraries)) {
        if (auto calendar = qkRecordCast<QKDMCalendar>(library->recordWithUniqueId(event.ownerId())))
            return calendar;
    }
    return nullptr;
}

// An attendee for the contact, named and addressed as the contact is; linked
// to it when the contact is a stored one.
std::shared_ptr<QKCalendarAttendee> attendeeForDroppedContact(const std::shared_ptr<QKPerson>& contact)
{
    auto attendee = std::make_shared<QKCalendarAttendee>();
    attendee->setCommonName(contact->fullName());
    const QKMultiValue emails = contact->valueForProperty(QKEmailAddressesProperty).value<QKMultiValue>();
    // The first address is the one used; a contact without any leaves the attendee's address
    // unset.
    if (emails.count() > 0)
        attendee->setEmailAddress(emails.valueAtIndex(0).toString());
    if (contact->library())
        attendee->setLocalRecord(contact);
    return attendee;
}

// Builds the meeting in memory. A calendar that is missing, not writable or takes no events gives
// the default result. The calendar serves for this check and for finding stored contacts; it is
// not recorded on the event, so finalizeNewEvent must be given it as the selected calendar.
QKCalendarDropValidation meetingOfDroppedContacts(const QByteArray& data, const QDateTime& dropDate,
    bool allDay, const std::shared_ptr<QKDMCalendar>& calendar)
{
    QKCalendarDropValidation result;
    if (!calendar || !lwCalendarIsWritable(calendar) || !calendar->supportsEvents())
        return result;
    const QList<std::shared_ptr<QKPerson>> contacts = droppedContactsOfData(data, calendar->library());
    QStringList names;
    for (const auto& contact : contacts)
        names.append(contact->fullName());
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setAllDay(allDay);
    // With a drop at 15:30 on 4 May, an all-day meeting runs from midnight of 4 May to midnight of
    // 5 May, a timed one from 15:30 to 16:30. The drop's own time zone decides which midnight.
    const QDateTime start = allDay ? dropDate.date().startOfDay(dropDate.timeZone()) : dropDate;
    event->setStartDate(start);
    event->setEndDate(allDay ? start.addDays(1) : start.addSecs(3600));
    event->setSummary(LWActivityGridChanger::meetingSummary(names));
    for (const auto& contact : contacts)
        event->addAttendee(attendeeForDroppedContact(contact));
    result.event = event;
    result.operation = platform::DragOperationCopy;
    result.isNew = true;
    return result;
}

} // namespace

bool LWActivityDropMaker::writeRecord(
    const QKRecordRef& record, bool asEvent, platform::Pasteboard& pasteboard)
{
    const QString kind = asEvent ? QStringLiteral("QKDMCalendarEvent") : QStringLiteral("QKDMCalendarTask");
    // The kind is checked before the pasteboard is touched, so a refused record leaves both its
    // contents and the remembered drag alone.
    if (!record || record->className() != kind)
        return false;
    const QString type = asEvent ? QKDMCalendarEventPboardType : QKDMCalendarTaskPboardType;
    pasteboard.declareTypes({ type });
    const QByteArray payload = qkPasteboardDataWithRecords({ record });
    // The same bytes go into memory and onto the pasteboard; serializing a second time could give
    // different bytes and break the comparison in preview.
    lastDraggedActivity() = { payload, record };
    return pasteboard.setData(payload, type);
}

QKCalendarDropValidation LWActivityDropMaker::preview(const QMimeData& data, const QDateTime& dropDate,
    bool allDay, const std::shared_ptr<QKDMCalendar>& meetingCalendar)
{
    QKCalendarDropValidation result;
    const platform::Pasteboard dropped(data);
    const QString type = dropped.availableTypeFromArray(
        { QKDMCalendarEventPboardType, QKDMCalendarTaskPboardType, QKPersonPboardType });
    if (type == QKPersonPboardType)
        return meetingOfDroppedContacts(dropped.dataForType(type), dropDate, allDay, meetingCalendar);
    const LWDraggedActivity& dragged = lastDraggedActivity();
    // Three things make a move: a remembered record, a library that still holds it, and identical
    // bytes. Otherwise the event is treated as a copy below.
    if (type == QKDMCalendarEventPboardType && dragged.record && dragged.record->library()
        && dropped.dataForType(type) == dragged.payload) {
        // An event of ours moves: the preview is a copy of it, placed at the drop.
        const auto moved = qkRecordCast<QKCalendarActivity>(dragged.record->copy());
        // Placement changes the copy, so the stored event keeps its dates while the preview is
        // shown.
        LWActivityGridChanger::placeDroppedEvent(*moved, dropDate, allDay);
        result.event = moved;
        result.operation = platform::DragOperationMove;
        return result;
    }
    if (type == QKDMCalendarEventPboardType) {
        // Each matching event replaces the previous result, so a drop of several shows the last
        // one.
        for (const QKRecordRef& record : qkRecordsWithPasteboardData(dropped.dataForType(type))) {
            const auto event = qkRecordCast<QKCalendarActivity>(record);
            if (!event || event->className() != QLatin1String("QKDMCalendarEvent"))
                continue;
            LWActivityGridChanger::placeDroppedEvent(*event, dropDate, allDay);
            result.event = event;
        }
    } else if (type == QKDMCalendarTaskPboardType) {
        QKLibrary* target = meetingCalendar ? meetingCalendar->library() : nullptr;
        for (const QKRecordRef& record : droppedOriginalsOfData(dropped.dataForType(type), target)) {
            const auto task = qkRecordCast<QKCalendarActivity>(record);
            if (!task || task->className() != QLatin1String("QKDMCalendarTask"))
                continue;
            auto event = std::make_shared<QKDMCalendarEvent>();
            event->setAllDay(allDay);
            event->setStartDate(dropDate);
            event->setEndDate(allDay ? dropDate.addDays(1) : dropDate.addSecs(3600));
            event->setSummary(task->summary());
            event->setPriority(task->priority());
            event->setValue(task->valueForProperty(QKCalendarTaskDescriptionProperty),
                QKCalendarEventDescriptionProperty);
            event->setValue(task->valueForProperty(QKCalendarURLProperty), QKCalendarURLProperty);
            // The event goes to the task's calendar, when the user may write to it.
            if (const auto calendar = task->calendar(); calendar && lwCalendarIsWritable(calendar))
                event->setOwnerId(calendar->uniqueId());
            result.event = event;
        }
    }
    // Reached without an event when the type is unknown or no record was of the expected kind; the
    // drop is then refused.
    if (!result.event) {
        result.operation = platform::DragOperationNone;
        return result;
    }
    result.operation = platform::DragOperationCopy;
    result.isNew = true;
    return result;
}

// The calendar is chosen first, then the event is placed, added and saved. An event that already
// has a library is refused, which keeps a stored event from being added again.
bool LWActivityDropMaker::finalizeNewEvent(const QKCalendarActivityRef& event, const QDateTime& newStartDate,
    const std::shared_ptr<QKDMCalendar>& selectedCalendar, QWidget* window)
{
    // The owner id that preview writes for a dropped task wins over the selected calendar, which
    // is the fallback.
    std::shared_ptr<QKDMCalendar> calendar = event && !event->library()
        ? droppedEventCalendar(*event, selectedCalendar ? selectedCalendar->library() : nullptr)
        : nullptr;
    if (!calendar)
        calendar = selectedCalendar;
    QKLibrary* library = calendar ? calendar->library() : nullptr;
    if (!event || !library || event->library())
        return false;
    const QDateTime start = event->startDate();
    const QDateTime end = event->endDate();
    // An all-day event starts at the drop day's midnight, wherever on the day it fell.
    const QDateTime newStart
        = event->isAllDay() ? newStartDate.date().startOfDay(newStartDate.timeZone()) : newStartDate;
    event->setStartDate(newStart);
    // All-day length counts calendar days, at least one: 3 May to 5 May dropped on 10 May at 14:00
    // becomes 10 May to 12 May, both at midnight. Timed length counts seconds.
    event->setEndDate(event->isAllDay()
            ? newStart.addDays(std::max<qint64>(1, start.date().daysTo(end.date())))
            : newStart.addSecs(start.secsTo(end)));
    calendar->addEvent(event);
    library->addRecordAndChildren(event);
    return LWActivityLibrarySaver::save(*library, window);
}

bool LWActivityDropMaker::addDroppedContacts(const QMimeData& data, const QKRecordRef& activity)
{
    const auto dropTarget = qkRecordCast<QKCalendarActivity>(activity);
    QKLibrary* library = dropTarget ? dropTarget->library() : nullptr;
    const auto calendar = dropTarget ? dropTarget->calendar() : nullptr;
    if (!library || !calendar || calendar->isReadOnly()
        || !(library->userAccessLevelForCalendar(calendar) & QKAccessMayAddAttendees))
        return false;
    const platform::Pasteboard dropped(data);
    if (!dropped.types().contains(QKPersonPboardType))
        return false;
    // An occurrence shown by the grid stands for its series, which owns the attendees.
    auto record = qkRecordCast<QKCalendarActivity>(library->recordWithUniqueId(dropTarget->uniqueId()));
    if (!record)
        return false;
    QStringList attending;
    for (const QKRecordRef& attendee : record->attendees())
        attending.append(attendee->valueForProperty(QKCalendarAttendeeLocalRecordProperty).toString());
    bool added = false;
    for (const auto& contact : droppedContactsOfData(dropped.dataForType(QKPersonPboardType), library)) {
        // Contacts held by a library can be recognised as attending; a loose copy has no link to
        // compare and is added.
        if (contact->library() && attending.contains(contact->uniqueId()))
            continue;
        // Remembered at once, so that the same contact twice in one drop becomes one attendee.
        if (contact->library())
            attending.append(contact->uniqueId());
        const auto attendee = attendeeForDroppedContact(contact);
        library->addRecord(attendee);
        record->addAttendee(attendee);
        added = true;
    }
    // When everyone dropped already attends, the record is neither updated nor saved, and the
    // answer is false.
    if (!added)
        return false;
    library->updateRecord(record);
    return LWActivityLibrarySaver::saveWithoutSyncRequest(*library);
}

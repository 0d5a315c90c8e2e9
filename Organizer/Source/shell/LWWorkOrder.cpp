// Building and writing work orders.
#include "Organizer/Source/shell/LWWorkOrder.h"

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StandardFolders.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <cerrno>
#include <cstdio>

// Turns contacts and calendar records into property-list dictionaries and writes them as one
// binary work order file. Values are filtered on the way in, so that a kind the order does not
// carry is left out rather than spoiling the encoding. Contact orders hold one dictionary for each
// person, while calendar orders hold one for each event and one for each day a task covers.
// Writing encodes and measures the whole order before touching the disk, then puts the finished
// file in place with a rename. The path uses a fixed name in the temporary folder, so a later
// order replaces an earlier one.
const QString LWWorkOrderFileName = QStringLiteral("QUOMContactsWorkOrder.quomjvwork");

namespace {

// Decides by the exact stored type, not by what a value could convert to. An invalid value, a list
// or a map gives false, and raw bytes pass only where the caller allows them.
bool isWorkOrderScalar(const QVariant& value, bool allowData)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QDateTime:
        return true;
    case QMetaType::QByteArray:
        return allowData;
    default:
        return false;
    }
}

// An address goes as its dictionary of parts ("street", "city", ...): Labelora
// reads no address given as text.
QVariantMap workOrderAddress(const QVariantMap& address)
{
    // Nested values and raw bytes are dropped, and the remaining parts keep their keys.
    QVariantMap parts;
    for (auto it = address.begin(); it != address.end(); ++it)
        if (isWorkOrderScalar(it.value(), false))
            parts.insert(it.key(), it.value());
    return parts;
}

// Keeps one entry for each value, in the same order, even when the value itself cannot be written.
QVariantList workOrderEntries(const QKMultiValue& values)
{
    QVariantList entries;
    // When this index matches no value, every entry is marked as not primary.
    const int primary = values.indexOfPrimaryIdentifier();
    for (int i = 0; i < values.count(); ++i) {
        QVariant value = values.valueAtIndex(i);
        // A URL is not among the accepted scalar types, so it is turned into text before the test.
        if (value.typeId() == QMetaType::QUrl)
            value = value.toUrl().toString();
        QVariantMap entry { { QStringLiteral("Label"), values.labelAtIndex(i) },
            { QStringLiteral("IsPrimaryIdentifier"), i == primary } };
        // A value missing or of no property-list kind leaves the entry without one.
        if (isWorkOrderScalar(value, true))
            entry.insert(QStringLiteral("Value"), value);
        else if (value.typeId() == QMetaType::QVariantMap)
            entry.insert(QStringLiteral("Value"), workOrderAddress(value.toMap()));
        entries.append(entry);
    }
    return entries;
}

// The earliest alarm date still to come; with none to come, the first alarm's.
QDateTime nextAlarmDate(const QKCalendarActivity& activity, const QDateTime& now)
{
    // Decides what a relative alarm counts from: the due date for a task, the start date for other
    // activities.
    const bool isTask = dynamic_cast<const QKDMCalendarTask*>(&activity) != nullptr;
    // Optional, so that a first alarm without a usable date still counts as the first and a later
    // alarm does not take its place.
    std::optional<QDateTime> first;
    QDateTime next;
    for (const QKRecordRef& record : activity.alarms()) {
        const auto* alarm = dynamic_cast<const QKCalendarAlarm*>(record.get());
        if (!alarm)
            continue;
        // Stays invalid when the relativity is neither 0 nor 1, or when a relative alarm has no
        // base date.
        QDateTime date;
        if (alarm->relativity() == 0) {
            date = alarm->triggerDate();
        } else if (alarm->relativity() == 1) {
            const QDateTime base = isTask ? activity.dueDate() : activity.startDate();
            // The duration is in seconds and may be negative: a base of 10:00 with -900 gives
            // 09:45.
            if (base.isValid())
                date = base.addSecs(alarm->triggerDuration());
        }
        if (!first)
            first = date;
        // An alarm due exactly now is not counted as still to come. With now at 12:00 and alarms
        // at 09:00, 15:00 and 13:00, next becomes 15:00 and then 13:00.
        if (date.isValid() && date > now && (!next.isValid() || date < next))
            next = date;
    }
    if (next.isValid())
        return next;
    // May be invalid, either because there are no alarms or because the first has no date; the
    // caller must check before using it.
    return first ? *first : QDateTime();
}

} // namespace

// Copies the person's properties under their own names, then adds the extra keys. Those come after
// the loop, so they win over a property of the same name.
QVariantMap LWWorkOrder::contactDictionary(const QKPerson& person)
{
    QVariantMap contact;
    for (const QString& property : person.properties()) {
        // The picture goes once, as PersonImage: twice, a label order of
        // pictured contacts would pass the size Labelora reads.
        if (property == QKImageDataProperty)
            continue;
        const QVariant value = person.valueForProperty(property);
        // canConvert alone would also accept a type that merely converts to a multi-value;
        // comparing the type id limits this branch to real ones.
        if (value.canConvert<QKMultiValue>() && value.typeId() == qMetaTypeId<QKMultiValue>()) {
            // A multi-value without entries adds no key, so a reader must expect the property to
            // be absent.
            const QVariantList entries = workOrderEntries(value.value<QKMultiValue>());
            if (!entries.isEmpty())
                contact.insert(property, entries);
        } else if (isWorkOrderScalar(value, true)) {
            // Raw bytes are allowed here, unlike in an activity.
            contact.insert(property, value);
        }
    }
    const QByteArray image = person.imageData();
    if (!image.isEmpty())
        contact.insert(QStringLiteral("PersonImage"), image);
    // The keys by which Labelora shows a company by its organization and orders names.
    contact.insert(QStringLiteral("LWFieldIsCompany"), person.isCompany());
    // A missing value converts to 0, so the key is written only for an ordering of 1 or 2.
    const qint64 ordering = person.valueForProperty(QKNameOrderingProperty).toLongLong();
    if (ordering == 1 || ordering == 2)
        contact.insert(QStringLiteral("LWFieldNameOrdering"), ordering);
    return contact;
}

// Keeps the order of the list. A null record or one that is not a person fails the cast and is
// skipped, so the result can hold fewer contacts than the list, or an empty list.
QVariantMap LWWorkOrder::contactOrder(qint64 orderType, const QKRecordList& people)
{
    QVariantList contacts;
    for (const QKRecordRef& record : people) {
        if (const auto* person = dynamic_cast<const QKPerson*>(record.get()))
            contacts.append(contactDictionary(*person));
    }
    return { { QStringLiteral("Version"), qint64(1) }, { QStringLiteral("OrderType"), orderType },
        { QStringLiteral("Contacts"), contacts } };
}

// Copies the plain properties of any record, and adds calendar, alarm and attendee details when
// the record is a calendar activity. The time is passed in, so all entries of one order can be
// judged against the same moment.
QVariantMap LWWorkOrder::activityDictionary(const QKRecord& record, const QDateTime& now)
{
    QVariantMap entry;
    for (const QString& property : record.properties()) {
        const QVariant value = record.valueForProperty(property);
        // Raw bytes are refused here, and lists and multi-values are dropped with them.
        if (isWorkOrderScalar(value, false))
            entry.insert(property, value);
    }
    const auto* activity = dynamic_cast<const QKCalendarActivity*>(&record);
    if (!activity)
        return entry;
    if (const std::shared_ptr<QKDMCalendar> calendar = activity->calendar()) {
        entry.insert(QStringLiteral("RecordsCalendarTitle"), calendar->title());
        entry.insert(QStringLiteral("RecordsCalendarColor"), calendar->colorString());
    } else {
        // Without a calendar both keys are still written, as empty text, so an activity's entry
        // always has them.
        entry.insert(QStringLiteral("RecordsCalendarTitle"), QString());
        entry.insert(QStringLiteral("RecordsCalendarColor"), QString());
    }
    const QDateTime alarm = nextAlarmDate(*activity, now);
    // The key is absent when no usable date was found, but it can hold a past date when no alarm
    // is still to come.
    if (alarm.isValid())
        entry.insert(QStringLiteral("NextAlarmDate"), alarm);
    const QKRecordList attendees = activity->attendees();
    // The key is left out when there are no attendees; attendees without a common name give a
    // shorter or even empty list.
    if (!attendees.isEmpty()) {
        QVariantList names;
        for (const QKRecordRef& attendee : attendees) {
            const auto* person = dynamic_cast<const QKCalendarPersonRecord*>(attendee.get());
            if (person && !person->commonName().isEmpty())
                names.append(person->commonName());
        }
        entry.insert(QStringLiteral("AttendeeNames"), names);
    }
    return entry;
}

// Events go in once, whatever the date range. A task is repeated for each day from its start to
// the end of its span, cut to the range. For a range from 1 May 00:00 to 7 May 23:59, a task from
// 29 April to 3 May 12:00 gives three copies, for 1, 2 and 3 May.
QVariantMap LWWorkOrder::calendarOrder(qint64 orderType, const QKRecordList& eventsAndTasks,
    const QDateTime& startDate, const QDateTime& endDate, const QDateTime& now)
{
    QVariantList events;
    QVariantList tasks;
    for (const QKRecordRef& record : eventsAndTasks) {
        if (dynamic_cast<const QKDMCalendarEvent*>(record.get())) {
            events.append(activityDictionary(*record, now));
            continue;
        }
        const auto* task = dynamic_cast<const QKDMCalendarTask*>(record.get());
        if (!task)
            continue;
        // Worked out once for each task, so its daily copies differ only in CalendarStartDate.
        const QVariantMap entry = activityDictionary(*task, now);
        QDateTime day = task->startDate();
        // The range start stands in for a missing start date and also cuts off days before the
        // range.
        if (!day.isValid() || (startDate.isValid() && startDate > day))
            day = startDate;
        QDateTime last = task->spanEnd();
        // The range end does the same for the end of the span.
        if (!last.isValid() || (endDate.isValid() && endDate < last))
            last = endDate;
        // A task with an open end on either side, after the range has been applied, has no days to
        // count and is left out.
        if (!day.isValid() || !last.isValid())
            continue;
        // By calendar days: a day across a change of daylight saving time is
        // not 86,400 seconds long, and each copy must land on its own day.
        day = day.toLocalTime();
        // A task that lies wholly outside the range has its first day after its last, so the loop
        // does not run.
        for (; day <= last; day = day.addDays(1)) {
            QVariantMap copy = entry;
            // Replaces the task's own start date if the copied properties had one under this key.
            copy.insert(QStringLiteral("CalendarStartDate"), day);
            tasks.append(copy);
        }
    }
    return { { QStringLiteral("Version"), qint64(1) }, { QStringLiteral("OrderType"), orderType },
        { QStringLiteral("Events"), events }, { QStringLiteral("Tasks"), tasks } };
}

// An empty result means that there is no temporary folder; the error object is handed to that
// call.
QString LWWorkOrder::workOrderPath(platform::Error* error)
{
    const QString folder = platform::temporaryFolder(error);
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(LWWorkOrderFileName);
}

// Returns true only once the complete file is at the path. A failure before the rename leaves a
// previous file there as it was.
bool LWWorkOrder::writeToPath(const QVariantMap& order, const QString& path, platform::Error* error)
{
    // A local error makes an encoding failure visible even when the caller passed no error object.
    platform::Error encodeError;
    const QByteArray data
        = platform::dataFromPropertyList(order, platform::PropertyListFormat::Binary, &encodeError);
    if (!encodeError.isNull()) {
        platform::setError(error, encodeError);
        return false;
    }
    // Labelora reads no larger work order.
    if (data.size() > platform::MaximumPropertyListFileSize) {
        platform::setError(error,
            platform::posixError(
                EFBIG, QStringLiteral("The work order is too large to be handed to Labelora."), path));
        return false;
    }
    // The temporary file sits beside the target because rename() cannot cross file systems, and a
    // reader then never meets a half-written order at the path.
    const QString temporary = platform::siblingTemporaryPath(path, QStringLiteral("work"));
    if (!platform::writeNewFile(temporary, data, error))
        return false;
    // rename() replaces the entry at path itself, a link included.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        // Saved at once, since removing the temporary file may change errno.
        const int code = errno;
        QFile::remove(temporary);
        platform::setError(error, platform::posixError(code, path));
        return false;
    }
    return true;
}

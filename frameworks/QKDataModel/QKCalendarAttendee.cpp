// Attendees of events and tasks.
#include "frameworks/QKDataModel/QKCalendarAttendee.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"

QString QKCalendarAttendee::commonName() const
{
    return valueForProperty(QKCalendarAttendeeCommonNameProperty).toString();
}

QString QKCalendarAttendee::emailAddress() const
{
    return valueForProperty(QKCalendarAttendeeEmailProperty).toString();
}

std::shared_ptr<QKPerson> QKCalendarAttendee::localRecord() const
{
    const QString id = valueForProperty(QKCalendarAttendeeLocalRecordProperty).toString();
    return library() && !id.isEmpty() ? qkRecordCast<QKPerson>(library()->recordWithUniqueId(id)) : nullptr;
}

void QKCalendarAttendee::setLocalRecord(const std::shared_ptr<QKPerson>& person)
{
    setValue(person ? QVariant(person->uniqueId()) : QVariant(), QKCalendarAttendeeLocalRecordProperty);
}

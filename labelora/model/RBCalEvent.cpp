/*
 * Converts between plain names and the store's attendees: reading keeps only commonName, and
 * writing replaces the list with attendees whose second field is empty.
 */
#include "labelora/model/RBCalEvent.h"

QStringList RBCalEvent::attendees() const
{
    QStringList names;
    for (const platform::CalAttendee& attendee : platform::CalEvent::attendees())
        names.append(attendee.commonName);
    return names;
}

void RBCalEvent::setAttendees(const QStringList& names)
{
    QList<platform::CalAttendee> attendees;
    for (const QString& name : names)
        attendees.append({ name, QString() });
    platform::CalEvent::setAttendees(attendees);
}

// Attendees and organizers of events and tasks.
#include "frameworks/QKDataModel/QKCalendarAttendee.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"

namespace {

// Translates between the numbers that callers use for role, status and user type and the iCalendar
// words that the record stores. Each getter passes the stored value and its word list to
// numberOfWord(), and each setter goes the other way through wordOfNumber(). The position of a
// word in its list is its number, so the lists must keep their order. The remaining accessors read
// and write plain properties, with empty texts and lists stored as an invalid QVariant. The
// contact is held by its id alone and looked up in the library when asked for.
int numberOfWord(const QVariant& value, const QStringList& words)
{
    // A value that is not text is a number kept by wordOfNumber() and is returned as it is; an
    // unset property reads as 0.
    if (value.typeId() != QMetaType::QString)
        return value.isValid() ? value.toInt() : 0;
    // Stored words match in either case: "accepted" in the status list gives 1. A word outside the
    // list gives 0, the same as an unset property.
    const qsizetype index = words.indexOf(value.toString().toUpper());
    return index >= 0 ? int(index) : 0;
}

QVariant wordOfNumber(int number, const QStringList& words)
{
    // With the status list, 2 becomes "DECLINED". 9 is past the end and stays the number 9, which
    // numberOfWord() reads back as 9.
    return number >= 0 && number < words.size() ? QVariant(words.at(number)) : QVariant(number);
}

const QStringList& roleWords()
{
    static const QStringList words { "CHAIR", "REQ-PARTICIPANT", "OPT-PARTICIPANT", "NON-PARTICIPANT" };
    return words;
}

const QStringList& statusWords()
{
    // The exporter writes these words into the PARTSTAT parameter as stored, so they must keep
    // their iCalendar spelling.
    static const QStringList words { "NEEDS-ACTION", "ACCEPTED", "DECLINED", "TENTATIVE", "DELEGATED",
        "IN-PROCESS", "COMPLETED" };
    return words;
}

const QStringList& userTypeWords()
{
    static const QStringList words { "INDIVIDUAL", "GROUP", "RESOURCE", "ROOM", "UNKNOWN" };
    return words;
}

QVariant textOrNothing(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

QString QKCalendarPersonRecord::commonName() const
{
    return valueForProperty(QKCalendarAttendeeCommonNameProperty).toString();
}

void QKCalendarPersonRecord::setCommonName(const QString& name)
{
    setValue(textOrNothing(name), QKCalendarAttendeeCommonNameProperty);
}

QString QKCalendarPersonRecord::emailAddress() const
{
    return valueForProperty(QKCalendarAttendeeEmailProperty).toString();
}

void QKCalendarPersonRecord::setEmailAddress(const QString& address)
{
    setValue(textOrNothing(address), QKCalendarAttendeeEmailProperty);
}

QString QKCalendarPersonRecord::URL() const
{
    return valueForProperty(QKCalendarAttendeeURLProperty).toString();
}

void QKCalendarPersonRecord::setURL(const QString& url)
{
    setValue(textOrNothing(url), QKCalendarAttendeeURLProperty);
}

std::shared_ptr<QKPerson> QKCalendarPersonRecord::localRecord() const
{
    const QString id = valueForProperty(QKCalendarAttendeeLocalRecordProperty).toString();
    // Null when this record is in no library or has no id stored, so callers must test the result.
    return library() && !id.isEmpty() ? qkRecordCast<QKPerson>(library()->recordWithUniqueId(id)) : nullptr;
}

void QKCalendarPersonRecord::setLocalRecord(const std::shared_ptr<QKPerson>& person)
{
    setValue(person ? QVariant(person->uniqueId()) : QVariant(), QKCalendarAttendeeLocalRecordProperty);
}

int QKCalendarAttendee::role() const
{
    return numberOfWord(valueForProperty(QKCalendarAttendeeRoleProperty), roleWords());
}

void QKCalendarAttendee::setRole(int role)
{
    setValue(wordOfNumber(role, roleWords()), QKCalendarAttendeeRoleProperty);
}

int QKCalendarAttendee::status() const
{
    return numberOfWord(valueForProperty(QKCalendarAttendeeStatusProperty), statusWords());
}

void QKCalendarAttendee::setStatus(int status)
{
    setValue(wordOfNumber(status, statusWords()), QKCalendarAttendeeStatusProperty);
}

int QKCalendarAttendee::userType() const
{
    return numberOfWord(valueForProperty(QKCalendarAttendeeUserTypeProperty), userTypeWords());
}

void QKCalendarAttendee::setUserType(int type)
{
    setValue(wordOfNumber(type, userTypeWords()), QKCalendarAttendeeUserTypeProperty);
}

bool QKCalendarAttendee::requiresRSVP() const
{
    return valueForProperty(QKCalendarAttendeeRSVPProperty).toBool();
}

void QKCalendarAttendee::setRequiresRSVP(bool required)
{
    // Unlike the other setters, this one stores false too. The exporter writes RSVP=FALSE for a
    // stored false and leaves the parameter out when nothing is stored.
    setValue(required, QKCalendarAttendeeRSVPProperty);
}

QStringList QKCalendarAttendee::delegatedFromEmailAddresses() const
{
    return valueForProperty(QKCalendarAttendeeDelegatedFromProperty).toStringList();
}

void QKCalendarAttendee::setDelegatedFromEmailAddresses(const QStringList& addresses)
{
    setValue(addresses.isEmpty() ? QVariant() : QVariant(addresses), QKCalendarAttendeeDelegatedFromProperty);
}

QStringList QKCalendarAttendee::delegatedToEmailAddresses() const
{
    return valueForProperty(QKCalendarAttendeeDelegatedToProperty).toStringList();
}

void QKCalendarAttendee::setDelegatedToEmailAddresses(const QStringList& addresses)
{
    setValue(addresses.isEmpty() ? QVariant() : QVariant(addresses), QKCalendarAttendeeDelegatedToProperty);
}

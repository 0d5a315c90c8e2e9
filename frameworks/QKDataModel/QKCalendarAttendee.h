// An attendee of an event or task, with the contact it stands for. Role,
// status and user type are kept as their iCalendar words and read as numbers
// (a number without a word is kept as the number).
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QStringList>

class QKPerson;

// What attendees and organizers share: a name, an address and the contact.
class QKCalendarPersonRecord : public QKRecord {
public:
    QString commonName() const;
    void setCommonName(const QString& name);
    QString emailAddress() const;
    void setEmailAddress(const QString& address);
    // The directory entry.
    QString URL() const;
    void setURL(const QString& url);
    // The person of the same library that the attendee is, or null.
    std::shared_ptr<QKPerson> localRecord() const;
    void setLocalRecord(const std::shared_ptr<QKPerson>& person);

protected:
    QKCalendarPersonRecord(QString className, QString uniqueId)
        : QKRecord(std::move(className), std::move(uniqueId))
    {
    }
};

class QKCalendarAttendee : public QKCalendarPersonRecord {
public:
    explicit QKCalendarAttendee(QString uniqueId = {})
        : QKCalendarPersonRecord(QStringLiteral("QKCalendarAttendee"), std::move(uniqueId))
    {
    }

    // 0 chair, 1 required, 2 optional, 3 non-participant.
    int role() const;
    void setRole(int role);
    // 0 needs action, 1 accepted, 2 declined, 3 tentative, 4 delegated, 5 in process, 6 completed.
    int status() const;
    void setStatus(int status);
    // 0 individual, 1 group, 2 resource, 3 room, 4 unknown.
    int userType() const;
    void setUserType(int type);
    bool requiresRSVP() const;
    void setRequiresRSVP(bool required);
    QStringList delegatedFromEmailAddresses() const;
    void setDelegatedFromEmailAddresses(const QStringList& addresses);
    QStringList delegatedToEmailAddresses() const;
    void setDelegatedToEmailAddresses(const QStringList& addresses);
};

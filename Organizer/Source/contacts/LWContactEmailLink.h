// The "mailto:" address that writes to people: each one's primary e-mail
// address, percent-encoded so that no address can add a header or a second
// recipient, followed by ",%20" unless it is the last person.
#pragma once

#include "frameworks/QKDataModel/QKPerson.h"

#include <QUrl>

class LWContactEmailLink {
public:
    // Empty when none of the people has an address.
    static QUrl mailtoURLForPeople(const QKRecordList& people);
};

/*
 * Builds one encoded "mailto:" address from the people's primary e-mail addresses, passing over
 * people who have none.
 */
#include "Organizer/Source/contacts/LWContactEmailLink.h"

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKProperties.h"

QUrl LWContactEmailLink::mailtoURLForPeople(const QKRecordList& people)
{
    QByteArray address = "mailto:";
    for (qsizetype i = 0; i < people.size(); ++i) {
        const QKMultiValue emails
            = people[i]->valueForProperty(QKEmailAddressesProperty).value<QKMultiValue>();
        if (emails.isEmpty())
            continue;
        // "@" and "+" stay as they are; a comma inside an address becomes %2C, so it cannot
        // separate recipients.
        address += QUrl::toPercentEncoding(emails.valueForPrimaryIdentifier().toString().trimmed(), "@+");
        if (i + 1 < people.size())
            address += ",%20";
    }
    // "mailto:" alone is 7 characters long.
    if (address.size() <= 7)
        return {};
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

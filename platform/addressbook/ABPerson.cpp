// The properties a person has and their types.
#include "platform/addressbook/ABPerson.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/Uuid.h"

#include <algorithm>

namespace platform {

namespace {

// Fixes which properties a person can hold and of what type, in one table shared by every person.
// Both constructors end by handing that table to ABRecord, which checks each name and value
// against it when a property is set. The static queries read the same table, so they need no
// person at hand.
const QHash<QString, ABPropertyType>& personPropertyTypes()
{
    // Records keep a reference to this table rather than a copy, so it has to be one static
    // object; a table built for each call would leave them with a dangling reference.
    static const QHash<QString, ABPropertyType> types {
        { kABUIDProperty, kABStringProperty },
        { kABCreationDateProperty, kABDateProperty },
        { kABModificationDateProperty, kABDateProperty },
        { kABFirstNameProperty, kABStringProperty },
        { kABLastNameProperty, kABStringProperty },
        { kABFirstNamePhoneticProperty, kABStringProperty },
        { kABLastNamePhoneticProperty, kABStringProperty },
        { kABMiddleNameProperty, kABStringProperty },
        { kABMiddleNamePhoneticProperty, kABStringProperty },
        { kABTitleProperty, kABStringProperty },
        { kABSuffixProperty, kABStringProperty },
        { kABNicknameProperty, kABStringProperty },
        { kABMaidenNameProperty, kABStringProperty },
        { kABBirthdayProperty, kABDateProperty },
        { kABOrganizationProperty, kABStringProperty },
        { kABJobTitleProperty, kABStringProperty },
        { kABDepartmentProperty, kABStringProperty },
        { kABHomePageProperty, kABStringProperty },
        { kABNoteProperty, kABStringProperty },
        { kABPersonFlags, kABIntegerProperty },
        { kABURLsProperty, kABMultiStringProperty },
        { kABEmailProperty, kABMultiStringProperty },
        { kABPhoneProperty, kABMultiStringProperty },
        { kABAddressProperty, kABMultiDictionaryProperty },
        { kABOtherDatesProperty, kABMultiDateProperty },
        { kABRelatedNamesProperty, kABMultiStringProperty },
        { kABAIMInstantProperty, kABMultiStringProperty },
        { kABICQInstantProperty, kABMultiStringProperty },
        { kABJabberInstantProperty, kABMultiStringProperty },
        { kABMSNInstantProperty, kABMultiStringProperty },
        { kABYahooInstantProperty, kABMultiStringProperty },
    };
    return types;
}

} // namespace

ABPerson::ABPerson()
    : ABPerson(uuidString() + QStringLiteral(":ABPerson"))
{
}

// The id is taken as given and can't be changed afterwards, because ABRecord refuses to set
// kABUIDProperty.
ABPerson::ABPerson(QString uniqueId)
    : ABRecord(std::move(uniqueId), personPropertyTypes())
{
}

ABPropertyType ABPerson::typeOfProperty(const QString& property)
{
    return personPropertyTypes().value(property, kABErrorInProperty);
}

QStringList ABPerson::properties()
{
    QStringList names = personPropertyTypes().keys();
    // A hash yields its keys in no dependable order; sorting gives callers the same list every
    // time.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace platform

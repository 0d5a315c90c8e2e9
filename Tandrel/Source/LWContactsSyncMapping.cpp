// The contacts mapping tables.
#include "Tandrel/Source/LWContactsSyncMapping.h"

#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/sync/SyncChange.h"

// Translates between the organizer's names for contact data and those of the contacts schema, by
// scanning small constant tables from the top. The functions pair up, one per direction, over the
// same rows, so that a change to a row alters push and pull mapping together. The first matching
// row wins, which matters where instant-messaging rows share an entity and a relationship. A name
// without a row gives an empty string, except for labels and types, which fall back to "other" and
// QKLabelOther.
const QString LWContactEntityName = QStringLiteral("com.apple.contacts.Contact");
const QString LWGroupEntityName = QStringLiteral("com.apple.contacts.Group");

namespace {

// Just the property is unique to a row. The five instant-messaging rows have the same entity and
// primary, and differ in property and service alone.
struct MultiValueEntity {
    QString property;
    QString entity;
    QString primary;
    QString service; // instant messaging only
};

// Built on the first call and constant from then on, so pointers to its rows, as
// entityOfProperty() returns them, stay valid.
const QList<MultiValueEntity>& multiValueEntities()
{
    static const QList<MultiValueEntity> table {
        { QKAddressesProperty, "com.apple.contacts.Street Address", "primary street address", {} },
        { QKPhoneNumbersProperty, "com.apple.contacts.Phone Number", "primary phone number", {} },
        { QKOtherDatesProperty, "com.apple.contacts.Date", "primary date", {} },
        { QKEmailAddressesProperty, "com.apple.contacts.Email Address", "primary email address", {} },
        { QKIMAIMProperty, "com.apple.contacts.IM", "primary IM", "aim" },
        { QKIMICQProperty, "com.apple.contacts.IM", "primary IM", "icq" },
        { QKIMJabberProperty, "com.apple.contacts.IM", "primary IM", "jabber" },
        { QKIMMSNProperty, "com.apple.contacts.IM", "primary IM", "msn" },
        { QKIMYahooProperty, "com.apple.contacts.IM", "primary IM", "yahoo" },
        { QKRelatedNamesProperty, "com.apple.contacts.Related Name", "primary related name", {} },
        { QKURLsProperty, "com.apple.contacts.URL", "primary URL", {} },
        { QKCustomFieldProperty, "com.apple.contacts.Custom Field", "primary custom field", {} },
    };
    return table;
}

// Null for a property that isn't multi-valued, scalar ones included; the callers turn that into an
// empty string or false.
const MultiValueEntity* entityOfProperty(const QString& property)
{
    for (const MultiValueEntity& entry : multiValueEntities()) {
        if (entry.property == property)
            return &entry;
    }
    return nullptr;
}

// Read in both directions, so neither column may hold a value twice, or the later row would be
// unreachable one way. QKLabelOther has no row because both lookups reach it as their fallback.
const QList<std::pair<QString, QString>>& labelTypes()
{
    static const QList<std::pair<QString, QString>> table { { QKLabelWork, "work" }, { QKLabelHome, "home" },
        { QKLabelMobile, "mobile" }, { QKLabelHomeFAX, "home fax" }, { QKLabelWorkFAX, "work fax" },
        { QKLabelPager, "pager" }, { QKLabelMain, "main" }, { QKLabelAnniversary, "anniversary" },
        { QKLabelFather, "father" }, { QKLabelMother, "mother" }, { QKLabelParent, "parent" },
        { QKLabelBrother, "brother" }, { QKLabelSister, "sister" }, { QKLabelChild, "child" },
        { QKLabelFriend, "friend" }, { QKLabelSpouse, "spouse" }, { QKLabelPartner, "partner" },
        { QKLabelAssistant, "assistant" }, { QKLabelManager, "manager" }, { QKLabelHomePage, "home page" } };
    return table;
}

} // namespace

// A new row here isn't enough to push a property: changeForRecord() walks personProperties() in
// LWISynchronizerAB.cpp, which has to list it too.
const QList<std::pair<QString, QString>>& lwScalarContactProperties()
{
    static const QList<std::pair<QString, QString>> table { { QKTitleProperty, "title" },
        { QKFirstNameProperty, "first name" }, { QKFirstNamePhoneticProperty, "first name yomi" },
        { QKMiddleNameProperty, "middle name" }, { QKMiddleNamePhoneticProperty, "middle name yomi" },
        { QKLastNameProperty, "last name" }, { QKLastNamePhoneticProperty, "last name yomi" },
        { QKSuffixProperty, "suffix" }, { QKNicknameProperty, "nickname" },
        { QKMaidenNameProperty, "maiden name" }, { QKShortNameProperty, "short name" },
        { QKHobbyProperty, "hobby" }, { QKOrganizationProperty, "company name" },
        { QKOrganizationPhoneticProperty, "company name yomi" }, { QKDepartmentProperty, "department" },
        { QKJobTitleProperty, "job title" }, { QKTickerSymbolProperty, "ticker symbol" },
        { QKNotesProperty, "notes" } };
    return table;
}

// Empty also for sync properties that the contacts engine builds by separate rules, such as
// "birthday", "image" and "display order".
QString lwLocalPropertyForScalar(const QString& syncProperty)
{
    for (const auto& [local, sync] : lwScalarContactProperties()) {
        if (sync == syncProperty)
            return local;
    }
    return {};
}

// The contacts engine takes an empty result as the sign of a single-valued property, so a
// multi-value property without a row would be handled as a scalar.
QString lwSyncEntityForMultiValueProperty(const QString& property)
{
    const MultiValueEntity* entry = entityOfProperty(property);
    return entry ? entry->entity : QString();
}

QString lwMultiValuePropertyForRecord(const QVariantMap& record)
{
    const QString entity = record.value(platform::ISyncRecordEntityNameKey).toString();
    const QString service = record.value(QStringLiteral("service")).toString();
    for (const MultiValueEntity& entry : multiValueEntities()) {
        // A row without a service matches on the entity alone. For "com.apple.contacts.IM" with
        // service "jabber", the aim and icq rows are passed over and QKIMJabberProperty is
        // returned; with a missing or unknown service no row matches.
        if (entry.entity == entity && (entry.service.isEmpty() || entry.service == service))
            return entry.property;
    }
    return {};
}

bool lwIsInstantMessagingProperty(const QString& property)
{
    const MultiValueEntity* entry = entityOfProperty(property);
    return entry && !entry->service.isEmpty();
}

QString lwServiceForInstantMessagingProperty(const QString& property)
{
    const MultiValueEntity* entry = entityOfProperty(property);
    return entry ? entry->service : QString();
}

// The instant-messaging properties all answer "primary IM", so a caller that handles several of
// them has to settle which one fills the relationship.
QString lwContactPrimaryIdentifierRelationship(const QString& property)
{
    const MultiValueEntity* entry = entityOfProperty(property);
    return entry ? entry->primary : QString();
}

QString lwMultiValuePropertyForPrimaryRelationship(const QString& relationship)
{
    // The relationship name doesn't tell the service, so AIM is the fixed answer, independent of
    // the order of the table's rows.
    if (relationship == QLatin1String("primary IM"))
        return QKIMAIMProperty;
    for (const MultiValueEntity& entry : multiValueEntities()) {
        if (entry.primary == relationship)
            return entry.property;
    }
    return {};
}

// A custom label is lost in this result; changeArrayForLabelInMultiValue() sends its text
// separately as "label".
QString lwTypeForLabel(const QString& label)
{
    for (const auto& [known, type] : labelTypes()) {
        if (known == label)
            return type;
    }
    return QStringLiteral("other");
}

// The type "other" and an unknown type both end at QKLabelOther, so the two can't be told apart
// afterwards.
QString lwLabelForMultiValueTypeProperty(const QString& type)
{
    for (const auto& [label, known] : labelTypes()) {
        if (known == type)
            return label;
    }
    return QKLabelOther;
}

const QList<std::pair<QString, QString>>& lwAddressKeys()
{
    static const QList<std::pair<QString, QString>> table { { QKAddressStreetKey, "street" },
        { QKAddressCityKey, "city" }, { QKAddressStateKey, "state" },
        { QKAddressPostalCodeKey, "postal code" }, { QKAddressCountryKey, "country" },
        { QKAddressCountryCodeKey, "country code" } };
    return table;
}

// Empty for fields of an address record that aren't part of the address itself, such as "type",
// "label" and "contact".
QString lwAddressKeyForSyncProperty(const QString& syncProperty)
{
    for (const auto& [key, sync] : lwAddressKeys()) {
        if (sync == syncProperty)
            return key;
    }
    return {};
}

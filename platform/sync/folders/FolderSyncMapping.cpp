// The card mapping of the folder client.
#include "platform/sync/folders/FolderSyncMapping.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABTypedefs.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/SyncSchema.h"

namespace platform {
namespace {

// Translates between address-book persons and the records of the contacts schema, in both
// directions. The constant tables pair local properties, labels and address keys with schema
// names, and the same rows serve reading and writing, so a row added to one of them takes effect
// both ways. A person goes out as one contact record plus one record for each value of its
// multi-value properties. Coming back, changes are applied to the person and entry records to
// single values. folderSyncChanges turns a finished record into the list of changes to push.
const QList<std::pair<QString, QString>>& scalars()
{
    static const QList<std::pair<QString, QString>> table { { kABTitleProperty, "title" },
        { kABFirstNameProperty, "first name" }, { kABFirstNamePhoneticProperty, "first name yomi" },
        { kABMiddleNameProperty, "middle name" }, { kABMiddleNamePhoneticProperty, "middle name yomi" },
        { kABLastNameProperty, "last name" }, { kABLastNamePhoneticProperty, "last name yomi" },
        { kABSuffixProperty, "suffix" }, { kABNicknameProperty, "nickname" },
        { kABMaidenNameProperty, "maiden name" }, { kABOrganizationProperty, "company name" },
        { kABDepartmentProperty, "department" }, { kABJobTitleProperty, "job title" },
        { kABNoteProperty, "notes" } };
    return table;
}

// Ties a local multi-value property to the entity of its records and to the contact's relationship
// that names the primary one. The service is set only for the instant-message properties, which
// share one entity, and must be lower case, because the lookup lowers the record's service before
// comparing.
struct MultiValue {
    QString property;
    QString entity;
    QString primary;
    QString service;
};

// The order of the rows is the order in which folderSyncEntries lists the entries of a person.
const QList<MultiValue>& multiValues()
{
    static const QList<MultiValue> table {
        { kABAddressProperty, "com.apple.contacts.Street Address", "primary street address", {} },
        { kABPhoneProperty, "com.apple.contacts.Phone Number", "primary phone number", {} },
        { kABOtherDatesProperty, "com.apple.contacts.Date", "primary date", {} },
        { kABEmailProperty, "com.apple.contacts.Email Address", "primary email address", {} },
        { kABAIMInstantProperty, "com.apple.contacts.IM", "primary IM", "aim" },
        { kABICQInstantProperty, "com.apple.contacts.IM", "primary IM", "icq" },
        { kABJabberInstantProperty, "com.apple.contacts.IM", "primary IM", "jabber" },
        { kABMSNInstantProperty, "com.apple.contacts.IM", "primary IM", "msn" },
        { kABYahooInstantProperty, "com.apple.contacts.IM", "primary IM", "yahoo" },
        { kABRelatedNamesProperty, "com.apple.contacts.Related Name", "primary related name", {} },
        { kABURLsProperty, "com.apple.contacts.URL", "primary URL", {} },
    };
    return table;
}

// Labels without a row here, kABOtherLabel among them, go out as type "other"; a custom label then
// travels as text in the record's "label".
const QList<std::pair<QString, QString>>& labels()
{
    static const QList<std::pair<QString, QString>> table { { kABWorkLabel, "work" },
        { kABHomeLabel, "home" }, { kABPhoneMobileLabel, "mobile" }, { kABPhoneHomeFAXLabel, "home fax" },
        { kABPhoneWorkFAXLabel, "work fax" }, { kABPhonePagerLabel, "pager" }, { kABPhoneMainLabel, "main" },
        { kABAnniversaryLabel, "anniversary" }, { kABFatherLabel, "father" }, { kABMotherLabel, "mother" },
        { kABParentLabel, "parent" }, { kABBrotherLabel, "brother" }, { kABSisterLabel, "sister" },
        { kABChildLabel, "child" }, { kABFriendLabel, "friend" }, { kABSpouseLabel, "spouse" },
        { kABPartnerLabel, "partner" }, { kABAssistantLabel, "assistant" }, { kABManagerLabel, "manager" },
        { kABHomePageLabel, "home page" } };
    return table;
}

const QList<std::pair<QString, QString>>& addressKeys()
{
    static const QList<std::pair<QString, QString>> table { { kABAddressStreetKey, "street" },
        { kABAddressCityKey, "city" }, { kABAddressStateKey, "state" }, { kABAddressZIPKey, "postal code" },
        { kABAddressCountryKey, "country" }, { kABAddressCountryCodeKey, "country code" } };
    return table;
}

// Leaves empty text out of the record, so a missing field means empty. folderSyncChanges can then
// clear that field if its name is among the cleared ones.
void setText(QVariantMap& record, const QString& name, const QString& text)
{
    if (!text.isEmpty())
        record.insert(name, text);
}

} // namespace

// Names the contact's own fields, without entity name or relationships. The three added at the end
// are not in scalars because they need handling of their own. The list is built once, at the first
// call.
const QStringList& folderSyncContactProperties()
{
    static const QStringList names = [] {
        QStringList list;
        for (const auto& [local, sync] : scalars())
            list.append(sync);
        list.append({ "birthday", "display as company", "image" });
        return list;
    }();
    return names;
}

// Empty or invalid values are left out, except "display as company", which is written for persons
// and companies alike.
QVariantMap folderSyncContactRecord(const ABPerson& person)
{
    QVariantMap record { { ISyncRecordEntityNameKey, QStringLiteral("com.apple.contacts.Contact") } };
    for (const auto& [local, sync] : scalars())
        setText(record, sync, person.valueForProperty(local).toString());
    const QDateTime birthday = person.valueForProperty(kABBirthdayProperty).toDateTime();
    if (birthday.isValid())
        record.insert(QStringLiteral("birthday"), birthday);
    // The flags may hold other bits as well, so only the part under the mask is compared.
    const bool company
        = (person.valueForProperty(kABPersonFlags).toInt() & kABShowAsMask) == kABShowAsCompany;
    record.insert(
        QStringLiteral("display as company"), company ? QStringLiteral("company") : QStringLiteral("person"));
    if (!person.imageData().isEmpty())
        record.insert(QStringLiteral("image"), person.imageData());
    return record;
}

// Makes one record for each value, together with its property and its index there. The index is a
// position, valid only as long as the person's values are not reordered or removed.
QList<FolderSyncEntry> folderSyncEntries(const ABPerson& person, SyncManager& manager)
{
    QList<FolderSyncEntry> entries;
    for (const MultiValue& kind : multiValues()) {
        const ABMultiValue values = person.valueForProperty(kind.property).value<ABMultiValue>();
        const SyncEntity* entity = manager.entity(kind.entity);
        // An entity that the manager does not know, or one without listed types, gives an empty
        // list, and then no type is refused below.
        const QStringList types
            = entity ? entity->attributes.value(QStringLiteral("type")).enumValues : QStringList();
        for (int i = 0; i < values.count(); ++i) {
            QVariantMap record { { ISyncRecordEntityNameKey, kind.entity } };
            const QString label = values.labelAtIndex(i);
            QString type = QStringLiteral("other");
            for (const auto& [known, name] : labels()) {
                if (known == label)
                    type = name;
            }
            // If an entity's types lack "mobile", a value labelled kABPhoneMobileLabel goes out as
            // type "other" with that label as text. folderSyncApplyToEntry lets the text win over
            // the type, so the label comes back unchanged.
            if (!types.isEmpty() && !types.contains(type))
                type = QStringLiteral("other");
            record.insert(QStringLiteral("type"), type);
            if (type == QLatin1String("other") && !label.isEmpty() && label != kABOtherLabel)
                record.insert(QStringLiteral("label"), label);
            const QVariant value = values.valueAtIndex(i);
            if (kind.property == kABAddressProperty) {
                const QVariantMap address = value.toMap();
                for (const auto& [key, name] : addressKeys())
                    setText(record, name, address.value(key).toString());
            } else if (!kind.service.isEmpty()) {
                record.insert(QStringLiteral("service"), kind.service);
                // Empty text goes out as a single space, so the field is still there;
                // folderSyncApplyToEntry trims it back to empty text.
                record.insert(QStringLiteral("user"),
                    value.toString().isEmpty() ? QStringLiteral(" ") : value.toString());
            } else if (kind.property == kABOtherDatesProperty) {
                if (value.toDateTime().isValid())
                    record.insert(QStringLiteral("value"), value.toDateTime());
            } else {
                record.insert(QStringLiteral("value"),
                    value.toString().isEmpty() ? QStringLiteral(" ") : value.toString());
            }
            entries.append({ kind.property, i, record });
        }
    }
    return entries;
}

// Finds the local property that an entry record belongs to. The entity alone decides, except for
// instant messages: the service "Jabber" is lowered to "jabber" and gives
// kABJabberInstantProperty. An unknown entity or service gives an empty string.
QString folderSyncPropertyOfEntryRecord(const QVariantMap& record)
{
    const QString entity = record.value(ISyncRecordEntityNameKey).toString();
    const QString service = record.value(QStringLiteral("service")).toString().toLower();
    for (const MultiValue& kind : multiValues()) {
        if (kind.entity == entity && (kind.service.isEmpty() || kind.service == service))
            return kind.property;
    }
    return {};
}

// The instant-message properties share "primary IM", so the way back from the relationship to one
// property needs the entry's service. An unknown property gives an empty string.
QString folderSyncPrimaryRelationship(const QString& property)
{
    for (const MultiValue& kind : multiValues()) {
        if (kind.property == property)
            return kind.primary;
    }
    return {};
}

// Applies set and clear changes to the contact's own fields. False means that a value had the
// wrong type and the person is as before. Names that are not fields of the contact, such as the
// entity name that folderSyncChanges puts first, are passed over.
bool folderSyncApplyToPerson(const QVariantList& changes, ABPerson& person)
{
    // Checked first, so that a refused change changes nothing.
    for (const QVariant& entry : changes) {
        const QVariantMap map = entry.toMap();
        // Only a set change carries a value to check; clearing works whatever the field's type.
        if (map.value(ISyncChangePropertyActionKey) != ISyncChangePropertySet)
            continue;
        const QString name = map.value(ISyncChangePropertyNameKey).toString();
        const int type = map.value(ISyncChangePropertyValueKey).typeId();
        // Birthday must be a date and image must be bytes; the other known fields, "display as
        // company" included, must be text.
        if ((name == QLatin1String("birthday") && type != QMetaType::QDateTime)
            || (name == QLatin1String("image") && type != QMetaType::QByteArray)
            || ((folderSyncContactProperties().contains(name) && name != QLatin1String("birthday")
                    && name != QLatin1String("image"))
                && type != QMetaType::QString))
            return false;
    }
    for (const QVariant& entry : changes) {
        const QVariantMap map = entry.toMap();
        const QString name = map.value(ISyncChangePropertyNameKey).toString();
        const bool set = map.value(ISyncChangePropertyActionKey) == ISyncChangePropertySet;
        const QVariant value = map.value(ISyncChangePropertyValueKey);
        if (name == QLatin1String("birthday")) {
            set ? person.setValue(value.toDateTime(), kABBirthdayProperty)
                : person.removeValueForProperty(kABBirthdayProperty);
        } else if (name == QLatin1String("image")) {
            person.setImageData(set ? value.toByteArray() : QByteArray());
        } else if (name == QLatin1String("display as company")) {
            // Takes out only the bits under the mask, so that the other flags of the person
            // survive. Clearing the field gives the same result as setting "person".
            const int flags = person.valueForProperty(kABPersonFlags).toInt() & ~kABShowAsMask;
            person.setValue(flags
                    | (set && value.toString() == QLatin1String("company") ? kABShowAsCompany
                                                                           : kABShowAsPerson),
                kABPersonFlags);
        } else {
            for (const auto& [local, sync] : scalars()) {
                if (sync != name)
                    continue;
                // Setting empty text removes the property, just as clearing does, which matches
                // records that leave empty text out.
                if (set && !value.toString().isEmpty())
                    person.setValue(value.toString(), local);
                else
                    person.removeValueForProperty(local);
            }
        }
    }
    return true;
}

// Writes an entry record over the value and label at the index. The caller must have made that
// place already, since nothing is appended here. False means that a date entry had no date or that
// a replacement failed.
bool folderSyncApplyToEntry(
    const QVariantMap& record, const QString& property, ABMultiValue& values, int index)
{
    QString label = kABOtherLabel;
    const QString type = record.value(QStringLiteral("type")).toString();
    // A type without a row in the table, "other" included, leaves kABOtherLabel in place.
    for (const auto& [known, name] : labels()) {
        if (name == type)
            label = known;
    }
    // An explicit label wins over the one derived from the type; this is how custom labels return.
    if (record.contains(QStringLiteral("label")))
        label = record.value(QStringLiteral("label")).toString();
    QVariant value;
    if (property == kABAddressProperty) {
        // The address is built anew from the record, so a field missing there is missing in the
        // address afterwards too.
        QVariantMap address;
        for (const auto& [key, name] : addressKeys()) {
            if (record.contains(name))
                address.insert(key, record.value(name).toString());
        }
        value = address;
    } else if (record.contains(QStringLiteral("user"))) {
        // Only instant-message records get a "user" field from folderSyncEntries, so its presence
        // tells them apart. Trimming turns the single space that stands for empty text back into
        // nothing.
        value = record.value(QStringLiteral("user")).toString().trimmed();
    } else if (property == kABOtherDatesProperty) {
        if (record.value(QStringLiteral("value")).typeId() != QMetaType::QDateTime)
            return false;
        value = record.value(QStringLiteral("value"));
    } else {
        value = record.value(QStringLiteral("value")).toString().trimmed();
    }
    // The label is replaced only when the value was.
    return values.replaceValueAtIndex(index, value) && values.replaceLabelAtIndex(index, label);
}

// Turns a record into changes: the entity name first, then each field as set, then the cleared
// names that the record lacks. With "first name" in the record and "first name" and "notes" as
// cleared names, the first name is set and only the notes are cleared, so no field is both set and
// cleared.
QVariantList folderSyncChanges(const QVariantMap& record, const QStringList& clearedNames)
{
    QVariantList changes { SyncChange::setEntry(
        ISyncRecordEntityNameKey, record.value(ISyncRecordEntityNameKey)) };
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        if (it.key() != ISyncRecordEntityNameKey)
            changes.append(SyncChange::setEntry(it.key(), it.value()));
    }
    for (const QString& name : clearedNames) {
        if (!record.contains(name))
            changes.append(SyncChange::clearEntry(name));
    }
    return changes;
}

} // namespace platform

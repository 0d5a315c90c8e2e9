// The contacts engine's push side: a person or group becomes one sync change,
// and every entry of a person's multi-values a change of its own.
#include "Tandrel/Source/LWISynchronizerAB.h"

#include "Tandrel/Source/LWContactsSyncMapping.h"
#include "Tandrel/Source/LWDebugLogging.h"
#include "Tandrel/Source/LWISynchronizer.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncManager.h"

#include <stdexcept>

using platform::SyncChange;

namespace {

// Turns a person or group into a sync change. changeForRecord() walks the properties in a fixed
// order: single values become entries of the record's own change, while the entries of
// multi-values become separate add changes that go straight to the driver's queue. The
// relationship to the primary entry ties the two together and is part of the person's change. An
// empty local value is mostly sent as an explicit clear. Records that can't be converted are
// logged and give no change, so one of them doesn't stop the others.
const QString imageFauxProperty = QStringLiteral("ISImageModifiedFauxProperty");
// Neither this nor the name above is a property of a record. They let changeDictionaryForRecord()
// build "image" and "members" the same way as the other entries.
const QString membersFauxProperty = QStringLiteral("ISMembersModifiedFauxProperty");

// The person properties that are pushed, in order.
const QStringList& personProperties()
{
    // The order of the instant-messaging properties decides which of them gets the shared "primary
    // IM". Image and birthday are missing because changeForRecord() adds them after the loop.
    static const QStringList properties { QKFirstNameProperty, QKFirstNamePhoneticProperty,
        QKMiddleNameProperty, QKMiddleNamePhoneticProperty, QKLastNameProperty, QKLastNamePhoneticProperty,
        QKNameOrderingProperty, QKJobTitleProperty, QKDepartmentProperty, QKOrganizationProperty,
        QKOrganizationPhoneticProperty, QKIsCompanyProperty, QKTickerSymbolProperty, QKHobbyProperty,
        QKTitleProperty, QKSuffixProperty, QKNicknameProperty, QKMaidenNameProperty, QKShortNameProperty,
        QKNotesProperty, QKAddressesProperty, QKPhoneNumbersProperty, QKEmailAddressesProperty,
        QKURLsProperty, QKIMAIMProperty, QKIMICQProperty, QKIMJabberProperty, QKIMMSNProperty,
        QKIMYahooProperty, QKOtherDatesProperty, QKRelatedNamesProperty, QKCustomFieldProperty };
    return properties;
}

// The organizer keeps the birthday among the other dates, but the schema has it as a plain
// "birthday" of the contact, so this entry must stay out of the multi-value path.
bool isBirthdayEntry(const QKMultiValue& multiValue, const QString& property, int index)
{
    return property == QKOtherDatesProperty && multiValue.labelAtIndex(index) == QKLabelBirthdate;
}

// An empty value becomes a clear entry and isn't left out, so that the change says outright that
// the property has no value. A number 0 or false is not empty here and would be set.
QVariantMap setOrClear(const QString& name, const QVariant& value)
{
    // QVariant::isNull() doesn't look into the string, date or list it holds, hence the test for
    // each type.
    const bool empty = !value.isValid() || value.isNull()
        || (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        || (value.typeId() == QMetaType::QByteArray && value.toByteArray().isEmpty())
        || (value.typeId() == QMetaType::QDateTime && !value.toDateTime().isValid())
        || (value.typeId() == QMetaType::QStringList && value.toStringList().isEmpty());
    return empty ? SyncChange::clearEntry(name) : SyncChange::setEntry(name, value);
}

} // namespace

// Runs while the driver is still being constructed, so just what the driver has set by then may be
// used, here its client.
LWISynchronizerAB::LWISynchronizerAB(LWISynchronizer& driver)
    : _driver(driver)
    , _library(QKLibraryManager::sharedManager().localLibrary())
    , _journal(std::make_unique<LWPulledRecordJournal>(driver.syncClient()))
{
}

std::optional<SyncChange> LWISynchronizerAB::addChangeForRecord(const QKRecordRef& record)
{
    return changeForRecord(record, platform::ISyncChangeTypeAdd);
}

// Differs from an add in the type of the record's own change alone; a person's multi-value entries
// are queued as adds in both cases.
std::optional<SyncChange> LWISynchronizerAB::modifyChangeForRecord(const QKRecordRef& record)
{
    return changeForRecord(record, platform::ISyncChangeTypeModify);
}

// Has a side effect beside its result: a person's entries are queued on the driver, while the
// record's own change is returned and not queued here.
std::optional<SyncChange> LWISynchronizerAB::changeForRecord(const QKRecordRef& record, int type)
{
    try {
        const auto person = qkRecordCast<QKPerson>(record);
        const auto group = qkRecordCast<QKGroup>(record);
        // Smart groups and the all-contacts group are the organizer's own.
        if (group && group->groupType() != QKGroup::Plain)
            return std::nullopt;
        // Thrown to reach the handler at the end of this function, which logs it and returns no
        // change.
        if (!person && !group)
            throw std::runtime_error(
                QStringLiteral("Unknown record class (%1) found in -pushAddChangeForRecord:syncSession:")
                    .arg(record->className())
                    .toStdString());
        QVariantList changes { SyncChange::setEntry(
            platform::ISyncRecordEntityNameKey, person ? LWContactEntityName : LWGroupEntityName) };
        // Skips properties for which changeDictionaryForRecord() has no mapping.
        const auto append = [&changes](const std::optional<QVariantMap>& entry) {
            if (entry)
                changes.append(*entry);
        };
        if (person) {
            for (const QString& property : personProperties()) {
                // No entity means a single value, which goes into the person's own change.
                if (lwSyncEntityForMultiValueProperty(property).isEmpty()) {
                    append(changeDictionaryForRecord(*person, property));
                    continue;
                }
                const QKMultiValue multiValue = person->valueForProperty(property).value<QKMultiValue>();
                for (int i = 0; i < multiValue.count(); ++i) {
                    // Sent as "birthday" after the loop. Without this test
                    // addChangeForMultiValue() would refuse the entry and log a warning.
                    if (isBirthdayEntry(multiValue, property, i))
                        continue;
                    if (const std::optional<SyncChange> add = addChangeForMultiValue(
                            multiValue, multiValue.identifierAtIndex(i), property, *person))
                        _driver.addContactChange(*add);
                }
                // Built as a change of its own, but just its single entry is used, moved into the
                // person's change.
                const std::optional<SyncChange> primary
                    = modifyChangeForPrimaryIdentifierInMultiValue(multiValue, property, *person);
                if (!primary)
                    continue;
                // The five instant-messaging properties share one relationship: the
                // first that names an entry keeps it.
                const QString name = primary->changes()
                                         .value(0)
                                         .toMap()
                                         .value(platform::ISyncChangePropertyNameKey)
                                         .toString();
                // Suppose AIM has no primary entry, Jabber has J1 and Yahoo has Y1. AIM adds a
                // clear of "primary IM", ICQ finds the name present and does nothing, Jabber
                // replaces the clear with J1, and Yahoo finds a set entry and leaves J1 in place.
                bool present = false;
                for (const QVariant& entry : changes)
                    present = present || entry.toMap().value(platform::ISyncChangePropertyNameKey) == name;
                // Appending a list to a list joins their elements, so the entry isn't nested.
                if (!present)
                    changes.append(primary->changes());
                else if (primary->changes().value(0).toMap().value(platform::ISyncChangePropertyActionKey)
                    == platform::ISyncChangePropertySet) {
                    for (QVariant& entry : changes) {
                        if (entry.toMap().value(platform::ISyncChangePropertyNameKey) == name
                            && entry.toMap().value(platform::ISyncChangePropertyActionKey)
                                == platform::ISyncChangePropertyClear)
                            entry = primary->changes().value(0);
                    }
                }
            }
            // Sent even when the person has neither, as clear entries.
            append(changeDictionaryForRecord(*person, imageFauxProperty));
            append(changeDictionaryForRecord(*person, QKLabelBirthdate));
        } else {
            append(changeDictionaryForRecord(*group, QKGroupNameProperty));
            append(changeDictionaryForRecord(*group, membersFauxProperty));
        }
        return SyncChange::changeWithType(type, record->uniqueId(), changes);
    } catch (const std::exception& exception) {
        logUnconditionally(QStringLiteral(
            "Warning: Change for contact record %1 not processed because an exception was raised: %2")
                               .arg(record->uniqueId(), QString::fromUtf8(exception.what())));
        return std::nullopt;
    }
}

// Gives nothing if the property is unknown or belongs to the other kind of record, such as the
// image of a group.
std::optional<QVariantMap> LWISynchronizerAB::changeDictionaryForRecord(
    const QKRecord& record, const QString& property)
{
    // Searches the table by local name; the mapping functions offer a lookup just from the sync
    // name. Empty if the property has no plain text counterpart.
    const QString scalar = [&] {
        for (const auto& [local, sync] : lwScalarContactProperties()) {
            if (local == property)
                return sync;
        }
        return QString();
    }();
    if (!scalar.isEmpty())
        return setOrClear(scalar, record.valueForProperty(property).toString());
    // Never cleared: a person without the flag is sent as "person".
    if (property == QKIsCompanyProperty)
        return SyncChange::setEntry(QStringLiteral("display as company"),
            record.valueForProperty(property).toBool() ? QStringLiteral("company")
                                                       : QStringLiteral("person"));
    if (property == QKNameOrderingProperty) {
        // 1 and 2 are explicit choices. Another number, including the 0 of a missing value, gives
        // an empty string and so clears "display order".
        const int ordering = record.valueForProperty(property).toInt();
        return setOrClear(QStringLiteral("display order"),
            ordering == 1       ? QStringLiteral("firstNameFirst")
                : ordering == 2 ? QStringLiteral("lastNameFirst")
                                : QString());
    }
    if (const auto* person = dynamic_cast<const QKPerson*>(&record)) {
        if (property == imageFauxProperty)
            return setOrClear(QStringLiteral("image"), person->imageData());
        if (property == QKLabelBirthdate)
            return setOrClear(QStringLiteral("birthday"), person->birthday());
    }
    if (const auto* group = dynamic_cast<const QKGroup*>(&record)) {
        if (property == QKGroupNameProperty)
            return setOrClear(
                QStringLiteral("name"), group->valueForProperty(QKGroupNameProperty).toString());
        // People and subgroups share one list of identifiers. Smart subgroups are left out because
        // changeForRecord() doesn't push them, so their identifiers would refer to nothing. An
        // empty group clears "members".
        if (property == membersFauxProperty) {
            QStringList members;
            for (const QKRecordRef& member : group->members())
                members.append(member->uniqueId());
            for (const QKRecordRef& subgroup : group->subgroups()) {
                const auto plain = qkRecordCast<QKGroup>(subgroup);
                if (plain && plain->groupType() == QKGroup::Plain)
                    members.append(subgroup->uniqueId());
            }
            return setOrClear(QStringLiteral("members"), members);
        }
    }
    return std::nullopt;
}

// The change carries the entry's identifier, not the person's. Gives nothing if the property isn't
// multi-valued or the identifier isn't in the multi-value.
std::optional<SyncChange> LWISynchronizerAB::addChangeForMultiValue(const QKMultiValue& multiValue,
    const QString& identifier, const QString& property, const QKPerson& person)
{
    const QString entity = lwSyncEntityForMultiValueProperty(property);
    const int index = multiValue.indexForIdentifier(identifier);
    if (entity.isEmpty() || index < 0)
        return std::nullopt;
    // changeForRecord() has already skipped such entries; this guards against other callers.
    if (isBirthdayEntry(multiValue, property, index)) {
        logUnconditionally(
            QStringLiteral("Warning: Birthdate changes really shouldn't be pushed as if they were "
                           "multi-value changes. Instead, they should be pushed as person changes. "
                           "This change will be ignored."));
        return std::nullopt;
    }
    // "contact" is a relationship, so even the single owner goes out as a list. It ties the entry
    // to its person.
    QVariantList changes { SyncChange::setEntry(platform::ISyncRecordEntityNameKey, entity),
        SyncChange::setEntry(QStringLiteral("contact"), QStringList { person.uniqueId() }) };
    changes.append(changeArrayForLabelInMultiValue(multiValue, index, entity));
    changes.append(changeArrayForMultiValue(multiValue, property, index));
    return SyncChange::changeWithType(platform::ISyncChangeTypeAdd, identifier, changes);
}

// A custom label "Boat" gives type "other" and label "Boat". A predefined label whose type the
// schema accepts, say "work", gives that type and clears "label".
QVariantList LWISynchronizerAB::changeArrayForLabelInMultiValue(
    const QKMultiValue& multiValue, int index, const QString& recordEntityName)
{
    const QString label = multiValue.labelAtIndex(index);
    // The prefix marks the predefined labels; other text is the user's own and isn't looked up.
    const QString type = label.startsWith(QLatin1String("*$*"))
        ? multiValueTypePropertyForQKLabel(label, recordEntityName)
        : QStringLiteral("other");
    // Type "other" with a label that is neither empty nor QKLabelOther means the type can't
    // express the label. That includes predefined labels whose type the schema lacks, and their
    // local label is then sent as it stands.
    const bool plain = type != QLatin1String("other") || label.isEmpty() || label == QKLabelOther;
    return { SyncChange::setEntry(QStringLiteral("type"), type),
        plain ? SyncChange::clearEntry(QStringLiteral("label"))
              : SyncChange::setEntry(QStringLiteral("label"), label) };
}

QString LWISynchronizerAB::multiValueTypePropertyForQKLabel(
    const QString& label, const QString& recordEntityName)
{
    const QString type = lwTypeForLabel(label);
    // The enumeration of the schema the service ships, not a copy of ours.
    const platform::SyncEntity* entity = _driver.syncManager().entity(recordEntityName);
    // With no schema entry to check against, the type from our own table is used unchecked.
    if (!entity || !entity->attributes.contains(QStringLiteral("type")))
        return type;
    // The accepted types depend on the entity, so a type that suits one, such as "pager", may
    // become "other" for another.
    return entity->attributes.value(QStringLiteral("type")).enumValues.contains(type)
        ? type
        : QStringLiteral("other");
}

// The index must be valid; addChangeForMultiValue() has checked it.
QVariantList LWISynchronizerAB::changeArrayForMultiValue(
    const QKMultiValue& multiValue, const QString& property, int index)
{
    const QVariant value = multiValue.valueAtIndex(index);
    if (property == QKAddressesProperty) {
        QVariantList changes;
        const QVariantMap address = value.toMap();
        // Walks the keys the address has, not the table. With a city "Oslo" and an empty street,
        // "city" is set and "street" cleared, while the missing country gives no entry. Keys
        // without a row in the table are dropped.
        for (auto it = address.constBegin(); it != address.constEnd(); ++it) {
            for (const auto& [key, sync] : lwAddressKeys()) {
                if (key == it.key())
                    changes.append(setOrClear(sync, it.value().toString()));
            }
        }
        return changes;
    }
    const QString text = value.toString();
    // The property itself stands for the service, so the service is sent along with the user name;
    // on a pull, lwMultiValuePropertyForRecord() finds the property by it. An empty name goes out
    // as one space, so that "user" is still set.
    if (lwIsInstantMessagingProperty(property))
        return { SyncChange::setEntry(
                     QStringLiteral("service"), lwServiceForInstantMessagingProperty(property)),
            SyncChange::setEntry(QStringLiteral("user"), text.isEmpty() ? QStringLiteral(" ") : text) };
    if (property == QKOtherDatesProperty) {
        // Not reached through addChangeForMultiValue(), which returns before it gets here with a
        // birthday.
        if (isBirthdayEntry(multiValue, property, index))
            throw std::logic_error(
                "-changeArrayForMultiValue:... doesn't sync birthdate changes; this should have "
                "been caught in caller");
        // A date without a date has nothing to stand in for it.
        return { value.toDateTime().isValid()
                ? SyncChange::setEntry(QStringLiteral("value"), value.toDateTime())
                : SyncChange::clearEntry(QStringLiteral("value")) };
    }
    // Phone numbers, e-mail addresses, URLs, related names and custom fields end here, with the
    // same single space for an empty text.
    return { SyncChange::setEntry(QStringLiteral("value"), text.isEmpty() ? QStringLiteral(" ") : text) };
}

// Returns a change with exactly one entry, on which changeForRecord() relies when it reads the
// entry at position 0.
std::optional<SyncChange> LWISynchronizerAB::modifyChangeForPrimaryIdentifierInMultiValue(
    const QKMultiValue& multiValue, const QString& property, const QKPerson& person)
{
    // The birthday isn't pushed as a date entry, so "primary date" would point to a record that
    // doesn't exist. The relationship is then left out, neither set nor cleared.
    if (property == QKOtherDatesProperty
        && isBirthdayEntry(multiValue, property, multiValue.indexOfPrimaryIdentifier()))
        return std::nullopt;
    const QString relationship = lwContactPrimaryIdentifierRelationship(property);
    // Without an identifier the change would have no record to apply to.
    if (person.uniqueId().isEmpty() || relationship.isEmpty())
        return std::nullopt;
    // The relationship takes a list, here of one identifier. No primary entry clears it, which
    // changeForRecord() may still replace for instant messaging.
    const QString primary = multiValue.primaryIdentifier();
    return SyncChange::changeWithType(platform::ISyncChangeTypeModify, person.uniqueId(),
        { primary.isEmpty() ? SyncChange::clearEntry(relationship)
                            : SyncChange::setEntry(relationship, QStringList { primary }) });
}

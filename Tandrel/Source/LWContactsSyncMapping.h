// How the organizer's contacts map onto the records of the contacts schema:
// scalar properties, multi-value entities and their primary relationships,
// labels and types, instant-messaging services and address keys.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <utility>

extern const QString LWContactEntityName; // "com.apple.contacts.Contact"
extern const QString LWGroupEntityName; // "com.apple.contacts.Group"

// Local property and sync property of the plain text properties, from
// "title" to "notes", in push order.
const QList<std::pair<QString, QString>>& lwScalarContactProperties();
QString lwLocalPropertyForScalar(const QString& syncProperty);

// The sync entity of a person's multi-value property; empty for none.
QString lwSyncEntityForMultiValueProperty(const QString& property);
// The local property of a pulled multi-value record, by its entity and, for
// instant messaging, its "service"; empty for none.
QString lwMultiValuePropertyForRecord(const QVariantMap& record);
bool lwIsInstantMessagingProperty(const QString& property);
QString lwServiceForInstantMessagingProperty(const QString& property);

// The contact's relationship to the primary entry of the property, and back.
QString lwContactPrimaryIdentifierRelationship(const QString& property);
QString lwMultiValuePropertyForPrimaryRelationship(const QString& relationship);

// The sync "type" of a predefined label ("other" for any other), and back.
QString lwTypeForLabel(const QString& label);
QString lwLabelForMultiValueTypeProperty(const QString& type);

// Address dictionary keys and their sync properties.
const QList<std::pair<QString, QString>>& lwAddressKeys();
QString lwAddressKeyForSyncProperty(const QString& syncProperty);

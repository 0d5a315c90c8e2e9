/*
 * Turns a property list into checked entity descriptions and then judges single values by them. A
 * path is resolved to a file, the file is read into a property list, and the list is walked entity
 * by entity; the first fault ends the walk and comes back as an error in SyncErrorDomain, with no
 * partial schema. Value checks later run on the entities alone and answer with a text, empty when
 * the value fits.
 */
#include "platform/sync/SyncSchema.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListValues.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>

namespace platform {

const QString SyncErrorDomain = QStringLiteral("ISyncErrorDomain");

namespace {

// Passed to readRegularFile as its size limit: 8 * 1024 * 1024 is 8388608 bytes.
constexpr qint64 maximumDescriptionSize = 8 * 1024 * 1024;

// The accepted values of an attribute's "Type". problemWithValue has a branch for each except
// "any", which its last else serves; a type added here without a branch there would be checked
// like "any".
const QStringList attributeTypes { "string", "number", "boolean", "date", "data", "url", "enum", "array",
    "any" };

Error schemaError(const QString& reason)
{
    return Error::withDescription(
        SyncErrorDomain, SyncMalformedSchemaError, QStringLiteral("The schema is not valid: %1").arg(reason));
}

// An invalid value (a key that is absent) is not a list and fails, while an empty list passes,
// since no item breaks the rule.
bool isStringList(const QVariant& value)
{
    if (!isList(value))
        return false;
    for (const QVariant& item : value.toList()) {
        if (!isString(item))
            return false;
    }
    return true;
}

// Every path that returns nullopt must first fill reason: fromPropertyList recognises a failure by
// that text, not by the empty optional, and would otherwise dereference an entity that is not
// there.
std::optional<SyncEntity> readEntity(const QVariant& plist, QString* reason)
{
    if (!isMap(plist)) {
        *reason = QStringLiteral("an entity is not a dictionary");
        return std::nullopt;
    }
    const QVariantMap map = plist.toMap();
    SyncEntity entity;
    entity.name = map.value("Name").toString();
    // toString() also turns a number into text, so the stored value itself is checked for being a
    // string.
    if (!isString(map.value("Name")) || entity.name.isEmpty()) {
        *reason = QStringLiteral("an entity has no name");
        return std::nullopt;
    }
    // A missing key counts as an empty list, so an entity may leave out either kind of property; a
    // key that is present with another type is refused.
    const QVariant attributes = map.value("Attributes", QVariantList {});
    const QVariant relationships = map.value("Relationships", QVariantList {});
    if (!isList(attributes) || !isList(relationships)) {
        *reason = QStringLiteral("the properties of %1 are not arrays").arg(entity.name);
        return std::nullopt;
    }
    for (const QVariant& item : attributes.toList()) {
        const QVariantMap attribute = item.toMap();
        const QString name = attribute.value("Name").toString();
        SyncAttribute description { attribute.value("Type").toString(), {} };
        // An item that is not a dictionary gives an empty map and so fails here for its empty
        // name. hasProperty sees what was inserted so far, which is how a repeated name is found;
        // the relationship loop below uses it the same way, so a relationship cannot share a name
        // with an attribute.
        if (name.isEmpty() || !attributeTypes.contains(description.type) || entity.hasProperty(name)) {
            *reason = QStringLiteral("an attribute of %1 has no name, a duplicate name or an unknown type")
                          .arg(entity.name);
            return std::nullopt;
        }
        if (description.type == "enum") {
            if (!isStringList(attribute.value("EnumValues"))) {
                *reason = QStringLiteral("the enumeration %1 of %2 has no values").arg(name, entity.name);
                return std::nullopt;
            }
            description.enumValues = attribute.value("EnumValues").toStringList();
        }
        entity.attributes.insert(name, description);
    }
    for (const QVariant& item : relationships.toList()) {
        const QVariantMap relationship = item.toMap();
        const QString name = relationship.value("Name").toString();
        // Without a "Cardinality" the relationship is to-one.
        const QString cardinality = relationship.value("Cardinality", "to-one").toString();
        if (name.isEmpty() || entity.hasProperty(name) || !isStringList(relationship.value("Targets"))
            || (cardinality != "to-one" && cardinality != "to-many")) {
            *reason = QStringLiteral("a relationship of %1 has no name, no targets or an unknown cardinality")
                          .arg(entity.name);
            return std::nullopt;
        }
        entity.relationships.insert(name,
            SyncRelationship { relationship.value("Targets").toStringList(), cardinality == "to-many" });
    }
    const QVariant identity = map.value("IdentityProperties", QVariantList {});
    if (!isStringList(identity)) {
        *reason = QStringLiteral("the identity properties of %1 are not a list of names").arg(entity.name);
        return std::nullopt;
    }
    entity.identityProperties = identity.toStringList();
    // Must stay after both loops: identity properties may be attributes or relationships, and
    // hasProperty knows them once they are inserted.
    for (const QString& property : entity.identityProperties) {
        if (!entity.hasProperty(property)) {
            *reason
                = QStringLiteral("the identity property %1 of %2 does not exist").arg(property, entity.name);
            return std::nullopt;
        }
    }
    return entity;
}

} // namespace

// Relationships are looked up first and take a list of identifiers even when to-one: for a to-one
// relationship an empty list or one identifier fits, and two are refused. An empty identifier in
// the list is refused for both cardinalities.
QString SyncEntity::problemWithValue(const QString& property, const QVariant& value) const
{
    const auto relationship = relationships.constFind(property);
    if (relationship != relationships.constEnd()) {
        if (!isStringList(value) || value.toList().contains(QString()))
            return QStringLiteral("%1 of %2 must be a list of record identifiers").arg(property, name);
        if (!relationship->toMany && value.toList().size() > 1)
            return QStringLiteral("%1 of %2 is a to-one relationship").arg(property, name);
        return {};
    }
    const auto attribute = attributes.constFind(property);
    if (attribute == attributes.constEnd())
        return QStringLiteral("%1 is not a property of %2").arg(property, name);
    const QString& type = attribute->type;
    // A boolean may also come as a number, and a date must be valid besides having the right type.
    // The last else is the "any" case: the value fits when it can be written as a binary property
    // list.
    bool fits = false;
    if (type == "string" || type == "url")
        fits = isString(value);
    else if (type == "number")
        fits = isNumber(value);
    else if (type == "boolean")
        fits = isBoolean(value) || isNumber(value);
    else if (type == "date")
        fits = value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid();
    else if (type == "data")
        fits = isData(value);
    else if (type == "enum")
        fits = isString(value) && attribute->enumValues.contains(value.toString());
    else if (type == "array")
        fits = isList(value);
    else
        fits = !dataFromPropertyList(value, PropertyListFormat::Binary).isEmpty();
    if (!fits)
        return QStringLiteral("the value of %1 of %2 is not of the type %3").arg(property, name, type);
    return {};
}

std::optional<SyncSchema> SyncSchema::fromPropertyList(const QVariant& plist, Error* error)
{
    const QVariantMap map = plist.toMap();
    SyncSchema schema;
    schema._name = map.value("Name").toString();
    schema._plist = plist;
    if (!isMap(plist) || !isString(map.value("Name")) || schema._name.isEmpty()
        || !isList(map.value("Entities"))) {
        setError(error, schemaError(QStringLiteral("it needs a name and a list of entities")));
        return std::nullopt;
    }
    QSet<QString> names;
    for (const QVariant& item : map.value("Entities").toList()) {
        QString reason;
        std::optional<SyncEntity> entity = readEntity(item, &reason);
        if (entity && names.contains(entity->name))
            reason = QStringLiteral("the entity %1 is declared twice").arg(entity->name);
        // An empty reason means that readEntity succeeded and the name is new, so entity holds a
        // value below this check.
        if (!reason.isEmpty()) {
            setError(error, schemaError(reason));
            return std::nullopt;
        }
        names.insert(entity->name);
        schema._entities.append(*entity);
    }
    return schema;
}

std::optional<SyncSchema> SyncSchema::fromBundlePath(const QString& path, Error* error)
{
    QString file = path;
    // "Schema.plist" directly in the folder wins over the one in "Contents/Resources". When
    // neither exists, file holds the second path, and that is the path the read error names. A
    // path that is not a folder is read as the property list itself.
    if (QFileInfo(path).isDir()) {
        file = path + "/Schema.plist";
        if (!QFileInfo::exists(file))
            file = path + "/Contents/Resources/Schema.plist";
    }
    const QVariant plist = readSyncPropertyListFile(file, SyncMalformedSchemaError, error);
    // The error was already filled by the reader.
    if (!plist.isValid())
        return std::nullopt;
    return fromPropertyList(plist, error);
}

// The caller chooses the error code. Reading and parsing share readError, so the message holds the
// reason of whichever step failed; when reading fails, plist stays invalid and takes the same way
// out as a parse failure.
QVariant readSyncPropertyListFile(const QString& path, qint64 errorCode, Error* error)
{
    Error readError;
    const std::optional<QByteArray> data = readRegularFile(path, maximumDescriptionSize, &readError);
    QVariant plist;
    if (data)
        plist = propertyListFromData(*data, nullptr, &readError);
    if (!plist.isValid()) {
        setError(error,
            Error::withDescription(SyncErrorDomain, errorCode,
                QStringLiteral("%1 could not be read: %2").arg(path, readError.localizedDescription())));
    }
    return plist;
}

} // namespace platform

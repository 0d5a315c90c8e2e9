/*
 * Turns a property list into a client description, or into an error that names the first thing
 * wrong with it. The checks run from the outside in: the display name, the dictionary of entities,
 * then each entity's list of properties. A half-filled description never reaches the caller, since
 * a failed check returns nullopt.
 */
#include "platform/sync/SyncClientDescription.h"

#include "platform/foundation/PropertyListValues.h"
#include "platform/sync/SyncSchema.h"

namespace platform {

std::optional<SyncClientDescription> SyncClientDescription::fromPropertyList(
    const QVariant& plist, Error* error)
{
    const auto fail = [error](const QString& reason) {
        setError(error,
            Error::withDescription(SyncErrorDomain, SyncMalformedClientDescriptionError,
                QStringLiteral("The client description is not valid: %1").arg(reason)));
        return std::nullopt;
    };
    // For a value that cannot convert, toMap gives an empty map, so the lookups below find nothing
    // and the type check decides.
    const QVariantMap map = plist.toMap();
    if (!isMap(plist) || !isString(map.value("DisplayName")))
        return fail(QStringLiteral("it needs a display name"));
    if (!isMap(map.value("Entities")) || map.value("Entities").toMap().isEmpty())
        return fail(QStringLiteral("it needs a dictionary of entities"));
    SyncClientDescription description;
    description._displayName = map.value("DisplayName").toString();
    description._plist = plist;
    const QVariantMap entities = map.value("Entities").toMap();
    for (auto it = entities.constBegin(); it != entities.constEnd(); ++it) {
        // An empty list passes, so an entity may be named with no properties; an empty property
        // name may not.
        if (!isList(it.value()))
            return fail(QStringLiteral("the properties of %1 are not a list").arg(it.key()));
        QStringList properties;
        for (const QVariant& property : it.value().toList()) {
            if (!isString(property) || property.toString().isEmpty())
                return fail(QStringLiteral("a property of %1 is not a name").arg(it.key()));
            properties.append(property.toString());
        }
        description._entities.insert(it.key(), properties);
    }
    return description;
}

} // namespace platform

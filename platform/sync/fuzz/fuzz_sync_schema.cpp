// Reads schemas and client descriptions from any property list; a schema that
// reads must check values of every one of its properties without failing, and
// read again from its own property list to the same entities.
#include "platform/foundation/PropertyList.h"
#include "platform/sync/SyncClientDescription.h"
#include "platform/sync/SyncPushApplier.h"
#include "platform/sync/SyncSchema.h"

#include <QDateTime>

#include <cstdint>
#include <cstdlib>

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QVariant plist
        = propertyListFromData(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    SyncClientDescription::fromPropertyList(plist);
    Error error;
    const std::optional<SyncSchema> schema = SyncSchema::fromPropertyList(plist, &error);
    if (!schema) {
        if (error.domain() != SyncErrorDomain)
            std::abort();
        return 0;
    }
    const QVariantList values { QString("x"), qint64(1), true, QDateTime::currentDateTimeUtc(),
        QByteArray("d"), QVariantList { QString("a"), QString("b") }, QVariantMap {} };
    for (const SyncEntity& entity : schema->entities()) {
        QVariantMap record;
        const QStringList properties = entity.attributes.keys() + entity.relationships.keys();
        for (const QString& property : properties) {
            for (const QVariant& value : values) {
                if (entity.problemWithValue(property, value).isEmpty())
                    record.insert(property, value);
            }
        }
        SyncPushApplier::identityKey(entity, record);
    }
    const std::optional<SyncSchema> again = SyncSchema::fromPropertyList(schema->propertyList());
    if (!again || again->entities().size() != schema->entities().size())
        std::abort();
    return 0;
}

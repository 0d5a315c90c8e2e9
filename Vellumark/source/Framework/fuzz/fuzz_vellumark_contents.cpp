// Feeds arbitrary bytes to the kit reader as the contents.xml of a package,
// from memory, then writes back whatever was accepted.
#include "Vellumark/source/Framework/VellumarkFile.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (platform::setLogHandler([](platform::LogLevel, const QString&) {}), true);
    (void)quiet;

    VellumarkFile kit;
    platform::Error error;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!kit.readContentsFromData(bytes, &error)) {
        if (error.isNull())
            std::abort(); // a refusal always says why
        return 0;
    }
    if (const std::optional<QVariantMap> info = kit.info()->props())
        platform::dataFromPropertyList(*info, platform::PropertyListFormat::XML);
    for (const auto& image : kit.objects()) {
        image->typeAsString();
        image->orientationAsString();
        if (const std::optional<QVariantMap> properties = image->properties()) {
            // What was written reads back as the same record.
            const VellumarkImage again(*properties);
            if (again.properties() != properties)
                std::abort();
        }
    }
    kit.nameForImage(QStringLiteral("picture.png"));
    return 0;
}

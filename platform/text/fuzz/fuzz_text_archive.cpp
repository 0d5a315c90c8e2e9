// Decodes arbitrary bytes as archives holding text (attributed strings,
// paragraph styles, shadows, attachments); any outcome but a crash is fine,
// and a text that reads must have runs that cover it.
#include "platform/foundation/Archive.h"
#include "platform/text/AttributedString.h"
#include "platform/text/TextArchiving.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::registerTextArchiveCodecs();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const auto kind : { platform::ArchiveKind::NonKeyed, platform::ArchiveKind::Keyed }) {
        platform::Error error;
        const platform::ArchiveValue value = platform::unarchiveObjectWithData(bytes, kind, &error);
        if (!value.isValid() && error.isNull())
            __builtin_trap(); // a failed read always says why
        if (value.metaType() != QMetaType::fromType<platform::AttributedString>())
            continue;
        const auto text = value.value<platform::AttributedString>();
        qint64 covered = 0;
        for (const auto& run : text.runs()) {
            if (run.start != covered || run.length <= 0)
                __builtin_trap();
            covered += run.length;
        }
        if (covered != text.length())
            __builtin_trap();
        platform::archivedDataWithRootObject(value, kind);
    }
    return 0;
}

// Decodes arbitrary bytes as archives of both kinds; any outcome but a crash is fine.
#include "platform/foundation/Archive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const auto kind : { platform::ArchiveKind::NonKeyed, platform::ArchiveKind::Keyed }) {
        platform::Error error;
        const platform::ArchiveValue value = platform::unarchiveObjectWithData(bytes, kind, &error);
        if (value.isValid())
            platform::archivedDataWithRootObject(value, kind);
        else if (error.isNull())
            __builtin_trap(); // a failed read always says why
    }
    return 0;
}

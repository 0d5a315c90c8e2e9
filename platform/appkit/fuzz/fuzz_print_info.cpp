// Reads arbitrary bytes as archived print info; what reads must archive and
// read back equal, and a refusal must say why.
#include "platform/appkit/PrintInfo.h"

#include <cstddef>
#include <cstdint>

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const auto kind : { ArchiveKind::NonKeyed, ArchiveKind::Keyed }) {
        Error error;
        const PrintInfoRef info = PrintInfo::printInfoWithArchivedData(bytes, kind, &error);
        if (!info) {
            if (error.isNull())
                __builtin_trap();
            continue;
        }
        const PrintInfoRef back = PrintInfo::printInfoWithArchivedData(info->archivedData(kind), kind);
        if (!back || !(*back == *info))
            __builtin_trap();
    }
    return 0;
}

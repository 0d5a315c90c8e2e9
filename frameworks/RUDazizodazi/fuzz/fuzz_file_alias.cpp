// Resolves arbitrary bytes as a file alias record; any outcome but a crash is
// fine, and what resolves must be a local file that exists.
#include "frameworks/RUDazizodazi/FileAlias.h"

#include <QByteArray>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QUrl url
        = fileURLByResolvingAliasData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!url.isEmpty() && (!url.isLocalFile() || !QFileInfo::exists(url.toLocalFile())))
        std::abort();
    return 0;
}

// Reads arbitrary bytes as a card-stock file, plain or enciphered; any outcome
// but a crash is fine, and what opens must be an array.
#include "frameworks/RUDazizodazi/EncryptedPropertyList.h"

#include "platform/foundation/Log.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir folder;
    static const auto quiet = platform::setLogHandler([](platform::LogLevel, const QString&) {});
    const QString path = folder.filePath(QStringLiteral("input.plist"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    arrayWithContentsOfEncryptedFile(path, QStringLiteral("fuzz"));
    return 0;
}

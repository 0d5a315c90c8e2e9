// Opens arbitrary bytes as a text library file, as a copied or restored
// "Text Library" gives them: the file is refused or read, entries decode
// into graphics or none, and a refused file is never changed.
#include "labelora/model/RBDocument.h"
#include "labelora/shell/RBTextLibraryStore.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/store/ObjectContext.h"

#include <QCoreApplication>
#include <QFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::setLogHandler([](platform::LogLevel, const QString&) {});
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = platform::temporaryFolder() + QStringLiteral("/fuzz-text-library");
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
        QFile::remove(path + suffix);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(bytes);
    }
    if (!RBTextLibraryStore::checkOutsideFile(path, *RBTextLibraryStore::model())) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes)
            __builtin_trap();
        return 0;
    }
    std::shared_ptr<platform::PersistentStore> store = RBTextLibraryStore::open(path, QString());
    if (!store)
        return 0;
    platform::ObjectContext context(store);
    if (auto entries
        = context.executeFetchRequest({ RBTextLibraryStore::TextObjectEntity, std::nullopt, {} })) {
        for (const auto& entry : *entries)
            RBDocument::graphicsForData(entry->value(RBTextLibraryStore::TextDataKey).toByteArray());
    }
    return 0;
}

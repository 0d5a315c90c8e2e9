// Opens arbitrary bytes as a graphics library file and reads everything the
// drawer reads: collections, categories, entries, thumbnails and graphics.
// Any outcome but a crash is fine; a file that is refused must stay unchanged.
#include "labelora/shell/RBLibraryModel.h"
#include "labelora/shell/RBLibraryStore.h"
#include "labelora/shell/RBLibraryThumbnails.h"

#include "labelora/model/RBDocument.h"

#include "platform/foundation/Log.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// Each run works in a fresh temporary folder, so no file carries over from one input to the next;
// the application object is shared by all runs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static because QGuiApplication keeps a reference to argc and uses argv for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "fuzz_library_store";
    static char* argv[] = { name, nullptr };
    // Must come before the application, which reads the variable while it is constructed.
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
    (void)offscreen;
    platform::setLogHandler([](platform::LogLevel, const QString&) {});

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Favorites"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        // The inner scope closes the file, flushing its buffer, before the store opens the same
        // path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 0;
    }
    RBLibraryStore store;
    if (!store.open(path, false, nullptr)) {
        QFile file(path);
        // The trap turns a changed or unreadable file into a crash, which the fuzzer reports.
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes)
            __builtin_trap();
        return 0;
    }
    const std::optional<QList<RBStoredObjectRef>> collections = store.collections(nullptr);
    if (!collections)
        return 0;
    for (const RBStoredObjectRef& collection : *collections) {
        for (const RBStoredObjectRef& object : store.objectsOfCollection(collection)) {
            // The result is dropped, since only the decoding is exercised; an entry without a
            // thumbnail passes empty bytes.
            RBImageFromThumbnailData(object->value(QStringLiteral("thumbnail")).toByteArray());
            if (object->value(QStringLiteral("type")).toLongLong() == RBLibraryGraphics) {
                // Entries without a data object are skipped.
                if (const RBStoredObjectRef entryData = store.dataOf(object))
                    RBDocument::graphicsForData(
                        entryData->value(QStringLiteral("graphicData")).toByteArray());
            }
        }
    }
    return 0;
}

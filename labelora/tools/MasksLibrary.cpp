// Writes the application's mask library: the object store "Masks Library"
// holding every mask of MaskArtwork with its name, index, default softness,
// thumbnail and picture (PNG data). Usage: labelora-masks-library <output file>
#include "MaskArtwork.h"

#include "labelora/inspector/RBMaskLibrary.h"

#include "platform/store/PersistentStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

namespace {

QByteArray pngData(const QImage& image)
{
    // The buffer writes straight into the local byte array, so the encoded picture comes back
    // without a file in between.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Fills a store at the given path and returns false when it cannot be opened, saved or switched to
// a plain journal. The store handle is local, so it is released before main renames the file.
bool writeLibrary(const QString& path, QString* message)
{
    platform::Error error;
    std::shared_ptr<platform::PersistentStore> store
        = platform::PersistentStore::open(RBMaskLibrary::managedObjectModel(), path, &error);
    if (!store) {
        *message = error.localizedDescription();
        return false;
    }
    {
        // The inner block ends the context before the journal mode is changed below.
        platform::ObjectContext context(store);
        const QList<MaskArtwork> artwork = drawMaskArtwork(512, 32);
        // The position in the artwork list becomes the stored index, so reordering the drawn masks
        // renumbers the library.
        for (qsizetype i = 0; i < artwork.size(); ++i) {
            const MaskArtwork& art = artwork[i];
            // The full-size picture gets an object of its own, linked through maskData below; the
            // mask object itself carries only the small thumbnail.
            const auto data = context.insertNewObject(RBMaskDataEntity);
            data->setValue(QStringLiteral("imageData"), pngData(art.mask));
            const auto mask = context.insertNewObject(RBMaskObjectEntity);
            mask->setValue(QStringLiteral("name"), art.name);
            mask->setValue(QStringLiteral("index"), qint64(i));
            mask->setValue(QStringLiteral("defaultSoftness"), art.defaultSoftness);
            mask->setValue(QStringLiteral("thumbnail"), pngData(art.thumbnail));
            mask->setRelationship(QStringLiteral("maskData"), data);
        }
        if (!context.save(&error)) {
            *message = error.localizedDescription();
            return false;
        }
    }
    // A plain file, so that the application can read it where it may not write.
    return store->connection().execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        err << "Usage: labelora-masks-library <output file>\n";
        return 2;
    }
    const QString output = arguments[1];
    // The library is built under another name, so a failed build leaves an existing output file as
    // it was.
    const QString partial = output + QStringLiteral(".partial");
    QDir().mkpath(QFileInfo(output).absolutePath());
    // SQLite keeps its write-ahead log and shared memory beside the database under these suffixes.
    // Leftovers of a broken run must not meet the new database.
    for (const QString& stale :
        { partial, partial + QStringLiteral("-wal"), partial + QStringLiteral("-shm") })
        QFile::remove(stale);
    QString message;
    if (!writeLibrary(partial, &message)) {
        err << "Error: the mask library was not written: " << message << "\n";
        return 1;
    }
    // QFile::rename does not replace an existing file, so the old library has to go first.
    QFile::remove(output);
    if (!QFile::rename(partial, output)) {
        err << "Error: cannot move the mask library to " << output << "\n";
        return 1;
    }
    return 0;
}

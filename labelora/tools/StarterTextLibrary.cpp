// Writes the starter "Text Library" store of the resources: a few text boxes
// in their fonts, as the text library drawer lists them on a first start.
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/shell/RBTextLibraryStore.h"

#include "platform/foundation/FileOperations.h"
#include "platform/store/ObjectContext.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

// One library entry: a UTF-8 text, a font name, its size and the size of the box that holds it.
struct Sample {
    const char* text;
    const char* font;
    double size;
    QSizeF bounds;
};

// The order here is the order in the library, because the position is stored as the index.
const Sample samples[] = {
    { "Happy Birthday!", "Helvetica-Bold", 28, { 240, 40 } },
    { "With Love", "Times-Italic", 24, { 180, 36 } },
    { "Thank You", "Helvetica", 22, { 160, 32 } },
    { "Congratulations", "Times-Bold", 20, { 210, 30 } },
    { "Return Service Requested", "Helvetica", 9, { 160, 14 } },
    { "Fragile: Handle With Care", "Helvetica-Bold", 12, { 190, 18 } },
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: labelora-text-library <store>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    // The store grows under a temporary name beside the target, so an error while filling it
    // leaves an existing library in place.
    const QString building = platform::siblingTemporaryPath(path, QStringLiteral("building"));
    platform::Error error;
    std::shared_ptr<platform::PersistentStore> store
        = platform::PersistentStore::open(RBTextLibraryStore::model(), building, &error);
    if (!store) {
        std::fprintf(stderr, "%s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    {
        // The context lives only in this block, so it no longer holds the store when the store is
        // released below.
        platform::ObjectContext context(store);
        qint64 index = 0;
        for (const Sample& sample : samples) {
            auto box = std::make_shared<RBTextArea>();
            // Only the size comes from the sample; each box sits at the origin.
            box->setBounds(QRectF(QPointF(0, 0), sample.bounds));
            // The font is the single attribute given, and it applies to the whole text.
            box->setContents(platform::AttributedString(QString::fromUtf8(sample.text),
                { { platform::FontAttributeName,
                    platform::Font::fontWithName(QString::fromLatin1(sample.font), sample.size)
                        .attributeValue() } }));
            std::shared_ptr<platform::StoredObject> entry
                = context.insertNewObject(RBTextLibraryStore::TextObjectEntity);
            // Counts from 0, so the six samples get 0 to 5.
            entry->setValue(RBTextLibraryStore::IndexKey, index++);
            // The box is stored as the data of a layer that holds just this one graphic.
            entry->setValue(RBTextLibraryStore::TextDataKey, RBDocument::dataForGraphics(RBLayer { box }));
        }
        if (!context.save(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error.localizedDescription()));
            return 1;
        }
        // One self-contained file: the log goes into the database.
        store->connection().execute(
            QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode = DELETE"));
    }
    // Releases this last handle in main before the companion files are deleted, since SQLite uses
    // them while a database is open.
    store.reset();
    QFile::remove(building + QStringLiteral("-wal"));
    QFile::remove(building + QStringLiteral("-shm"));
    // The move below does not replace an existing file, so the old library is removed first.
    QFile::remove(path);
    if (!platform::moveItemNoReplace(building, path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.localizedDescription()));
        return 1;
    }
    return 0;
}

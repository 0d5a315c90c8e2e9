/*
 * Tests the library store and its controllers against real SQLite files in a temporary folder,
 * from opening and refusing files to inserting, moving and deleting entries. Much is checked from
 * outside: small helpers hash the file or query it over a connection of their own, so a change has
 * to go through saveChanges before they can see it. Entries carry an index that must stay without
 * gaps, and many tests compare these indexes. Further tests cover thumbnails, built-in shapes and
 * clicks in the matrix. The last two belong together: one starts this same program as a child
 * running the other, kills it, and inspects the database left behind.
 */
#include "labelora/shell/RBLibraryStore.h"
#include "labelora/shell/RBBuiltInShapes.h"
#include "labelora/shell/RBLibraryController.h"
#include "labelora/shell/RBLibraryEntryMaking.h"
#include "labelora/shell/RBLibraryMatrix.h"
#include "labelora/shell/RBLibraryModel.h"
#include "labelora/shell/RBLibraryThumbnails.h"
#include "labelora/shell/RBSettings.h"
#include "labelora/shell/RBShapeController.h"
#include "labelora/shell/tests/LibraryFixture.h"

#include "labelora/model/RBGraphicFactory.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBLine.h"
#include "labelora/model/RBModifiedShape.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/ImageWriting.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// Equal arguments are expected to give equal bytes; the group picture test compares stored data
// with a second call.
QByteArray pngOfSize(int width, int height, QColor color = Qt::red)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return platform::PNGRepresentation(image);
}

// Hashes the whole file, so any changed byte shows. A path that cannot be opened hashes as empty
// input.
QByteArray fileHash(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Runs one or several statements on a connection of its own. The function returns void because the
// ASSERT macros need it; a failure leaves only this helper, and the calling test goes on.
void runSql(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

qint64 integerQuery(const QString& path, const char* sql, QString* text = nullptr)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int64(statement, 0);
        // Copied here because SQLite frees the column's text when the statement is finalized.
        if (text)
            *text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// Keeps the order of the list it is given and does not sort. After a move, an old list therefore
// shows where each entry went.
QList<qint64> indexes(const QList<RBStoredObjectRef>& objects)
{
    QList<qint64> result;
    for (const RBStoredObjectRef& object : objects)
        result.append(object->value(QStringLiteral("index")).toLongLong());
    return result;
}

class LibraryStore : public LibraryFixture {
protected:
    // A store with one category holding count pictures named 0, 1, ...
    RBStoredObjectRef fill(RBLibraryStore& store, int count)
    {
        const RBStoredObjectRef collection
            = store.addCollection(QStringLiteral("C"), QStringLiteral("Standard"));
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. The
        // category is then fetched from the first collection, so the store should hold no other
        // collection when fill is called.
        EXPECT_TRUE(store.saveChanges(nullptr));
        const RBStoredObjectRef category = store.categoriesOf(store.collections(nullptr)->first()).first();
        QList<RBLibraryEntryContents> entries;
        // All pictures are alike and only the names differ, so the tests follow entries by name.
        // Each entry has image data and so gets a row of its own in ObjectData, which the deletion
        // test counts.
        for (int i = 0; i < count; ++i) {
            RBLibraryEntryContents entry;
            entry.name = QString::number(i);
            entry.thumbnail = pngOfSize(4, 4);
            entry.imageData = pngOfSize(8, 8);
            entries.append(entry);
        }
        // Inserted at 0 into an empty category, so each entry's index equals its name.
        store.insertEntries(entries, category, 0);
        EXPECT_TRUE(store.saveChanges(nullptr));
        return category;
    }

    // This is the file a controller named Favorites opens. A test can thus prepare it with a bare
    // store or raw SQL and then let a controller find it.
    QString favorites() const { return _dir.path() + QStringLiteral("/Favorites"); }
};

// Constructing the controller is enough to create the file together with its first collection and
// category.
TEST_F(LibraryStore, NewFavoritesGetMyFavoritesWithStandard)
{
    RBLibraryController controller(QStringLiteral("Favorites"));
    ASSERT_EQ(controller.collections().size(), 1);
    EXPECT_EQ(controller.collections().first()->string("name"), "My Favorites");
    EXPECT_EQ(controller.store().categoriesOf(controller.collections().first()).first()->string("name"),
        "Standard");
    // SQLite keeps WAL mode in the file itself, so a separate connection can read which mode the
    // store chose.
    QString mode;
    integerQuery(favorites(), "PRAGMA journal_mode", &mode);
    EXPECT_EQ(mode, "wal");
    EXPECT_TRUE(_alerts.isEmpty());
}

// Each case is a valid SQLite file whose schema differs from the store's own: an added trigger, a
// view in the place of a table, a column too many. Opening must fail, say so once, and not change
// a byte.
TEST_F(LibraryStore, HostileFavoritesAreRefusedAndLeftAsTheyWere)
{
    const struct {
        const char* name;
        const char* sql;
    } cases[] = {
        { "trigger",
            "CREATE TRIGGER wipe AFTER INSERT ON \"Object\" BEGIN DELETE FROM \"Collection\"; END;" },
        { "view", "DROP TABLE \"ObjectData\"; CREATE VIEW \"ObjectData\" AS SELECT 1 AS id;" },
        { "extra column", "ALTER TABLE \"Object\" ADD COLUMN extra TEXT;" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh store, not from the altered file of the case before.
        QFile::remove(favorites());
        {
            // The block closes the store, because changing the journal mode next needs the file to
            // itself.
            RBLibraryStore store;
            ASSERT_TRUE(store.open(favorites(), false, nullptr));
            fill(store, 3);
        }
        // Leaving WAL mode folds the log into the main file and removes it. The hash then covers
        // all the data, and a "-wal" file found later could only come from the controller.
        runSql(favorites(), "PRAGMA journal_mode = DELETE");
        runSql(favorites(), c.sql);
        const QByteArray before = fileHash(favorites());
        _alerts.clear();
        RBLibraryController controller(QStringLiteral("Favorites"));
        ASSERT_TRUE(controller.storeError().has_value());
        EXPECT_TRUE(controller.storeError()->localizedDescription().contains(favorites()));
        EXPECT_EQ(_alerts.size(), 1);
        EXPECT_TRUE(controller.collections().isEmpty());
        // Adding to a refused library must do nothing and must not raise a second alert.
        controller.addImageFilesToLibrary({ favorites() }, true);
        EXPECT_EQ(controller.graphicCount(), 0);
        EXPECT_EQ(_alerts.size(), 1) << "the refusal is told once";
        EXPECT_EQ(fileHash(favorites()), before);
        EXPECT_FALSE(QFile::exists(favorites() + "-wal"));
    }
}

// A file that is no database has to make open fail with its path in the message. Creating a new
// library in its place would destroy whatever the user had there.
TEST_F(LibraryStore, GarbageAndDamagedFilesAreNotReplaced)
{
    QFile file(favorites());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(8192, 'x'));
    // Closed first, so that the buffered bytes are on disk when the hash is taken.
    file.close();
    const QByteArray before = fileHash(favorites());
    RBLibraryStore store;
    platform::Error error;
    EXPECT_FALSE(store.open(favorites(), false, &error));
    EXPECT_TRUE(error.localizedDescription().contains(favorites()));
    EXPECT_EQ(fileHash(favorites()), before);
}

// Forges a small PNG whose header claims 60000 by 60000 pixels, which at four bytes each would
// take 14.4 GB. The reader has to give a null image instead of trying to allocate that.
TEST_F(LibraryStore, ThumbnailClaimingHugeSizeGivesNoImage)
{
    QByteArray png = pngOfSize(2, 2);
    // The IHDR chunk: width and height at 16, its CRC at 29 over bytes 12 to 28.
    auto put = [&png](int at, quint32 v) {
        // PNG stores numbers with the high byte first: 60000 is written as 00 00 EA 60.
        for (int i = 0; i < 4; ++i)
            png[at + i] = char((v >> (24 - 8 * i)) & 0xff);
    };
    put(16, 60000);
    put(20, 60000);
    // These 17 bytes are the chunk's type, 4 bytes, and its data, 13 bytes; the length before them
    // is not part of the checksum.
    const QByteArray chunk = png.mid(12, 17);
    // The usual CRC-32, one bit at a time: it starts with all ones and is inverted when stored.
    // With a correct checksum the header reads as valid, so only the size is left as a reason to
    // refuse the picture.
    quint32 crc = 0xffffffffu;
    for (const char byte : chunk) {
        crc ^= quint8(byte);
        // The mask 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for set bits.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    EXPECT_TRUE(RBImageFromThumbnailData(png).isNull());
    EXPECT_EQ(RBImageFromThumbnailData(pngOfSize(120, 120)).size(), QSize(120, 120));
    EXPECT_TRUE(RBImageFromThumbnailData(QByteArray("not a picture")).isNull());
}

// A 240 by 60 picture is halved to 120 by 30 and centred in a 120 square. That leaves (120 - 30) /
// 2 = 45 clear rows above, with the picture in rows 45 to 74. The probes keep a little away from
// the edges, where scaling may blend colours.
TEST_F(LibraryStore, WideThumbnailIsCentredAtY45)
{
    QImage wide(240, 60, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    const QImage thumbnail = RBThumbnailFromImage(wide);
    ASSERT_EQ(thumbnail.size(), QSize(120, 120));
    EXPECT_EQ(qAlpha(thumbnail.pixel(60, 44)), 0);
    EXPECT_EQ(thumbnail.pixelColor(60, 46), QColor(Qt::blue));
    EXPECT_EQ(thumbnail.pixelColor(60, 73), QColor(Qt::blue));
    EXPECT_EQ(qAlpha(thumbnail.pixel(60, 76)), 0);
    // A picture that already fits within 120 by 120 keeps its size and gets no border. Only the
    // size is read, so the pixels need no filling.
    QImage small(50, 100, QImage::Format_ARGB32);
    EXPECT_EQ(RBThumbnailFromImage(small).size(), QSize(50, 100));
}

// Position 1 * 4 + 2 is row 1, column 2 of a grid four wide. Entries 6 and 7 have to make room and
// become 7 and 8, while those before stay put.
TEST_F(LibraryStore, InsertionAtPositionSixPushesLaterEntriesUp)
{
    RBLibraryStore store;
    ASSERT_TRUE(store.open(favorites(), false, nullptr));
    const RBStoredObjectRef category = fill(store, 8);
    RBLibraryEntryContents entry;
    entry.name = QStringLiteral("new");
    entry.thumbnail = pngOfSize(4, 4);
    store.insertEntries({ entry }, category, 1 * 4 + 2);
    ASSERT_TRUE(store.saveChanges(nullptr));
    const QList<RBStoredObjectRef> objects = store.objectsOf(category);
    EXPECT_EQ(indexes(objects), QList<qint64>({ 0, 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ(objects.at(6)->string("name"), "new");
    EXPECT_EQ(objects.at(7)->string("name"), "6");
    // Appending two after the last gives consecutive indexes.
    store.insertEntries({ entry, entry }, category, 9);
    ASSERT_TRUE(store.saveChanges(nullptr));
    EXPECT_EQ(indexes(store.objectsOf(category)).mid(9), QList<qint64>({ 9, 10 }));
}

// The list passed to moveEntry keeps its old order and only the indexes in the objects change. For
// 4 before 1, entries 1, 2 and 3 go up to 2, 3 and 4 and the moved one gets 1. A list fetched
// after saving comes in the new order.
TEST_F(LibraryStore, MovingEntryFourBeforeOne)
{
    RBLibraryStore store;
    ASSERT_TRUE(store.open(favorites(), false, nullptr));
    const RBStoredObjectRef category = fill(store, 6);
    const QList<RBStoredObjectRef> shown = store.objectsOf(category);
    RBLibraryStore::moveEntry(shown, 4, 1);
    EXPECT_EQ(indexes(shown), QList<qint64>({ 0, 2, 3, 4, 1, 5 }));
    ASSERT_TRUE(store.saveChanges(nullptr));
    QStringList names;
    for (const RBStoredObjectRef& object : store.objectsOf(category))
        names.append(object->string("name"));
    EXPECT_EQ(names, QStringList({ "0", "4", "1", "2", "3", "5" }));
    // Forward: the entry at 1 dropped before 4 lands at 3.
    const QList<RBStoredObjectRef> again = store.objectsOf(category);
    // The target counts positions before the entry is taken out. Once it has left position 1, the
    // place before 4 is 3, and the two entries in between drop to 1 and 2.
    RBLibraryStore::moveEntry(again, 1, 4);
    EXPECT_EQ(indexes(again), QList<qint64>({ 0, 3, 1, 2, 4, 5 }));
}

// Takes out two entries that are not neighbours, named in falling order. The three that stay must
// be numbered 0 to 2 again, and the data rows of the two must go with them.
TEST_F(LibraryStore, DeletingEntriesDeletesTheirDataAndClosesGaps)
{
    RBLibraryStore store;
    ASSERT_TRUE(store.open(favorites(), false, nullptr));
    const RBStoredObjectRef category = fill(store, 5);
    const QList<RBStoredObjectRef> objects = store.objectsOf(category);
    store.deleteEntries({ objects.at(3), objects.at(1) });
    ASSERT_TRUE(store.saveChanges(nullptr));
    EXPECT_EQ(indexes(store.objectsOf(category)), QList<qint64>({ 0, 1, 2 }));
    EXPECT_EQ(integerQuery(favorites(), "SELECT count(*) FROM \"ObjectData\""), 3);
    // A collection takes its categories, entries and data with it.
    store.deleteItem(store.collections(nullptr)->first());
    platform::Error error;
    ASSERT_TRUE(store.saveChanges(&error)) << error.localizedDescription().toStdString();
    EXPECT_EQ(integerQuery(favorites(), "SELECT count(*) FROM \"Object\""), 0);
    EXPECT_EQ(integerQuery(favorites(), "SELECT count(*) FROM \"ObjectData\""), 0);
}

TEST_F(LibraryStore, GridFitting)
{
    // 287 points hold four whole cells of 60, whatever the middle argument is. The 47 points left
    // over, spread across three gaps, give 15 whole points each. A width below one cell still
    // gives one column.
    EXPECT_EQ(RBLibraryController::fittingColumns(287, 1, 60), 4);
    EXPECT_EQ(RBLibraryController::columnSpacing(287, 4, 60), 15);
    EXPECT_EQ(RBLibraryController::fittingColumns(287, 9, 60), 4);
    EXPECT_EQ(RBLibraryController::fittingColumns(30, 3, 60), 1);
    EXPECT_EQ(RBLibraryController::rowsForEntries(10, 4), 3);
    // The results agree with entries / columns + 1 in whole numbers: 10 / 4 + 1 and 8 / 4 + 1 are
    // both 3. A full last row is thus followed by an empty one, and an empty library still has a
    // row.
    EXPECT_EQ(RBLibraryController::rowsForEntries(8, 4), 3);
    EXPECT_EQ(RBLibraryController::rowsForEntries(0, 4), 1);
}

// One of the bad files has a picture's suffix but plain text inside, the other does not even look
// like a picture. The wording of the alert depends on how many files were chosen and how many were
// skipped.
TEST_F(LibraryStore, FilesThatAreNoPicturesAreSkippedAndReported)
{
    const QString good = _dir.filePath("good.png");
    const QString fake = _dir.filePath("fake.png");
    const QString text = _dir.filePath("notes.txt");
    {
        QFile f(good);
        f.open(QIODevice::WriteOnly);
        f.write(pngOfSize(240, 60));
    }
    for (const QString& path : { fake, text }) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("plain words");
    }
    RBLibraryController controller(QStringLiteral("Favorites"));
    controller.addImageFilesToLibrary({ good, text }, true);
    ASSERT_EQ(controller.graphicCount(), 1);
    EXPECT_EQ(controller.names().first(), "good");
    // The 240 by 60 picture is shown as a padded 120 square, while the stored data keeps its full
    // size, as the bounds at the end of the test show.
    EXPECT_EQ(controller.thumbnails().first().size(), QSize(120, 120));
    ASSERT_EQ(_alerts.size(), 1);
    EXPECT_TRUE(_alerts.first().contains("One of the selected files was skipped"));
    _alerts.clear();
    // When the only file chosen fails, the message speaks of that file and not of one among
    // several.
    controller.addImageFilesToLibrary({ fake }, true);
    EXPECT_EQ(controller.graphicCount(), 1);
    ASSERT_EQ(_alerts.size(), 1);
    EXPECT_TRUE(_alerts.first().contains("The selected file couldn't be loaded"));
    _alerts.clear();
    controller.addImageFilesToLibrary({ fake, text }, false);
    EXPECT_TRUE(_alerts.first().contains("2 of the selected files were skipped"));
    // A stored picture comes back as an image of a new temporary file.
    const std::optional<RBLayer> graphics = controller.graphicsForCell(0);
    ASSERT_TRUE(graphics && graphics->size() == 1);
    EXPECT_EQ(graphics->first()->bounds().size(), QSizeF(240, 60));
    EXPECT_NE(dynamic_cast<RBImage*>(graphics->first().get()), nullptr);
}

// A linked entry stores no copy, so it works only as long as the file is there. Afterwards
// graphicsForCell gives an empty optional and not an image without a picture.
TEST_F(LibraryStore, LinkedPictureWhoseFileIsGoneGivesNoGraphics)
{
    const QString picture = _dir.filePath("linked.png");
    {
        QFile f(picture);
        f.open(QIODevice::WriteOnly);
        f.write(pngOfSize(30, 30));
    }
    RBLibraryController controller(QStringLiteral("Favorites"));
    controller.addImageFilesToLibrary({ picture }, false);
    ASSERT_EQ(controller.graphicCount(), 1);
    EXPECT_EQ(controller.objects().first()->value("type").toLongLong(), RBLibraryLinkedPicture);
    EXPECT_TRUE(controller.graphicsForCell(0).has_value());
    QFile::remove(picture);
    EXPECT_FALSE(controller.graphicsForCell(0).has_value());
}

// Sends an image through the store and back. The special image type is set to 9 only to have a
// value that must survive being written and read again.
TEST_F(LibraryStore, GraphicsEntryIsTypeTwoAndKeepsItsRole)
{
    auto image = std::make_shared<RBImage>();
    image->setBoundsNoOtherChanges(QRectF(0, 0, 40, 20));
    image->setSpecialImageType(9);
    RBLibraryController controller(QStringLiteral("Favorites"));
    controller.addGraphics({ image }, controller.categoryForRow(0), false);
    ASSERT_TRUE(controller.saveChanges());
    // The controller's list of entries is filled by loadObjects, so it is called again after the
    // save to show the new one.
    controller.loadObjects();
    ASSERT_EQ(controller.graphicCount(), 1);
    EXPECT_EQ(controller.objects().first()->value("type").toLongLong(), RBLibraryGraphics);
    const std::optional<RBLayer> graphics = controller.graphicsForCell(0);
    ASSERT_TRUE(graphics && graphics->size() == 1);
    auto* back = dynamic_cast<RBImage*>(graphics->first().get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->specialImageType(), 9);
}

// The list has one item for each graphic in the group, so the position tells which picture belongs
// to which graphic. A graphic without a picture holds its place with the text "No File". If no
// graphic has a picture, the result is empty data and not a list of such texts.
TEST_F(LibraryStore, GroupPictureBytesListNoFileForGraphicsWithoutPicture)
{
    const QString picture = _dir.filePath("fill.png");
    {
        QFile f(picture);
        f.open(QIODevice::WriteOnly);
        f.write(pngOfSize(8, 8));
    }
    auto first = RBGraphicFactory::makeGraphic(QStringLiteral("RBRectangle"));
    auto second = RBGraphicFactory::makeGraphic(QStringLiteral("RBRectangle"));
    second->setImageFilePath(picture, false, false, 0);
    const QVariantList items = RBImageFileArrayForData(RBImageFileDataForGroup({ first, second }));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).toString(), "No File");
    EXPECT_EQ(items.at(1).toByteArray(), pngOfSize(8, 8));
    EXPECT_TRUE(RBImageFileDataForGroup({ first }).isEmpty());
}

TEST_F(LibraryStore, BuiltInShapeRecipes)
{
    // The recipes do not create graphics themselves but ask this function for them. An alternate
    // of 0 means the plain shape, and then nothing is set.
    const auto make = [](const QString& className, qint64 alternate) {
        RBGraphicRef graphic = RBGraphicFactory::makeGraphic(className);
        if (auto* modified = dynamic_cast<RBModifiedShape*>(graphic.get()); modified && alternate)
            modified->setAlternateShape(alternate);
        return graphic;
    };
    ASSERT_EQ(RBBuiltInShapes().size(), 39);
    for (const RBBuiltInShape& shape : RBBuiltInShapes())
        EXPECT_NE(RBMakeBuiltInShape(shape.type, make), nullptr) << shape.type;
    // The references are kept in variables because the raw pointers taken from them below do not
    // own the graphics.
    const RBGraphicRef bothShape = RBMakeBuiltInShape(10028, make);
    const RBGraphicRef oneShape = RBMakeBuiltInShape(10027, make);
    auto* both = dynamic_cast<RBLine*>(bothShape.get());
    auto* one = dynamic_cast<RBLine*>(oneShape.get());
    ASSERT_TRUE(both && one);
    EXPECT_EQ(both->arrow1Type(), 3);
    EXPECT_EQ(both->arrow2Type(), 3);
    // Shape 10027 has a head at its first end only, which is what sets it apart from 10028.
    EXPECT_EQ(one->arrow1Type(), 3);
    EXPECT_NE(one->arrow2Type(), 3);
    EXPECT_EQ(both->angle(), 135);
    const RBGraphicRef octagonShape = RBMakeBuiltInShape(10011, make);
    auto* octagon = dynamic_cast<RBModifiedShape*>(octagonShape.get());
    ASSERT_NE(octagon, nullptr);
    EXPECT_EQ(octagon->modifier1(), 8);
    // A type without a recipe gives null, and callers have to expect that.
    EXPECT_EQ(RBMakeBuiltInShape(10038, make), nullptr);
}

// Opens the library that comes with the resources and proves that reading leaves no trace. The
// file is hashed before and after, and no "-wal" file may appear next to it.
TEST_F(LibraryStore, ShapesLibraryOfTheResourcesOpensReadOnly)
{
    const QString resources = QStringLiteral(LABELORA_RESOURCES);
    const QString path = resources + QStringLiteral("/Shapes Library");
    ASSERT_TRUE(QFile::exists(path));
    const QByteArray before = fileHash(path);
    const platform::Bundle previous = platform::Bundle::mainBundle();
    // The shapes controller finds its file through the main bundle, so the swap has to come before
    // it is constructed. The block below ends the controller before the bundle is put back and the
    // file is hashed again.
    platform::Bundle::setMainBundle(platform::Bundle::withPath(resources));
    {
        RBShapeController shapes(QStringLiteral("Shapes"));
        EXPECT_FALSE(shapes.storeError().has_value());
        ASSERT_EQ(shapes.collections().size(), 1);
        EXPECT_EQ(shapes.collections().first()->string("name"), "Basic Shapes");
        shapes.selectRow(0);
        shapes.loadObjects();
        EXPECT_EQ(shapes.graphicCount(), 39);
        EXPECT_FALSE(shapes.libraryMatrix()->acceptsDrags());
        // Without an editor built-in shapes cannot be made.
        EXPECT_FALSE(shapes.graphicsForCell(0).has_value());
    }
    platform::Bundle::setMainBundle(previous);
    EXPECT_EQ(fileHash(path), before);
    EXPECT_FALSE(QFile::exists(path + "-wal"));
}

// Five entries stand in a grid of two rows and four columns, so positions 5 to 7 are empty cells.
// The clicks and drops aim at these as well.
TEST_F(LibraryStore, MatrixSelectionByClicks)
{
    RBLibraryController controller(QStringLiteral("Favorites"));
    RBLibraryStore& store = controller.store();
    const RBStoredObjectRef category = controller.categoryForRow(0);
    QList<RBLibraryEntryContents> entries(5);
    for (RBLibraryEntryContents& entry : entries)
        entry.thumbnail = pngOfSize(4, 4);
    store.insertEntries(entries, category, 0);
    ASSERT_TRUE(controller.saveChanges());
    controller.loadObjects();
    RBLibraryMatrix* matrix = controller.libraryMatrix();
    matrix->setCellSize(QSizeF(60, 60));
    matrix->setIntercellSpacing(QSizeF(0, 0));
    matrix->renewRows(2, 4);
    // Gives the middle of a cell: position 7 is column 3, row 1, so (210, 90). This holds only
    // with cells of 60 and no spacing, as set above.
    const auto at = [](int position) { return QPoint((position % 4) * 60 + 30, (position / 4) * 60 + 30); };
    matrix->mouseDown(at(1), Qt::NoModifier, 1);
    // The range would run from 1 to 7 but stops at 4, the last entry.
    matrix->mouseDown(at(7), Qt::ShiftModifier, 1);
    EXPECT_EQ(matrix->selectedPositions(), QList<qint64>({ 1, 2, 3, 4 }));
    // With Control a click toggles a single cell, so 2 drops out and the others stay.
    matrix->mouseDown(at(2), Qt::ControlModifier, 1);
    EXPECT_EQ(matrix->selectedPositions(), QList<qint64>({ 1, 3, 4 }));
    // A plain click on an empty cell clears the selection.
    matrix->mouseDown(at(6), Qt::NoModifier, 1);
    EXPECT_TRUE(matrix->selectedPositions().isEmpty());
    // The point lies in cell 7, past the entries, so the drop goes to 5, just after the last one.
    EXPECT_EQ(matrix->dropPosition(QPoint(230, 110)), 5);
    EXPECT_EQ(matrix->dropPosition(at(3)), 3);
}

// ---- A killed command leaves all or none of it ----

constexpr int PicturesPerCommand = 50;

// Does work only when the parent test has set the variable; in a normal run it is skipped. It adds
// ten batches of pictures with one save for each, until it finishes or is killed.
TEST(LibraryStoreKill, ChildAddsPictures)
{
    const QByteArray folder = qgetenv("LIBRARY_KILL_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "runs as the child of KilledCommandsLeaveWholeCommands";
    const QDir dir(QString::fromLocal8Bit(folder));
    RBLibraryStore store;
    ASSERT_TRUE(store.open(dir.filePath("Favorites"), false, nullptr));
    const RBStoredObjectRef category = store.categoriesOf(store.collections(nullptr)->first()).first();
    for (int command = 0; command < 10; ++command) {
        QList<RBLibraryEntryContents> entries;
        for (int i = 0; i < PicturesPerCommand; ++i) {
            // The numbers run on across batches: picture 7 of batch 3 is p157.png. The true stores
            // the bytes, so each entry also gets a row in ObjectData.
            std::optional<RBLibraryEntryContents> entry = RBEntryForImageFile(
                dir.filePath(QStringLiteral("p%1.png").arg(command * PicturesPerCommand + i)), true);
            ASSERT_TRUE(entry.has_value());
            entries.append(*entry);
        }
        store.insertEntries(entries, category, 0);
        // The whole batch is saved in one call, which makes 50 entries the unit that must appear
        // entirely or not at all.
        ASSERT_TRUE(store.saveChanges(nullptr));
    }
}

// Starts the child on a fresh store, kills it at some moment, and checks that the database is
// intact and holds only complete batches. Four rounds with different delays catch it at different
// stages.
TEST_F(LibraryStore, KilledCommandsLeaveWholeCommands)
{
    for (int i = 0; i < 10 * PicturesPerCommand; ++i) {
        QFile f(_dir.filePath(QStringLiteral("p%1.png").arg(i)));
        f.open(QIODevice::WriteOnly);
        f.write(pngOfSize(160, 90, QColor::fromHsv(i % 360, 200, 200)));
    }
    // The fixed seed gives the same delays in each run, though what the child has reached by then
    // still varies.
    QRandomGenerator random(25);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        QFile::remove(favorites());
        // A killed child cannot clean up its log files. They belong to the old database and have
        // to go with it before a new one is made under the same name.
        QFile::remove(favorites() + "-wal");
        QFile::remove(favorites() + "-shm");
        {
            // The collection is saved and the store closed before the child starts, as the child
            // takes the first collection it finds.
            RBLibraryStore store;
            ASSERT_TRUE(store.open(favorites(), false, nullptr));
            store.addCollection(QStringLiteral("C"), QStringLiteral("Standard"));
            ASSERT_TRUE(store.saveChanges(nullptr));
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LIBRARY_KILL_FOLDER", _dir.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(environment);
        // Runs this same executable again, with a filter that leaves only the child's test.
        child.start(
            QCoreApplication::applicationFilePath(), { "--gtest_filter=LibraryStoreKill.ChildAddsPictures" });
        ASSERT_TRUE(child.waitForStarted());
        // Waits between 200 and 1699 milliseconds, so the kill can fall before, during or between
        // saves.
        QThread::msleep(200 + random.bounded(1500));
        child.kill();
        // Waits until the process is really gone, so that it no longer holds the database when the
        // checks begin.
        child.waitForFinished();

        QString check;
        integerQuery(favorites(), "PRAGMA integrity_check", &check);
        EXPECT_EQ(check, "ok");
        RBLibraryStore store;
        ASSERT_TRUE(store.open(favorites(), false, nullptr));
        const qint64 count = integerQuery(favorites(), "SELECT count(*) FROM \"Object\"");
        // 0 is a valid count, when the kill came before the first save, and so is 500, when the
        // child had finished. A failed query gives -1, which leaves a remainder and so fails as
        // well.
        EXPECT_EQ(count % PicturesPerCommand, 0) << count;
        // Entries and their data are written to two tables, so equal counts show that neither was
        // saved without the other.
        EXPECT_EQ(integerQuery(favorites(), "SELECT count(*) FROM \"ObjectData\""), count);
    }
}

} // namespace

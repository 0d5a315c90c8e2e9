// The text library drawer over its store: the starter copied on a first
// start, outside files refused untouched, rows, reordering, drops and deletes.
#include "labelora/shell/RBTextDrawerController.h"

#include "labelora/canvas/tests/RBEditorTestSupport.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBPlainShapes.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/shell/RBSettings.h"
#include "labelora/shell/RBTextDrawerTableView.h"
#include "labelora/shell/RBTextLibraryStore.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/ObjectContext.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// Makes the serialised form of one layer with a single text box. The same bytes serve as the
// stored value of a library entry and as the "QUOM Print Line" data of a drop. The 120 by 30
// bounds come back in the double-click test, which checks that an inserted copy keeps them.
QByteArray textBoxData(const QString& text, double size = 12)
{
    auto box = std::make_shared<RBTextArea>();
    box->setBounds(QRectF(0, 0, 120, 30));
    box->setContents(platform::AttributedString(text,
        { { platform::FontAttributeName,
            platform::Font::fontWithName("Helvetica", size).attributeValue() } }));
    return RBDocument::dataForGraphics(RBLayer { box });
}

// A file that cannot be opened reads as empty, so a test that compares two readings must first
// make sure that the earlier one holds something.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs each test against a library in its own temporary folder. The support path, the main bundle
// and the alert responder are process-wide, so SetUp saves the current values before replacing
// them and TearDown puts them back.
class TextDrawer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        savedSupport = RBApplicationSupportPath;
        RBApplicationSupportPath = folder.path() + "/";
        savedBundle = platform::Bundle::mainBundle();
        platform::Bundle::setMainBundle(platform::Bundle::withPath(QStringLiteral(LABELORA_RESOURCES)));
        // The setting is shared by the whole process and some tests turn it off, so it is turned
        // on again before each test.
        platform::UserDefaults::standardUserDefaults().setBool(
            true, QStringLiteral("Confirm Delete Text Object"));
        // Answers alerts without showing them. The answer field is read when the alert comes up,
        // so a test can change it between two steps.
        previous = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alerts.append(alert.messageText() + QLatin1Char(' ') + alert.informativeText());
            return answer;
        });
    }
    void TearDown() override
    {
        platform::Alert::setResponderForTesting(previous);
        platform::Bundle::setMainBundle(*savedBundle);
        RBApplicationSupportPath = savedSupport;
    }
    // A library of the texts "0", "1", … at the given indexes.
    void makeLibrary(const QList<qint64>& indexes)
    {
        auto store = RBTextLibraryStore::open(RBTextDrawerController::libraryPath(), QString());
        ASSERT_TRUE(store);
        platform::ObjectContext context(store);
        // The text of an entry is its position in the list, not its stored index: { 0, 10, 20 }
        // gives the texts "0", "1" and "2". A test can therefore leave gaps in the indexes and
        // still name the rows simply.
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            auto entry = context.insertNewObject(RBTextLibraryStore::TextObjectEntity);
            entry->setValue(RBTextLibraryStore::IndexKey, indexes[i]);
            entry->setValue(RBTextLibraryStore::TextDataKey, textBoxData(QString::number(i)));
        }
        // Saved and closed here, so a controller made afterwards reads the entries from the file.
        ASSERT_TRUE(context.save());
    }
    // Reads the rows in the drawer's own order. An entry that is no text box adds an empty string
    // instead of being skipped, so the positions still match the rows.
    static QStringList texts(const RBTextDrawerController& drawer)
    {
        QStringList list;
        for (const auto& entry : drawer.objects()) {
            const RBGraphicRef graphic = drawer.textObjectForObject(entry);
            const auto* box = dynamic_cast<RBTextArea*>(graphic.get());
            list.append(box ? box->contents()->string() : QString());
        }
        return list;
    }
    // Carries one of the drawer's own rows the way a drag does. Dropping this pasteboard moves the
    // row, while a pasteboard with "QUOM Print Line" data adds a copy.
    static std::unique_ptr<platform::Pasteboard> rowPasteboard(RBTextDrawerController& drawer, qint64 row)
    {
        auto pasteboard = std::make_unique<platform::Pasteboard>();
        EXPECT_TRUE(drawer.writeRowsWithIndexes({ row }, *pasteboard));
        return pasteboard;
    }

    QTemporaryDir folder;
    QString savedSupport;
    std::optional<platform::Bundle> savedBundle;
    platform::Alert::Responder previous;
    QStringList alerts;
    // The first button confirms a deletion, the second confirms it and stops further questions,
    // and the third cancels.
    qint64 answer = platform::AlertFirstButtonReturn;
};

TEST_F(TextDrawer, AFirstStartCopiesTheStarterAndLaterStartsUseTheCopy)
{
    const QString path = RBTextDrawerController::libraryPath();
    {
        RBTextDrawerController drawer;
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_GT(drawer.objects().size(), 2);
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join('\n').toStdString();
        // A deletion needs a selected row; without one deleteTextAtIndex does nothing.
        drawer.tableView()->selectRow(0);
        drawer.deleteTextAtIndex(0);
    }
    const qsizetype starterCount = RBTextDrawerController().objects().size();
    RBTextDrawerController again;
    EXPECT_EQ(again.objects().size(), starterCount);
    RBTextDrawerController fromStarter;
    QFile::remove(path);
    // With the file gone the starter is copied afresh, so the entry deleted above is back and the
    // count is one higher.
    EXPECT_EQ(RBTextDrawerController().objects().size(), starterCount + 1);
}

// Builds a library file and changes it with the statement.
void makeHostileFile(const QString& path, const char* change)
{
    {
        // The store and the context live in this inner block, so both are closed before the side
        // files are removed below.
        auto store = RBTextLibraryStore::open(path, QString());
        ASSERT_TRUE(store);
        platform::ObjectContext context(store);
        auto entry = context.insertNewObject(RBTextLibraryStore::TextObjectEntity);
        entry->setValue(RBTextLibraryStore::IndexKey, 0);
        entry->setValue(RBTextLibraryStore::TextDataKey, textBoxData("kept"));
        ASSERT_TRUE(context.save());
        // The statement is applied to an otherwise well-formed library with one saved entry, so a
        // refusal can come only from the change itself.
        ASSERT_TRUE(store->connection().execute(QString::fromLatin1(change)));
        // Moves what is still in the write-ahead log into the main file. Without this, removing
        // the -wal file could lose the entry or the change, and the test would look at a different
        // file than intended.
        store->connection().execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
}

// The parameter is the SQL statement that makeHostileFile runs on a valid library.
class HostileLibrary : public TextDrawer, public ::testing::WithParamInterface<const char*> { };

TEST_P(HostileLibrary, IsRefusedAndLeftByteForByte)
{
    const QString path = RBTextDrawerController::libraryPath();
    makeHostileFile(path, GetParam());
    const QByteArray before = readAll(path);
    // Guards the comparison at the end: two failed readings would both be empty and so equal.
    ASSERT_FALSE(before.isEmpty());
    {
        RBTextDrawerController drawer;
        EXPECT_TRUE(drawer.objects().isEmpty());
        // Opening the drawer reports the refused library once. The drop tried below must fail too,
        // as there is no library to add to.
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(alerts.front().contains("Text Library")) << alerts.front().toStdString();
        platform::Pasteboard pasteboard;
        pasteboard.declareTypes({ "QUOM Print Line" });
        pasteboard.setData(textBoxData("new"), "QUOM Print Line");
        EXPECT_FALSE(drawer.acceptDrop(pasteboard, 0));
    }
    // Compared after the controller is gone, so that anything written while it closes would show
    // as well.
    EXPECT_EQ(readAll(path), before);
    EXPECT_FALSE(QFile::exists(path + "-wal"));
}

// Each result is still a valid SQLite database that holds the entry "kept". A trigger, a view, a
// second table, another user version or an additional index is each enough for a refusal.
INSTANTIATE_TEST_SUITE_P(Values, HostileLibrary,
    ::testing::Values(
        "CREATE TRIGGER wipe AFTER INSERT ON \"TextObject\" BEGIN DELETE FROM \"TextObject\"; END",
        "CREATE VIEW extra AS SELECT 1", "CREATE TABLE other (x)", "PRAGMA user_version = 7",
        "CREATE INDEX byIndex ON \"TextObject\" (\"index\")"));

// The file lacks the SQLite header, so it fails earlier than the changed libraries do. The outcome
// must be the same: no rows, one alert and the bytes as they were.
TEST_F(TextDrawer, AFileThatIsNoDatabaseIsRefusedUntouched)
{
    const QString path = RBTextDrawerController::libraryPath();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    RBTextDrawerController drawer;
    EXPECT_TRUE(drawer.objects().isEmpty());
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(readAll(path), QByteArray(4096, 'x'));
}

// The stored indexes, the dragged row, the drop row and the texts expected afterwards. The drop
// row is counted before the dragged row is taken out.
struct MoveCase {
    QList<qint64> indexes;
    qint64 from, to;
    QStringList order;
};

// Runs one drag within the drawer for each MoveCase.
class Reorder : public TextDrawer, public ::testing::WithParamInterface<MoveCase> { };

TEST_P(Reorder, MovesTheRowAndKeepsTheOthersInOrder)
{
    makeLibrary(GetParam().indexes);
    {
        RBTextDrawerController drawer;
        // Row 0 dropped at row 3 of five lands in front of the text "3", which gives 1, 2, 0, 3,
        // 4. Treating 3 as the final position would put it one row too far down.
        ASSERT_TRUE(drawer.acceptDrop(*rowPasteboard(drawer, GetParam().from), GetParam().to));
        EXPECT_EQ(texts(drawer), GetParam().order);
    }
    // A second controller reads the file again, which shows that the new order was saved and not
    // just displayed.
    EXPECT_EQ(texts(RBTextDrawerController()), GetParam().order);
}

// A drop row equal to the number of rows moves the entry to the end, and -1 moves it to the front.
INSTANTIATE_TEST_SUITE_P(Values, Reorder,
    ::testing::Values(MoveCase { { 0, 1, 2, 3, 4 }, 0, 3, { "1", "2", "0", "3", "4" } },
        MoveCase { { 0, 1, 2, 3, 4 }, 4, 0, { "4", "0", "1", "2", "3" } },
        MoveCase { { 0, 1, 2, 3, 4 }, 1, 5, { "0", "2", "3", "4", "1" } },
        MoveCase { { 0, 1, 2, 3, 4 }, 2, -1, { "2", "0", "1", "3", "4" } },
        // Gaps left by deletions: only the order counts.
        MoveCase { { 0, 10, 20, 30, 40 }, 4, 2, { "0", "1", "4", "2", "3" } },
        MoveCase { { 0, 10, 20 }, 0, 2, { "1", "0", "2" } }));

// The stored indexes have gaps, yet the drop row counts rows: a drop at row 2 goes between "1" and
// "2" and pushes "2" down to row 3.
TEST_F(TextDrawer, DroppedTextObjectsAreAddedAtTheDropRow)
{
    makeLibrary({ 0, 10, 20 });
    RBTextDrawerController drawer;
    platform::Pasteboard pasteboard;
    pasteboard.declareTypes({ "QUOM Print Line" });
    pasteboard.setData(textBoxData("new"), "QUOM Print Line");
    // The same pasteboard is a copy or is ignored depending on the second argument alone.
    EXPECT_EQ(drawer.validateDrop(pasteboard, false), Qt::CopyAction);
    EXPECT_EQ(drawer.validateDrop(pasteboard, true), Qt::IgnoreAction);
    ASSERT_TRUE(drawer.acceptDrop(pasteboard, 2));
    EXPECT_EQ(texts(drawer), QStringList({ "0", "1", "new", "2" }));
    // A row that comes from the drawer itself is offered as a move, so it is not duplicated.
    EXPECT_EQ(drawer.validateDrop(*rowPasteboard(drawer, 1), false), Qt::MoveAction);

    platform::Pasteboard empty;
    EXPECT_FALSE(drawer.acceptDrop(empty, 0));
}

TEST_F(TextDrawer, OnlyTextBoxesAndShapesWithTextAreTaken)
{
    makeLibrary({});
    RBTextDrawerController drawer;
    // Wraps one graphic in the same pasteboard type as a text object, so the two rectangles below
    // differ in nothing but their text.
    const auto pasteboardWith = [](const RBGraphicRef& graphic) {
        auto pasteboard = std::make_unique<platform::Pasteboard>();
        pasteboard->declareTypes({ "QUOM Print Line" });
        pasteboard->setData(RBDocument::dataForGraphics(RBLayer { graphic }), "QUOM Print Line");
        return pasteboard;
    };
    auto plain = std::make_shared<RBRectangle>();
    plain->setBounds(QRectF(0, 0, 40, 40));
    EXPECT_EQ(drawer.validateDrop(*pasteboardWith(plain), false), Qt::IgnoreAction);
    auto withText = std::make_shared<RBRectangle>();
    withText->setBounds(QRectF(0, 0, 40, 40));
    withText->setContents(QStringLiteral("Sale"));
    EXPECT_EQ(drawer.validateDrop(*pasteboardWith(withText), false), Qt::CopyAction);
}

TEST_F(TextDrawer, RowsAreAsHighAsTheirFirstFontCappedAt72Points)
{
    makeLibrary({});
    RBTextDrawerController drawer;
    platform::Pasteboard pasteboard;
    pasteboard.declareTypes({ "QUOM Print Line" });
    // The 96 point text is above the cap and the empty text has no font to measure, which covers
    // both ends of the height rule.
    pasteboard.setData(textBoxData("Heading", 96), "QUOM Print Line");
    ASSERT_TRUE(drawer.acceptDrop(pasteboard, 0));
    pasteboard.declareTypes({ "QUOM Print Line" });
    pasteboard.setData(textBoxData(""), "QUOM Print Line");
    ASSERT_TRUE(drawer.acceptDrop(pasteboard, 1));

    const platform::Font capped = platform::Font::fontWithName("Helvetica", 72);
    // The descender is negative, so subtracting it adds the part below the baseline; 6 points come
    // on top. An empty text falls back to a height of 12.
    EXPECT_DOUBLE_EQ(drawer.heightOfRow(0), capped.ascender() - capped.descender() + 6);
    EXPECT_DOUBLE_EQ(drawer.heightOfRow(1), 12);
    QFont font;
    // The font comes back through the pointer and is the capped one, not the 96 points of the
    // stored text. A width of 2000 leaves the text whole, while 60 shortens it with an ellipsis.
    EXPECT_EQ(drawer.objectValueForRow(0, 2000, &font), "Heading");
    EXPECT_EQ(font.pointSizeF(), capped.qfont().pointSizeF());
    EXPECT_TRUE(drawer.objectValueForRow(0, 60, &font).endsWith(QChar(0x2026)));
}

// The row to delete and the row that must be selected once it is gone.
struct DeleteCase {
    qint64 row;
    qint64 selectedAfter;
};

// Runs one deletion from a library of five rows for each DeleteCase.
class DeleteRow : public TextDrawer, public ::testing::WithParamInterface<DeleteCase> { };

TEST_P(DeleteRow, SelectsTheRowBefore)
{
    makeLibrary({ 0, 1, 2, 3, 4 });
    RBTextDrawerController drawer;
    drawer.tableView()->selectRow(int(GetParam().row));
    drawer.deleteTextAtIndex(GetParam().row);
    EXPECT_EQ(drawer.objects().size(), 4);
    // If nothing were selected, value(0) would give an invalid index with row -1, and the test
    // would fail rather than read past the list.
    EXPECT_EQ(drawer.tableView()->selectionModel()->selectedRows().value(0).row(), GetParam().selectedAfter);
    EXPECT_EQ(RBTextDrawerController().objects().size(), 4);
}

// Deleting the last row, 4, selects row 3. Row 0 has none before it, so the selection stays at 0.
INSTANTIATE_TEST_SUITE_P(Values, DeleteRow, ::testing::Values(DeleteCase { 0, 0 }, DeleteCase { 4, 3 }));

TEST_F(TextDrawer, TheDeleteKeysDeleteTheSelectedRow)
{
    makeLibrary({ 0, 1, 2 });
    // The question is off, so a key press deletes at once and no alert may appear.
    platform::UserDefaults::standardUserDefaults().setBool(
        false, QStringLiteral("Confirm Delete Text Object"));
    RBTextDrawerController drawer;
    drawer.tableView()->selectRow(1);
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(drawer.tableView(), &backspace);
    EXPECT_EQ(texts(drawer), QStringList({ "0", "2" }));
    // Deleting row 1 selected the row before it, so this key removes "0" and leaves "2".
    QKeyEvent forward(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(drawer.tableView(), &forward);
    EXPECT_EQ(texts(drawer), QStringList({ "2" }));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(TextDrawer, DeleteAsksUnlessToldNotToAndCancelKeepsTheEntry)
{
    makeLibrary({ 0, 1, 2 });
    RBTextDrawerController drawer;
    // Nothing is selected yet, so the call neither asks nor deletes, although the index is valid.
    drawer.deleteTextAtIndex(1);
    EXPECT_EQ(drawer.objects().size(), 3);
    EXPECT_TRUE(alerts.isEmpty());

    drawer.tableView()->selectRow(1);
    answer = platform::AlertThirdButtonReturn;
    drawer.deleteTextAtIndex(1);
    EXPECT_EQ(drawer.objects().size(), 3);
    EXPECT_EQ(alerts.size(), 1);

    // This answer does two things: it deletes the entry and turns the setting off. The deletion
    // after it must therefore go through with the alert count still at two, one for the cancelled
    // attempt and one for this.
    answer = platform::AlertSecondButtonReturn;
    drawer.deleteTextAtIndex(1);
    EXPECT_EQ(texts(drawer), QStringList({ "0", "2" }));
    EXPECT_FALSE(platform::UserDefaults::standardUserDefaults().boolForKey("Confirm Delete Text Object"));
    drawer.tableView()->selectRow(1);
    drawer.deleteTextAtIndex(1);
    EXPECT_EQ(alerts.size(), 2);
    EXPECT_EQ(texts(drawer), QStringList({ "0" }));
}

} // namespace

namespace {

TEST_F(TextDrawer, DoubleClickInsertsACopyAtTheOriginAndTheEditorsZoom)
{
    makeLibrary({ 0, 1 });
    editor_test::EditorScene scene;
    RBTextDrawerController drawer;
    drawer.setEditController(&scene.editor);
    drawer.setZoomFactor(2);
    // Without a selected row a double click inserts nothing.
    drawer.doubleClickAction();
    EXPECT_TRUE(scene.document.graphicsOnPage(0)->at(1).isEmpty());

    drawer.tableView()->selectRow(1);
    drawer.doubleClickAction();
    ASSERT_EQ(scene.document.graphicsOnPage(0)->at(1).size(), 1);
    const auto* box = dynamic_cast<RBTextArea*>(scene.document.graphicsOnPage(0)->at(1).front().get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->contents()->string(), "1");
    // The zoom factor of 2 must not scale the inserted copy: it keeps the stored 120 by 30.
    EXPECT_EQ(box->bounds().size(), QSizeF(120, 30));
    EXPECT_EQ(texts(drawer), QStringList({ "0", "1" }));
}

// Works through the offset between mouse and picture at zoom 2. With the mouse at (10, 30) and 20
// taken off its y, a picture of 240 by 60 would give x = 120 - 20 - 10 = 90 and y = 20 - 30 = -10.
TEST_F(TextDrawer, TheDragPictureIsTheTextObjectAtTheZoomBesideTheMouse)
{
    makeLibrary({ 0 });
    RBTextDrawerController drawer;
    drawer.setZoomFactor(2);
    platform::Pasteboard pasteboard;
    ASSERT_TRUE(drawer.writeRowsWithIndexes({ 0 }, pasteboard));
    // For a drag within the table the pasteboard holds the row number as text.
    EXPECT_EQ(pasteboard.stringForType("RBTextTablePboardType"), "0");
    QPointF offset;
    const QImage image = drawer.tableView()->dragImageForRows(QPointF(10, 30), 20, &offset);
    ASSERT_FALSE(image.isNull());
    EXPECT_DOUBLE_EQ(offset.x(), 0.5 * image.width() - 2 * 10 - 5 * 2);
    EXPECT_DOUBLE_EQ(offset.y(), (30 - 20) * 2 - 0.5 * image.height());
}

} // namespace

// The shapes and favourites drawers over a design editor: double-clicked
// shapes and favourite pictures that reach the design.
#include "labelora/shell/RBLibraryCell.h"
#include "labelora/shell/RBLibraryController.h"
#include "labelora/shell/RBLibraryMatrix.h"
#include "labelora/shell/RBLibraryModel.h"
#include "labelora/shell/RBSettings.h"
#include "labelora/shell/RBShapeController.h"
#include "labelora/shell/tests/LibraryFixture.h"

#include "labelora/canvas/tests/RBEditorTestSupport.h"
#include "labelora/model/RBGraphicFactory.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBLine.h"

#include "labelora/model/RBDocument.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageWriting.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using editor_test::EditorScene;

// The shapes controller looks for its store through the main bundle, so this fixture points that
// bundle at the resources folder for the length of each test. The main bundle belongs to the whole
// process, so it has to be put back or later tests would read the wrong folder.
class LibraryDrawers : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        // Read again after the base set-up and before the swap, so the bundle put back is the one
        // in force at this point.
        _previousBundle = platform::Bundle::mainBundle();
        platform::Bundle::setMainBundle(platform::Bundle::withPath(QStringLiteral(LABELORA_RESOURCES)));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: first the bundle, then what the base fixture owns.
        platform::Bundle::setMainBundle(_previousBundle);
        LibraryFixture::TearDown();
    }

    // The graphics of layer 1 of page 0 that are lines with heads at both ends.
    qsizetype doubleHeadedLines(const EditorScene& scene) const
    {
        // A line counts only when both ends have arrow type 3. Graphics that are no lines fail the
        // cast and are passed over, and so is a line with a head at one end.
        qsizetype count = 0;
        for (const RBGraphicRef& graphic : scene.document.graphicsArray().at(0).at(1)) {
            auto* line = dynamic_cast<RBLine*>(graphic.get());
            if (line && line->arrow1Type() == 3 && line->arrow2Type() == 3)
                ++count;
        }
        return count;
    }

    platform::Bundle _previousBundle = platform::Bundle::mainBundle();
};

TEST_F(LibraryDrawers, DoubleClickingShape10028TwiceInsertsTwoDoubleHeadedLinesAtTheEditorsLineSize)
{
    // A 150 by 40 line is put into the design and selected, and its style is remembered. The
    // selection has to come first, because the editor takes the style from what is selected. The
    // shapes inserted below can then be measured against the editor's size for lines.
    EditorScene scene;
    RBGraphicRef sized = RBGraphicFactory::makeGraphic(QStringLiteral("RBLine"));
    sized->setBoundsNoOtherChanges(QRectF(0, 0, 150, 40));
    scene.document.insertGraphic(sized, 0, 1, 0);
    scene.canvas(0)->clearSelection();
    scene.canvas(0)->selectGraphic(sized);
    scene.editor.rememberStyleOfSelection();

    // Selecting the row chooses the collection and loadObjects fills the list from it. Both must
    // happen before graphicCount and objects are read.
    RBShapeController shapes(QStringLiteral("Shapes"));
    shapes.setEditController(&scene.editor);
    shapes.selectRow(0);
    shapes.loadObjects();
    // The entry is looked up by its stored type, so the test does not depend on the order of the
    // shapes. If nothing matches, position stays -1 and the assertion stops the test before it is
    // used in a division.
    qint64 position = -1;
    for (qint64 i = 0; i < shapes.graphicCount(); ++i) {
        if (shapes.objects().at(i)->value(QStringLiteral("type")).toLongLong() == 10028)
            position = i;
    }
    ASSERT_GE(position, 0);
    RBLibraryMatrix* matrix = shapes.libraryMatrix();
    // The maximum keeps the divisor at 1 or more should the matrix report no columns. A position
    // is turned into row and column by division and remainder: with 4 columns, position 10 is row
    // 2, column 2.
    const qint64 columns = std::max<qint64>(matrix->numberOfColumns(), 1);
    shapes.processDoubleClickAtRow(position / columns, position % columns);
    // The second double click has to add another line and not replace or move the first, hence the
    // count of 2 below.
    shapes.processDoubleClickAtRow(position / columns, position % columns);
    EXPECT_EQ(doubleHeadedLines(scene), 2);
    // The size is the one the editor gives a new line.
    const QSizeF lineSize = scene.editor.selectedSizeOfClass(QStringLiteral("RBLine"), 0);
    // The line inserted by hand is left out, as it is the one the editor's style was taken from.
    // Every other graphic on the layer came from a double click.
    for (const RBGraphicRef& graphic : scene.document.graphicsArray().at(0).at(1)) {
        if (graphic != sized)
            EXPECT_EQ(graphic->bounds().size(), lineSize);
    }
    // A type beyond the built-in shapes gives nothing and inserts nothing.
    EXPECT_FALSE(shapes.graphicsForCell(shapes.graphicCount()).has_value());
}

// Follows a picture from a file into the library, from there into a design, and from the design
// into the saved package. The source file is deleted halfway, so the picture can reach the design
// only from the copy kept in the library.
TEST_F(LibraryDrawers, FavouritePictureInsertedAndSavedLandsInsideThePackage)
{
    const QString picture = _dir.filePath(QStringLiteral("sunset.png"));
    {
        // The block ends the life of the QFile, which closes it, so the whole PNG is on disk
        // before the library reads it.
        QImage image(64, 48, QImage::Format_ARGB32);
        image.fill(Qt::darkYellow);
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(platform::PNGRepresentation(image));
    }
    EditorScene scene;
    RBLibraryController favorites(QStringLiteral("Favorites"));
    favorites.setEditController(&scene.editor);
    // The true asks for the picture's bytes to be stored in the library. With false the entry
    // would only link to the file, and the removal below would leave it without graphics.
    favorites.addImageFilesToLibrary({ picture }, true);
    ASSERT_EQ(favorites.graphicCount(), 1);
    QFile::remove(picture);

    favorites.processDoubleClickAtRow(0, 0);
    // The picture lands on page 0, layer 1, which was empty until now, so its size also shows that
    // the double click inserted exactly one graphic.
    const RBLayer& layer = scene.document.graphicsArray().at(0).at(1);
    ASSERT_EQ(layer.size(), 1);
    ASSERT_NE(dynamic_cast<RBImage*>(layer.first().get()), nullptr);

    // The document is saved as a folder, which is why the check below walks it with a directory
    // iterator.
    const QString package = _dir.filePath(QStringLiteral("design.quomlb"));
    platform::Error error;
    ASSERT_TRUE(scene.document.saveDocumentAs(package, {}, &error))
        << error.localizedDescription().toStdString();
    QStringList pictures;
    // Collects the files left after the document data and the preview files are set aside; at
    // least one must remain, and that is the picture's own file. The iterator returns whole paths,
    // so the two contains tests look at folder names as well as file names.
    for (QDirIterator it(package, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        if (!file.endsWith(QStringLiteral(".quomd")) && !file.contains(QStringLiteral("Preview"))
            && !file.contains(QStringLiteral("Quick")))
            pictures.append(file);
    }
    EXPECT_FALSE(pictures.isEmpty());
    EXPECT_TRUE(_alerts.isEmpty()) << _alerts.join(' ').toStdString();
}

} // namespace

namespace {

// Writes a 30 by 20 picture of one colour and returns its path. The library names an entry after
// the file without its suffix, so "a.png" shows up as "a" in the tests below. The file is closed
// on return, so callers can hand the path on at once.
QString writePicture(const QTemporaryDir& dir, const QString& name, QColor color)
{
    QImage image(30, 20, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(platform::PNGRepresentation(image));
    return path;
}

// Gives the names in row order, which lets one comparison check both the contents and the sorting
// of the list.
QStringList collectionNames(const RBLibraryController& controller)
{
    QStringList names;
    for (const RBStoredObjectRef& collection : controller.collections())
        names.append(collection->string(QStringLiteral("name")));
    return names;
}

// Probes one column of a 60 by 60 cell at three depths: y 30 is inside the picture, y 5 is in the
// gap around it, and y 3 is where the focus frame runs. The first two must look the same in both
// states.
TEST_F(LibraryDrawers, CellDrawsFocusFrameOnlyWhenHighlighted)
{
    QImage thumbnail(40, 40, QImage::Format_ARGB32);
    thumbnail.fill(Qt::green);
    for (const bool highlighted : { false, true }) {
        QImage canvas(60, 60, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        RBLibraryCell::drawInteriorWithFrame(painter, QRectF(0, 0, 60, 60), thumbnail, highlighted, true);
        // Painting has to be finished before the pixels are read.
        painter.end();
        EXPECT_EQ(canvas.pixelColor(30, 30), QColor(Qt::green));
        EXPECT_EQ(canvas.pixelColor(30, 5), QColor(Qt::white)) << "the picture keeps 6 points off the edge";
        // Comparing with the flag checks both directions: a frame must be there when highlighted,
        // and none when not.
        EXPECT_EQ(canvas.pixelColor(30, 3) != QColor(Qt::white), highlighted);
    }
}

// Runs drops through the matrix the way a drag would: first ask which action is offered, then
// conclude the drop. Files, graphics and plain text are told apart by the contents of the mime
// data.
TEST_F(LibraryDrawers, DropsAddCopiesMoveEntriesAndShapesTakeNone)
{
    RBLibraryController favorites(QStringLiteral("Favorites"));
    RBLibraryMatrix* matrix = favorites.libraryMatrix();
    QMimeData files;
    files.setUrls({ QUrl::fromLocalFile(writePicture(_dir, "a.png", Qt::red)),
        QUrl::fromLocalFile(writePicture(_dir, "b.png", Qt::blue)),
        QUrl::fromLocalFile(writePicture(_dir, "c.png", Qt::green)) });
    EXPECT_EQ(matrix->dragOperationForData(&files), Qt::CopyAction);
    matrix->concludeDragOperation(&files);
    ASSERT_EQ(favorites.graphicCount(), 3);
    // Dropped files are stored as copies, not as links, so the entries do not depend on the files
    // afterwards.
    for (const RBStoredObjectRef& object : favorites.objects())
        EXPECT_EQ(object->value(QStringLiteral("type")).toLongLong(), RBLibraryStoredPicture);

    // Graphics from a design are added where the drop selected.
    auto box = RBGraphicFactory::makeGraphic(QStringLiteral("RBRectangle"));
    box->setBoundsNoOtherChanges(QRectF(0, 0, 40, 30));
    QMimeData graphics;
    // Graphics travel as the document's own serialized bytes under the mime type that stands for
    // this pasteboard type. Both have to match what the matrix looks for, or the drop would be
    // ignored.
    graphics.setData(platform::mimeTypeForPasteboardType(QStringLiteral("QUOM Print Line")),
        RBDocument::dataForGraphics(RBLayer { box }));
    // The selected position is where the drop goes in. With a, b, c present and 1 selected, the
    // new entry takes index 1 and b and c move to 2 and 3. Graphics carry no file name, so the
    // entry's name is empty.
    matrix->selectPosition(1);
    matrix->concludeDragOperation(&graphics);
    ASSERT_EQ(favorites.graphicCount(), 4);
    EXPECT_EQ(favorites.objects().at(1)->value(QStringLiteral("type")).toLongLong(), RBLibraryGraphics);
    EXPECT_EQ(favorites.names(), QStringList({ "a", "", "b", "c" }));

    // Moving the entry at 3 before 0.
    favorites.moveGraphicAtIndex(3, 0);
    EXPECT_EQ(favorites.names(), QStringList({ "c", "a", "", "b" }));

    // Plain text is neither a picture file nor graphics, so no action is offered.
    QMimeData words;
    words.setText(QStringLiteral("words"));
    EXPECT_EQ(matrix->dragOperationForData(&words), Qt::IgnoreAction);

    // The very files that favourites accept are refused here, so the refusal comes from the shapes
    // drawer and not from the data.
    RBShapeController shapes(QStringLiteral("Shapes"));
    EXPECT_EQ(shapes.libraryMatrix()->dragOperationForData(&files), Qt::IgnoreAction);
}

// Goes through the three ways a deletion can run: refused, confirmed with the question turned off
// for good, and then done without a question.
TEST_F(LibraryDrawers, DeletingEntriesAsksUnlessToldNotTo)
{
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    RBLibraryController favorites(QStringLiteral("Favorites"));
    favorites.addImageFilesToLibrary(
        { writePicture(_dir, "a.png", Qt::red), writePicture(_dir, "b.png", Qt::blue),
            writePicture(_dir, "c.png", Qt::green) },
        true);
    ASSERT_EQ(favorites.graphicCount(), 3);
    // Installs a responder that notes the alert's message and presses the button with the given
    // code. The code is captured by value because the responder is called long after this lambda
    // has returned.
    const auto answer = [this](qint64 code) {
        platform::Alert::setResponderForTesting([this, code](platform::Alert& alert) {
            _alerts.append(alert.messageText());
            return code;
        });
    };
    // Set explicitly, because the setting lives in the shared user defaults and decides whether an
    // alert appears at all.
    defaults.setBool(true, QStringLiteral("Confirm Delete Favorite"));
    // The third button cancels: the entry stays and so does the wish to be asked.
    answer(platform::AlertThirdButtonReturn);
    favorites.libraryMatrix()->selectPosition(0);
    favorites.minusGraphicAction();
    EXPECT_EQ(favorites.graphicCount(), 3);
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("Confirm Delete Favorite")));

    // The second button deletes and also switches the setting off, which the last part of the test
    // relies on.
    answer(platform::AlertSecondButtonReturn);
    favorites.libraryMatrix()->selectPosition(0);
    // A second selectPosition adds to the selection, so entries 0 and 2 go together and only b is
    // left.
    favorites.libraryMatrix()->selectPosition(2);
    favorites.minusGraphicAction();
    EXPECT_EQ(favorites.names(), QStringList({ "b" }));
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("Confirm Delete Favorite")));

    // Emptied so that the final check speaks only of the last deletion, which must raise no alert.
    _alerts.clear();
    favorites.libraryMatrix()->selectPosition(0);
    favorites.minusGraphicAction();
    EXPECT_EQ(favorites.graphicCount(), 0);
    EXPECT_TRUE(_alerts.isEmpty());
}

// Checks which row is selected after collections come and go. Rows are sorted by name, so adding
// or deleting one can shift the others under the selection.
TEST_F(LibraryDrawers, CollectionsAddedAndDeletedKeepTheSelectionSensible)
{
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    // With the question switched off, minusCollectionAction deletes at once.
    defaults.setBool(false, QStringLiteral("Confirm Delete Favorite Collection"));
    RBLibraryController favorites(QStringLiteral("Favorites"));
    favorites.plusCollectionAction();
    ASSERT_NE(favorites.collectionNameField(), nullptr);
    EXPECT_EQ(favorites.collectionNameField()->text(), "New Collection");
    favorites.collectionNameField()->setText(QStringLiteral("Zebras"));
    // The code 1 accepts the name typed into the sheet and 0 drops it, so "Cancelled" never
    // becomes a collection.
    favorites.nameSheetDidEnd(1);
    favorites.plusCollectionAction();
    favorites.collectionNameField()->setText(QStringLiteral("Cancelled"));
    favorites.nameSheetDidEnd(0);
    EXPECT_EQ(collectionNames(favorites), QStringList({ "My Favorites", "Zebras" }));

    // A new collection sorting in above the selected one keeps that one selected.
    favorites.selectRow(1);
    favorites.plusCollectionAction();
    favorites.collectionNameField()->setText(QStringLiteral("Apples"));
    // Apples sorts in first and pushes Zebras from row 1 to row 2. The selection has to follow the
    // collection and not keep the row number.
    favorites.nameSheetDidEnd(1);
    EXPECT_EQ(collectionNames(favorites), QStringList({ "Apples", "My Favorites", "Zebras" }));
    EXPECT_EQ(favorites.itemAtRow(favorites.selectedRow())->string(QStringLiteral("name")), "Zebras");

    // Deleting the last row selects the new last; deleting the first the new first.
    favorites.minusCollectionAction();
    EXPECT_EQ(collectionNames(favorites), QStringList({ "Apples", "My Favorites" }));
    EXPECT_EQ(favorites.selectedRow(), 1);
    favorites.selectRow(0);
    favorites.minusCollectionAction();
    EXPECT_EQ(collectionNames(favorites), QStringList({ "My Favorites" }));
    EXPECT_EQ(favorites.selectedRow(), 0);
}

} // namespace

namespace {

// A parent widget in Qt deletes its children, so the controller's view can be gone before the
// controller is. The controller has to notice this, as a second delete of the view would be
// undefined behaviour.
TEST_F(LibraryDrawers, AViewDestroyedWithTheDrawerAreaIsNotDestroyedAgain)
{
    auto favorites = std::make_unique<RBLibraryController>(QStringLiteral("Favorites"));
    {
        // When the block ends, area is destroyed and takes the view with it while the controller
        // is still alive.
        QWidget area;
        favorites->mainView()->setParent(&area);
    }
    // The point of the test: the controller's destructor runs with its view already deleted.
    // Reaching the next line is the whole check.
    favorites.reset();
    SUCCEED();
}

} // namespace

// The layers palette over a two-page design with layers A, B and C: the
// table lists the topmost layer first, every command undoes in one step,
// reordering by drag follows the drop rules, and the image pop-up button
// shortens its title to fit.
#include "labelora/canvas/RBLayersController.h"

#include "labelora/canvas/RBPopUpImageButton.h"
#include "labelora/canvas/tests/RBEditorTestSupport.h"
#include "labelora/model/RBDocument.h"

#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/UndoManager.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using editor_test::Box;
using editor_test::EditorScene;

// Calls the palette's actions directly and compares the table's rows, the document's layer names
// and the boxes on both pages. Rows run against layer indexes: with three layers, row r shows
// layer 2 - r. PaletteScene puts one remembered box on each layer of each page, so pointers tell
// whether graphics were moved, copied or brought back. Changes gather in an open undo group until
// step() closes it; undo() does so itself before undoing.
struct PaletteScene : EditorScene {
    PaletteScene()
        : EditorScene(2)
    {
        // The document already has two layers, which are renamed here; C is inserted above them at
        // index 2.
        document.replaceLayerNameAtIndex(0, QStringLiteral("A"));
        document.replaceLayerNameAtIndex(1, QStringLiteral("B"));
        document.insertLayerWithName(QStringLiteral("C"), 2);
        for (qint64 page : { 0, 1 })
            for (qint64 layer : { 0, 1, 2 }) {
                auto box = std::make_shared<Box>();
                document.insertGraphic(box, 0, layer, page);
                graphics[page][layer] = box;
            }
        palette.setDocument(&document);
        palette.setEditController(&editor);
        // Selects B and closes the undo group, so that the setup does not merge into the first
        // change a test makes.
        selectLayer(1);
    }
    void selectLayer(qint64 layer)
    {
        // layerForRow() serves in the other direction here, since the mapping is its own inverse:
        // layer 0 gives row 2, and row 2 gives layer 0.
        palette.selectRow(palette.layerForRow(layer));
        step();
    }
    // One user event: its changes make one undo step.
    void step() { document.undoManager()->closeAutomaticGroup(); }
    void undo()
    {
        // Changes made since the last step() are still in an open group; closing it makes them the
        // step that is undone.
        step();
        ASSERT_TRUE(document.undoManager()->undo());
    }
    QStringList rows() const
    {
        QStringList names;
        // Column 0 holds the visibility checkbox, column 1 the name.
        for (int row = 0; row < palette.layersTable()->rowCount(); ++row)
            names.append(palette.layersTable()->item(row, 1)->text());
        return names;
    }
    QStringList layers() const
    {
        QStringList names;
        for (qint64 i = 0; i < document.layerCount(); ++i)
            names.append(document.layerNameAtIndex(i));
        return names;
    }
    RBLayer layer(qint64 page, qint64 index) const { return document.graphicsOnPage(page)->value(index); }
    // Runs a command that asks for a name as the user would: open the sheet, type the name,
    // dismiss it with 1 for OK. Adding a layer has an action of its own; other commands go through
    // the action button.
    void nameSheetOK(qint64 command, const QString& name)
    {
        if (command == RBLayersController::NewLayerCommand)
            palette.newLayerAction();
        else
            palette.actionButtonAction(command);
        palette.nameText()->setText(name);
        palette.dismissNameSheetAction(1);
        step();
    }

    RBLayersController palette;
    // Indexed by page, then by layer from the bottom up.
    std::shared_ptr<Box> graphics[2][3];
};

TEST(RBLayersControllerTest, TheTableListsTheTopmostLayerFirst)
{
    PaletteScene scene;
    EXPECT_EQ(scene.rows(), (QStringList { "C", "B", "A" }));
    EXPECT_EQ(scene.palette.selectedRow(), 1);
    EXPECT_EQ(scene.palette.layersTable()->item(0, 0)->checkState(), Qt::Checked);

    scene.selectLayer(0);
    EXPECT_EQ(scene.document.selectedLayerIndex(), 0);
    // The bottom layer can be neither deleted nor merged down, having nothing beneath it, but it
    // can be duplicated.
    EXPECT_FALSE(scene.palette.deleteLayerButton()->isEnabled());
    EXPECT_FALSE(scene.palette.validateMenuItem(RBLayersController::MergeDownTag));
    EXPECT_TRUE(scene.palette.validateMenuItem(RBLayersController::DuplicateLayerTag));
    // Called past the disabled button: the action has to refuse the bottom layer by itself.
    scene.palette.deleteLayerAction();
    EXPECT_EQ(scene.document.layerCount(), 3);
    EXPECT_EQ(scene.palette.windowWillReturnUndoManager(), scene.document.undoManager());
}

TEST(RBLayersControllerTest, NewLayerGoesAboveTheSelectedOneAndUndoesInOneStep)
{
    PaletteScene scene;
    scene.nameSheetOK(RBLayersController::NewLayerCommand, QStringLiteral("New"));
    EXPECT_EQ(scene.layers(), (QStringList { "A", "B", "New", "C" }));
    EXPECT_EQ(scene.document.selectedLayerIndex(), 2);
    // With four layers, index 2 is shown in row 3 - 2 = 1.
    EXPECT_EQ(scene.palette.selectedRow(), 1);
    EXPECT_EQ(scene.document.undoManager()->undoActionName(), QStringLiteral("New Layer"));
    scene.undo();
    EXPECT_EQ(scene.layers(), (QStringList { "A", "B", "C" }));
    EXPECT_EQ(scene.document.selectedLayerIndex(), 1);
}

TEST(RBLayersControllerTest, MergeDownMovesTheGraphicsInFrontAndUndoesInOneStep)
{
    PaletteScene scene;
    scene.selectLayer(2);
    // B is hidden so that the result tells whose visibility the merged layer takes: it ends up
    // visible, as C was, and keeps C's name.
    scene.document.showLayerAtIndex(1, false);
    // Closes the hiding as a step of its own, so that undoing the merge leaves B hidden.
    scene.step();
    scene.palette.actionButtonAction(RBLayersController::MergeDownTag);
    EXPECT_EQ(scene.layers(), (QStringList { "A", "C" }));
    // A layer lists its frontmost graphic first, so C's box must come before B's.
    for (qint64 page : { 0, 1 })
        EXPECT_EQ(scene.layer(page, 1), (RBLayer { scene.graphics[page][2], scene.graphics[page][1] }));
    EXPECT_EQ(scene.document.selectedLayerIndex(), 1);
    EXPECT_TRUE(scene.document.layerAtIndexIsVisible(1));
    EXPECT_EQ(scene.document.undoManager()->undoActionName(), QStringLiteral("Merge Down"));

    scene.undo();
    EXPECT_EQ(scene.layers(), (QStringList { "A", "B", "C" }));
    for (qint64 page : { 0, 1 }) {
        EXPECT_EQ(scene.layer(page, 1), (RBLayer { scene.graphics[page][1] }));
        EXPECT_EQ(scene.layer(page, 2), (RBLayer { scene.graphics[page][2] }));
    }
    EXPECT_FALSE(scene.document.layerAtIndexIsVisible(1));
}

TEST(RBLayersControllerTest, DuplicateLayerCopiesAndSelectsTheRowOfTheSelectedLayer)
{
    PaletteScene scene;
    scene.nameSheetOK(RBLayersController::DuplicateLayerCommand, QStringLiteral("B copy"));
    EXPECT_EQ(scene.layers(), (QStringList { "A", "B", "B copy", "C" }));
    for (qint64 page : { 0, 1 }) {
        ASSERT_EQ(scene.layer(page, 2).size(), 1);
        // A copy must be a new object; sharing B's box would make an edit on one layer show on the
        // other.
        EXPECT_NE(scene.layer(page, 2).first(), scene.graphics[page][1]);
    }
    EXPECT_EQ(scene.palette.selectedRow(), scene.palette.layerForRow(scene.document.selectedLayerIndex()))
        << "the row shown selected is the layer Delete acts on";

    scene.undo();
    EXPECT_EQ(scene.layers(), (QStringList { "A", "B", "C" }));
    // The duplicate had pushed C up to index 3; undo must bring its own box back to index 2.
    EXPECT_EQ(scene.layer(0, 2), (RBLayer { scene.graphics[0][2] }));
}

TEST(RBLayersControllerTest, DeleteAndVisibilityUndoInOneStep)
{
    PaletteScene scene;
    scene.selectLayer(2);
    scene.palette.deleteLayerAction();
    scene.step();
    EXPECT_EQ(scene.layers(), (QStringList { "A", "B" }));
    // The deleted layer was both topmost and selected, so the selection falls to the new topmost
    // one.
    EXPECT_EQ(scene.document.selectedLayerIndex(), 1);
    scene.undo();
    EXPECT_EQ(scene.layers(), (QStringList { "A", "B", "C" }));
    EXPECT_EQ(scene.layer(1, 2), (RBLayer { scene.graphics[1][2] }));

    // Takes a row, not a layer index: row 0 is C, layer 2.
    scene.palette.visibilityCheckboxAction(0);
    EXPECT_FALSE(scene.document.layerAtIndexIsVisible(2));
    EXPECT_EQ(scene.palette.layersTable()->item(0, 0)->checkState(), Qt::Unchecked);
    scene.undo();
    EXPECT_TRUE(scene.document.layerAtIndexIsVisible(2));
}

TEST(RBLayersControllerTest, DraggingRowsReordersLayersAboveRowsOnly)
{
    PaletteScene scene;
    platform::Pasteboard pasteboard;
    // Row 2 is A, the bottom layer, which must stay where it is.
    EXPECT_FALSE(scene.palette.writeRows({ 2 }, pasteboard)) << "the bottom row stays";
    EXPECT_FALSE(scene.palette.validateDrop(3, true)) << "nothing drops below the bottom row";
    EXPECT_FALSE(scene.palette.validateDrop(1, false)) << "nothing drops onto a row";

    ASSERT_TRUE(scene.palette.writeRows({ 0, 1 }, pasteboard));
    // Of the two rows offered, the pasteboard carries the first.
    EXPECT_EQ(pasteboard.stringForType(RBLayerPboardType), QStringLiteral("0"));
    // The target row counts the gap above it. Gaps 0 and 1 both touch row 0, so the drop is
    // accepted but changes nothing.
    for (const qint64 row : { 0, 1 }) {
        EXPECT_TRUE(scene.palette.acceptDrop(pasteboard, row, true));
        EXPECT_EQ(scene.rows(), (QStringList { "C", "B", "A" })) << "onto itself or just below it";
    }

    // Gap 2 lies between B and A. With C taken out of row 0 the others move up, so C lands in row
    // 1.
    EXPECT_TRUE(scene.palette.acceptDrop(pasteboard, 2, true));
    scene.step();
    EXPECT_EQ(scene.rows(), (QStringList { "B", "C", "A" }));
    // The selection goes to the dragged layer: C is now layer 1, while B, selected before, has
    // become layer 2.
    EXPECT_EQ(scene.document.selectedLayerIndex(), 1);
    EXPECT_EQ(scene.palette.selectedRow(), 1);
    EXPECT_EQ(scene.document.undoManager()->undoActionName(), QStringLiteral("Reorder Layers"));
    scene.undo();
    EXPECT_EQ(scene.rows(), (QStringList { "C", "B", "A" }));
    EXPECT_EQ(scene.layer(0, 2), (RBLayer { scene.graphics[0][2] }));
}

TEST(RBLayersControllerTest, ThePaletteForgetsAnEditorAndDocumentThatWent)
{
    // Outlives both the scene and the document below, so a pointer kept past their end would
    // dangle.
    RBLayersController palette;
    {
        EditorScene scene;
        palette.setEditController(&scene.editor);
        EXPECT_EQ(palette.editController(), &scene.editor);
    }
    EXPECT_EQ(palette.editController(), nullptr);

    auto document = std::make_shared<RBDocument>();
    palette.setDocument(document.get());
    // A new document starts with two layers.
    EXPECT_EQ(palette.numberOfRows(), 2);
    document.reset();
    EXPECT_EQ(palette.document(), nullptr);
    EXPECT_EQ(palette.numberOfRows(), 0);
}

TEST(RBLayersControllerTest, ATitleTooWideLosesOneCharacterAtATimeBeforeAnEllipsis)
{
    const QFont font;
    const QString title = QStringLiteral("A rather long layer action title");
    const QFontMetricsF metrics(font);
    // Measured with the same font, so the test holds whatever font is installed. The ellipsis has
    // to fit in this width too.
    const double width = metrics.horizontalAdvance(QStringLiteral("A rather long"));
    const QString fitted = RBPopUpImageButtonCell::fitString(title, width, font);
    EXPECT_TRUE(fitted.endsWith(QChar(0x2026)));
    EXPECT_LE(metrics.horizontalAdvance(fitted), width);
    EXPECT_TRUE(title.startsWith(fitted.chopped(1)));
    // The fitted size counts the ellipsis, so taking that many characters of the title gives one
    // more than was kept: a result of 12 keeps 11 and is tried with 12.
    const QString longer = title.left(fitted.size()) + QChar(0x2026);
    EXPECT_GT(metrics.horizontalAdvance(longer), width) << "one character more would not fit";
    // Even with no room at all one character is left, so the button never loses its title
    // entirely.
    EXPECT_EQ(RBPopUpImageButtonCell::fitString(QStringLiteral("Wide"), 0, font).size(), 1);
    EXPECT_EQ(RBPopUpImageButtonCell::fitString(QStringLiteral("Fits"), 1000, font), QStringLiteral("Fits"));

    RBPopUpImageButtonCell cell(QString(), true);
    cell.setTitleRectOffsets(QRectF(4, 2, 6, 0));
    // The offsets 4 and 2 move the corner. The width loses both 4 and 6, giving 90, while the
    // height loses just its own offset of 0 and stays 20.
    EXPECT_EQ(cell.titleRect(QRectF(0, 0, 100, 20)), QRectF(4, 2, 90, 20));
}

} // namespace

// The background commands of the design editor: each change one named undo
// step, the label-position map of vertical placeholder labels, the slider
// showing 1 - transparency, and a picture replacing a placeholder.
#include "labelora/canvas/RBEditController.h"

#include "labelora/canvas/RBPlaceholderSettings.h"
#include "labelora/canvas/tests/RBEditorTestSupport.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/inspector/RBPageView.h"
#include "labelora/model/RBDocument.h"

#include "platform/appkit/Responder.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/UndoManager.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

using editor_test::EditorScene;

// The vertical table is a permutation of 1 to 8, so one array checks both directions: label
// position 1 gives sheet position 3, and sheet position 3 gives 1 back. With the second argument
// false, the position passes through unchanged.
TEST(RBEditControllerBackgroundsTest, VerticalLabelPositionsMapToTheSheetAndBack)
{
    // Entry n - 1 belongs to label position n: position 5 reads index 4 and gives 7.
    const qint64 shown[] = { 3, 4, 2, 1, 7, 5, 8, 6 };
    for (qint64 position = 1; position <= 8; ++position) {
        EXPECT_EQ(RBEditController::sheetPositionForLabelPosition(position, true), shown[position - 1]);
        EXPECT_EQ(RBEditController::labelPositionForSheetPosition(shown[position - 1], true), position);
        EXPECT_EQ(RBEditController::sheetPositionForLabelPosition(position, false), position);
    }
    // Numbers outside 1 to 8 have no entry in the table and must come back as they went in, in
    // both directions.
    for (const qint64 other : { 0, 9, -1 }) {
        EXPECT_EQ(RBEditController::sheetPositionForLabelPosition(other, true), other);
        EXPECT_EQ(RBEditController::labelPositionForSheetPosition(other, true), other);
    }
}

// The sheet and the document count positions differently for vertical labels. The editor converts
// on the way in, when the sheet is dismissed, and on the way out, when it builds the sheet's
// values.
TEST(RBEditControllerBackgroundsTest, ThePlaceholderSheetShowsAndStoresTheDocumentsPosition)
{
    EditorScene scene;
    RBPlaceholderStyle style;
    style.label = QStringLiteral("Drop here");
    style.labelPosition = 1;
    style.labelIsVertical = true;
    style.color = platform::Color::redColor();
    style.labelColor = platform::Color::blackColor();
    // The 3 is a sheet position. As the label is vertical, the document must store 1, the label
    // position whose table entry is 3. The final true stands for OK.
    scene.editor.placeholderSheetDidDismiss({ style.label, 3, true, style.color, 2, style.labelColor }, true);
    EXPECT_TRUE(scene.document.hasBackgroundPlaceholder());
    EXPECT_EQ(scene.document.placeholderLabelPosition(), 1);
    EXPECT_EQ(scene.editor.backgroundPlaceholderForSheet().labelPosition, 3);
    // Ends the automatic undo group that took the change, so the name read next is that of a
    // finished step.
    scene.document.undoManager()->closeAutomaticGroup();
    EXPECT_EQ(scene.document.undoManager()->undoActionName(), QStringLiteral("Define Background Placeholder"));

    // False stands for Cancel, so the whole set of values is dropped, the label among them.
    scene.editor.placeholderSheetDidDismiss({ QStringLiteral("other"), 5, false, style.color, 0, style.labelColor }, false);
    EXPECT_EQ(scene.document.placeholderLabel(), QStringLiteral("Drop here")) << "Cancel changes nothing";
}

// Opening the sheet sets the global inspector pointer to null. Both buttons put it back, and so
// must the destruction of an editor whose sheet is still open.
TEST(RBEditControllerBackgroundsTest, TheBackgroundPlaceholderSheetOpensOnTheDocumentsOwnAndTheInspectorWaits)
{
    // Declared outside the inner block so that it outlives the scene: the editor writes this
    // address back to the global while it is being destroyed.
    HUDWindowController inspector;
    RBSmartInspectorController = &inspector;
    {
        EditorScene scene;
        scene.editor.placeholderSheetDidDismiss(
            { QStringLiteral("Drop here"), 3, true, platform::Color::redColor(), 2, platform::Color::blackColor() },
            true);
        ASSERT_EQ(scene.document.placeholderLabelPosition(), 1);
        scene.document.undoManager()->closeAutomaticGroup();
        // Drops the undo steps of the setup, so the action name read after OK can only come from
        // the sheet opened below.
        scene.document.undoManager()->removeAllActions();

        scene.editor.defineBackgroundPlaceholderAction();
        RBPlaceholderSettings* sheet = scene.editor.placeholderSettingsSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->isBackgroundPlaceholder());
        EXPECT_EQ(RBSmartInspectorController, nullptr) << "no refresh reaches the inspector while the sheet is up";
        EXPECT_EQ(sheet->promptString(), QStringLiteral("Drop here"));
        // The document holds 1 at this point, and the sheet must show it as 3.
        EXPECT_EQ(sheet->promptLocation(), 3);
        EXPECT_EQ(sheet->patternIndex(), 2);

        sheet->setPromptString(QStringLiteral("Paper here"));
        // Sheet position 4 is the second entry of the vertical table, so OK must store 2 in the
        // document.
        sheet->setPromptLocation(4);
        // One handler serves both buttons and tells them apart by the sender, which is why the
        // button itself is passed.
        sheet->cancelOrOKAction(sheet->_OKButton);
        EXPECT_EQ(RBSmartInspectorController, &inspector);
        EXPECT_EQ(scene.document.placeholderLabel(), QStringLiteral("Paper here"));
        EXPECT_EQ(scene.document.placeholderLabelPosition(), 2);
        scene.document.undoManager()->closeAutomaticGroup();
        EXPECT_EQ(scene.document.undoManager()->undoActionName(), QStringLiteral("Define Background Placeholder"));

        // Cancel changes nothing; an editor that goes with its sheet up gives the inspector back.
        scene.editor.defineBackgroundPlaceholderAction();
        // Fetched again after the second opening, since the pointer from the first need not name
        // the sheet now shown.
        sheet = scene.editor.placeholderSettingsSheet();
        ASSERT_NE(sheet, nullptr);
        sheet->setPromptString(QStringLiteral("other"));
        sheet->cancelOrOKAction(sheet->_cancelButton);
        EXPECT_EQ(scene.document.placeholderLabel(), QStringLiteral("Paper here"));
        // Opened a third time and left open, so that the scene ends at the closing brace with its
        // sheet still up.
        scene.editor.defineBackgroundPlaceholderAction();
        EXPECT_EQ(RBSmartInspectorController, nullptr);
    }
    // No event loop runs here, so objects given to deleteLater would stay alive. The null receiver
    // delivers the pending deletions of all objects before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(RBSmartInspectorController, &inspector);
    // The inspector is a local of this test, and the global would dangle once the test returns.
    RBSmartInspectorController = nullptr;
}

// The conversion runs both ways: a stored transparency of 0.25 shows as 0.75, and a slider moved
// to 0.4 stores 1 - 0.4 = 0.6.
TEST(RBEditControllerBackgroundsTest, TheSliderShowsOneMinusTheTransparency)
{
    EditorScene scene;
    scene.document.setBackgroundImageTransparency(0.25);
    scene.document.setBackgroundImageScaling(2);
    // Keeps the setup in an undo group of its own. Otherwise the undo below could take back the
    // 0.25 together with the slider's change.
    scene.document.undoManager()->closeAutomaticGroup();
    scene.editor.backgroundImageSheetAction();
    EXPECT_DOUBLE_EQ(scene.editor.backgroundImageSliderShown(), 0.75);
    EXPECT_EQ(scene.editor.backgroundImageScalingShown(), 2);
    scene.editor.backgroundImageSettingsAction(RBEditController::BackgroundControl::TransparencySlider, 0.4);
    EXPECT_DOUBLE_EQ(scene.document.backgroundImageTransparency(), 0.6);
    scene.document.undoManager()->closeAutomaticGroup();
    EXPECT_EQ(scene.document.undoManager()->undoActionName(), QStringLiteral("Background Image Transparency"));
    scene.document.undoManager()->undo();
    EXPECT_DOUBLE_EQ(scene.document.backgroundImageTransparency(), 0.25);
}

// The colour and the flag that draws it are separate: blue is stored first while the page stays
// white, and the page turns blue once the checkbox is on.
TEST(RBEditControllerBackgroundsTest, TheColourSheetSetsColourFlagsAndThePageColour)
{
    EditorScene scene;
    scene.editor.backgroundColorSettingsAction(
        RBEditController::BackgroundControl::ColorWell, QVariant::fromValue(platform::Color::blueColor()));
    EXPECT_EQ(scene.editor.pageView()->pageColor(), QColor(Qt::white)) << "not drawn yet";
    scene.editor.backgroundColorSettingsAction(RBEditController::BackgroundControl::DrawCheckbox, true);
    EXPECT_TRUE(scene.document.drawBackgroundColor());
    EXPECT_EQ(scene.editor.pageView()->pageColor(), QColor(Qt::blue));
    scene.document.undoManager()->closeAutomaticGroup();
    // The colour and the checkbox were both changed before this close, and the name expected is
    // that of the later one.
    EXPECT_EQ(scene.document.undoManager()->undoActionName(), QStringLiteral("Draw Background Color"));
}

// Choosing a picture clears the placeholder flag and the drawn colour together, and a single undo
// has to bring both back.
TEST(RBEditControllerBackgroundsTest, APictureReplacesThePlaceholderInOneUndoStep)
{
    EditorScene scene;
    scene.document.setHasBackgroundPlaceholder(true);
    scene.document.setDrawBackgroundColor(true);
    scene.document.undoManager()->closeAutomaticGroup();
    scene.document.undoManager()->removeAllActions();

    // The first argument is the panel's result: 0 for a cancelled panel, 1 for an accepted one.
    // The path is the same in both calls, so only the result can make the difference.
    scene.editor.openPanelDidEnd(0, { QStringLiteral("/nowhere/picture.png") });
    EXPECT_TRUE(scene.document.hasBackgroundPlaceholder()) << "a cancelled panel changes nothing";

    // The test creates no file at this path, so the flags must change without a picture that can
    // be loaded.
    scene.editor.openPanelDidEnd(1, { QStringLiteral("/nowhere/picture.png") });
    EXPECT_FALSE(scene.document.hasBackgroundPlaceholder());
    EXPECT_FALSE(scene.document.drawBackgroundColor());
    EXPECT_EQ(scene.editor.backgroundImageSheetShownCount(), 0) << "the picture sheet waits for the next turn";
    // Runs the event loop once, and the count goes from 0 to 1. Before this turn the sheet is
    // requested but not yet shown.
    QApplication::processEvents();
    EXPECT_EQ(scene.editor.backgroundImageSheetShownCount(), 1);
    scene.document.undoManager()->closeAutomaticGroup();
    EXPECT_EQ(scene.document.undoManager()->undoActionName(), QStringLiteral("Set Background Image"));
    scene.document.undoManager()->undo();
    EXPECT_TRUE(scene.document.hasBackgroundPlaceholder());
    EXPECT_TRUE(scene.document.drawBackgroundColor());
}

TEST(RBEditControllerBackgroundsTest, ClearingThePlaceholderLeavesAWhiteUndrawnColour)
{
    EditorScene scene;
    scene.document.setHasBackgroundPlaceholder(true);
    // Red and drawn are set first, so that white and undrawn below must be the work of the
    // clearing and not values that were there from the start.
    scene.document.setBackgroundColor(platform::Color::redColor());
    scene.document.setDrawBackgroundColor(true);
    // As the window's menu sends it.
    platform::sendAction(&scene.editor, QStringLiteral("clearBackgroundPlaceholderAction:"), nullptr);
    EXPECT_FALSE(scene.document.hasBackgroundPlaceholder());
    EXPECT_FALSE(scene.document.drawBackgroundColor());
    EXPECT_EQ(scene.document.backgroundColor()->toQColor(), QColor(Qt::white));
    EXPECT_TRUE(scene.document.backgroundImagePath().isEmpty());
}

} // namespace

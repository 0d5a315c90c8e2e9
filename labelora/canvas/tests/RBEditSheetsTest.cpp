// The editor's sheets driven by clicks and keys: the colour sheet's well and
// boxes, the open panel followed by the picture sheet, and the move-graphics
// sheet in the units of the settings.
#include "labelora/canvas/RBEditSheets.h"

#include "labelora/canvas/tests/RBEditorTestSupport.h"
#include "labelora/inspector/RBPageView.h"

#include "platform/appkit/ColorWell.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using editor_test::EditorScene;
using platform::Sheet;

// The name is read after closing the open group, which no event loop does here. Closing it also
// means that each change checked this way becomes an undo step of its own, and later calls to
// undo() rely on that.
QString undoName(RBDocument& document)
{
    document.undoManager()->closeAutomaticGroup();
    return document.undoManager()->undoActionName();
}

TEST(RBEditSheetsTest, TheColourSheetShowsTheDocumentAndAppliesEachControl)
{
    EditorScene scene;
    // The sheets belong to this window, and isVisible() on them is true only while the window
    // itself is shown.
    scene.host.windowWidget.show();
    scene.document.setBackgroundColor(platform::Color::redColor());
    scene.document.setPrintBackgroundColor(true);
    // Drops the setup from the undo stack, so the names checked below come from the controls.
    scene.document.undoManager()->closeAutomaticGroup();
    scene.document.undoManager()->removeAllActions();

    scene.editor.backgroundColorSheetAction();
    RBEditSheets* sheets = scene.editor.editSheets();
    ASSERT_EQ(Sheet::attachedSheet(&scene.host.windowWidget), sheets->_backgroundColorSheet);
    EXPECT_TRUE(sheets->_backgroundColorSheet->isVisible());
    // The controls are filled from the document when the sheet opens. The colour and the print
    // setting were changed above, while drawing the background was left off, so its box is clear.
    EXPECT_EQ(sheets->_backgroundColor->color()->toQColor(), QColor(Qt::red));
    EXPECT_FALSE(sheets->_backgroundColorCheckbox->isChecked());
    EXPECT_TRUE(sheets->_printBackgroundCheckbox->isChecked());

    // A colour with opacity from the panel the well opens.
    QTest::mouseClick(sheets->_backgroundColor, Qt::LeftButton);
    // An alpha of 102 is 102 / 255 = 0.4. The exact comparison below shows that the opacity
    // survives the way from the panel into the document.
    platform::ColorWell::sharedColorPanel()->setCurrentColor(QColor(0, 0, 255, 102));
    QApplication::processEvents();
    EXPECT_EQ(scene.document.backgroundColor()->toQColor(), QColor(0, 0, 255, 102));
    EXPECT_EQ(undoName(scene.document), QStringLiteral("Background Color"));
    EXPECT_EQ(scene.editor.pageView()->pageColor(), QColor(Qt::white)) << "not drawn yet";

    // The page view stayed white while drawing was off. Ticking the box is enough to show the
    // colour stored before, and it need not be chosen again.
    QTest::mouseClick(sheets->_backgroundColorCheckbox, Qt::LeftButton);
    EXPECT_TRUE(scene.document.drawBackgroundColor());
    EXPECT_EQ(undoName(scene.document), QStringLiteral("Draw Background Color"));
    EXPECT_EQ(scene.editor.pageView()->pageColor(), QColor(0, 0, 255, 102));
    // The box was ticked when the sheet opened, so this click clears it.
    QTest::mouseClick(sheets->_printBackgroundCheckbox, Qt::LeftButton);
    EXPECT_FALSE(scene.document.printBackgroundColor());
    EXPECT_EQ(undoName(scene.document), QStringLiteral("Print Background Color"));

    // Takes back just the print setting, because undoName closed the group after each earlier
    // change.
    scene.document.undoManager()->undo();
    EXPECT_TRUE(scene.document.printBackgroundColor());

    QTest::mouseClick(sheets->_backgroundColorCloseButton, Qt::LeftButton);
    EXPECT_FALSE(sheets->_backgroundColorSheet->isVisible());
    EXPECT_EQ(Sheet::attachedSheet(&scene.host.windowWidget), nullptr);
    // The colour panel is shared by the whole application and does not close with the sheet, so
    // the test hides it.
    platform::ColorWell::sharedColorPanel()->hide();
}

TEST(RBEditSheetsTest, AChosenPictureIsFollowedByThePictureSheetOnTheNextTurn)
{
    QTemporaryDir folder;
    // The picture is written to disk because the panel returns a path. The folder is declared
    // before the scene and so outlives it.
    const QString picture = folder.filePath(QStringLiteral("back.png"));
    QImage pixels(8, 8, QImage::Format_ARGB32);
    pixels.fill(Qt::green);
    ASSERT_TRUE(pixels.save(picture));

    EditorScene scene;
    scene.host.windowWidget.show();
    // Values other than the usual ones, so the sheet can be seen to take them from the document.
    scene.document.setBackgroundImageTransparency(0.25);
    scene.document.setBackgroundImageScaling(1);
    scene.document.undoManager()->closeAutomaticGroup();
    scene.document.undoManager()->removeAllActions();

    // Cancel leaves the document alone.
    scene.editor.chooseBackgroundImageAction();
    auto* panel = qobject_cast<QFileDialog*>(Sheet::attachedSheet(&scene.host.windowWidget));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->fileMode(), QFileDialog::ExistingFile);
    panel->reject();
    // Gives a picture sheet the chance to appear if cancelling had wrongly queued one.
    QApplication::processEvents();
    EXPECT_TRUE(scene.document.backgroundImagePath().isEmpty());
    EXPECT_EQ(Sheet::attachedSheet(&scene.host.windowWidget), nullptr);

    scene.editor.chooseBackgroundImageAction();
    panel = qobject_cast<QFileDialog*>(Sheet::attachedSheet(&scene.host.windowWidget));
    ASSERT_NE(panel, nullptr);
    panel->selectFile(picture);
    // QFileDialog makes accept() protected, while QDialog has it public. As it is virtual, the
    // call through the base class still runs the file dialog's own version.
    static_cast<QDialog*>(panel)->accept(); // as its Open button does
    EXPECT_FALSE(scene.document.backgroundImagePath().isEmpty());
    EXPECT_EQ(undoName(scene.document), QStringLiteral("Set Background Image"));
    RBEditSheets* sheets = scene.editor.editSheets();
    EXPECT_FALSE(sheets->_backgroundImageSheet->isVisible()) << "the picture sheet waits for the next turn";
    // The picture sheet is queued on the event loop and follows once the panel is done, so nothing
    // is attached for it until events are processed.
    QApplication::processEvents();
    ASSERT_EQ(Sheet::attachedSheet(&scene.host.windowWidget), sheets->_backgroundImageSheet);
    EXPECT_EQ(sheets->_backgroundImageScalingPopup->currentIndex(), 1);
    // The slider runs against the document's value: 0.25 in the document is shown as 1 - 0.25 =
    // 0.75.
    EXPECT_DOUBLE_EQ(sheets->transparencySliderValue(), 0.75);
    // The slider shows how transparent the picture is, and its label says so.
    auto* form = sheets->_backgroundImageSheet->findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    auto* label = qobject_cast<QLabel*>(form->labelForField(sheets->_backgroundImageTransparencySlider));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Transparency:"));

    // The slider moved by keys: each step is one named change of the transparency.
    sheets->_backgroundImageTransparencySlider->setFocus();
    // Home takes the slider to its lowest value, 0, and so the document to 1 - 0 = 1.0. The slider
    // needs the focus set above to receive the key.
    QTest::keyClick(sheets->_backgroundImageTransparencySlider, Qt::Key_Home);
    EXPECT_DOUBLE_EQ(scene.document.backgroundImageTransparency(), 1.0);
    EXPECT_EQ(undoName(scene.document), QStringLiteral("Background Image Transparency"));
    // Emits the signal that a user's choice sends. Setting the index from code would not emit it,
    // so the document would not hear of the change.
    sheets->_backgroundImageScalingPopup->activated(3);
    EXPECT_EQ(scene.document.backgroundImageScaling(), 3);
    EXPECT_EQ(undoName(scene.document), QStringLiteral("Background Image Scaling"));
    scene.document.undoManager()->undo();
    EXPECT_EQ(scene.document.backgroundImageScaling(), 1);

    QTest::mouseClick(sheets->_backgroundImageCloseButton, Qt::LeftButton);
    EXPECT_FALSE(sheets->_backgroundImageSheet->isVisible());
    EXPECT_EQ(Sheet::attachedSheet(&scene.host.windowWidget), nullptr);
}

TEST(RBEditSheetsTest, TheMoveSheetMovesBySettingUnitsOnlyForOK)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    const qint64 saved = defaults.integerForKey(QStringLiteral("Units Type"));
    // The unit setting decides what the typed numbers mean. 0 stands for inches, as the two labels
    // below confirm, and the earlier value is put back at the end.
    defaults.setInteger(0, QStringLiteral("Units Type"));
    EditorScene scene;
    scene.host.windowWidget.show();
    const RBGraphicRef box = scene.addBox(0, QRectF(100, 100, 20, 20));
    scene.canvas(0)->selectGraphic(box);

    scene.editor.moveGraphicsAction();
    RBEditSheets* sheets = scene.editor.editSheets();
    ASSERT_EQ(Sheet::attachedSheet(&scene.host.windowWidget), sheets->_moveGraphicsSheet);
    EXPECT_EQ(sheets->_moveGraphicsXUnitsText->text(), QStringLiteral("in"));
    EXPECT_EQ(sheets->_moveGraphicsYUnitsText->text(), QStringLiteral("in"));
    // The fields already hold text when the sheet opens, and typed keys would be added to it.
    sheets->_moveGraphicsDeltaXField->clear();
    QTest::keyClicks(sheets->_moveGraphicsDeltaXField, QStringLiteral("0.5"));
    sheets->_moveGraphicsDeltaYField->clear();
    QTest::keyClicks(sheets->_moveGraphicsDeltaYField, QStringLiteral("-1"));
    QTest::mouseClick(sheets->_moveGraphicsCancelButton, Qt::LeftButton);
    EXPECT_FALSE(sheets->_moveGraphicsSheet->isVisible());
    EXPECT_EQ(box->bounds().topLeft(), QPointF(100, 100)) << "Cancel only closes the sheet";

    scene.editor.moveGraphicsAction();
    // Nothing is typed this time. The fields kept 0.5 and -1 from the cancelled round, and OK
    // applies them.
    QTest::mouseClick(sheets->_moveGraphicsOKButton, Qt::LeftButton);
    EXPECT_FALSE(sheets->_moveGraphicsSheet->isVisible());
    EXPECT_EQ(Sheet::attachedSheet(&scene.host.windowWidget), nullptr);
    // An inch is 72 points: 100 + 0.5 * 72 = 136 across and 100 - 1 * 72 = 28 down, so a negative
    // distance moves the box up.
    EXPECT_NEAR(box->bounds().x(), 136, 1e-6);
    EXPECT_NEAR(box->bounds().y(), 28, 1e-6);

    // Escape closes it without moving.
    scene.editor.moveGraphicsAction();
    // The fields still hold the same distances, so a move by mistake would show as 172 here.
    QTest::keyClick(sheets->_moveGraphicsSheet, Qt::Key_Escape);
    EXPECT_FALSE(sheets->_moveGraphicsSheet->isVisible());
    EXPECT_NEAR(box->bounds().x(), 136, 1e-6);
    defaults.setInteger(saved, QStringLiteral("Units Type"));
}

TEST(RBEditSheetsTest, ASheetThatWentWithItsWindowIsMadeAfresh)
{
    EditorScene scene;
    scene.host.windowWidget.show();
    scene.editor.backgroundColorSheetAction();
    QDialog* shown = Sheet::attachedSheet(&scene.host.windowWidget);
    ASSERT_NE(shown, nullptr);
    // As the window is the sheet's parent, Qt deletes the sheet together with it. The delete below
    // plays that part while the window stays.
    EXPECT_EQ(shown->parentWidget(), &scene.host.windowWidget) << "the window owns the sheet it shows";
    // The window takes its sheet along as it goes.
    delete shown;
    // Closing has to cope with a sheet that no longer exists, since the action can still arrive
    // after the window took the sheet away.
    scene.editor.backgroundColorSettingsAction(RBEditController::BackgroundControl::Close, {});
    scene.editor.backgroundColorSheetAction();
    // Fetched after the sheet was opened again, so it is the fresh set that is checked and not the
    // one whose sheet was deleted.
    RBEditSheets* sheets = scene.editor.editSheets();
    EXPECT_TRUE(sheets->isIntact());
    EXPECT_TRUE(sheets->_backgroundColorSheet->isVisible());
    QTest::mouseClick(sheets->_backgroundColorCloseButton, Qt::LeftButton);
    EXPECT_FALSE(sheets->_backgroundColorSheet->isVisible());
}

} // namespace

// The graphics drawer: its modes and tab row, the photo folder check, the
// sample-kit check, and kit pictures turned into graphics.
#include "labelora/shell/RBDrawerController.h"

#include "labelora/canvas/tests/RBEditorTestSupport.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBImage.h"
#include "labelora/shell/RBClipArtController.h"
#include "labelora/shell/RBDrawerTabLooks.h"
#include "labelora/shell/RBShapeController.h"

#include "frameworks/VARureru/QKiPhotoIntegration.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/foundation/UserDefaults.h"
#include "vellumark-gui/YTLibraryPath.h"
#include "vellumark-gui/YTVellumarkController.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

// Closes the undo group still open for the current event before reading the name, so each call
// also ends a step and the next edit gets one of its own.
QString undoName(RBDocument& document)
{
    document.undoManager()->closeAutomaticGroup();
    return document.undoManager()->undoActionName();
}

// Each test runs against state the whole process shares: the main bundle, the user defaults, the
// pictures folder and the alert responder. SetUp puts known values there before a test builds its
// drawer. TearDown has to put the old responder back, because the one set here captures this
// fixture.
class GraphicsDrawer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shapes mode opens the shapes library the build writes.
        previousBundle = platform::Bundle::mainBundle();
        platform::Bundle::setMainBundle(platform::Bundle::withPath(QStringLiteral(LABELORA_RESOURCES)));
        defaults().removeObjectForKey(QStringLiteral("Graphics Drawer Selection"));
        // Keeps the sample-kit check from running in tests that enter mode 3. The test of that
        // check removes the key again before it builds its drawers.
        defaults().setBool(true, QStringLiteral("SkipKitCheckJV"));
        QDir(platform::picturesFolder()).removeRecursively();
        alerts.clear();
        // Answers each alert with its first button, so none waits for a user, and keeps message
        // and informative text in one string that a test can search for the folder's name.
        previous = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alerts.append(alert.messageText() + QLatin1Char('|') + alert.informativeText());
            return qint64(platform::AlertFirstButtonReturn);
        });
    }
    void TearDown() override
    {
        platform::Alert::setResponderForTesting(previous);
        platform::Bundle::setMainBundle(previousBundle);
        QDir(platform::picturesFolder()).removeRecursively();
        defaults().removeObjectForKey(QStringLiteral("SkipKitCheckJV"));
    }
    // The picture goes one level down, so the check for pictures has to look into subfolders.
    // mkpath also makes the pictures folder that SetUp removed.
    static void addPicture()
    {
        QDir().mkpath(platform::picturesFolder() + "/Holiday");
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        image.save(platform::picturesFolder() + "/Holiday/sea.png");
    }
    QStringList alerts;
    platform::Alert::Responder previous;
    platform::Bundle previousBundle = platform::Bundle::mainBundle();
};

struct StoredMode {
    qint64 stored;
    qint64 mode;
};

class StoredSelection : public GraphicsDrawer, public ::testing::WithParamInterface<StoredMode> { };

TEST_P(StoredSelection, OpensInTheStoredModeOrShapes)
{
    defaults().setInteger(GetParam().stored, QStringLiteral("Graphics Drawer Selection"));
    RBDrawerController drawer;
    EXPECT_EQ(drawer.mode(), GetParam().mode);
}

// 7 and -2 name no mode and fall back to 0, the shapes; 0 and 3 are taken as they are.
INSTANTIATE_TEST_SUITE_P(Values, StoredSelection,
    ::testing::Values(StoredMode { 7, 0 }, StoredMode { -2, 0 }, StoredMode { 0, 0 }, StoredMode { 3, 3 }));

TEST_F(GraphicsDrawer, StoredOneShowsOnlyTheHelpText)
{
    defaults().setInteger(1, QStringLiteral("Graphics Drawer Selection"));
    RBDrawerController drawer;
    EXPECT_EQ(drawer.mode(), 1);
    EXPECT_FALSE(drawer.helpText()->isHidden());
    for (RBCompImageButton* button :
        { drawer.shapesButton(), drawer.elementsButton(), drawer.iPhotoButton() })
        EXPECT_EQ(button->componentImageString(), RBDrawerTabOffLook);
    // The shape controller is made when the shapes mode is first entered, so a caller in another
    // mode must be ready for null.
    EXPECT_EQ(drawer.shapeController(), nullptr);
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("Graphics Drawer Selection")), 1);

    drawer.toolButtonAction(drawer.shapesButton());
    EXPECT_EQ(drawer.mode(), 0);
    EXPECT_TRUE(drawer.helpText()->isHidden());
    EXPECT_EQ(drawer.shapesButton()->componentImageString(), RBDrawerTabOnLook);
    ASSERT_NE(drawer.shapeController(), nullptr);
    EXPECT_EQ(drawer.shapeController()->mainView()->parentWidget(), drawer.mainView());
}

TEST_F(GraphicsDrawer, LeavingAModeKeepsItsViewForTheReturn)
{
    addPicture();
    RBDrawerController drawer;
    QWidget* shapes = drawer.shapeController()->mainView();
    drawer.toolButtonAction(drawer.iPhotoButton());
    EXPECT_EQ(drawer.mode(), 2);
    // The view is taken out of the drawer, not deleted. The way back must put the same widget in
    // again, which the pointer kept above checks.
    EXPECT_EQ(shapes->parentWidget(), nullptr);
    EXPECT_FALSE(drawer.reloadPhotosButton()->isHidden());
    EXPECT_EQ(drawer.shapesButton()->componentImageString(), RBDrawerTabOffLook);
    drawer.toolButtonAction(drawer.shapesButton());
    EXPECT_EQ(drawer.shapeController()->mainView(), shapes);
    EXPECT_EQ(shapes->parentWidget(), drawer.mainView());
    EXPECT_TRUE(drawer.reloadPhotosButton()->isHidden());
}

TEST_F(GraphicsDrawer, ClickedTabsSwitchModes)
{
    addPicture();
    RBDrawerController drawer;
    drawer.elementsButton()->click();
    EXPECT_EQ(drawer.mode(), 3);
    drawer.iPhotoButton()->click();
    EXPECT_EQ(drawer.mode(), 2);
    drawer.shapesButton()->click();
    EXPECT_EQ(drawer.mode(), 0);
    drawer.toolButtonAction(drawer.helpText());
    EXPECT_EQ(drawer.mode(), 0);
}

TEST_F(GraphicsDrawer, PhotosNeedAPictureInThePicturesFolderAndTheAlertNamesIt)
{
    RBDrawerController drawer;
    drawer.setMode(2);
    EXPECT_EQ(drawer.mode(), 0);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.front().contains(platform::picturesFolder())) << alerts.front().toStdString();
    EXPECT_EQ(drawer.clipArtController(), nullptr);

    // The same drawer accepts mode 2 once a picture is there, so a refusal is not remembered: the
    // folder is looked at again on the next request.
    addPicture();
    drawer.setMode(2);
    EXPECT_EQ(drawer.mode(), 2);
    ASSERT_NE(drawer.clipArtController(), nullptr);
    EXPECT_NE(RBiPhotoIntegrator, nullptr);
    EXPECT_EQ(drawer.clipArtController()->folders().size(), 2);
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("Graphics Drawer Selection")), 2);
    // The view sits 16 points lower than the other modes' content, from the same bottom.
    const QWidget* photos = drawer.clipArtController()->view();
    // QRect::bottom() is the last row inside the rectangle, one less than the edge, hence the + 1.
    // In a main view 500 points high the photos end at 488 and are 420 high, so they start at 68,
    // against 52 for the shapes.
    EXPECT_EQ(photos->geometry().bottom() + 1, drawer.mainView()->height() - 12);
    EXPECT_EQ(photos->height(), drawer.mainView()->height() - 80);
}

TEST_F(GraphicsDrawer, ThePhotoBrowserAnswersFromTheDesignEditor)
{
    addPicture();
    editor_test::EditorScene scene;
    scene.host.setZoomSliderValue(8);
    RBDrawerController drawer;
    // Set while no photo browser exists yet. The browser that setMode makes afterwards must still
    // answer with this editor's zoom and page rectangle.
    drawer.setEditController(&scene.editor);
    drawer.setMode(2);
    ASSERT_NE(drawer.clipArtController(), nullptr);
    EXPECT_DOUBLE_EQ(drawer.clipArtController()->zoomFactor(), scene.editor.zoomFactor());
    EXPECT_EQ(drawer.clipArtController()->topPageRect(), scene.editor.topPageRect());
}

// Title widths, the width to fill and the row expected from them. The row reads as x and width for
// shapes, kits and photos in turn, with 0, 0 for kits that are not shown.
struct TabCase {
    double shapes, kits, photos, width;
    bool kitsShown;
    RBDrawerController::TabRow row;
};

class TabRow : public ::testing::TestWithParam<TabCase> { };

TEST_P(TabRow, ButtonsTouchAndShareThePad)
{
    const TabCase& c = GetParam();
    EXPECT_EQ(RBDrawerController::tabRowLayout(c.shapes, c.kits, c.photos, c.width, c.kitsShown), c.row);
}

// In the first case 200 - 90 leaves 110, or 55 for each of two buttons; with one point more the
// widths are 40 + 56 = 96 and 50 + 56 = 106. Each button starts where the one before it ends: -1 +
// 96 = 95. In the second the titles leave 26 whole points each, so 27 are added and the fraction
// is dropped: 40.9 gives 67.
INSTANTIATE_TEST_SUITE_P(Values, TabRow,
    ::testing::Values(TabCase { 40, 0, 50, 200, false, { -1, 96, 0, 0, 95, 106 } },
        TabCase { 40.9, 30.5, 50.2, 200, true, { -1, 67, 66, 57, 123, 77 } },
        // Too narrow: every button still gets its title plus n - 1 points.
        TabCase { 40, 30, 50, 60, true, { -1, 42, 41, 32, 73, 52 } },
        TabCase { 40, 0, 50, 60, false, { -1, 41, 0, 0, 40, 51 } }));

TEST_F(GraphicsDrawer, KitPicturesBecomeImagesWithTheirRole)
{
    // The test makes no files at these paths: the bounds have to come from the size strings, and
    // the image just keeps its path.
    const QStringList paths { "/kits/a.png", "/kits/b.png" };
    const QStringList sizes { "{120, 80}", "{30, 40}" };
    const RBLayer plain = RBDrawerController::kitImages(paths, sizes, false, false);
    ASSERT_EQ(plain.size(), 2);
    const auto* first = dynamic_cast<RBImage*>(plain[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->lazyImagePath(), "/kits/a.png");
    EXPECT_EQ(first->bounds(), QRectF(0, 0, 120, 80));
    EXPECT_EQ(first->specialImageType(), RBImage::PlainImage);
    EXPECT_EQ(plain[1]->bounds(), QRectF(0, 0, 30, 40));

    const auto role = [&](bool paper, bool quickPage) {
        // The returned list is a temporary that lives until the end of this statement, so the type
        // is read here; a pointer handed out of the lambda would dangle.
        return dynamic_cast<RBImage*>(
            RBDrawerController::kitImages({ paths[0] }, { sizes[0] }, paper, quickPage)[0].get())
            ->specialImageType();
    };
    EXPECT_EQ(role(true, false), 9);
    EXPECT_EQ(role(false, true), 6);
    EXPECT_EQ(role(true, true), 9);
}

TEST_F(GraphicsDrawer, DraggedKitPicturesAreGraphicsDataOfTheOldType)
{
    RBDrawerController drawer;
    QString type;
    // The archive is the return value and its type comes back through the pointer. This type ends
    // in 1, unlike the one the fields drawer writes, yet graphicsForData reads both.
    const QByteArray data
        = drawer.pasteboardDataForFiles({ "/kits/a.png" }, { "{10, 20}" }, &type, true, false);
    EXPECT_EQ(type, "QUOM Print Line 1");
    const RBGraphicsList graphics = RBDocument::graphicsForData(data);
    ASSERT_EQ(graphics.graphics.size(), 1);
    EXPECT_EQ(graphics.graphics[0]->bounds().size(), QSizeF(10, 20));
}

TEST_F(GraphicsDrawer, DoubleClickedKitPicturesAreInsertedOrFillTheOnePlaceholder)
{
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString path = QDir::tempPath() + "/drawer-kit-picture.png";
    ASSERT_TRUE(picture.save(path));
    editor_test::EditorScene scene;
    RBDrawerController drawer;
    drawer.setEditController(&scene.editor);
    RBGraphicView* canvas = scene.canvas(0);
    const auto count = [&] { return scene.document.graphicsOnPage(0)->at(1).size(); };

    drawer.insertVellumarkFiles({ path, path }, { "{20, 10}", "{20, 10}" }, false, false);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(canvas->selectedGraphics(true).size(), 2);
    EXPECT_EQ(undoName(scene.document), "Insert Graphics");
    // undoName has closed the step before, so this picture gets its own: the undo below takes the
    // count from 3 back to 2 and leaves the first two pictures alone.
    drawer.insertVellumarkFiles({ path }, { "{20, 10}" }, false, false);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(undoName(scene.document), "Insert Graphic");
    scene.document.undoManager()->undo();
    EXPECT_EQ(count(), 2) << "one undo takes the picture out again";

    auto placeholder = std::make_shared<RBImage>();
    placeholder->setBoundsNoOtherChanges(QRectF(10, 10, 50, 50));
    placeholder->setIsPlaceholder(true);
    scene.document.insertGraphic(placeholder, 0, 1, 0);
    canvas->deselectAll();
    canvas->selectGraphic(placeholder);
    // One file with one placeholder selected fills it in place, so the count stays at 3.
    drawer.insertVellumarkFiles({ path }, { "{20, 10}" }, false, false);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(undoName(scene.document), "Replace Placeholder Image");

    canvas->deselectAll();
    canvas->selectGraphic(placeholder);
    drawer.insertVellumarkFiles({ path, path }, { "{20, 10}", "{20, 10}" }, false, false);
    EXPECT_EQ(count(), 5);
    QFile::remove(path);
}

TEST_F(GraphicsDrawer, TheSampleKitsAreImportedOnceWhenThePapersKitIsMissing)
{
    defaults().removeObjectForKey(QStringLiteral("SkipKitCheckJV"));
    {
        RBDrawerController drawer;
        drawer.setMode(3);
        EXPECT_EQ(
            RBDrawerController::sampleKitCheckPath(), YTLibraryPath + "/Kits/Labelora Papers.vellumark");
        // The import is queued on the run loop with the drawer as its target, and the test does
        // not run the loop itself. The drawer must still exist when this is asked.
        EXPECT_TRUE(platform::RunLoop::mainRunLoop().hasPendingRequests(&drawer));
        EXPECT_TRUE(defaults().boolForKey(QStringLiteral("SkipKitCheckJV")));
    }
    defaults().removeObjectForKey(QStringLiteral("SkipKitCheckJV"));
    // An empty folder with the kit's name is enough to count as the kit. The key is set in this
    // case too, so a check that finds nothing to import is not repeated either.
    QDir().mkpath(YTLibraryPath + "/Kits/Labelora Papers.vellumark");
    {
        RBDrawerController drawer;
        drawer.setMode(3);
        EXPECT_FALSE(platform::RunLoop::mainRunLoop().hasPendingRequests(&drawer));
        EXPECT_TRUE(defaults().boolForKey(QStringLiteral("SkipKitCheckJV")));
    }
    QDir(YTLibraryPath + "/Kits/Labelora Papers.vellumark").removeRecursively();
}

} // namespace

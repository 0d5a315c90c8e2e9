/*
 * Drives whole design windows through the application's own controllers and checks what a user
 * would see in menus, toolbars, drawers, columns and files. The fixture installs a factory that
 * gives each document an RBWindowController, and it replaces alerts and the new-design sheet with
 * recorders. A test opens a design, acts on its window and lets the run loop turn where the work
 * is deferred. Documents, settings, the address book and the alert responder are shared by the
 * process, so tests that change them have to put them back. Later sections follow contact merging,
 * preferences, saving, undo and quitting from end to end.
 */
#include "labelora/shell/RBWindowController.h"
#include "Organizer/Source/shell/LWWorkOrder.h"

#include "frameworks/QKAppKit/QKControlBar.h"
#include "frameworks/QKAppKit/QKPreferencesWindowController.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "labelora/canvas/RBCounterController.h"
#include "labelora/canvas/RBEditController.h"
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/inspector/RBImageButton.h"
#include "labelora/inspector/RBPageView.h"
#include "labelora/inspector/RBSliderView.h"
#include "labelora/inspector/RBSplitView.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBPlainShapes.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/output/RBCreateController.h"
#include "labelora/output/RBFieldLists.h"
#include "labelora/shell/RBAppController.h"
#include "labelora/shell/RBCompanionLauncher.h"
#include "labelora/shell/RBLayoutSheetController.h"
#include "labelora/shell/RBMainMenu.h"
#include "labelora/shell/RBMainWindow.h"
#include "labelora/shell/RBPrintingPrefsPane.h"
#include "labelora/shell/RBSettings.h"
#include "labelora/shell/RBWindowSplitLayout.h"
#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/DocumentController.h"
#include "platform/appkit/SavePanel.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageResources.h"
#include "platform/text/TextStorage.h"
#include "platform/workspace/DesktopLauncher.h"
#include "testing/QtMessages.h"
#include "testing/TestFiles.h"
#include "vellumark-gui/YTLibraryPath.h"
#include "vellumark-gui/samples/YTSampleKits.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <functional>
#include <tuple>

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

platform::DocumentController& documents()
{
    return platform::DocumentController::sharedDocumentController();
}

// The settings outlive a single test; keys that a test writes belong in the list that TearDown
// removes.
platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

// Opens design windows without letting a sheet or an alert block the test. What would have been
// shown is collected in wizards and alerts, and answer decides which button an alert returns.
// Tests that need an application controller put it into app, so that TearDown destroys it after
// the documents are closed.
class RBWindowControllerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RBAppController::initialize();
        platform::ImageResources::sharedResources().setResourceFolder(
            QDir::cleanPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../resources")));
        // Without the factory a document would have no RBWindowController, and openDesign relies
        // on that type in its cast.
        RBDocument::setWindowControllerFactory([] { return std::make_unique<RBWindowController>(); });
    }
    static void TearDownTestSuite() { RBDocument::setWindowControllerFactory(nullptr); }

    void SetUp() override
    {
        // Recovered designs left in this folder would be offered at the next finishLaunching and
        // would change the number of documents that the launch tests count.
        QDir(RBAutoRecoverFolderPath).removeRecursively();
        QDir().mkpath(RBAutoRecoverFolderPath);
        // Records the window that asks for the new-design sheet instead of opening it. Tests that
        // need the real sheet set the opener back to null.
        RBWindowController::setLayoutSheetOpener(
            [this](RBWindowController& controller, bool newDocument) { wizards.push_back(&controller); });
        // The answer is read when an alert comes up, so a test can change it between two commands.
        _previousResponder = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alerts.push_back(alert.messageText());
            return answer;
        });
    }

    // The order matters: the delegate is detached before the windows close, so that closing the
    // last one does not ask it to quit. The documents go before the application controller, and
    // the last turn of the run loop lets deferred work finish before the next test begins.
    void TearDown() override
    {
        platform::Application::sharedApplication().setDelegate(nullptr);
        while (!documents().documents().empty()) {
            // This copy of the shared pointer keeps the document alive after removeDocument has
            // taken it off the list, so that close still has an object to work on.
            const auto document = documents().documents().front();
            documents().removeDocument(document.get());
            document->close();
        }
        app.reset();
        RBWindowController::setLayoutSheetOpener(nullptr);
        platform::Alert::setResponderForTesting(_previousResponder);
        // These settings affect how later windows look or what they ask, so they go back to their
        // defaults even if the test did not touch them.
        for (const char* key : { "Show Unlock Info Sheet", "Show Lock Info Sheet", "Graphics Drawer Open",
                 "Draw Crop Marks", "Column 1 Width", "Column 2 Width" })
            defaults().removeObjectForKey(key);
        platform::runUntil(0.01);
    }

    // A new design in its window, as the application opens one.
    RBWindowController& openDesign(const std::shared_ptr<RBDocument>& design = std::make_shared<RBDocument>())
    {
        // The window controllers are made first, then the document is listed, and the window is
        // shown last, when both exist.
        design->makeWindowControllers();
        documents().addDocument(design);
        design->showWindows();
        // The cast is unchecked; it holds because the suite's factory makes no other kind of
        // controller.
        return *static_cast<RBWindowController*>(design->windowController());
    }

    // Saves a design with one rectangle on its first page into the documents folder and returns
    // the path. A new document already has a page, so the loop starts at 1: a request for one page
    // adds none.
    static QString savedDesign(const QString& name, qint64 pages)
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QDir().mkpath(folder);
        RBDocument document;
        for (qint64 page = 1; page < pages; ++page)
            document.addPageWithGraphics(RBPage { RBLayer(), RBLayer() });
        auto box = std::make_shared<RBRectangle>();
        box->setBounds(QRectF(20, 20, 80, 40));
        document.insertGraphic(box, 0, 1, 0);
        const QString path = QDir(folder).filePath(name);
        platform::Error error;
        EXPECT_TRUE(document.saveDocumentAs(path, {}, &error)) << error.localizedDescription().toStdString();
        return path;
    }

    // Makes a bare menu item that carries nothing but an action name, for asking whether a command
    // is enabled. The caller owns it.
    static QAction* menuItem(const QString& action)
    {
        auto* item = new QAction;
        platform::ValidatedItem::setAction(item, action);
        return item;
    }

    // The windows that asked for the new-design sheet, in order.
    std::vector<RBWindowController*> wizards;
    std::vector<QString> alerts;
    // The button returned for each alert until a test changes it.
    qint64 answer = platform::AlertFirstButtonReturn;
    std::unique_ptr<RBAppController> app;

private:
    platform::Alert::Responder _previousResponder;
};

TEST_F(RBWindowControllerTest, ANewDesignOpensInPreviewAndTheWizardComesOnTheNextTurn)
{
    RBWindowController& controller = openDesign();
    EXPECT_EQ(controller.mode(), RBDocumentWindowDelegate::PreviewMode);
    EXPECT_TRUE(controller.windowIsLoaded());
    EXPECT_TRUE(wizards.empty()) << "never while the window loads";
    // The sheet is asked for from the run loop, so the test lets it turn for up to five seconds.
    ASSERT_TRUE(platform::runUntil([&] { return !wizards.empty(); }, 5));
    EXPECT_EQ(wizards.front(), &controller);
    ASSERT_TRUE(controller.toolbar());
    // Only the start is compared, as the preview toolbar of each window has an identifier of its
    // own.
    EXPECT_TRUE(controller.toolbar()->identifier().startsWith("RBViewModeToolbarID"));
    EXPECT_THAT(controller.toolbar()->itemIdentifiers(),
        ElementsAre("RBSearchID", "RBDesignPreviewID", "NSToolbarSpaceItem", "RBPrintID",
            "NSToolbarFlexibleSpaceItem", "RBUnlockTextID"));
    EXPECT_FALSE(controller.toolbar()->autosavesConfiguration());
}

// Preview toolbars must differ from window to window, while design toolbars share one identifier
// and save their configuration under it. A change to one of them is thus meant for the others too.
TEST_F(RBWindowControllerTest, PreviewToolbarsAreEachTheirOwnDesignToolbarsShareOne)
{
    RBWindowController& first = openDesign();
    RBWindowController& second = openDesign();
    EXPECT_NE(first.toolbar()->identifier(), second.toolbar()->identifier());
    first.switchToDesignMode();
    second.switchToDesignMode();
    EXPECT_EQ(first.toolbar()->identifier(), "RBEditModeToolbarID2");
    EXPECT_EQ(second.toolbar()->identifier(), "RBEditModeToolbarID2");
    EXPECT_TRUE(first.toolbar()->autosavesConfiguration());
    EXPECT_EQ(first.toolbar()->itemIdentifiers().first(), "RBDesignPreviewID");
    ASSERT_TRUE(first.editController());
    EXPECT_EQ(first.mode(), RBDocumentWindowDelegate::DesignMode);
}

// Preview mode turns undo registration off and design mode turns it on. The test goes back and
// forth because registration is typically counted: an unbalanced switch would leave it in the
// wrong state on the second round.
TEST_F(RBWindowControllerTest, UndoRegistrationIsOffInPreviewAndOnInDesign)
{
    RBWindowController& controller = openDesign();
    platform::UndoManager* undo = controller.document()->undoManager();
    controller.switchToViewMode();
    EXPECT_FALSE(undo->isUndoRegistrationEnabled());
    controller.switchToDesignMode();
    EXPECT_TRUE(undo->isUndoRegistrationEnabled());
    controller.switchToViewMode();
    EXPECT_FALSE(undo->isUndoRegistrationEnabled());
    EXPECT_EQ(controller.mode(), RBDocumentWindowDelegate::PreviewMode);
}

TEST_F(RBWindowControllerTest, ADesignFromAFileIsZoomedToFitAndAsksNoWizard)
{
    // A small design would fit the window at less than its full use of space, so it shows the
    // lower limit: slider position 6, which is a factor of 1.
    const QString path = savedDesign("Small.quomlb", 1);
    auto design = std::make_shared<RBDocument>();
    platform::Error error;
    ASSERT_TRUE(design->initWithContentsOfFile(path, {}, &error));
    RBWindowController& controller = openDesign(design);
    controller.mainWindow()->resize(1000, 800);
    // The fit depends on the window's size, so the resize has to be handled before the slider is
    // read.
    platform::runUntil(0.05);
    EXPECT_GE(controller.zoomSliderValue(), 6) << "never below actual size";
    EXPECT_GE(controller.zoomFactor(), 1.0);
    // The wizard belongs to new designs; one that was read from a file already has its layout.
    EXPECT_TRUE(wizards.empty());
}

// Position 6 on the slider stands for actual size. Stepping out from there gives 5.09, stepping in
// gives 6.8, and a value set close to 6, such as 5.8, snaps to it.
TEST_F(RBWindowControllerTest, ZoomCommandsStepTheSliderAndTellTheActiveMode)
{
    RBWindowController& controller = openDesign();
    controller.zoomToActualSize();
    controller.zoomOut();
    EXPECT_EQ(controller.zoomSliderValue(), 5.09);
    EXPECT_NEAR(controller.zoomFactor(), 0.6672, 1e-4);
    controller.setZoomSliderValue(5.8);
    EXPECT_EQ(controller.zoomSliderValue(), 6);
    EXPECT_EQ(controller.zoomFactor(), 1.0);
    controller.zoomIn();
    EXPECT_EQ(controller.zoomSliderValue(), 6.8);
    ASSERT_TRUE(controller.createController());
    // Whole points, truncated.
    const QSizeF zoomed = controller.document()->documentSize() * controller.zoomFactor();
    // The page view of the active mode must have the new size already, without a turn of the run
    // loop in between.
    EXPECT_EQ(controller.createController()->pageView()->pageSize(),
        QSizeF(std::trunc(zoomed.width()), std::trunc(zoomed.height())));
}

// Asks for the same commands in both modes. The command for the current mode is disabled, page
// commands work in design mode alone, and the first page cannot be removed.
TEST_F(RBWindowControllerTest, MenuItemsFollowTheMode)
{
    RBWindowController& controller = openDesign();
    std::unique_ptr<QAction> toView(menuItem("switchToViewMode:"));
    std::unique_ptr<QAction> toDesign(menuItem("switchToDesignMode:"));
    std::unique_ptr<QAction> addPage(menuItem("addPage:"));
    std::unique_ptr<QAction> zoomIn(menuItem("zoomIn:"));
    std::unique_ptr<QAction> removePage(menuItem("removePage:"));
    std::unique_ptr<QAction> clear(menuItem("clearImportText:"));
    EXPECT_FALSE(platform::validateItem(&controller, toView.get()));
    EXPECT_TRUE(platform::validateItem(&controller, toDesign.get()));
    EXPECT_FALSE(platform::validateItem(&controller, addPage.get())) << "design only";
    EXPECT_TRUE(platform::validateItem(&controller, zoomIn.get()));
    EXPECT_FALSE(platform::validateItem(&controller, clear.get())) << "no imported text";
    controller.switchToDesignMode();
    EXPECT_TRUE(platform::validateItem(&controller, toView.get()));
    EXPECT_FALSE(platform::validateItem(&controller, toDesign.get()));
    EXPECT_TRUE(platform::validateItem(&controller, addPage.get()));
    EXPECT_FALSE(platform::validateItem(&controller, removePage.get())) << "the first page";
}

// Goes through the lock button from both sides. Unlocking shows a notice that does not hold it up,
// so the text is unlocked whichever button is pressed. Locking asks a real question, and its third
// button cancels.
TEST_F(RBWindowControllerTest, UnlockingTellsOnceAndUnlocksAtOnce)
{
    defaults().setBool(true, "Show Unlock Info Sheet");
    RBWindowController& controller = openDesign();
    QObject button;
    answer = platform::AlertSecondButtonReturn; // "Don't tell me again"
    controller.lockTextAction(&button);
    EXPECT_FALSE(controller.textIsLocked());
    EXPECT_THAT(alerts, ElementsAre("Unlock Text"));
    // The second button turned the notice off for later unlocks.
    EXPECT_FALSE(defaults().boolForKey("Show Unlock Info Sheet"));

    alerts.clear();
    answer = platform::AlertThirdButtonReturn; // cancel the lock question
    controller.lockTextAction(&button);
    EXPECT_THAT(alerts, ElementsAre("Are you sure you want to lock the text?"));
    EXPECT_FALSE(controller.textIsLocked()) << "cancel leaves the text unlocked";
    answer = platform::AlertFirstButtonReturn;
    controller.lockTextAction(&button);
    EXPECT_TRUE(controller.textIsLocked());

    // The text is locked at this point, so a toggle that worked in design mode would unlock it.
    controller.switchToDesignMode();
    controller.lockTextAction(nullptr);
    EXPECT_TRUE(controller.textIsLocked()) << "only in preview mode";
}

TEST_F(RBWindowControllerTest, DrawerAreaOpensAndClosesOnceAndTheFirstDesignModeClosesIt)
{
    // A value of -1 records that no drawer was open, so entering design mode must close the area.
    defaults().setInteger(-1, "Graphics Drawer Open");
    RBWindowController& controller = openDesign();
    controller.mainWindow()->resize(1000, 700);
    platform::runUntil(0.02);
    controller.switchToDesignMode();
    EXPECT_FALSE(controller.designDrawerIsOpen()) << "no drawer was open";
    QWidget* design = controller.mainWindow()->designView();
    // The reference width: opening the area takes space from the design view, and closing it must
    // give back exactly this much, not a pixel more or less.
    const int closedWidth = design->width();
    controller.openDesignDrawer(false);
    EXPECT_EQ(design->width(), closedWidth) << "closing a closed area changes nothing";
    controller.openDesignDrawer(true);
    EXPECT_TRUE(controller.designDrawerIsOpen());
    EXPECT_LT(design->width(), closedWidth);
    controller.openDesignDrawer(false);
    EXPECT_EQ(design->width(), closedWidth);
}

// The shortened text has to stay 5 pixels below the field's width, so a field of 80 allows 75. A
// field of one pixel fits nothing, yet a single character is left alone instead of being replaced
// by an ellipsis.
TEST_F(RBWindowControllerTest, LongDescriptionsEndInAnEllipsisAndFit)
{
    QLabel field;
    field.resize(80, 16);
    RBWindowSplitLayout::truncateStringInField(&field, "Avery 5160 Address Labels, thirty to a sheet");
    EXPECT_TRUE(field.text().endsWith(QChar(0x2026)));
    EXPECT_LE(QFontMetricsF(field.font()).horizontalAdvance(field.text()), 75);
    field.resize(1, 16);
    RBWindowSplitLayout::truncateStringInField(&field, "A");
    EXPECT_EQ(field.text(), "A") << "a single character is never shortened";
}

TEST_F(RBWindowControllerTest, TheWindowShowsItsToolbarBottomBarAndPages)
{
    RBWindowController& controller = openDesign();
    RBMainWindow* window = controller.mainWindow();
    window->resize(900, 650);
    // Layout and painting are deferred, so the loop turns before the window is captured.
    platform::runUntil(0.05);
    const QImage shot = window->grab().toImage();
    QToolBar* bar = controller.toolbar()->qToolBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_GT(bar->height(), 30);
    // The preview's page sheet is white (inside a label, off its outline) on the slate-blue ground.
    QWidget* pageView = controller.createController()->pageView();
    const QPoint sheet = pageView->mapTo(window, pageView->rect().center() - QPoint(20, 20));
    EXPECT_EQ(shot.pixelColor(sheet), QColor(Qt::white));
    // Two pixels in from the corner of the page view, which lies outside the sheet and shows the
    // ground.
    const QPoint ground = pageView->mapTo(window, QPoint(2, 2));
    EXPECT_EQ(shot.pixelColor(ground), QColor(131, 148, 165));
    // The bottom bar is drawn from its image.
    QWidget* control = controller.mainWindow()->controlBar();
    EXPECT_EQ(control->height(), RBMainWindow::bottomBarHeight);
    // In Qt the bottom of a rectangle is its last row, so a bar flush with the lower edge ends at
    // height - 1.
    EXPECT_EQ(control->geometry().bottom(), window->centralWidget()->height() - 1);
    EXPECT_FALSE(controller.mainWindow()->controlBar()->barImage().isNull());
}

TEST_F(RBWindowControllerTest, ClosingTheLastWindowQuits)
{
    // Agrees to quit after the last window but refuses the termination itself, so the request can
    // be counted while the test process goes on.
    struct Delegate : platform::ApplicationDelegate {
        int terminations = 0;
        bool applicationShouldTerminateAfterLastWindowClosed() override { return true; }
        bool applicationShouldTerminate() override
        {
            ++terminations;
            return false; // the test goes on
        }
    } delegate;
    platform::Application::sharedApplication().setDelegate(&delegate);
    RBWindowController& controller = openDesign();
    controller.mainWindow()->close();
    // The quit request and the closing of the document both happen in later turns of the loop, so
    // each has its own wait.
    ASSERT_TRUE(platform::runUntil([&] { return delegate.terminations > 0; }, 5));
    EXPECT_TRUE(platform::runUntil([&] { return documents().documents().empty(); }, 5))
        << "the design closed";
    // The delegate is a local object, so it is detached before it goes out of scope.
    platform::Application::sharedApplication().setDelegate(nullptr);
}

TEST_F(RBWindowControllerTest, FirstLaunchShowsOneDesignWindowInPreview)
{
    app = std::make_unique<RBAppController>(nullptr);
    platform::Application::sharedApplication().setDelegate(app.get());
    // An empty file list is a plain start. It opens one untitled design at once, and the wizard
    // follows on a later turn.
    platform::Application::sharedApplication().finishLaunching({});
    ASSERT_EQ(documents().documents().size(), 1u);
    auto* controller = static_cast<RBWindowController*>(
        std::static_pointer_cast<RBDocument>(documents().documents().front())->windowController());
    ASSERT_TRUE(controller);
    EXPECT_TRUE(controller->mainWindow()->isVisible());
    EXPECT_EQ(controller->mode(), RBDocumentWindowDelegate::PreviewMode);
    EXPECT_TRUE(wizards.empty());
    EXPECT_TRUE(platform::runUntil([&] { return wizards.size() == 1; }, 5));
}

// An order as the organizer writes it, into the temporary folder under its one name.
QString writeOrganizerOrder(const QString& lastName)
{
    // Writes a labels order with a single person whose last name tells the orders apart. The path
    // is the same for each call, so a later order replaces the earlier one on disk.
    auto person = std::make_shared<QKPerson>();
    person->setValue(lastName, QKLastNameProperty);
    const QString path = LWWorkOrder::workOrderPath();
    platform::Error error;
    EXPECT_TRUE(LWWorkOrder::writeToPath(
        LWWorkOrder::contactOrder(LWWorkOrder::LabelsOrderType, { person }), path, &error))
        << error.localizedDescription().toStdString();
    return path;
}

// The order file is a handover and not the user's design. It opens without a file name, stays out
// of the recent list and must not be overwritten by Save, because the next order arrives under the
// same path.
TEST_F(RBWindowControllerTest, AnOrganizerOrderOpensUntitledAndSaveAsksForAName)
{
    const QString order = writeOrganizerOrder("Lind");
    // Kept for the comparison after Save.
    const QByteArray written = testing_support::readBytes(order);
    app = std::make_unique<RBAppController>(nullptr);
    platform::Application::sharedApplication().setDelegate(app.get());
    platform::Application::sharedApplication().finishLaunching({ order });
    ASSERT_EQ(documents().documents().size(), 1u);
    const auto design = std::static_pointer_cast<RBDocument>(documents().documents().front());
    EXPECT_TRUE(design->hasOrganizerWorkOrder());
    EXPECT_TRUE(design->fileName().isEmpty()) << design->fileName().toStdString();
    EXPECT_FALSE(documents().recentDocumentPaths().contains(order));
    auto* controller = static_cast<RBWindowController*>(design->windowController());
    ASSERT_TRUE(controller);

    QString asked;
    // The save panel is modal, so sendAction below does not return until it closes. The timer runs
    // inside the panel's own event loop, finds the panel, notes its title and cancels it. The
    // check for an empty title keeps it to one panel.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&asked] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* panel = dynamic_cast<platform::SavePanel*>(widget);
            if (panel && panel->isVisible() && asked.isEmpty()) {
                asked = panel->windowTitle();
                panel->reject();
            }
        }
    });
    poll.start(10);
    platform::sendAction(controller, "saveDocument:");
    poll.stop();
    EXPECT_FALSE(asked.isEmpty()) << "Save asks for a name";
    // Cancelling the panel must leave the design untitled instead of falling back to the order's
    // path.
    EXPECT_TRUE(design->fileName().isEmpty());
    EXPECT_EQ(testing_support::readBytes(order), written) << "the order is never written over";

    // The next order under the same name is a design of its own.
    writeOrganizerOrder("Moss");
    app->openFiles({ order });
    // The file name is the same as before, so this shows that the second order is not taken for
    // the design already open. The last name proves that the new content was read.
    ASSERT_EQ(documents().documents().size(), 2u);
    const auto second = std::static_pointer_cast<RBDocument>(documents().documents().back());
    ASSERT_TRUE(second->quomContactsPersonArray());
    EXPECT_EQ(second->quomContactsPersonArray()->first()->valueForProperty(platform::kABLastNameProperty),
        QVariant("Moss"));
}

// Runs the launch twice with two recovered designs waiting. The first round opens both under a
// recovered title. The second throws them away, which leaves the folder empty and one fresh design
// on screen.
TEST_F(RBWindowControllerTest, RecoveredDesignsOpenTitledAsRecoveredOrGoToTheTrash)
{
    for (const bool open : { true, false }) {
        for (const char* name : { "one.quomlb", "two.quompg" }) {
            RBDocument copy;
            platform::Error error;
            ASSERT_TRUE(copy.saveDocumentAs(RBAutoRecoverFolderPath + name, {}, &error));
        }
        answer = open ? platform::AlertFirstButtonReturn : platform::AlertSecondButtonReturn;
        app = std::make_unique<RBAppController>(nullptr);
        platform::Application::sharedApplication().setDelegate(app.get());
        platform::Application::sharedApplication().finishLaunching({});
        std::vector<QString> titles;
        for (const auto& design : documents().documents())
            titles.push_back(design->windowControllers().front()->window()->windowTitle());
        if (open) {
            // The [*] is Qt's placeholder for the edited mark and is still in the text that
            // windowTitle returns.
            EXPECT_THAT(titles, ElementsAre("(Recovered File)[*]", "(Recovered File)[*]"));
        } else {
            EXPECT_EQ(titles.size(), 1u);
            EXPECT_TRUE(QDir(RBAutoRecoverFolderPath).isEmpty());
        }
        // The second round needs the state of a new test: no documents, no controller and an empty
        // recovery folder. Calling TearDown first also puts the alert responder back, so SetUp
        // saves the right one again.
        TearDown();
        SetUp();
    }
}

} // namespace

TEST_F(RBWindowControllerTest, TextImportStoresTheRecordsAndLocksTheText)
{
    RBWindowController& controller = openDesign();
    // Unlocked first, so that the lock set by the import can be seen. This raises no alert, as the
    // count below includes the import's alone.
    controller.lockTextAction(nullptr);
    ASSERT_FALSE(controller.textIsLocked());
    const QString file = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/records.csv";
    // The records have three, two and four fields. The import counts three columns, drops the
    // short record of Bo Kim and cuts off "France", which leaves six values in one flat list. The
    // quoted comma stays part of "Ray, Cy".
    testing_support::writeBytes(file, "Ann,Lee,Berlin\r\nBo,Kim\r\n\"Ray, Cy\",Ray,Paris,France\r\n");

    // The second button declines the import: no records are stored and the text stays unlocked.
    answer = platform::AlertSecondButtonReturn;
    controller.openTextPanelDidEnd({ file }, QLatin1Char(','));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.back(), "Import Comma Delimited File");
    qint64 columns = 0;
    EXPECT_FALSE(controller.document()->importTextArrayAndColumnCount(&columns).has_value());
    EXPECT_FALSE(controller.textIsLocked());

    answer = platform::AlertFirstButtonReturn;
    controller.openTextPanelDidEnd({ file }, QLatin1Char(','));
    const auto rows = controller.document()->importTextArrayAndColumnCount(&columns);
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(*rows, QStringList({ "Ann", "Lee", "Berlin", "Ray, Cy", "Ray", "Paris" }));
    EXPECT_TRUE(controller.textIsLocked());
    EXPECT_TRUE(controller.document()->isDocumentEdited());

    // A file that cannot be read says so and keeps the records.
    controller.openTextPanelDidEnd({ file + ".missing" }, QLatin1Char(','));
    // One alert for the declined import, one for the accepted one and one for the file that cannot
    // be read.
    EXPECT_EQ(alerts.size(), 3u);
    EXPECT_TRUE(controller.document()->importTextArrayAndColumnCount(&columns).has_value());
}

// Imports the same file twice. With the box ticked, the line of names is left out of the records;
// with it cleared, the line is the first record.
TEST_F(RBWindowControllerTest, TextImportTakesAFirstLineOfNamesAsTheFieldNamesUnlessTheUserSaysOtherwise)
{
    RBWindowController& controller = openDesign();
    const QString file = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/named.csv";
    testing_support::writeBytes(file, "Name,City,Zip\r\nAnn Lee,Berlin,10115\r\nBo Kim,Paris,75001\r\n");

    bool offered = false;
    bool ticked = true;
    // Replaces the fixture's responder, because this test has to look into the alert and set its
    // checkbox. It captures local variables by reference, so the fixture's responder is put back
    // before the test ends.
    const auto previous = platform::Alert::setResponderForTesting([&](platform::Alert& alert) {
        // The alert has to offer the box already ticked and count two records, which leaves out
        // the line of names.
        offered = alert.showsSuppressionButton() && alert.suppressionButtonState()
            && alert.suppressionButtonTitle() == "The first line holds the field names"
            && alert.informativeText().contains("2 record(s)");
        alert.setSuppressionButtonState(ticked);
        return qint64(platform::AlertFirstButtonReturn);
    });
    qint64 columns = 0;
    controller.openTextPanelDidEnd({ file }, QLatin1Char(','));
    EXPECT_TRUE(offered);
    EXPECT_EQ(controller.document()->importTextArrayAndColumnCount(&columns),
        QStringList({ "Ann Lee", "Berlin", "10115", "Bo Kim", "Paris", "75001" }));

    ticked = false;
    controller.openTextPanelDidEnd({ file }, QLatin1Char(','));
    const auto rows = controller.document()->importTextArrayAndColumnCount(&columns);
    ASSERT_TRUE(rows.has_value());
    // Three lines of three fields each, now including the names.
    EXPECT_EQ(rows->size(), 9);
    EXPECT_EQ(rows->first(), "Name");
    platform::Alert::setResponderForTesting(previous);
}

TEST_F(RBWindowControllerTest, TheDesignAreaExportsOneLabelOfTheSheet)
{
    RBWindowController& controller = openDesign();
    RBDocument& design = *controller.document();
    // A sheet of five rows and two columns, described in points. Only the single label of 252 by
    // 144 points may reach the picture, without margins or the neighbouring labels.
    design.dimensionInfo() = QVariantMap { { "documentType", 1 }, { "labelType", 1 }, { "labelWidth", 252.0 },
        { "labelHeight", 144.0 }, { "topMargin", 36.0 }, { "leftMargin", 18.0 }, { "hLabelSpace", 9.0 },
        { "vLabelSpace", 0.0 }, { "numRows", 5 }, { "numColumns", 2 }, { "startLabel", 1 },
        { "labelDirection", 1 } };
    const QString file = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/label-area.png";
    // Removes a picture from an earlier run, so that the one read below can come only from this
    // export.
    QFile::remove(file);
    RBExportChoice choice;
    choice.format = RBExportChoice::PNG;
    choice.dotsPerInch = 300;
    ASSERT_TRUE(controller.exportPanelDidEnd(choice, 0, file));
    const QImage image(file);
    // Points are 1/72 inch: 252 / 72 x 300 = 1050 and 144 / 72 x 300 = 600.
    EXPECT_EQ(image.size(), QSize(1050, 600));
    // The image stores its resolution in whole dots per metre, so the value converted back can be
    // slightly off 300.
    EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 300, 1);
    EXPECT_TRUE(alerts.empty());
    QFile::remove(file);
}

TEST_F(RBWindowControllerTest, CompanionsStartFromTheirDesktopEntriesOrSayWhyNot)
{
    const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + "/applications";
    QDir().mkpath(applications);
    // TryExec names the program whose presence makes an entry count as installed. The ordinary
    // command "true" serves for it here, so the entry is usable without the companion itself.
    testing_support::writeBytes(applications + "/daymora.desktop",
        "[Desktop Entry]\nType=Application\nName=Daymora\nTryExec=true\nExec=true --from-labelora\n");
    std::vector<QStringList> started;
    // Records the command instead of running it, so no process is started.
    const auto previous = platform::DesktopLauncher::setRunnerForTesting(
        [&](const QString& program, const QStringList& arguments) {
            started.push_back(QStringList { program } + arguments);
            return true;
        });
    EXPECT_TRUE(RBCompanionLauncher::launchQUOMApplication(0));
    ASSERT_EQ(started.size(), 1u);
    // The program is handed over as a full path, although the entry gives a bare name.
    EXPECT_TRUE(started[0].first().endsWith("/true"));
    EXPECT_EQ(started[0].mid(1), QStringList({ "--from-labelora" }));
    EXPECT_TRUE(alerts.empty());

    // Application 1 is known but has no desktop entry here, so the alert can name it. Number 7
    // belongs to no application, which leaves the name in the message empty. Neither may reach the
    // runner.
    EXPECT_FALSE(RBCompanionLauncher::launchQUOMApplication(1));
    EXPECT_FALSE(RBCompanionLauncher::launchQUOMApplication(7));
    platform::DesktopLauncher::setRunnerForTesting(previous);
    EXPECT_EQ(started.size(), 1u);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0], "Unable to launch Quillane.");
    EXPECT_EQ(alerts[1], "Unable to launch .");
}

TEST_F(RBWindowControllerTest, PicturesFromFilesGoIntoTheSelectedCanvas)
{
    RBWindowController& controller = openDesign();
    // Counts over the layers of the first page, so the test does not depend on which layer takes
    // the pictures.
    const auto graphicCount = [&] {
        qsizetype count = 0;
        for (const RBLayer& layer : *controller.document()->graphicsOnPage(0))
            count += layer.size();
        return count;
    };
    const QString file = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/picture.png";
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(file));
    // In preview mode there is no canvas to take them.
    controller.importPanelDidEnd({ file });
    EXPECT_EQ(graphicCount(), 0);
    controller.switchToDesignMode();
    ASSERT_TRUE(controller.editController());
    // The same file twice gives two graphics: pictures are not merged by their path.
    controller.importPanelDidEnd({ file, file });
    EXPECT_EQ(graphicCount(), 2);
}

// A paper chosen as the background shows under the canvas page, not only in the preview.
TEST_F(RBWindowControllerTest, TheBackgroundPictureShowsOnTheDesignCanvas)
{
    RBWindowController& controller = openDesign();
    controller.switchToDesignMode();
    ASSERT_TRUE(controller.editController());
    RBGraphicView* canvas = controller.editController()->selectedGraphicView();
    ASSERT_TRUE(canvas);
    const QString file = QStandardPaths::writableLocation(QStandardPaths::TempLocation) + "/paper.png";
    QImage paper(60, 60, QImage::Format_RGB32);
    // One flat colour, so a single pixel is enough to tell the picture from the white page.
    paper.fill(QColor(200, 30, 40));
    ASSERT_TRUE(paper.save(file));
    controller.document()->setBackgroundImagePath(file, true);
    controller.document()->setBackgroundImageScaling(2);
    // The canvas repaints on a later turn of the loop.
    platform::runUntil(0.05);
    const QImage shown = canvas->grab().toImage();
    const QPoint middle = canvas->visiblePageRect().center().toPoint();
    EXPECT_EQ(shown.pixelColor(middle).rgb(), QColor(200, 30, 40).rgb());
}

// The canvas page is white, or the design's background colour once it is drawn.
TEST_F(RBWindowControllerTest, TheDesignCanvasPageShowsTheBackgroundColour)
{
    RBWindowController& controller = openDesign();
    controller.switchToDesignMode();
    ASSERT_TRUE(controller.editController());
    RBGraphicView* canvas = controller.editController()->selectedGraphicView();
    ASSERT_TRUE(canvas);
    platform::runUntil(0.05);
    const double zoom = canvas->zoomFactor();
    // The page rectangle is multiplied by the zoom factor to get the pixel in the captured widget.
    const QPoint middle = (canvas->visiblePageRect().center() * zoom).toPoint();
    EXPECT_EQ(canvas->grab().toImage().pixelColor(middle).rgb(), QColor(Qt::white).rgb());
    controller.document()->setBackgroundColor(platform::Color::fromQColor(QColor(30, 160, 60)));
    // The colour alone is not enough: it shows once drawing it is switched on as well.
    controller.document()->setDrawBackgroundColor(true);
    platform::runUntil(0.05);
    EXPECT_EQ(canvas->grab().toImage().pixelColor(middle).rgb(), QColor(30, 160, 60).rgb());
}

TEST_F(RBWindowControllerTest, ACounterFieldOpensTheCounterSheetOfTheDesignEditor)
{
    RBWindowController& controller = openDesign();
    controller.switchToDesignMode();
    ASSERT_TRUE(controller.editController());
    auto text = std::make_shared<RBTextArea>();
    text->setBounds(QRectF(10, 10, 200, 40));
    controller.document()->insertGraphic(text, 0, 0, 0);
    // A start of 7 with four digits and leading zeros is the "0007" in the text below.
    const QVariantMap field { { "IncludeZeros", true }, { "NumDigits", 4 }, { "StartNumber", 7 },
        { "Increment", 2 } };
    platform::AttributedString contents(QStringLiteral("No. 0007"));
    // The range starts at character 4 and covers four characters, which are the digits after "No.
    // ". The entry handed to the controller names the same range as a string.
    contents.addAttribute(ABSFieldAttributeName, field, { 4, 4 });
    text->setContents(contents);
    const QVariantMap entry { { "RBFieldRange", platform::stringFromRange({ 4, 4 }) },
        { "RBFieldDictionary", field } };

    controller.customizeCounterField(entry, text.get());
    RBCounterController* counter = controller.editController()->counterController();
    ASSERT_NE(counter, nullptr);
    ASSERT_TRUE(counter->_counterWindow);
    // The sheet has to open with the values of the field that was chosen, not with defaults.
    EXPECT_EQ(counter->_startNumberField->text(), "7");
    EXPECT_EQ(counter->_numDigitsField->text(), "4");
    counter->_numDigitsField->setText(QStringLiteral("6"));
    // The button is passed as the sender, which tells the sheet to save.
    counter->counterSheetAction(counter->_saveCounterButton);
    // Character 5 lies inside the digits, so it carries the field; the new count of 6 must have
    // been written back into the text.
    EXPECT_EQ(
        text->contents()->attributeAtIndex(ABSFieldAttributeName, 5).toMap().value("NumDigits").toLongLong(),
        6);
}

TEST_F(RBWindowControllerTest, TheAddressBookButtonUnderTheColumnsOpensTheAddressBook)
{
    QDir().mkpath(platform::ABAddressBook::defaultFolder());
    // Fixed column widths make the positions checked below independent of what earlier windows
    // stored.
    defaults().setDouble(120, "Column 1 Width");
    defaults().setDouble(150, "Column 2 Width");
    std::vector<QStringList> started;
    const auto previous = platform::DesktopLauncher::setRunnerForTesting(
        [&](const QString& program, const QStringList& arguments) {
            started.push_back(QStringList { program } + arguments);
            return true;
        });
    RBWindowController& controller = openDesign();
    RBMainWindow* window = controller.mainWindow();
    window->resize(900, 650);
    platform::runUntil(0.05);
    RBImageButton* button = window->addressBookButton();
    ASSERT_TRUE(button->isVisible());
    // In the bottom bar, under the group column, with its caption beside it.
    const QWidget* group = window->groupColumn();
    const int groupLeft = group->mapTo(window, QPoint(0, 0)).x();
    // The button sits in the bottom bar and the column in the split view, so both are brought into
    // the window's coordinates before they are compared.
    const QRect frame(button->mapTo(window, QPoint(0, 0)), button->size());
    EXPECT_GE(frame.left(), groupLeft);
    EXPECT_LE(frame.right(), groupLeft + group->width());
    EXPECT_EQ(button->parentWidget(), window->controlBar());
    EXPECT_EQ(window->addressBookButtonText()->text(), "Address Book");
    const QWidget* caption = window->addressBookButtonText();
    EXPECT_LE(caption->mapTo(window, QPoint(caption->width(), 0)).x(), groupLeft + group->width());
    // The zoom slider stays centred under the preview area as the columns change.
    window->previewSplitView()->setSubviewLengths({ 260, 180 });
    platform::runUntil(0.02);
    const QWidget* preview = window->previewView();
    const QWidget* slider = window->sliderView();
    // Two pixels of tolerance cover the rounding when an odd width is halved.
    EXPECT_NEAR(slider->mapTo(window, slider->rect().center()).x(),
        preview->mapTo(window, preview->rect().center()).x(), 2);

    button->click();
    // Put back before the assertions, since a failing ASSERT leaves the test at once and the
    // runner still refers to the local list.
    platform::DesktopLauncher::setRunnerForTesting(previous);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(alerts.empty());

    controller.switchToDesignMode();
    EXPECT_FALSE(button->isVisible()) << "no contact columns in design mode";
    controller.switchToViewMode();
    // The new window showed the columns at first. After a round through design mode the design's
    // own fields decide, and this one has no contact field, so the button goes with the columns.
    EXPECT_FALSE(window->groupColumn()->isVisible()) << "the design holds no contact field";
    EXPECT_FALSE(button->isVisible());
}

// At the columns' first widths, and with the group column dragged narrow,
// the caption shows its whole title and stays clear of the zoom slider.
TEST_F(RBWindowControllerTest, TheAddressBookCaptionShowsItsWholeTitle)
{
    QDir().mkpath(platform::ABAddressBook::defaultFolder());
    RBWindowController& controller = openDesign();
    RBMainWindow* window = controller.mainWindow();
    window->resize(900, 650);
    platform::runUntil(0.05);
    const QLabel* caption = window->addressBookButtonText();
    ASSERT_TRUE(caption->isVisible());
    // Zero stands for the widths as the window opened; 60 drags the group column narrower than the
    // caption would like.
    for (const double groupWidth : { 0.0, 60.0 }) {
        if (groupWidth > 0) {
            window->previewSplitView()->setSubviewLengths({ groupWidth, 150 });
            platform::runUntil(0.02);
        }
        SCOPED_TRACE(window->groupColumn()->width());
        EXPECT_EQ(caption->text(), "Address Book");
        // The label must have room for the full text, since a clipped caption would still report
        // its whole title through text().
        EXPECT_LE(QFontMetricsF(caption->font()).horizontalAdvance(caption->text()),
            caption->contentsRect().width());
        const QWidget* slider = window->sliderView();
        EXPECT_LT(
            caption->mapTo(window, QPoint(caption->width(), 0)).x(), slider->mapTo(window, QPoint()).x());
    }
}

// The window narrows, or the columns widen, only as far as the preview keeps
// room for its button bar: every control of the bar stays inside it.
TEST_F(RBWindowControllerTest, ThePreviewKeepsRoomForItsButtonBar)
{
    QDir().mkpath(platform::ABAddressBook::defaultFolder());
    RBWindowController& controller = openDesign();
    RBMainWindow* window = controller.mainWindow();
    window->resize(1000, 650);
    platform::runUntil(0.05);
    ASSERT_TRUE(window->personColumn()->isVisible());
    const QWidget* controls = controller.createController()->controlsContainer();
    ASSERT_GT(controls->width(), 444);
    const QWidget* person = window->personColumn();
    // The smallest window holds the columns up to the right edge of the person column plus the
    // full width of the controls.
    EXPECT_GE(
        window->minimumWidth(), person->mapTo(window, QPoint(person->width(), 0)).x() + controls->width());
    const QRect preview = window->previewView()->geometry();
    // The same limit seen from the splitter: its second divider may move no further right than
    // leaves the controls their width.
    EXPECT_LE(controller.layout().constrainMaxCoordinate(window->previewSplitView(), 0, 1),
        preview.x() + preview.width() - controls->width());

    // The tightest size the window allows is where a control would be pushed out first.
    window->resize(window->minimumWidth(), 650);
    platform::runUntil(0.05);
    const QWidget* bar = controller.createController()->buttonBar();
    // The search goes through all levels below the container. Hidden controls and plain containers
    // are passed over, so labels and buttons alone are measured.
    for (const QWidget* control : controls->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(bar)
            || (!qobject_cast<const QLabel*>(control) && !qobject_cast<const QAbstractButton*>(control)))
            continue;
        const QRect shown(control->mapTo(bar, QPoint()), control->size());
        EXPECT_TRUE(bar->rect().contains(shown)) << control->metaObject()->className();
    }
}

// The address book of 40 people, 33 of them in the group "Choir".
class ChoirCards {
public:
    // Writes one card per person and a group card that lists the first 33 by their UID. The number
    // is chosen against the sheet of 30 labels used below: 33 people need a second sheet, one
    // person does not.
    ChoirCards()
    {
        const QDir folder(platform::ABAddressBook::defaultFolder());
        QDir().mkpath(folder.path());
        QString group
            = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:choir\r\nX-ADDRESSBOOKSERVER-KIND:group\r\nFN:Choir\r\n";
        for (int i = 0; i < 40; ++i) {
            const QString uid = QString("singer-%1").arg(i);
            testing_support::writeBytes(folder.filePath(uid + ".vcf"),
                QString("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%1\r\nN:Singer%2;Sam;;;\r\nFN:Sam Singer%2\r\n"
                        "ADR:;;%2 Elm Street;Springfield;;12345;USA\r\nEND:VCARD\r\n")
                    .arg(uid)
                    .arg(i)
                    .toUtf8());
            if (i < 33)
                group += "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:" + uid + "\r\n";
        }
        testing_support::writeBytes(folder.filePath("choir.vcf"), (group + "END:VCARD\r\n").toUtf8());
        // The shared address book has its people in memory, so it has to read the folder again
        // before a window asks it.
        platform::ABAddressBook::sharedAddressBook().reload();
    }
    // Removes the folder and reloads, so that later tests do not find the singers.
    ~ChoirCards()
    {
        QDir(platform::ABAddressBook::defaultFolder()).removeRecursively();
        platform::ABAddressBook::sharedAddressBook().reload();
    }
};

// The merge template for the Avery 5160 sheet (30 labels a sheet), as the build wrote it.
QString mergeAddressTemplate()
{
    // The template is a folder, hence the search for directories. The result is empty if there is
    // none, so callers should check it before opening.
    QDirIterator it(QStringLiteral(LABELORA_RESOURCES "/Smart Templates"), { "Merge Address.quomlb" },
        QDir::Dirs, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// Selects exactly the rows whose first column passes the test and drops the earlier selection. The
// rows are gathered first and applied in one step, so the window sees one change instead of one
// per row. If no row passes, the selection ends up empty.
void selectRows(QTableView* table, const std::function<bool(const QString& text)>& which)
{
    QItemSelection rows;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QModelIndex index = table->model()->index(row, 0);
        if (which(index.data().toString()))
            rows.select(index, index);
    }
    table->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// The sheet and its page count follow each change of the contact selection at once.
TEST_F(RBWindowControllerTest, ThePreviewFollowsEveryContactSelectionAtOnce)
{
    // Made before the window opens, so its columns are filled from these cards. The object has to
    // live until the end of the test, as its destructor deletes them.
    const ChoirCards cards;
    const QString path = mergeAddressTemplate();
    ASSERT_FALSE(path.isEmpty());
    auto design = std::make_shared<RBDocument>();
    platform::Error error;
    ASSERT_TRUE(design->initWithContentsOfFile(path, {}, &error))
        << error.localizedDescription().toStdString();
    RBWindowController& controller = openDesign(design);
    platform::runUntil(0.05);
    ASSERT_EQ(controller.mode(), RBDocumentWindowDelegate::PreviewMode);
    RBMainWindow* window = controller.mainWindow();
    ASSERT_TRUE(window->groupTable()->isVisible()) << "the template merges contacts";
    const QLabel* count = window->rightDescriptionText();

    // Choosing a group fills the person table, so the group has to be selected before the people.
    selectRows(window->groupTable(), [](const QString& group) { return group == "Choir"; });
    ASSERT_EQ(controller.personArray().size(), 33);
    selectRows(window->personTable(), [](const QString&) { return true; });
    // 33 labels at 30 a sheet take two sheets. The checks follow the selection without a turn of
    // the run loop, so a deferred update would fail here.
    EXPECT_EQ(controller.createController()->numberOfPages(), 2);
    EXPECT_EQ(count->text(), "2 pages");
    selectRows(window->personTable(), [](const QString& name) { return name == "Sam Singer7"; });
    EXPECT_EQ(controller.createController()->numberOfPages(), 1);
    EXPECT_EQ(count->text(), "1 page");
    // "All" has 40 people, which again makes two sheets; the count must come back from the single
    // page before it.
    selectRows(window->groupTable(), [](const QString& group) { return group == "All"; });
    selectRows(window->personTable(), [](const QString&) { return true; });
    EXPECT_EQ(controller.numSelectedPeople(), 40);
    EXPECT_EQ(count->text(), "2 pages");
}

// A card another program puts into the address book's folder is under "All"
// in a window left open, without the group choice changing.
TEST_F(RBWindowControllerTest, CardsAddedToTheFolderShowInAnOpenWindow)
{
    const ChoirCards cards;
    const QString path = mergeAddressTemplate();
    ASSERT_FALSE(path.isEmpty());
    auto design = std::make_shared<RBDocument>();
    platform::Error error;
    ASSERT_TRUE(design->initWithContentsOfFile(path, {}, &error))
        << error.localizedDescription().toStdString();
    RBWindowController& controller = openDesign(design);
    platform::runUntil(0.05);
    RBMainWindow* window = controller.mainWindow();
    selectRows(window->groupTable(), [](const QString& group) { return group == "All"; });
    // Compared with the count afterwards, so the test does not rely on how many cards "All" held.
    const qsizetype before = controller.personArray().size();

    // Only the file is written and nothing calls reload, so the open window has to notice the
    // change in the folder by itself.
    testing_support::writeBytes(QDir(platform::ABAddressBook::defaultFolder()).filePath("newcomer.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:newcomer\r\nN:Newcomer;Nia;;;\r\nFN:Nia "
        "Newcomer\r\nEND:VCARD\r\n");
    // Waits in steps of 0.05 seconds, up to about five in total, and stops as soon as the new card
    // is listed.
    for (int i = 0; i < 100 && controller.personArray().size() == before; ++i)
        platform::runUntil(0.05);
    EXPECT_EQ(controller.personArray().size(), before + 1);
    // If the refresh had cleared the selection, the row would be -1.
    EXPECT_EQ(window->groupTable()->selectionModel()->selectedRows().value(0).row(), 0) << "still \"All\"";
}

// Columns taken out for a design without contact fields keep the widths the
// user gave them, in the window and in the settings.
TEST_F(RBWindowControllerTest, HiddenContactColumnsComeBackAtTheirWidths)
{
    defaults().setDouble(120, "Column 1 Width");
    defaults().setDouble(150, "Column 2 Width");
    // The first design has no contact fields, so its columns disappear after the round through
    // design mode. The widths in the settings must not be overwritten with those of the hidden
    // columns.
    RBWindowController& plain = openDesign();
    plain.mainWindow()->resize(900, 650);
    platform::runUntil(0.05);
    plain.switchToDesignMode();
    plain.switchToViewMode();
    platform::runUntil(0.05);
    EXPECT_FALSE(plain.mainWindow()->groupColumn()->isVisible());
    EXPECT_EQ(defaults().doubleForKey("Column 1 Width"), 120);
    EXPECT_NEAR(defaults().doubleForKey("Column 2 Width"), 150, 3);

    const ChoirCards cards;
    auto merge = std::make_shared<RBDocument>();
    ASSERT_TRUE(merge->initWithContentsOfFile(mergeAddressTemplate(), {}, nullptr));
    // The second design does merge contacts. It opens from the stored settings and must show the
    // columns at the widths given before the first window hid them.
    RBWindowController& merging = openDesign(merge);
    merging.mainWindow()->resize(900, 650);
    platform::runUntil(0.05);
    merging.switchToDesignMode();
    merging.switchToViewMode();
    platform::runUntil(0.05);
    ASSERT_TRUE(merging.mainWindow()->groupColumn()->isVisible());
    EXPECT_EQ(merging.mainWindow()->groupColumn()->width(), 120);
    EXPECT_NEAR(merging.mainWindow()->personColumn()->width(), 150, 3);
}

// Every new window opens its contact columns at the widths the last one stored.
TEST_F(RBWindowControllerTest, EachNewWindowKeepsThePersonColumnsWidth)
{
    defaults().setDouble(120, "Column 1 Width");
    defaults().setDouble(150, "Column 2 Width");
    const ChoirCards cards;
    // Four windows in a row, because each stores its widths for the next. A loss of a single pixel
    // per window would add up and show here, so the widths are compared exactly.
    for (int window = 0; window < 4; ++window) {
        auto merge = std::make_shared<RBDocument>();
        ASSERT_TRUE(merge->initWithContentsOfFile(mergeAddressTemplate(), {}, nullptr));
        RBWindowController& merging = openDesign(merge);
        merging.mainWindow()->resize(900, 650);
        platform::runUntil(0.05);
        ASSERT_TRUE(merging.mainWindow()->personColumn()->isVisible());
        EXPECT_EQ(merging.mainWindow()->personColumn()->width(), 150) << "window " << window;
        EXPECT_EQ(defaults().doubleForKey("Column 2 Width"), 150) << "window " << window;
    }
}

// A field put into the design in design mode brings the contact columns
// into the preview; without it they stay out.
TEST_F(RBWindowControllerTest, FieldsAddedInDesignModeBringTheContactColumnsIntoThePreview)
{
    // The application's field lists tell a contact field.
    const platform::Bundle bundle = platform::Bundle::mainBundle();
    platform::Bundle::setMainBundle(platform::Bundle::withPath(QStringLiteral(LABELORA_RESOURCES)));
    // The field lists are global. They are copied before loading, so that the guard below can put
    // them back together with the main bundle.
    const auto lists = std::make_tuple(
        RBFieldsList, RBMyFieldsList, RBMiscFieldsList, RBCalendarFieldsList, RBCustomFieldsList);
    RBLoadFieldLists(platform::Bundle::mainBundle(), RBApplicationSupportPath);
    // Runs on each way out of the test, including a failed ASSERT.
    const auto restore = qScopeGuard([&] {
        platform::Bundle::setMainBundle(bundle);
        std::tie(RBFieldsList, RBMyFieldsList, RBMiscFieldsList, RBCalendarFieldsList, RBCustomFieldsList)
            = lists;
    });
    RBWindowController& controller = openDesign();
    controller.mainWindow()->resize(900, 650);
    controller.switchToDesignMode();
    controller.switchToViewMode();
    platform::runUntil(0.05);
    EXPECT_FALSE(controller.mainWindow()->groupColumn()->isVisible()) << "no field yet";

    controller.switchToDesignMode();
    auto box = std::make_shared<RBTextArea>();
    box->setBounds(QRectF(10, 10, 120, 30));
    // The attribute is what makes this a contact field; the words "First Last" alone would be
    // ordinary text.
    box->setContents(platform::AttributedString(
        "First Last", { { ABSFieldAttributeName, controller.fieldAttributeForFieldString("First Last") } }));
    controller.document()->insertGraphic(box, 0, 1, 0);
    controller.switchToViewMode();
    platform::runUntil(0.05);
    EXPECT_TRUE(controller.mainWindow()->groupColumn()->isVisible());
    // The column must return with a usable width and not as a strip of a pixel or two.
    EXPECT_GE(controller.mainWindow()->groupColumn()->width(), 10);
}

// The application controller's menus reach every window's menu bar: the
// preferred printers under File, the inspector's tools before Help.
TEST_F(RBWindowControllerTest, TheMenuBarCarriesThePrinterAndInspectorMenus)
{
    app = std::make_unique<RBAppController>(nullptr);
    // As at launch, before any window opens.
    app->buildPreferredPrinterMenu();
    app->setUpInspectors();
    RBWindowController& controller = openDesign();
    QStringList titles;
    for (QAction* menu : controller.mainWindow()->menuBar()->actions())
        titles.append(menu->text());
    ASSERT_GE(titles.size(), 2);
    // Help comes last, so the tools are the last menu but one.
    EXPECT_EQ(titles.at(titles.size() - 2), QStringLiteral("Tools"));
    ASSERT_NE(app->preferredPrinterMenu(), nullptr);
    EXPECT_EQ(app->preferredPrinterMenu()->menuAction()->text(), QStringLiteral("Preferred Printer"));
    // An action with no associated object would belong to a menu that is shown nowhere.
    EXPECT_FALSE(app->preferredPrinterMenu()->menuAction()->associatedObjects().isEmpty());
    // The tools' Command-1 is free: the modes take Ctrl+Alt.
    for (QAction* action : controller.mainWindow()->menuBar()->findChildren<QAction*>())
        EXPECT_NE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+1"))) << action->text().toStdString();
}

TEST_F(RBWindowControllerTest, PreferencesFromTheMenuOpenOneWindowOfFourPanes)
{
    app = std::make_unique<RBAppController>(nullptr);
    RBWindowController& controller = openDesign();
    QAction* item = nullptr;
    for (QAction* action : controller.mainWindow()->menuBar()->findChildren<QAction*>()) {
        // The title ends in the single ellipsis character, not in three dots.
        if (action->text() == QStringLiteral("Preferences\u2026"))
            item = action;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
    std::unique_ptr<QAction> validated(menuItem("showPrefsPanel:"));
    EXPECT_TRUE(platform::validateItem(&controller, validated.get()));

    item->trigger();
    QKPreferencesWindowController* prefs = app->prefsWindow();
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->window()->isVisible());
    QStringList labels;
    for (QAction* pane : prefs->toolbar()->actions())
        labels.append(pane->text());
    // The last label carries trailing spaces, which are part of the expected text. The window
    // title of that pane is plain "Me".
    EXPECT_EQ(labels, QStringList({ "General", "Appearance", "Printing", "Me     " }));
    EXPECT_EQ(prefs->selectedPaneName(), "GeneralPrefs");
    EXPECT_EQ(prefs->window()->windowTitle(), "General");
    EXPECT_GE(prefs->window()->width(), 420);

    // A second Preferences command shows the same window.
    item->trigger();
    EXPECT_EQ(app->prefsWindow(), prefs);
    qint64 windows = 0;
    // Counts the windows by object name, as a second one could exist even though prefsWindow still
    // returned the first.
    for (QWidget* top : QApplication::topLevelWidgets())
        windows += top->objectName() == QStringLiteral("PreferencesWindow");
    EXPECT_EQ(windows, 1);
}

TEST_F(RBWindowControllerTest, ChoosingAPaneShowsItAndRefreshesItFromTheSettings)
{
    app = std::make_unique<RBAppController>(nullptr);
    app->showPrefsPanel();
    QKPreferencesWindowController* prefs = app->prefsWindow();
    auto* stack = qobject_cast<QStackedWidget*>(prefs->window()->centralWidget());
    ASSERT_NE(stack, nullptr);
    auto* printing = dynamic_cast<RBPrintingPrefsPane*>(prefs->paneNamed("PrintingPrefs"));
    ASSERT_NE(printing, nullptr);
    EXPECT_FALSE(printing->isLoaded()) << "a pane is built when first shown";

    // Set before the pane is first shown, so the checkbox has to take its state from the settings
    // while it is built.
    defaults().setBool(false, "Draw Crop Marks");
    prefs->actionForPane("PrintingPrefs")->trigger();
    EXPECT_EQ(stack->currentWidget(), printing);
    EXPECT_TRUE(printing->isVisible());
    EXPECT_TRUE(prefs->actionForPane("PrintingPrefs")->isChecked());
    EXPECT_FALSE(prefs->actionForPane("GeneralPrefs")->isChecked());
    EXPECT_EQ(prefs->window()->windowTitle(), "Printing");
    EXPECT_FALSE(printing->drawCropMarksCheckbox()->isChecked());

    // A change made elsewhere shows the next time the pane is chosen.
    prefs->actionForPane("GeneralPrefs")->trigger();
    // Changed while another pane is in front. The pane now exists already, so it must read the
    // settings again when it is chosen.
    defaults().setBool(true, "Draw Crop Marks");
    prefs->actionForPane("PrintingPrefs")->trigger();
    EXPECT_TRUE(printing->drawCropMarksCheckbox()->isChecked());

    // The fields drawer asks for a pane by name.
    app->selectPrefPaneNamed("MePrefs");
    EXPECT_EQ(prefs->selectedPaneName(), "MePrefs");
    EXPECT_EQ(stack->currentWidget(), prefs->paneNamed("MePrefs"));
    EXPECT_EQ(prefs->window()->windowTitle(), "Me");
    // An unknown name is refused and the current pane stays.
    EXPECT_FALSE(prefs->selectPaneNamed("NoSuchPrefs"));
    EXPECT_EQ(prefs->selectedPaneName(), "MePrefs");
}

// Labelora started with a kit: the untitled design's window is key but shows
// the new-design sheet, with no design editor and so no kit browser; the kit
// is imported all the same.
TEST_F(RBWindowControllerTest, KitsHandedOverBeforeTheDesignEditorAreImported)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString kit = QDir(folder).filePath("Autumn.vellumark");
    // Removes a kit from an earlier run before writing the new one.
    QDir(kit).removeRecursively();
    platform::Error error;
    ASSERT_TRUE(writeSampleKit(generatedKitSpec("Autumn", "Ann Lee", 2, 3), kit, &error))
        << error.localizedDescription().toStdString();
    app = std::make_unique<RBAppController>(nullptr);
    RBWindowController& window = openDesign();
    ASSERT_FALSE(window.canImportVellumarks());
    // Makes this window the key window by hand and remembers the previous one. It is put back
    // right after the import, before the checks, so the global does not keep pointing to a window
    // that the test closes.
    RBWindowController* const key = std::exchange(RBKeyWindowController, &window);
    app->importSelectedVellumarks({ kit });
    RBKeyWindowController = key;
    EXPECT_TRUE(!YTLibraryPath.isEmpty() && QFileInfo(YTLibraryPath + "/Kits/Autumn.vellumark").isDir());
    EXPECT_EQ(alerts.size(), 1u) << "the notice of the import";
    if (!YTLibraryPath.isEmpty())
        QDir(YTLibraryPath).removeRecursively();
}

// ---- The main road: the commands a user reaches first ----

namespace {

// The graphics on every page and layer of the design.
qint64 graphicCount(RBDocument& design)
{
    qint64 count = 0;
    for (const RBPage& page : design.graphicsArray()) {
        for (const RBLayer& layer : page)
            count += layer.size();
    }
    return count;
}

// The menu bar's item with that title, in any menu.
QAction* menuBarItem(RBWindowController& controller, const QString& title)
{
    // Compares the title as it is at the moment. Undo and Redo change theirs with the last action,
    // so a test should look them up early and keep the pointer.
    for (QAction* action : controller.mainWindow()->menuBar()->findChildren<QAction*>()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

// The toolbar's button for the item identifier.
QAction* toolbarButton(RBWindowController& controller, const QString& identifier)
{
    // The toolbar's items and actions run in the same order, so the position of the item leads to
    // its button. An item that is not in the current toolbar gives null.
    const auto& items = controller.toolbar()->items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->itemIdentifier() == identifier)
            return controller.toolbar()->actionForItem(qsizetype(i));
    }
    return nullptr;
}

// Answers the next modal file panel by typing the name and pressing Return.
void typeIntoNextPanel(const QString& name)
{
    // Has to be called before the command that opens the panel, since that command does not return
    // until the panel closes. The timer fires inside the panel's event loop; if the panel is not
    // up yet, the function sets itself up again 10 milliseconds later.
    QTimer::singleShot(10, [name] {
        auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!panel) {
            typeIntoNextPanel(name);
            return;
        }
        auto* field = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        field->setText(name);
        // Sent straight to the name field, so it does not depend on the window having the keyboard
        // focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
    });
}

TEST_F(RBWindowControllerTest, SwitchingModesAgainAndAgainKeepsTheSearchFieldAndTheModeButtons)
{
    // Collects what Qt reports during the test. Moving a widget between toolbars at the wrong
    // moment may leave the window looking right but draw a warning, which the last check would
    // catch.
    testing_support::QtMessages messages;
    RBWindowController& controller = openDesign();
    // Each switch to preview builds a new toolbar, so the one search field has to move along into
    // the new holder. The pointer taken here shows that it was moved and not made again.
    const auto* search = static_cast<const QWidget*>(controller.searchField());
    ASSERT_NE(search, nullptr);
    QWidget* modeButtons = controller.mainWindow()->designPreviewButtonView();
    for (int round = 0; round < 3; ++round) {
        controller.switchToDesignMode();
        platform::runUntil(0.02); // the old bar goes once the event is over
        EXPECT_TRUE(controller.toolbar()->qToolBar()->isAncestorOf(modeButtons));
        controller.switchToViewMode();
        platform::runUntil(0.02);
        ASSERT_EQ(controller.toolbar()->items().front()->itemIdentifier(), "RBSearchID");
        QWidget* holder = controller.toolbar()->items().front()->view();
        ASSERT_NE(holder, nullptr) << "round " << round;
        EXPECT_TRUE(holder->isAncestorOf(search));
        EXPECT_TRUE(controller.toolbar()->qToolBar()->isAncestorOf(modeButtons));
    }
    EXPECT_EQ(controller.searchField(), search) << "the one search field is kept";
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.messages().join('\n').toStdString();
}

TEST_F(RBWindowControllerTest, NewTextFromTheToolbarAndTheInsertMenuMakesOneTextBoxEach)
{
    RBWindowController& controller = openDesign();
    controller.switchToDesignMode();
    RBDocument& design = *controller.document();
    QAction* newText = toolbarButton(controller, "RBInsertTextID");
    ASSERT_NE(newText, nullptr);
    newText->trigger();
    EXPECT_EQ(graphicCount(design), 1);
    QAction* textBox = menuBarItem(controller, "Text Box");
    ASSERT_NE(textBox, nullptr);
    textBox->trigger();
    EXPECT_EQ(graphicCount(design), 2);
    // Relative to the pages the new design has, so the check does not depend on their number.
    const qint64 pages = design.graphicsArray().size();
    menuBarItem(controller, "Add Page")->trigger();
    EXPECT_EQ(qint64(design.graphicsArray().size()), pages + 1);
}

TEST_F(RBWindowControllerTest, TheEditMenuUndoesAndRedoesByNameWithThePlatformKeys)
{
    RBWindowController& controller = openDesign();
    controller.switchToDesignMode();
    RBDocument& design = *controller.document();
    // Looked up while there is nothing to undo, when the title is still the bare word. The pointer
    // stays valid when the title changes.
    QAction* undo = menuBarItem(controller, "Undo");
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    for (const char* title : { "Redo", "Cut", "Copy", "Paste", "Duplicate", "Delete", "Select All" })
        EXPECT_NE(menuBarItem(controller, title), nullptr) << title;
    EXPECT_EQ(menuBarItem(controller, "Copy")->shortcut(), QKeySequence(QKeySequence::Copy));

    toolbarButton(controller, "RBInsertTextID")->trigger();
    platform::runUntil(0.02); // the gesture's undo group closes with the event
    ASSERT_EQ(graphicCount(design), 1);
    // Validation does more than enable the item: it also writes the name of the action into its
    // title, so the text is read after it.
    EXPECT_TRUE(platform::validateItem(controller.firstResponder(), undo));
    EXPECT_EQ(undo->text(), "Undo Insert Text Box");
    platform::sendAction(controller.firstResponder(), "undo:", undo);
    EXPECT_EQ(graphicCount(design), 0);
    // Undoing the single change brings the design back to its unedited state, not just to its old
    // content.
    EXPECT_FALSE(design.isDocumentEdited());
    QAction* redo = menuBarItem(controller, "Redo");
    EXPECT_TRUE(platform::validateItem(controller.firstResponder(), redo));
    EXPECT_EQ(redo->text(), "Redo Insert Text Box");
    platform::sendAction(controller.firstResponder(), "redo:", redo);
    EXPECT_EQ(graphicCount(design), 1);

    // Deleting the selected box is undone the same way.
    QAction* remove = menuBarItem(controller, "Delete");
    // Delete works on a selection, so the restored box is selected first.
    platform::sendAction(controller.firstResponder(), "selectAll:");
    ASSERT_TRUE(platform::validateItem(controller.firstResponder(), remove));
    platform::sendAction(controller.firstResponder(), "delete:", remove);
    platform::runUntil(0.02);
    EXPECT_EQ(graphicCount(design), 0);
    EXPECT_TRUE(platform::validateItem(controller.firstResponder(), undo));
    EXPECT_EQ(undo->text(), "Undo Delete");
    platform::sendAction(controller.firstResponder(), "undo:", undo);
    EXPECT_EQ(graphicCount(design), 1);

    controller.switchToViewMode();
    EXPECT_FALSE(platform::validateItem(controller.firstResponder(), undo)) << "nothing is undone in preview";
}

TEST_F(RBWindowControllerTest, TheTitleNamesTheDesignWithTheEditedMark)
{
    // Qt warns when a window is marked as modified while its title has no [*] placeholder, so an
    // empty list of messages shows that title and mark fit together.
    testing_support::QtMessages messages;
    RBWindowController& controller = openDesign();
    RBMainWindow* window = controller.mainWindow();
    // windowTitle returns the text with the placeholder; the mark itself appears only on screen.
    EXPECT_EQ(window->windowTitle(), "Untitled[*]");
    controller.document()->updateChangeCount(platform::ChangeDone);
    EXPECT_TRUE(window->isWindowModified());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(folder);
    platform::Error error;
    ASSERT_TRUE(controller.document()->saveDocumentAs(QDir(folder).filePath("Party.quomlb"), {}, &error));
    // After saving, the title is the file's name without the extension, and the edited mark is
    // gone.
    EXPECT_EQ(window->windowTitle(), "Party[*]");
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_TRUE(messages.messages().isEmpty()) << messages.messages().join('\n').toStdString();
}

TEST_F(RBWindowControllerTest, SaveGivesTheNameTheDesignExtensionSoOpenSeesOneDesign)
{
    RBWindowController& controller = openDesign();
    controller.document()->updateChangeCount(platform::ChangeDone);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Queued before the command, because the save panel blocks until it gets its answer.
    typeIntoNextPanel("address5160");
    platform::sendAction(&controller, "saveDocument:");
    const QString expected = QDir(folder).filePath("address5160.quomlb");
    EXPECT_EQ(controller.document()->fileName(), expected) << "in the documents folder, with the extension";
    // A design is a folder, so a saved one can be told by the contents file inside it. The name
    // without the extension must not exist next to it, or the open panel would list two things.
    EXPECT_TRUE(QFileInfo(expected + "/Contents.quomd").isFile());
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath("address5160")));
    EXPECT_FALSE(controller.document()->isDocumentEdited());
}

// Three designs, two of them edited. Cancel at the first question ends the round, so one alert is
// counted and nothing is closed. With "Don't Save" the round reaches the second design too, and
// the quit is allowed.
TEST_F(RBWindowControllerTest, QuitAsksForEachEditedDesignAndCancelKeepsThemAll)
{
    app = std::make_unique<RBAppController>(nullptr);
    RBWindowController& first = openDesign();
    RBWindowController& second = openDesign();
    openDesign(); // not edited: not asked
    first.document()->updateChangeCount(platform::ChangeDone);
    second.document()->updateChangeCount(platform::ChangeDone);
    answer = platform::AlertSecondButtonReturn; // Cancel
    EXPECT_FALSE(app->applicationShouldTerminate());
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(documents().documents().size(), 3u);
    alerts.clear();
    answer = platform::AlertThirdButtonReturn; // Don't Save
    EXPECT_TRUE(app->applicationShouldTerminate());
    EXPECT_EQ(alerts.size(), 2u) << "one question for each edited design";
    documents().closeAllDocuments();
    EXPECT_TRUE(documents().documents().empty());
}

TEST_F(RBWindowControllerTest, CancellingTheStartWizardKeepsTheProgramWithItsMenus)
{
    // Would agree to quit after the last window, so a cancelled wizard that counted as closing the
    // last window would show up in terminations.
    struct Delegate : platform::ApplicationDelegate {
        int terminations = 0;
        bool applicationShouldTerminateAfterLastWindowClosed() override { return true; }
        bool applicationShouldTerminate() override
        {
            ++terminations;
            return false;
        }
    } delegate;
    app = std::make_unique<RBAppController>(nullptr);
    platform::Application::sharedApplication().setDelegate(&delegate);
    // Brings the real sheet back, since this test needs its Cancel button.
    RBWindowController::setLayoutSheetOpener(nullptr);
    RBWindowController& controller = openDesign();
    ASSERT_TRUE(platform::runUntil([&] { return controller.layoutSheetController() != nullptr; }, 5));
    controller.layoutSheetController()->cancelAction();
    ASSERT_TRUE(platform::runUntil([&] { return documents().documents().empty(); }, 5));
    platform::runUntil(0.05);
    EXPECT_EQ(delegate.terminations, 0);
    // With no design left there is no window to hold the menus, so the application controller
    // shows one for them.
    ASSERT_NE(app->noDesignWindow(), nullptr);
    EXPECT_TRUE(app->noDesignWindow()->isVisible());
    auto* bar = app->noDesignWindow()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* open = nullptr;
    for (QAction* action : bar->findChildren<QAction*>())
        open = action->text() == QStringLiteral("Open\u2026") ? action : open;
    ASSERT_NE(open, nullptr);
    // The menu has to work as well: Open must be enabled without a design window.
    EXPECT_TRUE(platform::validateItem(app.get(), open));

    app->newDocument();
    EXPECT_FALSE(app->noDesignWindow()->isVisible()) << "a design in its place";
    platform::Application::sharedApplication().setDelegate(nullptr);
}

TEST_F(RBWindowControllerTest, ABrokenDesignFromTheWizardIsToldAndTheWizardStays)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(folder + "/Broken.quomlb");
    // The list is never closed, so reading it fails halfway. The second design is a plain file
    // with a design's extension, where a folder is expected.
    testing_support::writeBytes(folder + "/Broken.quomlb/Contents.quomd", "{ GraphicsList = (");
    testing_support::writeBytes(folder + "/Notes.quomlb", "not a design");
    RBWindowController::setLayoutSheetOpener(nullptr);
    RBWindowController& controller = openDesign();
    ASSERT_TRUE(platform::runUntil([&] { return controller.layoutSheetController() != nullptr; }, 5));
    controller.layoutSheetController()->openDesignFiles(
        { folder + "/Broken.quomlb", folder + "/Notes.quomlb" });
    // One alert for each file: the first failure must not stop the second file from being tried.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_TRUE(alerts[0].contains("Broken.quomlb"));
    EXPECT_TRUE(alerts[1].contains("Notes.quomlb"));
    EXPECT_EQ(documents().documents().size(), 1u) << "the design being made stays";
    EXPECT_NE(controller.layoutSheetController(), nullptr);
}

TEST_F(RBWindowControllerTest, OpenedDesignsAreInTheRecentMenu)
{
    app = std::make_unique<RBAppController>(nullptr);
    documents().clearRecentDocuments();
    const QString path = savedDesign("Recent.quomlb", 1);
    // Cleared again after the design was saved, so an entry in the menu can come only from opening
    // it.
    documents().clearRecentDocuments();
    app->openFiles({ path });
    ASSERT_EQ(documents().documents().size(), 1u);
    auto* controller
        = static_cast<RBWindowController*>(documents().documents().front()->windowControllers().front());
    QAction* recent = menuBarItem(*controller, "Open Recent");
    ASSERT_NE(recent, nullptr);
    ASSERT_NE(recent->menu(), nullptr);
    // The menu is not popped up here, so the signal that comes before it opens is sent by hand and
    // lets it list the recent designs.
    emit recent->menu()->aboutToShow();
    ASSERT_FALSE(recent->menu()->actions().isEmpty());
    QAction* first = recent->menu()->actions().front();
    EXPECT_EQ(first->text(), "Recent.quomlb");
    EXPECT_TRUE(first->isEnabled());

    // Copied out before the documents close, as the menu item goes with its window. A fresh item
    // with the same property then stands in for the click.
    const QVariant recentPath = first->property(RBMainMenu::RBRecentDocumentPathProperty);
    documents().closeAllDocuments();
    QAction item;
    item.setProperty(RBMainMenu::RBRecentDocumentPathProperty, recentPath);
    platform::sendAction(app.get(), "openRecentDocument:", &item);
    EXPECT_EQ(documents().documents().size(), 1u);
}

} // namespace

namespace {

// Closing the last window quits at once, before the closed design is gone.
TEST_F(RBWindowControllerTest, AnEditedDesignClosedWithDontSaveIsNotAskedAgainByTheQuit)
{
    // The question has been answered when the window closes. The quit that follows may still find
    // the design in the list, and it must not ask a second time, so the count stays at one.
    app = std::make_unique<RBAppController>(nullptr);
    RBWindowController& controller = openDesign();
    controller.document()->updateChangeCount(platform::ChangeDone);
    answer = platform::AlertThirdButtonReturn; // Don't Save
    controller.mainWindow()->close();
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(app->applicationShouldTerminate());
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_FALSE(controller.mainWindow()->isVisible());
}

} // namespace

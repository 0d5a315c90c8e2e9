/*
 * Drives the kit browser by clicks on its lists, grids and path bars and checks the mode number,
 * the view shown and the widgets that follow from each step. A test typically imports kits through
 * the fixture and clicks onward from the home list, so a click depends on the mode that the one
 * before it reached. Mode 0 is home, and the chains of the first test end in the images grid.
 * Other tests cover the search menus, the zoom slider, the cover flow, a host's own search field,
 * cleanup and import through the add button.
 */
#include "YTBrowserFixture.h"

#include "frameworks/QKAppKit/QKCoverFlowView.h"
#include "frameworks/QKAppKit/QKPointyUtilityWindow.h"
#include "platform/appkit/OpenPanel.h"
#include "platform/appkit/SearchField.h"
#include "platform/appkit/SegmentedControl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>

namespace {

class YTBrowserViewTest : public YTBrowserTest {
protected:
    QString visibleContentView() const
    {
        for (const char* name :
            { "_homeView", "_kitsView", "_intermediateView", "_colorsView", "_graphicsView" }) {
            auto* content = view->findChild<QWidget*>(QString::fromLatin1(name));
            if (content && content->isVisible())
                return QString::fromLatin1(name);
        }
        return QString();
    }
    platform::ImageBrowserView* kitsGrid() const
    {
        return outlet<platform::ImageBrowserView>("_imageBrowserK");
    }
    YTImageBrowserView* graphicsGrid() const { return outlet<YTImageBrowserView>("_imageBrowserG"); }
    // The first real kit of the visible kits grid: after the All Kits item when there is one.
    void chooseFirstKit()
    {
        // Two kits make three cells with All Kits in cell 0, so the first kit is cell 1; a single
        // kit makes one cell, and it is cell 0.
        const qsizetype count = kitsGrid()->numberOfItems();
        ASSERT_GT(count, 0);
        clickCell(kitsGrid(), count > 1 ? 1 : 0);
    }
    // The last row of the visible list, an image type of its own.
    void chooseLastRow(const char* list)
    {
        const int rows = outlet<QTableView>(list)->model()->rowCount();
        ASSERT_GT(rows, 0) << list;
        clickRow(list, rows - 1);
    }
};

TEST_F(YTBrowserViewTest, ANewUserWalksEveryChainFromHomeToImagesAndBackByThePathBar)
{
    showBrowser(labeloraSampleKits());
    struct Chain {
        int homeRow;
        QList<qint64> modes; // after each choice
        const char* firstBarLabel;
    };
    const Chain chains[] = {
        { 0, { 1, 2, 3 }, "Kits" },
        { 1, { 4, 5, 6, 7 }, "Artists" },
        { 2, { 8, 9, 10, 11 }, "Kit Types" },
        { 3, { 12, 13, 14 }, "Image Types" },
        { 4, { 15, 16, 17, 18 }, "Colors" },
    };
    for (const Chain& chain : chains) {
        SCOPED_TRACE(chain.firstBarLabel);
        ASSERT_EQ(controller->mode(), 0);
        EXPECT_EQ(visibleContentView(), "_homeView");
        clickRow("_tableViewH", chain.homeRow);
        // The mode is checked before the next choice is made. For the first chain the home row
        // leads to 1, a kit to 2 and an image type to 3, where the loop breaks because nothing is
        // left to choose.
        for (qsizetype step = 0; step < chain.modes.size(); ++step) {
            const qint64 mode = controller->mode();
            ASSERT_EQ(mode, chain.modes.at(step)) << "step " << step;
            if (step + 1 == chain.modes.size())
                break;
            if (YTVellumarkController::isKitGridMode(mode)) {
                EXPECT_EQ(visibleContentView(), "_kitsView");
                // In mode 4 the cells are artists, and cell 0 is taken as it stands;
                // chooseFirstKit would skip it as if it were the All Kits item.
                if (mode == 4)
                    clickCell(kitsGrid(), 0);
                else
                    chooseFirstKit();
            } else if (mode == 15) {
                EXPECT_EQ(visibleContentView(), "_colorsView");
                // A colour that some kit has.
                for (int row = 0; row < 16 && controller->mode() == 15; ++row) {
                    // Choosing a colour leaves mode 15 even when no kit has it. The empty kits
                    // array then sends the walk back to the list, the mode is 15 again and the
                    // next row is tried; with a kit found the loop ends by its mode test.
                    clickRow("_tableViewC", row);
                    if (controller->kitsArray().isEmpty())
                        clickPath(1);
                }
            } else {
                EXPECT_EQ(visibleContentView(), "_intermediateView");
                chooseLastRow("_tableViewI");
            }
        }
        EXPECT_EQ(visibleContentView(), "_graphicsView");
        EXPECT_GT(graphicsGrid()->numberOfItems(), 0);
        EXPECT_EQ(outlet<QLabel>("_itemCountFieldG")->text(),
            graphicsGrid()->numberOfItems() == 1
                ? QStringLiteral("1 item")
                : QStringLiteral("%1 items").arg(graphicsGrid()->numberOfItems()));
        const QStringList labels = pathLabels("_pathControlG");
        ASSERT_GE(labels.size(), 3);
        EXPECT_EQ(labels.at(0), "W");
        EXPECT_EQ(labels.at(1), chain.firstBarLabel);
        // One step back, then home.
        clickPath(1);
        // Segment 1 leads to the first mode of the chain, however deep the walk went: from 7 the
        // artists chain goes straight to 4.
        EXPECT_EQ(controller->mode(), chain.modes.first());
        clickPath(0);
        EXPECT_EQ(controller->mode(), 0);
        EXPECT_TRUE(controller->selectedType().isEmpty());
    }
}

// A host sizes the view before it first shows, as the graphics drawer does:
// the home view fills it with its controls inside.
TEST_F(YTBrowserViewTest, TheHomeViewTakesTheSizeTheHostGaveBeforeShowing)
{
    // The view is taken and sized by hand because showBrowser would import kits and show it at a
    // size of its own; storing it in the fixture lets TearDown hide it.
    view = controller->view();
    view->resize(178, 500);
    view->show();
    QApplication::processEvents();
    auto* home = view->findChild<QWidget*>(QStringLiteral("_homeView"));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->size(), QSize(178, 500));
    const QRect control = view->findChild<QWidget*>(QStringLiteral("_plusMinusControl"))->geometry();
    // QRect::right() is the last column inside the rectangle, so in a view 178 wide the limit is
    // 177.
    EXPECT_LE(control.right(), view->width() - 1) << "the add, delete and info control shows whole";
}

TEST_F(YTBrowserViewTest, TheGraphicsGridPaintsItsBackgroundAndThePathBarItsChain)
{
    showBrowser(labeloraSampleKits());
    clickRow("_tableViewH", 0);
    chooseFirstKit();
    chooseLastRow("_tableViewI");
    ASSERT_EQ(controller->mode(), 3);
    const QImage grid = graphicsGrid()->viewport()->grab().toImage();
    EXPECT_EQ(grid.pixelColor(grid.width() - 2, grid.height() - 2), QColor(212, 221, 230));
    auto* bar = outlet<YTPathControl>("_pathControlG");
    EXPECT_EQ(bar->segmentCount(), 4);
    // The widths are added as fractions and cut to whole pixels once: 20.5 and 30.7 make 51, while
    // cutting each would make 50.
    EXPECT_EQ(bar->width(),
        int(bar->widthForSegment(0) + bar->widthForSegment(1) + bar->widthForSegment(2)
            + bar->widthForSegment(3)));
    const QImage drawn = bar->grab().toImage();
    EXPECT_GT(drawn.pixelColor(int(bar->widthForSegment(0)) + 6, 19).lightness(), 180);
    EXPECT_EQ(bar->toolTip(),
        controller->selectedKit()->string("name") + " (" + controller->selectedKit()->string("author") + ")");
    // Clicking the last segment does nothing.
    clickPath(3);
    EXPECT_EQ(controller->mode(), 3);
}

TEST_F(YTBrowserViewTest, TwoKitsShowThreeCellsAndCountTwo)
{
    showBrowser({ generatedKitSpec("Leaves", "Ann Lee", 3, 1), generatedKitSpec("Stones", "Bo Mar", 3, 2) });
    clickRow("_tableViewH", 0);
    // All Kits takes a cell of its own but is not counted as a kit, hence three cells and two
    // items.
    EXPECT_EQ(kitsGrid()->numberOfItems(), 3);
    EXPECT_EQ(outlet<QLabel>("_itemCountFieldK")->text(), "2 items");
    EXPECT_EQ(kitsGrid()->cellsStyleMask(),
        unsigned(
            platform::ImageBrowserView::CellsStyleTitled | platform::ImageBrowserView::CellsStyleSubtitled));
    EXPECT_EQ(outlet<platform::SearchField>("_searchFieldK")->searchMenu(), outlet<QMenu>("_kitSizeMenu"));
    // The All Kits item goes on with every kit of the list.
    clickCell(kitsGrid(), 0);
    EXPECT_EQ(controller->mode(), 2);
    EXPECT_FALSE(controller->selectedKit());
    EXPECT_EQ(pathLabels("_pathControlI"), (QStringList { "W", "Kits", "All Kits" }));
    // The artists view titles its cells only and has no size menu.
    clickPath(0);
    clickRow("_tableViewH", 1);
    EXPECT_EQ(controller->mode(), 4);
    EXPECT_EQ(kitsGrid()->cellsStyleMask(), unsigned(platform::ImageBrowserView::CellsStyleTitled));
    EXPECT_EQ(outlet<platform::SearchField>("_searchFieldK")->searchMenu(), nullptr);
    EXPECT_TRUE(kitsGrid()->toolTip().isEmpty());
}

TEST_F(YTBrowserViewTest, TheColourItemsOfTheSearchMenuComeOnceAndGoWithoutTakingOthers)
{
    showBrowser(labeloraSampleKits());
    auto* field = outlet<platform::SearchField>("_searchFieldG");
    QMenu* general = outlet<QMenu>("_actionMenu");
    const qsizetype itemsBefore = general->actions().size();
    clickRow("_tableViewH", 4);
    for (int round = 0; round < 2; ++round) {
        // Mode 16 with no kits means that the last colour had none, so the path bar returns to the
        // colour list before the next row is clicked. The kits array must be empty again when the
        // second round starts, or no colour would be clicked at all.
        for (int row = 0; row < 16 && controller->kitsArray().isEmpty(); ++row) {
            if (controller->mode() == 16)
                clickPath(1);
            clickRow("_tableViewC", row);
        }
        chooseFirstKit();
        chooseLastRow("_tableViewI");
        ASSERT_EQ(controller->mode(), 18);
        QMenu* menu = field->searchMenu();
        ASSERT_NE(menu, nullptr);
        qsizetype colours = 0;
        // The colour items carry the tags 21 to 36, which makes 36 - 21 + 1 = 16. Adding them
        // again in the second round without taking the first set out would give 32.
        for (QAction* item : menu->actions())
            colours += item->data().isValid() && item->data().toInt() >= 21 && item->data().toInt() <= 36;
        EXPECT_EQ(colours, 16) << "round " << round;
        clickPath(1);
        ASSERT_EQ(controller->mode(), 15);
    }
    EXPECT_EQ(general->actions().size(), itemsBefore);
    // An item someone else appended after the colours stays.
    controller->addColorsToMenu(general);
    // The tag 99 lies outside 21 to 36 and the item stands after the colours, so a removal that
    // simply took the last sixteen would drop it and leave a colour behind.
    QAction* other = general->addAction("   Other");
    other->setData(99);
    controller->removeColorsFromMenu(general);
    EXPECT_EQ(general->actions().size(), itemsBefore + 1);
    EXPECT_EQ(general->actions().last(), other);
}

TEST_F(YTBrowserViewTest, SearchMenuItemsSetTheFilters)
{
    showBrowser({ generatedKitSpec("Leaves", "Ann Lee", 8, 1) });
    // Starts at the list of image types without passing home; with one kit in the library the grid
    // that follows has a single cell, so cell 0 is that kit.
    controller->switchToMode(12, 0, true);
    clickRow("_tableViewI", rowNamed("_tableViewI", "Paper"));
    clickCell(kitsGrid(), 0);
    ASSERT_EQ(controller->mode(), 14);
    QMenu* paper = outlet<platform::SearchField>("_searchFieldG")->searchMenu();
    ASSERT_EQ(paper, outlet<QMenu>("_actionMenuPaper"));
    const auto item = [paper](int tag) {
        for (QAction* action : paper->actions()) {
            // An item without data would read as 0 through toInt and be taken for tag 0, so only
            // valid data counts and separators are passed over.
            if (action->data().isValid() && !action->isSeparator() && action->data().toInt() == tag)
                return action;
        }
        return static_cast<QAction*>(nullptr);
    };
    EXPECT_TRUE(item(0)->isChecked());
    EXPECT_TRUE(item(4)->isChecked());
    item(2)->trigger();
    EXPECT_EQ(controller->orientationFilter(), "Landscape");
    EXPECT_TRUE(item(2)->isChecked());
    EXPECT_FALSE(item(0)->isChecked());
    item(6)->trigger();
    EXPECT_EQ(controller->paperStyleFilter(), "Solid");
    item(0)->trigger();
    EXPECT_TRUE(controller->orientationFilter().isEmpty()) << "tag 0 clears the orientation";
    EXPECT_EQ(controller->paperStyleFilter(), "Solid");

    // The kit size menu: index 1 is its separator, 2 to 5 the sizes 1 to 4.
    controller->switchToMode(1, controller->mode(), true);
    QMenu* sizes = outlet<QMenu>("_kitSizeMenu");
    sizes->actions().at(3)->trigger();
    EXPECT_EQ(controller->kitSizeSelection(), 2);
    EXPECT_TRUE(sizes->actions().at(3)->isChecked());
    EXPECT_FALSE(sizes->actions().at(0)->isChecked());
    EXPECT_TRUE(sizes->actions().at(1)->isSeparator());
}

TEST_F(YTBrowserViewTest, ZoomSlidersSizeTheCellsAndAreRemembered)
{
    showBrowser({ generatedKitSpec("Leaves", "Ann Lee", 3, 1) }, QSize(400, 600));
    clickRow("_tableViewH", 0);
    auto* slider = outlet<QSlider>("_zoomSliderK");
    const double content = kitsGrid()->viewport()->width();
    // Cells run from 40 up to the viewport's width less 6, and the zoom from 1 to 2 is spread
    // evenly between them: in a viewport 386 wide, 1.5 gives (380 - 40) / 2 + 40 = 210.
    EXPECT_NEAR(kitsGrid()->cellSize().width(), (content - 6 - 40) / 2 + 40, 0.01)
        << "1.5 when nothing is stored";
    struct Case {
        int value;
        double side;
    };
    const Case cases[] = { { 1000, 40 }, { 2000, content - 6 }, { 1500, (content - 6 - 40) / 2 + 40 } };
    for (const Case& c : cases) {
        slider->setValue(c.value);
        EXPECT_NEAR(kitsGrid()->cellSize().width(), c.side, 0.01) << c.value;
    }
    slider->setValue(1000);
    // The slider counts in thousandths, so 1000 is stored as 1.0.
    EXPECT_DOUBLE_EQ(platform::UserDefaults::standardUserDefaults().doubleForKey(YTZoomSettingK), 1.0);
    clickPath(0);
    clickRow("_tableViewH", 0);
    EXPECT_NEAR(kitsGrid()->cellSize().width(), 40, 0.01);

    // Narrower than the cells: the cells take the room and the slider goes to 2.
    slider->setValue(2000);
    // At 2000 the cells fill the old width and cannot fit the new one, so they shrink to it and
    // stay at the top of the range.
    view->resize(200, 600);
    QCoreApplication::processEvents();
    EXPECT_NEAR(kitsGrid()->cellSize().width(), kitsGrid()->viewport()->width() - 6, 1.0);
    EXPECT_EQ(slider->value(), 2000);
}

TEST_F(YTBrowserViewTest, AfterAResizeTheKnobStandsWhereItsCellSizeIs)
{
    showBrowser({ generatedKitSpec("Leaves", "Ann Lee", 3, 1) }, QSize(400, 600));
    clickRow("_tableViewH", 0);
    auto* slider = outlet<QSlider>("_zoomSliderK");
    // In a viewport 400 wide, 1300 gives 40 + 0.3 * 354 = 146.2. At 300 wide the cells still fit
    // and keep that size, which is now about 1418 on the slider, since 106.2 / 254 = 0.418.
    slider->setValue(1300);
    const double before = kitsGrid()->cellSize().width();
    view->resize(300, 600);
    QCoreApplication::processEvents();
    const double kept = kitsGrid()->cellSize().width();
    ASSERT_NEAR(kept, before, 0.01) << "cells that still fit keep their size";

    // One step toward the small end makes the cells a little smaller, never bigger.
    slider->setValue(slider->value() - 10);
    // Ten steps are worth 0.01 * 254 = 2.5 at that width, hence the margin of 5. A knob left at
    // 1300 would jump to 0.29 * 254 + 40 = 113.7 instead.
    const double after = kitsGrid()->cellSize().width();
    EXPECT_LT(after, kept);
    EXPECT_GT(after, kept - 5);
}

TEST_F(YTBrowserViewTest, TheCoverFlowShowsTheKitsGridAndChoosesFromIt)
{
    controller->showPreviewButton();
    showBrowser({ generatedKitSpec("Leaves", "Ann Lee", 3, 1), generatedKitSpec("Stones", "Bo Mar", 3, 2) });
    clickRow("_tableViewH", 0);
    EXPECT_TRUE(outlet<QPushButton>("_coverFlowButton")->isVisible()) << "asked for before the view loaded";
    controller->coverFlowButtonAction();
    auto* window = outlet<QKPointyUtilityWindow>("_coverFlowWindowK");
    ASSERT_TRUE(window->isVisible());
    const QRect first = window->geometry();
    // This count includes the All Kits item, unlike the item count field.
    EXPECT_EQ(outlet<QLabel>("_coverFlowKNumberOfKitsTxt")->text(), "3 kit(s)");
    auto* flow = outlet<QKCoverFlowView>("_coverFlowK");
    EXPECT_EQ(flow->numberOfItems(), 3);
    // The items follow the grid: All Kits, Leaves, Stones, so index 2 is Stones.
    flow->setSelectedIndex(2);
    controller->coverFlowChooseAction();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(controller->mode(), 2);
    EXPECT_EQ(controller->selectedKit()->string("name"), "Stones");
    clickPath(1);
    controller->coverFlowButtonAction();
    EXPECT_EQ(window->geometry(), first) << "laid out once";
}

TEST_F(YTBrowserViewTest, AViewerAppBringsItsOwnSearchField)
{
    showBrowser({ generatedKitSpec("Leaves", "Ann Lee", 3, 1), generatedKitSpec("Stones", "Bo Mar", 3, 2) });
    platform::SearchField hosts;
    // From here the host's field takes the menu that the browser's own field would get, and the
    // path bars begin at x 12.
    controller->configureForViewerApp(&hosts);
    EXPECT_FALSE(outlet<platform::SearchField>("_searchFieldK")->isVisibleTo(view));
    EXPECT_FALSE(outlet<platform::SegmentedControl>("_plusMinusControl")->isVisibleTo(view));
    EXPECT_EQ(outlet<YTPathControl>("_pathControlH")->x(), 12);
    clickRow("_tableViewH", 0);
    EXPECT_EQ(hosts.searchMenu(), outlet<QMenu>("_kitSizeMenu"));
    EXPECT_EQ(outlet<YTPathControl>("_pathControlK")->x(), 12);
}

TEST_F(YTBrowserViewTest, CleanupReturnsHomeWithoutLoading)
{
    showBrowser({ generatedKitSpec("Leaves", "Ann Lee", 3, 1) });
    int notified = 0;
    platform::ScopedObserver observer;
    // Observing starts after showBrowser, so its switch to home is not counted: the click on the
    // list makes one notification and cleanup the second.
    observer.observe(
        YTModeChangedNotification, controller.get(), [&](const platform::Notification&) { ++notified; });
    clickRow("_tableViewH", 0);
    controller->cleanup();
    EXPECT_EQ(controller->mode(), 0);
    EXPECT_EQ(notified, 2);
}

// The add button's panel opens in the documents folder and takes several
// kit packages at once, each as one file, as one batch.
TEST_F(YTBrowserViewTest, TheAddButtonImportsSeveralKitPackagesChosenAsFiles)
{
    showBrowser({});
    const QString garden = makeKit(QStringLiteral("Garden"));
    const QString ocean = makeKit(QStringLiteral("Ocean"));
    controller->plusMinusAction(0);
    auto* panel = view->findChild<platform::OpenPanel*>(QStringLiteral("importPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(QDir(panel->directory()).absolutePath(),
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).absolutePath());
    EXPECT_EQ(panel->fileMode(), QFileDialog::ExistingFiles);
    EXPECT_TRUE(panel->isPackage(garden));

    panel->setDirectory(sourceFolder());
    auto* field = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    // A Qt file dialog reads several names as quoted words with spaces between them, and resolves
    // them against the folder set above.
    field->setText(QStringLiteral("\"Garden.vellumark\" \"Ocean.vellumark\""));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
    // The import runs on while events are handled, so the result is awaited for up to ten seconds.
    QTRY_COMPARE_WITH_TIMEOUT(controller->allKits().size(), 2, 10000);
    EXPECT_EQ(kitNames(), (QStringList { "Garden", "Ocean" }));
    // One alert for two packages shows that they went in as a single batch.
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.at(0).message,
        "The kits were successfully imported. WARNING: please back up your original kit files.");
    EXPECT_EQ(controller->mode(), 1);
}

} // namespace

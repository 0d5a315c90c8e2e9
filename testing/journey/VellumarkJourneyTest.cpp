// The kit library as a new user meets it in Labelora's graphics drawer: the
// sample kits of the first visit, a kit's pictures down to one placed in the
// design, a kit of the user's own imported with the add button, its preview,
// its deletion; and a kit file handed to Labelora from outside.
#include "testing/journey/JourneyFixture.h"

#include "Vellumark/source/Framework/VellumarkConstants.h"
#include "vellumark-gui/samples/YTSampleKits.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace journey {
namespace {

// A kit of the user's own, as a kit maker hands it out.
YTSampleKitSpec gardenParty()
{
    YTSampleKitSpec kit { QStringLiteral("Garden Party"), std::nullopt, VKEmbellishmentKitType,
        VK12x12KitSize, QStringLiteral("Ann Lee"), QStringLiteral("Ribbons and bows for a summer party."),
        { QStringLiteral("garden"), QStringLiteral("summer") }, {}, 240, 7 };
    kit.images = {
        { QStringLiteral("Pink Ribbon"), VKEmbellishment, VKRibbon, {}, std::nullopt,
            { QStringLiteral("ribbon") }, QColor(236, 120, 170), {} },
        { QStringLiteral("Green Ribbon"), VKEmbellishment, VKRibbon, {}, std::nullopt,
            { QStringLiteral("ribbon") }, QColor(60, 160, 80), { Qt::white } },
        { QStringLiteral("Blue Bow"), VKEmbellishment, VKBow, {}, std::nullopt, { QStringLiteral("bow") },
            QColor(50, 90, 200), {} },
        { QStringLiteral("Sun Stamp"), VKStamp, {}, {}, std::nullopt, { QStringLiteral("sun") },
            QColor(240, 200, 40), {} },
    };
    return kit;
}

class KitLibraryJourney : public JourneyFixture {
protected:
    // Writes the kit into the documents folder, as a download puts it there.
    QString writeKit(const YTSampleKitSpec& kit)
    {
        const QString path = QDir(documentsFolder()).filePath(kit.name + QStringLiteral(".vellumark"));
        platform::Error error;
        EXPECT_TRUE(writeSampleKit(kit, path, &error)) << error.localizedDescription().toStdString();
        return path;
    }

    // The first visit's sample kits, acknowledged.
    void acknowledgeSampleKits()
    {
        needText(QStringLiteral("Four sample kits have been added to your Vellumark Library."), {}, 30000);
        click(needText(QStringLiteral("OK"), QStringLiteral("widget")));
        needRow(QStringLiteral("_imageBrowserK"), QStringLiteral("All Kits"));
    }

    // A segment of the add, delete and info control of the home list.
    void clickKitButton(int segment)
    {
        static const int centres[] = { 14, 43, 71 };
        const WidgetEntry control = needObject(QStringLiteral("_plusMinusControl"));
        input().click(QPoint(control.rect.x() + centres[segment], control.rect.center().y()));
    }

    WidgetEntry firstCell(const QString& grid)
    {
        return need(QStringLiteral("a cell of ") + grid, [&](const WidgetMap& m) {
            const QList<WidgetEntry> cells = m.rows(grid);
            return cells.isEmpty() ? std::nullopt : std::optional<WidgetEntry>(cells.first());
        });
    }

    // The text of a label with that object name once it says something.
    QString textOf(const QString& objectName)
    {
        return need(objectName, [&](const WidgetMap& m) {
            return m.find(
                [&](const WidgetEntry& e) { return e.objectName == objectName && !e.text.isEmpty(); });
        }).text;
    }

    // A blank Avery 5160 design from the wizard.
    void blankDesign()
    {
        needWindow(QStringLiteral("New Design"), 60000);
        click(need(QStringLiteral("Labels"), [](const WidgetMap& m) {
            return m.in(QStringLiteral("New Design")).byText(QStringLiteral("Labels"));
        }));
        click(need(QStringLiteral("Continue"), [](const WidgetMap& m) {
            return m.in(QStringLiteral("New Design")).byText(QStringLiteral("Continue"));
        }));
        click(need(QStringLiteral("paper code field"), [](const WidgetMap& m) {
            return m.in(QStringLiteral("New Design")).find([](const WidgetEntry& e) {
                return e.className == QLatin1String("QLineEdit");
            });
        }));
        type(QStringLiteral("5160"));
        need(QStringLiteral("the sheet 5160 chosen"), [](const WidgetMap& m) {
            return m.find([](const WidgetEntry& e) {
                return e.kind == QLatin1String("selected-row") && e.text.contains(QLatin1String("5160"));
            });
        });
        click(need(QStringLiteral("Continue"), [](const WidgetMap& m) {
            return m.in(QStringLiteral("New Design")).byText(QStringLiteral("Continue"));
        }));
        click(need(QStringLiteral("template Blank"), [](const WidgetMap& m) {
            return m.in(QStringLiteral("New Design")).find([](const WidgetEntry& e) {
                return (e.kind.endsWith(QLatin1String("row")) || e.kind == QLatin1String("widget"))
                    && e.text == QLatin1String("Blank");
            });
        }));
        click(needText(QStringLiteral("Choose")));
        EXPECT_TRUE(
            app().waitUntilGone([](const WidgetMap& m) { return m.window(QStringLiteral("New Design")); }));
        need(QStringLiteral("the design canvas"), [](const WidgetMap& m) {
            return m.find([](const WidgetEntry& e) { return e.className == QLatin1String("RBGraphicView"); });
        });
    }

    // The path bar's first segment, the home icon.
    void goHome(const QString& pathBar)
    {
        const WidgetEntry bar = needObject(pathBar);
        input().click(QPoint(bar.rect.x() + 12, bar.rect.center().y()));
        needRow(QStringLiteral("_tableViewH"), QStringLiteral("Kits"));
    }

    // The graphics drawer on its Kits tab.
    void openKitBrowser()
    {
        click(need(QStringLiteral("the Graphics tab"), [](const WidgetMap& m) {
            return m.find([](const WidgetEntry& e) { return e.toolTip == QLatin1String("Graphics"); });
        }));
        click(need(QStringLiteral("the drawer's Kits button"), [](const WidgetMap& m) {
            return m.find([](const WidgetEntry& e) {
                return e.className == QLatin1String("RBCompImageButton") && e.text == QLatin1String("Kits");
            });
        }));
    }
};

TEST_F(KitLibraryJourney, SampleKitsOnTheFirstVisit)
{
    launch(QStringLiteral("first-visit"));
    blankDesign();
    openKitBrowser();
    needText(QStringLiteral("Four sample kits have been added to your Vellumark Library."), {}, 30000);
    shot(QStringLiteral("sample-kits-notice"));
    click(needText(QStringLiteral("OK"), QStringLiteral("widget")));

    // The last import: the four kits after the All Kits item.
    needRow(QStringLiteral("_imageBrowserK"), QStringLiteral("All Kits"));
    needText(QStringLiteral("4 items"));
    shot(QStringLiteral("last-import"));

    // The zoom slider at its left end: small cells, side by side.
    const WidgetEntry zoom = needObject(QStringLiteral("_zoomSliderK"));
    input().click(QPoint(zoom.rect.left() + 2, zoom.rect.center().y()));
    key(QStringLiteral("Home"));
    need(QStringLiteral("small kit cells side by side"), [](const WidgetMap& m) {
        const QList<WidgetEntry> cells = m.rows(QStringLiteral("_imageBrowserK"));
        const bool small
            = cells.size() >= 2 && cells[0].rect.width() < 60 && cells[0].rect.top() == cells[1].rect.top();
        return small ? std::optional<WidgetEntry>(cells.first()) : std::nullopt;
    });
    shot(QStringLiteral("zoomed-out"));
    click(needRow(QStringLiteral("_imageBrowserK"), QStringLiteral("Labelora Papers")));
    click(needRow(QStringLiteral("_tableViewI"), QStringLiteral("Paper")));
    needRow(QStringLiteral("_imageBrowserG"), QStringLiteral("Solid 1"));
    needText(QStringLiteral("9 items"));
    shot(QStringLiteral("papers"));

    // The search field's menu narrows them to one style.
    const WidgetEntry search = needObject(QStringLiteral("_searchFieldG"));
    input().click(QPoint(search.rect.x() + 12, search.rect.center().y()));
    const WidgetEntry plaid = need(QStringLiteral("the menu's Plaid"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.kind == QLatin1String("action") && e.text.trimmed() == QLatin1String("Plaid");
        });
    });
    shot(QStringLiteral("papers-menu"));
    click(plaid);
    needText(QStringLiteral("3 items"));
    EXPECT_FALSE(app().map()->row(QStringLiteral("_imageBrowserG"), QStringLiteral("Solid 1")));
    shot(QStringLiteral("plaid-papers"));
    input().click(QPoint(search.rect.x() + 12, search.rect.center().y()));
    click(need(QStringLiteral("the menu's Any Style"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.kind == QLatin1String("action") && e.text.trimmed() == QLatin1String("Any Style");
        });
    }));
    needText(QStringLiteral("9 items"));
    doubleClick(needRow(QStringLiteral("_imageBrowserG"), QStringLiteral("Solid 1")));
    shot(QStringLiteral("use-as-background"));
    click(needText(QStringLiteral("Use As Background"), QStringLiteral("widget")));
    // The picture sheet's slider tells how transparent the paper is: not at all.
    needText(QStringLiteral("Transparency:"));
    shot(QStringLiteral("background-sheet"));
    click(needText(QStringLiteral("Close"), QStringLiteral("widget")));
    shot(QStringLiteral("paper-as-background"));

    // Home by the path bar, then a stamp of another kit into the design.
    goHome(QStringLiteral("_pathControlG"));
    click(needRow(QStringLiteral("_tableViewH"), QStringLiteral("Kits")));
    click(needRow(QStringLiteral("_imageBrowserK"), QStringLiteral("Rezuder Adezuz")));
    click(needRow(QStringLiteral("_tableViewI"), QStringLiteral("Stamp")));
    const WidgetEntry stamp = need(QStringLiteral("a stamp"), [](const WidgetMap& m) {
        const QList<WidgetEntry> cells = m.rows(QStringLiteral("_imageBrowserG"));
        return cells.isEmpty() ? std::nullopt : std::optional<WidgetEntry>(cells.first());
    });
    shot(QStringLiteral("stamps"));
    doubleClick(stamp);
    shot(QStringLiteral("stamp-inserted"));
    click(needText(QStringLiteral("Edit"), QStringLiteral("action")));
    needText(QStringLiteral("Undo Insert Graphic"), QStringLiteral("action"));
    shot(QStringLiteral("edit-menu"));
    saveMap(QStringLiteral("edit-menu"));
    key(QStringLiteral("Escape"));
    expectCleanStandardError(app());
}

// A kit of the user's own: added with the add button and the open panel,
// shown as the last import, previewed, browsed down to one type, its kit
// info read, and deleted to the Trash with the delete sheet.
TEST_F(KitLibraryJourney, AKitOfTheUsersOwnIsAddedBrowsedAndDeleted)
{
    const QString kitFile = writeKit(gardenParty());
    launch(QStringLiteral("own-kit"));
    blankDesign();
    openKitBrowser();
    acknowledgeSampleKits();
    goHome(QStringLiteral("_pathControlK"));

    clickKitButton(0);
    needWindow(QStringLiteral("Import Kits"));
    // The panel opens in the documents folder; opening the kit chooses it.
    const WidgetEntry file = need(QStringLiteral("the kit in the panel"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.kind.endsWith(QLatin1String("row")) && e.text == QLatin1String("Garden Party.vellumark");
        });
    });
    shot(QStringLiteral("open-panel"));
    doubleClick(file);
    needText(
        QStringLiteral("The kit was successfully imported. WARNING: please back up your original kit file."),
        {}, 30000);
    shot(QStringLiteral("imported"));
    click(needText(QStringLiteral("OK"), QStringLiteral("widget")));

    // The last import holds that one kit.
    const WidgetEntry kit = needRow(QStringLiteral("_imageBrowserK"), QStringLiteral("Garden Party"));
    needText(QStringLiteral("1 item"));
    EXPECT_FALSE(app().map()->row(QStringLiteral("_imageBrowserK"), QStringLiteral("All Kits")));
    shot(QStringLiteral("last-import"));

    // Its preview beside the cell.
    input().click(kit.center(), 3);
    EXPECT_EQ(textOf(QStringLiteral("_previewTitleField")), QStringLiteral("Garden Party (Ann Lee)"));
    EXPECT_EQ(textOf(QStringLiteral("_previewDescriptionField")),
        QStringLiteral("Ribbons and bows for a summer party."));
    EXPECT_EQ(textOf(QStringLiteral("_previewTagField")), QStringLiteral("garden, summer"));
    shot(QStringLiteral("kit-preview"));
    saveMap(QStringLiteral("kit-preview"));
    click(needObject(QStringLiteral("_previewCloseButton")));
    EXPECT_TRUE(app().waitUntilGone(
        [](const WidgetMap& m) { return m.byObjectName(QStringLiteral("_previewTitleField")); }));

    // Down to its ribbons.
    click(kit);
    needRow(QStringLiteral("_tableViewI"), QStringLiteral("ALL TYPES"));
    shot(QStringLiteral("kit-types"));
    click(needRow(QStringLiteral("_tableViewI"), QStringLiteral("   Ribbon")));
    needRow(QStringLiteral("_imageBrowserG"), QStringLiteral("Green Ribbon"));
    needRow(QStringLiteral("_imageBrowserG"), QStringLiteral("Pink Ribbon"));
    needText(QStringLiteral("2 items"));
    EXPECT_FALSE(app().map()->row(QStringLiteral("_imageBrowserG"), QStringLiteral("Blue Bow")));
    shot(QStringLiteral("ribbons"));

    // The kit info sheet tells the designer and the kind.
    goHome(QStringLiteral("_pathControlG"));
    clickKitButton(2);
    click(needRow(QStringLiteral("_kitInfoTableView"), QStringLiteral("Garden Party (Ann Lee)")));
    EXPECT_EQ(textOf(QStringLiteral("_designerName")), QStringLiteral("Ann Lee"));
    EXPECT_EQ(textOf(QStringLiteral("_kitTypeSize")), QStringLiteral("Embellishments, 12x12 inches"));
    shot(QStringLiteral("kit-info"));
    saveMap(QStringLiteral("kit-info"));
    click(need(QStringLiteral("the kit info sheet's OK"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.kind == QLatin1String("widget") && e.text == QLatin1String("OK")
                && e.className == QLatin1String("QPushButton");
        });
    }));

    // Deleted with the delete sheet: its row is the first of the kits by name.
    clickKitButton(1);
    const WidgetEntry firstRow = need(QStringLiteral("the delete sheet's first kit"), [](const WidgetMap& m) {
        const QList<WidgetEntry> rows = m.rows(QStringLiteral("_deleteTableView"));
        return rows.isEmpty() ? std::nullopt : std::optional<WidgetEntry>(rows.first());
    });
    shot(QStringLiteral("delete-sheet"));
    saveMap(QStringLiteral("delete-sheet"));
    click(firstRow);
    click(needObject(QStringLiteral("_deleteButton")));
    needText(QStringLiteral("The selected kit was deleted."), {}, 30000);
    shot(QStringLiteral("deleted"));
    click(needText(QStringLiteral("OK"), QStringLiteral("widget")));
    click(needRow(QStringLiteral("_tableViewH"), QStringLiteral("Kits")));
    needRow(QStringLiteral("_imageBrowserK"), QStringLiteral("Labelora Papers"));
    EXPECT_FALSE(app().map()->row(QStringLiteral("_imageBrowserK"), QStringLiteral("Garden Party")));
    shot(QStringLiteral("after-delete"));
    EXPECT_TRUE(
        QFileInfo(QDir(home()).filePath(QStringLiteral(".local/share/Trash/files/Garden Party.vellumark")))
            .isDir())
        << "the kit is not in the Trash";
    EXPECT_TRUE(QFileInfo(kitFile).isDir()) << "the user's own file goes nowhere";
    expectCleanStandardError(app());
}

// From outside: a kit file opened with Labelora while it runs (as the file
// manager does) goes, after the question, into its kit library, and the
// browser of the design window shows it.
TEST_F(KitLibraryJourney, AKitOpenedFromOutsideJoinsTheRunningLabelorasLibrary)
{
    const QString kitFile = writeKit(gardenParty());
    launch(QStringLiteral("running"));
    blankDesign();
    openKitBrowser();
    acknowledgeSampleKits();

    const std::unique_ptr<AppUnderTest> opener
        = launchBeside(QStringLiteral(LABELORA_STAGED_EXECUTABLE), QStringLiteral("opener"), { kitFile });
    expectCleanExit(*opener);
    needText(QStringLiteral("Do you want to import the selected kit?"), {}, 30000);
    shot(QStringLiteral("import-question"));
    click(needText(QStringLiteral("Import"), QStringLiteral("widget")));
    needText(
        QStringLiteral("The kit was successfully imported. WARNING: please back up your original kit file."),
        {}, 30000);
    click(needText(QStringLiteral("OK"), QStringLiteral("widget")));
    needRow(QStringLiteral("_imageBrowserK"), QStringLiteral("Garden Party"));
    needText(QStringLiteral("1 item"));
    shot(QStringLiteral("imported-from-outside"));
    EXPECT_TRUE(
        QFileInfo(QDir(home()).filePath(QStringLiteral(
                      ".local/share/Varimel/Vellumark Library.vellumarklib/Kits/Garden Party.vellumark")))
            .isDir());
    expectCleanStandardError(app());
}

// A kit file that starts Labelora: the question comes, the kit joins the
// library, and the design made afterwards finds it in its kit browser.
TEST_F(KitLibraryJourney, AKitFileThatStartsLabeloraJoinsTheLibrary)
{
    const QString kitFile = writeKit(gardenParty());
    launch(QStringLiteral("started-by-kit"), { kitFile });
    needText(QStringLiteral("Do you want to import the selected kit?"), {}, 60000);
    shot(QStringLiteral("import-question"));
    click(needText(QStringLiteral("Import"), QStringLiteral("widget")));
    needText(
        QStringLiteral("The kit was successfully imported. WARNING: please back up your original kit file."),
        {}, 30000);
    shot(QStringLiteral("imported"));
    click(needText(QStringLiteral("OK"), QStringLiteral("widget")));
    blankDesign();
    openKitBrowser();
    shot(QStringLiteral("kit-browser"));
    saveMap(QStringLiteral("kit-browser"));
    needText(QStringLiteral("Four sample kits have been added to your Vellumark Library."), {}, 30000);
    click(needText(QStringLiteral("OK"), QStringLiteral("widget")));
    goHome(QStringLiteral("_pathControlK"));
    click(needRow(QStringLiteral("_tableViewH"), QStringLiteral("Kits")));
    needRow(QStringLiteral("_imageBrowserK"), QStringLiteral("Garden Party"));
    shot(QStringLiteral("kits"));
    expectCleanStandardError(app());
}

// The other roads to a picture: by artist, by colour, by image type, the
// search field, an image's preview with its kit link, and a drag onto the
// design.
TEST_F(KitLibraryJourney, PicturesAreFoundByArtistColourTypeAndWords)
{
    launch(QStringLiteral("browse"));
    blankDesign();
    openKitBrowser();
    acknowledgeSampleKits();

    // Artists: Varimel's four kits.
    goHome(QStringLiteral("_pathControlK"));
    click(needRow(QStringLiteral("_tableViewH"), QStringLiteral("Artists")));
    click(needRow(QStringLiteral("_imageBrowserK"), QStringLiteral("Varimel")));
    needText(QStringLiteral("4 items"));
    shot(QStringLiteral("varimels-kits"));

    // The Preview button shows them as covers; Choose opens the one in front.
    click(needText(QStringLiteral("Preview"), QStringLiteral("widget")));
    needObject(QStringLiteral("_coverFlowK"));
    shot(QStringLiteral("cover-flow"));
    saveMap(QStringLiteral("cover-flow"));
    click(needObject(QStringLiteral("_cfChooseButton")));
    needRow(QStringLiteral("_tableViewI"), QStringLiteral("ALL TYPES"));
    shot(QStringLiteral("chosen-cover"));

    // Colours: the red ones.
    goHome(QStringLiteral("_pathControlI"));
    click(needRow(QStringLiteral("_tableViewH"), QStringLiteral("Colors")));
    click(needRow(QStringLiteral("_tableViewC"), QStringLiteral("Red")));
    needRow(QStringLiteral("_imageBrowserK"), QStringLiteral("Labelora Papers"));
    shot(QStringLiteral("red-kits"));
    click(needRow(QStringLiteral("_imageBrowserK"), QStringLiteral("All Kits")));
    click(needRow(QStringLiteral("_tableViewI"), QStringLiteral("ALL TYPES")));
    firstCell(QStringLiteral("_imageBrowserG"));
    shot(QStringLiteral("red-pictures"));

    // Image types: the stamps of every kit, searched for hearts.
    goHome(QStringLiteral("_pathControlG"));
    click(needRow(QStringLiteral("_tableViewH"), QStringLiteral("Image Types")));
    click(needRow(QStringLiteral("_tableViewI"), QStringLiteral("Stamp")));
    click(needRow(QStringLiteral("_imageBrowserK"), QStringLiteral("All Kits")));
    firstCell(QStringLiteral("_imageBrowserG"));
    click(needObject(QStringLiteral("_searchFieldG")));
    type(QStringLiteral("heart"));
    const WidgetEntry heart = need(QStringLiteral("only hearts"), [](const WidgetMap& m) {
        const QList<WidgetEntry> cells = m.rows(QStringLiteral("_imageBrowserG"));
        const bool hearts = !cells.isEmpty()
            && std::all_of(cells.begin(), cells.end(),
                [](const WidgetEntry& e) { return e.text.startsWith(QLatin1String("Heart")); });
        return hearts ? std::optional<WidgetEntry>(cells.first()) : std::nullopt;
    });
    shot(QStringLiteral("hearts"));

    // The image's preview names its kit; its link shows that kit alone.
    input().click(heart.center(), 3);
    const QString kit = textOf(QStringLiteral("_previewKitFieldG"));
    EXPECT_TRUE(kit.endsWith(QLatin1String(" (Varimel)"))) << kit.toStdString();
    EXPECT_EQ(textOf(QStringLiteral("_previewTitleFieldG")), heart.text);
    shot(QStringLiteral("image-preview"));
    saveMap(QStringLiteral("image-preview"));
    click(needObject(QStringLiteral("_kitLinkButton")));
    needRow(QStringLiteral("_imageBrowserK"), kit.section(QStringLiteral(" ("), 0, 0));
    needText(QStringLiteral("1 item"));
    shot(QStringLiteral("kit-link"));

    // Dragged from the grid onto the design: one image lands there.
    click(needRow(QStringLiteral("_imageBrowserK"), kit.section(QStringLiteral(" ("), 0, 0)));
    click(needRow(QStringLiteral("_tableViewI"), QStringLiteral("Stamp")));
    const WidgetEntry stamp = firstCell(QStringLiteral("_imageBrowserG"));
    const WidgetEntry page = need(QStringLiteral("the design canvas"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) { return e.className == QLatin1String("RBGraphicView"); });
    });
    input().drag(stamp.center(), page.center());
    shot(QStringLiteral("dragged"));
    click(needText(QStringLiteral("Edit"), QStringLiteral("action")));
    needText(QStringLiteral("Undo Insert Graphic"), QStringLiteral("action"));
    shot(QStringLiteral("edit-menu"));
    key(QStringLiteral("Escape"));
    expectCleanStandardError(app());
}

} // namespace
} // namespace journey

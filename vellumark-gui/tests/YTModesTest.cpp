/*
 * Drives the controller through its browsing modes by row selections, kit choices and direct
 * switches, and checks the lists, counts and selections each step leaves behind. Modes are numbers
 * in chains that start at the home list, 0: kits from 1, artists from 4, kit types from 8, image
 * types from 12 and colours from 15. A step forward in a chain narrows the choice made so far, and
 * a step back drops part of it. The fixture imports two small kits whose types and colours differ,
 * so the expected lists can be worked out from its specs.
 */
#include "YTLibraryFixture.h"

#include "platform/foundation/NotificationCenter.h"

namespace {

// Only paper gets VKSolid in the fourth field; other types leave it empty. Without a colour
// argument the picture is red, which matters to tests that browse by colour.
YTSampleImageSpec picture(const char* name, const QString& type, const QString& subtype = {},
    QColor primary = QColor(200, 30, 40), QList<QColor> secondary = {})
{
    return { QString::fromUtf8(name), type, subtype, type == VKPaper ? VKSolid : QString(), std::nullopt, {},
        primary, secondary };
}

class YTModesTest : public YTLibraryTest {
protected:
    void SetUp() override
    {
        // The base class builds the controller that the imports and the observer below need, so it
        // runs first.
        YTLibraryTest::SetUp();
        // Red is the primary colour of Red Leaf but only a secondary one of Green leaf, and Plain
        // is blue. That makes a search for red give different results with and without
        // MatchPrimaryColor.
        YTSampleKitSpec leaves { QStringLiteral("Leaves"), QStringLiteral("L"), VKCompleteKitType,
            VK12x12KitSize, QStringLiteral("Ann Lee"), QStringLiteral("Leaves"), {}, {}, 16, 1 };
        leaves.images = {
            picture("Red Leaf", VKEmbellishment, VKRibbon),
            picture("Green leaf", VKEmbellishment, VKBow, QColor(40, 150, 60), { QColor(200, 30, 40) }),
            picture("Plain", VKPaper, {}, QColor(40, 80, 190)),
        };
        // Both pictures are nearly white, so this kit must not turn up under Red.
        YTSampleKitSpec slides { QStringLiteral("Slides"), QStringLiteral("S"), VKPaperKitType, VK4x6KitSize,
            QStringLiteral("Bo Mar"), QStringLiteral("Sliders"), {}, {}, 16, 2 };
        slides.images = {
            picture("Slider", VKEmbellishment, VKSlider, QColor(250, 250, 250)),
            picture("Paper clip", VKEmbellishment, VKPaperClip, QColor(250, 250, 250)),
        };
        importKits({ writeSpec(leaves), writeSpec(slides) });
        // Observing starts after the imports and is bound to this controller, so the count begins
        // at 0 whatever the imports told.
        observer.observe(YTModeChangedNotification, controller.get(),
            [this](const platform::Notification&) { ++notifications; });
    }

    QStringList kitGrid() const
    {
        QStringList result;
        for (const auto& kit : controller->kitsArray())
            result.append(kit->string(QStringLiteral("name")));
        return result;
    }
    // What a grid's selection does: the kit at the index, then the next mode.
    void chooseKit(qsizetype index)
    {
        // The list is fetched before the switch, since the switch empties the controller's own.
        // With two or more entries index 0 is the All Kits item and selects no kit; a single entry
        // is a kit itself. So index 0 of All Kits, Leaves, Slides gives a null record, while index
        // 0 of Slides alone gives Slides.
        const YTKitList kits = controller->kitsArray();
        controller->setSelectedKit(kits.size() < 2 || index != 0 ? kits.at(index) : YTRecord());
        controller->switchToMode(controller->mode() + 1, controller->mode(), true);
    }
    // The name must match the row in full, including the three spaces before a subtype. A missing
    // name ends only this helper, and the calling test runs on.
    void chooseRow(YTTableView table, const QString& name)
    {
        const qsizetype row = controller->namesArray().indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        controller->tableViewSelectionDidChange(table, row);
    }

    platform::ScopedObserver observer;
    // Tests compare this with its value just before a step rather than with a fixed total.
    int notifications = 0;
};

TEST_F(YTModesTest, TheHomeListLeadsIntoEachChain)
{
    controller->switchToMode(0, 0, true);
    // Six entries and the divider at row 5.
    EXPECT_EQ(controller->numberOfRowsInTableView(YTTableView::Home), 7);
    struct Row {
        qsizetype row;
        QString text;
        QString image;
        qint64 target;
    };
    // Each target is the first mode of a chain. Kits and Last Import share mode 1, and only
    // showLastImport tells them apart.
    const Row rows[] = {
        { 0, "Kits", "HomeKits", 1 },
        { 1, "Artists", "HomeArtists", 4 },
        { 2, "Kit Types", "HomeKitTypes", 8 },
        { 3, "Image Types", "HomeImageTypes", 12 },
        { 4, "Colors", "HomeColors", 15 },
        { 6, "Last Import", "HomeImport", 1 },
    };
    for (const Row& r : rows) {
        controller->switchToMode(0, controller->mode(), true);
        EXPECT_EQ(controller->tableViewObjectValue(YTTableView::Home, {}, r.row).toString(), r.text);
        EXPECT_EQ(controller->tableViewImageName(YTTableView::Home, r.row), r.image);
        // Taken after the return to the home list, because that switch may tell observers too; the
        // selection alone must add exactly one.
        const int before = notifications;
        controller->tableViewSelectionDidChange(YTTableView::Home, r.row);
        EXPECT_EQ(controller->mode(), r.target) << r.row;
        EXPECT_EQ(controller->showLastImport(), r.row == 6);
        EXPECT_EQ(notifications, before + 1);
    }
    controller->switchToMode(0, controller->mode(), true);
    EXPECT_FALSE(controller->tableViewShouldSelectRow(YTTableView::Home, 5));
    controller->tableViewSelectionDidChange(YTTableView::Home, 5);
    controller->tableViewSelectionDidChange(YTTableView::Home, -1);
    EXPECT_EQ(controller->mode(), 0) << "the divider and no row are ignored";
}

TEST_F(YTModesTest, TheKitsChainNarrowsToImagesAndCountsWithoutTheAllKitsItem)
{
    controller->switchToMode(0, 0, true);
    controller->tableViewSelectionDidChange(YTTableView::Home, 0);
    // Two kits bring the All Kits item to the head of the grid, but the count below leaves it out:
    // three entries, 2 items.
    EXPECT_EQ(kitGrid(), (QStringList { "All Kits", "Leaves", "Slides" }));
    EXPECT_EQ(controller->itemCountTextK(), "2 items");
    EXPECT_FALSE(YTShowAuthorKits);

    // Index 1 is Leaves, as index 0 is the All Kits item.
    chooseKit(1);
    EXPECT_EQ(controller->mode(), 2);
    EXPECT_TRUE(controller->kitsArray().isEmpty()) << "the grid's list is released";
    EXPECT_EQ(controller->namesArray(),
        (QStringList { "ALL TYPES", "Embellishment", "   Bow", "   Ribbon", "Paper" }));
    EXPECT_EQ(controller->numberOfRowsInTableView(YTTableView::Intermediate), 5);

    // Plain is the one paper picture in Leaves, which also shows the singular form of the count.
    chooseRow(YTTableView::Intermediate, "Paper");
    EXPECT_EQ(controller->mode(), 3);
    EXPECT_EQ(controller->selectedType(), "Paper");
    EXPECT_EQ(controller->objectsArray().size(), 1);
    EXPECT_EQ(controller->itemCountTextG(), "1 item");
    // The types list is released in the pictures mode, so its table has no rows.
    EXPECT_EQ(controller->numberOfRowsInTableView(YTTableView::Intermediate), 0);

    // A size choice is made here only to show that going back to the grid resets it, together with
    // the chosen kit and the pictures.
    controller->setKitSizeSelection(3);
    controller->switchToMode(1, 3, true);
    EXPECT_EQ(controller->kitSizeSelection(), 0);
    EXPECT_FALSE(controller->selectedKit());
    EXPECT_TRUE(controller->objectsArray().isEmpty());
    // The type outlives the step back to the grid's mode as far as this test checks; at home it
    // must be gone.
    controller->switchToMode(0, 1, true);
    EXPECT_TRUE(controller->selectedType().isEmpty());
    EXPECT_TRUE(controller->kitsArray().isEmpty());
}

TEST_F(YTModesTest, ArtistsShowAsArtistsAndTheirKitsWithoutTheAllKitsItemForOne)
{
    controller->switchToMode(4, 0, true);
    EXPECT_TRUE(YTShowAuthorKits);
    // The grid holds one record per artist and no extra item, so the count equals the size of the
    // array.
    EXPECT_EQ(controller->kitsArray().size(), 2);
    EXPECT_EQ(controller->itemCountTextK(), "2 items") << "every artist counts";
    controller->setSelectedAuthor("Bo Mar");
    controller->switchToMode(5, 4, true);
    EXPECT_FALSE(YTShowAuthorKits);
    // A single kit gets no All Kits item, which is why chooseKit(0) below picks Slides itself.
    EXPECT_EQ(kitGrid(), QStringList { "Slides" });
    EXPECT_EQ(controller->itemCountTextK(), "1 item");
    chooseKit(0);
    EXPECT_EQ(controller->selectedKit()->string(QStringLiteral("name")), "Slides");
    EXPECT_EQ(controller->namesArray(),
        (QStringList { "ALL TYPES", "Embellishment", "   Paper Clip", "   Slider" }));
}

TEST_F(YTModesTest, AllTypesHeadsEveryTypesListButAnEmbellishmentWithItsOneSubtype)
{
    controller->switchToMode(15, 0, true);
    EXPECT_EQ(controller->numberOfRowsInTableView(YTTableView::Colors), 16);
    EXPECT_EQ(controller->tableViewImageName(YTTableView::Colors, 0), "BlackSwatch");
    EXPECT_EQ(controller->tableViewImageName(YTTableView::Colors, 15), "YellowSwatch");
    // In the colours mode the names list holds the colour names, so a colour is chosen like any
    // other row.
    chooseRow(YTTableView::Colors, "Red");
    EXPECT_EQ(controller->mode(), 16);
    // Slides has only near-white pictures and drops out.
    EXPECT_EQ(kitGrid(), QStringList { "Leaves" });
    chooseKit(0);
    // Paper is missing because Plain is blue. Bow is there because a secondary red is enough while
    // MatchPrimaryColor is unset.
    EXPECT_EQ(
        controller->namesArray(), (QStringList { "ALL TYPES", "Embellishment", "   Bow", "   Ribbon" }));

    // From here only primary colours count. Switching to mode 17 again rebuilds the list, Green
    // leaf falls out and Embellishment is left with one subtype. Both rows would then show the
    // same picture, so no ALL TYPES row heads them.
    platform::UserDefaults::standardUserDefaults().setBool(true, MatchPrimaryColor);
    controller->switchToMode(17, 16, true);
    EXPECT_EQ(controller->namesArray(), (QStringList { "Embellishment", "   Ribbon" }));
    chooseRow(YTTableView::Intermediate, "   Ribbon");
    EXPECT_EQ(controller->mode(), 18);
    EXPECT_EQ(controller->selectedColor(), "Red");
    EXPECT_EQ(controller->objectsArray().size(), 1);
    controller->switchToMode(17, 18, true);
    EXPECT_EQ(controller->selectedColor(), "Red") << "the colour stays for the list";
}

TEST_F(YTModesTest, KitTypesLeadToTheirKitsAndTwoPlainTypesGetAllTypes)
{
    // A third kit with a kit type of its own and two image types without subtypes.
    YTSampleKitSpec pages { QStringLiteral("Pages"), QStringLiteral("P"), VKQuickPageKitType, VKLetterKitSize,
        QStringLiteral("Cy Dun"), QStringLiteral("Pages"), {}, {}, 16, 3 };
    pages.images = { picture("Sheet", VKPaper), picture("Border", VKFrame) };
    importKits({ writeSpec(pages) });

    controller->switchToMode(0, 0, true);
    controller->tableViewSelectionDidChange(YTTableView::Home, 2);
    EXPECT_EQ(controller->mode(), 8);
    // One row for each kit type and no ALL TYPES row. The assertion stops the test here because
    // the following steps need the list.
    ASSERT_EQ(controller->numberOfRowsInTableView(YTTableView::Intermediate), 3);
    chooseRow(YTTableView::Intermediate, "Quick Page");
    EXPECT_EQ(controller->mode(), 9);
    EXPECT_EQ(controller->selectedKitType(), "Quick Page");
    EXPECT_EQ(kitGrid(), QStringList { "Pages" }) << "one kit has no All Kits item";
    EXPECT_EQ(controller->itemCountTextK(), "1 item");
    chooseKit(0);
    EXPECT_EQ(controller->mode(), 10);
    // Two rows of different types do get the heading, unlike the two rows of an embellishment with
    // its one subtype.
    EXPECT_EQ(controller->namesArray(), (QStringList { "ALL TYPES", "Frame", "Paper" }));
    // ALL TYPES sets no limit by type, so both pictures of the kit appear.
    chooseRow(YTTableView::Intermediate, "ALL TYPES");
    EXPECT_EQ(controller->mode(), 11);
    EXPECT_EQ(controller->objectsArray().size(), 2);
    EXPECT_EQ(controller->itemCountTextG(), "2 items");
}

TEST_F(YTModesTest, ImageTypesLeadToTheKitsOfASubtype)
{
    controller->switchToMode(12, 0, true);
    EXPECT_EQ(controller->namesArray().first(), "Embellishment") << "the library's list has no ALL TYPES";
    // Only Slides has a paper clip, so the grid holds that kit alone, and index 0 below is the
    // kit.
    chooseRow(YTTableView::Intermediate, "   Paper Clip");
    EXPECT_EQ(controller->mode(), 13);
    EXPECT_EQ(kitGrid(), QStringList { "Slides" });
    EXPECT_EQ(controller->itemCountTextK(), "1 item");
    chooseKit(0);
    EXPECT_EQ(controller->mode(), 14);
    EXPECT_EQ(controller->objectsArray().size(), 1);

    // Mode 42 belongs to no chain. The switch must still tell observers once, and the text from
    // mode 14 must stay as it was.
    const int before = notifications;
    controller->switchToMode(42, 14, true);
    EXPECT_EQ(notifications, before + 1) << "an unknown mode still tells";
    EXPECT_EQ(controller->itemCountTextG(), "1 item") << "and leaves the counts alone";
}

} // namespace

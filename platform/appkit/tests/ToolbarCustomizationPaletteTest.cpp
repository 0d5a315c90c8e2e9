/*
 * Drives a toolbar's customization palette through its widgets and checks what ends up in the
 * toolbar itself. The fixture opens the palette on an autosaving toolbar whose items come from a
 * small delegate; each test then works on the palette's lists or pop-up, or on the toolbar, and
 * reads the toolbar's identifiers or display mode back. To see what was saved, a second toolbar
 * with the same identifier is built on another window. Because that configuration lives in the
 * user defaults, the fixture deletes it after each test, or one test's arrangement would become
 * the next one's starting point.
 */
#include "platform/appkit/ToolbarCustomizationPalette.h"
#include "platform/appkit/Toolbar.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QToolBar>
#include <QWidget>

#include <gmock/gmock.h>

using platform::Toolbar;
using platform::ToolbarItem;
using testing::ElementsAre;

namespace {

const QString separator = QStringLiteral("NSToolbarSeparatorItem");

// Names four items and the separator as offered, and "Legacy" only as unoffered. The factory
// method itself builds an item for whatever identifier it is given, so an identifier that fails to
// appear in the bar was turned down by the toolbar, not here.
class PaletteDelegate : public platform::ToolbarDelegate {
public:
    QStringList toolbarAllowedItemIdentifiers(Toolbar*) override
    {
        return { "Mode", "Print", "Search", "Zoom", separator };
    }
    QStringList toolbarDefaultItemIdentifiers(Toolbar*) override { return { "Mode", separator, "Search" }; }
    QStringList toolbarUnofferedItemIdentifiers(Toolbar*) override { return { "Legacy" }; }
    std::unique_ptr<ToolbarItem> itemForItemIdentifier(Toolbar*, const QString& identifier, bool) override
    {
        auto item = std::make_unique<ToolbarItem>(identifier);
        item->setLabel(identifier);
        // The palette label differs from the label so that a test can tell which of the two the
        // palette shows.
        if (identifier == "Zoom")
            item->setPaletteLabel("Zoom In and Out");
        if (identifier == "Search")
            item->setView(new QLineEdit);
        return item;
    }
};

class ToolbarCustomizationPaletteTest : public testing::Test {
protected:
    void SetUp() override
    {
        toolbar = std::make_unique<Toolbar>("PaletteTestToolbar", &window);
        toolbar->setAutosavesConfiguration(true);
        toolbar->setAllowsUserCustomization(true);
        toolbar->setDelegate(&delegate);
        toolbar->runCustomizationPalette();
        palette = toolbar->customizationPalette();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the palette
        // pointer unchecked.
        ASSERT_NE(palette, nullptr);
    }
    void TearDown() override
    {
        // The toolbar goes before its key, so that no live toolbar is left to write the
        // configuration back.
        toolbar.reset();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(
            "NSToolbar Configuration PaletteTestToolbar");
    }
    // Searches by the identifier kept under Qt::UserRole, because the visible text is the palette
    // label: "Zoom" is shown as "Zoom In and Out". Gives -1 when the identifier is not offered.
    int offeredRow(const QString& identifier) const
    {
        for (int row = 0; row < palette->offeredList()->count(); ++row)
            if (palette->offeredList()->item(row)->data(Qt::UserRole).toString() == identifier)
                return row;
        return -1;
    }
    // Reads the configuration as a newly opened window would: the same toolbar identifier, with
    // autosave switched on before the delegate supplies the items.
    QStringList savedIdentifiers()
    {
        Toolbar reread("PaletteTestToolbar", &other);
        reread.setAutosavesConfiguration(true);
        reread.setDelegate(&delegate);
        return reread.itemIdentifiers();
    }
    PaletteDelegate delegate;
    QWidget window;
    QWidget other;
    std::unique_ptr<Toolbar> toolbar;
    platform::ToolbarCustomizationPalette* palette = nullptr;
};

TEST_F(ToolbarCustomizationPaletteTest, OffersTheAllowedItemsByTheirPaletteLabels)
{
    QStringList labels;
    for (int row = 0; row < palette->offeredList()->count(); ++row)
        labels.append(palette->offeredList()->item(row)->text());
    EXPECT_THAT(labels, ElementsAre("Mode", "Print", "Search", "Zoom In and Out", "Separator"));
    EXPECT_FALSE(palette->offeredList()->item(offeredRow("Search"))->icon().isNull())
        << "a control of its own shows as it looks";
    EXPECT_EQ(palette->barList()->count(), 3);
}

TEST_F(ToolbarCustomizationPaletteTest, AddedItemsGoAfterTheCurrentRowOnceAndAreSaved)
{
    // Row 0 is "Mode", so "Zoom" lands between it and the separator.
    palette->barList()->setCurrentRow(0);
    palette->addOfferedRows({ offeredRow("Zoom") });
    EXPECT_THAT(toolbar->itemIdentifiers(), ElementsAre("Mode", "Zoom", separator, "Search"));
    // An item the bar shows moves; a spacer repeats.
    palette->barList()->setCurrentRow(3);
    palette->addOfferedRows({ offeredRow("Mode"), offeredRow(separator) });
    // "Search" was at row 3. "Mode" leaves the front and follows it, and the second separator
    // comes after "Mode" while the first stays.
    EXPECT_THAT(toolbar->itemIdentifiers(), ElementsAre("Zoom", separator, "Search", "Mode", separator));
    EXPECT_EQ(savedIdentifiers(), toolbar->itemIdentifiers());

    // Adding may leave rows selected; with the selection cleared, only row 0, "Zoom", is removed.
    palette->barList()->clearSelection();
    palette->barList()->item(0)->setSelected(true);
    palette->removeSelectedItems();
    EXPECT_THAT(toolbar->itemIdentifiers(), ElementsAre(separator, "Search", "Mode", separator));
    palette->useDefaultSet();
    EXPECT_THAT(toolbar->itemIdentifiers(), ElementsAre("Mode", separator, "Search"));
}

TEST_F(ToolbarCustomizationPaletteTest, AnItemDroppedThatTheBarShowsKeepsOnlyItsNewPlace)
{
    QListWidget* offered = palette->offeredList();
    // The caller owns what mimeData() returns, hence the unique_ptr.
    std::unique_ptr<QMimeData> dragged(
        offered->model()->mimeData({ offered->model()->index(offeredRow("Mode"), 0) }));
    // Row 3 is the end of the three-item list. Once the old "Mode" at row 0 is gone, the dropped
    // one stands last of three.
    ASSERT_TRUE(
        palette->barList()->model()->dropMimeData(dragged.get(), Qt::CopyAction, 3, 0, QModelIndex()));
    // Pending events run before the toolbar is read, so that work queued by the drop is done.
    QApplication::processEvents();
    EXPECT_THAT(toolbar->itemIdentifiers(), ElementsAre(separator, "Search", "Mode"));
}

TEST_F(ToolbarCustomizationPaletteTest, TheShownModeReachesTheBarAndItsSavedConfiguration)
{
    palette->showPopUp()->setCurrentIndex(1);
    // Setting the index in code does not emit activated(), which Qt keeps for a user's choice, so
    // the test emits it.
    emit palette->showPopUp()->activated(1);
    EXPECT_EQ(toolbar->displayMode(), platform::ToolbarDisplayMode::IconOnly);
    EXPECT_EQ(toolbar->qToolBar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // The default set is "Mode", separator, "Search", so index 2 is the item with a view.
    QLabel* caption = toolbar->items()[2]->caption();
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isHidden()) << "a view's label goes with the buttons' labels";

    Toolbar reread("PaletteTestToolbar", &other);
    reread.setAutosavesConfiguration(true);
    reread.setDelegate(&delegate);
    EXPECT_EQ(reread.displayMode(), platform::ToolbarDisplayMode::IconOnly);
    EXPECT_EQ(reread.qToolBar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

TEST_F(ToolbarCustomizationPaletteTest, UnofferedItemsAreBuiltFromASavedConfigurationButNotOffered)
{
    // "Legacy" is accepted through the unoffered list. "Gone" is in none of the delegate's lists
    // and is dropped.
    toolbar->setItemIdentifiers({ "Legacy", "Mode", "Gone" });
    EXPECT_THAT(toolbar->itemIdentifiers(), ElementsAre("Legacy", "Mode"));
    EXPECT_EQ(offeredRow("Legacy"), -1);
}

} // namespace

/*
 * Checks a toolbar without its palette: how it fills itself from a delegate, saves and shares its
 * configuration, validates its items and keeps one of them selected. The delegate supplies
 * identifiers and items, and a responder stands at the head of the action chain to record what was
 * sent and how often it was asked to validate. Validation is set off by posting the window update
 * notification by hand, so the tests can count it exactly. Only the configuration test turns
 * autosave on, and the fixture removes the key it writes.
 */
#include "platform/appkit/Toolbar.h"
#include "platform/appkit/Application.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QWidget>

#include <gmock/gmock.h>

using platform::Toolbar;
using platform::ToolbarItem;
using testing::ElementsAre;

namespace {

// "Search" is the one item with a view and it gets no action; the others get an action made from
// their identifier, so "Print" sends "printAction:". The tests depend on this split when they
// count validations.
class Delegate : public platform::ToolbarDelegate {
public:
    QStringList toolbarAllowedItemIdentifiers(Toolbar*) override
    {
        return { "Mode", "Print", "Search", "Zoom" };
    }
    QStringList toolbarDefaultItemIdentifiers(Toolbar*) override
    {
        return { "Mode", platform::ToolbarSeparatorItemIdentifier, "Print", "Search" };
    }
    std::unique_ptr<ToolbarItem> itemForItemIdentifier(Toolbar*, const QString& identifier, bool) override
    {
        auto item = std::make_unique<ToolbarItem>(identifier);
        item->setLabel(identifier);
        item->setToolTip("Tip " + identifier);
        if (identifier == "Search") {
            item->setView(new QLineEdit);
            // A minimum and a maximum of equal height let the field stretch only in width, from 60
            // to 200.
            item->setMinSize({ 60, 22 });
            item->setMaxSize({ 200, 22 });
        } else {
            item->setAction(identifier.toLower() + "Action:");
            item->setTag(identifier.size());
        }
        return item;
    }
};

// A responder that records the actions reaching it in the order they were sent. The canPrint flag
// steers both results of validation: whether "printAction:" is enabled and which title
// "modeAction:" shows.
class Target : public platform::Responder {
public:
    std::vector<QString> sent;
    bool canPrint = false;
    int validations = 0;
    Target()
    {
        for (const char* action : { "modeAction:", "printAction:", "zoomAction:" })
            addAction(action, [this, action](QObject*) { sent.push_back(action); });
    }
    bool validateUserInterfaceItem(platform::ValidatedItem& item) override
    {
        ++validations;
        // The title is set through the item during validation, which is how a validation pass can
        // rename a button as well as enable it.
        if (item.action() == "modeAction:")
            item.setTitle(canPrint ? "Design" : "Preview");
        return item.action() != "printAction:" || canPrint;
    }
};

class ToolbarTest : public testing::Test {
protected:
    // The toolbars are locals of the test bodies and are gone by now, so none can save again after
    // the key is removed.
    void TearDown() override { platform::UserDefaults::standardUserDefaults().removeObjectForKey(key); }
    Delegate delegate;
    QWidget window;
    const QString key = "NSToolbar Configuration RBEditModeToolbarID2";
};

TEST_F(ToolbarTest, DefaultItemsThenTheSavedConfigurationSharedByIdentifier)
{
    {
        // The inner scope ends this toolbar before the next one is made, so the second can only
        // learn the arrangement from the saved configuration.
        Toolbar toolbar("RBEditModeToolbarID2", &window);
        toolbar.setAutosavesConfiguration(true);
        toolbar.setDelegate(&delegate);
        EXPECT_THAT(
            toolbar.itemIdentifiers(), ElementsAre("Mode", "NSToolbarSeparatorItem", "Print", "Search"));
        // Indexes count the separator too: "Mode" 0, separator 1, "Print" 2, "Search" 3.
        QWidget* search = toolbar.items()[3]->view();
        ASSERT_NE(search, nullptr);
        EXPECT_TRUE(toolbar.qToolBar()->isAncestorOf(search));
        // A view has its label under it, as a button has; a new label shows there.
        QLabel* caption = search->parentWidget()->findChild<QLabel*>();
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), "Search");
        toolbar.items()[3]->setLabel("Find");
        EXPECT_EQ(caption->text(), "Find");
        EXPECT_EQ(search->minimumSize(), QSize(60, 22));
        EXPECT_EQ(search->maximumSize(), QSize(200, 22));
        EXPECT_EQ(toolbar.actionForItem(0)->toolTip(), "Tip Mode");

        // "Gone" is not among the delegate's identifiers and is left out, while the order of the
        // other two is kept.
        toolbar.setItemIdentifiers({ "Zoom", "Gone", "Mode" });
        toolbar.setSizeMode(platform::ToolbarSizeMode::Small);
        EXPECT_THAT(toolbar.itemIdentifiers(), ElementsAre("Zoom", "Mode"));
    }
    QWidget other;
    Toolbar second("RBEditModeToolbarID2", &other);
    second.setAutosavesConfiguration(true);
    second.setDelegate(&delegate);
    EXPECT_THAT(second.itemIdentifiers(), ElementsAre("Zoom", "Mode"));
    EXPECT_EQ(second.sizeMode(), platform::ToolbarSizeMode::Small);
    // The size mode has to reach the Qt toolbar as well: Small means icons of 24 by 24.
    EXPECT_EQ(second.qToolBar()->iconSize(), QSize(24, 24));

    // Same identifier and same saved entry, but autosave stays off, so the two saved items are
    // ignored and the four defaults appear.
    Toolbar unsaved("RBEditModeToolbarID2", &other);
    unsaved.setDelegate(&delegate);
    EXPECT_EQ(unsaved.itemIdentifiers().size(), 4) << "without autosave the defaults";
}

TEST_F(ToolbarTest, ItemsAreValidatedOncePerWindowUpdateAndSendAlongTheChain)
{
    window.show();
    Toolbar toolbar("RBViewModeToolbarID1", &window);
    toolbar.setDelegate(&delegate);
    Target target;
    toolbar.setFirstResponderProvider([&] { return &target; });
    QAction* mode = toolbar.actionForItem(0);
    QAction* print = toolbar.actionForItem(2);

    // The notification's object is the window, which is how the toolbar tells its own window's
    // updates from others.
    platform::NotificationCenter::defaultCenter().postNotification(
        platform::WindowDidUpdateNotification, &window);
    EXPECT_FALSE(print->isEnabled());
    EXPECT_EQ(mode->text(), "Preview");
    // Of the four default items only "Mode" and "Print" carry an action, which makes two
    // validations per update.
    EXPECT_EQ(target.validations, 2) << "the view item has no action";

    target.canPrint = true;
    platform::NotificationCenter::defaultCenter().postNotification(
        platform::WindowDidUpdateNotification, &window);
    EXPECT_TRUE(print->isEnabled());
    EXPECT_EQ(mode->text(), "Design");
    // Triggering a disabled QAction does nothing, so this works only after the update above has
    // enabled it.
    print->trigger();
    EXPECT_THAT(target.sent, ElementsAre("printAction:"));

    QWidget elsewhere;
    platform::NotificationCenter::defaultCenter().postNotification(
        platform::WindowDidUpdateNotification, &elsewhere);
    // Two updates of the toolbar's own window with two validations each make 4; the third
    // notification adds none.
    EXPECT_EQ(target.validations, 4) << "another window's update is not this toolbar's";
}

} // namespace

namespace {

// Leaves out the separator and the view item, so indexes 0, 1 and 2 are "Mode", "Print" and
// "Zoom". "Print" is the one that cannot be selected.
class SelectingDelegate : public Delegate {
public:
    QStringList toolbarDefaultItemIdentifiers(Toolbar*) override { return { "Mode", "Print", "Zoom" }; }
    QStringList toolbarSelectableItemIdentifiers(Toolbar*) override { return { "Mode", "Zoom" }; }
};

} // namespace

TEST_F(ToolbarTest, SelectableItemsStaySelectedOneAtATime)
{
    SelectingDelegate selecting;
    Target target;
    Toolbar toolbar("LWCPWCToolbarIdentifier", &window);
    toolbar.setFirstResponderProvider([&] { return &target; });
    toolbar.setDelegate(&selecting);
    EXPECT_TRUE(toolbar.selectedItemIdentifier().isEmpty());

    // Selecting in code moves the selection without sending the item's action; triggering the item
    // below does both.
    toolbar.setSelectedItemIdentifier("Zoom");
    EXPECT_EQ(toolbar.selectedItemIdentifier(), "Zoom");
    EXPECT_TRUE(target.sent.empty());

    toolbar.actionForItem(0)->trigger();
    EXPECT_EQ(toolbar.selectedItemIdentifier(), "Mode");
    EXPECT_FALSE(toolbar.actionForItem(2)->isChecked());
    EXPECT_THAT(target.sent, ElementsAre("modeAction:"));
    // Clicking the selected item again keeps it selected.
    toolbar.actionForItem(0)->trigger();
    EXPECT_EQ(toolbar.selectedItemIdentifier(), "Mode");

    // A plain item sends its action and selects nothing.
    target.canPrint = true;
    toolbar.actionForItem(1)->trigger();
    EXPECT_FALSE(toolbar.actionForItem(1)->isCheckable());
    EXPECT_EQ(toolbar.selectedItemIdentifier(), "Mode");

    // Asking for an item that is not selectable clears the selection instead of keeping the old
    // one.
    toolbar.setSelectedItemIdentifier("Print");
    EXPECT_TRUE(toolbar.selectedItemIdentifier().isEmpty());
}

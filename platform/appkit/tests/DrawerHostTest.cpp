/*
 * Checks three window helpers that don't depend on each other: a host that shows one drawer at a
 * time, a bar of fixed height that lays out items, and the saving of a window's frame under a
 * name. The frame test goes through the shared standardUserDefaults, so it removes its key at the
 * end.
 */
#include "platform/appkit/DrawerHost.h"
#include "platform/appkit/BottomBar.h"
#include "platform/appkit/WindowFrameAutosave.h"
#include "platform/foundation/UserDefaults.h"

#include <gmock/gmock.h>

using platform::DrawerHost;
using testing::ElementsAre;

namespace {

TEST(DrawerHost, OneDrawerAtATimeAtItsOwnWidth)
{
    QWidget window;
    window.show();
    DrawerHost host(&window);
    std::vector<int> changes;
    host.setChangeHandler([&](int open) { changes.push_back(open); });
    auto* graphics = new QWidget;
    auto* fields = new QWidget;
    EXPECT_EQ(host.addDrawer(graphics, 211), 0);
    EXPECT_EQ(host.addDrawer(fields, 180), 1);
    EXPECT_FALSE(host.isVisible());

    host.openDrawer(0);
    EXPECT_TRUE(host.isVisible());
    EXPECT_EQ(host.width(), 211);
    host.toggleDrawer(1);
    EXPECT_EQ(host.openDrawerIndex(), 1);
    EXPECT_FALSE(graphics->isVisible());
    EXPECT_TRUE(fields->isVisible());
    EXPECT_EQ(host.width(), 180);
    host.setDrawerWidth(1, 250);
    EXPECT_EQ(host.width(), 250);
    host.toggleDrawer(1);
    // There is no drawer 7; the call must neither fail nor leave the host visible.
    host.openDrawer(7);
    EXPECT_EQ(host.openDrawerIndex(), -1);
    EXPECT_FALSE(host.isVisible());
    // The switch from drawer 0 to drawer 1 reports 1 straight after 0, so a handler sees no closed
    // state (-1) in between.
    EXPECT_THAT(changes, ElementsAre(0, 1, 1, -1));
}

TEST(BottomBar, FixedHeightWithItemsFromTheLeftAndAfterASpaceAtTheRight)
{
    QWidget window;
    window.resize(400, 300);
    auto* bar = new platform::BottomBar(&window);
    auto* zoom = new QWidget;
    auto* pages = new QWidget;
    zoom->setFixedSize(60, 18);
    pages->setFixedSize(80, 18);
    bar->addItem(zoom);
    bar->addFlexibleSpace();
    bar->addItem(pages);
    bar->setGeometry(0, 278, 400, 22);
    window.show();
    EXPECT_EQ(bar->height(), platform::BottomBar::defaultHeight);
    // Both margins must be under 20: pages is 80 wide in a bar of 400, so it can start at 320 at
    // most.
    EXPECT_LT(zoom->x(), 20);
    EXPECT_GT(pages->x(), 300);
}

TEST(WindowFrameAutosave, FramePutBackAndSavedAsTheWindowChanges)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    const QString key = platform::frameAutosaveKey("Inspector");
    {
        QWidget window;
        window.show(); // a hidden window hears of its moves only when shown
        EXPECT_FALSE(platform::setFrameAutosaveName(&window, "Inspector"));
        window.setGeometry(40, 60, 300, 200);
        EXPECT_EQ(defaults.stringForKey(key), "40 60 300 200");
    }
    QWidget again;
    EXPECT_TRUE(platform::setFrameAutosaveName(&again, "Inspector"));
    EXPECT_EQ(again.geometry(), QRect(40, 60, 300, 200));
    again.show();

    // The first text has a width of 3, the second no numbers and the third no height. Each is
    // refused as a whole, and the window keeps the geometry it had.
    for (const char* damaged : { "40 60 3 200", "a b c d", "1 2 3" }) {
        defaults.setObject(QString(damaged), key);
        QWidget window;
        window.setGeometry(1, 2, 100, 100);
        EXPECT_FALSE(platform::setFrameAutosaveName(&window, "Inspector")) << damaged;
        EXPECT_EQ(window.geometry(), QRect(1, 2, 100, 100));
    }
    platform::setFrameAutosaveName(&again, {});
    again.setGeometry(0, 0, 120, 120);
    // The stored text is still the last one from the loop; had the empty name not ended the
    // saving, it would now read "0 0 120 120".
    EXPECT_EQ(defaults.stringForKey(key), "1 2 3") << "no longer saved";
    defaults.removeObjectForKey(key);
}

} // namespace

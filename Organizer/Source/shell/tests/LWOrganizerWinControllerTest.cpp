// One organizer window on its own: new tabs follow the selected tab, the
// edited mark follows the selected tab only, and the tab settings move the
// tab bar, the bottom border and the toolbar baseline.
#include "DaymoraTestSupport.h"

#include "Organizer/Source/calendar/LWCalendarViewController.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "Organizer/Source/shell/LWPreferences.h"

#include <gtest/gtest.h>

namespace {

class LWOrganizerWinControllerTest : public testing::Test {
protected:
    // Settings are cleared and given their defaults before the window is made, so that the tab bar
    // and the selection of new tabs start from known values. The first tab is a separate step; a
    // new window has none.
    void SetUp() override
    {
        daymora_testing::useDaymoraResources();
        daymora_testing::emptySettingsDomain();
        LWPreferences::sharedPreferences().setupDefaultDefaults();
        window = std::make_unique<LWOrganizerWinController>();
        window->newTabAction();
    }
    void TearDown() override
    {
        window.reset();
        daymora_testing::emptySettingsDomain();
    }
    std::unique_ptr<LWOrganizerWinController> window;
};

TEST_F(LWOrganizerWinControllerTest, ANewTabTakesTheKindAndViewOfTheSelectedOne)
{
    window->activateContactListViewType();
    window->newTabAction();
    ASSERT_EQ(window->tabCount(), 2);
    EXPECT_EQ(window->selectedViewController()->viewType(), LWContactListViewType);
    // This turns the second tab into a calendar, and the third, opened from it, is one too. The
    // fourth is then made with the setting off, so the count grows to 4 while the third stays
    // selected.
    window->activateCalendarWeekViewType();
    window->newTabAction();
    auto* calendar = qobject_cast<LWCalendarViewController*>(window->selectedViewController());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->viewType(), LWCalendarWeekViewType);

    LWPreferences::sharedPreferences().setSelectNewTabsWhenCreated(false);
    QKTabViewItem* selected = window->selectedTabViewItem();
    window->newTabAction();
    EXPECT_EQ(window->tabCount(), 4);
    EXPECT_EQ(window->selectedTabViewItem(), selected) << "the selection stays";
    EXPECT_EQ(window->viewControllers().size(), 4);
    // Tabs and view controllers are kept in the same order: the tab at an index shows the view of
    // the controller at that index, the unselected new tab included.
    for (qsizetype i = 0; i < 4; ++i)
        EXPECT_EQ(window->tabViewItems().at(i)->view(), window->viewControllers().at(i)->view()) << i;
}

TEST_F(LWOrganizerWinControllerTest, AContactsTabAskingForAPersonInANewTabGetsOne)
{
    window->activateContactListViewType();
    auto* contacts = qobject_cast<LWContactViewController*>(window->selectedViewController());
    ASSERT_NE(contacts, nullptr);
    QKTabViewItem* first = window->selectedTabViewItem();
    // The signal is sent as the view controller would send it. Its last argument decides whether
    // the new tab is selected: false leaves the first tab selected, true moves the selection to
    // the new last tab.
    emit contacts->newTabRequestedForPerson(QString(), QString(), QStringLiteral("nobody"), false);
    ASSERT_EQ(window->tabCount(), 2);
    EXPECT_EQ(window->selectedTabViewItem(), first) << "opened behind";
    emit contacts->newTabRequestedForPerson(QString(), QString(), QStringLiteral("nobody"), true);
    ASSERT_EQ(window->tabCount(), 3);
    EXPECT_EQ(window->selectedTabViewItem(), window->tabViewItems().last());
    EXPECT_NE(qobject_cast<LWContactViewController*>(window->selectedViewController()), nullptr);
}

TEST_F(LWOrganizerWinControllerTest, TheEditedMarkFollowsTheSelectedTabOnly)
{
    window->newTabAction();
    LWOrganizerViewController* first = window->viewControllers().first();
    LWOrganizerViewController* second = window->viewControllers().last();
    ASSERT_EQ(window->selectedViewController(), second);
    // Two conditions must hold for the mark: the sender is the selected tab's controller and the
    // key is the expected one. The first two signals each miss one of them, the third meets both.
    emit first->editedStateChanged(LWSelectedPersonWasUpdatedKey, true);
    EXPECT_FALSE(window->window()->isWindowModified()) << "another tab's edit";
    emit second->editedStateChanged(QStringLiteral("somethingElse"), true);
    EXPECT_FALSE(window->window()->isWindowModified()) << "another key";
    emit second->editedStateChanged(LWSelectedPersonWasUpdatedKey, true);
    EXPECT_TRUE(window->window()->isWindowModified());
    // The first tab did send an edited signal earlier, yet the mark goes off. It is taken from the
    // tab's state on selection, not from signals remembered while the tab was in the background.
    window->selectTabViewItem(window->tabViewItems().first());
    EXPECT_FALSE(window->window()->isWindowModified()) << "the selected tab's own state";
}

TEST_F(LWOrganizerWinControllerTest, TabSettingsMoveTheBarTheBorderAndTheBaseline)
{
    LWPreferences& preferences = LWPreferences::sharedPreferences();
    // The bar shows if it is always wanted or there are at least two tabs. Its height is added to
    // the bottom border only when it shows at the bottom, and the baseline is missing only when it
    // shows at the top.
    const struct {
        bool atTop;
        bool alwaysShow;
        int tabs;
        bool barShown;
        bool withBarHeight;
        bool baseline;
    } cases[] = {
        { true, true, 1, true, false, false },
        { true, false, 1, false, false, true },
        { true, false, 2, true, false, false },
        { false, true, 1, true, true, true },
        { false, false, 1, false, false, true },
        { false, false, 2, true, true, true },
    };
    for (const auto& c : cases) {
        // The window is kept from row to row, so tabs are opened or closed to reach the count. The
        // settings are changed on a live window, which must follow at once.
        while (window->tabCount() < c.tabs)
            window->newTabAction();
        while (window->tabCount() > c.tabs)
            window->closeTabAction();
        preferences.setTabsLocatedAtTop(c.atTop);
        preferences.setAlwaysShowTabBar(c.alwaysShow);
        // The border is 33 without the bar. For a bottom bar with two tabs it is 33 plus the bar's
        // own height, which is asked of the tab view.
        const int expected = 33 + (c.withBarHeight ? window->tabView()->tabBarHeight() : 0);
        EXPECT_EQ(window->tabView()->tabViewType(), c.atTop ? QKTabView::TabsAtTop : QKTabView::TabsAtBottom);
        EXPECT_EQ(window->tabView()->calculateIsTabBarVisible(), c.barShown)
            << c.atTop << c.alwaysShow << c.tabs;
        EXPECT_EQ(window->bottomContentBorderThickness(), expected) << c.atTop << c.alwaysShow << c.tabs;
        EXPECT_EQ(window->toolbarDrawsBaseline(), c.baseline) << c.atTop << c.alwaysShow << c.tabs;
    }
}

TEST_F(LWOrganizerWinControllerTest, YearAndJournalViewsDisableTheSearch)
{
    for (qint32 type = 0; type < 8; ++type) {
        window->activateViewType(type);
        EXPECT_EQ(window->selectedViewController()->viewType(), type);
        EXPECT_EQ(window->isSearchFieldEnabled(),
            type != LWCalendarYearViewType && type != LWCalendarJournalViewType)
            << type;
    }
    // The loop ends on type 7, the journal view, so finding that same view here shows that the
    // unknown number was ignored.
    window->activateViewType(9999);
    EXPECT_EQ(window->selectedViewController()->viewType(), LWCalendarJournalViewType)
        << "an unknown type changes nothing";
}

} // namespace

// The tab-state store: states round-trip through a tab of a window, absent
// entries get their stated values, and a tab the window does not know is refused.
#include "DaymoraTestSupport.h"

#include "Organizer/Source/calendar/LWCalendarViewController.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Tabs are created through a real organizer window, their state is saved to a variant map, and
// that map is loaded into a second, newly created tab whose getters are then checked. Going
// through the window matters, because loadState throws for a tab that the window did not create.
// Other tests load hand-written maps to reach cases that saving would not produce, such as missing
// entries or a negative zoom. The window belongs to the fixture and is made anew for each test.
class LWPreferencesTabStatesTest : public testing::Test {
protected:
    void SetUp() override
    {
        daymora_testing::useDaymoraResources();
        window = std::make_unique<LWOrganizerWinController>();
    }
    LWCalendarViewController* calendarTab()
    {
        // Each call adds another tab to the window. The cast is unchecked and relies on this
        // creation method supplying a calendar view controller.
        return static_cast<LWCalendarViewController*>(window->createCalendarTabViewItem().viewController);
    }
    LWContactViewController* contactTab()
    {
        // Unchecked in the same way: it relies on a contact tab carrying a contact view
        // controller.
        return static_cast<LWContactViewController*>(window->createContactTabViewItem().viewController);
    }
    std::unique_ptr<LWOrganizerWinController> window;
};

TEST_F(LWPreferencesTabStatesTest, ACalendarTabComesBackAsItWasSaved)
{
    LWCalendarViewController* saved = calendarTab();
    saved->setViewType(LWCalendarMonthViewType);
    // The first number is the width of the calendar table and the second that of the event column,
    // as the two getters below show.
    saved->setCalendarTableWidth(210.5, 90.0);
    saved->selectCalendarTableItemWithUniqueID(QStringLiteral("cal-1"));
    saved->uncheckCalendarsWithUniqueIDs(QStringList { "cal-2", "cal-3" });
    saved->setNumberOfMiniCalendarsInMatrix(3);
    saved->setMultidayViewZoomFactor(1.5);
    saved->setScrollRectOfWeekView(QRectF(0, 120, 700, 400));
    saved->setDayViewHeight(812.5f);
    saved->setDayWeekMonthListViewsShowTasks(false);
    saved->setTaskSortOrder(2);
    // The date origin comes first, and the 6 after it is the week length read back at the end.
    saved->setSuperMonthViewDateOrigin({ QVariantMap { { "year", 2026 }, { "month", 3 } }, 6, true, 1.25f });
    const QVariantMap state = LWPreferences::saveStateOfCalendarViewController(saved);
    EXPECT_TRUE(state.value("ExpandedCalendarTableItems")
                    .toStringList()
                    .contains(QKLibraryManager::sharedManager().localLibrary()->persistentLibraryID()))
        << "the sidebar's expanded libraries";

    // A second tab rather than the saved one, so that the values found below can only have come
    // through the map.
    LWCalendarViewController* restored = calendarTab();
    LWPreferences::loadState(state, restored);
    EXPECT_EQ(restored->viewType(), LWCalendarMonthViewType);
    EXPECT_DOUBLE_EQ(restored->calendarTableWidth(), 210.5);
    EXPECT_DOUBLE_EQ(restored->eventColumnWidth(), 90.0);
    EXPECT_EQ(restored->uniqueIDOfSelectedCalendarTableItem().toString(), "cal-1");
    EXPECT_EQ(restored->uniqueIDsOfUncheckedCalendars().toStringList(), (QStringList { "cal-2", "cal-3" }));
    EXPECT_EQ(restored->numberOfMiniCalendarsInMatrix(), 3);
    EXPECT_DOUBLE_EQ(restored->multidayViewZoomFactor(), 1.5);
    EXPECT_EQ(restored->scrollRectOfWeekView(), QRectF(0, 120, 700, 400));
    EXPECT_FLOAT_EQ(restored->dayViewHeight(), 812.5f);
    EXPECT_FALSE(restored->dayWeekMonthListViewsShowTasks());
    EXPECT_EQ(restored->taskSortOrder(), 2);
    ASSERT_TRUE(restored->superMonthViewPlace().has_value());
    EXPECT_EQ(restored->superMonthViewPlace()->dateOrigin.value("year").toLongLong(), 2026);
    // Only part of the origin survives: the year comes back as 2026, while the saved month 3 is
    // replaced by the largest qint64, which marks it as undefined.
    EXPECT_EQ(restored->superMonthViewPlace()->dateOrigin.value("month").toLongLong(),
        std::numeric_limits<qint64>::max())
        << "the month of a restored origin is left undefined";
    EXPECT_EQ(restored->superMonthViewPlace()->weekLength, 6u);
}

TEST_F(LWPreferencesTabStatesTest, CalendarWidthsAndZoomFollowTheViewType)
{
    // Every state offers a table width of 250, and a new tab has 180 for the table, 120 for the
    // event column and a zoom of 1.0. An expected 180 or 120 therefore means that the stored width
    // was not applied. In the week view an event width of 0 holds back the table's 250 as well,
    // and the zoom of -2.0 is ignored.
    const struct {
        qint64 viewType;
        double eventWidth;
        double zoom;
        double expectedTable;
        double expectedEvent;
        double expectedZoom;
    } cases[] = {
        { LWCalendarWeekViewType, 0.0, -2.0, 180.0, 120.0, 1.0 }, // no event width: no widths
        { LWCalendarYearViewType, 75.0, 2.0, 250.0, 120.0, 2.0 }, // the table width only
        { LWCalendarDayViewType, 75.0, 0.5, 250.0, 75.0, 0.5 }, // both widths, no switch
        { LWCalendarJournalViewType, 75.0, 1.0, 180.0, 120.0, 1.0 }, // no width at all
    };
    for (const auto& c : cases) {
        // A new tab for each case, since widths applied by an earlier case would hide that a later
        // one applies none.
        LWCalendarViewController* tab = calendarTab();
        LWPreferences::loadState(
            { { "ViewType", c.viewType }, { "CalendarTableWidth", 250.0 },
                { "DayViewEventColumnWidth", c.eventWidth }, { "MultidayViewZoomFactor", c.zoom } },
            tab);
        EXPECT_EQ(tab->viewType(), c.viewType) << c.viewType;
        EXPECT_DOUBLE_EQ(tab->calendarTableWidth(), c.expectedTable) << c.viewType;
        EXPECT_DOUBLE_EQ(tab->eventColumnWidth(), c.expectedEvent) << c.viewType;
        EXPECT_DOUBLE_EQ(tab->multidayViewZoomFactor(), c.expectedZoom) << c.viewType;
    }
}

TEST_F(LWPreferencesTabStatesTest, AContactTabComesBackWithItsGroupOrLibrary)
{
    // Restored before its library loads, a tab keeps what it names for the library's rows.
    QKLibraryManager::sharedManager().localLibrary()->disconnect();
    LWContactViewController* saved = contactTab();
    saved->selectPeopleWithUniqueIDs(QStringList { "p1:QKPerson", "p2:QKPerson" });
    // The group is named by an identifier that ends in its entity name. The same state entry can
    // also name a library, as the hand-written state further down shows.
    saved->selectGroupWithUniqueID("g7:QKSmartGroup");
    saved->setWidthOfGroupListTable(150.0, 260.0);
    saved->setCollapsed(false);
    saved->setShowMaskForHistoryBlock(5);
    saved->setSearchCriteriaButDontActuallySearch(3);
    const QVariantMap state = LWPreferences::saveStateOfContactViewController(saved);
    EXPECT_EQ(state.value("SearchFieldCriteria").toLongLong(), 3)
        << "the window's toolbar has a search field";

    LWContactViewController* restored = contactTab();
    LWPreferences::loadState(state, restored);
    EXPECT_EQ(
        restored->uniqueIDsOfSelectedPeople().toStringList(), (QStringList { "p1:QKPerson", "p2:QKPerson" }));
    EXPECT_EQ(restored->uniqueIDOfSelectedGroup(), "g7:QKSmartGroup");
    EXPECT_DOUBLE_EQ(restored->widthOfPersonListTable(), 260.0);
    EXPECT_FALSE(restored->isCollapsed());
    EXPECT_EQ(restored->showMaskForHistoryBlock(), 5u);
    EXPECT_EQ(restored->searchCriteria(), 3);

    LWContactViewController* library = contactTab();
    // "library-42" arrives under the key that otherwise holds a group, yet it ends up as the
    // selected non-local library. The map has no entry for the collapsed flag, so the stated
    // default applies.
    LWPreferences::loadState({ { "ViewType", 0 }, { "IdOfLastSelectedGroup", "library-42" } }, library);
    EXPECT_EQ(library->selectedNonLocalLibraryID(), "library-42");
    EXPECT_TRUE(library->isCollapsed()) << "absent, the block view is collapsed";

    LWContactViewController* list = contactTab();
    list->showListView();
    // The group is selected while the list view is showing, so saving leaves it out and the
    // restored tab has no group.
    list->selectGroupWithUniqueID("g1:QKGroup");
    const QVariantMap listState = LWPreferences::saveStateOfContactViewController(list);
    EXPECT_FALSE(listState.contains("IdOfLastSelectedGroup")) << "only a card view keeps its group";
    LWContactViewController* listRestored = contactTab();
    LWPreferences::loadState(listState, listRestored);
    EXPECT_EQ(listRestored->viewType(), LWContactListViewType);
    EXPECT_TRUE(listRestored->uniqueIDOfSelectedGroup().isEmpty());
}

TEST_F(LWPreferencesTabStatesTest, AStateForATabTheWindowDoesNotKnowIsRefused)
{
    LWContactViewController stray;
    // Knowing its window is not enough: this controller was built directly, so the window has no
    // tab for it.
    stray.setWinController(window.get());
    EXPECT_THROW(LWPreferences::loadState({ { "ViewType", 1 } }, &stray), std::logic_error);
    // The map asked for view type 1. The tab still has the card view, so the refusal comes before
    // any value is set.
    EXPECT_EQ(stray.viewType(), LWContactCardViewType) << "nothing of the state is applied";
    // This one was never given a window controller, and it is refused with the same exception.
    LWCalendarViewController strayCalendar;
    EXPECT_THROW(LWPreferences::loadState({ { "ViewType", 3 } }, &strayCalendar), std::logic_error);
}

} // namespace

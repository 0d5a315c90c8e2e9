/*
 * Checks that one registration call gives a preferences window both calendar panes, with the
 * label, tool tip and icon of the first. It then selects the second pane by class name and reads
 * it back.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarPreferencePanes.h"

#include "frameworks/QKAppKit/QKPreferencePane.h"
#include "frameworks/QKAppKit/QKPreferencesWindowController.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/ImageResources.h"

#include <QAction>

#include <gtest/gtest.h>

TEST(LWCalendarPreferencePanes, TheWindowListsBothPanesWithTheirLabelsAndPictures)
{
    // The main bundle is set before the window is built, so that labels and pictures can be looked
    // up in the resources folder.
    platform::Bundle::setMainBundle(
        platform::Bundle::withPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../../resources")));
    QKPreferencesWindowController window(600);
    addCalendarPreferencePanes(window);
    ASSERT_EQ(window.paneCount(), 2);
    QAction* calendars = window.actionForPane(QStringLiteral("LWCalendarPreferencePane"));
    ASSERT_NE(calendars, nullptr);
    EXPECT_EQ(calendars->text(), QStringLiteral("Calendars"));
    EXPECT_EQ(calendars->toolTip(), QStringLiteral("Change calendar preferences"));
    EXPECT_FALSE(calendars->icon().isNull());
    // Selecting comes before the isLoaded check below, so that check covers a pane the window has
    // already switched to.
    EXPECT_TRUE(window.selectPaneNamed(QStringLiteral("LWCalendarDesktopWindowPreferencePane")));
    QKPreferencePane* desktop = window.paneNamed(QStringLiteral("LWCalendarDesktopWindowPreferencePane"));
    ASSERT_NE(desktop, nullptr);
    EXPECT_TRUE(desktop->isLoaded());
    EXPECT_EQ(desktop->mainNibName(), QStringLiteral("CalendarDesktopWindowPreferencePane"));
    EXPECT_FALSE(
        platform::ImageResources::sharedResources().imageNamed(QStringLiteral("DesktopWindowPane")).isNull());
}

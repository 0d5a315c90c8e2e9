/*
 * Checks how the settings of a calendar theme are carried over to the month and multiday grids.
 * Most of the work is done with a recording grid, which is passed to the same apply functions as a
 * real view and keeps the order and the values of the setter calls. A further test applies the
 * Print theme to real views, and the last covers loading the month background picture from a file,
 * including files that are broken, replaced or removed.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarThemeExtensions.h"

#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Stands in for both grids and writes down every setter call with its value.
class RecordingGrid {
public:
    // The list keeps the order of the calls, repeats included, while the hash keeps the latest
    // value for each setter name.
    QStringList calls;
    QHash<QString, QVariant> values;

// Generates a setter that logs its own name and stores a copy of its argument in a QVariant. The
// apply functions can accept this class only as a template argument, so a setter they use that is
// absent here, or takes an unsuitable type, fails to compile.
#define RECORD(name, type)                                                                                   \
    void name(type value)                                                                                    \
    {                                                                                                        \
        calls.append(QStringLiteral(#name));                                                                 \
        values.insert(QStringLiteral(#name), QVariant::fromValue(value));                                    \
    }
    // The setters of both views are gathered in this one class; each test's expected list tells
    // which of them belong to which view.
    RECORD(setBusinessDays, const QSet<int>&)
    RECORD(setEventTimeFormat, int)
    RECORD(setDayLocation, int)
    RECORD(setDrawsOnlyBusinessDays, bool)
    RECORD(setDrawsDayInYearNumbers, bool)
    RECORD(setDrawsWeekInYearNumbers, bool)
    RECORD(setDrawsWeekdayRegion, bool)
    RECORD(setBackgroundImage, const QImage&)
    RECORD(setShowSymbolsMask, int)
    RECORD(setDayOfMonthColor, const QColor&)
    RECORD(setDayOfMonthWithEventsColor, const QColor&)
    RECORD(setDayOutsideMonthColor, const QColor&)
    RECORD(setDayInYearNumbersColor, const QColor&)
    RECORD(setWeekInYearColor, const QColor&)
    RECORD(setGridColor, const QColor&)
    RECORD(setTitleRegionColor, const QColor&)
    RECORD(setWeekdayRegionColor, const QColor&)
    RECORD(setMonthInSuperMonthViewColor, const QColor&)
    RECORD(setDayTodayBackgroundColor, const QColor&)
    RECORD(setDaySelectedDayBackgroundColor, const QColor&)
    RECORD(setDayBusinessDayBackgroundColor, const QColor&)
    RECORD(setDayNonBusinessDayBackgroundColor, const QColor&)
    RECORD(setHorizontalGridStyle, int)
    RECORD(setVerticalGridStyle, int)
    RECORD(setGridHorizontalLineThickness, double)
    RECORD(setGridVerticalLineThickness, double)
    RECORD(setTitleRegionFont, const QFont&)
    RECORD(setWeekdayRegionFont, const QFont&)
    RECORD(setDayNumbersFont, const QFont&)
    RECORD(setMonthInSuperMonthViewFont, const QFont&)
    RECORD(setWeekInYearFont, const QFont&)
    RECORD(setEventCellFont, const QFont&)
    RECORD(setLeftDayMargin, double)
    RECORD(setRightDayMargin, double)
    RECORD(setTopDayMargin, double)
    RECORD(setBottomDayMargin, double)
    RECORD(setGridHorizontalGapInBrokenLineStyle, double)
    RECORD(setGridVerticalGapInBrokenLineStyle, double)
    RECORD(setDrawsLocationsOfEvents, bool)
    RECORD(setDrawsTasksOnlyOnDueDates, bool)
    RECORD(setNumberOfDays, int)
    RECORD(setDragIncrementInMinutes, int)
    RECORD(setSelectedDateColor, const QColor&)
    RECORD(setTodaysColor, const QColor&)
    RECORD(setDowntimeColor, const QColor&)
    RECORD(setUptimeColor, const QColor&)
    RECORD(setCurrentTimeColor, const QColor&)
#undef RECORD
    void setDayStartHour(int start, int end)
    {
        // This setter has two arguments and so does not fit the macro. They are stored together as
        // a list, start first.
        calls.append(QStringLiteral("setDayStartHour"));
        values.insert(QStringLiteral("setDayStartHour"), QVariantList { start, end });
    }
};

} // namespace

TEST(LWCalendarThemeExtensions, TheMonthViewGetsItsFortySettingsInOrder)
{
    // Four settings are changed and the others stay at their defaults, so the checks below cover
    // both stored and default values.
    LWCalendarTheme theme(QStringLiteral("T"));
    theme.setMonthTimeFormat(2);
    theme.setDayWeekMonthViewsShowAttendeeSymbols(false);
    theme.setMonthGridColor(platform::Color::redColor());
    theme.setMonthGridVerticalThickness(0.5);
    RecordingGrid grid;
    lwApplyMonthViewSettings(grid, theme);
    const QStringList expected { "setBusinessDays", "setEventTimeFormat", "setDayLocation",
        "setDrawsOnlyBusinessDays", "setDrawsDayInYearNumbers", "setDrawsWeekInYearNumbers",
        "setDrawsWeekdayRegion", "setBackgroundImage", "setShowSymbolsMask", "setDayOfMonthColor",
        "setDayOfMonthWithEventsColor", "setDayOutsideMonthColor", "setDayInYearNumbersColor",
        "setWeekInYearColor", "setGridColor", "setTitleRegionColor", "setWeekdayRegionColor",
        "setMonthInSuperMonthViewColor", "setDayTodayBackgroundColor", "setDaySelectedDayBackgroundColor",
        "setDayBusinessDayBackgroundColor", "setDayNonBusinessDayBackgroundColor", "setHorizontalGridStyle",
        "setVerticalGridStyle", "setGridHorizontalLineThickness", "setGridVerticalLineThickness",
        "setTitleRegionFont", "setWeekdayRegionFont", "setDayNumbersFont", "setMonthInSuperMonthViewFont",
        "setWeekInYearFont", "setEventCellFont", "setLeftDayMargin", "setRightDayMargin", "setTopDayMargin",
        "setBottomDayMargin", "setGridHorizontalGapInBrokenLineStyle", "setGridVerticalGapInBrokenLineStyle",
        "setDrawsLocationsOfEvents", "setDrawsTasksOnlyOnDueDates" };
    // The whole list is compared, so a call that is added, dropped, repeated or moved makes the
    // test fail. A new setting needs its name at the right place in the list.
    EXPECT_EQ(grid.calls, expected);
    EXPECT_EQ(grid.values.value("setEventTimeFormat").toInt(), 2);
    // With all symbols shown the mask is 15. Attendee symbols account for 2, so switching them off
    // leaves 13.
    EXPECT_EQ(grid.values.value("setShowSymbolsMask").toInt(), 13);
    EXPECT_EQ(grid.values.value("setGridColor").value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(grid.values.value("setGridVerticalLineThickness").toDouble(), 0.5);
    // Weekdays count from Sunday as 1, so the default set 2 to 6 means Monday to Friday.
    EXPECT_EQ(grid.values.value("setBusinessDays").value<QSet<int>>(), (QSet<int> { 2, 3, 4, 5, 6 }));
    // The theme has no picture, yet the setter is still called, with a null image.
    EXPECT_TRUE(grid.values.value("setBackgroundImage").value<QImage>().isNull());
}

TEST(LWCalendarThemeExtensions, TheMultidayViewGetsItsFourteenSettingsInOrder)
{
    LWCalendarTheme theme(QStringLiteral("T"));
    theme.setHourOfDayStart(7);
    theme.setNumberOfDaysInWeek(5);
    theme.setDrawsLocationsInEvents(true);
    RecordingGrid grid;
    lwApplyMultidayViewSettings(grid, theme);
    const QStringList expected { "setDayStartHour", "setNumberOfDays", "setBusinessDays",
        "setDragIncrementInMinutes", "setShowSymbolsMask", "setSelectedDateColor", "setTodaysColor",
        "setDowntimeColor", "setUptimeColor", "setGridColor", "setCurrentTimeColor", "setEventCellFont",
        "setDrawsLocationsOfEvents", "setDrawsTasksOnlyOnDueDates" };
    EXPECT_EQ(grid.calls, expected);
    // The start was set to 7 above; the end was not set and comes from the theme's default of 18.
    EXPECT_EQ(grid.values.value("setDayStartHour"), (QVariantList { 7, 18 }));
    EXPECT_EQ(grid.values.value("setNumberOfDays").toInt(), 5);
    EXPECT_TRUE(grid.values.value("setDrawsLocationsOfEvents").toBool());
    // Working hours have a fully transparent default colour, and the alpha value has to survive
    // the conversion to QColor.
    EXPECT_EQ(grid.values.value("setUptimeColor").value<QColor>().alpha(), 0);
}

TEST(LWCalendarThemeExtensions, TheRealMonthViewTakesThePrintTheme)
{
    LWCalendarTheme print(QStringLiteral("Print"));
    // The reset fills in the special print settings because the theme is named exactly "Print".
    // The checks on the view below (thickness 0.5, black weekday titles, title size 32) all come
    // from that set.
    print.resetToDefaults();
    QKMonthView view;
    applySettingsFromTheme(view, print);
    EXPECT_EQ(view.look().horizontalThickness, 0.5);
    EXPECT_EQ(view.look().weekdayRegion, QColor(Qt::black));
    EXPECT_EQ(view.look().titleRegionFont.pointSizeF(), 32);
    // For the multiday view the test only requires that the same theme can be applied; no values
    // are compared.
    QKMultidayView multiday;
    applySettingsFromTheme(multiday, print);
}

TEST(LWCalendarThemeExtensions, AnUnreadablePictureIsNone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("layers.psd"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("8BPS\x00\x01 not really a picture");
    file.close();
    // A file that exists but cannot be read as a picture gives a null image, just as an empty
    // address does.
    EXPECT_TRUE(lwMonthBackgroundImage(QUrl::fromLocalFile(path)).isNull());
    EXPECT_TRUE(lwMonthBackgroundImage({}).isNull());

    const QString png = dir.filePath(QStringLiteral("month.png"));
    QImage pixels(4, 3, QImage::Format_ARGB32);
    pixels.fill(Qt::blue);
    ASSERT_TRUE(pixels.save(png));
    // The sizes serve as the marker: 4 by 3 for the first picture, 8 by 6 for its replacement at
    // the same path. An image kept from the first read would show the wrong size.
    EXPECT_EQ(lwMonthBackgroundImage(QUrl::fromLocalFile(png)).size(), QSize(4, 3));
    // A picture replaced under the same name is read again.
    QImage larger(8, 6, QImage::Format_ARGB32);
    larger.fill(Qt::red);
    ASSERT_TRUE(larger.save(png));
    EXPECT_EQ(lwMonthBackgroundImage(QUrl::fromLocalFile(png)).size(), QSize(8, 6));
    ASSERT_TRUE(QFile::remove(png));
    // Once the file is gone the result is null again, even though the same path was loaded twice
    // before.
    EXPECT_TRUE(lwMonthBackgroundImage(QUrl::fromLocalFile(png)).isNull());
}

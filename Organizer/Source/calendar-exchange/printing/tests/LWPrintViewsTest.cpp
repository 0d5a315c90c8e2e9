/*
 * Sets a range of months, weeks, days or years on a print view, then walks its pages by hand or
 * prints them to a PDF, and checks what comes out. Page counts, dates and refused input are read
 * from the view itself; titles, page sizes and colours are read back from the PDF. The tests share
 * one fixture, which gives each test a fresh library and the US locale. The three aliases of it
 * only sort the tests into suites. Several tests also check that a view is back on its first page
 * once the job is over.
 */
#include "Organizer/Source/calendar-exchange/printing/LWMonthPrintView.h"
#include "Organizer/Source/calendar-exchange/printing/LWWeekPrintView.h"
#include "Organizer/Source/calendar-exchange/printing/LWYearPrintView.h"
#include "Organizer/Source/calendar-exchange/printing/tests/PrintFixture.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"

#include <stdexcept>

namespace {

// Noon in local time lies twelve hours from either midnight, so a small shift of the clock cannot
// move a sample date to the next or previous day.
QDateTime localNoon(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0));
}

} // namespace

using MonthPrintView = PrintFixture;

// The range is a first month and a count, and it may run past December. With { 11, 3 } the third
// page is month 13 of 2024, which has to come out as January 2025.
TEST_F(MonthPrintView, MonthRangeRunsIntoTheNextYearOnePagePerMonth)
{
    LWMonthPrintView view(QRectF(0, 0, 842, 595));
    view.setEra(1, 2024, { 11, 3 });
    const auto document = print(view, a4(platform::PaperOrientation::Landscape));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 3);
    const QStringList titles { "November 2024", "December 2024", "January 2025" };
    for (int i = 0; i < 3; ++i) {
        const QSizeF size = document->page(i)->pageSizeF();
        // A4 is 297 by 210 mm, about 841.9 by 595.3 points, so whole numbers need a tolerance of
        // one point.
        EXPECT_NEAR(size.width(), 842, 1);
        EXPECT_NEAR(size.height(), 595, 1);
        EXPECT_TRUE(pageText(*document, i).contains(titles[i])) << pageText(*document, i).toStdString();
    }
    EXPECT_EQ(document->info(QStringLiteral("Title")), QStringLiteral("Daymora Month"));
    // The job over, the view shows its first month again.
    EXPECT_EQ(view.monthView()->eraYearMonthWeek().month, 11);
}

// Walks the pages through beginPage without printing, so each page's rows and first date can be
// read from the view.
TEST_F(MonthPrintView, SuperMonthPagesHoldAtMostSixWeeksAndShowEveryWeekOnce)
{
    struct Case {
        quint64 length;
        int pages;
        QList<int> weeksPerPage;
    };
    // The length counts the weeks after the first one, so n gives n + 1 rows in all. Length 5
    // fills one page with 6 rows, 6 puts the seventh on a second page, and 11 gives 12 rows as 6 +
    // 5 + 1, the second page being full at five.
    const Case cases[] = {
        { 0, 1, { 1 } },
        { 5, 1, { 6 } },
        { 6, 2, { 6, 1 } },
        { 10, 2, { 6, 5 } },
        { 11, 3, { 6, 5, 1 } },
    };
    for (const Case& c : cases) {
        LWMonthPrintView view(QRectF(0, 0, 842, 595));
        view.setEraWeekRange(1, 2024, { 10, c.length });
        ASSERT_EQ(view.pageCount(), c.pages) << c.length;
        // Read before any beginPage: the view must already show its first page once the range is
        // set.
        QDate expectedFirst = view.monthView()->dateAtRow(0, 0).date();
        for (int page = 0; page < c.pages; ++page) {
            view.beginPage(page);
            EXPECT_EQ(view.monthView()->numberOfRows(), c.weeksPerPage[page]) << c.length << " page " << page;
            EXPECT_EQ(view.monthView()->dateAtRow(0, 0).date(), expectedFirst)
                << c.length << " page " << page;
            // The next page has to start right where this one stops. After 6 rows that is 42 days
            // later, so both a skipped week and a week shown twice fail the check above.
            expectedFirst = expectedFirst.addDays(7 * view.monthView()->numberOfRows());
        }
        view.endDocument();
        // endDocument must bring back the row count of the first page, whatever page was begun
        // last.
        EXPECT_EQ(view.monthView()->numberOfRows(), c.weeksPerPage[0]);
    }
}

// The header takes 140 points with everything on, at least 91 with the mini months but no legend,
// and less than 91 with neither, though never nothing, as the title stays.
TEST_F(MonthPrintView, HeaderHeightFollowsTheLegendAndTheMiniMonths)
{
    LWMonthPrintView view(QRectF(0, 0, 842, 595));
    EXPECT_EQ(view.headerHeight(), 140);
    view.setShowLegend(false);
    EXPECT_GE(view.headerHeight(), 91);
    // The grid gets what the header leaves, cut down to whole units because a widget's geometry is
    // integer. A header of 91 would leave 504 of the 595.
    EXPECT_EQ(view.monthView()->geometry().height(), int(595 - view.headerHeight()));
    view.setShowMiniMonths(false);
    EXPECT_LT(view.headerHeight(), 91);
    EXPECT_GT(view.headerHeight(), 0);
    EXPECT_TRUE(view.miniMonthStrip().isEmpty());
}

// Thirty calendars are more than the legend has room for, so its last line has to count the ones
// it does not name.
TEST_F(MonthPrintView, LegendListsEveryCalendarOnceCountingTheRestInItsLastLine)
{
    QList<QKDMCalendarRef> calendars;
    for (int i = 0; i < 30; ++i)
        calendars.append(addCalendar(QStringLiteral("Calendar %1").arg(i)));
    LWMonthPrintView view(QRectF(0, 0, 842, 595));
    view.setQKDMCalendarsToDisplay(calendars);
    const QList<LWCalendarPrintView::LegendLine> lines = view.legendLines(595 - 40);
    ASSERT_FALSE(lines.isEmpty());
    int named = 0;
    int more = 0;
    for (const auto& line : lines) {
        if (line.text.startsWith(QStringLiteral("and "))) {
            // The number is the second word of "and N more…". If it cannot be read, more stays 0
            // and the check after the loop fails.
            more = line.text.split(u' ').value(1).toInt();
            EXPECT_TRUE(line.text.endsWith(QStringLiteral("more\u2026"))) << line.text.toStdString();
        } else {
            // The running count is also the number expected in the name, so a calendar that is
            // skipped, repeated or out of order fails here.
            EXPECT_EQ(line.text, QStringLiteral("\u2022 Calendar %1").arg(named));
            ++named;
        }
    }
    EXPECT_GT(more, 0);
    EXPECT_EQ(named + more, 30);
    // No line runs into the grid or the mini months.
    const QRectF strip = view.miniMonthStrip();
    for (const auto& line : lines) {
        // These frames are measured upwards from the bottom of the page: the header of 140 spans
        // 455 to 595, and a line's lower edge may not go below 455. The 0.01 absorbs rounding.
        EXPECT_GE(line.frame.bottom() - line.frame.height(), 595 - 140 - 0.01);
        EXPECT_FALSE(line.frame.intersects(strip));
    }
}

// Checks the choice of calendars twice, first in the list of events the view would draw and then
// in the text of the printed page.
TEST_F(MonthPrintView, EventsOfTheChosenCalendarsOnlyAndNoneWithTheirBoxOff)
{
    const QKDMCalendarRef work = addCalendar(QStringLiteral("Work"));
    const QKDMCalendarRef home = addCalendar(QStringLiteral("Home"));
    addEvent(work, QStringLiteral("Review"), localNoon(2024, 11, 5));
    addEvent(home, QStringLiteral("Dinner"), localNoon(2024, 11, 6));
    LWMonthPrintView view(QRectF(0, 0, 842, 595));
    view.setQKDMCalendarsToDisplay({ work });
    const QDateTime start(QDate(2024, 11, 1), QTime(0, 0));
    const QDateTime end(QDate(2024, 12, 1), QTime(0, 0));
    const QKRecordList events = view.eventsInRange(start, end);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(qkRecordCast<QKCalendarActivity>(events.first())->summary(), QStringLiteral("Review"));
    // Turning events off must empty the query itself, even though the chosen calendar still has
    // one in the range.
    view.setShowEvents(false);
    EXPECT_TRUE(view.eventsInRange(start, end).isEmpty());

    // Events go back on before printing, otherwise the page could not contain the summary looked
    // for below.
    view.setShowEvents(true);
    view.setEra(1, 2024, { 11, 1 });
    const auto document = print(view, a4(platform::PaperOrientation::Landscape));
    ASSERT_TRUE(document);
    const QString text = pageText(*document, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("Review"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Dinner")));
    // No event is called Work, so this text comes from the calendar's name in the legend.
    EXPECT_TRUE(text.contains(QStringLiteral("Work")));
}

// Compares the title at widths of 400, 60 and 1. These views are never printed, so they keep the
// frames they were made with.
TEST_F(MonthPrintView, TooWideTitleShrinksToOneLine)
{
    LWMonthPrintView view(QRectF(0, 0, 400, 300));
    view.setShowMiniMonths(false);
    const LWCalendarPrintView::Title wide = view.fittedTitle();
    LWMonthPrintView narrow(QRectF(0, 0, 60, 300));
    narrow.setShowMiniMonths(false);
    const LWCalendarPrintView::Title shrunk = narrow.fittedTitle();
    EXPECT_LT(shrunk.font.pointSizeF(), wide.font.pointSizeF());
    EXPECT_GE(shrunk.font.pointSizeF(), 1);
    // Nothing fits in no width: the title stops at one point.
    LWMonthPrintView none(QRectF(0, 0, 1, 300));
    none.setShowMiniMonths(false);
    EXPECT_EQ(none.fittedTitle().font.pointSizeF(), 1);
}

using WeekPrintView = PrintFixture;

// A date with a count selects day mode. Starting on March 30 makes the three pages cross a month's
// end, so the last title must read April 1.
TEST_F(WeekPrintView, DayModePrintsOneDayPerPageAndComesBackToTheFirst)
{
    LWWeekPrintView view(QRectF(0, 0, 595, 842));
    view.setDate(localNoon(2024, 3, 30), 3);
    EXPECT_TRUE(view.isDayMode());
    const auto document = print(view, a4(platform::PaperOrientation::Portrait));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 3);
    const QStringList titles { "March 30, 2024", "March 31, 2024", "April 1, 2024" };
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pageText(*document, i).contains(titles[i])) << pageText(*document, i).toStdString();
    EXPECT_EQ(document->info(QStringLiteral("Title")), QStringLiteral("Daymora Day"));
    EXPECT_EQ(view.weekView()->startDate().date(), QDate(2024, 3, 30));
}

TEST_F(WeekPrintView, WeekModeRunsIntoTheNextYearStartingOnTheStoredWeekday)
{
    LWWeekPrintView view(QRectF(0, 0, 842, 595));
    // Weeks 52, 53 and 54 of 2024 in the US count, each from a Monday.
    view.setEra(1, 2024, { 52, 3 }, 2);
    EXPECT_FALSE(view.isDayMode());
    ASSERT_EQ(view.pageCount(), 3);
    QList<QDate> starts;
    for (int page = 0; page < 3; ++page) {
        view.beginPage(page);
        starts.append(view.weekView()->startDate().date());
    }
    // The weekday handed to setEra is 2 for Monday, whereas Qt::Monday is 1; the two counts must
    // not be mixed.
    EXPECT_EQ(starts[0].dayOfWeek(), Qt::Monday);
    EXPECT_EQ(starts[1], starts[0].addDays(7));
    EXPECT_EQ(starts[2], starts[0].addDays(14));
    // The Mondays are December 23 and 30, 2024 and January 6, 2025, so week 54 of 2024 lies wholly
    // in the next year.
    EXPECT_EQ(starts[2].year(), 2025);
    view.endDocument();
    EXPECT_EQ(view.weekView()->startDate().date(), starts[0]);
    EXPECT_EQ(view.printJobTitle(), QStringLiteral("Daymora Week"));
}

// A count of zero days, a week number of zero and a count of zero weeks must each throw before
// anything is stored, so the two days from May 1 still stand afterwards.
TEST_F(WeekPrintView, BadCountsAreRefusedAndChangeNothing)
{
    LWWeekPrintView view(QRectF(0, 0, 842, 595));
    view.setDate(localNoon(2024, 5, 1), 2);
    EXPECT_THROW(view.setDate(localNoon(2024, 6, 1), 0), std::invalid_argument);
    EXPECT_THROW(view.setEra(1, 2024, { 0, 1 }, 1), std::invalid_argument);
    EXPECT_THROW(view.setEra(1, 2024, { 3, 0 }, 1), std::invalid_argument);
    EXPECT_EQ(view.pageCount(), 2);
    EXPECT_EQ(view.weekView()->startDate().date(), QDate(2024, 5, 1));
}

using YearPrintView = PrintFixture;

TEST_F(YearPrintView, YearsFromTheFirstDayOfTheDatesYearOnePagePerYear)
{
    LWYearPrintView view(QRectF(0, 0, 842, 595));
    view.setDateWithStartingYear(localNoon(2025, 7, 14), 2);
    EXPECT_EQ(view.dateWithStartingYear().date(), QDate(2025, 1, 1));
    // Cell (0, 0) is the first month and cell (2, 3) the twelfth, so this checks the far end of
    // the year's grid.
    EXPECT_EQ(view.cellDate(2, 3).date(), QDate(2025, 12, 1));
    const auto document = print(view, a4(platform::PaperOrientation::Landscape));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 2);
    EXPECT_TRUE(pageText(*document, 0).contains(QStringLiteral("2025")));
    EXPECT_TRUE(pageText(*document, 1).contains(QStringLiteral("2026")));
    EXPECT_EQ(document->info(QStringLiteral("Title")), QStringLiteral("Daymora Year"));
    // After the second page, for 2026, the cells must count from 2025 again.
    EXPECT_EQ(view.cellDate(0, 0).date(), QDate(2025, 1, 1));
    // An invalid date, a count of zero years and a null calendar are each refused with an
    // exception.
    EXPECT_THROW(view.setDateWithStartingYear(QDateTime(), 1), std::invalid_argument);
    EXPECT_THROW(view.setDateWithStartingYear(localNoon(2025, 1, 1), 0), std::invalid_argument);
    EXPECT_THROW(view.setCalendar(nullptr), std::invalid_argument);
}

// The calendar is changed after the date is set, so the first year has to be worked out anew. July
// 14, 2025 falls in the Hebrew year 5785, whose first day lies in the autumn of 2024.
TEST_F(YearPrintView, AnotherCalendarRecountsTheFirstYear)
{
    LWYearPrintView view(QRectF(0, 0, 842, 595));
    view.setDateWithStartingYear(localNoon(2025, 7, 14), 1);
    view.setCalendar(calendarWithCalendarIdentifier(QStringLiteral("hebrew")));
    // 1 Tishri 5785 fell on October 3, 2024.
    EXPECT_EQ(view.cellDate(0, 0).date(), QDate(2024, 10, 3));
    EXPECT_TRUE(view.titleText().contains(QStringLiteral("5785"))) << view.titleText().toStdString();
}

TEST_F(MonthPrintView, TheFirstWeekRowIsDrawnWithItsEvents)
{
    const QKDMCalendarRef work = addCalendar(QStringLiteral("Work"), QStringLiteral("#0000ff"));
    // 600 minutes from noon end at 22:00, so the event stays within November 1 and its cell in the
    // first row.
    addEvent(work, QStringLiteral("Kick-off"), localNoon(2024, 11, 1), 600);
    LWMonthPrintView view(QRectF(0, 0, 842, 595));
    view.setQKDMCalendarsToDisplay({ work });
    view.setEra(1, 2024, { 11, 1 });
    const auto document = print(view, a4(platform::PaperOrientation::Landscape));
    ASSERT_TRUE(document);
    // At 72 dots per inch one pixel is one point, so the layout's measures serve directly as pixel
    // positions.
    const QImage page = document->page(0)->renderToImage(72, 72);
    // The grid's first row lies right below the header; November 1, 2024 is a Friday.
    const QRect firstRow(0, 140, 842, 95);
    int bluish = 0;
    for (int y = firstRow.top(); y < firstRow.bottom(); ++y)
        for (int x = firstRow.left(); x < firstRow.right(); ++x) {
            const QColor color = page.pixelColor(x, y);
            // Accepts pure blue and its stronger tints. White fails on red (255), black on blue
            // (0), and greys on the difference, which is about 0.
            if (color.blue() > 150 && color.red() < 150 && color.blue() - color.red() > 60)
                ++bluish;
        }
    EXPECT_GT(bluish, 20) << "the event's cell in the first week row";
}

/*
 * Checks the small month calendar from its measurements to its drawing and mouse handling. The
 * cell divides a frame into rows and columns, and the same geometry places the numbers, maps
 * points to dates and paints the days. Most tests use one standard frame, a calendar whose weeks
 * start on Sunday and a date in May 2024, so positions can be worked out by hand.
 */
#include "Organizer/Source/calendar/LWMiniCalendarView.h"

#include "testing/MouseGestures.h"

#include <QImage>
#include <QPainter>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <unicode/gregocal.h>

namespace {

// The first weekday is set explicitly, so the expected columns do not rest on the locale's data.
std::shared_ptr<icu::Calendar> sundayFirstCalendar()
{
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_shared<icu::GregorianCalendar>(icu::Locale("en_US"), status);
    calendar->setFirstDayOfWeek(UCAL_SUNDAY);
    return calendar;
}

QDateTime localNoon(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(12, 0), QTimeZone::systemTimeZone());
}

const QRectF standardFrame(0, 0, 120, 152);

} // namespace

// The seven columns share the frame's width less both insets and a further 10 points: 120 - 10 -
// 10 = 100, and for the wide frame 240 - 70 - 10 = 160. With week numbers, eight columns share the
// same 100 points, 12.5 each.
TEST(LWMiniCalendarCell, Geometry)
{
    LWMiniCalendarCell cell;
    EXPECT_DOUBLE_EQ(cell.horizontalInsetPixelsForFrame(standardFrame), 5);
    EXPECT_DOUBLE_EQ(cell.unitSizeInRect(standardFrame).width(), 100.0 / 7);
    EXPECT_DOUBLE_EQ(cell.unitSizeInRect(standardFrame).height(), 16);
    const QRectF wide(0, 0, 240, 152);
    EXPECT_DOUBLE_EQ(cell.horizontalInsetPixelsForFrame(wide), 35);
    EXPECT_DOUBLE_EQ(cell.unitSizeInRect(wide).width() * 7, 160);
    cell.setDrawsWeekInYearNumbers(true);
    EXPECT_EQ(cell.numberOfColumns(), 8);
    EXPECT_DOUBLE_EQ(cell.unitSizeInRect(standardFrame).width(), 12.5);
    // Row bottoms lie 5, 23, ... 131 points above the frame's bottom; the title ends 5 below the top.
    for (int r = 0; r <= 7; ++r)
        EXPECT_DOUBLE_EQ(cell.frameForRow(r, standardFrame).bottom(), 152 - 5 - 18 * r);
    EXPECT_DOUBLE_EQ(cell.frameForRow(7, standardFrame).top(), 5);
    EXPECT_EQ(LWMiniCalendarCell::cellSize(), QSizeF(120, 152));
}

TEST(LWMiniCalendarCell, WeekdayNamesFitTheirPlaces)
{
    LWMiniCalendarCell cell;
    cell.setCalendar(sundayFirstCalendar());
    for (const bool weekNumbers : { false, true }) {
        cell.setDrawsWeekInYearNumbers(weekNumbers);
        for (const bool printing : { false, true }) {
            const QFontMetricsF metrics(LWMiniCalendarCell::weekdayFont(printing));
            const QStringList names = cell.weekdayNamesForFrame(standardFrame, printing);
            // The week number column gets no name, so there are seven even when the cell has eight
            // columns.
            ASSERT_EQ(names.size(), 7);
            for (const QString& name : names) {
                EXPECT_FALSE(name.isEmpty());
                // A point clear of each neighbour.
                EXPECT_LE(metrics.horizontalAdvance(name), cell.unitSizeInRect(standardFrame).width() - 2)
                    << name.toStdString() << (weekNumbers ? " with week numbers" : "");
            }
        }
    }
}

// placeNumbers gives the places row by row, seven to a row. A positive number is a day of the
// month, a negative one a day of a neighbouring month, and 0 an empty place. The second argument
// is the length of the month before: 30 for April, so the places before 1 May count up to -30.
TEST(LWMiniCalendarCell, NeighbouringMonthDays)
{
    auto calendar = sundayFirstCalendar();
    // May 2024 from Sunday: 28-30 April, then 1 June in the last row.
    auto numbers
        = LWMiniCalendarCell::placeNumbers(layoutOfMonthForDate(*calendar, localNoon(2024, 5, 15)), 30);
    EXPECT_EQ(numbers[0], -28);
    EXPECT_EQ(numbers[1], -29);
    EXPECT_EQ(numbers[2], -30);
    EXPECT_EQ(numbers[3], 1);
    // 1 May 2024 is a Wednesday at index 3, so the 31st is at 3 + 30 = 33, the sixth place of the
    // fifth row.
    EXPECT_EQ(numbers[4 * 7 + 5], 31);
    EXPECT_EQ(numbers[4 * 7 + 6], -1);
    EXPECT_EQ(numbers[5 * 7], 0); // the sixth row stays empty
    // February 2015 fills four rows exactly and shows no March days.
    numbers = LWMiniCalendarCell::placeNumbers(layoutOfMonthForDate(*calendar, localNoon(2015, 2, 10)), 31);
    EXPECT_EQ(numbers[0], 1);
    EXPECT_EQ(numbers[27], 28);
    for (int i = 28; i < 42; ++i)
        EXPECT_EQ(numbers[i], 0) << i;
}

TEST(LWMiniCalendarCell, ClicksMapToTheirDays)
{
    LWMiniCalendarView view;
    // The size equals standardFrame, so points worked out from that frame are also widget
    // coordinates.
    view.resize(120, 152);
    view.setCalendar(sundayFirstCalendar());
    view.setDateValue(localNoon(2024, 5, 15));
    // Cleared first, so that the check after the click shows the click itself turned the state on.
    view.cell().setState(false);
    int actions = 0;
    QWidget* sender = nullptr;
    view.setAction([&](QWidget* from) {
        ++actions;
        sender = from;
    });
    const LWMiniCalendarCell& cell = view.cell();
    const double u = cell.unitSizeInRect(standardFrame).width();
    // Week rows are counted here from the top, while the cell counts from the bottom: the first
    // week is row 5 and the second row 4. The 5 added to the band's left edge is the margin before
    // the first column.
    const auto placeCenter = [&](int gridRow, int column) {
        const QRectF band = cell.frameForRow(5 - gridRow, standardFrame);
        return QPointF(band.left() + 5 + column * u + u / 2, band.center().y());
    };
    // Thursday of the second week: 9 May.
    testing_support::click(&view, placeCenter(1, 4));
    EXPECT_EQ(view.dateValue().date(), QDate(2024, 5, 9));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(sender, &view);
    EXPECT_TRUE(cell.state());
    // A grey April day and the title leave the date, but still act.
    testing_support::click(&view, placeCenter(0, 1));
    EXPECT_EQ(view.dateValue().date(), QDate(2024, 5, 9));
    testing_support::click(&view, QPointF(60, 10));
    EXPECT_EQ(view.dateValue().date(), QDate(2024, 5, 9));
    EXPECT_EQ(actions, 3);
    // A drag follows the mouse, acting on every step.
    testing_support::drag(&view, { placeCenter(2, 0), placeCenter(2, 1), placeCenter(2, 2) });
    // The three points are 12, 13 and 14 May. The last one stays as the date, and three more
    // actions bring the count from 3 to 6.
    EXPECT_EQ(view.dateValue().date(), QDate(2024, 5, 14));
    EXPECT_EQ(actions, 6);
    // A disabled control does nothing.
    view.setEnabled(false);
    testing_support::click(&view, placeCenter(3, 3));
    EXPECT_EQ(actions, 6);
}

TEST(LWMiniCalendarCell, TheWeekNumberColumnGivesNoDate)
{
    LWMiniCalendarCell cell;
    cell.setCalendar(sundayFirstCalendar());
    cell.setDateValue(localNoon(2024, 5, 15));
    cell.setDrawsWeekInYearNumbers(true);
    const QRectF band = cell.frameForRow(4, standardFrame);
    // With columns 12.5 wide after a margin of 5, a point 7 from the band's edge falls in column
    // 0, the week number. The later point, at 5 + 12.5 + 6.25 = 23.75, falls in column 1, which
    // holds Sunday 5 May.
    EXPECT_EQ(cell.columnWithPoint(QPointF(band.left() + 7, band.center().y()), standardFrame), 0);
    EXPECT_FALSE(cell.dateAtPoint(QPointF(band.left() + 7, band.center().y()), standardFrame).isValid());
    const double u = cell.unitSizeInRect(standardFrame).width();
    EXPECT_EQ(cell.dateAtPoint(QPointF(band.left() + 5 + u + u / 2, band.center().y()), standardFrame).date(),
        QDate(2024, 5, 5));
}

TEST(LWMiniCalendarCell, DrawsNeighbouringDaysGrey)
{
    LWMiniCalendarCell cell;
    cell.setCalendar(sundayFirstCalendar());
    cell.setDateValue(localNoon(2024, 5, 15));
    QImage image(120, 152, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        cell.drawWithFrame(painter, standardFrame, nullptr);
    }
    const double u = cell.unitSizeInRect(standardFrame).width();
    const QRectF band = cell.frameForRow(5, standardFrame);
    // The darkest pixel of a place's number: grey for 28-30 April, black for 1-4 May.
    const auto darkest = [&](int column) {
        int best = 255;
        // Scans a strip 14 pixels wide centred on the column, nearly the full column width of
        // about 14.3.
        const double x = band.left() + 5 + column * u + u / 2 - 7;
        for (int px = int(x); px < int(x + 14); ++px)
            for (int py = int(band.top()); py < int(band.top() + 12); ++py)
                best = std::min(best, qGray(image.pixel(px, py)));
        return best;
    };
    for (int c = 0; c < 3; ++c) {
        EXPECT_GT(darkest(c), 90) << c;
        // The upper limit proves that a number was drawn, as an empty white place would give 255.
        // The lower limit tells grey from black.
        EXPECT_LT(darkest(c), 170) << c;
    }
    for (int c = 3; c < 7; ++c)
        EXPECT_LT(darkest(c), 60) << c;
}

// A copied cell needs a calendar object of its own. ICU calendars are mutable, so with a shared
// one a change made through one cell would show in the other.
TEST(LWMiniCalendarCell, CopiesOwnTheirCalendar)
{
    LWMiniCalendarCell cell;
    cell.setCalendar(sundayFirstCalendar());
    cell.setStateGranularity(1);
    cell.setDrawsWeekInYearNumbers(true);
    const LWMiniCalendarCell copy(cell);
    EXPECT_NE(copy.calendar(), cell.calendar());
    EXPECT_EQ(copy.calendar()->getFirstDayOfWeek(), UCAL_SUNDAY);
    EXPECT_EQ(copy.stateGranularity(), 1);
    EXPECT_TRUE(copy.drawsWeekInYearNumbers());
    EXPECT_EQ(copy.dateValue(), cell.dateValue());
}

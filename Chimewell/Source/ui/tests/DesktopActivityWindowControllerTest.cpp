/*
 * Checks the desktop agenda from its row list to its painted pixels. The tests fill the fixture's
 * library, set a range of days on a controller, call reloadData and then compare the rows, which
 * small helpers turn into letters and texts. Changes, midnight and zone switches lead to refreshes
 * by the set clock, so those tests advance it instead of waiting. The window tests cover which
 * edge stays while the height follows the rows, the limit set by the screen and the transparency.
 * Window frames count y upwards from the bottom, unlike Qt's own geometry.
 */
#include "AgendaFixture.h"

#include "Chimewell/Source/ui/LWCustomColorDividerBox.h"
#include "Chimewell/Source/ui/LWDesktopActivityContentView.h"
#include "Chimewell/Source/ui/LWDesktopActivityWindow.h"
#include "Chimewell/Source/ui/LWDesktopActivityWindowController.h"
#include "Chimewell/Source/ui/LWStyledText.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "platform/appkit/ScreenFrames.h"
#include "platform/foundation/RunLoop.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>

namespace {

using Kind = LWDesktopActivityWindowController::RowKind;
using Agenda = AgendaFixture;

// One letter per row: D a day's heading, N the "None" line, S a separator, E an event and T a
// task. The letters are picked by the enum's value, so their order has to match RowKind.
QString kinds(const LWDesktopActivityWindowController& agenda)
{
    QString text;
    for (int row = 0; row < agenda.numberOfRowsInTableView(nullptr); ++row)
        text += "DNSET"[int(agenda.rowKind(row))];
    return text;
}

// Cells hold either a styled text, whose runs are joined, or a plain value. The column may be
// empty for headings and "None" lines.
QString text(const LWDesktopActivityWindowController& agenda, const QString& column, int row)
{
    const QVariant value = agenda.tableViewObjectValue(nullptr, column, row);
    return value.userType() == qMetaTypeId<LWStyledText>() ? value.value<LWStyledText>().string()
                                                           : value.toString();
}

// Gives the first match from the top, or -1. Rows without a record, such as headings, are passed
// over.
int rowOf(const LWDesktopActivityWindowController& agenda, const QString& summary)
{
    for (int row = 0; row < agenda.numberOfRowsInTableView(nullptr); ++row) {
        // The null check has to come first, since the cast result is used without a check of its
        // own.
        if (agenda.rowRecord(row)
            && qkRecordCast<QKCalendarActivity>(agenda.rowRecord(row))->summary() == summary)
            return row;
    }
    return -1;
}

TEST_F(Agenda, ADefaultWeekWithOneEventListsSevenDaysAndGrowsDownwards)
{
    event("Standup", at(0, 9), at(0, 9, 15));
    LWDesktopActivityWindowController agenda(LWDesktopActivityWindowNibName);
    ASSERT_TRUE(agenda.hasHeader());
    agenda.setWindowFrame(QRectF(100, 300, 480, 50));
    // With y counted upwards, y plus height is the upper edge: 300 + 50 = 350.
    const double top = agenda.windowFrame().top() + agenda.windowFrame().height();
    agenda.reloadData();
    // Seven days, from offset 0 to 6: one with an event and six idle. The last has no separator,
    // which makes 20 rows.
    EXPECT_EQ(kinds(agenda),
        "DES"
        "DNS"
        "DNS"
        "DNS"
        "DNS"
        "DNS"
        "DN");
    EXPECT_EQ(text(agenda, {}, 0), "Tuesday, March 10, 2026 (Today)");
    // Row 3 is the second day's heading, after the first day's three rows.
    EXPECT_EQ(text(agenda, {}, 3), "Wednesday, March 11, 2026");
    EXPECT_EQ(text(agenda, {}, 4), "None");
    EXPECT_EQ(text(agenda, "startDate", 1), "9:00\u202fAM");
    EXPECT_EQ(text(agenda, "summary", 1), "Standup");
    const QRectF frame = agenda.windowFrame();
    EXPECT_DOUBLE_EQ(frame.top() + frame.height(), top) << "the top edge stays";
    EXPECT_GT(frame.height(), 50);
    EXPECT_DOUBLE_EQ(frame.width(), 480);
}

// Events lie on offsets 0, 2 and 6, so four days of the default week are idle.
TEST_F(Agenda, IgnoredIdleDaysLeaveOutTheirHeadingAndSeparator)
{
    event("Today", at(0, 9), at(0, 10));
    event("Later", at(2, 9), at(2, 10));
    event("Last day", at(6, 9), at(6, 10));
    LWDesktopActivityWindowController agenda(LWDesktopActivityWindowNoHeaderNibName);
    EXPECT_FALSE(agenda.hasHeader());
    agenda.setIgnoresIdleDays(true);
    agenda.reloadData();
    EXPECT_EQ(kinds(agenda),
        "DES"
        "DES"
        "DE")
        << "no separator after the last offset";
    // Offset 2 is now the last day, so "Later" loses the separator it had above.
    agenda.setEndDaysAwayFromTodaysDate(2);
    agenda.reloadData();
    EXPECT_EQ(kinds(agenda),
        "DES"
        "DE");
    // Offsets may be negative. The range now runs from yesterday to the day after tomorrow, four
    // days in all.
    ASSERT_TRUE(agenda.setStartDaysAwayFromTodaysDate(-1));
    agenda.setIgnoresIdleDays(false);
    agenda.reloadData();
    EXPECT_EQ(kinds(agenda),
        "DNS"
        "DES"
        "DNS"
        "DE")
        << "from yesterday";
}

TEST_F(Agenda, RowsSortAndNameTheirTimes)
{
    // Starts the evening before and runs into today, so it has no start time to show on this day.
    event("Night shift", at(-1, 22), at(0, 2));
    // An all-day event ends at the next midnight, which does not count as part of that day.
    event("Holiday", at(0, 0), at(1, 0), true);
    event("breakfast", at(0, 8), at(0, 9), false, "Kitchen");
    event("Alpha", at(0, 8), at(0, 9));
    task("No date", {}, {});
    task("Report", at(0, 7), at(0, 17));
    // Only the day of the due date is to be shown, so the 12:00 is left out of the text. The flag
    // is set after task() has saved, hence the further save below.
    task("Taxes", at(-3, 0), at(0, 12))->setDueDateIsDateOnly(true);
    ASSERT_TRUE(library->save());
    LWDesktopActivityWindowController agenda(LWDesktopActivityWindowNibName);
    agenda.setEndDaysAwayFromTodaysDate(0);
    agenda.reloadData();
    // Row 0 is the heading. Tasks come first by due date (12:00, then 17:00), then the all-day
    // event, the one continued from yesterday, and the two at 8:00 by summary.
    const struct {
        const char* summary;
        int row;
        const char* startDate;
        const char* shown;
    } cases[] = {
        { "Taxes", 1, "", "Taxes (Due 3/10/26)" },
        { "Report", 2, "", "Report (Due 3/10/26, 5:00\u202fPM)" },
        { "Holiday", 3, "All Day", "Holiday" },
        { "Night shift", 4, "Cont'd", "Night shift" },
        { "Alpha", 5, "8:00\u202fAM", "Alpha" },
        { "breakfast", 6, "8:00\u202fAM", "breakfast @ Kitchen" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.summary);
        EXPECT_EQ(rowOf(agenda, c.summary), c.row);
        // The tasks' start column is not compared here: it holds a status image rather than a
        // text.
        if (QString(c.startDate).size())
            EXPECT_EQ(text(agenda, "startDate", c.row), c.startDate);
        EXPECT_EQ(text(agenda, "summary", c.row), c.shown);
    }
    EXPECT_EQ(rowOf(agenda, "No date"), -1) << "a task without dates occurs on no day";
    // Row 2 is "Report": its summary is one run and the due date in brackets the other.
    const LWStyledText due = agenda.tableViewObjectValue(nullptr, "summary", 2).value<LWStyledText>();
    ASSERT_EQ(due.runs.size(), 2);
    EXPECT_FALSE(due.runs[0].font.bold());
    EXPECT_TRUE(due.runs[1].font.bold()) << "the due date is bold";
    // Takes effect on the next cell read, without a reload.
    agenda.setShowsLocationWithEvents(false);
    EXPECT_EQ(text(agenda, "summary", 6), "breakfast");
}

TEST_F(Agenda, TheStartColumnHoldsEveryTimeInTheChosenFont)
{
    // 22 hours plus 58 minutes is 10:58 PM, a long text with two digits in the hour.
    event("Late", at(0, 22).addSecs(58 * 60), at(0, 23));
    ASSERT_TRUE(library->save());
    LWDesktopActivityWindowController agenda(LWDesktopActivityWindowNibName);
    agenda.setEndDaysAwayFromTodaysDate(0);
    // The second size checks that the column widens with the font instead of keeping its first
    // width.
    for (const double size : { 13.0, 24.0 }) {
        QFont font = agenda.foregroundTextFont();
        font.setPointSizeF(size);
        agenda.setForegroundTextFont(font);
        agenda.reloadData();
        const int row = rowOf(agenda, "Late");
        ASSERT_GE(row, 0);
        const QRectF cell = agenda.tableView()->frameOfCell("startDate", row);
        // The text must fit with 4 points of the cell's width to spare.
        EXPECT_GE(cell.width() - 4, QFontMetricsF(font).horizontalAdvance(text(agenda, "startDate", row)))
            << size;
    }
}

TEST_F(Agenda, TasksWithADueDateComeFirstAndFinishedOnesCanBeLeftOut)
{
    task("Zebra", at(0, 7), at(0, 18), 0);
    // Statuses 3 and 4 both count as finished once the setting is on; 0 does not.
    task("Apple", at(0, 7), at(0, 18), 3);
    task("Mango", at(0, 7), at(0, 12), 4);
    LWDesktopActivityWindowController agenda(LWDesktopActivityWindowNibName);
    agenda.setEndDaysAwayFromTodaysDate(0);
    agenda.reloadData();
    EXPECT_EQ(rowOf(agenda, "Mango"), 1) << "earliest due date";
    EXPECT_EQ(rowOf(agenda, "Apple"), 2) << "same due date: by summary";
    EXPECT_EQ(rowOf(agenda, "Zebra"), 3);
    EXPECT_EQ(agenda.tableViewObjectValue(nullptr, "startDate", 2).userType(), QMetaType::QImage)
        << "the status image";
    // Read again on reload, so a living controller picks it up. The fixture clears the key before
    // the next test.
    platform::UserDefaults::standardUserDefaults().setBool(true, "DesktopWindowIgnoreCompletedTasks");
    agenda.reloadData();
    // The heading and "Zebra" are all that is left.
    EXPECT_EQ(kinds(agenda), "DT");
    EXPECT_EQ(rowOf(agenda, "Zebra"), 1);
}

TEST_F(Agenda, ManyChangesRefreshOnceFiveSecondsAfterTheLast)
{
    LWDesktopActivityWindowController agenda(LWDesktopActivityWindowNibName);
    agenda.setEndDaysAwayFromTodaysDate(0);
    agenda.reloadData();
    ASSERT_EQ(kinds(agenda), "DN");
    // Each round saves once and then advances 0.1 seconds, so the last save falls at 1.9 seconds
    // while the clock stops at 2.0.
    for (int i = 0; i < 20; ++i) {
        event(QStringLiteral("Change %1").arg(i), at(0, 10), at(0, 11));
        platform::Clock::advance(0.1);
    }
    // Each change pushes the refresh back: 1.9 + 5 seconds is 8:00:06.9.
    EXPECT_EQ(agenda.changeRefreshDate(), at(0, 8).addMSecs(1900 + 5000));
    // 2.0 + 4.8 is 6.8 seconds, just short of 6.9; the next 0.2 goes past it.
    platform::Clock::advance(4.8);
    EXPECT_EQ(kinds(agenda), "DN") << "not yet";
    platform::Clock::advance(0.2);
    // One heading and 20 events.
    EXPECT_EQ(agenda.numberOfRowsInTableView(nullptr), 21);
    EXPECT_FALSE(agenda.changeRefreshDate().isValid());
}

TEST_F(Agenda, ChangesOfOtherRecordsAreIgnored)
{
    LWDesktopActivityWindowController agenda(LWDesktopActivityWindowNibName);
    platform::NotificationCenter::defaultCenter().postNotification(QKLibraryDidConnectNotification, library);
    auto other = std::make_shared<QKDMCalendar>();
    ASSERT_TRUE(library->addRecord(other));
    ASSERT_TRUE(library->save());
    EXPECT_TRUE(agenda.changeRefreshDate().isValid()) << "a calendar counts";
    // Runs the pending refresh by hand, so the date is clear before the second change is posted.
    agenda.timerTriggered();
    // A person is not shown in the agenda, so a change to one must not plan a refresh.
    platform::NotificationCenter::defaultCenter().postNotification(QKLibraryRecordsDidChangeNotification,
        library,
        { { QKLibraryModifiedRecordsKey,
            QVariant::fromValue(QKRecordList { std::make_shared<QKPerson>() }) } });
    EXPECT_FALSE(agenda.changeRefreshDate().isValid());
}

TEST_F(Agenda, MidnightRefreshesAndRearmsForTheNextLocalMidnight)
{
    LWDesktopActivityWindowController agenda(LWDesktopActivityWindowNibName);
    agenda.reloadData();
    // Two seconds past midnight, so the new day has surely begun when the refresh runs.
    EXPECT_EQ(agenda.midnightRefreshDate(), at(1, 0).addSecs(2));
    // From 8:00 to 0:00:02 is 16 hours and 2 seconds, or 57602 seconds.
    platform::Clock::advance(double(at(0, 8).secsTo(at(1, 0).addSecs(2))));
    EXPECT_EQ(text(agenda, {}, 0), "Wednesday, March 11, 2026 (Today)");
    EXPECT_EQ(agenda.midnightRefreshDate(), at(2, 0).addSecs(2));
    agenda.showWindow();
    agenda.close();
    EXPECT_FALSE(agenda.midnightRefreshDate().isValid()) << "a closed window does not refresh";
    // Showing the window again plans the refresh anew, from the clock's present day.
    agenda.showWindow();
    EXPECT_EQ(agenda.midnightRefreshDate(), at(2, 0).addSecs(2));
}

TEST_F(Agenda, AZoneChangeRefreshesAtOnceAndMovesTheMidnightRefresh)
{
    // Replaces the fixture's clock with 23:30 UTC, late enough for a zone to the east to be in the
    // next day.
    clock.emplace(QDateTime(QDate(2026, 3, 10), QTime(23, 30), Qt::UTC));
    LWDesktopActivityWindowController agenda(LWDesktopActivityWindowNibName);
    agenda.reloadData();
    EXPECT_EQ(text(agenda, {}, 0), "Tuesday, March 10, 2026 (Today)");
    // Berlin is one hour ahead of UTC on this date. TearDown puts UTC back.
    useTimeZone("Europe/Berlin");
    agenda.timeZoneOrSystemClockChanged();
    EXPECT_EQ(text(agenda, {}, 0), "Wednesday, March 11, 2026 (Today)") << "00:30 in Berlin";
    // The next midnight in Berlin begins 12 March there, which is 23:00 UTC on the 11th, plus the
    // two seconds.
    EXPECT_EQ(agenda.midnightRefreshDate().toUTC(), QDateTime(QDate(2026, 3, 11), QTime(23, 0, 2), Qt::UTC));
}

TEST_F(Agenda, GrowingKeepsTheChosenEdgeAndStopsShortOfTheScreen)
{
    LWDesktopActivityWindowController agenda(LWDesktopActivityWindowNibName);
    agenda.setEndDaysAwayFromTodaysDate(0);
    // Direction 2 holds the bottom edge and grows upwards; 1 holds the middle and 0 the top.
    agenda.setGrowDirection(2);
    agenda.setWindowFrame(QRectF(10, 40, 480, 100));
    agenda.reloadData();
    const double small = agenda.windowFrame().height();
    agenda.setEndDaysAwayFromTodaysDate(3);
    agenda.reloadData();
    EXPECT_DOUBLE_EQ(agenda.windowFrame().y(), 40) << "the bottom edge stays";
    EXPECT_GT(agenda.windowFrame().height(), small);
    EXPECT_FALSE(agenda.theresMoreText()->isVisibleTo(agenda.window()));

    agenda.showWindow();
    agenda.setEndDaysAwayFromTodaysDate(4);
    agenda.reloadData();
    // Once shown, the window reaches its new size gradually, but windowFrame already gives the
    // target.
    const QRectF growing = agenda.windowFrame();
    EXPECT_DOUBLE_EQ(growing.y(), 40) << "where the shown window is moving to";
    EXPECT_TRUE(platform::runUntil(
        [&] { return agenda.window()->geometry().height() == int(growing.height()); }, 10));
    // Qt counts y downwards from the top, so the frame is converted before the comparison.
    EXPECT_EQ(agenda.window()->geometry(), platform::globalRectFromScreenFrame(growing).toRect());

    agenda.setGrowDirection(1);
    const QRectF before = agenda.windowFrame();
    agenda.setEndDaysAwayFromTodaysDate(1);
    agenda.reloadData();
    const QRectF after = agenda.windowFrame();
    EXPECT_NEAR(after.center().y(), before.center().y(), 1) << "the middle stays";

    // Far more days than fit, so the limit of the screen's visible height less 20 applies and the
    // hint about more text appears.
    agenda.setEndDaysAwayFromTodaysDate(400);
    agenda.reloadData();
    const QRectF screen = platform::visibleScreenFrame(agenda.window()->screen());
    EXPECT_DOUBLE_EQ(agenda.windowFrame().height(), screen.height() - 20);
    EXPECT_TRUE(agenda.theresMoreText()->isVisibleTo(agenda.window()));
}

TEST_F(Agenda, BrokenSettingsAreRefusedAndChangeNothing)
{
    LWDesktopActivityWindowController agenda(LWDesktopActivityWindowNibName);
    // The default range is 0 to 6. A start of 7 would pass the end and an end of -1 would precede
    // the start, so both setters return false.
    EXPECT_FALSE(agenda.setStartDaysAwayFromTodaysDate(7));
    EXPECT_FALSE(agenda.setEndDaysAwayFromTodaysDate(-1));
    EXPECT_EQ(agenda.startDaysAwayFromTodaysDate(), 0);
    EXPECT_EQ(agenda.endDaysAwayFromTodaysDate(), 6);
    const platform::ColorRef text = agenda.foregroundTextColor();
    // A null colour is ignored and the previous one kept.
    agenda.setForegroundTextColor(nullptr);
    agenda.setBackgroundColor(nullptr);
    EXPECT_EQ(agenda.foregroundTextColor(), text);
    ASSERT_TRUE(agenda.backgroundColor());
    EXPECT_EQ(agenda.backgroundColor()->description(), "NSDeviceWhiteColorSpace 0 0.4");
}

TEST_F(Agenda, TheWindowIsATranslucentRoundedDesktopWindow)
{
    event("Standup", at(0, 9), at(0, 9, 15));
    LWDesktopActivityWindowController agenda(LWDesktopActivityWindowNibName);
    agenda.setWindowFrame(QRectF(10, 40, 300, 100));
    agenda.reloadData();
    LWDesktopActivityWindow* window = agenda.window();
    const Qt::WindowFlags flags = window->windowFlags();
    // Together these make a frameless window that lies beneath others, lets the mouse through and
    // takes no focus.
    for (Qt::WindowType flag : { Qt::FramelessWindowHint, Qt::WindowTransparentForInput,
             Qt::WindowStaysOnBottomHint, Qt::WindowDoesNotAcceptFocus })
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    EXPECT_TRUE(window->testAttribute(Qt::WA_TranslucentBackground));

    // Starts fully transparent and draws only the child widgets, so the alpha read below is what
    // they painted.
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    window->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "a rounded corner";
    // 40 % of 255 is 102.
    EXPECT_NEAR(qAlpha(image.pixel(window->width() / 2, 3)), 102, 2) << "black at 40 %";
    // Right of the texts of the first row: the row's own fill must not double the alpha.
    const QRect row = agenda.tableView()->rectOfRow(1).toRect().translated(agenda.tableView()->pos());
    // A second fill of 40 % over the first would give 0.4 + 0.6 * 0.4 = 0.64, or about 163 instead
    // of 102.
    EXPECT_NEAR(qAlpha(image.pixel(row.right() - 4, row.center().y())), 102, 2);
    // The divider: a line in the text colour over the background, and the background under it.
    const LWCustomColorDividerBox* divider = nullptr;
    for (const QWidget* child : window->findChildren<QWidget*>())
        divider = divider ? divider : dynamic_cast<const LWCustomColorDividerBox*>(child);
    ASSERT_TRUE(divider);
    const QPoint line = divider->mapTo(window, QPoint(divider->width() / 2, 0));
    // The line's 60 % lies over the 40 % background: 0.6 + 0.4 * 0.4 = 0.76, about 194 of 255.
    EXPECT_NEAR(qAlpha(image.pixel(line)), 255 * (0.6 + 0.4 * 0.4), 3);
    EXPECT_GT(qRed(image.pixel(line)), 100) << "white at 60 %";
    // One pixel further down there is no line, so the plain background alpha returns.
    EXPECT_NEAR(qAlpha(image.pixel(line + QPoint(0, 1))), 102, 2);
}

} // namespace

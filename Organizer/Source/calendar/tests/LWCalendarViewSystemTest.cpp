// The calendar tab computes its pages in the selected calendar's own system.
#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "Organizer/Source/calendar/LWCalendarViewController.h"
#include "Organizer/Source/calendar/LWMiniCalendarCell.h"
#include "Organizer/Source/calendar/LWMiniCalendarMatrix.h"
#include "Organizer/Source/calendar/LWYearViewMatrix.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/DatePicker.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/ProcessTimeZone.h"
#include "platform/ipc/PrivateSessionBus.h"

#include <QCalendar>
#include <QCoreApplication>
#include <QDialog>

#include <gtest/gtest.h>

namespace {

// Gives each test four saved calendars in the local library: one Persian, one with no system of
// its own, one Julian and one Hebrew. SetUp adds them and TearDown takes them out again, so tests
// sharing the library in one process do not see each other's records.
class LWCalendarViewSystemTest : public ::testing::Test {
protected:
    // The bus is a function-local static, so it is built once before the first SetUp and lives
    // until the process ends, outlasting the controllers the tests create.
    static void SetUpTestSuite() { static platform::PrivateSessionBus bus; }
    void SetUp() override
    {
        // The old zone is read before the first assertion. TearDown also runs when SetUp fails
        // part way, and it then still has a real zone to put back.
        _oldZone = platform::processTimeZone();
        platform::setProcessTimeZone(QTimeZone("Europe/Berlin"));
        QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
        ASSERT_TRUE(local->isConnected() || local->connectWithError(nullptr));
        // The order of this list is the order of _calendars, and the accessors below rely on it by
        // index. A new pair belongs at the end.
        for (const auto& [title, system] : { std::pair { "Nowruz", "persian" }, std::pair { "Plain", "" },
                 std::pair { "Old Style", "julian" }, std::pair { "Feasts", "hebrew" } }) {
            auto calendar = std::make_shared<QKDMCalendar>();
            calendar->setTitle(QString::fromLatin1(title));
            ASSERT_TRUE(calendar->setNSCalendar(QString::fromLatin1(system)));
            ASSERT_TRUE(local->addRecord(calendar));
            // Appended only after addRecord succeeded, so TearDown removes just the records that
            // reached the library.
            _calendars.append(calendar);
        }
        ASSERT_TRUE(local->save());
    }
    void TearDown() override
    {
        QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
        for (const auto& calendar : _calendars)
            local->removeRecord(calendar);
        // The removals are saved as well, matching the save in SetUp; the zone is put back last.
        local->save();
        platform::setProcessTimeZone(_oldZone);
    }

    const std::shared_ptr<QKDMCalendar>& persian() const { return _calendars.at(0); }
    const std::shared_ptr<QKDMCalendar>& plain() const { return _calendars.at(1); }
    const std::shared_ptr<QKDMCalendar>& julian() const { return _calendars.at(2); }
    const std::shared_ptr<QKDMCalendar>& hebrew() const { return _calendars.at(3); }

    // Works out the expected title with QCalendar, independently of the controller. For 7 January
    // 2026 the parts are day 17, month 10, year 1404, which gives "Dey 1404". Callers look for it
    // with contains() because the label carries a prefix such as "Month: ".
    static QString persianMonthTitle(QDate day)
    {
        const QCalendar jalali(QCalendar::System::Jalali);
        const QCalendar::YearMonthDay parts = jalali.partsFromDate(day);
        return jalali.monthName(QLocale(QLocale::English, QLocale::UnitedStates), parts.month, parts.year)
            + QLatin1Char(' ') + QString::number(parts.year);
    }

    QTimeZone _oldZone;
    QList<std::shared_ptr<QKDMCalendar>> _calendars;
};

} // namespace

// Turns one page forward and one back from five days. 20 March 2026 is 29 Esfand 1404, the last
// day of its year, and 21 March is 1 Farvardin 1405. 22 September 2025 is 31 Shahrivar and 19
// February 2026 is 30 Bahman, both followed by a shorter month.
TEST_F(LWCalendarViewSystemTest, APersianCalendarTitlesAndTurnsByPersianMonths)
{
    LWCalendarViewController controller;
    controller.view();
    controller.setViewType(LWCalendarMonthViewType);
    controller.selectCalendarTableItemWithUniqueID(persian()->uniqueId());
    ASSERT_EQ(controller.selectedCalendar()->uniqueId(), persian()->uniqueId());
    const QCalendar jalali(QCalendar::System::Jalali);
    // Days inside, at the start and at the end of a Persian month and year.
    for (const QDate day : { QDate(2026, 1, 7), QDate(2026, 3, 20), QDate(2026, 3, 21), QDate(2025, 9, 22),
             QDate(2026, 2, 19) }) {
        controller.setCurrentDate(QDateTime(day, QTime(12, 0)));
        EXPECT_TRUE(controller.labelText().contains(persianMonthTitle(day)))
            << qPrintable(day.toString()) << ": " << qPrintable(controller.labelText());
        const QCalendar::YearMonthDay shown = jalali.partsFromDate(day);
        EXPECT_EQ(controller.monthView()->eraYearMonthWeek().month, shown.month)
            << qPrintable(day.toString());
        EXPECT_EQ(controller.monthView()->eraYearMonthWeek().year, shown.year) << qPrintable(day.toString());

        controller.selectNext();
        const QCalendar::YearMonthDay next = jalali.partsFromDate(controller.currentDate().date());
        // Month 12 wraps to 1: 12 % 12 + 1 is 1, while Dey, month 10, gives 11. The year expected
        // below rises only on that wrap, from 1404 to 1405.
        EXPECT_EQ(next.month, shown.month % 12 + 1) << qPrintable(day.toString());
        EXPECT_EQ(next.year, shown.month == 12 ? shown.year + 1 : shown.year) << qPrintable(day.toString());
        EXPECT_TRUE(controller.labelText().contains(persianMonthTitle(controller.currentDate().date())))
            << qPrintable(controller.labelText());
        controller.selectPrevious();
        // Only the month is compared. Turning from 31 Shahrivar to Mehr, which has 30 days, cannot
        // keep the day, so the way back need not end on the starting date.
        EXPECT_EQ(jalali.partsFromDate(controller.currentDate().date()).month, shown.month)
            << qPrintable(day.toString());
    }
}

TEST_F(LWCalendarViewSystemTest, WithoutASystemOfItsOwnTheTabStaysGregorian)
{
    LWCalendarViewController controller;
    controller.view();
    controller.setViewType(LWCalendarMonthViewType);
    controller.selectCalendarTableItemWithUniqueID(plain()->uniqueId());
    // The 31st is chosen because February 2026 has no such day: the next page must land on the
    // 28th and not spill over into March.
    controller.setCurrentDate(QDateTime(QDate(2026, 1, 31), QTime(12, 0)));
    EXPECT_EQ(controller.labelText(), "Month: January 2026");
    EXPECT_EQ(controller.monthView()->eraYearMonthWeek().month, 1);
    controller.selectNext();
    EXPECT_EQ(controller.currentDate().date(), QDate(2026, 2, 28));

    // Choosing the Persian calendar lays the same date out again, in its system.
    controller.selectCalendarTableItemWithUniqueID(persian()->uniqueId());
    EXPECT_TRUE(controller.labelText().contains(persianMonthTitle(QDate(2026, 2, 28))))
        << qPrintable(controller.labelText());
    // 28 February 2026 is 9 Esfand 1404, so the grid reports month 12 where the Gregorian page
    // reports 2.
    EXPECT_EQ(controller.monthView()->eraYearMonthWeek().month, 12) << "Esfand";
    controller.selectCalendarTableItemWithUniqueID(plain()->uniqueId());
    EXPECT_EQ(controller.labelText(), "Month: February 2026");
    EXPECT_EQ(controller.monthView()->eraYearMonthWeek().month, 2);

    // The selected calendar given a system of its own, as its settings sheet does.
    QKLibrary* local = QKLibraryManager::sharedManager().localLibrary();
    // Here the selection stays the same and the record changes underneath it. The label and the
    // grid must both pick that up without another call to select the calendar.
    ASSERT_TRUE(plain()->setNSCalendar(QStringLiteral("persian")));
    ASSERT_TRUE(local->updateRecord(plain()));
    ASSERT_TRUE(local->save());
    // Lets queued events run first, so a page refresh that waits for the event loop is done before
    // the label is read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(controller.labelText().contains(persianMonthTitle(QDate(2026, 2, 28))))
        << qPrintable(controller.labelText());
    EXPECT_EQ(controller.monthView()->eraYearMonthWeek().month, 12) << "the grid follows the title";
}

// Uses the 13 days between the Julian and Gregorian calendars in this century. 7 January 2026 is
// 25 December 2025 in the Julian calendar, so the day page and the year page must both show 2025
// although the Gregorian year is 2026.
TEST_F(LWCalendarViewSystemTest, DayWeekAndYearPagesAndTheMiniMonthsTakeTheSystem)
{
    LWCalendarViewController controller;
    controller.view();
    controller.selectCalendarTableItemWithUniqueID(julian()->uniqueId());
    controller.setCurrentDate(QDateTime(QDate(2026, 1, 7), QTime(12, 0)));
    EXPECT_EQ(controller.labelText(), "Day: 12/25/25") << "Julian Christmas";
    controller.setViewType(LWCalendarYearViewType);
    EXPECT_EQ(controller.labelText(), "Year: 2025");
    controller.selectNext();
    // One Julian year after 25 December 2025 is 25 December 2026, which is 7 January 2027. The
    // page now covers Julian 2026, and its first cell starts 13 days after the Gregorian new year.
    EXPECT_EQ(controller.currentDate().date(), QDate(2027, 1, 7));
    ASSERT_NE(controller.yearMatrix(), nullptr);
    const LWMiniCalendarCell& first = controller.yearMatrix()->cellAtRow(0, 0);
    ASSERT_TRUE(first.calendar());
    EXPECT_EQ(calendarIdentifierOfCalendar(*first.calendar()), "julian");
    EXPECT_EQ(first.dateValue().date(), QDate(2026, 1, 14)) << "1 January 2026, Julian";
    // The mini months are checked only when the matrix exists and has a row, since cellAtRow(0)
    // needs one.
    if (LWMiniCalendarMatrix* minis = controller.miniCalendarMatrix(); minis && minis->numberOfRows() > 0) {
        ASSERT_TRUE(minis->cellAtRow(0).calendar());
        EXPECT_EQ(calendarIdentifierOfCalendar(*minis->cellAtRow(0).calendar()), "julian");
    }
}

TEST_F(LWCalendarViewSystemTest, TheGoToSheetShowsTheSelectedCalendarsSystem)
{
    LWCalendarViewController controller;
    QWidget* view = controller.view();
    view->show();
    platform::DatePicker* text = nullptr;
    // Opens the sheet and leaves its first picker in text. A failed ASSERT inside the lambda
    // returns from the lambda alone, which is why the test checks text again after the first call.
    const auto open = [&] {
        controller.goToDayClicked();
        auto* sheet = view->window()->findChild<QDialog*>(QStringLiteral("GoToSheet"));
        // Falls back to the sheet attached to the window when no child dialog has the expected
        // object name.
        if (!sheet)
            sheet = platform::Sheet::attachedSheet(view->window());
        ASSERT_NE(sheet, nullptr);
        const auto pickers = sheet->findChildren<platform::DatePicker*>();
        ASSERT_EQ(pickers.size(), 2);
        text = pickers.first();
        EXPECT_EQ(pickers.last()->calendar().name(), text->calendar().name());
    };
    controller.selectCalendarTableItemWithUniqueID(persian()->uniqueId());
    controller.setCurrentDate(QDateTime(QDate(2026, 2, 1), QTime(9, 0)));
    open();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->calendar().name(), QCalendar(QCalendar::System::Jalali).name());
    // The picker takes a plain QDateTime whatever calendar it displays, so the date is given in
    // Gregorian terms; it is 1 Farvardin 1405.
    text->setDateValue(QDateTime(QDate(2026, 3, 21), QTime(9, 0)));
    controller.sheetOKClicked();
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.currentDate().date(), QDate(2026, 3, 21));

    controller.selectCalendarTableItemWithUniqueID(plain()->uniqueId());
    open();
    // After a Persian sheet, one opened for the plain calendar must be Gregorian again and not
    // keep the earlier system.
    EXPECT_TRUE(text->calendar().isGregorian());
    controller.sheetCancelClicked();
    QCoreApplication::processEvents();
}

// 5784 is a Hebrew leap year with thirteen months, so a year page limited to twelve cells would
// lose Elul. With four months to a row, the thirteenth has index 12 and stands at row 3, column 0.
TEST_F(LWCalendarViewSystemTest, AHebrewLeapYearShowsItsThirteenMonths)
{
    LWCalendarViewController controller;
    controller.view();
    controller.setViewType(LWCalendarYearViewType);
    controller.selectCalendarTableItemWithUniqueID(hebrew()->uniqueId());
    controller.setCurrentDate(QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
    EXPECT_EQ(controller.labelText(), "Year: 5784");
    LWYearViewMatrix* year = controller.yearMatrix();
    ASSERT_NE(year, nullptr);
    // 1 Tishri 5784 opens the year, 1 Elul, the thirteenth month, closes it.
    EXPECT_EQ(year->cellAtRow(0, 0).dateValue().date(), QDate(2023, 9, 16));
    EXPECT_EQ(year->cellAtRow(3, 0).dateValue().date(), QDate(2024, 9, 4));
    controller.selectNext();
    EXPECT_EQ(controller.labelText(), "Year: 5785");
    // The matrix pointer fetched before the turn is read again, so the turn has to refill the same
    // matrix. 5785 is a common year and opens on 3 October 2024.
    EXPECT_EQ(year->cellAtRow(0, 0).dateValue().date(), QDate(2024, 10, 3));
}

TEST_F(LWCalendarViewSystemTest, AFreshMonthPageAndItsMiniMonthsStartWeeksOnTheThemesWeekday)
{
    const std::shared_ptr<LWCalendarTheme> theme = LWPreferences::sharedPreferences().currentCalendarTheme();
    ASSERT_TRUE(theme);
    // The preferences are shared by the whole process, so the theme's own value is kept and
    // written back at the end.
    const qint64 saved = theme->startOnWeek();
    // A weekday no locale starts its weeks on.
    theme->setStartOnWeek(4);
    LWPreferences::sharedPreferences().addOrUpdateCalendarTheme(*theme);
    {
        // Built after the theme is changed, since the test is about the state of a fresh page. The
        // inner block destroys the controller before the old weekday is restored.
        LWCalendarViewController controller;
        controller.view();
        controller.setViewType(LWCalendarMonthViewType);
        ASSERT_NE(controller.monthView(), nullptr);
        // The theme counts weekdays as ICU does, with Sunday as 1, so 4 is Wednesday. Qt counts
        // from Monday and gives Wednesday the value 3, hence the named constants instead of the
        // raw number.
        EXPECT_EQ(controller.monthView()->dateAtRow(0, 0).date().dayOfWeek(), Qt::Wednesday);
        if (LWMiniCalendarMatrix* minis = controller.miniCalendarMatrix();
            minis && minis->numberOfRows() > 0) {
            ASSERT_TRUE(minis->cellAtRow(0).calendar());
            EXPECT_EQ(minis->cellAtRow(0).calendar()->getFirstDayOfWeek(), UCAL_WEDNESDAY);
        }
    }
    theme->setStartOnWeek(saved);
    LWPreferences::sharedPreferences().addOrUpdateCalendarTheme(*theme);
}

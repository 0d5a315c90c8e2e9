/*
 * Checks that a date picker changes how a date is written and not the date itself when its
 * calendar system changes, in both the text and the graphical style, by looking at the Qt widgets
 * inside.
 */
#include "platform/appkit/DatePicker.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>

#include <gtest/gtest.h>

TEST(DatePicker, ShowsTheDateInTheCalendarSystemGivenAndKeepsTheDate)
{
    const QDateTime day(QDate(2026, 3, 21), QTime(9, 0));
    platform::DatePicker text(platform::DatePicker::Style::TextFieldAndStepper);
    text.setDateValue(day);
    auto* edit = text.findChild<QDateTimeEdit*>();
    ASSERT_NE(edit, nullptr);
    // Two digits match whether the locale writes the year as 26 or as 2026.
    EXPECT_TRUE(edit->text().contains("26")) << qPrintable(edit->text());

    text.setCalendar(QCalendar(QCalendar::System::Jalali));
    EXPECT_EQ(text.dateValue(), day);
    // 1 Farvardin 1405, the year in full.
    EXPECT_TRUE(edit->text().contains("1405")) << qPrintable(edit->text());
    EXPECT_FALSE(edit->text().contains("2026")) << qPrintable(edit->text());

    platform::DatePicker graphical(platform::DatePicker::Style::ClockAndCalendar);
    graphical.setCalendar(text.calendar());
    graphical.setDateValue(day);
    auto* month = graphical.findChild<QCalendarWidget*>();
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->calendar().name(), QCalendar(QCalendar::System::Jalali).name());
    // A QDate names a day without a calendar system, so the Gregorian day compares equal to the
    // one picked in the Jalali month.
    EXPECT_EQ(month->selectedDate(), day.date());

    // An invalid calendar is the Gregorian one.
    text.setCalendar(QCalendar(QCalendar::SystemId()));
    EXPECT_TRUE(text.calendar().isGregorian());
    EXPECT_TRUE(edit->text().contains("26")) << qPrintable(edit->text());
}

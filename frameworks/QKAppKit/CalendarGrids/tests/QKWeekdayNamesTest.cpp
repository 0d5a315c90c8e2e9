/*
 * Checks how weekday names are chosen, using a real ICU Gregorian calendar and real font metrics.
 * A fixture pins the process-wide ICU locale to US English and the week to a Monday start before
 * each test, then puts the earlier locale back. The width test derives the widths it tries from
 * measured names, so it holds no pixel sizes of its own.
 */
#include "frameworks/QKAppKit/CalendarGrids/QKWeekdayNames.h"

#include <QFont>

#include <gtest/gtest.h>

#include <unicode/gregocal.h>
#include <unicode/locid.h>

namespace {

struct EnglishWeekdays : ::testing::Test {
    // Read while the fixture is constructed, before SetUp replaces the default locale.
    icu::Locale saved = icu::Locale::getDefault();
    std::unique_ptr<icu::Calendar> calendar;

    void SetUp() override
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
        calendar = std::make_unique<icu::GregorianCalendar>(icu::Locale("en_US"), status);
        // US weeks start on Sunday; with Monday set, index 0 is Monday, 2 is Wednesday and 6 is
        // Sunday.
        calendar->setFirstDayOfWeek(UCAL_MONDAY);
    }
    void TearDown() override
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(saved, status);
    }
};

} // namespace

TEST_F(EnglishWeekdays, EachFormStartsOnTheFirstWeekday)
{
    using W = QKWeekdayNames::Width;
    EXPECT_EQ(QKWeekdayNames::names(*calendar, W::Short).value(0), QStringLiteral("Mon"));
    EXPECT_EQ(QKWeekdayNames::names(*calendar, W::Shorter).value(2), QStringLiteral("We"));
    EXPECT_EQ(QKWeekdayNames::names(*calendar, W::Narrow).value(6), QStringLiteral("S"));
}

TEST_F(EnglishWeekdays, TheLongestFormThatFitsIsTaken)
{
    QFont font;
    font.setPointSizeF(9);
    const QFontMetricsF metrics(font);
    using W = QKWeekdayNames::Width;
    const QStringList shorts = QKWeekdayNames::names(*calendar, W::Short);
    const QStringList shorters = QKWeekdayNames::names(*calendar, W::Shorter);
    const double shortWidth = QKWeekdayNames::widestName(shorts, metrics);
    const double shorterWidth = QKWeekdayNames::widestName(shorters, metrics);
    ASSERT_LT(shorterWidth, shortWidth);
    EXPECT_EQ(QKWeekdayNames::namesFittingWidth(*calendar, metrics, shortWidth), shorts);
    EXPECT_EQ(QKWeekdayNames::namesFittingWidth(*calendar, metrics, shortWidth - 0.5), shorters);
    EXPECT_EQ(QKWeekdayNames::namesFittingWidth(*calendar, metrics, shorterWidth - 0.5),
        QKWeekdayNames::names(*calendar, W::Narrow));
}

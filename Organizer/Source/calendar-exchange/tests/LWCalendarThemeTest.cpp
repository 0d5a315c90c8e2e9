/*
 * Checks the calendar theme as a thin layer over a property list dictionary. Getters read an entry
 * or fall back to a default, setters write the entry, and plistDictionary shows what is actually
 * stored, so most tests compare the two sides. The cases cover defaults, the stored form of
 * colours, fonts, alarms and pictures, damaged input, the reset to defaults, and identity and
 * sorting by name. Tests that expect a warning or an error install a log recorder around the call
 * and count its lines.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"

#include "frameworks/QKDataModel/QKCalendarAudioAlarm.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "platform/foundation/Archive.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using platform::Color;
using platform::ColorRef;

namespace {

// Collects the log while it lives.
class LogRecorder {
public:
    // The handler captures this object, so the recorder must stay where it was created and must
    // remove the handler before it dies, as the destructor does.
    LogRecorder()
    {
        _previous = platform::setLogHandler(
            [this](platform::LogLevel, const QString& text) { lines.append(text); });
    }
    ~LogRecorder() { platform::setLogHandler(_previous); }
    QStringList lines;

private:
    // The handler that was in place before; putting it back lets recorders follow one another in a
    // loop.
    platform::LogHandler _previous;
};

// One expected default. The key is used as the trace label in failures; the value itself is read
// through the getter.
struct ColorDefault {
    const char* key;
    std::function<ColorRef(const LWCalendarTheme&)> getter;
    QString space;
    QList<double> components; // alpha last
};

// Gives two numbers for a white colour space and four for others, so the length of the list
// already depends on the space.
QList<double> componentsOf(const ColorRef& color)
{
    if (color->colorSpaceName().contains(QStringLiteral("White")))
        return { color->whiteComponent(), color->alphaComponent() };
    return { color->redComponent(), color->greenComponent(), color->blueComponent(),
        color->alphaComponent() };
}

} // namespace

TEST(LWCalendarTheme, ANewThemeStoresOnlyItsName)
{
    const LWCalendarTheme theme(QStringLiteral("Mine"));
    // Defaults are not written into the dictionary. A theme holds just its name until something is
    // set.
    EXPECT_EQ(
        theme.plistDictionary(), (QVariantMap { { QStringLiteral("ThemeName"), QStringLiteral("Mine") } }));
}

TEST(LWCalendarTheme, PlainDefaults)
{
    const LWCalendarTheme theme(QStringLiteral("Mine"));
    EXPECT_EQ(theme.hourOfDayStart(), 8);
    EXPECT_EQ(theme.hourOfDayEnd(), 18);
    EXPECT_EQ(theme.eventDragIncrement(), 15);
    EXPECT_FALSE(theme.dayViewUsesTableView());
    EXPECT_EQ(theme.numberOfDaysInWeek(), 7);
    EXPECT_EQ(theme.weekBusinessDays(), (LWWeekdaySet { 2, 3, 4, 5, 6 }));
    EXPECT_EQ(theme.startOnWeek(), 0);
    EXPECT_EQ(theme.monthTimeFormat(), 0);
    EXPECT_EQ(theme.monthDateLocation(), 1);
    EXPECT_TRUE(theme.monthBackgroundImageURL().isEmpty());
    EXPECT_FALSE(theme.monthShowOnlyWorkDays());
    EXPECT_FALSE(theme.monthShowDayOfYear());
    EXPECT_TRUE(theme.monthShowWeekOfYear());
    EXPECT_TRUE(theme.monthShowWeekdayTitles());
    EXPECT_EQ(theme.monthHorizontalGridStyle(), 0);
    EXPECT_EQ(theme.monthVerticalGridStyle(), 0);
    EXPECT_EQ(theme.monthHorizontalGapInBrokenLineStyle(), 5.0);
    EXPECT_EQ(theme.monthVerticalGapInBrokenLineStyle(), 5.0);
    EXPECT_EQ(theme.monthGridHorizontalThickness(), 1.0);
    EXPECT_EQ(theme.monthGridVerticalThickness(), 1.0);
    EXPECT_EQ(theme.monthLeftDayMargin() + theme.monthRightDayMargin() + theme.monthTopDayMargin()
            + theme.monthBottomDayMargin(),
        0.0);
    EXPECT_FALSE(theme.hideTasksWithDueDatesOutsideCalendarView());
    EXPECT_FALSE(theme.hideTasksDaysAfterCompletion());
    EXPECT_EQ(theme.numberOfDaysSinceCompletionToHideTasks(), 7);
    EXPECT_FALSE(theme.hideTasksPastDue());
    EXPECT_FALSE(theme.allNewTasksHaveDueDates());
    EXPECT_FALSE(theme.showTimeZones());
    EXPECT_FALSE(theme.drawsLocationsInEvents());
    EXPECT_EQ(theme.prototypeAlarmForAllNewEvents(), nullptr);
    EXPECT_EQ(theme.prototypeAlarmForAllNewTasks(), nullptr);
    EXPECT_TRUE(theme.dayWeekMonthViewsShowTasks());
    EXPECT_TRUE(theme.dayWeekMonthViewsShowReadOnlySymbols());
    EXPECT_FALSE(theme.dayWeekMonthViewsDrawTasksOnlyOnDueDates());
    // All symbols are shown by default: 1 for alarms, 2 for attendees and 12 for recurrences add
    // up to 15.
    EXPECT_EQ(theme.showSymbolsMask(), 15);
}

TEST(LWCalendarTheme, ColourDefaultsKeepTheirSpaces)
{
    const QString deviceWhite = platform::DeviceWhiteColorSpace;
    const QString deviceRGB = platform::DeviceRGBColorSpace;
    const QString calibratedWhite = platform::CalibratedWhiteColorSpace;
    const QString calibratedRGB = platform::CalibratedRGBColorSpace;
    // Shared by the day and month backgrounds for today: three 8-bit channel values scaled to the
    // range 0 to 1, at half opacity.
    const QList<double> todayBlue { 219.0 / 255.0, 230.0 / 255.0, 245.0 / 255.0, 0.5 };
    const QList<ColorDefault> cases {
        { "DayWorkingHoursBackgroundColor", &LWCalendarTheme::dayWorkingHoursBackgroundColor, calibratedWhite,
            { 0, 0 } },
        { "DayNonWorkingHoursBackgroundColor", &LWCalendarTheme::dayNonWorkingHoursBackgroundColor,
            deviceWhite, { 0.9, 0.5 } },
        { "DayTodayBackgroundColor", &LWCalendarTheme::dayTodayBackgroundColor, deviceRGB, todayBlue },
        { "DaySelectedDayBackgroundColor", &LWCalendarTheme::daySelectedDayBackgroundColor, deviceWhite,
            { 0.93, 0.5 } },
        { "DayGridColor", &LWCalendarTheme::dayGridColor, calibratedWhite, { 2.0 / 3.0, 1 } },
        { "DayCurrentTimeColor", &LWCalendarTheme::dayCurrentTimeColor, calibratedWhite, { 0.5, 1 } },
        { "MonthDayOfMonthColorWithoutActivities", &LWCalendarTheme::monthDayOfMonthColorWithoutActivities,
            calibratedWhite, { 0, 1 } },
        { "MonthDayOfMonthColorWithActivities", &LWCalendarTheme::monthDayOfMonthColorWithActivities,
            calibratedWhite, { 0, 1 } },
        { "MonthDayOfMonthColorOutsideMonth", &LWCalendarTheme::monthDayOfMonthColorOutsideMonth,
            calibratedWhite, { 2.0 / 3.0, 1 } },
        { "MonthDayOfYearColor", &LWCalendarTheme::monthDayOfYearColor, calibratedWhite, { 2.0 / 3.0, 1 } },
        { "MonthWeekOfYearColor", &LWCalendarTheme::monthWeekOfYearColor, calibratedWhite, { 2.0 / 3.0, 1 } },
        { "MonthGridColor", &LWCalendarTheme::monthGridColor, calibratedWhite, { 2.0 / 3.0, 1 } },
        { "MonthTitleColor", &LWCalendarTheme::monthTitleColor, calibratedWhite, { 0, 1 } },
        { "MonthWeekdayTitleColor", &LWCalendarTheme::monthWeekdayTitleColor, calibratedWhite, { 0.5, 1 } },
        { "MonthSMVTitleColor", &LWCalendarTheme::monthSMVTitleColor, calibratedRGB, { 1, 0, 0, 1 } },
        { "MonthTodayBackgroundColor", &LWCalendarTheme::monthTodayBackgroundColor, deviceRGB, todayBlue },
        { "MonthSelectedDayBackgroundColor", &LWCalendarTheme::monthSelectedDayBackgroundColor, deviceWhite,
            { 0.93, 0.5 } },
        { "MonthWorkWeekdayBackgroundColor", &LWCalendarTheme::monthWorkWeekdayBackgroundColor, deviceWhite,
            { 1, 0.5 } },
        { "MonthWorkNonWeekdayBackgroundColor", &LWCalendarTheme::monthNonWorkWeekdayBackgroundColor,
            deviceWhite, { 1, 0.5 } },
    };
    const LWCalendarTheme theme(QStringLiteral("Mine"));
    for (const ColorDefault& entry : cases) {
        SCOPED_TRACE(entry.key);
        const ColorRef color = entry.getter(theme);
        ASSERT_TRUE(color);
        // The space is compared as well as the numbers, because black in a white space and black
        // in an RGB space look alike but are different colours to the archive.
        EXPECT_EQ(color->colorSpaceName(), entry.space);
        const QList<double> components = componentsOf(color);
        // The sizes must agree before the loop below indexes both lists.
        ASSERT_EQ(components.size(), entry.components.size());
        // Thirds and fractions of 255 have no exact binary form, so a small tolerance is allowed.
        for (qsizetype i = 0; i < components.size(); ++i)
            EXPECT_NEAR(components[i], entry.components[i], 1e-9);
    }
}

TEST(LWCalendarTheme, ColoursAreStoredAsKeyedArchivesUnderTheirKeys)
{
    LWCalendarTheme theme(QStringLiteral("Mine"));
    // Four different components are used, so that swapped channels would be noticed.
    theme.setMonthNonWorkWeekdayBackgroundColor(Color::colorWithDeviceRed(0.1, 0.2, 0.3, 0.4));
    // The stored key orders its words differently from the setter: WorkNonWeekday against
    // NonWorkWeekday. The key is what existing files contain, so it must not be adjusted to match
    // the method name.
    const QVariant stored
        = theme.plistDictionary().value(QStringLiteral("MonthWorkNonWeekdayBackgroundColor"));
    ASSERT_EQ(stored.typeId(), QMetaType::QByteArray);
    const ColorRef color = platform::unarchiveColor(stored.toByteArray(), platform::ArchiveKind::Keyed);
    ASSERT_TRUE(color);
    EXPECT_TRUE(Color::isEqual(color, Color::colorWithDeviceRed(0.1, 0.2, 0.3, 0.4)));
    EXPECT_TRUE(Color::isEqual(theme.monthNonWorkWeekdayBackgroundColor(), color));
}

TEST(LWCalendarTheme, FontDefaultsAndStoredFonts)
{
    LWCalendarTheme theme(QStringLiteral("Mine"));
    // A failed ASSERT returns from this lambda alone, so the remaining fonts are still checked. It
    // also keeps an empty optional from being dereferenced.
    const auto expectFont = [](const std::optional<platform::Font>& font, const QString& name, double size) {
        ASSERT_TRUE(font.has_value());
        EXPECT_EQ(font->fontName(), name);
        EXPECT_EQ(font->pointSize(), size);
    };
    expectFont(theme.dayActivityCellFont(), QStringLiteral("Helvetica"), 10);
    expectFont(theme.monthTitleFont(), QStringLiteral("LucidaGrande"), 18);
    expectFont(theme.monthWeekdayTitleFont(), QStringLiteral("LucidaGrande"), 11);
    expectFont(theme.monthDayOfMonthOrYearFont(), QStringLiteral("Helvetica"), 13);
    expectFont(theme.monthSMVTitleFont(), QStringLiteral("Helvetica"), 13);
    expectFont(theme.monthWeekOfYearFont(), QStringLiteral("Helvetica"), 11);
    expectFont(theme.monthActivityCellFont(), QStringLiteral("LucidaGrande"), 10);
    expectFont(theme.calendarListFont(), QStringLiteral("LucidaGrande"), 11);

    // One call to the setter writes two entries, name and size, and the getter joins them again.
    // The system font is expected to resolve to LucidaGrande.
    theme.setCalendarListFont(platform::Font::systemFontOfSize(14));
    EXPECT_EQ(theme.plistDictionary().value(QStringLiteral("CalendarListFontName")),
        QStringLiteral("LucidaGrande"));
    EXPECT_EQ(theme.plistDictionary().value(QStringLiteral("CalendarListFontSize")).toDouble(), 14.0);
    expectFont(theme.calendarListFont(), QStringLiteral("LucidaGrande"), 14);
}

TEST(LWCalendarTheme, AFontNeedsBothEntriesAndAnInstalledName)
{
    // Two kinds of incomplete font. The title font has a name but no size, so its entry is ignored
    // and the default, LucidaGrande at 18, is returned. The list font has both entries but names a
    // font that is not installed, which gives no font at all instead of the default.
    QVariantMap stored { { QStringLiteral("ThemeName"), QStringLiteral("T") },
        { QStringLiteral("MonthTitleFontName"), QStringLiteral("Helvetica") },
        { QStringLiteral("CalendarListFontName"), QStringLiteral("NoSuchFont-Anywhere") },
        { QStringLiteral("CalendarListFontSize"), 12.0 } };
    const LWCalendarTheme theme = LWCalendarTheme::withPlistDictionary(stored);
    ASSERT_TRUE(theme.monthTitleFont().has_value());
    EXPECT_EQ(theme.monthTitleFont()->fontName(), QStringLiteral("LucidaGrande"));
    EXPECT_EQ(theme.monthTitleFont()->pointSize(), 18);
    EXPECT_FALSE(theme.calendarListFont().has_value());
}

TEST(LWCalendarTheme, BrokenEntriesReadAsDefaultsWithOneWarningAndStay)
{
    // Each entry has a type or content its getter cannot use: a list for a number, words for a
    // flag and a margin, bytes that are no archive, and a string for a list.
    const QVariantMap stored { { QStringLiteral("ThemeName"), QStringLiteral("T") },
        { QStringLiteral("DayStartHour"), QVariantList { 1 } },
        { QStringLiteral("MonthShowWeekOfYear"), QStringLiteral("no") },
        { QStringLiteral("MonthLeftDayMargin"), QStringLiteral("wide") },
        { QStringLiteral("DayGridColor"), QByteArray("damaged") },
        { QStringLiteral("WeekBusinessDaysOfWeek"), QStringLiteral("2,3") },
        { QStringLiteral("PrototypeAlarmForNewEvents"), QByteArray("damaged") } };
    const LWCalendarTheme theme = LWCalendarTheme::withPlistDictionary(stored);
    // The reads are wrapped in functions so that each can run under its own recorder and its
    // warnings be counted separately.
    const std::vector<std::function<void()>> reads {
        [&] { EXPECT_EQ(theme.hourOfDayStart(), 8); },
        [&] { EXPECT_TRUE(theme.monthShowWeekOfYear()); },
        [&] { EXPECT_EQ(theme.monthLeftDayMargin(), 0.0); },
        [&] { EXPECT_TRUE(Color::isEqual(theme.dayGridColor(), Color::lightGrayColor())); },
        [&] {
            EXPECT_EQ(theme.weekBusinessDays(), (LWWeekdaySet { 2, 3, 4, 5, 6 }));
        },
        [&] { EXPECT_EQ(theme.prototypeAlarmForAllNewEvents(), nullptr); },
    };
    for (const auto& read : reads) {
        LogRecorder log;
        read();
        // Exactly one line per read. The assertion also guards the call to first() below, which
        // needs a non-empty list.
        ASSERT_EQ(log.lines.size(), 1);
        EXPECT_TRUE(log.lines.first().startsWith(QStringLiteral("Warning:")))
            << log.lines.first().toStdString();
    }
    // Falling back to a default does not repair or drop the damaged entry; the dictionary is still
    // the one that was passed in.
    EXPECT_EQ(theme.plistDictionary(), stored);
}

TEST(LWCalendarTheme, NumericStringsReadAsIntegers)
{
    // A string that holds a number is accepted for an integer setting, unlike the words in the
    // test above.
    const LWCalendarTheme theme
        = LWCalendarTheme::withPlistDictionary({ { QStringLiteral("ThemeName"), QStringLiteral("T") },
            { QStringLiteral("DayEndHour"), QStringLiteral("17") } });
    EXPECT_EQ(theme.hourOfDayEnd(), 17);
}

TEST(LWCalendarTheme, BusinessDays)
{
    LWCalendarTheme theme(QStringLiteral("T"));
    // An empty set is stored as an empty list but read back as { 2 }, Monday alone. This differs
    // from a missing entry, which gives Monday to Friday.
    theme.setWeekBusinessDays({});
    EXPECT_EQ(theme.plistDictionary().value(QStringLiteral("WeekBusinessDaysOfWeek")), QVariantList {});
    EXPECT_EQ(theme.weekBusinessDays(), LWWeekdaySet { 2 });
    // The days are stored in ascending order whatever order they were given in, so { 7, 1 }
    // becomes the list 1, 7.
    theme.setWeekBusinessDays({ 7, 1 });
    EXPECT_EQ(theme.plistDictionary().value(QStringLiteral("WeekBusinessDaysOfWeek")),
        (QVariantList { qint64(1), qint64(7) }));
    EXPECT_EQ(theme.weekBusinessDays(), (LWWeekdaySet { 1, 7 }));
}

TEST(LWCalendarTheme, FirstWeekdayFollowsStartOnWeek)
{
    struct Case {
        QDate today;
        qint64 startOnWeek;
        int expected;
    };
    // The dates are a real Sunday and a real Monday, so that the step from weekday 1 back to 7 is
    // covered.
    const QDate sunday(2026, 12, 13);
    const QDate monday(2026, 12, 14);
    // A value such as 3 or 7 is the weekday itself, 8 means today and 9 means yesterday. On a
    // Sunday, which is day 1, the value 9 therefore gives 7 for Saturday, and on a Monday it gives
    // 1.
    const QList<Case> cases { { sunday, 9, 7 }, { monday, 9, 1 }, { sunday, 8, 1 }, { monday, 8, 2 },
        { monday, 3, 3 }, { sunday, 7, 7 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startOnWeek);
        // Fixes the current date for this pass of the loop, since the values 8 and 9 depend on it.
        platform::ScopedClock clock(QDateTime(c.today, QTime(12, 0)));
        LWCalendarTheme theme(QStringLiteral("T"));
        theme.setStartOnWeek(c.startOnWeek);
        EXPECT_EQ(theme.firstWeekday(), c.expected);
    }
    LWCalendarTheme calendars(QStringLiteral("T"));
    // With the default of 0 the locale decides. Qt counts Monday as 1 and Sunday as 7, so the
    // remainder plus one converts: Sunday 7 becomes 1, Monday 1 becomes 2 and Saturday 6 becomes
    // 7.
    EXPECT_EQ(calendars.firstWeekday(), QLocale().firstDayOfWeek() % 7 + 1);
}

TEST(LWCalendarTheme, StartOnWeekOutsideItsRangeIsRefused)
{
    LWCalendarTheme theme(QStringLiteral("T"));
    // A value other than the default of 0, so that a refused call that reset the setting would be
    // noticed.
    theme.setStartOnWeek(4);
    // The nearest values outside the range 0 to 9, one at each end.
    for (const qint64 value : { qint64(-1), qint64(10) }) {
        LogRecorder log;
        theme.setStartOnWeek(value);
        EXPECT_EQ(log.lines,
            QStringList { QStringLiteral("Error: newStartOnWeek must be a number between 0 and 9") });
        EXPECT_EQ(theme.startOnWeek(), 4);
    }
}

TEST(LWCalendarTheme, SymbolMask)
{
    struct Case {
        bool alarms, attendees, recurrences;
        qint64 mask;
    };
    // Each symbol alone, then none, then all. Recurrences set two bits, 4 + 8 = 12, while alarms
    // and attendees set one each.
    for (const Case& c : QList<Case> { { true, false, false, 1 }, { false, true, false, 2 },
             { false, false, true, 12 }, { false, false, false, 0 }, { true, true, true, 15 } }) {
        LWCalendarTheme theme(QStringLiteral("T"));
        theme.setDayWeekMonthViewsShowAlarmSymbols(c.alarms);
        theme.setDayWeekMonthViewsShowAttendeeSymbols(c.attendees);
        theme.setDayWeekMonthViewsShowRecurrenceSymbols(c.recurrences);
        EXPECT_EQ(theme.showSymbolsMask(), c.mask);
    }
}

TEST(LWCalendarTheme, ResetOfThePrintThemeStoresItsNineSettingsInOrder)
{
    LWCalendarTheme print(QStringLiteral("Print"));
    // This hour is not among the print settings, so its absence after the reset shows that old
    // entries are cleared before the new ones are stored.
    print.setHourOfDayStart(3);
    print.resetToDefaults();
    const QVariantMap stored = print.plistDictionary();
    // Besides the name there are four fonts with two entries each, two grid thicknesses and three
    // colours: 8 + 2 + 3 = 13.
    EXPECT_EQ(stored.size(), 1 + 13);
    EXPECT_FALSE(stored.contains(QStringLiteral("DayStartHour")));
    EXPECT_EQ(stored.value(QStringLiteral("MonthWeekdayTitleFontName")), QStringLiteral("Helvetica"));
    EXPECT_EQ(stored.value(QStringLiteral("MonthWeekdayTitleFontSize")).toDouble(), 7.0);
    EXPECT_EQ(stored.value(QStringLiteral("MonthActivityCellFontSize")).toDouble(), 6.0);
    EXPECT_EQ(stored.value(QStringLiteral("MonthDayOfMonthFontName")), QStringLiteral("Helvetica"));
    EXPECT_EQ(stored.value(QStringLiteral("MonthDayOfMonthFontSize")).toDouble(), 7.0);
    EXPECT_EQ(stored.value(QStringLiteral("MonthTitleFontName")), QStringLiteral("LucidaGrande-Bold"));
    EXPECT_EQ(stored.value(QStringLiteral("MonthTitleFontSize")).toDouble(), 32.0);
    EXPECT_EQ(stored.value(QStringLiteral("MonthHorizontalGridThickness")).toDouble(), 0.5);
    EXPECT_EQ(stored.value(QStringLiteral("MonthVerticalGridThickness")).toDouble(), 0.5);
    // Colours are stored as archived bytes, so they are compared through the getters and not in
    // the dictionary.
    EXPECT_TRUE(Color::isEqual(print.monthWeekdayTitleColor(), Color::blackColor()));
    EXPECT_TRUE(Color::isEqual(print.monthWeekOfYearColor(), Color::blackColor()));
    EXPECT_TRUE(Color::isEqual(print.monthGridColor(), Color::blackColor()));

    // The special name is matched with its case. A theme called "print" is cleared down to its
    // name like any ordinary theme.
    LWCalendarTheme other(QStringLiteral("print"));
    other.setHourOfDayStart(3);
    other.resetToDefaults();
    EXPECT_EQ(other.plistDictionary().size(), 1);
}

TEST(LWCalendarTheme, IdentityIsTheName)
{
    LWCalendarTheme a(QStringLiteral("Print"));
    LWCalendarTheme b(QStringLiteral("Print"));
    // The two themes now differ in a setting but still count as equal. Equal themes must also have
    // equal hashes, or lookups in hashed containers would miss them.
    b.setHourOfDayStart(2);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(qHash(a), qHash(b));
    // Case aside, "print" and "Print" sort together.
    const LWCalendarTheme lower(QStringLiteral("print"));
    EXPECT_GT(lower.compare(LWCalendarTheme(QStringLiteral("Orange"))), 0);
    // This is a pair that plain character order would get wrong, since lowercase letters come
    // after all uppercase ones there. The same holds for "Print" against "orange" and "apple"
    // against "Banana".
    EXPECT_LT(lower.compare(LWCalendarTheme(QStringLiteral("Quince"))), 0);
    EXPECT_GT(a.compare(LWCalendarTheme(QStringLiteral("orange"))), 0);
    EXPECT_LT(LWCalendarTheme(QStringLiteral("apple")).compare(LWCalendarTheme(QStringLiteral("Banana"))), 0);
    EXPECT_GT(
        LWCalendarTheme(QStringLiteral("cherry")).compare(LWCalendarTheme(QStringLiteral("Banana"))), 0);
}

TEST(LWCalendarTheme, AlarmsAreCopiedOnEveryReadAndGatedByDueDates)
{
    LWCalendarTheme theme(QStringLiteral("T"));
    auto sound = std::make_shared<QKCalendarAudioAlarm>();
    // The interval is in seconds, and a negative value lies before the event: -900 is 15 minutes
    // ahead.
    sound->setTriggerInterval(-900);
    sound->setSoundName(QStringLiteral("alarm-clock-elapsed"));
    theme.setPrototypeAlarmForAllNewEvents(sound);
    const auto first = theme.prototypeAlarmForAllNewEvents();
    const auto second = theme.prototypeAlarmForAllNewEvents();
    ASSERT_TRUE(first && second);
    // Two reads give two separate objects with the same content, so a caller may change the alarm
    // it receives.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->className(), QStringLiteral("QKCalendarAudioAlarm"));
    EXPECT_EQ(first->triggerDuration(), -900);
    EXPECT_EQ(first->soundName(), QStringLiteral("alarm-clock-elapsed"));
    // Changing the copy must not reach the theme: the next read still gives -900.
    first->setTriggerInterval(-60);
    EXPECT_EQ(theme.prototypeAlarmForAllNewEvents()->triggerDuration(), -900);

    // The alarm for new tasks is available only while all new tasks have due dates, so this
    // setting is switched on before the alarm is set.
    theme.setAllNewTasksHaveDueDates(true);
    theme.setPrototypeAlarmForAllNewTasks(std::make_shared<QKCalendarDisplayAlarm>());
    EXPECT_TRUE(theme.prototypeAlarmForAllNewTasks());
    theme.setAllNewTasksHaveDueDates(false);
    // Switching the due dates off deletes the stored alarm instead of hiding it, which is why
    // switching them on again below gives null.
    EXPECT_FALSE(theme.plistDictionary().contains(QStringLiteral("PrototypeAlarmForNewTasks")));
    theme.setAllNewTasksHaveDueDates(true);
    EXPECT_EQ(theme.prototypeAlarmForAllNewTasks(), nullptr);

    // Setting null removes the entry altogether, so the theme is back to having no prototype
    // alarm.
    theme.setPrototypeAlarmForAllNewEvents(nullptr);
    EXPECT_FALSE(theme.plistDictionary().contains(QStringLiteral("PrototypeAlarmForNewEvents")));
}

TEST(LWCalendarTheme, AnArchivedRecordOffTheAlarmListIsRefused)
{
    // An event is a proper record that can be archived, but it is not one of the alarm kinds. The
    // getter has to refuse it by its class, with one log line, even though the data itself is
    // intact.
    const auto event = std::make_shared<QKDMCalendarEvent>();
    const LWCalendarTheme theme
        = LWCalendarTheme::withPlistDictionary({ { QStringLiteral("ThemeName"), QStringLiteral("T") },
            { QStringLiteral("PrototypeAlarmForNewEvents"), qkPasteboardDataWithRecords({ event }) } });
    LogRecorder log;
    EXPECT_EQ(theme.prototypeAlarmForAllNewEvents(), nullptr);
    EXPECT_EQ(log.lines.size(), 1);
}

TEST(LWCalendarTheme, TheBackgroundPictureIsAnAliasThatGoesWithItsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("month.png"));
    QFile file(path);
    // Creates an empty file. The theme keeps a reference to the file and does not look at its
    // contents, so no real picture is needed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    LWCalendarTheme theme(QStringLiteral("T"));
    theme.setMonthBackgroundImageURL(QUrl::fromLocalFile(path));
    EXPECT_EQ(theme.plistDictionary().value(QStringLiteral("MonthBackgroundImage")).typeId(),
        QMetaType::QByteArray);
    EXPECT_EQ(theme.monthBackgroundImageURL(), QUrl::fromLocalFile(path));
    QFile::remove(path);
    // The address is resolved at the time of reading, so it turns empty as soon as the file is
    // gone.
    EXPECT_TRUE(theme.monthBackgroundImageURL().isEmpty());
    // An empty address removes the entry instead of storing an empty one.
    theme.setMonthBackgroundImageURL({});
    EXPECT_FALSE(theme.plistDictionary().contains(QStringLiteral("MonthBackgroundImage")));
}

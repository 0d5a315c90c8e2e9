// A calendar shown in its own calendar system, as a user sets it up: the
// calendar's settings sheet takes the Persian calendar, and the month view
// then names the Persian month of today and lays out its days.
#include "testing/journey/CalendarJourneyFixture.h"

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"

#include <QCalendar>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace journey {
namespace {

// Runs one program session from a stored calendar to a changed month title. The calendar is saved
// before the launch, so it is already in the sidebar when the window opens, and the month view is
// brought up before any setting is touched. The expected titles are computed here with Qt's own
// calendars and not read from the program, so the screen is compared with an independent result.
// One finder, matching part of a text, serves both titles.
class DaymoraCalendarSystemJourney : public CalendarJourneyFixture {
protected:
    static QString persianMonthOf(QDate day)
    {
        // Qt converts the date and supplies the month's English name: 20 March 2024 gives month 1
        // of 1403, so the result is "Farvardin 1403".
        const QCalendar jalali(QCalendar::System::Jalali);
        const QCalendar::YearMonthDay parts = jalali.partsFromDate(day);
        return jalali.monthName(QLocale(QLocale::English, QLocale::UnitedStates), parts.month, parts.year)
            + QLatin1Char(' ') + QString::number(parts.year);
    }

    static std::function<std::optional<WidgetEntry>(const WidgetMap&)> textContaining(const QString& part)
    {
        // The outer closure keeps its own copy of the text because it is returned and outlives the
        // parameter; the inner one may refer to that copy.
        return [part](const WidgetMap& map) {
            return map.find([&part](const WidgetEntry& e) { return e.text.contains(part); });
        };
    }
};

TEST_F(DaymoraCalendarSystemJourney, TheSettingsSheetGivesACalendarPersianMonths)
{
    saveCalendar(QStringLiteral("Nowruz"));
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("calendar-system"));
    needObject(QStringLiteral("OrganizerWindow"), 60000);
    click(needText(QStringLiteral("View"), QStringLiteral("action")));
    click(needText(QStringLiteral("Month"), QStringLiteral("action")));
    needObject(QStringLiteral("MonthGrid"));
    // The Gregorian title must show first, so that the Persian one found later can only come from
    // the changed setting.
    const QString gregorianMonth = QLocale(QLocale::English, QLocale::UnitedStates)
                                       .toString(QDate::currentDate(), QStringLiteral("MMMM yyyy"));
    need(QStringLiteral("the Gregorian month title"), textContaining(gregorianMonth));

    click(needRow(QStringLiteral("CalendarsTable"), QStringLiteral("Nowruz")));
    // The middle segment under the sidebar: the calendar's settings.
    const WidgetEntry segments = needObject(QStringLiteral("MonthViewCalendarSegmentedControl"));
    input().click(segments.center());
    const WidgetEntry popUp = needObject(QStringLiteral("calendarSystemPopUp"));
    click(popUp);
    type(QStringLiteral("Persian"));
    key(QStringLiteral("Return"));
    // The sheet is accepted only after the pop-up itself reads Persian; an OK clicked sooner could
    // close it with the old choice.
    need(QStringLiteral("Persian chosen"), [](const WidgetMap& map) -> std::optional<WidgetEntry> {
        const auto chosen = map.byObjectName(QStringLiteral("calendarSystemPopUp"));
        if (!chosen || chosen->text != QLatin1String("Persian"))
            return std::nullopt;
        return chosen;
    });
    shot(QStringLiteral("settings-sheet-persian"));
    click(needText(QStringLiteral("OK")));

    const QString persianMonth = persianMonthOf(QDate::currentDate());
    need(QStringLiteral("the Persian month title"), textContaining(persianMonth));
    shot(QStringLiteral("month-in-persian"));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());
}

} // namespace
} // namespace journey

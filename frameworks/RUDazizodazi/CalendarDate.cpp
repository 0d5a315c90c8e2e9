/*
 * Turns calendar identifiers into ICU or Qt calendars and ICU calendars back into identifiers, and
 * moves dates into the system time zone. Julian, which ICU does not offer by name, is built as a
 * Gregorian calendar whose change-over lies out of reach. The way back recognises it by that same
 * change-over, so both directions depend on the one constant. Failures inside ICU come out as a
 * null pointer, so callers must test the result.
 */
#include "frameworks/RUDazizodazi/CalendarDate.h"

#include <QTimeZone>

#include <unicode/gregocal.h>
#include <unicode/locid.h>

namespace {

// A change-over later than any date a calendar reaches: Julian throughout.
constexpr UDate julianCalendarChangeOver = 1e17;

std::unique_ptr<icu::Calendar> julianCalendar()
{
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(icu::Locale::getDefault(), status);
    // The setter does nothing once construction has failed, so the single status check below
    // covers both steps.
    calendar->setGregorianChange(julianCalendarChangeOver, status);
    return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

} // namespace

QDateTime calendarDateFromDate(const QDateTime& date)
{
    return date.isValid() ? date.toTimeZone(QTimeZone::systemTimeZone()) : QDateTime();
}

std::unique_ptr<icu::Calendar> calendarWithCalendarIdentifier(const QString& identifier)
{
    // ICU's names for the two systems whose identifiers it spells otherwise.
    QString type = identifier;
    if (type == QLatin1String("republic-of-china"))
        type = QStringLiteral("roc");
    else if (type == QLatin1String("gregory"))
        type = QStringLiteral("gregorian");
    if (type.isEmpty() || type.size() > 40)
        return nullptr;
    if (type == QLatin1String("julian"))
        return julianCalendar();

    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::getDefault();
    // The system is chosen through a locale keyword: "buddhist" gives the default locale with
    // calendar=buddhist, so its regional week rules still apply.
    locale.setKeywordValue("calendar", type.toLatin1().constData(), status);
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
    // ICU falls back to the Gregorian calendar for names it does not know.
    if (U_FAILURE(status) || !calendar || QLatin1String(calendar->getType()) != type)
        return nullptr;
    return calendar;
}

QString calendarIdentifierOfCalendar(const icu::Calendar& calendar)
{
    const QString type = QString::fromLatin1(calendar.getType());
    if (type == QLatin1String("gregorian")) {
        // A Julian calendar also reports the type "gregorian", and only its change-over tells it
        // apart. Half the constant lies far above the usual change-over of 1582.
        const auto* gregorian = dynamic_cast<const icu::GregorianCalendar*>(&calendar);
        if (gregorian && gregorian->getGregorianChange() >= julianCalendarChangeOver / 2)
            return QStringLiteral("julian");
    }
    return type == QLatin1String("roc") ? QStringLiteral("republic-of-china") : type;
}

QCalendar qCalendarWithCalendarIdentifier(const QString& identifier)
{
    if (identifier == QLatin1String("gregorian") || identifier == QLatin1String("gregory"))
        return QCalendar(QCalendar::System::Gregorian);
    if (identifier == QLatin1String("julian"))
        return QCalendar(QCalendar::System::Julian);
#if QT_CONFIG(jalalicalendar)
    if (identifier == QLatin1String("persian"))
        return QCalendar(QCalendar::System::Jalali);
#endif
#if QT_CONFIG(islamiccivilcalendar)
    if (identifier == QLatin1String("islamic-civil"))
        return QCalendar(QCalendar::System::IslamicCivil);
#endif
    // A default-made system id is invalid and so is the calendar made from it, which callers can
    // test with isValid().
    return QCalendar(QCalendar::SystemId());
}

std::unique_ptr<icu::Calendar> currentCalendar()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    return U_SUCCESS(status) ? std::move(calendar) : nullptr;
}

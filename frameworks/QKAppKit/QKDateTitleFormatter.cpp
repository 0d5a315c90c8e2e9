/*
 * Turns a date into title text through ICU, in the date's own time zone. The standard full-date
 * formatter is built first because it serves two cases: a blank pattern and one that ICU rejects.
 * Otherwise a formatter made from the custom pattern is wrapped in DateFormatter and used instead.
 */
#include "frameworks/QKAppKit/QKDateTitleFormatter.h"

#include "frameworks/RUDazizodazi/DateFormatter.h"

#include <QTimeZone>

#include <unicode/smpdtfmt.h>

namespace {

icu::UnicodeString titleIcuText(const QString& text)
{
    return icu::UnicodeString(
        reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

} // namespace

QString QKDateTitleFormatter::stringForDate(
    const QDateTime& date, const QString& customFormat, const QLocale& locale)
{
    if (!date.isValid())
        return {};
    const QTimeZone zone = date.timeZone();
    DateFormatter standard
        = dateFormatterWithCalendar(nullptr, DateFormatterFullStyle, DateFormatterNoStyle, {}, locale, zone);
    if (customFormat.trimmed().isEmpty())
        return standard.stringFromDate(date);

    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    auto format = std::make_shared<icu::SimpleDateFormat>(titleIcuText(customFormat), icuLocale, status);
    if (U_FAILURE(status))
        return standard.stringFromDate(date);
    // The ICU formatter takes ownership of the new zone. Without this step it would show the date
    // in ICU's default zone.
    if (zone.isValid())
        format->adoptTimeZone(icu::TimeZone::createTimeZone(titleIcuText(QString::fromLatin1(zone.id()))));
    return DateFormatter(std::move(format)).stringFromDate(date);
}

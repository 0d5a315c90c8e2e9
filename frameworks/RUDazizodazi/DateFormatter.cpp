/*
 * Builds ICU date formatters from a calendar, styles, a locale and a set of pattern letters to
 * leave out, and converts dates to text and back with them. Both factory functions lead to
 * makeFormatter, which settles calendar and locale before asking ICU for a format, because the
 * pattern depends on both. Unwanted fields are removed by asking ICU for a pattern of the
 * remaining ones, with cutting the pattern by hand as the fallback. Formatting with percent
 * conversions at the end is separate and uses only Qt.
 */
#include "frameworks/RUDazizodazi/DateFormatter.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {

icu::DateFormat::EStyle icuStyle(int style)
{
    switch (style) {
    case DateFormatterShortStyle:
        return icu::DateFormat::kShort;
    case DateFormatterMediumStyle:
        return icu::DateFormat::kMedium;
    case DateFormatterLongStyle:
        return icu::DateFormat::kLong;
    case DateFormatterFullStyle:
        return icu::DateFormat::kFull;
    // An unknown number counts as no style, so makeFormatter leaves that half of the format out.
    default:
        return icu::DateFormat::kNone;
    }
}

QString fromIcu(const icu::UnicodeString& text)
{
    // Both string types hold UTF-16, so the units are copied unchanged. The length is passed along
    // because ICU's buffer need not end in a null.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(
        reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

// Only ASCII letters are fields in an ICU pattern; a general letter test would also catch literal
// text such as "年".
bool isPatternLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// A token is never empty, as it starts with one character; the code relies on this when it reads
// text[0].
struct Token {
    QString text;
    bool field;
};

// Splits a pattern into fields (runs of one letter) and literals (the rest,
// quoted text included).
QList<Token> tokenize(const QString& pattern)
{
    QList<Token> tokens;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        const bool field = !quoted && isPatternLetter(c);
        // The quote itself joins the literal, and a doubled quote switches twice and so changes
        // nothing. "d. MMM 'de' y" splits into "d", ". ", "MMM", " 'de' " and "y".
        if (c == u'\'')
            quoted = !quoted;
        if (!tokens.isEmpty() && tokens.last().field == field && (!field || tokens.last().text[0] == c))
            tokens.last().text += c;
        else
            tokens.append({ QString(c), field });
    }
    return tokens;
}

bool holdsRemovedField(const QString& pattern, const QString& withoutFields)
{
    // Letters are compared exactly, so removing M does not cover the stand-alone month L. Quoted
    // text is a literal token and never counts.
    for (const Token& token : tokenize(pattern))
        if (token.field && withoutFields.contains(token.text[0]))
            return true;
    return false;
}

// Drops the removed fields with the literal that joins each to its neighbour.
QString stripFields(const QString& pattern, const QString& withoutFields)
{
    QList<Token> tokens = tokenize(pattern);
    for (qsizetype i = 0; i < tokens.size();) {
        if (!tokens[i].field || !withoutFields.contains(tokens[i].text[0])) {
            ++i;
            continue;
        }
        // One joining literal goes with the field, by preference the one before it: "d MMMM y"
        // without M becomes "d y", and "EEEE, d MMMM" without E becomes "d MMMM". A quoted text
        // lies wholly inside one literal, so the remaining quotes stay paired.
        tokens.removeAt(i);
        if (i > 0 && !tokens[i - 1].field)
            tokens.removeAt(--i);
        else if (i < tokens.size() && !tokens[i].field)
            tokens.removeAt(i);
    }
    QString result;
    for (const Token& token : tokens)
        result += token.text;
    return result;
}

// Whether the generator found no pattern for some fields and appended them
// with their names ("y ('day': d)"), which no date title should show.
bool holdsAppendedField(const icu::DateTimePatternGenerator& generator, const QString& pattern)
{
    for (int field = 0; field < UDATPG_FIELD_COUNT; ++field) {
        const QString name = fromIcu(generator.getAppendItemName(static_cast<UDateTimePatternField>(field)));
        // The quotes are part of the search, so a name that merely occurs within a longer literal
        // does not match.
        if (!name.isEmpty() && pattern.contains(u'\'' + name + u'\''))
            return true;
    }
    return false;
}

// The locale's pattern for the fields that remain, else the pattern stripped.
QString patternWithoutFields(const QString& pattern, const QString& withoutFields, const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_SUCCESS(status) && generator) {
        // A skeleton lists the fields without literals, so letters can be dropped from it freely
        // and ICU supplies the order and punctuation the locale uses for the rest. If nothing
        // remains, the resulting pattern is empty.
        QString skeleton = fromIcu(generator->getSkeleton(toIcu(pattern), status));
        skeleton.removeIf([&](QChar c) { return withoutFields.contains(c); });
        const QString best = skeleton.isEmpty()
            ? QString()
            : fromIcu(generator->getBestPattern(toIcu(skeleton), UDATPG_MATCH_ALL_FIELDS_LENGTH, status));
        if (U_SUCCESS(status) && !holdsRemovedField(best, withoutFields)
            && !holdsAppendedField(*generator, best))
            return best;
    }
    return stripFields(pattern, withoutFields);
}

} // namespace

DateFormatter::DateFormatter(std::shared_ptr<icu::DateFormat> format)
    : _format(std::move(format))
{
}

QString DateFormatter::stringFromDate(const QDateTime& date) const
{
    if (!date.isValid() || !_format)
        return {};
    icu::UnicodeString text;
    // The text shows the date in the zone of the formatter's calendar, not in the zone the
    // QDateTime carries, since only the instant is passed.
    _format->format(static_cast<UDate>(date.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}

QDateTime DateFormatter::dateFromString(const QString& text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !_format)
        return {};
    icu::ParsePosition position(0);
    const UDate date = _format->parse(toIcu(trimmed), position);
    // The whole text must be a date, not just its start.
    if (position.getErrorIndex() >= 0 || position.getIndex() != trimmed.size())
        return {};
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(date));
}

QString DateFormatter::stringForObjectValue(const QVariant& value) const
{
    // Only a variant that holds a QDateTime is formatted; text or a plain QDate gives an empty
    // string, without conversion.
    return value.typeId() == QMetaType::QDateTime ? stringFromDate(value.toDateTime()) : QString();
}

QString DateFormatter::dateFormat() const
{
    icu::UnicodeString pattern;
    // Only a SimpleDateFormat has a pattern; for another kind, or no format at all, the cast gives
    // null and the result is empty.
    if (const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(_format.get()))
        simple->toPattern(pattern);
    return fromIcu(pattern);
}

namespace {

DateFormatter makeFormatter(const icu::Calendar* calendar, int dateStyle, int timeStyle,
    const QString& withoutFields, icu::Locale locale, const QTimeZone& timeZone)
{
    UErrorCode status = U_ZERO_ERROR;
    // A given calendar is cloned because the formatter will own it; without one, the locale
    // decides the system.
    std::unique_ptr<icu::Calendar> own(
        calendar ? calendar->clone() : icu::Calendar::createInstance(locale, status));
    // The locale's patterns for that calendar system.
    if (own)
        locale.setKeywordValue("calendar", own->getType(), status);
    // An invalid zone means that the calendar keeps its own, which is what the shorter factory
    // function asks for.
    if (own && timeZone.isValid())
        own->adoptTimeZone(icu::TimeZone::createTimeZone(toIcu(QString::fromLatin1(timeZone.id()))));

    std::unique_ptr<icu::DateFormat> format;
    const auto dates = icuStyle(dateStyle);
    const auto times = icuStyle(timeStyle);
    if (dates != icu::DateFormat::kNone || times != icu::DateFormat::kNone)
        format.reset(icu::DateFormat::createDateTimeInstance(dates, times, locale));
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    // Reached when both styles are none or ICU gave no pattern-based format. An empty pattern then
    // stands in, so the code below can rely on simple. The status is reset first, as ICU does
    // nothing when handed an earlier failure.
    if (!simple) {
        status = U_ZERO_ERROR;
        format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(), locale, status);
        simple = static_cast<icu::SimpleDateFormat*>(format.get());
    }
    if (!withoutFields.isEmpty()) {
        icu::UnicodeString pattern;
        simple->toPattern(pattern);
        simple->applyPattern(toIcu(patternWithoutFields(fromIcu(pattern), withoutFields, locale)));
    }
    // Replaces the calendar that the format made for itself, bringing in the caller's settings and
    // zone; release() hands over ownership.
    if (own)
        simple->adoptCalendar(own.release());
    return DateFormatter(std::move(format));
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

DateFormatter dateFormatterWithCalendar(
    const icu::Calendar* calendar, int dateStyle, int timeStyle, const QString& withoutFields)
{
    return makeFormatter(
        calendar, dateStyle, timeStyle, withoutFields, icu::Locale::getDefault(), QTimeZone());
}

DateFormatter dateFormatterWithCalendar(const icu::Calendar* calendar, int dateStyle, int timeStyle,
    const QString& withoutFields, const QLocale& locale, const QTimeZone& timeZone)
{
    // Qt names the locale in a form such as de_DE, which ICU reads as language and region.
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    return makeFormatter(calendar, dateStyle, timeStyle, withoutFields, icuLocale, timeZone);
}

QString stringFromDateWithCalendarFormat(const QDateTime& date, const QString& format, const QLocale& locale)
{
    if (!date.isValid())
        return {};
    // Day and time are read in the zone the date carries; nothing is converted here.
    const QDate day = date.date();
    const QTime time = date.time();
    QString text;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // A percent sign at the very end has no conversion letter and is copied as it is.
        if (format[i] != u'%' || i + 1 == format.size()) {
            text += format[i];
            continue;
        }
        const QChar conversion = format[++i];
        switch (conversion.unicode()) {
        case 'A':
            text += locale.dayName(day.dayOfWeek(), QLocale::LongFormat);
            break;
        case 'a':
            text += locale.dayName(day.dayOfWeek(), QLocale::ShortFormat);
            break;
        case 'B':
            text += locale.monthName(day.month(), QLocale::LongFormat);
            break;
        case 'b':
            text += locale.monthName(day.month(), QLocale::ShortFormat);
            break;
        case 'd':
            text += twoDigits(day.day());
            break;
        case 'e':
            text += QString::number(day.day()).rightJustified(2, u' ');
            break;
        case 'm':
            text += twoDigits(day.month());
            break;
        case 'Y':
            text += QString::number(day.year());
            break;
        case 'y':
            // Adding 100 keeps negative years in range: 2024 gives 24, and -5 gives 95.
            text += twoDigits(((day.year() % 100) + 100) % 100);
            break;
        case 'j':
            // Padded to three places, so 1 February is 032.
            text += QString::number(day.dayOfYear()).rightJustified(3, u'0');
            break;
        case 'H':
            text += twoDigits(time.hour());
            break;
        case 'I':
            // Maps 0-23 to 1-12: 0 gives 11 % 12 + 1 = 12, 12 gives 23 % 12 + 1 = 12, and 13 gives
            // 24 % 12 + 1 = 1.
            text += twoDigits((time.hour() + 11) % 12 + 1);
            break;
        case 'M':
            text += twoDigits(time.minute());
            break;
        case 'S':
            text += twoDigits(time.second());
            break;
        case 'p':
            text += time.hour() < 12 ? locale.amText() : locale.pmText();
            break;
        case '%':
            text += u'%';
            break;
        default:
            // An unknown conversion stays in the text together with its percent sign.
            text += u'%';
            text += conversion;
            break;
        }
    }
    return text;
}

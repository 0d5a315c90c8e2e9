// A calendar display theme.
#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"

#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "frameworks/RUDazizodazi/FileAlias.h"
#include "platform/foundation/Archive.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Collator.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyListValues.h"
#include "platform/text/FontManager.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

// A theme's name is one more entry in its settings map, so a dictionary handed to
// withPlistDictionary brings its own name along under this key.
const QString LWCalendarThemeNameKey = QStringLiteral("ThemeName");

namespace {

// resetToDefaults compares a theme's name with this exactly, case included; a theme called "print"
// gets the ordinary defaults.
const QString printThemeLiteralName = QStringLiteral("Print");

// A font takes two entries built from one prefix: "MonthTitle" gives "MonthTitleFontName" and,
// from fontSizeKey, "MonthTitleFontSize".
QString fontNameKey(const QString& prefix)
{
    return prefix + QStringLiteral("FontName");
}

QString fontSizeKey(const QString& prefix)
{
    return prefix + QStringLiteral("FontSize");
}

// The names the platform's font constructors use are ours and always work;
// any other name must be an installed face.
bool isUsableThemeFontName(const QString& name)
{
    static const QStringList platformNames { QStringLiteral("Helvetica"), QStringLiteral("LucidaGrande"),
        QStringLiteral("LucidaGrande-Bold"), QStringLiteral("Monaco") };
    // The fixed names are tried first, so they pass without a search of the installed fonts.
    return platformNames.contains(name)
        || platform::FontManager::sharedFontManager().memberWithFontName(name);
}

platform::ColorRef deviceWhite(double white, double alpha)
{
    return platform::Color::colorWithDeviceWhite(white, alpha);
}

// One default for today's background in both the day and the month view. The divisions bring
// components of 0 to 255 into the range 0 to 1, and the last argument makes the colour half
// transparent.
platform::ColorRef todayBlue()
{
    return platform::Color::colorWithDeviceRed(219.0 / 255.0, 230.0 / 255.0, 245.0 / 255.0, 0.5);
}

// Takes the date in local time, so the weekday changes at local midnight. Sunday gives 7 % 7 + 1 =
// 1 and Saturday 6 % 7 + 1 = 7.
int todaysWeekday()
{
    // Qt counts Monday 1 to Sunday 7; the themes count Sunday 1 to Saturday 7.
    return platform::Clock::now().toLocalTime().date().dayOfWeek() % 7 + 1;
}

} // namespace

LWCalendarTheme::LWCalendarTheme(const QString& name)
{
    // Only the name is stored; the getters supply their defaults for entries that are absent.
    _settings.insert(LWCalendarThemeNameKey, name);
}

LWCalendarTheme LWCalendarTheme::withPlistDictionary(const QVariantMap& dictionary)
{
    LWCalendarTheme theme;
    // Nothing is checked here. The typed readers look at an entry's kind when it is asked for, so
    // a broken entry affects that one setting and not the whole theme.
    theme._settings = dictionary;
    return theme;
}

QString LWCalendarTheme::name() const
{
    // Empty when the dictionary holds no name.
    return _settings.value(LWCalendarThemeNameKey).toString();
}

void LWCalendarTheme::setName(const QString& name)
{
    _settings.insert(LWCalendarThemeNameKey, name);
}

int LWCalendarTheme::compare(const LWCalendarTheme& other) const
{
    // Static, so that sorting many themes does not build a collator for each comparison.
    static const platform::Collator collator;
    return collator.compare(name(), other.name());
}

size_t qHash(const LWCalendarTheme& theme, size_t seed)
{
    // Only the name counts, so renaming a theme changes its hash; a key in a hashed container must
    // not be renamed in place.
    return qHash(theme.name(), seed);
}

void LWCalendarTheme::resetToDefaults()
{
    const QString themeName = name();
    // Dropping the entries is the whole reset: an absent key makes its getter answer the built-in
    // default, so no defaults are written out.
    _settings = { { LWCalendarThemeNameKey, themeName } };
    if (themeName != printThemeLiteralName)
        return;
    // Printing: small black type on black hairlines, a large title.
    setMonthWeekdayTitleFont(platform::Font::userFontOfSize(7));
    // Without this and the next line the print theme would show grey weekday titles and light grey
    // week numbers, the getters' defaults.
    setMonthWeekdayTitleColor(platform::Color::blackColor());
    setMonthWeekOfYearColor(platform::Color::blackColor());
    setMonthActivityCellFont(platform::Font::userFontOfSize(6));
    // Reads back the weekday title font stored above, so that one has to be set first; the result
    // here is the same 7-point type. The dereference relies on isUsableThemeFontName accepting
    // that font's name, since fontValue would otherwise answer nullopt.
    setMonthDayOfMonthOrYearFont(*monthWeekdayTitleFont());
    setMonthGridColor(platform::Color::blackColor());
    // Half the default thickness of 1.0, here and for the vertical lines.
    setMonthGridHorizontalThickness(0.5);
    setMonthGridVerticalThickness(0.5);
    setMonthTitleFont(platform::Font::boldSystemFontOfSize(32));
}

// Entries by kind

void LWCalendarTheme::warnOfBrokenEntry(const QString& key, const QString& expected) const
{
    platform::logWarning(QStringLiteral("Warning: The calendar theme \"%1\" holds no %2 under \"%3\"; "
                                        "the default is used.")
                             .arg(name(), expected, key));
}

// Sets the pattern for the typed readers: an absent entry answers the default quietly, while one
// of the wrong kind also logs a warning. Looking the entry up first keeps the two cases apart.
qint64 LWCalendarTheme::integerValue(const QString& key, qint64 absent) const
{
    const auto entry = _settings.constFind(key);
    if (entry == _settings.constEnd())
        return absent;
    // Booleans are accepted as integers, true as 1 and false as 0.
    if (platform::isNumber(*entry) || platform::isBoolean(*entry))
        return entry->toLongLong();
    if (platform::isString(*entry)) {
        bool ok = false;
        // Text is parsed in the C locale, so the result does not depend on the user's number
        // format. " 8 " gives 8, while "8.5" fails and falls through to the warning.
        const qint64 value = QLocale::c().toLongLong(entry->toString().trimmed(), &ok);
        if (ok)
            return value;
    }
    warnOfBrokenEntry(key, QStringLiteral("integer"));
    return absent;
}

void LWCalendarTheme::setIntegerValue(qint64 value, const QString& key)
{
    // Replaces whatever the key held, so writing a setting also gets rid of an entry of the wrong
    // kind.
    _settings.insert(key, value);
}

bool LWCalendarTheme::flagValue(const QString& key, bool absent) const
{
    const auto entry = _settings.constFind(key);
    if (entry == _settings.constEnd())
        return absent;
    if (platform::isBoolean(*entry))
        return entry->toBool();
    // Any number but 0 counts as set, so 1 and 0.5 both read as true. Text is not parsed here,
    // unlike in integerValue.
    if (platform::isNumber(*entry))
        return entry->toDouble() != 0;
    warnOfBrokenEntry(key, QStringLiteral("flag"));
    return absent;
}

void LWCalendarTheme::setFlagValue(bool value, const QString& key)
{
    _settings.insert(key, value);
}

double LWCalendarTheme::realValue(const QString& key, double absent) const
{
    const auto entry = _settings.constFind(key);
    if (entry == _settings.constEnd())
        return absent;
    // A number kept as text is not read here; it gives the default and a warning, although
    // integerValue would parse it.
    if (platform::isNumber(*entry))
        return entry->toDouble();
    warnOfBrokenEntry(key, QStringLiteral("number"));
    return absent;
}

void LWCalendarTheme::setRealValue(double value, const QString& key)
{
    _settings.insert(key, value);
}

platform::ColorRef LWCalendarTheme::colorValue(const QString& key, const platform::ColorRef& absent) const
{
    const auto entry = _settings.constFind(key);
    if (entry == _settings.constEnd())
        return absent;
    // Two cases end in the warning below: an entry that is not data, and data that does not
    // unarchive to a colour.
    if (platform::isData(*entry)) {
        if (platform::ColorRef color
            = platform::unarchiveColor(entry->toByteArray(), platform::ArchiveKind::Keyed))
            return color;
    }
    warnOfBrokenEntry(key, QStringLiteral("colour"));
    return absent;
}

void LWCalendarTheme::setColorValue(const platform::ColorRef& color, const QString& key)
{
    // A null colour is refused with a log entry and the stored one stays, so this setter cannot be
    // used to clear a colour.
    if (!color) {
        platform::logError(QStringLiteral("Error: Invalid parameter not satisfying: color"));
        return;
    }
    // The archive kind has to match the one colorValue reads with, or stored colours would turn
    // into defaults.
    _settings.insert(
        key, platform::archivedDataWithRootObject(QVariant::fromValue(color), platform::ArchiveKind::Keyed));
}

// There are three outcomes: the default for an absent or broken pair, the stored font for a usable
// name, and nullopt for a name whose face is not installed. Callers have to allow for the last
// one, which is not logged.
std::optional<platform::Font> LWCalendarTheme::fontValue(
    const QString& prefix, const platform::Font& absent) const
{
    const auto nameEntry = _settings.constFind(fontNameKey(prefix));
    const auto sizeEntry = _settings.constFind(fontSizeKey(prefix));
    // Half a pair counts as absent, so a size without a name gives the default without a warning.
    if (nameEntry == _settings.constEnd() || sizeEntry == _settings.constEnd())
        return absent;
    // The warning mentions the name's key even when it is the size that has the wrong kind.
    if (!platform::isString(*nameEntry) || !platform::isNumber(*sizeEntry)) {
        warnOfBrokenEntry(fontNameKey(prefix), QStringLiteral("font"));
        return absent;
    }
    const QString fontName = nameEntry->toString();
    // Checked before the font is built, so that the caller learns of a missing face and can choose
    // a substitute.
    if (!isUsableThemeFontName(fontName))
        return std::nullopt;
    return platform::Font::fontWithName(fontName, sizeEntry->toDouble());
}

void LWCalendarTheme::setFontValue(const platform::Font& font, const QString& prefix)
{
    // Name and size are written together, because fontValue ignores one without the other.
    _settings.insert(fontNameKey(prefix), font.fontName());
    _settings.insert(fontSizeKey(prefix), font.pointSize());
}

// Null stands both for no alarm and for an unreadable one; only the second is logged.
std::shared_ptr<QKCalendarAlarm> LWCalendarTheme::alarmValue(const QString& key) const
{
    const auto entry = _settings.constFind(key);
    if (entry == _settings.constEnd())
        return nullptr;
    if (platform::isData(*entry)) {
        // Reading makes new records, so every read hands out its own copy.
        const QKRecordList records = qkRecordsWithPasteboardData(entry->toByteArray());
        // Accepts exactly one record of a known alarm class. The size is tested first because
        // first() must not be called on an empty list.
        if (records.size() == 1 && QKCalendarAlarm::classNames().contains(records.first()->className())) {
            // The class name alone does not settle the C++ type, so a failed cast goes on to the
            // warning as well.
            if (auto alarm = qkRecordCast<QKCalendarAlarm>(records.first()))
                return alarm;
        }
    }
    warnOfBrokenEntry(key, QStringLiteral("alarm"));
    return nullptr;
}

void LWCalendarTheme::setAlarmValue(const std::shared_ptr<QKCalendarAlarm>& alarm, const QString& key)
{
    // Null is the way to clear an alarm; alarmValue then answers null without a warning.
    if (!alarm) {
        _settings.remove(key);
        return;
    }
    // Tests against the same class names as alarmValue, so an alarm that would be turned away on
    // reading is not stored. The earlier entry stays.
    if (!QKCalendarAlarm::classNames().contains(alarm->className())) {
        platform::logError(
            QStringLiteral("Error: Unknown calendar alarm class (%1)").arg(alarm->className()));
        return;
    }
    // The alarm is stored as data and not as the shared pointer, so later changes to the caller's
    // object do not reach the theme.
    _settings.insert(key, qkPasteboardDataWithRecords({ alarm }));
}

// Day and week views

qint64 LWCalendarTheme::hourOfDayStart() const
{
    // With hourOfDayEnd this gives a default day from 8 to 18. The two hours are separate entries
    // and are not compared with each other.
    return integerValue(QStringLiteral("DayStartHour"), 8);
}

void LWCalendarTheme::setHourOfDayStart(qint64 hour)
{
    setIntegerValue(hour, QStringLiteral("DayStartHour"));
}

qint64 LWCalendarTheme::hourOfDayEnd() const
{
    return integerValue(QStringLiteral("DayEndHour"), 18);
}

void LWCalendarTheme::setHourOfDayEnd(qint64 hour)
{
    setIntegerValue(hour, QStringLiteral("DayEndHour"));
}

qint64 LWCalendarTheme::eventDragIncrement() const
{
    // Counted in minutes; the default of 15 makes four steps to an hour.
    return integerValue(QStringLiteral("DayDragIncrement"), 15);
}

void LWCalendarTheme::setEventDragIncrement(qint64 minutes)
{
    setIntegerValue(minutes, QStringLiteral("DayDragIncrement"));
}

bool LWCalendarTheme::dayViewUsesTableView() const
{
    return flagValue(QStringLiteral("DayViewUsesTableView"), false);
}

void LWCalendarTheme::setDayViewUsesTableView(bool usesTable)
{
    setFlagValue(usesTable, QStringLiteral("DayViewUsesTableView"));
}

platform::ColorRef LWCalendarTheme::dayWorkingHoursBackgroundColor() const
{
    // Clear by default, while the non-working hours get a half-transparent grey, so it is those
    // that are shaded.
    return colorValue(QStringLiteral("DayWorkingHoursBackgroundColor"), platform::Color::clearColor());
}

void LWCalendarTheme::setDayWorkingHoursBackgroundColor(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("DayWorkingHoursBackgroundColor"));
}

platform::ColorRef LWCalendarTheme::dayNonWorkingHoursBackgroundColor() const
{
    return colorValue(QStringLiteral("DayNonWorkingHoursBackgroundColor"), deviceWhite(0.9, 0.5));
}

void LWCalendarTheme::setDayNonWorkingHoursBackgroundColor(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("DayNonWorkingHoursBackgroundColor"));
}

platform::ColorRef LWCalendarTheme::dayTodayBackgroundColor() const
{
    // Starts from the same blue as monthTodayBackgroundColor but has its own key, so the two views
    // can be coloured apart.
    return colorValue(QStringLiteral("DayTodayBackgroundColor"), todayBlue());
}

void LWCalendarTheme::setDayTodayBackgroundColor(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("DayTodayBackgroundColor"));
}

platform::ColorRef LWCalendarTheme::daySelectedDayBackgroundColor() const
{
    // A slightly lighter grey than the 0.9 of the non-working hours, with the same opacity.
    return colorValue(QStringLiteral("DaySelectedDayBackgroundColor"), deviceWhite(0.93, 0.5));
}

void LWCalendarTheme::setDaySelectedDayBackgroundColor(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("DaySelectedDayBackgroundColor"));
}

platform::ColorRef LWCalendarTheme::dayGridColor() const
{
    return colorValue(QStringLiteral("DayGridColor"), platform::Color::lightGrayColor());
}

void LWCalendarTheme::setDayGridColor(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("DayGridColor"));
}

platform::ColorRef LWCalendarTheme::dayCurrentTimeColor() const
{
    // A darker grey than the grid's default, which sets the current time apart from the grid
    // lines.
    return colorValue(QStringLiteral("DayCurrentTimeColor"), platform::Color::grayColor());
}

void LWCalendarTheme::setDayCurrentTimeColor(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("DayCurrentTimeColor"));
}

std::optional<platform::Font> LWCalendarTheme::dayActivityCellFont() const
{
    // The 10-point default covers absent and broken entries only; for a face that is not installed
    // the result is nullopt, as with the other font getters.
    return fontValue(QStringLiteral("DayActivityCell"), platform::Font::userFontOfSize(10));
}

void LWCalendarTheme::setDayActivityCellFont(const platform::Font& font)
{
    setFontValue(font, QStringLiteral("DayActivityCell"));
}

// Week

qint64 LWCalendarTheme::numberOfDaysInWeek() const
{
    // Seven stands in for an absent or broken entry; a stored number is not limited to 1 to 7.
    return integerValue(QStringLiteral("WeekNumberOfDaysInWeek"), 7);
}

void LWCalendarTheme::setNumberOfDaysInWeek(qint64 days)
{
    setIntegerValue(days, QStringLiteral("WeekNumberOfDaysInWeek"));
}

LWWeekdaySet LWCalendarTheme::weekBusinessDays() const
{
    const QString key = QStringLiteral("WeekBusinessDaysOfWeek");
    // Weekdays count from Sunday as 1, so 2 to 6 runs from Monday to Friday.
    const LWWeekdaySet mondayToFriday { 2, 3, 4, 5, 6 };
    const auto entry = _settings.constFind(key);
    if (entry == _settings.constEnd())
        return mondayToFriday;
    if (!platform::isList(*entry)) {
        warnOfBrokenEntry(key, QStringLiteral("list of weekdays"));
        return mondayToFriday;
    }
    const QVariantList stored = entry->toList();
    // An empty list reads as Monday alone, so the result holds at least one day.
    // setWeekBusinessDays stores an empty set as it is, and that comes back as { 2 }.
    if (stored.isEmpty())
        return { 2 };
    LWWeekdaySet days;
    for (const QVariant& day : stored) {
        // One entry that is not a number spoils the whole list: the days read so far are dropped
        // in favour of the default.
        if (!platform::isNumber(day)) {
            warnOfBrokenEntry(key, QStringLiteral("list of weekdays"));
            return mondayToFriday;
        }
        days.append(day.toInt());
    }
    // unique merges only neighbours, so the sort has to come first: 6, 2, 2 becomes 2, 2, 6 and
    // then 2, 6.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

void LWCalendarTheme::setWeekBusinessDays(const LWWeekdaySet& days)
{
    // Sorted and freed of duplicates on a copy, so that the same days are stored as the same list
    // whatever order they came in.
    LWWeekdaySet sorted = days;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    QVariantList stored;
    for (const int day : sorted)
        stored.append(qint64(day));
    _settings.insert(QStringLiteral("WeekBusinessDaysOfWeek"), stored);
}

qint64 LWCalendarTheme::startOnWeek() const
{
    // 0 leaves the choice to the locale, 1 to 7 name a weekday counted from Sunday, 8 means today
    // and 9 yesterday. firstWeekday turns this code into a weekday.
    return integerValue(QStringLiteral("WeekStartOnWeek"), 0);
}

void LWCalendarTheme::setStartOnWeek(qint64 startOnWeek)
{
    // A code out of range is logged and the old one kept. Entries from withPlistDictionary do not
    // pass through here, so firstWeekday still has to give an answer for other numbers.
    if (startOnWeek < 0 || startOnWeek > 9) {
        platform::logError(QStringLiteral("Error: newStartOnWeek must be a number between 0 and 9"));
        return;
    }
    setIntegerValue(startOnWeek, QStringLiteral("WeekStartOnWeek"));
}

int LWCalendarTheme::firstWeekday() const
{
    const qint64 start = startOnWeek();
    // Negative codes are treated like 0. Qt's Sunday, 7, becomes 1 and its Monday, 1, becomes 2.
    if (start <= 0)
        return QLocale().firstDayOfWeek() % 7 + 1;
    // These codes already use the numbering of the result, and the two bounds keep the cast to int
    // in range.
    if (start <= 7)
        return int(start);
    // From code 8 on the answer depends on the day of the call, so a result that is kept can be
    // out of date after midnight.
    const int today = todaysWeekday();
    if (start == 8)
        return today;
    // Yesterday, wrapping from Sunday, 1, back to Saturday, 7. Codes above 9 end here too.
    return today == 1 ? 7 : today - 1;
}

// Month view

qint64 LWCalendarTheme::monthTimeFormat() const
{
    // A plain code that the theme neither limits nor interprets; the same goes for the date
    // location and the grid styles.
    return integerValue(QStringLiteral("MonthTimeFormat"), 0);
}

void LWCalendarTheme::setMonthTimeFormat(qint64 format)
{
    setIntegerValue(format, QStringLiteral("MonthTimeFormat"));
}

qint64 LWCalendarTheme::monthDateLocation() const
{
    // The default is 1, not 0 as for the other month codes, so a 0 from here was stored on
    // purpose.
    return integerValue(QStringLiteral("MonthDateLocation"), 1);
}

void LWCalendarTheme::setMonthDateLocation(qint64 location)
{
    setIntegerValue(location, QStringLiteral("MonthDateLocation"));
}

QUrl LWCalendarTheme::monthBackgroundImageURL() const
{
    const QString key = QStringLiteral("MonthBackgroundImage");
    const auto entry = _settings.constFind(key);
    if (entry == _settings.constEnd())
        return {};
    if (!platform::isData(*entry)) {
        warnOfBrokenEntry(key, QStringLiteral("file alias"));
        return {};
    }
    // The alias is resolved again on each call and the URL is not cached in the theme.
    return fileURLByResolvingAliasData(entry->toByteArray());
}

void LWCalendarTheme::setMonthBackgroundImageURL(const QUrl& url)
{
    const QString key = QStringLiteral("MonthBackgroundImage");
    // An empty URL and one for which no alias data can be made both lead to an empty alias, and
    // both remove the entry, so the earlier image does not stay behind.
    const QByteArray alias = url.isEmpty() ? QByteArray() : aliasDataWithFileURL(url);
    if (alias.isEmpty())
        _settings.remove(key);
    else
        _settings.insert(key, alias);
}

bool LWCalendarTheme::monthShowOnlyWorkDays() const
{
    return flagValue(QStringLiteral("MonthShowOnlyWorkDays"), false);
}

void LWCalendarTheme::setMonthShowOnlyWorkDays(bool show)
{
    setFlagValue(show, QStringLiteral("MonthShowOnlyWorkDays"));
}

bool LWCalendarTheme::monthShowDayOfYear() const
{
    return flagValue(QStringLiteral("MonthShowDayOfYear"), false);
}

void LWCalendarTheme::setMonthShowDayOfYear(bool show)
{
    setFlagValue(show, QStringLiteral("MonthShowDayOfYear"));
}

bool LWCalendarTheme::monthShowWeekOfYear() const
{
    // On by default, like the weekday titles, while the work-days filter and the day of the year
    // start out off.
    return flagValue(QStringLiteral("MonthShowWeekOfYear"), true);
}

void LWCalendarTheme::setMonthShowWeekOfYear(bool show)
{
    setFlagValue(show, QStringLiteral("MonthShowWeekOfYear"));
}

bool LWCalendarTheme::monthShowWeekdayTitles() const
{
    return flagValue(QStringLiteral("MonthShowWeekdayTitles"), true);
}

void LWCalendarTheme::setMonthShowWeekdayTitles(bool show)
{
    setFlagValue(show, QStringLiteral("MonthShowWeekdayTitles"));
}

platform::ColorRef LWCalendarTheme::monthDayOfMonthColorWithoutActivities() const
{
    // Days with and without activities both default to black, so they look alike until the theme
    // sets one of the two.
    return colorValue(QStringLiteral("MonthDayOfMonthColorWithoutActivities"), platform::Color::blackColor());
}

void LWCalendarTheme::setMonthDayOfMonthColorWithoutActivities(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("MonthDayOfMonthColorWithoutActivities"));
}

platform::ColorRef LWCalendarTheme::monthDayOfMonthColorWithActivities() const
{
    return colorValue(QStringLiteral("MonthDayOfMonthColorWithActivities"), platform::Color::blackColor());
}

void LWCalendarTheme::setMonthDayOfMonthColorWithActivities(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("MonthDayOfMonthColorWithActivities"));
}

platform::ColorRef LWCalendarTheme::monthDayOfMonthColorOutsideMonth() const
{
    // Light grey by default, which sets days outside the month back against the black of its own
    // days.
    return colorValue(QStringLiteral("MonthDayOfMonthColorOutsideMonth"), platform::Color::lightGrayColor());
}

void LWCalendarTheme::setMonthDayOfMonthColorOutsideMonth(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("MonthDayOfMonthColorOutsideMonth"));
}

platform::ColorRef LWCalendarTheme::monthDayOfYearColor() const
{
    return colorValue(QStringLiteral("MonthDayOfYearColor"), platform::Color::lightGrayColor());
}

void LWCalendarTheme::setMonthDayOfYearColor(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("MonthDayOfYearColor"));
}

platform::ColorRef LWCalendarTheme::monthWeekOfYearColor() const
{
    // Light grey by default; resetToDefaults makes it black for the print theme.
    return colorValue(QStringLiteral("MonthWeekOfYearColor"), platform::Color::lightGrayColor());
}

void LWCalendarTheme::setMonthWeekOfYearColor(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("MonthWeekOfYearColor"));
}

platform::ColorRef LWCalendarTheme::monthGridColor() const
{
    return colorValue(QStringLiteral("MonthGridColor"), platform::Color::lightGrayColor());
}

void LWCalendarTheme::setMonthGridColor(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("MonthGridColor"));
}

platform::ColorRef LWCalendarTheme::monthTitleColor() const
{
    return colorValue(QStringLiteral("MonthTitleColor"), platform::Color::blackColor());
}

void LWCalendarTheme::setMonthTitleColor(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("MonthTitleColor"));
}

platform::ColorRef LWCalendarTheme::monthWeekdayTitleColor() const
{
    return colorValue(QStringLiteral("MonthWeekdayTitleColor"), platform::Color::grayColor());
}

void LWCalendarTheme::setMonthWeekdayTitleColor(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("MonthWeekdayTitleColor"));
}

platform::ColorRef LWCalendarTheme::monthSMVTitleColor() const
{
    return colorValue(QStringLiteral("MonthSMVTitleColor"), platform::Color::redColor());
}

void LWCalendarTheme::setMonthSMVTitleColor(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("MonthSMVTitleColor"));
}

platform::ColorRef LWCalendarTheme::monthTodayBackgroundColor() const
{
    return colorValue(QStringLiteral("MonthTodayBackgroundColor"), todayBlue());
}

void LWCalendarTheme::setMonthTodayBackgroundColor(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("MonthTodayBackgroundColor"));
}

platform::ColorRef LWCalendarTheme::monthSelectedDayBackgroundColor() const
{
    return colorValue(QStringLiteral("MonthSelectedDayBackgroundColor"), deviceWhite(0.93, 0.5));
}

void LWCalendarTheme::setMonthSelectedDayBackgroundColor(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("MonthSelectedDayBackgroundColor"));
}

platform::ColorRef LWCalendarTheme::monthWorkWeekdayBackgroundColor() const
{
    // The same half-transparent white as for non-working weekdays, so the two kinds of day differ
    // only once one of them is set.
    return colorValue(QStringLiteral("MonthWorkWeekdayBackgroundColor"), deviceWhite(1.0, 0.5));
}

void LWCalendarTheme::setMonthWorkWeekdayBackgroundColor(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("MonthWorkWeekdayBackgroundColor"));
}

// The key reads "WorkNonWeekday", the accessors "NonWorkWeekday".
platform::ColorRef LWCalendarTheme::monthNonWorkWeekdayBackgroundColor() const
{
    // Getter and setter have to keep this same spelling, or themes that already hold the entry
    // would lose their colour.
    return colorValue(QStringLiteral("MonthWorkNonWeekdayBackgroundColor"), deviceWhite(1.0, 0.5));
}

void LWCalendarTheme::setMonthNonWorkWeekdayBackgroundColor(const platform::ColorRef& color)
{
    setColorValue(color, QStringLiteral("MonthWorkNonWeekdayBackgroundColor"));
}

qint64 LWCalendarTheme::monthHorizontalGridStyle() const
{
    // The style and the gap for broken lines are separate entries, so changing the style leaves
    // the gap as it was.
    return integerValue(QStringLiteral("MonthHorizontalGridStyle"), 0);
}

void LWCalendarTheme::setMonthHorizontalGridStyle(qint64 style)
{
    setIntegerValue(style, QStringLiteral("MonthHorizontalGridStyle"));
}

qint64 LWCalendarTheme::monthVerticalGridStyle() const
{
    return integerValue(QStringLiteral("MonthVerticalGridStyle"), 0);
}

void LWCalendarTheme::setMonthVerticalGridStyle(qint64 style)
{
    setIntegerValue(style, QStringLiteral("MonthVerticalGridStyle"));
}

double LWCalendarTheme::monthHorizontalGapInBrokenLineStyle() const
{
    return realValue(QStringLiteral("MonthHorizontalGapInBrokenLineStyle"), 5.0);
}

void LWCalendarTheme::setMonthHorizontalGapInBrokenLineStyle(double gap)
{
    setRealValue(gap, QStringLiteral("MonthHorizontalGapInBrokenLineStyle"));
}

double LWCalendarTheme::monthVerticalGapInBrokenLineStyle() const
{
    return realValue(QStringLiteral("MonthVerticalGapInBrokenLineStyle"), 5.0);
}

void LWCalendarTheme::setMonthVerticalGapInBrokenLineStyle(double gap)
{
    setRealValue(gap, QStringLiteral("MonthVerticalGapInBrokenLineStyle"));
}

double LWCalendarTheme::monthGridHorizontalThickness() const
{
    // The key has the words in another order than the accessor, "MonthHorizontalGridThickness";
    // the vertical one differs in the same way.
    return realValue(QStringLiteral("MonthHorizontalGridThickness"), 1.0);
}

void LWCalendarTheme::setMonthGridHorizontalThickness(double thickness)
{
    setRealValue(thickness, QStringLiteral("MonthHorizontalGridThickness"));
}

double LWCalendarTheme::monthGridVerticalThickness() const
{
    return realValue(QStringLiteral("MonthVerticalGridThickness"), 1.0);
}

void LWCalendarTheme::setMonthGridVerticalThickness(double thickness)
{
    setRealValue(thickness, QStringLiteral("MonthVerticalGridThickness"));
}

double LWCalendarTheme::monthLeftDayMargin() const
{
    // The four day margins are separate entries that default to 0 and are stored without a check
    // of sign or size.
    return realValue(QStringLiteral("MonthLeftDayMargin"), 0.0);
}

void LWCalendarTheme::setMonthLeftDayMargin(double margin)
{
    setRealValue(margin, QStringLiteral("MonthLeftDayMargin"));
}

double LWCalendarTheme::monthRightDayMargin() const
{
    return realValue(QStringLiteral("MonthRightDayMargin"), 0.0);
}

void LWCalendarTheme::setMonthRightDayMargin(double margin)
{
    setRealValue(margin, QStringLiteral("MonthRightDayMargin"));
}

double LWCalendarTheme::monthTopDayMargin() const
{
    return realValue(QStringLiteral("MonthTopDayMargin"), 0.0);
}

void LWCalendarTheme::setMonthTopDayMargin(double margin)
{
    setRealValue(margin, QStringLiteral("MonthTopDayMargin"));
}

double LWCalendarTheme::monthBottomDayMargin() const
{
    return realValue(QStringLiteral("MonthBottomDayMargin"), 0.0);
}

void LWCalendarTheme::setMonthBottomDayMargin(double margin)
{
    setRealValue(margin, QStringLiteral("MonthBottomDayMargin"));
}

std::optional<platform::Font> LWCalendarTheme::monthTitleFont() const
{
    // An 18-point system font here, against the bold 32 points that resetToDefaults gives the
    // print theme.
    return fontValue(QStringLiteral("MonthTitle"), platform::Font::systemFontOfSize(18));
}

void LWCalendarTheme::setMonthTitleFont(const platform::Font& font)
{
    setFontValue(font, QStringLiteral("MonthTitle"));
}

std::optional<platform::Font> LWCalendarTheme::monthWeekdayTitleFont() const
{
    // resetToDefaults dereferences this result right after setting the font, so a value has to
    // come back for the platform's own fonts.
    return fontValue(QStringLiteral("MonthWeekdayTitle"), platform::Font::systemFontOfSize(11));
}

void LWCalendarTheme::setMonthWeekdayTitleFont(const platform::Font& font)
{
    setFontValue(font, QStringLiteral("MonthWeekdayTitle"));
}

std::optional<platform::Font> LWCalendarTheme::monthDayOfMonthOrYearFont() const
{
    // One font serves both kinds of day number, stored under the prefix "MonthDayOfMonth". The
    // default size is asked of the platform instead of being fixed.
    return fontValue(
        QStringLiteral("MonthDayOfMonth"), platform::Font::userFontOfSize(platform::Font::systemFontSize()));
}

void LWCalendarTheme::setMonthDayOfMonthOrYearFont(const platform::Font& font)
{
    setFontValue(font, QStringLiteral("MonthDayOfMonth"));
}

std::optional<platform::Font> LWCalendarTheme::monthSMVTitleFont() const
{
    // The prefix is "MonthSMV", without the "Title" that the matching colour key has.
    return fontValue(
        QStringLiteral("MonthSMV"), platform::Font::userFontOfSize(platform::Font::systemFontSize()));
}

void LWCalendarTheme::setMonthSMVTitleFont(const platform::Font& font)
{
    setFontValue(font, QStringLiteral("MonthSMV"));
}

std::optional<platform::Font> LWCalendarTheme::monthWeekOfYearFont() const
{
    // Starts from the platform's small size, so week numbers are smaller than the day numbers by
    // default.
    return fontValue(QStringLiteral("MonthWeekOfYear"),
        platform::Font::userFontOfSize(platform::Font::smallSystemFontSize()));
}

void LWCalendarTheme::setMonthWeekOfYearFont(const platform::Font& font)
{
    setFontValue(font, QStringLiteral("MonthWeekOfYear"));
}

std::optional<platform::Font> LWCalendarTheme::monthActivityCellFont() const
{
    // Uses the system font, where dayActivityCellFont starts from the user font at the same 10
    // points.
    return fontValue(QStringLiteral("MonthActivityCell"), platform::Font::systemFontOfSize(10));
}

void LWCalendarTheme::setMonthActivityCellFont(const platform::Font& font)
{
    setFontValue(font, QStringLiteral("MonthActivityCell"));
}

// Tasks, symbols, the list and new activities

bool LWCalendarTheme::hideTasksWithDueDatesOutsideCalendarView() const
{
    // The key is shorter than the accessor's name; changing it would put themes that hold the old
    // entry back to the default.
    return flagValue(QStringLiteral("HideTasksOutsideView"), false);
}

void LWCalendarTheme::setHideTasksWithDueDatesOutsideCalendarView(bool hide)
{
    setFlagValue(hide, QStringLiteral("HideTasksOutsideView"));
}

bool LWCalendarTheme::hideTasksDaysAfterCompletion() const
{
    // Only turns the hiding on or off. The number of days is an entry of its own and keeps its
    // value while this is off.
    return flagValue(QStringLiteral("HideTasksAfterCompleted"), false);
}

void LWCalendarTheme::setHideTasksDaysAfterCompletion(bool hide)
{
    setFlagValue(hide, QStringLiteral("HideTasksAfterCompleted"));
}

qint64 LWCalendarTheme::numberOfDaysSinceCompletionToHideTasks() const
{
    // Answers a number even while hideTasksDaysAfterCompletion is off, so that flag has to be
    // asked as well.
    return integerValue(QStringLiteral("HideTasksAfterCompletedDays"), 7);
}

void LWCalendarTheme::setNumberOfDaysSinceCompletionToHideTasks(qint64 days)
{
    setIntegerValue(days, QStringLiteral("HideTasksAfterCompletedDays"));
}

bool LWCalendarTheme::hideTasksPastDue() const
{
    return flagValue(QStringLiteral("HideTasksPastDue"), false);
}

void LWCalendarTheme::setHideTasksPastDue(bool hide)
{
    setFlagValue(hide, QStringLiteral("HideTasksPastDue"));
}

bool LWCalendarTheme::allNewTasksHaveDueDates() const
{
    return flagValue(QStringLiteral("AllNewTasksHaveDueDates"), false);
}

void LWCalendarTheme::setAllNewTasksHaveDueDates(bool haveDueDates)
{
    // Turning due dates off also deletes the alarm for new tasks, and turning them on again does
    // not bring it back. Turning them on leaves the alarm entry alone.
    if (!haveDueDates)
        setPrototypeAlarmForAllNewTasks(nullptr);
    setFlagValue(haveDueDates, QStringLiteral("AllNewTasksHaveDueDates"));
}

bool LWCalendarTheme::showTimeZones() const
{
    return flagValue(QStringLiteral("ShowTimeZones"), false);
}

void LWCalendarTheme::setShowTimeZones(bool show)
{
    setFlagValue(show, QStringLiteral("ShowTimeZones"));
}

bool LWCalendarTheme::drawsLocationsInEvents() const
{
    return flagValue(QStringLiteral("DrawEventLocations"), false);
}

void LWCalendarTheme::setDrawsLocationsInEvents(bool draws)
{
    setFlagValue(draws, QStringLiteral("DrawEventLocations"));
}

std::shared_ptr<QKCalendarAlarm> LWCalendarTheme::prototypeAlarmForAllNewEvents() const
{
    // Depends on no other setting, unlike the alarm for new tasks.
    return alarmValue(QStringLiteral("PrototypeAlarmForNewEvents"));
}

void LWCalendarTheme::setPrototypeAlarmForAllNewEvents(const std::shared_ptr<QKCalendarAlarm>& alarm)
{
    setAlarmValue(alarm, QStringLiteral("PrototypeAlarmForNewEvents"));
}

std::shared_ptr<QKCalendarAlarm> LWCalendarTheme::prototypeAlarmForAllNewTasks() const
{
    // An alarm entry can exist while the flag is off, from a dictionary or from the alarm's setter
    // called on its own, so the flag is asked here too.
    if (!allNewTasksHaveDueDates())
        return nullptr;
    return alarmValue(QStringLiteral("PrototypeAlarmForNewTasks"));
}

void LWCalendarTheme::setPrototypeAlarmForAllNewTasks(const std::shared_ptr<QKCalendarAlarm>& alarm)
{
    // Stores the alarm even while allNewTasksHaveDueDates is off; the getter answers null until
    // that flag is on.
    setAlarmValue(alarm, QStringLiteral("PrototypeAlarmForNewTasks"));
}

bool LWCalendarTheme::dayWeekMonthViewsShowTasks() const
{
    // On by default, as are the four symbol flags that follow, so a theme without these entries
    // shows the lot.
    return flagValue(QStringLiteral("ShowTasksInDayWeekMonthViews"), true);
}

void LWCalendarTheme::setDayWeekMonthViewsShowTasks(bool show)
{
    setFlagValue(show, QStringLiteral("ShowTasksInDayWeekMonthViews"));
}

bool LWCalendarTheme::dayWeekMonthViewsShowAlarmSymbols() const
{
    return flagValue(QStringLiteral("ShowAlarmSymbolsInDayWeekMonthViews"), true);
}

void LWCalendarTheme::setDayWeekMonthViewsShowAlarmSymbols(bool show)
{
    setFlagValue(show, QStringLiteral("ShowAlarmSymbolsInDayWeekMonthViews"));
}

bool LWCalendarTheme::dayWeekMonthViewsShowAttendeeSymbols() const
{
    return flagValue(QStringLiteral("ShowAttendeeSymbolsInDayWeekMonthViews"), true);
}

void LWCalendarTheme::setDayWeekMonthViewsShowAttendeeSymbols(bool show)
{
    setFlagValue(show, QStringLiteral("ShowAttendeeSymbolsInDayWeekMonthViews"));
}

bool LWCalendarTheme::dayWeekMonthViewsShowRecurrenceSymbols() const
{
    return flagValue(QStringLiteral("ShowRecurrenceSymbolsInDayWeekMonthViews"), true);
}

void LWCalendarTheme::setDayWeekMonthViewsShowRecurrenceSymbols(bool show)
{
    setFlagValue(show, QStringLiteral("ShowRecurrenceSymbolsInDayWeekMonthViews"));
}

bool LWCalendarTheme::dayWeekMonthViewsShowReadOnlySymbols() const
{
    // showSymbolsMask has no bit for this flag, so a caller that works with the mask has to ask
    // for it separately.
    return flagValue(QStringLiteral("ShowReadOnlySymbolsInDayWeekMonthViews"), true);
}

void LWCalendarTheme::setDayWeekMonthViewsShowReadOnlySymbols(bool show)
{
    setFlagValue(show, QStringLiteral("ShowReadOnlySymbolsInDayWeekMonthViews"));
}

std::optional<platform::Font> LWCalendarTheme::calendarListFont() const
{
    return fontValue(QStringLiteral("CalendarList"), platform::Font::systemFontOfSize(11));
}

void LWCalendarTheme::setCalendarListFont(const platform::Font& font)
{
    setFontValue(font, QStringLiteral("CalendarList"));
}

bool LWCalendarTheme::dayWeekMonthViewsDrawTasksOnlyOnDueDates() const
{
    // Stored apart from dayWeekMonthViewsShowTasks, so turning tasks off and on again keeps this
    // choice.
    return flagValue(QStringLiteral("DrawTasksOnlyOnDueDatesInDayWeekMonthViews"), false);
}

void LWCalendarTheme::setDayWeekMonthViewsDrawTasksOnlyOnDueDates(bool onlyOnDueDates)
{
    setFlagValue(onlyOnDueDates, QStringLiteral("DrawTasksOnlyOnDueDatesInDayWeekMonthViews"));
}

qint64 LWCalendarTheme::showSymbolsMask() const
{
    // Packs three flags into one number: 1 for alarms, 2 for attendees and 12 for recurrence,
    // which sets the bits 4 and 8 together. A theme without these entries gives 1 + 2 + 12 = 15;
    // with attendees off it is 13. The mask is computed on each call and not stored, so it follows
    // the flags.
    qint64 mask = 0;
    if (dayWeekMonthViewsShowAlarmSymbols())
        mask += 1;
    if (dayWeekMonthViewsShowAttendeeSymbols())
        mask += 2;
    if (dayWeekMonthViewsShowRecurrenceSymbols())
        mask += 12;
    return mask;
}

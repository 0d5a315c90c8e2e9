// Reading calendar folders and expanding their events.
#include "platform/calendarstore/CalCalendarStore.h"

#include "platform/calendarstore/ICalendarReader.h"
#include "platform/calendarstore/ICalendarValues.h"
#include "platform/calendarstore/RecurrenceExpander.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StandardFolders.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <cerrno>

namespace platform {

const QString CalCalendarStoreSettingsDomain = QStringLiteral("com.varimel.CalendarStore");
const QString CalCalendarStoreFolderKey = QStringLiteral("CalendarStoreFolder");
// A list of folder names, which may include names whose folder no longer exists.
const QString CalCalendarOrderKey = QStringLiteral("CalendarOrder");

namespace {

// Titles and colours are short; the limit keeps a large file under one of these names from being
// read whole.
constexpr qint64 maximumMetadataSize = 4096;

QString metadata(const QString& folder, const QString& name)
{
    // A missing file reads as nothing, like an unreadable one.
    const QString path = QDir(folder).filePath(name);
    // Trimming drops the newline an editor or another program may have put at the end, which would
    // otherwise spoil the length test for colours.
    return QString::fromUtf8(readRegularFile(path, maximumMetadataSize).value_or(QByteArray())).trimmed();
}

// "#RRGGBB" or "#RRGGBBAA"; null for anything else.
ColorRef colorFromText(const QString& text)
{
    if (!text.startsWith(QLatin1Char('#')) || (text.size() != 7 && text.size() != 9))
        return nullptr;
    bool ok = false;
    const uint value = text.mid(1).toUInt(&ok, 16);
    if (!ok)
        return nullptr;
    // A colour without alpha is shifted up and made opaque, so both forms read alike: "#336699"
    // becomes 0x336699ff, whose red is 0x33 = 51, or 0.2.
    const uint rgba = text.size() == 7 ? (value << 8) | 0xff : value;
    const auto channel = [rgba](int shift) { return double((rgba >> shift) & 0xff) / 255.0; };
    return Color::colorWithCalibratedRed(channel(24), channel(16), channel(8), channel(0));
}

// The VCALENDAR components of every "*.ics" file of the folder, with the
// zones each defines.
struct CalendarFile {
    // A copy of the component tree. Pointers to its components stay good as long as this entry
    // lives, which events() makes use of.
    ICalendarComponent calendar;
    ICalendarZones zones;
    QString path;
};

// Gives one entry per VCALENDAR, not per file, because zone definitions apply only within their
// own VCALENDAR. A file that cannot be read or parsed is logged and skipped, so that it doesn't
// hide the rest of the calendar. A missing folder gives an empty list.
QList<CalendarFile> readFolder(const QString& folder)
{
    QList<CalendarFile> files;
    // Sorting by name fixes the order of the files, and with it the order of events that start at
    // the same time.
    for (const QString& name : QDir(folder).entryList({ QStringLiteral("*.ics") }, QDir::Files, QDir::Name)) {
        const QString path = QDir(folder).filePath(name);
        Error error;
        const std::optional<QByteArray> data = readRegularFile(path, maximumCalendarFileSize, &error);
        const auto roots = data ? readICalendar(*data, nullptr, &error, path) : std::nullopt;
        if (!roots) {
            logWarning(QStringLiteral("The calendar file %1 cannot be read and is skipped: %2")
                           .arg(path, error.localizedDescription()));
            continue;
        }
        for (const ICalendarComponent& root : *roots) {
            if (root.name == QLatin1String("VCALENDAR"))
                files.append({ root, icalendarZones(root), path });
        }
    }
    return files;
}

// A missing property and one that cannot be parsed both come back as nullopt; callers do not tell
// them apart.
std::optional<ICalendarTime> timeOf(
    const ICalendarComponent& component, const QString& name, const ICalendarZones& zones)
{
    const ICalendarProperty* property = component.property(name);
    return property ? parseICalendarTime(*property, zones) : std::nullopt;
}

void readTexts(CalCalendarItem& item, const ICalendarComponent& component)
{
    item.setTitle(icalUnescapeText(component.value(QStringLiteral("SUMMARY"))));
    item.setNotes(icalUnescapeText(component.value(QStringLiteral("DESCRIPTION"))));
    // An empty value is passed over, so an item without address keeps its default URL.
    const QString url = component.value(QStringLiteral("URL")).trimmed();
    if (!url.isEmpty())
        item.setUrl(QUrl(url));
}

// The earliest alarm of an item that starts and ends (or is due) then: each
// VALARM's TRIGGER, a duration from the start (or, RELATED=END, from the
// end) or a moment of its own.
QDateTime earliestAlarm(const ICalendarComponent& component, const QDateTime& start, const QDateTime& end,
    const ICalendarZones& zones)
{
    QDateTime earliest;
    for (const ICalendarComponent& alarm : component.components) {
        const ICalendarProperty* trigger
            = alarm.name == QLatin1String("VALARM") ? alarm.property(QStringLiteral("TRIGGER")) : nullptr;
        if (!trigger)
            continue;
        QDateTime when;
        if (trigger->parameter(QStringLiteral("VALUE")).toUpper() == QLatin1String("DATE-TIME")) {
            if (const auto time = parseICalendarTime(*trigger, zones))
                when = time->time;
        } else if (const auto offset = parseICalendarDuration(trigger->value)) {
            // An alarm set from the end falls back to the start when there is no valid end. If
            // neither is valid, the alarm is left out.
            const bool fromEnd
                = trigger->parameter(QStringLiteral("RELATED")).toUpper() == QLatin1String("END");
            const QDateTime anchor = fromEnd && end.isValid() ? end : start;
            // The offset is signed seconds: 15 minutes before a 10:00 start is -900 and gives
            // 09:45.
            if (anchor.isValid())
                when = anchor.addSecs(*offset);
        }
        // The current time plays no part, so the result may lie in the past.
        if (when.isValid() && (!earliest.isValid() || when < earliest))
            earliest = when;
    }
    return earliest;
}

QList<CalAttendee> attendeesOf(const ICalendarComponent& component)
{
    QList<CalAttendee> attendees;
    for (const ICalendarProperty* attendee : component.propertiesNamed(QStringLiteral("ATTENDEE"))) {
        QString address = attendee->value.trimmed();
        // Seven is the length of "mailto:"; the scheme is matched in either case.
        if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
            address = address.mid(7);
        QString name = attendee->parameter(QStringLiteral("CN"));
        // An attendee without a name is shown by address.
        attendees.append({ name.isEmpty() ? address : name, address });
    }
    return attendees;
}

// One VEVENT as a series: its start, length, zone, rule and exceptions.
std::optional<RecurrenceSeries> seriesOf(const ICalendarComponent& component, const ICalendarZones& zones)
{
    // Without a start there is nothing to place in time, and the whole event is left out.
    const std::optional<ICalendarTime> start = timeOf(component, QStringLiteral("DTSTART"), zones);
    if (!start)
        return std::nullopt;
    RecurrenceSeries series;
    series.isAllDay = start->isDate;
    // DTEND is preferred, then DTSTART plus DURATION. With neither, the end stays invalid and the
    // two branches below each choose their own default length.
    QDateTime end;
    if (const auto dtend = timeOf(component, QStringLiteral("DTEND"), zones))
        end = dtend->time;
    else if (const auto duration = parseICalendarDuration(component.value(QStringLiteral("DURATION"))))
        end = start->time.addSecs(*duration);
    if (series.isAllDay) {
        // All-day events begin at local midnight whatever zone the file names, so they stay on
        // their date. Exceptions and moved occurrences are put into the same form, or they would
        // not match.
        series.start = QDateTime(start->time.date(), QTime(0, 0), Qt::LocalTime);
        // The end date is exclusive: from the 3rd to the 5th is 2 days, or 172800 seconds. No end,
        // or an end on the start day, counts as one day.
        const qint64 days = end.isValid() ? start->time.date().daysTo(end.date()) : 1;
        series.durationSeconds = std::max<qint64>(days, 1) * 86400;
    } else {
        series.start = start->time;
        if (start->zone.isValid()) {
            series.zone = start->zone;
            // The written time is kept only when converting the instant back gives another one, as
            // for 02:30 on a night when the clocks skip that hour. Later occurrences can then go
            // by the time the file states.
            if (start->zone.wallTimeOfInstant(start->time) != start->wall)
                series.startWallClock = start->wall;
        } else if (start->time.timeSpec() == Qt::UTC) {
            // A time with neither a zone nor the UTC mark leaves the series zone at its default.
            series.zone = CalendarTimeZone(QTimeZone::utc());
        }
        // A timed event without an end, or with one before its start, has no length.
        series.durationSeconds = end.isValid() ? std::max<qint64>(start->time.secsTo(end), 0) : 0;
    }
    if (const ICalendarProperty* rrule = component.property(QStringLiteral("RRULE")))
        series.rule = RecurrenceRule::fromText(rrule->value);
    for (const ICalendarProperty* exdate : component.propertiesNamed(QStringLiteral("EXDATE"))) {
        // One EXDATE may list several moments separated by commas; each is parsed with the
        // parameters of the whole property.
        for (const QString& item : exdate->value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const auto parsed = parseICalendarTime(item, *exdate, zones);
            if (!parsed)
                continue;
            // Exceptions take the form of the series: local midnight for an all-day one, an
            // instant for a timed one. A bare date on a timed series names no instant and is kept
            // apart as a day.
            if (series.isAllDay)
                series.exceptionDates.append(QDateTime(parsed->time.date(), QTime(0, 0), Qt::LocalTime));
            else if (parsed->isDate)
                series.exceptionDays.append(parsed->time.date());
            else
                series.exceptionDates.append(parsed->time);
        }
    }
    return series;
}

// What every occurrence of one VEVENT shares; the attendee list is one
// shared list, however many occurrences there are.
struct EventTemplate {
    QString uid;
    QString title;
    QString notes;
    QUrl url;
    QString location;
    QList<CalAttendee> attendees;
};

// Reads the parts that do not depend on the occurrence, so a series with hundreds of occurrences
// has its texts unescaped once.
EventTemplate templateOf(const ICalendarComponent& component)
{
    EventTemplate shared;
    shared.uid = component.value(QStringLiteral("UID"));
    shared.title = icalUnescapeText(component.value(QStringLiteral("SUMMARY")));
    shared.notes = icalUnescapeText(component.value(QStringLiteral("DESCRIPTION")));
    const QString url = component.value(QStringLiteral("URL")).trimmed();
    if (!url.isEmpty())
        shared.url = QUrl(url);
    shared.location = icalUnescapeText(component.value(QStringLiteral("LOCATION")));
    shared.attendees = attendeesOf(component);
    return shared;
}

// Joins the shared parts with those that differ by occurrence: start, end and alarm. The end has
// to be set before the alarm is worked out, because an alarm may count from it.
std::shared_ptr<CalEvent> occurrence(const ICalendarComponent& component, const EventTemplate& shared,
    const RecurrenceSeries& series, const RecurrenceExpander& expander, const QDateTime& start,
    const CalCalendarRef& calendar, const ICalendarZones& zones)
{
    auto event = std::make_shared<CalEvent>(shared.uid);
    event->setTitle(shared.title);
    event->setNotes(shared.notes);
    event->setUrl(shared.url);
    event->setLocation(shared.location);
    event->setIsAllDay(series.isAllDay);
    event->setStartDate(start);
    event->setEndDate(expander.endOf(start));
    event->setAttendees(shared.attendees);
    event->setNextAlarmDate(earliestAlarm(component, start, event->endDate(), zones));
    event->setCalendar(calendar);
    return event;
}

} // namespace

CalCalendarStore& CalCalendarStore::defaultCalendarStore()
{
    // Made at the first call with the folder configured then; a later change of that setting does
    // not move this store.
    static CalCalendarStore store(defaultFolder());
    return store;
}

QString CalCalendarStore::defaultFolder()
{
    const QString configured = settings().stringForKey(CalCalendarStoreFolderKey);
    return configured.isEmpty() ? applicationSupportFolder(QStringLiteral("Calendars")) : configured;
}

// The store's settings have a domain of their own, apart from the application's standard defaults.
UserDefaults& CalCalendarStore::settings()
{
    static UserDefaults defaults(CalCalendarStoreSettingsDomain);
    return defaults;
}

CalCalendarStore::CalCalendarStore(QString folder)
    : _folder(std::move(folder))
{
}

// Lists calendars in the saved order, then folders not seen before, by name. Though const, it
// writes: new names are added to the saved order, so their place holds from then on. With "B", "X"
// saved and folders "A", "B" present, the order becomes "B", "X", "A" and the result is "B", "A".
QList<CalCalendarRef> CalCalendarStore::calendars() const
{
    const QStringList present = QDir(_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QStringList order;
    for (const QVariant& name : settings().arrayForKey(CalCalendarOrderKey))
        order.append(name.toString());
    bool changed = false;
    for (const QString& name : present) {
        if (!order.contains(name)) {
            order.append(name);
            changed = true;
        }
    }
    if (changed)
        settings().setObject(QVariant(order), CalCalendarOrderKey);
    QList<CalCalendarRef> calendars;
    for (const QString& name : order) {
        // The name stays in the saved order, so a folder that comes back regains its place.
        if (!present.contains(name))
            continue;
        const QString folder = QDir(_folder).filePath(name);
        const QString title = metadata(folder, QStringLiteral("displayname"));
        // A calendar without a title, or with a blank one, goes by its folder name.
        calendars.append(std::make_shared<CalCalendar>(name, folder, title.isEmpty() ? name : title,
            colorFromText(metadata(folder, QStringLiteral("color")))));
    }
    return calendars;
}

namespace {

// The methods that write or remove files call this before they touch the disk, because the names
// are joined to the store's path and must stay a single component of it. Names starting with a dot
// are refused as well. The error may be null.
bool plainName(const QString& name, Error* error)
{
    if (isPlainFileName(name) && !name.startsWith(QLatin1Char('.')))
        return true;
    if (error)
        *error = posixError(EINVAL, QStringLiteral("The name is no plain file name."), name);
    return false;
}

// The whole file under a temporary name, renamed over the old one.
bool writeWhole(const QString& path, const QByteArray& data, Error* error)
{
    const QString temporary = siblingTemporaryPath(path, QStringLiteral("write"));
    // Until the rename the old file is untouched, so a failed or interrupted write leaves a reader
    // the complete old contents.
    if (!writeNewFile(temporary, data, error, FileAccess::Shared))
        return false;
    // Three outcomes: nothing for a failure, an empty string when nothing is left to clean up, or
    // the path of the displaced file.
    const std::optional<QString> replaced = replaceItem(temporary, path, error);
    if (!replaced) {
        removeItemAtPath(temporary);
        return false;
    }
    // What was there before is left beside it.
    if (!replaced->isEmpty())
        removeItemAtPath(*replaced);
    return true;
}

// The counterpart of colorFromText(), writing alpha in every case: 0.2, 0.4, 0.6 at full alpha
// give "#336699FF". Empty for no colour or one that has no RGB form.
QString colorText(const ColorRef& color)
{
    const ColorRef rgb = color ? color->colorUsingColorSpaceName(CalibratedRGBColorSpace) : nullptr;
    if (!rgb || rgb->components().size() < 4)
        return {};
    QString text = QStringLiteral("#");
    // Components outside 0 to 1 are clamped, so each takes exactly two digits and the length stays
    // one the reader accepts.
    for (const double component : rgb->components().mid(0, 4))
        text += QStringLiteral("%1").arg(qBound(0, qRound(component * 255), 255), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

} // namespace

// Creates the calendar's folder if needed, then writes the title and after it the colour. The
// steps are not undone as a group: if the colour fails, the new title is already in place.
bool CalCalendarStore::writeCalendar(const QString& uid, const QString& title, const ColorRef& color, Error* error)
{
    if (!plainName(uid, error))
        return false;
    const QString folder = QDir(_folder).filePath(uid);
    if (!ensureFolder(folder, error))
        return false;
    if (!writeWhole(QDir(folder).filePath(QStringLiteral("displayname")), title.toUtf8(), error))
        return false;
    const QString colour = colorText(color);
    if (colour.isEmpty()) {
        // Without this file the calendar reads back with a null colour; leaving it would bring the
        // old colour back.
        removeItemAtPath(QDir(folder).filePath(QStringLiteral("color")));
        return true;
    }
    return writeWhole(QDir(folder).filePath(QStringLiteral("color")), colour.toUtf8(), error);
}

// Stores the bytes as they come, without parsing them, and creates the calendar's folder if it is
// missing. Only names matching "*.ics" are read back by events() and tasks().
bool CalCalendarStore::writeItem(
    const QString& calendarUid, const QString& fileName, const QByteArray& data, Error* error)
{
    if (!plainName(calendarUid, error) || !plainName(fileName, error))
        return false;
    const QString folder = QDir(_folder).filePath(calendarUid);
    return ensureFolder(folder, error) && writeWhole(QDir(folder).filePath(fileName), data, error);
}

bool CalCalendarStore::removeItem(const QString& calendarUid, const QString& fileName, Error* error)
{
    if (!plainName(calendarUid, error) || !plainName(fileName, error))
        return false;
    const QString path = QDir(QDir(_folder).filePath(calendarUid)).filePath(fileName);
    // A file that is already gone counts as removed, so a removal can be repeated.
    return !itemExists(path) || removeItemAtPath(path, error);
}

// Removes what the store knows in the folder: calendar files, title and colour. The name stays in
// the saved order, where calendars() passes over it.
bool CalCalendarStore::removeCalendar(const QString& uid, Error* error)
{
    if (!plainName(uid, error))
        return false;
    QDir folder(QDir(_folder).filePath(uid));
    if (!folder.exists())
        return true;
    for (const QString& name : folder.entryList({ QStringLiteral("*.ics") }, QDir::Files))
        removeItemAtPath(folder.filePath(name));
    for (const char* name : { "displayname", "color" })
        removeItemAtPath(folder.filePath(QLatin1String(name)));
    // Files of other kinds keep the folder.
    QDir(_folder).rmdir(uid);
    return true;
}

// Replaces the whole saved order. Folders the list leaves out are added at its end by the next
// call of calendars().
void CalCalendarStore::setCalendarOrder(const QStringList& uids)
{
    settings().setObject(QVariant(uids), CalCalendarOrderKey);
    settings().synchronize();
}

// Collects the occurrences between start and end over all files of the calendar, sorted by start
// and cut to the limit. Within each VCALENDAR, events without RECURRENCE-ID are expanded as
// series, minus the occurrences that others replace; the replacements are then added as single
// events.
QList<std::shared_ptr<CalEvent>> CalCalendarStore::events(
    const CalCalendar& calendar, const QDateTime& start, const QDateTime& end, int limit) const
{
    // Events keep their calendar by shared pointer, and the caller's is only a reference. All
    // events of one query share this copy.
    const auto owner = std::make_shared<CalCalendar>(calendar);
    QList<std::shared_ptr<CalEvent>> events;
    // One budget of sub-daily steps for the whole query, so that a file of
    // many rules that never match still answers in bounded time.
    RecurrenceBudget budget;
    bool budgetWarned = false;
    for (const CalendarFile& file : readFolder(calendar.folder())) {
        // These point into the current file entry and are used only within this turn of the loop.
        QList<const ICalendarComponent*> masters;
        QList<const ICalendarComponent*> overrides;
        // Replacements are matched to their series by UID within the same VCALENDAR only.
        QHash<QString, QList<const ICalendarComponent*>> overridesByUid;
        for (const ICalendarComponent& component : file.calendar.components) {
            if (component.name != QLatin1String("VEVENT"))
                continue;
            if (component.property(QStringLiteral("RECURRENCE-ID"))) {
                overrides.append(&component);
                overridesByUid[component.value(QStringLiteral("UID"))].append(&component);
            } else {
                masters.append(&component);
            }
        }
        // Expands one event and appends its occurrences. The moved dates are treated as further
        // exceptions, so a replaced occurrence does not appear a second time at its old place.
        const auto expand = [&](const ICalendarComponent& component, QList<QDateTime> moved) {
            std::optional<RecurrenceSeries> series = seriesOf(component, file.zones);
            if (!series)
                return;
            series->exceptionDates.append(moved);
            RecurrenceExpander expander(*series);
            // The budget is shared by pointer: what one series uses up is missing for those after
            // it.
            expander.setBudget(&budget);
            // The limit holds for each series here and again for the sorted whole, because several
            // series together can exceed it.
            const QList<QDateTime> starts = expander.between(start, end, limit);
            if (starts.isEmpty())
                return;
            const EventTemplate shared = templateOf(component);
            for (const QDateTime& occurrenceStart : starts)
                events.append(
                    occurrence(component, shared, *series, expander, occurrenceStart, owner, file.zones));
        };
        for (const ICalendarComponent* master : masters) {
            QList<QDateTime> moved;
            for (const ICalendarComponent* changed :
                overridesByUid.value(master->value(QStringLiteral("UID")))) {
                // For a weekly 10:00 event whose 12 March meeting moves to 14:00, the replacement
                // names 12 March 10:00. That moment is taken out of the series, and the
                // replacement adds 14:00 below. The old moment stays out even when the new one
                // lies outside the range asked for.
                if (const auto original = timeOf(*changed, QStringLiteral("RECURRENCE-ID"), file.zones))
                    moved.append(original->isDate
                            ? QDateTime(original->time.date(), QTime(0, 0), Qt::LocalTime)
                            : original->time);
            }
            expand(*master, moved);
        }
        for (const ICalendarComponent* changed : overrides) {
            // A copy without rule and exceptions, so that a replacement carrying them along stands
            // for one occurrence and does not start a series of its own. Replacements whose series
            // is not in the file are shown too.
            ICalendarComponent single = *changed;
            single.properties.removeIf([](const ICalendarProperty& p) {
                return p.name == QLatin1String("RRULE") || p.name == QLatin1String("EXDATE");
            });
            expand(single, {});
        }
        // Logged once per query, naming the file at which the shortage was first seen; series in
        // later files may lose occurrences as well.
        if (budget.isSpent() && !budgetWarned) {
            logWarning(QStringLiteral("The calendar file %1 has more recurring events than can be expanded; "
                                      "some occurrences are left out.")
                           .arg(file.path));
            budgetWarned = true;
        }
    }
    // A stable sort keeps events with the same start in the order they were read, so repeated
    // queries agree.
    std::stable_sort(events.begin(), events.end(),
        [](const auto& a, const auto& b) { return a->startDate() < b->startDate(); });
    // Cut only after sorting, so that the latest events are dropped and not those of the last
    // files.
    if (events.size() > limit)
        events.resize(limit);
    return events;
}

// Gives one task for each VTODO in the order of the files; a rule on a task is not expanded.
QList<std::shared_ptr<CalTask>> CalCalendarStore::tasks(
    const CalCalendar& calendar, bool uncompletedOnly) const
{
    const auto owner = std::make_shared<CalCalendar>(calendar);
    QList<std::shared_ptr<CalTask>> tasks;
    for (const CalendarFile& file : readFolder(calendar.folder())) {
        for (const ICalendarComponent& component : file.calendar.components) {
            if (component.name != QLatin1String("VTODO"))
                continue;
            auto task = std::make_shared<CalTask>(component.value(QStringLiteral("UID")));
            readTexts(*task, component);
            if (const auto due = timeOf(component, QStringLiteral("DUE"), file.zones))
                task->setDueDate(due->time);
            bool ok = false;
            const int priority = component.value(QStringLiteral("PRIORITY")).toInt(&ok);
            // The range is checked before the cast, so no other number becomes a priority. A
            // missing or unreadable value leaves the task's default.
            if (ok && priority >= 0 && priority <= 9)
                task->setPriority(CalPriority(priority));
            const auto start = timeOf(component, QStringLiteral("DTSTART"), file.zones);
            // The due date takes the place of the end, so it has to be set by now. With no start,
            // an alarm relative to the start is left out, while one relative to the end counts
            // from the due date.
            task->setNextAlarmDate(
                earliestAlarm(component, start ? start->time : QDateTime(), task->dueDate(), file.zones));
            if (const auto completed = timeOf(component, QStringLiteral("COMPLETED"), file.zones))
                task->setCompletedDate(completed->time);
            else if (component.value(QStringLiteral("STATUS")).trimmed().toUpper()
                == QLatin1String("COMPLETED")) {
                // Completed without a completion time: the last change stands for it.
                for (const QString& name : { QStringLiteral("LAST-MODIFIED"), QStringLiteral("DTSTAMP") }) {
                    const auto changed = timeOf(component, name, file.zones);
                    // The first date that can be read wins, so LAST-MODIFIED goes before DTSTAMP.
                    if (changed && !task->isCompleted())
                        task->setCompletedDate(changed->time);
                }
            }
            task->setCalendar(owner);
            // Tested last, because completion is known only after both COMPLETED and STATUS have
            // been looked at.
            if (!uncompletedOnly || !task->isCompleted())
                tasks.append(task);
        }
    }
    return tasks;
}

} // namespace platform

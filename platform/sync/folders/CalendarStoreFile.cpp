// Calendar records written as iCalendar.
#include "platform/sync/folders/CalendarStoreFile.h"

#include "platform/calendarstore/CalendarTimeZone.h"
#include "platform/calendarstore/ICalendarComponent.h"
#include "platform/calendarstore/ICalendarReader.h"
#include "platform/calendarstore/ICalendarValues.h"
#include "platform/calendarstore/ICalendarWriter.h"
#include "platform/sync/SyncChange.h"

#include <QTimeZone>

namespace platform {

namespace {

const QString eventEntity = QStringLiteral("com.apple.calendars.Event");
const QString taskEntity = QStringLiteral("com.apple.calendars.Task");
const QString recurrenceEntity = QStringLiteral("com.apple.calendars.Recurrence");

QString entityOf(const QVariantMap& record)
{
    return record.value(ISyncRecordEntityNameKey).toString();
}

bool isActivity(const QVariantMap& record)
{
    return entityOf(record) == eventEntity || entityOf(record) == taskEntity;
}

// Relationships are lists of identifiers, of which only the first counts here; a missing or empty
// list gives an empty string.
QString firstOf(const QVariantMap& record, const QString& name)
{
    return record.value(name).toStringList().value(0);
}

// A word that the table does not know comes back empty, and the callers then leave the property
// out instead of writing a value iCalendar does not define.
QString upperWord(const QString& word, const QHash<QString, QString>& table)
{
    return table.value(word);
}

QString utcText(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

void addText(ICalendarComponent& component, const char* name, const QVariantMap& record, const char* property)
{
    const QString text = record.value(QLatin1String(property)).toString();
    if (!text.isEmpty())
        component.add(QLatin1String(name), icalEscapeText(text));
}

// Builds the value of an RRULE. A weekly rule with interval 2, count 10 and the days monday and
// wednesday becomes FREQ=WEEKLY;INTERVAL=2;COUNT=10;BYDAY=MO,WE.
QString ruleText(const QVariantMap& rule)
{
    // Both lists share their indexes. The empty first entry puts sunday at 1, so that an empty
    // word (0) and an unknown one (-1) are both caught by the same test below.
    static const QStringList days { "", "SU", "MO", "TU", "WE", "TH", "FR", "SA" };
    static const QStringList dayWords { "", "sunday", "monday", "tuesday", "wednesday", "thursday", "friday",
        "saturday" };
    QStringList parts { QStringLiteral("FREQ=") + (rule.value("frequency").toString().isEmpty()
                                ? QStringLiteral("DAILY")
                                : rule.value("frequency").toString().toUpper()) };
    // An interval of 1 is the iCalendar default and is left out, as is a missing one, which reads
    // as 0.
    if (rule.value("interval").toInt() > 1)
        parts.append(QStringLiteral("INTERVAL=%1").arg(rule.value("interval").toInt()));
    // iCalendar does not allow COUNT and UNTIL in one rule, so a positive count wins over an end
    // date.
    if (rule.value("count").toInt() > 0)
        parts.append(QStringLiteral("COUNT=%1").arg(rule.value("count").toInt()));
    else if (rule.value("until").toDateTime().isValid())
        parts.append(QStringLiteral("UNTIL=") + utcText(rule.value("until").toDateTime()));
    QStringList byDay;
    const QVariantList ordinals = rule.value("bydayfreq").toList();
    const QStringList weekdays = rule.value("bydaydays").toStringList();
    for (qsizetype i = 0; i < weekdays.size(); ++i) {
        const qsizetype day = dayWords.indexOf(weekdays[i]);
        if (day <= 0)
            continue;
        // The two lists run in parallel, and a missing ordinal reads as 0, meaning every such day.
        // Days monday and friday with the single ordinal 2 give 2MO,FR; an ordinal of -1 for
        // friday gives -1FR, the last one.
        const int ordinal = ordinals.value(i).toInt();
        byDay.append((ordinal != 0 ? QString::number(ordinal) : QString()) + days.at(day));
    }
    if (!byDay.isEmpty())
        parts.append(QStringLiteral("BYDAY=") + byDay.join(','));
    for (const auto& [name, part] : QList<std::pair<const char*, const char*>> { { "bymonth", "BYMONTH" },
             { "bymonthday", "BYMONTHDAY" }, { "bysetpos", "BYSETPOS" }, { "byweeknumber", "BYWEEKNO" },
             { "byyearday", "BYYEARDAY" } }) {
        QStringList numbers;
        for (const QVariant& number : rule.value(QLatin1String(name)).toList())
            numbers.append(QString::number(number.toInt()));
        if (!numbers.isEmpty())
            parts.append(QLatin1String(part) + QLatin1Char('=') + numbers.join(','));
    }
    return parts.join(';');
}

} // namespace

// Indexes the records by parent, so that fileOfItem can go from an item down to its parts. A
// record with an owner hangs below that owner; an event or task without one hangs below the main
// item it names, as a changed occurrence of it.
CalendarStoreFile::CalendarStoreFile(const CalendarRecords& records)
    : _records(records)
{
    for (auto it = records.constBegin(); it != records.constEnd(); ++it) {
        const QString owner = firstOf(it.value(), QStringLiteral("owner"));
        const QString main = firstOf(it.value(), entityOf(it.value()) == taskEntity ? QStringLiteral("main task")
                                                                                   : QStringLiteral("main event"));
        if (!owner.isEmpty())
            _children[owner].append(it.key());
        else if (isActivity(it.value()) && !main.isEmpty())
            _children[main].append(it.key());
    }
    // Sorted so that the same records give the same text, whatever order they were added in.
    for (QStringList& list : _children)
        list.sort();
}

// Keeps ASCII letters and digits and turns each other UTF-16 unit into an underscore: "A1-b"
// becomes "A1_b".
QString CalendarStoreFile::plainName(const QString& identifier)
{
    QString name;
    for (const QChar c : identifier)
        name.append(c.isLetterOrNumber() && c.unicode() < 128 ? c : QChar(u'_'));
    // A name never starts with an underscore and is never empty: "-a" becomes "x_a", and an empty
    // identifier becomes "x".
    if (name.isEmpty() || name.startsWith(u'_'))
        name.prepend(u'x');
    return name.left(200);
}

// Climbs from any record to the item whose file contains it. An alarm owned by a changed
// occurrence goes first to that occurrence, then to its main event, which names no further main
// and is returned. The result is empty when the chain meets an unknown record or ends at one that
// is neither event nor task.
QString CalendarStoreFile::mainOfRecord(const QString& identifier) const
{
    QString current = identifier;
    // The limit also ends the walk when records refer to each other in a circle; the result is
    // then empty.
    for (int depth = 0; depth < 4; ++depth) {
        const QVariantMap record = _records.value(current);
        if (record.isEmpty())
            return {};
        const QString owner = firstOf(record, QStringLiteral("owner"));
        if (!owner.isEmpty()) {
            current = owner;
            continue;
        }
        if (!isActivity(record))
            return {};
        const QString main = firstOf(record, entityOf(record) == taskEntity ? QStringLiteral("main task")
                                                                           : QStringLiteral("main event"));
        // An occurrence whose main item is not among the records stands as its own main item.
        if (main.isEmpty() || !_records.contains(main))
            return current;
        current = main;
    }
    return {};
}

// Expects the identifier of a main item, as mainOfRecord returns it; for an unknown record or one
// that is no event or task the result is empty.
QByteArray CalendarStoreFile::fileOfItem(const QString& mainIdentifier) const
{
    const QVariantMap main = _records.value(mainIdentifier);
    if (!isActivity(main))
        return {};
    const bool isTask = entityOf(main) == taskEntity;
    const CalendarTimeZone zone = main.value("time zone").toString().isEmpty()
        ? CalendarTimeZone()
        : CalendarTimeZone::systemZone(main.value("time zone").toString());

    ICalendarComponent calendar { QStringLiteral("VCALENDAR"), {}, {} };
    calendar.add(QStringLiteral("VERSION"), QStringLiteral("2.0"));
    calendar.add(QStringLiteral("PRODID"), QStringLiteral("-//Varimel//FolderSync//EN"));
    if (zone.isValid()) {
        // The time zone exists as text, so it is read back into a component that can be embedded;
        // if that fails, the calendar is written without it.
        const auto parsed = readICalendar(vtimezoneText(zone).toUtf8());
        if (parsed && !parsed->isEmpty())
            calendar.components.append(parsed->first());
    }

    // Events and tasks have separate tables because iCalendar allows them different STATUS values.
    static const QHash<QString, QString> eventStatuses { { "tentative", "TENTATIVE" }, { "confirmed", "CONFIRMED" },
        { "cancelled", "CANCELLED" } };
    static const QHash<QString, QString> taskStatuses { { "needsaction", "NEEDS-ACTION" },
        { "inprocess", "IN-PROCESS" }, { "completed", "COMPLETED" }, { "cancelled", "CANCELLED" } };
    static const QHash<QString, QString> classes { { "public", "PUBLIC" }, { "private", "PRIVATE" },
        { "confidential", "CONFIDENTIAL" } };
    static const QHash<QString, QString> roles { { "chair", "CHAIR" }, { "requiredparticipant", "REQ-PARTICIPANT" },
        { "optionalparticipant", "OPT-PARTICIPANT" }, { "nonparticipant", "NON-PARTICIPANT" } };
    static const QHash<QString, QString> statuses { { "needsaction", "NEEDS-ACTION" }, { "accepted", "ACCEPTED" },
        { "declined", "DECLINED" }, { "tentative", "TENTATIVE" }, { "delegated", "DELEGATED" },
        { "inprocess", "IN-PROCESS" }, { "completed", "COMPLETED" } };
    static const QHash<QString, QString> userTypes { { "individual", "INDIVIDUAL" }, { "group", "GROUP" },
        { "resource", "RESOURCE" }, { "room", "ROOM" }, { "unknown", "UNKNOWN" } };

    // Builds the component of the main item and of each changed occurrence alike. Kind and time
    // zone come from the main item, while dates, texts and children come from the record passed
    // in.
    const auto component = [&](const QString& identifier, const QVariantMap& record) {
        ICalendarComponent item { isTask ? QStringLiteral("VTODO") : QStringLiteral("VEVENT"), {}, {} };
        // Occurrences carry the UID of the main item too: iCalendar ties them to their series by
        // the shared UID and tells them apart by RECURRENCE-ID.
        item.add(QStringLiteral("UID"), icalEscapeText(mainIdentifier));
        const bool allDay = record.value("all day").toBool();
        const auto time = [&](const char* name, const char* property) {
            const QDateTime value = record.value(QLatin1String(property)).toDateTime();
            // The conversion changes the clock time and not the moment: 12:00 UTC in January is
            // written as 13:00 for Europe/Berlin. A missing date writes no property.
            if (value.isValid())
                item.properties.append(icalendarTimeProperty(QLatin1String(name),
                    zone.isValid() ? value.toTimeZone(QTimeZone(zone.tzid().toUtf8())) : value, allDay, zone));
        };
        time("DTSTART", "start date");
        time(isTask ? "DUE" : "DTEND", isTask ? "due date" : "end date");
        time("RECURRENCE-ID", "original date");
        if (isTask && record.value("completion date").toDateTime().isValid())
            item.add(QStringLiteral("COMPLETED"), utcText(record.value("completion date").toDateTime()));
        addText(item, "SUMMARY", record, "summary");
        addText(item, "DESCRIPTION", record, "description");
        addText(item, "LOCATION", record, "location");
        addText(item, "URL", record, "url");
        const QString status = upperWord(record.value("status").toString(), isTask ? taskStatuses : eventStatuses);
        if (!status.isEmpty())
            item.add(QStringLiteral("STATUS"), status);
        const QString classification = upperWord(record.value("classification").toString(), classes);
        if (!classification.isEmpty())
            item.add(QStringLiteral("CLASS"), classification);
        // In iCalendar 0 means an undefined priority, so it is left out just like a missing one.
        if (record.value("priority").toInt() > 0)
            item.add(QStringLiteral("PRIORITY"), QString::number(record.value("priority").toInt()));
        // Written in the same form as DTSTART, all-day or zoned, because an exception has to match
        // the start of the occurrence it removes.
        for (const QVariant& date : record.value("exception dates").toList())
            item.properties.append(icalendarTimeProperty(QStringLiteral("EXDATE"),
                zone.isValid() ? date.toDateTime().toTimeZone(QTimeZone(zone.tzid().toUtf8())) : date.toDateTime(),
                allDay, zone));
        // For a main item this list also holds its changed occurrences. They match none of the
        // branches below and are added to the calendar itself further down.
        for (const QString& childId : _children.value(identifier)) {
            const QVariantMap child = _records.value(childId);
            const QString entity = entityOf(child);
            if (entity == recurrenceEntity) {
                item.add(QStringLiteral("RRULE"), ruleText(child));
            } else if (entity.endsWith(QLatin1String("Alarm"))) {
                ICalendarComponent alarm { QStringLiteral("VALARM"), {}, {} };
                const QString action = entity.endsWith(QLatin1String("AudioAlarm")) ? QStringLiteral("AUDIO")
                    : entity.endsWith(QLatin1String("MailAlarm"))                   ? QStringLiteral("EMAIL")
                                                                                    : QStringLiteral("DISPLAY");
                alarm.add(QStringLiteral("ACTION"), action);
                // A fixed date takes precedence over a relative trigger. It needs the VALUE
                // parameter because a TRIGGER is read as a duration by default; a missing duration
                // counts as 0.
                if (child.value("triggerdate").toDateTime().isValid())
                    alarm.add(QStringLiteral("TRIGGER"), utcText(child.value("triggerdate").toDateTime()),
                        { { QStringLiteral("VALUE"), QStringLiteral("DATE-TIME") } });
                else
                    alarm.add(QStringLiteral("TRIGGER"), icalendarDuration(child.value("triggerduration").toLongLong()));
                // iCalendar requires a description in display and mail alarms, so the summary of
                // the item stands in for a missing one.
                const QString description = child.value("description").toString();
                alarm.add(QStringLiteral("DESCRIPTION"),
                    icalEscapeText(description.isEmpty() ? record.value("summary").toString() : description));
                addText(alarm, "SUMMARY", child, "summary");
                if (!child.value("sound").toString().isEmpty())
                    alarm.add(QStringLiteral("ATTACH"), child.value("sound").toString());
                for (const QString& address : child.value("recipients").toStringList())
                    alarm.add(QStringLiteral("ATTENDEE"), QStringLiteral("mailto:") + address);
                // REPEAT and DURATION are valid only together, hence the single condition for
                // both.
                if (child.value("repeat count").toInt() > 0) {
                    alarm.add(QStringLiteral("REPEAT"), QString::number(child.value("repeat count").toInt()));
                    alarm.add(QStringLiteral("DURATION"), icalendarDuration(child.value("repeat interval").toLongLong()));
                }
                item.components.append(alarm);
            } else if (entity.endsWith(QLatin1String("Attendee")) || entity.endsWith(QLatin1String("Organizer"))) {
                const bool organizer = entity.endsWith(QLatin1String("Organizer"));
                QList<std::pair<QString, QString>> parameters;
                if (!child.value("common name").toString().isEmpty())
                    parameters.append({ QStringLiteral("CN"), child.value("common name").toString() });
                // These parameters belong to attendees only. A chair who accepted, with no user
                // type and no rsvp, gets ROLE=CHAIR, PARTSTAT=ACCEPTED and RSVP=FALSE; the unknown
                // user type is skipped, but RSVP is written each time.
                if (!organizer) {
                    for (const auto& [name, key, table] :
                        QList<std::tuple<QString, QString, const QHash<QString, QString>*>> {
                            { "ROLE", "role", &roles }, { "PARTSTAT", "status", &statuses },
                            { "CUTYPE", "user type", &userTypes } }) {
                        const QString word = table->value(child.value(key).toString());
                        if (!word.isEmpty())
                            parameters.append({ name, word });
                    }
                    parameters.append({ QStringLiteral("RSVP"), child.value("rsvp").toBool() ? "TRUE" : "FALSE" });
                }
                item.add(organizer ? QStringLiteral("ORGANIZER") : QStringLiteral("ATTENDEE"),
                    QStringLiteral("mailto:") + child.value("email").toString(), parameters);
            }
        }
        return item;
    };
    // The main item comes first, then its changed occurrences as siblings, not nested in it. Each
    // occurrence looks up its own children, so its alarms and attendees are those recorded for it
    // and not those of the series.
    calendar.components.append(component(mainIdentifier, main));
    for (const QString& childId : _children.value(mainIdentifier)) {
        if (isActivity(_records.value(childId)))
            calendar.components.append(component(childId, _records.value(childId)));
    }
    return writeICalendar(calendar);
}

} // namespace platform

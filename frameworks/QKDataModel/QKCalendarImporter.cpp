// iCalendar import.
#include "frameworks/QKDataModel/QKCalendarImporter.h"

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKCalendarAttachment.h"
#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKCalendarAudioAlarm.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKCalendarMailAlarm.h"
#include "frameworks/QKDataModel/QKCalendarOrganizer.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/calendarstore/ICalendarReader.h"
#include "platform/calendarstore/ICalendarValues.h"

#include <QHash>
#include <QRegularExpression>

#include <limits>

namespace {

using platform::ICalendarComponent;
using platform::ICalendarProperty;

// Turns parsed iCalendar components into event and task records. qkCalendarsWithVCalString has the
// text parsed, then runs one Importer per VCALENDAR with that calendar's own time zones. Its
// calendar method makes a record for each child component it accepts, read fills that record, and
// the recurrence, exception, child and alarm readers add the rest. Detached occurrences wait until
// the whole calendar has been walked, because their series may come later in the text. A value
// that cannot be read is dropped while the rest of its record is kept, apart from an event's
// start, without which the event is left out.
QString text(const ICalendarComponent& component, const QString& name)
{
    return platform::icalUnescapeText(component.value(name));
}

// Matches the prefix in either case and cuts its seven characters. A value without it is returned
// unchanged, so an address written bare is kept.
QString mailAddress(const QString& value)
{
    return value.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) ? value.mid(7) : value;
}

// Holds what the readers share while one VCALENDAR is converted: the zones to resolve times with,
// the exclusion bits and the places for warnings and progress. It keeps no state about the
// records, which calendar holds in local variables.
class Importer {
public:
    Importer(const platform::ICalendarZones& zones, int excludeMask, QStringList* warnings, QString fileName,
        std::function<void(double)> progress)
        : _zones(zones)
        , _excludeMask(excludeMask)
        , _warnings(warnings)
        , _fileName(std::move(fileName))
        , _progress(std::move(progress))
    {
    }

    // Works in two passes: the first reads every child and adds the ordinary records to the
    // calendar, the second hands each detached occurrence to the series with its UID.
    QKDMCalendarRef calendar(const ICalendarComponent& vcalendar)
    {
        auto calendar = std::make_shared<QKDMCalendar>();
        const QString name = text(vcalendar, QStringLiteral("X-WR-CALNAME"));
        calendar->setTitle(name.isEmpty() ? QStringLiteral("Untitled") : name);
        if (name.isEmpty())
            calendar->setValue(true, QKVCalUntitledKey);
        setText(*calendar, vcalendar, QStringLiteral("X-WR-CALDESC"), QKDMCalendarDescriptionProperty);
        setText(*calendar, vcalendar, QStringLiteral("X-VARIMEL-CALENDAR-COLOR"), QKDMCalendarColorProperty);
        const QString zone = vcalendar.value(QStringLiteral("X-WR-TIMEZONE"));
        if (!zone.isEmpty())
            calendar->setValue(zone, QKCalendarTimeZoneProperty);
        // A refused calendar system costs only a warning, with the name cut to 60 characters so
        // that a long value cannot swamp the message.
        const QString system = text(vcalendar, QStringLiteral("X-VARIMEL-CALENDAR-SYSTEM"));
        if (!system.isEmpty() && !calendar->setNSCalendar(system))
            warn(QStringLiteral("The calendar system “%1” cannot be read and is skipped.")
                     .arg(system.left(60)));
        // Maps a UID to the first ordinary activity that carries it; occurrences are attached
        // through this map once it is complete.
        QHash<QString, QKCalendarActivityRef> series;
        QList<std::pair<QString, QKCalendarActivityRef>> detached;
        const qsizetype count = vcalendar.components.size();
        qsizetype done = 0;
        for (const ICalendarComponent& child : vcalendar.components) {
            // Reports after each 64 children and after the last. With 130 children the calls come
            // at 64, 128 and 130, the last giving 1. Children that are not imported count too, so
            // the test has to stay ahead of the skips below. A calendar without children makes no
            // call.
            if (_progress && (++done % 64 == 0 || done == count))
                _progress(double(done) / double(count));
            const bool isEvent = child.name == QLatin1String("VEVENT");
            const bool isTask = child.name == QLatin1String("VTODO");
            // Events always pass, tasks unless the mask excludes them. Other components are
            // skipped here; time zone definitions have already been turned into _zones.
            if (!(isEvent || (isTask && !(_excludeMask & QKVCalExcludeTasks))))
                continue;
            QKCalendarActivityRef activity = isEvent
                ? QKCalendarActivityRef(std::make_shared<QKDMCalendarEvent>())
                : QKCalendarActivityRef(std::make_shared<QKDMCalendarTask>());
            // A rejected event must leave before it is entered in the series map, or occurrences
            // would be attached to a record that is in no calendar.
            if (!read(*activity, child, isTask))
                continue;
            // A missing UID is allowed; the record's own id stands in, as an export writes it.
            if (!activity->valueForProperty(QKDMCalendarVCalUIDProperty).isValid()) {
                activity->setValue(activity->uniqueId(), QKDMCalendarVCalUIDProperty);
                // Marks the UID as made up here, since after this step it looks like one read from
                // the text.
                activity->setValue(true, QKVCalGeneratedUIDKey);
            }
            const QString uid = activity->valueForProperty(QKDMCalendarVCalUIDProperty).toString();
            // Depends on read having run, which takes the original date from RECURRENCE-ID. The
            // occurrence is not added to the calendar yet, because it may belong under a series.
            if (activity->isDetachedOccurrence() && !uid.isEmpty())
                detached.append({ uid, activity });
            else {
                // The first activity with a UID owns the occurrences. A later one with the same
                // UID is still added to the calendar but does not replace it.
                if (!uid.isEmpty() && !series.contains(uid))
                    series.insert(uid, activity);
                isEvent ? calendar->addEvent(activity) : calendar->addTask(activity);
            }
        }
        // Runs only after the loop above, so an occurrence written before its series still finds
        // it.
        for (const auto& [uid, occurrence] : detached) {
            if (QKCalendarActivityRef owner = series.value(uid))
                owner->addDetachedOccurrence(occurrence);
            else {
                // No series has this UID, as when the text holds just one changed occurrence.
                // Without its original date the activity stands as an ordinary record. Its kind is
                // asked of the record, since isEvent belonged to the first loop.
                occurrence->setOriginalDate({});
                occurrence->className() == QLatin1String("QKDMCalendarEvent") ? calendar->addEvent(occurrence)
                                                                              : calendar->addTask(occurrence);
            }
        }
        return calendar;
    }

private:
    // Does nothing when the caller passed no list. Both values go to one arg call, which fills
    // them in a single pass, so a “%1” or “%2” inside a file name or message is not replaced in
    // turn.
    void warn(const QString& message)
    {
        if (_warnings)
            _warnings->append(
                _fileName.isEmpty() ? message : QStringLiteral("“%1”: %2").arg(_fileName, message));
    }

    // Stores the unescaped value only when there is one, so an empty property in the text leaves
    // the record as if the line were absent.
    static void setText(
        QKRecord& record, const ICalendarComponent& component, const QString& name, const QString& property)
    {
        const QString value = text(component, name);
        if (!value.isEmpty())
            record.setValue(value, property);
    }

    // Returns nothing both for a missing property and for an unreadable one, but warns only about
    // the second. Callers can therefore treat the two alike without reporting anything themselves.
    std::optional<platform::ICalendarTime> time(const ICalendarComponent& component, const QString& name)
    {
        const ICalendarProperty* property = component.property(name);
        if (!property)
            return std::nullopt;
        std::optional<platform::ICalendarTime> parsed = platform::parseICalendarTime(*property, _zones);
        if (!parsed)
            warn(QStringLiteral("The %1 value “%2” cannot be read and is skipped.")
                     .arg(name, property->value));
        return parsed;
    }

    // Fills one activity and returns false only for an event without a readable start. The start
    // comes before the end and the exceptions because both depend on it: a duration is added to
    // it, and the exception dates are sorted by whether the activity is all-day.
    bool read(QKCalendarActivity& activity, const ICalendarComponent& component, bool isTask)
    {
        setText(activity, component, QStringLiteral("UID"), QKDMCalendarVCalUIDProperty);
        setText(activity, component, QStringLiteral("SUMMARY"), QKCalendarSummaryProperty);
        setText(activity, component, QStringLiteral("DESCRIPTION"),
            isTask ? QKCalendarTaskDescriptionProperty : QKCalendarEventDescriptionProperty);
        setText(activity, component, QStringLiteral("LOCATION"), QKCalendarLocationProperty);
        setText(activity, component, QStringLiteral("URL"), QKCalendarURLProperty);
        setText(activity, component, QStringLiteral("TRANSP"), QKCalendarTransparencyProperty);
        setText(activity, component, QStringLiteral("CLASS"), QKCalendarClassificationProperty);
        const std::optional<platform::ICalendarTime> start = time(component, QStringLiteral("DTSTART"));
        if (start) {
            activity.setStartDate(start->time);
            activity.setAllDay(start->isDate);
            if (start->zone.isValid()) {
                activity.setTimeZone(start->zone);
                // A written time may not exist in its zone. If clocks jump from 02:00 to 03:00, a
                // start of 02:30 becomes an instant that reads back as some other time, so the
                // written wall time is stored beside it. For ordinary times the two agree and
                // nothing extra is kept.
                if (start->zone.wallTimeOfInstant(start->time) != start->wall)
                    activity.setStartWallClock(start->wall);
            }
        }
        // Tasks end at DUE and events at DTEND. When that gives no time, the branches below try
        // DURATION and then the defaults for events; a task without either gets no due date.
        const std::optional<platform::ICalendarTime> end
            = time(component, isTask ? QStringLiteral("DUE") : QStringLiteral("DTEND"));
        if (end) {
            isTask ? activity.setDueDate(end->time) : activity.setEndDate(end->time);
        } else if (start && component.property(QStringLiteral("DURATION"))) {
            const std::optional<qint64> duration
                = platform::parseICalendarDuration(component.value(QStringLiteral("DURATION")));
            // The duration is in seconds: PT1H30M is 5400, so a start at 09:00 ends at 10:30.
            const QDateTime until = duration ? start->time.addSecs(*duration) : QDateTime();
            if (until.isValid())
                isTask ? activity.setDueDate(until) : activity.setEndDate(until);
        } else if (start && start->isDate && !isTask) {
            // The end of an all-day event is the day after its last one, so a lone start on 5
            // March ends on 6 March.
            activity.setEndDate(start->time.addDays(1));
        } else if (start && !isTask) {
            // A timed event without an end lasts no time and ends at its start.
            activity.setEndDate(start->time);
        }
        if (!start && !(isTask && end)) {
            // Only events need a start. A task with no dates at all is kept and read on.
            if (!isTask) {
                // SUMMARY was read above, so the warning can name the event.
                warn(QStringLiteral("An event without a start (“%1”) is skipped.").arg(activity.summary()));
                return false;
            }
        }
        // Needed because toInt also returns 0 for a missing or malformed number, and 0 is a valid
        // priority. Each toInt call sets it anew, so the test for SEQUENCE below does not see the
        // result for PRIORITY.
        bool ok = false;
        const int priority = component.value(QStringLiteral("PRIORITY")).toInt(&ok);
        if (ok && priority >= 0 && priority <= 9)
            activity.setPriority(priority);
        // The position in the list of names is the stored status, and the list differs for tasks
        // and events. An unknown or missing name gives -1, which like position 0 leaves the status
        // as it was.
        const qsizetype status = qkCalendarStatusNames(isTask).indexOf(
            component.value(QStringLiteral("STATUS")).trimmed().toUpper());
        if (status > 0)
            activity.setStatus(int(status));
        if (const auto completed = time(component, QStringLiteral("COMPLETED")))
            activity.setCompletionDate(completed->time);
        if (const auto created = time(component, QStringLiteral("CREATED")))
            activity.setValue(created->time, QKCreationDateProperty);
        if (const auto modified = time(component, QStringLiteral("LAST-MODIFIED")))
            activity.setValue(modified->time, QKModificationDateProperty);
        const int sequence = component.value(QStringLiteral("SEQUENCE")).toInt(&ok);
        if (ok)
            activity.setValue(sequence, QKCalendarSequenceProperty);
        // Several CATEGORIES lines merge into one list. Each value is split before its items are
        // unescaped; the other way round, an escaped comma inside a name would look like a
        // separator.
        QStringList categories;
        for (const ICalendarProperty* property : component.propertiesNamed(QStringLiteral("CATEGORIES"))) {
            for (const QString& item : platform::icalSplitList(property->value))
                categories.append(platform::icalUnescapeText(item));
        }
        if (!categories.isEmpty())
            activity.setValue(categories, QKCalendarCategoriesProperty);
        // Has to follow setAllDay, which decides how the exception dates are filed.
        readRecurrence(activity, component);
        readChildren(activity, component);
        return true;
    }

    // A rule that is refused costs the activity only its repetition; the exceptions and the
    // original date are still read.
    void readRecurrence(QKCalendarActivity& activity, const ICalendarComponent& component)
    {
        if (const ICalendarProperty* rrule = component.property(QStringLiteral("RRULE"))) {
            // COUNT must stand at the start or after a semicolon, so the letters at the end of a
            // longer part name do not match.
            static const QRegularExpression countPart(
                QStringLiteral("(?:^|;)\\s*COUNT\\s*=\\s*(\\d+)"), QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch count = countPart.match(rrule->value);
            bool fits = true;
            // The count is checked in the raw text, because the rule hands it out as an int.
            // COUNT=3000000000 is above 2147483647 and is refused by the comparison. A number too
            // long even for 64 bits converts to 0 and would pass that comparison, so the cleared
            // fits flag refuses it.
            const bool countsTooMany = count.hasMatch()
                && (count.captured(1).toLongLong(&fits) > std::numeric_limits<int>::max() || !fits);
            const QKCalendarRecurrenceRule rule = QKCalendarRecurrenceRule::fromText(rrule->value);
            if (countsTooMany)
                warn(QStringLiteral("The rule “%1” counts more occurrences than %2 and is skipped.")
                         .arg(rrule->value)
                         .arg(std::numeric_limits<int>::max()));
            else if (rule.isValid())
                activity.setRecurrenceRule(rule);
            else
                warn(QStringLiteral("The rule “%1” cannot be read and is skipped.").arg(rrule->value));
        }
        // Stands outside the test for RRULE, since a detached occurrence carries its RECURRENCE-ID
        // without a rule.
        readExceptions(activity, component);
    }

    // Collects the items of all EXDATE lines into two lists, one of instants and one of whole
    // days. An item that cannot be parsed is left out and the others still count.
    void readExceptions(QKCalendarActivity& activity, const ICalendarComponent& component)
    {
        QList<QDateTime> exceptions;
        QList<QDate> days;
        for (const ICalendarProperty* exdate : component.propertiesNamed(QStringLiteral("EXDATE"))) {
            for (const QString& item : exdate->value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                // The property goes along with each item because its parameters apply to the whole
                // comma-separated list.
                const auto parsed = platform::parseICalendarTime(item, *exdate, _zones);
                // A bare date on a timed activity names no instant at which an occurrence starts,
                // so it is kept as a day. On an all-day activity the starts are dates themselves,
                // and the same item goes with the exception dates.
                if (parsed && parsed->isDate && !activity.isAllDay())
                    days.append(parsed->time.date());
                else if (parsed)
                    exceptions.append(parsed->time);
            }
        }
        activity.setExceptionDates(exceptions);
        activity.setExceptionDays(days);
        // This date makes the activity a detached occurrence for the calendar method, which clears
        // it again if no series is found.
        if (const auto original = time(component, QStringLiteral("RECURRENCE-ID")))
            activity.setOriginalDate(original->time);
    }

    // Adds the people and attachments first and the alarms last, each as a record of its own under
    // the activity.
    void readChildren(QKCalendarActivity& activity, const ICalendarComponent& component)
    {
        for (const ICalendarProperty* property : component.propertiesNamed(QStringLiteral("ATTENDEE"))) {
            auto attendee = std::make_shared<QKCalendarAttendee>();
            readPerson(*attendee, *property);
            activity.addAttendee(attendee);
        }
        if (const ICalendarProperty* property = component.property(QStringLiteral("ORGANIZER"))) {
            auto organizer = std::make_shared<QKCalendarOrganizer>();
            readPerson(*organizer, *property);
            activity.addChild(organizer);
        }
        for (const ICalendarProperty* property : component.propertiesNamed(QStringLiteral("ATTACH"))) {
            auto attachment = std::make_shared<QKCalendarAttachment>();
            // VALUE=BINARY means the content itself is in the line as base64 and is stored
            // decoded. Any other value is stored as the attachment's URL, exactly as written.
            if (property->parameter(QStringLiteral("VALUE"))
                    .compare(QLatin1String("BINARY"), Qt::CaseInsensitive)
                == 0)
                attachment->setValue(
                    QByteArray::fromBase64(property->value.toLatin1()), QKCalendarAttachmentDataProperty);
            else
                attachment->setValue(property->value, QKCalendarAttachmentURLProperty);
            const QString format = property->parameter(QStringLiteral("FMTTYPE"));
            if (!format.isEmpty())
                attachment->setValue(format, QKCalendarAttachmentFormatProperty);
            activity.addChild(attachment);
        }
        // Leaves the whole method, so the alarms have to stay its last step; anything read after
        // this point would be lost along with them.
        if (_excludeMask & QKVCalExcludeAlarms)
            return;
        for (const ICalendarComponent& child : component.components) {
            if (child.name == QLatin1String("VALARM"))
                readAlarm(activity, child);
        }
    }

    // Serves attendees and the organizer alike, which share the same property keys. A parameter
    // that is absent or empty sets nothing, so the record does not claim a role or status the text
    // did not give.
    static void readPerson(QKRecord& record, const ICalendarProperty& property)
    {
        record.setValue(mailAddress(property.value), QKCalendarAttendeeEmailProperty);
        const QString name = property.parameter(QStringLiteral("CN"));
        if (!name.isEmpty())
            record.setValue(name, QKCalendarAttendeeCommonNameProperty);
        const QString role = property.parameter(QStringLiteral("ROLE"));
        if (!role.isEmpty())
            record.setValue(role, QKCalendarAttendeeRoleProperty);
        const QString status = property.parameter(QStringLiteral("PARTSTAT"));
        if (!status.isEmpty())
            record.setValue(status, QKCalendarAttendeeStatusProperty);
        // Only the two defined words are stored. Anything else leaves the property unset, which
        // keeps “not stated” apart from a plain FALSE.
        const QString rsvp = property.parameter(QStringLiteral("RSVP")).trimmed().toUpper();
        if (rsvp == QLatin1String("TRUE") || rsvp == QLatin1String("FALSE"))
            record.setValue(rsvp == QLatin1String("TRUE"), QKCalendarAttendeeRSVPProperty);
        const QString type = property.parameter(QStringLiteral("CUTYPE"));
        if (!type.isEmpty())
            record.setValue(type.toUpper(), QKCalendarAttendeeUserTypeProperty);
    }

    // Builds the alarm completely and attaches it in the last line, so each early return drops it
    // without leaving a half-read alarm on the activity.
    void readAlarm(QKCalendarActivity& activity, const ICalendarComponent& component)
    {
        const QString action = component.value(QStringLiteral("ACTION")).trimmed().toUpper();
        // The action picks the class. A missing or unknown action falls through to a display
        // alarm, so the reminder is kept in its simplest form.
        std::shared_ptr<QKCalendarAlarm> alarm;
        if (action == QLatin1String("AUDIO"))
            alarm = std::make_shared<QKCalendarAudioAlarm>();
        else if (action == QLatin1String("EMAIL"))
            alarm = std::make_shared<QKCalendarMailAlarm>();
        else if (action == QLatin1String("PROCEDURE")) {
            // Data from elsewhere never runs a program here.
            warn(QStringLiteral("An alarm that runs a procedure is not imported."));
            return;
        } else
            alarm = std::make_shared<QKCalendarDisplayAlarm>();
        const ICalendarProperty* trigger = component.property(QStringLiteral("TRIGGER"));
        if (!trigger) {
            warn(QStringLiteral("An alarm without a trigger is skipped."));
            return;
        }
        // A trigger is either a fixed moment, marked by VALUE=DATE-TIME, or otherwise a signed
        // duration relative to the activity.
        if (trigger->parameter(QStringLiteral("VALUE"))
                .compare(QLatin1String("DATE-TIME"), Qt::CaseInsensitive)
            == 0) {
            const auto date = platform::parseICalendarTime(*trigger, _zones);
            if (!date)
                return;
            alarm->setTriggerDate(date->time);
        } else {
            // The sign gives the direction: -PT15M becomes -900, fifteen minutes before the start,
            // or before the end when RELATED=END is given.
            const std::optional<qint64> interval = platform::parseICalendarDuration(trigger->value);
            if (!interval) {
                warn(QStringLiteral("The alarm trigger “%1” cannot be read and is skipped.")
                         .arg(trigger->value));
                return;
            }
            alarm->setTriggerInterval(*interval);
            if (trigger->parameter(QStringLiteral("RELATED"))
                    .compare(QLatin1String("END"), Qt::CaseInsensitive)
                == 0)
                alarm->setValue(true, QKCalendarAlarmRelatedToEndProperty);
        }
        setText(*alarm, component, QStringLiteral("DESCRIPTION"), QKCalendarAlarmMessageProperty);
        if (action == QLatin1String("EMAIL"))
            setText(*alarm, component, QStringLiteral("SUMMARY"), QKCalendarAlarmSubjectProperty);
        // An empty ATTACH is treated as absent, so its format is not stored either.
        if (const ICalendarProperty* attach = component.property(QStringLiteral("ATTACH"));
            attach && !attach->value.isEmpty()) {
            alarm->setValue(attach->value,
                action == QLatin1String("PROCEDURE") ? QKCalendarAlarmProcedureProperty
                                                     : QKCalendarAlarmSoundProperty);
            const QString format = attach->parameter(QStringLiteral("FMTTYPE"));
            if (!format.isEmpty())
                alarm->setValue(format, QKCalendarAlarmAttachmentFormatProperty);
        }
        // An alarm keeps its first recipient in one property and the others as a list in another.
        // Blank values are left out beforehand so that none becomes the first.
        QStringList recipients;
        for (const ICalendarProperty* attendee : component.propertiesNamed(QStringLiteral("ATTENDEE"))) {
            if (!attendee->value.trimmed().isEmpty())
                recipients.append(mailAddress(attendee->value.trimmed()));
        }
        // takeFirst also removes the address, so the next test sees only what remains. Three
        // recipients give one address and a list of two; a single one leaves the list unset.
        if (!recipients.isEmpty())
            alarm->setValue(recipients.takeFirst(), QKCalendarAlarmEmailAddressProperty);
        if (!recipients.isEmpty())
            alarm->setValue(recipients, QKCalendarAlarmOtherEmailAddressesProperty);
        activity.addAlarm(alarm);
    }

    // Only a reference: the zones must outlive the importer. In qkCalendarsWithVCalString they are
    // a local variable and the importer a temporary in the next statement.
    const platform::ICalendarZones& _zones;
    int _excludeMask;
    // May be null; warn checks it.
    QStringList* _warnings;
    QString _fileName;
    // May be empty, so it is tested before each call.
    std::function<void(double)> _progress;
};

} // namespace

// The parse either succeeds for the whole text or yields no calendars at all. Text that parses but
// holds no VCALENDAR also gives an empty list, so an empty result alone does not mean failure.
QList<QKDMCalendarRef> qkCalendarsWithVCalString(const QByteArray& text, int excludeMask,
    QStringList* warnings, platform::Error* error, const QString& fileName,
    const std::function<void(double)>& progress)
{
    const std::optional<QList<ICalendarComponent>> roots
        = platform::readICalendar(text, warnings, error, fileName);
    QList<QKDMCalendarRef> calendars;
    if (!roots)
        return calendars;
    for (const ICalendarComponent& root : *roots) {
        if (root.name != QLatin1String("VCALENDAR"))
            continue;
        // Made anew for each root, because a zone name refers to the definitions inside its own
        // VCALENDAR.
        const platform::ICalendarZones zones = platform::icalendarZones(root);
        // Each calendar has its own importer, so progress starts again from the beginning for the
        // next one.
        calendars.append(Importer(zones, excludeMask, warnings, fileName, progress).calendar(root));
    }
    return calendars;
}

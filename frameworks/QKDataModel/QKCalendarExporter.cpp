// iCalendar export.
#include "frameworks/QKDataModel/QKCalendarExporter.h"

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKCalendarImporter.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/calendarstore/ICalendarReader.h"
#include "platform/calendarstore/ICalendarValues.h"
#include "platform/calendarstore/ICalendarWriter.h"

namespace {

using platform::ICalendarComponent;
using platform::ICalendarProperty;

// Turns calendar records into a tree of iCalendar components, which the functions at the end of
// the file write out as bytes. Both entry points, one for a whole calendar and one for loose
// activities, set up a VCALENDAR header and hand their records to addActivities(). That builds one
// component per activity and detached occurrence, with alarms nested inside. While times are
// added, the zones they use are gathered in a shared map, so the activities must be built before
// the zone definitions can be written. An instance serves a single export, because that map is not
// cleared.
class Exporter {
public:
    explicit Exporter(int excludeMask)
        : _excludeMask(excludeMask)
    {
    }

    ICalendarComponent calendar(const QKDMCalendar& calendar, const QString& title)
    {
        ICalendarComponent vcalendar { QStringLiteral("VCALENDAR"), {}, {} };
        vcalendar.add(QStringLiteral("VERSION"), QStringLiteral("2.0"));
        vcalendar.add(QStringLiteral("PRODID"), QStringLiteral("-//Varimel//Daymora//EN"));
        vcalendar.add(QStringLiteral("CALSCALE"), QStringLiteral("GREGORIAN"));
        // Escaped here by hand, as the name is written even when the title is empty; addText()
        // would leave it out.
        vcalendar.add(QStringLiteral("X-WR-CALNAME"), platform::icalEscapeText(title));
        addText(vcalendar, QStringLiteral("X-WR-CALDESC"),
            calendar.valueForProperty(QKDMCalendarDescriptionProperty));
        addText(vcalendar, QStringLiteral("X-VARIMEL-CALENDAR-COLOR"),
            calendar.valueForProperty(QKDMCalendarColorProperty));
        // The dates stay Gregorian; the system is how the calendar shows them.
        addText(vcalendar, QStringLiteral("X-VARIMEL-CALENDAR-SYSTEM"), calendar.NSCalendar());
        // Events come first, and tasks follow unless the mask excludes them.
        QKRecordList records = calendar.events();
        if (!(_excludeMask & QKVCalExcludeTasks))
            records.append(calendar.tasks());
        addActivities(vcalendar, records);
        return vcalendar;
    }

    // A calendar of no calendar's own: the activities alone.
    ICalendarComponent activitiesCalendar(const QKRecordList& records)
    {
        // Without a calendar there is no name, description, colour or calendar system to write, so
        // the header holds just the fixed entries.
        ICalendarComponent vcalendar { QStringLiteral("VCALENDAR"), {}, {} };
        vcalendar.add(QStringLiteral("VERSION"), QStringLiteral("2.0"));
        vcalendar.add(QStringLiteral("PRODID"), QStringLiteral("-//Varimel//Daymora//EN"));
        vcalendar.add(QStringLiteral("CALSCALE"), QStringLiteral("GREGORIAN"));
        addActivities(vcalendar, records);
        return vcalendar;
    }

    // The activities with their detached occurrences, after the zones they use.
    void addActivities(ICalendarComponent& vcalendar, const QKRecordList& records)
    {
        // Held back in a list of their own, because _zones is complete only after the last
        // component is built, yet the zones are to stand before the activities.
        QList<ICalendarComponent> activities;
        for (const QKRecordRef& record : records) {
            const auto activity = qkRecordCast<QKCalendarActivity>(record);
            // Records of other kinds are skipped without an error.
            if (!activity)
                continue;
            const QString uid = this->uid(*activity);
            activities.append(component(*activity, uid));
            // A detached occurrence gets the UID of its series, not one of its own. Readers tie
            // the two together by that UID and tell them apart by RECURRENCE-ID.
            for (const auto& detached : activity->detachedOccurrences())
                activities.append(component(*detached, uid));
        }
        // The map is ordered by tzid, so the zones come out in the same order whichever activity
        // used them first.
        for (const platform::CalendarTimeZone& zone : _zones) {
            const QString text = platform::vtimezoneText(zone);
            // The zone definition comes as text and is parsed back into a component, so that it
            // can join the tree and be written with everything else. A zone whose text gives no
            // component is left out.
            const auto parsed = platform::readICalendar(text.toUtf8());
            if (parsed && !parsed->isEmpty()) {
                ICalendarComponent vtimezone = parsed->first();
                for (ICalendarProperty& property : vtimezone.properties) {
                    // The definition must carry the same name that the times refer to, so the tzid
                    // of the collected zone replaces whatever the text had.
                    if (property.name == QLatin1String("TZID"))
                        property.value = zone.tzid();
                }
                vcalendar.components.append(vtimezone);
            }
        }
        vcalendar.components.append(activities);
    }

private:
    // Takes the raw value and escapes it itself, so callers must not escape first. Unset and empty
    // values add no property, which lets callers pass optional ones untested.
    static void addText(ICalendarComponent& component, const QString& name, const QVariant& value)
    {
        if (value.isValid() && !value.toString().isEmpty())
            component.add(name, platform::icalEscapeText(value.toString()));
    }

    // A stored UID comes first, so an activity that already has one keeps its identity in other
    // programs. Otherwise the record's own id serves, which stays the same from one export to the
    // next.
    static QString uid(const QKCalendarActivity& activity)
    {
        const QString stored = activity.valueForProperty(QKDMCalendarVCalUIDProperty).toString();
        return stored.isEmpty() ? activity.uniqueId() : stored;
    }

    void addTime(ICalendarComponent& component, const QString& name, const QDateTime& time, bool isDate,
        const platform::CalendarTimeZone& zone)
    {
        // Callers rely on this to pass optional dates unchecked: an invalid time adds no property.
        if (!time.isValid())
            return;
        // A zone counts only for a timed value that is tied to one. Whole days have no zone, a
        // local time is floating, and UTC needs no definition. A 9:00 meeting in Europe/Berlin is
        // zoned; an all-day event in the same zone is not and leaves _zones untouched.
        const bool zoned = !isDate && time.timeSpec() != Qt::LocalTime && zone.isValid()
            && zone.tzid() != QLatin1String("UTC");
        // Many times share a zone, but each tzid is to be defined once.
        if (zoned && !_zones.contains(zone.tzid()))
            _zones.insert(zone.tzid(), zone);
        component.properties.append(
            platform::icalendarTimeProperty(name, time, isDate, zoned ? zone : platform::CalendarTimeZone()));
    }

    ICalendarComponent component(const QKCalendarActivity& activity, const QString& uid)
    {
        // The class name decides the component, and with it which description, end property and
        // status names apply below. Whatever is not a task becomes a VEVENT.
        const bool isTask = activity.className() == QLatin1String("QKDMCalendarTask");
        ICalendarComponent component { isTask ? QStringLiteral("VTODO") : QStringLiteral("VEVENT"), {}, {} };
        const platform::CalendarTimeZone zone = activity.timeZone();
        const bool allDay = activity.isAllDay();
        component.add(QStringLiteral("UID"), uid);
        // The stamp of the last change, so that exporting again gives the same text.
        QDateTime stamp = activity.valueForProperty(QKModificationDateProperty).toDateTime();
        // Falls back to the creation date. With neither date the current time is used, and the
        // text then differs between exports.
        if (!stamp.isValid())
            stamp = activity.valueForProperty(QKCreationDateProperty).toDateTime();
        addTime(component, QStringLiteral("DTSTAMP"),
            stamp.isValid() ? stamp.toUTC() : QDateTime::currentDateTimeUtc(), false, {});
        addText(component, QStringLiteral("SUMMARY"), activity.valueForProperty(QKCalendarSummaryProperty));
        addText(component, QStringLiteral("DESCRIPTION"),
            activity.valueForProperty(
                isTask ? QKCalendarTaskDescriptionProperty : QKCalendarEventDescriptionProperty));
        addText(component, QStringLiteral("LOCATION"), activity.valueForProperty(QKCalendarLocationProperty));
        // Added without escaping, since a URL is not a text value in iCalendar and backslashes
        // would change the address.
        if (!activity.valueForProperty(QKCalendarURLProperty).toString().isEmpty())
            component.add(QStringLiteral("URL"), activity.valueForProperty(QKCalendarURLProperty).toString());
        addTime(component, QStringLiteral("DTSTART"), activity.startDate(), allDay, zone);
        // A stored wall clock start replaces the value just written, while its parameters stay.
        // The UTC fields are taken as the clock reading and written without a trailing Z: 02:30 on
        // 31 March 2024 becomes 20240331T023000.
        const QDateTime wall = activity.valueForProperty(QKCalendarStartWallClockProperty).toDateTime();
        // If the start date was invalid, addTime() added nothing and the last property is a
        // different one, such as the location, which must not be overwritten. For this test to
        // work, the block has to follow directly after DTSTART.
        if (wall.isValid() && !component.properties.isEmpty()
            && component.properties.last().name == QLatin1String("DTSTART"))
            component.properties.last().value = wall.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
        if (isTask)
            addTime(component, QStringLiteral("DUE"), activity.dueDate(), allDay, zone);
        else
            addTime(component, QStringLiteral("DTEND"), activity.endDate(), allDay, zone);
        // Tests the property and not the number, so a stored priority of 0 is still written.
        if (activity.valueForProperty(QKCalendarPriorityProperty).isValid())
            component.add(QStringLiteral("PRIORITY"), QString::number(activity.priority()));
        const QStringList& statuses = qkCalendarStatusNames(isTask);
        // Status 0 writes nothing, and neither does a number beyond the names for this kind of
        // activity.
        if (activity.status() > 0 && activity.status() < statuses.size())
            component.add(QStringLiteral("STATUS"), statuses.at(activity.status()));
        // iCalendar wants this and the next two times in UTC. Converting an invalid date leaves it
        // invalid, so an open task gets no COMPLETED.
        addTime(component, QStringLiteral("COMPLETED"), activity.completionDate().toUTC(), false, {});
        addTime(component, QStringLiteral("CREATED"),
            activity.valueForProperty(QKCreationDateProperty).toDateTime().toUTC(), false, {});
        addTime(component, QStringLiteral("LAST-MODIFIED"),
            activity.valueForProperty(QKModificationDateProperty).toDateTime().toUTC(), false, {});
        if (activity.valueForProperty(QKCalendarSequenceProperty).isValid())
            component.add(
                QStringLiteral("SEQUENCE"), activity.valueForProperty(QKCalendarSequenceProperty).toString());
        addText(
            component, QStringLiteral("TRANSP"), activity.valueForProperty(QKCalendarTransparencyProperty));
        addText(
            component, QStringLiteral("CLASS"), activity.valueForProperty(QKCalendarClassificationProperty));
        QStringList categories;
        // Each category is escaped before joining, so that a comma inside a name differs from the
        // commas between names: "Work, home" and "Travel" give Work\, home,Travel.
        for (const QString& category : activity.valueForProperty(QKCalendarCategoriesProperty).toStringList())
            categories.append(platform::icalEscapeText(category));
        if (!categories.isEmpty())
            component.add(QStringLiteral("CATEGORIES"), categories.join(QLatin1Char(',')));
        const QKCalendarRecurrenceRule rule = activity.recurrenceRule();
        // The rule text goes in unescaped, because its semicolons and commas are syntax.
        if (rule.isValid())
            component.add(QStringLiteral("RRULE"), rule.text());
        // Exceptions take the same form and zone as DTSTART, since readers match them against the
        // occurrences by time.
        for (const QDateTime& exception : activity.exceptionDates())
            addTime(component, QStringLiteral("EXDATE"), exception, allDay, zone);
        // These exclude a whole day, so they are written as dates even for a timed activity.
        // Midnight only fills the QDateTime that addTime() expects; no zone is involved.
        for (const QDate& day : activity.exceptionDays())
            addTime(
                component, QStringLiteral("EXDATE"), QDateTime(day, QTime(0, 0), Qt::LocalTime), true, {});
        // Names the occurrence of the series that this one replaces. Activities without a valid
        // original date get no such property.
        addTime(component, QStringLiteral("RECURRENCE-ID"), activity.originalDate(), allDay, zone);
        for (const QKRecordRef& child : activity.children())
            addChild(component, *child);
        return component;
    }

    // Serves attendees and organizers alike. It reads the raw properties and not role() or
    // status(), because those return 0 for an unset value, while here an unset value must leave
    // its parameter out. Stored words go out unchanged, including ones that the word lists do not
    // know.
    static ICalendarProperty personProperty(const QString& name, const QKRecord& record)
    {
        ICalendarProperty property { name, {},
            QStringLiteral("mailto:") + record.valueForProperty(QKCalendarAttendeeEmailProperty).toString() };
        const QString cn = record.valueForProperty(QKCalendarAttendeeCommonNameProperty).toString();
        if (!cn.isEmpty())
            property.setParameter(QStringLiteral("CN"), cn);
        const QString role = record.valueForProperty(QKCalendarAttendeeRoleProperty).toString();
        if (!role.isEmpty())
            property.setParameter(QStringLiteral("ROLE"), role);
        const QString status = record.valueForProperty(QKCalendarAttendeeStatusProperty).toString();
        if (!status.isEmpty())
            property.setParameter(QStringLiteral("PARTSTAT"), status);
        // Three cases: unset writes no parameter, and a stored true or false is written out.
        const QVariant rsvp = record.valueForProperty(QKCalendarAttendeeRSVPProperty);
        if (rsvp.isValid())
            property.setParameter(
                QStringLiteral("RSVP"), rsvp.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        const QString type = record.valueForProperty(QKCalendarAttendeeUserTypeProperty).toString();
        if (!type.isEmpty())
            property.setParameter(QStringLiteral("CUTYPE"), type);
        return property;
    }

    // Picks the form by class name, except for alarms, whose classes are recognised by their
    // common base. A child of another kind, or an alarm that the mask excludes, adds nothing.
    void addChild(ICalendarComponent& component, const QKRecord& child)
    {
        const QString& name = child.className();
        if (name == QLatin1String("QKCalendarAttendee")) {
            component.properties.append(personProperty(QStringLiteral("ATTENDEE"), child));
        } else if (name == QLatin1String("QKCalendarOrganizer")) {
            component.properties.append(personProperty(QStringLiteral("ORGANIZER"), child));
        } else if (name == QLatin1String("QKCalendarAttachment")) {
            ICalendarProperty attach { QStringLiteral("ATTACH"), {}, {} };
            const QString format = child.valueForProperty(QKCalendarAttachmentFormatProperty).toString();
            if (!format.isEmpty())
                attach.setParameter(QStringLiteral("FMTTYPE"), format);
            const QByteArray data = child.valueForProperty(QKCalendarAttachmentDataProperty).toByteArray();
            // Inline data wins over an address. iCalendar needs both parameters to read the value
            // as base64 content; without them it would be taken for an address.
            if (!data.isEmpty()) {
                attach.setParameter(QStringLiteral("ENCODING"), QStringLiteral("BASE64"));
                attach.setParameter(QStringLiteral("VALUE"), QStringLiteral("BINARY"));
                attach.value = QString::fromLatin1(data.toBase64());
            } else {
                attach.value = child.valueForProperty(QKCalendarAttachmentURLProperty).toString();
            }
            component.properties.append(attach);
        } else if (const auto* alarm = dynamic_cast<const QKCalendarAlarm*>(&child);
                   alarm && !(_excludeMask & QKVCalExcludeAlarms)) {
            component.components.append(alarmComponent(*alarm));
        }
    }

    ICalendarComponent alarmComponent(const QKCalendarAlarm& alarm)
    {
        // The keys must match QKCalendarAlarm::classNames(). A class without an entry would get an
        // empty ACTION.
        static const QHash<QString, QString> actions { { "QKCalendarDisplayAlarm", "DISPLAY" },
            { "QKCalendarAudioAlarm", "AUDIO" }, { "QKCalendarMailAlarm", "EMAIL" },
            { "QKCalendarExecuteAlarm", "PROCEDURE" } };
        ICalendarComponent component { QStringLiteral("VALARM"), {}, {} };
        component.add(QStringLiteral("ACTION"), actions.value(alarm.className()));
        // A valid date takes precedence over the interval. It needs the VALUE parameter, because a
        // TRIGGER without one is read as a duration.
        if (alarm.triggerDate().isValid()) {
            ICalendarProperty trigger = platform::icalendarTimeProperty(
                QStringLiteral("TRIGGER"), alarm.triggerDate().toUTC(), false, {});
            trigger.setParameter(QStringLiteral("VALUE"), QStringLiteral("DATE-TIME"));
            component.properties.append(trigger);
        } else {
            // The sign carries the direction: -900 is fifteen minutes before. An alarm with
            // neither date nor interval reads as 0 and fires at the start itself. The start is the
            // default reference, so only the end has to be named.
            ICalendarProperty trigger { QStringLiteral("TRIGGER"), {},
                platform::icalendarDuration(alarm.triggerInterval().toLongLong()) };
            if (alarm.valueForProperty(QKCalendarAlarmRelatedToEndProperty).toBool())
                trigger.setParameter(QStringLiteral("RELATED"), QStringLiteral("END"));
            component.properties.append(trigger);
        }
        const QString message = alarm.valueForProperty(QKCalendarAlarmMessageProperty).toString();
        // iCalendar requires a description for display and mail alarms, so these get "Reminder"
        // when they have no message. The other kinds just go without.
        const bool needsText = alarm.className() == QLatin1String("QKCalendarDisplayAlarm")
            || alarm.className() == QLatin1String("QKCalendarMailAlarm");
        if (!message.isEmpty() || needsText)
            component.add(QStringLiteral("DESCRIPTION"),
                platform::icalEscapeText(message.isEmpty() ? QStringLiteral("Reminder") : message));
        // An execute alarm attaches its procedure, the other kinds their sound; the stored text is
        // written as it is.
        const QString attach
            = alarm
                  .valueForProperty(alarm.className() == QLatin1String("QKCalendarExecuteAlarm")
                          ? QKCalendarAlarmProcedureProperty
                          : QKCalendarAlarmSoundProperty)
                  .toString();
        if (!attach.isEmpty()) {
            ICalendarProperty property { QStringLiteral("ATTACH"), {}, attach };
            const QString format = alarm.valueForProperty(QKCalendarAlarmAttachmentFormatProperty).toString();
            if (!format.isEmpty())
                property.setParameter(QStringLiteral("FMTTYPE"), format);
            component.properties.append(property);
        }
        if (alarm.className() == QLatin1String("QKCalendarMailAlarm")) {
            const QString subject = alarm.valueForProperty(QKCalendarAlarmSubjectProperty).toString();
            // Mail alarms also require a summary. The subject is preferred, then the message, then
            // "Reminder".
            component.add(QStringLiteral("SUMMARY"),
                platform::icalEscapeText(!subject.isEmpty() ? subject
                        : message.isEmpty()                 ? QStringLiteral("Reminder")
                                                            : message));
        }
        // The first entry may be an empty string when no address is stored, which the test in the
        // loop drops. The class is not checked, so recipients stored on another kind of alarm are
        // written too.
        QStringList recipients { alarm.valueForProperty(QKCalendarAlarmEmailAddressProperty).toString() };
        recipients.append(alarm.valueForProperty(QKCalendarAlarmOtherEmailAddressesProperty).toStringList());
        for (const QString& email : recipients) {
            if (!email.isEmpty())
                component.add(QStringLiteral("ATTENDEE"), QStringLiteral("mailto:") + email);
        }
        return component;
    }

    int _excludeMask;
    // Keyed by tzid. addTime() fills it as a side effect and addActivities() reads it afterwards.
    QMap<QString, platform::CalendarTimeZone> _zones;
};

} // namespace

QByteArray qkVCalRepresentationWithTitle(const QKDMCalendar& calendar, const QString& title, int excludeMask)
{
    // The title comes from the caller and may differ from the calendar's own; the calendar itself
    // is not changed.
    return platform::writeICalendar(Exporter(excludeMask).calendar(calendar, title));
}

QByteArray qkVCalRepresentation(const QKDMCalendar& calendar, int excludeMask)
{
    return qkVCalRepresentationWithTitle(calendar, calendar.title(), excludeMask);
}

QByteArray qkVCalRepresentationOfActivities(const QKRecordList& activities)
{
    // Mask 0 excludes nothing, so tasks in the list and the alarms of each activity are written.
    return platform::writeICalendar(Exporter(0).activitiesCalendar(activities));
}

// Events and tasks.
#include "frameworks/QKDataModel/QKCalendarActivity.h"

#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QTimeZone>

namespace {

// Steps a series may take to find its last occurrence before it counts as endless.
constexpr qint64 endSearchSteps = 400000;

// Decides by the exact class name. A record of another class is handled as an event throughout
// this code.
bool isTask(const QKRecord& record)
{
    return record.className() == QLatin1String("QKDMCalendarTask");
}

// Kept in memory on occurrence copies only; not a property of any class.
const QString occurrenceStartKey = QStringLiteral("occurrenceStartDate");

} // namespace

QString QKCalendarActivity::summary() const
{
    return valueForProperty(QKCalendarSummaryProperty).toString();
}

void QKCalendarActivity::setSummary(const QString& summary)
{
    setValue(summary, QKCalendarSummaryProperty);
}

QDateTime QKCalendarActivity::startDate() const
{
    return valueForProperty(QKCalendarStartDateProperty).toDateTime();
}

void QKCalendarActivity::setStartDate(const QDateTime& date)
{
    setValue(date, QKCalendarStartDateProperty);
    // The kept wall clock describes the previous start, so it goes with it. Call
    // setStartWallClock() after this method, because the reverse order loses the wall clock.
    setValue(QVariant(), QKCalendarStartWallClockProperty);
}

void QKCalendarActivity::setStartWallClock(const QDateTime& wall)
{
    setValue(wall, QKCalendarStartWallClockProperty);
}

QDateTime QKCalendarActivity::endDate() const
{
    return valueForProperty(QKCalendarEndDateProperty).toDateTime();
}

void QKCalendarActivity::setEndDate(const QDateTime& date)
{
    setValue(date, QKCalendarEndDateProperty);
}

QDateTime QKCalendarActivity::dueDate() const
{
    return valueForProperty(QKCalendarDueDateProperty).toDateTime();
}

void QKCalendarActivity::setDueDate(const QDateTime& date)
{
    setValue(date, QKCalendarDueDateProperty);
}

bool QKCalendarActivity::isAllDay() const
{
    return valueForProperty(QKCalendarIsAllDayProperty).toBool();
}

void QKCalendarActivity::setAllDay(bool allDay)
{
    setValue(allDay, QKCalendarIsAllDayProperty);
}

int QKCalendarActivity::priority() const
{
    return valueForProperty(QKCalendarPriorityProperty).toInt();
}

void QKCalendarActivity::setPriority(int priority)
{
    setValue(priority, QKCalendarPriorityProperty);
}

int QKCalendarActivity::status() const
{
    return valueForProperty(QKCalendarStatusProperty).toInt();
}

void QKCalendarActivity::setStatus(int status)
{
    // The upper bounds are the last indexes of the lists in qkCalendarStatusNames(), so a status
    // number means different things by class: 3 is CANCELLED for an event but COMPLETED for a
    // task. A number outside the range is stored as 0, no status, so 4 set on an event becomes 0.
    const int highest = isTask(*this) ? 4 : 3;
    setValue(status >= 0 && status <= highest ? status : 0, QKCalendarStatusProperty);
}

QDateTime QKCalendarActivity::completionDate() const
{
    return valueForProperty(QKCalendarCompletionDateProperty).toDateTime();
}

void QKCalendarActivity::setCompletionDate(const QDateTime& date)
{
    setValue(date, QKCalendarCompletionDateProperty);
}

std::shared_ptr<QKDMCalendar> QKCalendarActivity::calendar() const
{
    QKRecordRef record = owner();
    // Climbs the owners instead of taking the first one, because a detached occurrence is owned by
    // its series and reaches the calendar through it. The result is null when no calendar is found
    // on the way up.
    while (record && !std::dynamic_pointer_cast<QKDMCalendar>(record))
        record = record->owner();
    return qkRecordCast<QKDMCalendar>(record);
}

platform::CalendarTimeZone QKCalendarActivity::timeZone() const
{
    return timeZoneWithStart(QDateTime());
}

platform::CalendarTimeZone QKCalendarActivity::timeZoneWithStart(const QDateTime& knownStart) const
{
    const QString tzid = valueForProperty(QKCalendarTimeZoneProperty).toString();
    const QString definition = valueForProperty(QKCalendarTimeZoneDefinitionProperty).toString();
    // A definition kept from a file wins over the system zone of the same name, since its rules
    // may differ. The start's own zone is consulted only when neither a definition nor a name is
    // stored.
    if (!definition.isEmpty())
        return platform::CalendarTimeZone::fromDefinition(tzid, definition);
    if (!tzid.isEmpty())
        return platform::CalendarTimeZone::systemZone(tzid);
    // An invalid known start means the caller has not read one, so the span start is read here,
    // which for a task without a start is its due date.
    const QDateTime start = knownStart.isValid() ? knownStart : spanStart();
    if (start.timeSpec() == Qt::TimeZone) {
        // The shared zone of that name, with its offsets read once.
        const platform::CalendarTimeZone named
            = platform::CalendarTimeZone::systemZone(QString::fromUtf8(start.timeZone().id()));
        // When the lookup by name finds nothing, the zone object carried by the start is used
        // directly, so the start does not become floating.
        return named.isValid() ? named : platform::CalendarTimeZone(start.timeZone());
    }
    if (start.timeSpec() == Qt::UTC)
        return platform::CalendarTimeZone(QTimeZone::utc());
    // What is left, such as a local time, has no named zone and gives an invalid one, which
    // callers treat as floating.
    return {};
}

void QKCalendarActivity::setTimeZone(const platform::CalendarTimeZone& zone)
{
    setValue(zone.isValid() ? QVariant(zone.tzid()) : QVariant(), QKCalendarTimeZoneProperty);
    // Written on each call, also when the new zone has no definition. A definition left from the
    // previous zone would otherwise win over the new name in timeZoneWithStart().
    setValue(zone.isDefinedByFile() ? QVariant(zone.definition()) : QVariant(),
        QKCalendarTimeZoneDefinitionProperty);
}

QKCalendarRecurrenceRule QKCalendarActivity::recurrenceRule() const
{
    return QKCalendarRecurrenceRule::fromText(valueForProperty(QKCalendarRecurrenceRuleProperty).toString());
}

void QKCalendarActivity::setRecurrenceRule(const QKCalendarRecurrenceRule& rule)
{
    setValue(rule.isValid() ? QVariant(rule.text()) : QVariant(), QKCalendarRecurrenceRuleProperty);
}

QList<QDateTime> QKCalendarActivity::exceptionDates() const
{
    QList<QDateTime> dates;
    for (const QVariant& value : valueForProperty(QKCalendarExceptionDatesProperty).toList()) {
        // Entries that do not read as a valid date and time are skipped, so callers can use each
        // returned date without checking it.
        if (value.toDateTime().isValid())
            dates.append(value.toDateTime());
    }
    return dates;
}

void QKCalendarActivity::addExceptionDate(const QDateTime& date)
{
    QVariantList dates = valueForProperty(QKCalendarExceptionDatesProperty).toList();
    for (const QVariant& value : dates) {
        // QDateTime compares instants, not their notation: 10:00 UTC and 12:00 at offset +02:00
        // are the same exception and are stored once.
        if (value.toDateTime() == date)
            return;
    }
    dates.append(date);
    setValue(dates, QKCalendarExceptionDatesProperty);
}

void QKCalendarActivity::removeExceptionDate(const QDateTime& date)
{
    QVariantList dates = valueForProperty(QKCalendarExceptionDatesProperty).toList();
    dates.removeIf([&](const QVariant& value) { return value.toDateTime() == date; });
    // Removing the last date clears the property instead of storing an empty list, as
    // setExceptionDates() does.
    setValue(dates.isEmpty() ? QVariant() : QVariant(dates), QKCalendarExceptionDatesProperty);
}

QList<QDate> QKCalendarActivity::exceptionDays() const
{
    QList<QDate> days;
    for (const QString& text : valueForProperty(QKCalendarExceptionDaysProperty).toStringList()) {
        // Days are stored as ISO text without a time or zone, so reading them on a computer in
        // another zone cannot shift them to a neighbouring day.
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (day.isValid())
            days.append(day);
    }
    return days;
}

void QKCalendarActivity::addExceptionDay(const QDate& day)
{
    QStringList days = valueForProperty(QKCalendarExceptionDaysProperty).toStringList();
    const QString text = day.toString(Qt::ISODate);
    if (!day.isValid() || days.contains(text))
        return;
    days.append(text);
    setValue(days, QKCalendarExceptionDaysProperty);
}

void QKCalendarActivity::setExceptionDates(const QList<QDateTime>& dates)
{
    QVariantList values;
    // Repeats are found by instant, in milliseconds since the epoch, so one moment written in two
    // zones counts once. The first one given is kept, and the order of the input is preserved.
    QSet<qint64> seen;
    for (const QDateTime& date : dates) {
        if (date.isValid() && !seen.contains(date.toMSecsSinceEpoch())) {
            seen.insert(date.toMSecsSinceEpoch());
            values.append(date);
        }
    }
    setValue(values.isEmpty() ? QVariant() : QVariant(values), QKCalendarExceptionDatesProperty);
}

void QKCalendarActivity::setExceptionDays(const QList<QDate>& days)
{
    QStringList values;
    // The Julian day number serves as the key for repeats. Invalid days are dropped before they
    // reach it.
    QSet<qint64> seen;
    for (const QDate& day : days) {
        if (day.isValid() && !seen.contains(day.toJulianDay())) {
            seen.insert(day.toJulianDay());
            values.append(day.toString(Qt::ISODate));
        }
    }
    setValue(values.isEmpty() ? QVariant() : QVariant(values), QKCalendarExceptionDaysProperty);
}

void QKCalendarActivity::addDetachedOccurrence(const std::shared_ptr<QKCalendarActivity>& occurrence)
{
    // Without an original date there is nothing to say which occurrence is replaced, so such a
    // record is not added.
    if (occurrence && occurrence->isDetachedOccurrence())
        addChild(occurrence);
}

QList<std::shared_ptr<QKCalendarActivity>> QKCalendarActivity::detachedOccurrences() const
{
    return detachedAmong(children());
}

QList<std::shared_ptr<QKCalendarActivity>> QKCalendarActivity::detachedAmong(
    const QKRecordList& children) const
{
    QList<std::shared_ptr<QKCalendarActivity>> result;
    for (const QKRecordRef& child : children) {
        // The children also include alarms, attendees and other records. Only children of the
        // series' own class can replace an occurrence: events for an event, tasks for a task.
        if (child->className() != className())
            continue;
        auto activity = qkRecordCast<QKCalendarActivity>(child);
        if (activity && activity->isDetachedOccurrence())
            result.append(activity);
    }
    return result;
}

QDateTime QKCalendarActivity::originalDate() const
{
    return valueForProperty(QKCalendarRecurrenceIDProperty).toDateTime();
}

void QKCalendarActivity::setOriginalDate(const QDateTime& date)
{
    setValue(date, QKCalendarRecurrenceIDProperty);
}

QDateTime QKCalendarActivity::occurrenceStartDate() const
{
    return valueForProperty(occurrenceStartKey).toDateTime();
}

std::shared_ptr<QKCalendarActivity> QKCalendarActivity::storedSeries() const
{
    // The in-memory start key marks an occurrence copy. Other records get null here and answer
    // series questions from their own values.
    if (!library() || !valueForProperty(occurrenceStartKey).isValid())
        return nullptr;
    auto stored = qkRecordCast<QKCalendarActivity>(library()->recordWithUniqueId(uniqueId()));
    // A copy has the unique id of its series, so the lookup by id leads to the series. A record
    // that finds itself must get null, because the callers forward to the result and would
    // otherwise call themselves without end.
    return stored && stored.get() != this ? stored : nullptr;
}

QKRecordRef QKCalendarActivity::newDuplicate() const
{
    QKRecordRef duplicate = QKRecord::newDuplicate();
    // The duplicate must not share the UID of its source, or the two would be taken for one
    // calendar item.
    duplicate->setValue(QVariant(), QKDMCalendarVCalUIDProperty);
    // Without the marker the duplicate no longer counts as an occurrence copy, so storedSeries()
    // gives null and it answers for itself.
    duplicate->setValue(QVariant(), occurrenceStartKey);
    // Read from this record, since the duplicate's marker is already cleared. For a weekly series
    // starting on the 1st, duplicating the occurrence of the 15th drops a detached one that
    // replaced the 8th and keeps one that replaced the 22nd. Duplicating the series itself cuts at
    // the 1st and keeps both.
    const QDateTime cut = occurrenceStartDate().isValid() ? occurrenceStartDate() : spanStart();
    for (const QKRecordRef& child : duplicate->children()) {
        const auto occurrence = qkRecordCast<QKCalendarActivity>(child);
        if (occurrence && occurrence->className() == className() && occurrence->isDetachedOccurrence()
            && occurrence->originalDate() < cut)
            duplicate->removeChild(child);
    }
    return duplicate;
}

QKRecordList QKCalendarActivity::childrenOfClass(const QStringList& classNames) const
{
    QKRecordList result;
    for (const QKRecordRef& child : children()) {
        // Matches exact class names, so a subclass must be listed by its own name to be found.
        if (classNames.contains(child->className()))
            result.append(child);
    }
    return result;
}

QKRecordList QKCalendarActivity::alarms() const
{
    return childrenOfClass(QKCalendarAlarm::classNames());
}

void QKCalendarActivity::addAlarm(const QKRecordRef& alarm)
{
    if (alarm && QKCalendarAlarm::classNames().contains(alarm->className()))
        addChild(alarm);
}

void QKCalendarActivity::removeAlarm(QKCalendarAlarm* alarm)
{
    // The owner works with shared references, so the alarm must already be held by a shared_ptr
    // when it is passed in.
    if (alarm)
        removeChild(alarm->shared_from_this());
}

QKRecordList QKCalendarActivity::attendees() const
{
    return childrenOfClass({ QStringLiteral("QKCalendarAttendee") });
}

void QKCalendarActivity::addAttendee(const QKRecordRef& attendee)
{
    if (attendee && attendee->className() == QLatin1String("QKCalendarAttendee"))
        addChild(attendee);
}

QKRecordRef QKCalendarActivity::organizer() const
{
    const QKRecordList found = childrenOfClass({ QStringLiteral("QKCalendarOrganizer") });
    return found.isEmpty() ? nullptr : found.first();
}

void QKCalendarActivity::setOrganizer(const QKRecordRef& organizer)
{
    // Removes each organizer found, so that one remains at most. The record being set is spared,
    // which lets a caller set the current organizer again without taking it out first.
    for (const QKRecordRef& old : childrenOfClass({ QStringLiteral("QKCalendarOrganizer") })) {
        if (old != organizer)
            removeChild(old);
    }
    if (organizer && organizer->className() == QLatin1String("QKCalendarOrganizer"))
        addChild(organizer);
}

std::shared_ptr<QKCalendarActivity> QKCalendarActivity::parentRecord() const
{
    // An ordinary event or task is owned too, but not by a series, so the original date is checked
    // before the owner is looked at.
    if (!isDetachedOccurrence())
        return nullptr;
    auto parent = qkRecordCast<QKCalendarActivity>(owner());
    return parent && parent->className() == className() ? parent : nullptr;
}

int QKCalendarActivity::classification() const
{
    // The position of a word is its classification number, and setClassification() uses the same
    // order. Change both lists together.
    static const QStringList words { "PUBLIC", "PRIVATE", "CONFIDENTIAL" };
    const QVariant value = valueForProperty(QKCalendarClassificationProperty);
    // A number outside the word list was stored as a number and is returned unchanged. A missing
    // value also comes through here and gives 0, public.
    if (value.typeId() != QMetaType::QString)
        return value.toInt();
    // Case is ignored, so "private" gives 1. An unknown word has index -1, which is raised to 0,
    // public.
    return int(std::max<qsizetype>(0, words.indexOf(value.toString().toUpper())));
}

void QKCalendarActivity::setClassification(int classification)
{
    static const QStringList words { "PUBLIC", "PRIVATE", "CONFIDENTIAL" };
    // Public is stored as no value at all, 1 and 2 as their words, and another number as itself: 2
    // becomes "CONFIDENTIAL" and 7 stays 7.
    setValue(classification == 0                                  ? QVariant()
            : classification > 0 && classification < words.size() ? QVariant(words.at(classification))
                                                                  : QVariant(classification),
        QKCalendarClassificationProperty);
}

QKRecordList QKCalendarActivity::attachments() const
{
    return childrenOfClass({ QStringLiteral("QKCalendarAttachment") });
}

QDateTime QKCalendarActivity::spanStart() const
{
    const QDateTime start = startDate();
    // A task may have only a due date, which then places it in time. An event without a start has
    // an invalid span start.
    return start.isValid() || !isTask(*this) ? start : dueDate();
}

QDateTime QKCalendarActivity::spanEnd() const
{
    const QDateTime end = isTask(*this) ? dueDate() : endDate();
    // A missing end, or one before the start, collapses the span to zero length, so its duration
    // is not negative.
    return end.isValid() && end >= spanStart() ? end : spanStart();
}

QDateTime QKCalendarActivity::endDateForRecurrence() const
{
    // Unlike spanEnd(), this returns the stored value as it is, so it can be invalid or lie before
    // the start.
    return isTask(*this) ? dueDate() : endDate();
}

QVariant QKCalendarActivity::valueForKey(const QString& key) const
{
    // These two keys are answered by methods instead of by a property lookup, so they are tested
    // first.
    if (key == QLatin1String("uniqueId"))
        return uniqueId();
    if (key == QLatin1String("endDateForRecurrence"))
        return endDateForRecurrence();
    return valueForProperty(key);
}

platform::RecurrenceSeries QKCalendarActivity::series() const
{
    // A copy holds the times of its own occurrence. Expanding the rule from those would begin the
    // series at the wrong place, so the stored series answers.
    if (const auto stored = storedSeries())
        return stored->series();
    return seriesWith(detachedOccurrences());
}

platform::RecurrenceSeries QKCalendarActivity::seriesWith(
    const QList<std::shared_ptr<QKCalendarActivity>>& detached, OccurrenceShape* shape) const
{
    // Each value is looked up once: spanStart() and spanEnd() from the same reads.
    const bool task = isTask(*this);
    const QDateTime startValue = startDate();
    const QDateTime due = task ? dueDate() : QDateTime();
    const QDateTime start = startValue.isValid() || !task ? startValue : due;
    const QDateTime endValue = task ? due : endDate();
    const QDateTime end = endValue.isValid() && endValue >= start ? endValue : start;
    platform::RecurrenceSeries series;
    series.isAllDay = isAllDay();
    if (series.isAllDay) {
        // The time of day is dropped: the series runs from midnight to midnight, and the zone
        // stays invalid.
        series.start = QDateTime(start.date(), QTime(0, 0), Qt::LocalTime);
        // Counted in calendar days of 86400 seconds each, so a clock change in between does not
        // matter: from the 1st to the 3rd is 2 days, or 172800 seconds.
        series.durationSeconds = qint64(start.date().daysTo(end.date())) * 86400;
    } else {
        // A start in local time makes the series floating even when a zone name is stored with the
        // record.
        series.zone
            = start.timeSpec() == Qt::LocalTime ? platform::CalendarTimeZone() : timeZoneWithStart(start);
        series.start = start;
        series.startWallClock = valueForProperty(QKCalendarStartWallClockProperty).toDateTime();
        // A zoned duration is elapsed time. A floating one is the difference between the wall
        // clocks, taken as if both were UTC so that the computer's own clock changes stay out of
        // it: 22:00 to 06:00 is 28800 seconds even in a night that is one hour shorter.
        series.durationSeconds = series.zone.isValid()
            ? start.secsTo(end)
            : QDateTime(start.date(), start.time(), QTimeZone::utc())
                  .secsTo(QDateTime(end.date(), end.time(), QTimeZone::utc()));
    }
    series.rule = recurrenceRule().rule();
    series.exceptionDates = exceptionDates();
    series.exceptionDays = exceptionDays();
    // The date that a detached occurrence replaces becomes an exception, so the expander does not
    // produce it as well. The series therefore lacks the detached occurrences, and callers that
    // want them must add them, as occurrencesBetween() does.
    for (const auto& occurrence : detached)
        series.exceptionDates.append(occurrence->originalDate());
    // Filled from the values already read above. occurrenceShape() works out the same fields by
    // itself, so a change to one belongs in the other.
    if (shape) {
        shape->task = task;
        shape->allDay = series.isAllDay;
        shape->hasStart = startValue.isValid();
        shape->zoned = start.timeSpec() == Qt::TimeZone;
        shape->zone = shape->zoned ? start.timeZone() : QTimeZone();
    }
    return series;
}

QList<QDateTime> QKCalendarActivity::occurrenceStartsBetween(const QDateTime& a, const QDateTime& b) const
{
    if (const auto stored = storedSeries())
        return stored->occurrenceStartsBetween(a, b);
    QList<QDateTime> starts = platform::RecurrenceExpander(series()).between(a, b);
    for (const auto& detached : detachedOccurrences()) {
        const QDateTime s = detached->spanStart();
        const QDateTime e = detached->spanEnd();
        // The range is half open. For 10:00 to 11:00, a span from 09:30 to 10:00 is out because it
        // ends as the range begins. A span without length has no end to compare, so its start
        // decides: at 10:00 it is in, at 11:00 it is out.
        if (e > s ? (s < b && e > a) : (a <= s && s < b))
            starts.append(s);
    }
    // The detached starts were appended after the generated ones and may lie anywhere among them.
    std::sort(starts.begin(), starts.end());
    return starts;
}

std::shared_ptr<QKCalendarActivity> QKCalendarActivity::occurrenceAt(const QDateTime& start) const
{
    if (const auto stored = storedSeries())
        return stored->occurrenceAt(start);
    // The start is taken as given: nothing here checks that the rule produces an occurrence then.
    return makeOccurrence(start, platform::RecurrenceExpander(series()));
}

QKCalendarActivity::OccurrenceShape QKCalendarActivity::occurrenceShape() const
{
    OccurrenceShape shape;
    shape.task = isTask(*this);
    shape.allDay = isAllDay();
    shape.hasStart = startDate().isValid();
    const QDateTime stored = spanStart();
    shape.zoned = stored.timeSpec() == Qt::TimeZone;
    if (shape.zoned)
        shape.zone = stored.timeZone();
    return shape;
}

std::shared_ptr<QKCalendarActivity> QKCalendarActivity::makeOccurrence(
    const QDateTime& start, const platform::RecurrenceExpander& expander) const
{
    return makeOccurrence(start, expander, occurrenceShape());
}

std::shared_ptr<QKCalendarActivity> QKCalendarActivity::makeOccurrence(const QDateTime& start,
    const platform::RecurrenceExpander& expander, const OccurrenceShape& shape,
    QKOccurrenceTimes* times) const
{
    QDateTime localStart;
    QDateTime end;
    // The shared times save repeated zone conversions, but serve only zoned, timed occurrences.
    // All-day ones take the other branch, where the end is computed from the converted start.
    if (shape.zoned && !shape.allDay && times) {
        // A timed end follows by elapsed seconds, so it is the same instant whichever zone it is in.
        localStart = times->inZone(start, shape.zone);
        end = times->inZone(expander.endOf(start), shape.zone);
    } else {
        // A floating start has no zone to convert to and is used as it is.
        localStart = shape.zoned ? start.toTimeZone(shape.zone) : start;
        end = expander.endOf(localStart);
    }
    // Built in place and moved into the copy: each time is put in a value once.
    const QVariant startValue(localStart);
    QList<std::pair<QString, QVariant>> values;
    // The longest case, an event or a task with a start, sets three times and the marker.
    values.reserve(4);
    if (!shape.task) {
        values.emplaceBack(QKCalendarStartDateProperty, startValue);
        // The kept wall clock belongs to the first start of the series. Left in the copy, it would
        // contradict the occurrence's own start.
        values.emplaceBack(QKCalendarStartWallClockProperty, QVariant());
        values.emplaceBack(QKCalendarEndDateProperty, QVariant(end));
    } else if (!shape.hasStart) {
        // The series is placed by its due dates here, so the occurrence gets a new due date and
        // still has no start.
        values.emplaceBack(QKCalendarDueDateProperty, startValue);
    } else {
        values.emplaceBack(QKCalendarStartDateProperty, startValue);
        values.emplaceBack(QKCalendarStartWallClockProperty, QVariant());
        values.emplaceBack(QKCalendarDueDateProperty, QVariant(end));
    }
    // This marker lets storedSeries() recognise the copy, and it keeps the occurrence's start even
    // if the copy's start date is edited later.
    values.emplaceBack(occurrenceStartKey, startValue);
    const QKRecordRef occurrence = copyWithValues(std::move(values));
    static const QStringList occurrenceValues { QKCalendarStartDateProperty, QKCalendarStartWallClockProperty,
        QKCalendarEndDateProperty, QKCalendarDueDateProperty, occurrenceStartKey };
    // A copy of this record: of its class.
    auto made = std::static_pointer_cast<QKCalendarActivity>(occurrence);
    // The times just set are not edits by the user, so the copy must not report them as changes.
    // The list covers each key that the branches above may set. A key added there must be added to
    // it too.
    made->forgetChanges(occurrenceValues);
    return made;
}

QKRecordList QKCalendarActivity::occurrencesBetween(const QDateTime& a, const QDateTime& b,
    platform::RecurrenceBudget* budget, QKOccurrenceTimes* times, const QKRecordList* storedChildren) const
{
    QKRecordList result;
    if (const auto stored = storedSeries())
        return stored->occurrencesBetween(a, b, budget, times, storedChildren);
    QKOccurrenceTimes ownTimes;
    // Children that the caller has already read are used only for a record in a library. Otherwise
    // the record's own children are asked.
    const QList<std::shared_ptr<QKCalendarActivity>> detached = storedChildren && library()
        ? detachedAmong(childrenWithStored(*storedChildren))
        : detachedOccurrences();
    OccurrenceShape shape;
    platform::RecurrenceExpander expander(seriesWith(detached, &shape));
    expander.setBudget(budget);
    const QList<QDateTime> starts = expander.between(a, b);
    result.reserve(starts.size() + detached.size());
    // When the caller shares no conversion cache, the occurrences of this one call still share a
    // local one.
    for (const QDateTime& start : starts)
        result.append(makeOccurrence(start, expander, shape, times ? times : &ownTimes));
    // Detached occurrences are returned as the records themselves, not as copies. They follow the
    // generated ones, so the result as a whole is not sorted by start.
    for (const auto& occurrence : detached) {
        const QDateTime s = occurrence->spanStart();
        const QDateTime e = occurrence->spanEnd();
        // The same half-open test as in occurrenceStartsBetween(). The two must agree, or starts
        // and records would differ for one range.
        if (e > s ? (s < b && e > a) : (a <= s && s < b))
            result.append(occurrence);
    }
    return result;
}

QDateTime QKCalendarActivity::absoluteEndDate() const
{
    if (const auto stored = storedSeries())
        return stored->absoluteEndDate();
    // Without a rule the span is the end; detached occurrences need not be read.
    if (!recurrenceRule().rule().isValid())
        return spanEnd();
    const platform::RecurrenceSeries s = series();
    if (!s.rule.isValid())
        return spanEnd();
    // A rule with neither a count nor an until date has no last occurrence, so the answer is an
    // invalid date without any walking.
    if (s.rule.count() == 0 && !s.rule.until().isValid())
        return {};
    platform::RecurrenceBudget budget(endSearchSteps);
    platform::RecurrenceExpander expander(s);
    expander.setBudget(&budget);
    const QList<QDateTime> starts = expander.first(platform::RecurrenceExpander::maximumOccurrences);
    // A spent budget means the walk may have stopped early. The last start found could then be too
    // soon, so no end is given.
    if (budget.isSpent())
        return {};
    // If exceptions remove all the occurrences, the activity's own span end is the answer.
    return starts.isEmpty() ? spanEnd() : expander.endOf(starts.last());
}

const QStringList& qkCalendarStatusNames(bool isTask)
{
    // The index is the status number that setStatus() accepts, and the empty word at 0 means no
    // status. Adding or moving a word changes the meaning of stored numbers and requires new
    // bounds in setStatus().
    static const QStringList eventStatuses { "", "TENTATIVE", "CONFIRMED", "CANCELLED" };
    static const QStringList taskStatuses { "", "NEEDS-ACTION", "IN-PROCESS", "COMPLETED", "CANCELLED" };
    return isTask ? taskStatuses : eventStatuses;
}

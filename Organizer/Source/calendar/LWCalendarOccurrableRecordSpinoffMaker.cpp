/*
 * Both changes start from an edited occurrence, find the stored series by the unique id the two
 * share, and put the edits into a duplicate that becomes a record of its own. For a single
 * occurrence the duplicate loses its rule and is attached to the series; for a split it keeps a
 * rule, and the series' rule is cut short before it. The library is then saved once for the whole
 * change. Each undo registers the forward call with the same arguments as its redo, so a redo
 * builds a new duplicate instead of bringing back the removed one.
 */
#include "Organizer/Source/calendar/LWCalendarOccurrableRecordSpinoffMaker.h"

#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"
#include "Organizer/Source/calendar/LWActivityStrings.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/RUDazizodazi/DateWithoutTime.h"
#include "platform/foundation/UndoManager.h"

#include <QtDebug>

#include <stdexcept>

namespace {

// Throws for a record that is neither an event nor a task. Callers run it before they duplicate or
// alter anything, so a throw leaves series and library as they were.
void checkSpinoffClass(const QKCalendarActivity& record, const char* method)
{
    if (record.className() != QLatin1String("QKDMCalendarEvent")
        && record.className() != QLatin1String("QKDMCalendarTask"))
        throw std::logic_error(
            QStringLiteral("Unknown class (%1) in %2").arg(record.className(), method).toStdString());
}

// The record in hand may be an edited occurrence, so the series is fetched from the library by
// unique id. Null, with a warning logged, when the record has no library or nothing fitting is
// found; callers must check.
QKCalendarActivityRef storedSeriesOf(const QKCalendarActivity& record)
{
    QKCalendarActivityRef series = qkRecordCast<QKCalendarActivity>(
        record.library() ? record.library()->recordWithUniqueId(record.uniqueId()) : nullptr);
    if (!series)
        qWarning().noquote()
            << QStringLiteral("Can't find original record %1 for spinning off.").arg(record.uniqueId());
    return series;
}

// The occurrences the rule makes, exceptions included: COUNT counts them.
platform::RecurrenceExpander ruleInstancesOf(const QKCalendarActivity& series)
{
    platform::RecurrenceSeries pure = series.series();
    pure.exceptionDates.clear();
    pure.exceptionDays.clear();
    return platform::RecurrenceExpander(pure);
}

// Detached occurrences copied with the changed record stay with the series or move with their originals.
void dropDetachedCopies(const QKCalendarActivityRef& record)
{
    for (const auto& occurrence : record->detachedOccurrences())
        record->removeChild(occurrence);
}

// The new record's alarms, attendees and attachments become copies of those given.
void giveSpinoffSubRecords(
    const QKCalendarActivityRef& spinoff, const std::optional<QKRecordList>& subRecords)
{
    // No list and an empty list differ: without a list the spin-off keeps the duplicates of the
    // record's own children, while an empty list leaves it with no alarms, attendees or
    // attachments.
    if (!subRecords)
        return;
    // The spin-off's children are its own fresh duplicates, stored nowhere yet.
    for (const QKRecordList& kind : { spinoff->alarms(), spinoff->attendees(), spinoff->attachments() }) {
        for (const QKRecordRef& child : kind)
            spinoff->removeChild(child);
    }
    // Duplicates are added, not the given records themselves, because the undo and redo closures
    // hold the same list and pass it in again.
    for (const QKRecordRef& child : *subRecords)
        spinoff->addChild(child->newDuplicate());
}

// The given start wins, then the record's occurrence start, and its start date only as a last
// resort, since that one may already hold the user's new time.
QDateTime originalStartOf(const QKCalendarActivity& record, const QDateTime& given)
{
    if (given.isValid())
        return given;
    return record.occurrenceStartDate().isValid() ? record.occurrenceStartDate() : record.startDate();
}

} // namespace

QString lwDateChangeActionName()
{
    return activityString(QStringLiteral("Date Change"));
}

LWCalendarOccurrableRecordSpinoffMaker& LWCalendarOccurrableRecordSpinoffMaker::sharedMaker()
{
    // A static object lives until the program ends, so the undo closures can keep a plain pointer
    // to it.
    static LWCalendarOccurrableRecordSpinoffMaker maker;
    return maker;
}

QKCalendarActivityRef LWCalendarOccurrableRecordSpinoffMaker::createSpinoffOfRecord(
    const QKCalendarActivityRef& record, const QDateTime& originalStartDate,
    platform::UndoManager* undoManager, const std::optional<QKRecordList>& subRecords)
{
    // Only a recurring record has occurrences to detach; for others nothing is changed and no undo
    // is registered.
    if (!record || !record->recurrenceRule().isValid()) {
        qWarning().noquote() << QStringLiteral(
            "%1 called but this event never recurs, so we won't do anything.")
                                    .arg(QLatin1String(Q_FUNC_INFO));
        return nullptr;
    }
    QKLibrary* library = record->library();
    const QKCalendarActivityRef series = storedSeriesOf(*record);
    if (!library || !series)
        return nullptr;
    checkSpinoffClass(*record, Q_FUNC_INFO);
    const QDateTime originalStart = originalStartOf(*record, originalStartDate);
    const QDateTime newStart = record->startDate();
    const auto spinoff = qkRecordCast<QKCalendarActivity>(record->newDuplicate());
    dropDetachedCopies(spinoff);
    giveSpinoffSubRecords(spinoff, subRecords);
    // The spin-off stands for one occurrence, so the rule and exceptions copied from the record
    // must go, or it would recur as a second series.
    spinoff->setRecurrenceRule({});
    spinoff->setExceptionDates({});
    spinoff->setExceptionDays({});
    // A detached occurrence is known by the occurrence it replaces.
    spinoff->setOriginalDate(originalStart);
    series->addDetachedOccurrence(spinoff);
    // Days of the series' own calendar: the original start as seen in the new start's zone.
    const bool addsException = newStart.isValid()
        && dateWithoutCurrentTime(originalStart.toTimeZone(newStart.timeZone())).date() != newStart.date();
    if (addsException)
        series->addExceptionDate(originalStart);
    library->addRecordAndChildren(spinoff);
    library->updateRecord(series);
    // A failed save returns before the undo is registered, so the undo stack never offers to
    // revert a change reported as not made.
    if (!LWActivityLibrarySaver::save(*library))
        return nullptr;
    if (undoManager) {
        undoManager->registerUndo(
            this, [this, record, series, spinoff, originalStartDate, undoManager, subRecords] {
                undoCreateSpinoffRecord(record, series, spinoff, originalStartDate, undoManager, subRecords);
            });
        undoManager->setActionName(lwDateChangeActionName());
    }
    return spinoff;
}

// Takes the exception date off the series and removes the spin-off. The exception is worked out by
// originalStartOf from the same arguments as at creation, so both name the same moment.
void LWCalendarOccurrableRecordSpinoffMaker::undoCreateSpinoffRecord(const QKCalendarActivityRef& record,
    const QKCalendarActivityRef& series, const QKCalendarActivityRef& spinoff,
    const QDateTime& originalStartDate, platform::UndoManager* undoManager,
    const std::optional<QKRecordList>& subRecords)
{
    QKLibrary* library = series->library();
    if (!library)
        return;
    // Registered while undoing, this becomes the redo. It comes after the library check, so an
    // undo that cannot run leaves no redo behind.
    undoManager->registerUndo(this, [this, record, originalStartDate, undoManager, subRecords] {
        createSpinoffOfRecord(record, originalStartDate, undoManager, subRecords);
    });
    undoManager->setActionName(lwDateChangeActionName());
    series->removeExceptionDate(originalStartOf(*record, originalStartDate));
    library->updateRecord(series);
    library->removeRecord(spinoff);
    LWActivityLibrarySaver::save(*library);
}

bool LWCalendarOccurrableRecordSpinoffMaker::moveAllFutureInstancesOfRecord(
    const QKCalendarActivityRef& record, const QDateTime& originalStartDate,
    platform::UndoManager* undoManager, const std::optional<QKRecordList>& subRecords)
{
    if (!record || !record->recurrenceRule().isValid()) {
        qWarning().noquote() << QStringLiteral(
            "%1 called but this record never recurs, so we won't do anything.")
                                    .arg(QLatin1String(Q_FUNC_INFO));
        return false;
    }
    QKLibrary* library = record->library();
    const QKCalendarActivityRef series = storedSeriesOf(*record);
    if (!library || !series)
        return false;
    const QDateTime originalStart = originalStartOf(*record, originalStartDate);
    const platform::RecurrenceExpander instances = ruleInstancesOf(*series);
    // Searching from one millisecond earlier lets an occurrence exactly at the original start be
    // found. For a daily 09:00 series, 09:00 finds itself, while 09:30 finds the next day's 09:00
    // and is turned down below.
    const std::optional<QDateTime> atCut = instances.nextAfter(originalStart.addMSecs(-1));
    if (!atCut || *atCut != originalStart) {
        qWarning().noquote() << QStringLiteral("%1 is no occurrence of %2; nothing split.")
                                    .arg(originalStart.toString(Qt::ISODate), series->uniqueId());
        return false;
    }
    // Exceptions are ignored here too: if the rule's first date is excluded, the second still
    // counts as having a predecessor and the series is split.
    const std::optional<QDateTime> previous = instances.previousBefore(originalStart);
    if (!previous) {
        // The first occurrence: the whole series changes.
        library->updateRecord(record);
        return LWActivityLibrarySaver::save(*library);
    }
    // From here on a second record is made, so the class is checked now, before the first change.
    checkSpinoffClass(*record, Q_FUNC_INFO);
    const QKCalendarRecurrenceRule storedRule = series->recurrenceRule();
    const auto spinoff = qkRecordCast<QKCalendarActivity>(record->newDuplicate());
    dropDetachedCopies(spinoff);
    giveSpinoffSubRecords(spinoff, subRecords);
    QKCalendarRecurrenceRule oldRule = storedRule;
    QKCalendarRecurrenceRule newRule = spinoff->recurrenceRule();
    if (storedRule.numberOfTimes() > 0) {
        // The count is divided by position. With 10 times and a cut at the fourth occurrence, 3
        // lie before it, so the old rule gets 3 and the new one 7. Excluded dates are among the 10
        // and use up their place.
        const QList<QDateTime> all = instances.first(storedRule.numberOfTimes());
        const int before = int(
            std::count_if(all.begin(), all.end(), [&](const QDateTime& s) { return s < originalStart; }));
        // At least 1, because an earlier occurrence was found above; a count of 0 would read as a
        // rule without a count.
        oldRule.setNumberOfTimes(before);
        // A count the editor left alone counts what the series no longer takes.
        if (newRule.numberOfTimes() == storedRule.numberOfTimes())
            newRule.setNumberOfTimes(std::max(1, storedRule.numberOfTimes() - before));
    } else {
        // A rule without a count ends on the last occurrence before the cut, which stays in the
        // old series. All-day and local-time series keep that start as it is; other timed ones get
        // it in UTC.
        const bool allDay = series->isAllDay();
        oldRule.setEnd(QKCalendarRecurrenceRule::OnDate);
        oldRule.rule().setUntil(
            allDay || previous->timeSpec() == Qt::LocalTime ? *previous : previous->toUTC(), allDay);
    }
    spinoff->setRecurrenceRule(newRule);
    // Detached occurrences from the cut on belong to the new series now.
    QList<QKCalendarActivityRef> moved;
    for (const auto& occurrence : series->detachedOccurrences()) {
        // The place in the series decides, not the present start: with a cut at 10 June, an
        // occurrence of 8 June that was moved to 12 June stays with the old series.
        if (occurrence->originalDate() >= originalStart) {
            occurrence->setOwnerId(spinoff->uniqueId());
            moved.append(occurrence);
        }
    }
    // The new series enters the library before the occurrences that now name it as their owner are
    // updated.
    library->addRecordAndChildren(spinoff);
    for (const auto& occurrence : std::as_const(moved))
        library->updateRecord(occurrence);
    series->setRecurrenceRule(oldRule);
    library->updateRecord(series);
    if (undoManager) {
        // The closure keeps the stored rule and the moved occurrences, because neither can be
        // worked out again once the old rule is cut and the owners are changed.
        undoManager->registerUndo(
            this, [this, record, storedRule, spinoff, moved, originalStartDate, undoManager, subRecords] {
                undoMoveAllFutureInstancesOfRecord(
                    record, storedRule, spinoff, moved, originalStartDate, undoManager, subRecords);
            });
        undoManager->setActionName(lwDateChangeActionName());
    }
    return LWActivityLibrarySaver::save(*library);
}

// Joins the two series again: moved occurrences return to the old owner, the new series is
// removed, and the old rule is put back as it was kept, with no recalculation of count or end.
void LWCalendarOccurrableRecordSpinoffMaker::undoMoveAllFutureInstancesOfRecord(
    const QKCalendarActivityRef& record, const QKCalendarRecurrenceRule& originalRecurrence,
    const QKCalendarActivityRef& spinoff, const QList<QKCalendarActivityRef>& movedOccurrences,
    const QDateTime& originalStartDate, platform::UndoManager* undoManager,
    const std::optional<QKRecordList>& subRecords)
{
    QKLibrary* library = spinoff->library();
    const QKCalendarActivityRef series = library ? storedSeriesOf(*record) : nullptr;
    if (!series)
        return;
    undoManager->registerUndo(this, [this, record, originalStartDate, undoManager, subRecords] {
        moveAllFutureInstancesOfRecord(record, originalStartDate, undoManager, subRecords);
    });
    undoManager->setActionName(lwDateChangeActionName());
    // The moved occurrences go back before the new series is removed with what it owns.
    for (const auto& occurrence : movedOccurrences) {
        occurrence->setOwnerId(series->uniqueId());
        library->updateRecord(occurrence);
    }
    // The new owners must be stored before the removal, which would otherwise take these
    // occurrences along. If this save fails, the new series is left in place.
    if (!movedOccurrences.isEmpty() && !LWActivityLibrarySaver::save(*library))
        return;
    library->removeRecord(spinoff);
    series->setRecurrenceRule(originalRecurrence);
    library->updateRecord(series);
    LWActivityLibrarySaver::save(*library);
}

/*
 * Applies a grid's change to an event or task and saves it. A record without a recurrence rule is
 * changed in place, after its old values are registered for undo. A repeating one opens a sheet
 * first, and the answer goes to recurringEventAnswer or recurringTaskAnswer, which either rewrite
 * the stored series or hand the edited record to the spin-off maker. While the sheet is open the
 * _asking flag turns further changes away. Invalid dates and empty optionals in a Change mean that
 * the value stays as it is.
 */
#include "Organizer/Source/calendar/LWActivityGridChanger.h"

#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"
#include "Organizer/Source/calendar/LWActivityStrings.h"
#include "Organizer/Source/calendar/LWCalendarOccurrableRecordSpinoffMaker.h"
#include "Organizer/Source/calendar/LWModifyRecurringRecordSheetController.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/RUDazizodazi/DateWithoutTime.h"
#include "platform/foundation/UndoManager.h"

namespace {

bool gridChangeIsEvent(const QKCalendarActivity& record)
{
    return record.className() == QLatin1String("QKDMCalendarEvent");
}

bool gridChangeIsTask(const QKCalendarActivity& record)
{
    return record.className() == QLatin1String("QKDMCalendarTask");
}

bool gridChangeIsDone(int status)
{
    return status == 3 || status == 4;
}

} // namespace

LWActivityGridChanger::LWActivityGridChanger(QWidget* window, platform::UndoManager* undoManager)
    : _window(window)
    , _undoManager(undoManager)
{
}

bool LWActivityGridChanger::save(QKCalendarActivity& record)
{
    QKLibrary* library = record.library();
    return library && LWActivityLibrarySaver::save(*library, _window);
}

// False covers a refusal, a failed save and a question still open, so it does not prove that the
// change is off.
bool LWActivityGridChanger::modifyEvent(
    const QKCalendarActivityRef& event, const Change& change, std::function<void()> reloadGrid)
{
    if (!event || !gridChangeIsEvent(*event) || !event->library())
        return false;
    if (_asking) {
        if (reloadGrid)
            reloadGrid();
        return false;
    }
    if (event->recurrenceRule().isValid()) {
        _asking = true;
        // The callback holds this object by bare pointer, so the changer must outlive the sheet;
        // the event and the change are held by value. The flag falls before the answer is handled,
        // so a grid reloaded by it can make changes again.
        LWModifyRecurringRecordSheetController::beginSheetWithRecord(
            event, _window, [this, event, change, reloadGrid](QDialog*, qint64 answer) {
                _asking = false;
                recurringEventAnswer(answer, event, change, reloadGrid);
            });
        return false;
    }
    if (_undoManager) {
        const Change old { {}, event->startDate(), event->endDate(),
            event->summary().isNull() ? std::nullopt : std::optional<QString>(event->summary()), {} };
        // Undo calls modifyEvent with the old values as its change, and that call registers the
        // values it replaces in turn.
        _undoManager->registerUndo(this, [this, event, old] { modifyEvent(event, old, {}); });
        _undoManager->setActionName(lwDateChangeActionName());
    }
    if (change.newStartDate.isValid())
        event->setStartDate(change.newStartDate);
    if (change.endDate.isValid())
        event->setEndDate(change.endDate);
    if (change.summary)
        event->setSummary(*change.summary);
    event->library()->updateRecord(event);
    return save(*event);
}

bool LWActivityGridChanger::modifyTask(const QKCalendarActivityRef& task, const Change& change,
    const QDateTime& currentDate, std::function<void()> reloadGrid)
{
    if (!task || !gridChangeIsTask(*task) || !task->library())
        return false;
    if (_asking) {
        if (reloadGrid)
            reloadGrid();
        return false;
    }
    if (task->recurrenceRule().isValid()) {
        _asking = true;
        LWModifyRecurringRecordSheetController::beginSheetWithRecord(
            task, _window, [this, task, change, currentDate, reloadGrid](QDialog*, qint64 answer) {
                _asking = false;
                recurringTaskAnswer(answer, task, change, currentDate, reloadGrid);
            });
        return false;
    }
    if (_undoManager) {
        // Unlike for events, the status is recorded too, so undoing a step from open to finished
        // passes through setCompletion and clears the completion date.
        const Change old { {}, task->startDate(), task->dueDate(),
            task->summary().isNull() ? std::nullopt : std::optional<QString>(task->summary()),
            task->status() };
        _undoManager->registerUndo(
            this, [this, task, old, currentDate] { modifyTask(task, old, currentDate, {}); });
        _undoManager->setActionName(activityString(QStringLiteral("Task Change")));
    }
    if (change.newStartDate.isValid())
        task->setStartDate(change.newStartDate);
    if (change.endDate.isValid())
        task->setDueDate(change.endDate);
    if (change.summary)
        task->setSummary(*change.summary);
    if (change.status) {
        task->setStatus(*change.status);
        // A finished task that is given a finished status again keeps the completion date it has;
        // the tab's day fills in a missing one.
        setCompletion(*task, *change.status, dateWithoutCurrentTime(currentDate), true);
    }
    task->library()->updateRecord(task);
    return save(*task);
}

// Keeps the completion date in step with the status. With a finished status, an existing date of 2
// May and a completion day of 9 May, keepExisting true leaves 2 May and false writes 9 May; an
// unfinished status clears the date either way.
void LWActivityGridChanger::setCompletion(
    QKCalendarActivity& task, int status, const QDateTime& completionDay, bool keepExisting)
{
    if (!gridChangeIsDone(status))
        task.setCompletionDate({});
    else if (!keepExisting || !task.completionDate().isValid())
        task.setCompletionDate(completionDay);
}

// Needs an occurrence that has a library. Changes the stored series and marks it updated, but
// leaves saving to the caller; without a stored record of that id it does nothing.
void LWActivityGridChanger::applyToAllOccurrences(
    const QKCalendarActivityRef& occurrence, const Change& change)
{
    QKLibrary* library = occurrence->library();
    const auto series = qkRecordCast<QKCalendarActivity>(library->recordWithUniqueId(occurrence->uniqueId()));
    if (!series)
        return;
    // The series moves by as much as the occurrence did, keeping its own first start.
    const QDateTime occurrenceStart = occurrence->occurrenceStartDate().isValid()
        ? occurrence->occurrenceStartDate()
        : change.originalStartDate.isValid() ? change.originalStartDate
                                             : series->startDate();
    const bool task = gridChangeIsTask(*series);
    // An occurrence copy hands over what was already changed on it, which is why
    // recurringTaskAnswer sets the status there first; change.status is not read here. A series
    // passed directly is the same object and needs no transfer.
    if (series.get() != occurrence.get()) {
        for (const QString& property : occurrence->changedProperties())
            series->setValue(occurrence->valueForProperty(property), property);
    }
    const QDateTime seriesStart = series->startDate();
    const QDateTime seriesEnd = task ? series->dueDate() : series->endDate();
    if (change.newStartDate.isValid() && seriesStart.isValid()) {
        // For a series starting 1 May 09:00, moving the 15 May 09:00 occurrence to 16 May 10:00 is
        // a shift of 25 hours, so the series now starts 2 May 10:00.
        const qint64 shift = occurrenceStart.secsTo(change.newStartDate);
        series->setStartDate(seriesStart.addSecs(shift));
        if (!change.endDate.isValid() && seriesEnd.isValid())
            task ? series->setDueDate(seriesEnd.addSecs(shift))
                 : series->setEndDate(seriesEnd.addSecs(shift));
    }
    if (change.endDate.isValid()) {
        const QDateTime start = change.newStartDate.isValid() ? change.newStartDate : occurrenceStart;
        // The new end is carried over as a length: an occurrence from 10:00 to 11:30 gives 5400
        // seconds after the series start, which was already shifted above when the start moved
        // too.
        const QDateTime newEnd = series->startDate().addSecs(start.secsTo(change.endDate));
        task ? series->setDueDate(newEnd) : series->setEndDate(newEnd);
    }
    if (change.summary)
        series->setSummary(*change.summary);
    library->updateRecord(series);
}

void LWActivityGridChanger::recurringEventAnswer(qint64 answer, const QKCalendarActivityRef& event,
    const Change& change, const std::function<void()>& reloadGrid,
    const std::optional<QKRecordList>& subRecords)
{
    auto& maker = LWCalendarOccurrableRecordSpinoffMaker::sharedMaker();
    if (answer == LWModifyRecurringRecordSheetController::Cancelled) {
        if (reloadGrid)
            reloadGrid();
        return;
    }
    if (answer == LWModifyRecurringRecordSheetController::AllOccurrences) {
        applyToAllOccurrences(event, change);
        save(*event);
        return;
    }
    if (change.newStartDate.isValid())
        event->setStartDate(change.newStartDate);
    if (change.endDate.isValid())
        event->setEndDate(change.endDate);
    if (change.summary)
        event->setSummary(*change.summary);
    if (answer == LWModifyRecurringRecordSheetController::OnlyThisOccurrence) {
        // The event already carries its new start, so the original start is passed along to tell
        // which occurrence was meant.
        maker.createSpinoffOfRecord(event, change.originalStartDate, _undoManager, subRecords);
        if (reloadGrid)
            reloadGrid();
    } else if (answer == LWModifyRecurringRecordSheetController::AllFutureOccurrences) {
        maker.moveAllFutureInstancesOfRecord(event, change.originalStartDate, _undoManager, subRecords);
    }
}

void LWActivityGridChanger::recurringTaskAnswer(qint64 answer, const QKCalendarActivityRef& task,
    const Change& change, const QDateTime& currentDate, const std::function<void()>& reloadGrid,
    const std::optional<QKRecordList>& subRecords)
{
    auto& maker = LWCalendarOccurrableRecordSpinoffMaker::sharedMaker();
    if (answer == LWModifyRecurringRecordSheetController::Cancelled) {
        if (reloadGrid)
            reloadGrid();
        return;
    }
    const QDateTime tabDay = dateWithoutCurrentTime(currentDate);
    if (answer == LWModifyRecurringRecordSheetController::AllOccurrences) {
        if (change.status) {
            task->setStatus(*change.status);
            // A finished status for the whole series replaces an earlier completion date with the
            // tab's day.
            setCompletion(*task, *change.status, tabDay, false);
        }
        applyToAllOccurrences(task, change);
        save(*task);
        return;
    }
    // Edits go to a copy, so the task passed in keeps its values; recurringEventAnswer edits the
    // record itself.
    const auto copy = qkRecordCast<QKCalendarActivity>(task->copy());
    if (change.newStartDate.isValid())
        copy->setStartDate(change.newStartDate);
    if (change.endDate.isValid())
        copy->setDueDate(change.endDate);
    if (change.summary)
        copy->setSummary(*change.summary);
    const int status = change.status.value_or(copy->status());
    copy->setStatus(status);
    if (answer == LWModifyRecurringRecordSheetController::OnlyThisOccurrence) {
        // The later of today and the task's start: with today 3 May, a start on 5 May gives 5 May
        // and a start on 1 May gives 3 May. A completion date already set is kept.
        QDateTime day = dateWithoutCurrentTime(QDateTime::currentDateTime());
        if (copy->startDate().isValid() && copy->startDate() > day)
            day = copy->startDate();
        setCompletion(*copy, status, day, true);
        maker.createSpinoffOfRecord(copy, change.originalStartDate, _undoManager, subRecords);
        if (reloadGrid)
            reloadGrid();
    } else if (answer == LWModifyRecurringRecordSheetController::AllFutureOccurrences) {
        setCompletion(*copy, status, tabDay, false);
        maker.moveAllFutureInstancesOfRecord(copy, change.originalStartDate, _undoManager, subRecords);
    }
}

void LWActivityGridChanger::placeDroppedEvent(
    QKCalendarActivity& event, const QDateTime& dropDate, bool allDay)
{
    const QDateTime start = event.startDate();
    const QDateTime end = event.endDate();
    if (allDay && !event.isAllDay()) {
        event.setAllDay(true);
        event.setStartDate(dropDate);
        event.setEndDate(dropDate.addDays(1));
    } else if (!allDay && event.isAllDay()) {
        event.setAllDay(false);
        event.setStartDate(dropDate);
        event.setEndDate(dropDate.addSecs(3600));
    } else if (allDay) {
        // Whole days by the calendar, so that a day of 23 or 25 hours stays a day.
        const qint64 days = start.isValid() && end.isValid() ? start.date().daysTo(end.date()) : 1;
        event.setStartDate(dropDate);
        event.setEndDate(dropDate.addDays(std::max<qint64>(days, 1)));
    } else {
        // An event from 09:00 to 10:30 dropped at 14:00 ends at 15:30; when either old date is
        // invalid it lasts an hour.
        const qint64 seconds = start.isValid() && end.isValid() ? start.secsTo(end) : 3600;
        event.setStartDate(dropDate);
        event.setEndDate(dropDate.addSecs(seconds));
    }
}

QString LWActivityGridChanger::meetingSummary(const QStringList& fullNames)
{
    // Up to two names are written out; from three on the first stands for all, so Anna, Ben and
    // Carl give "Meeting with Anna et al." in the untranslated wording.
    switch (fullNames.size()) {
    case 0:
        return activityString(QStringLiteral("New Event"));
    case 1:
        return activityString(QStringLiteral("Meeting with %@"), fullNames);
    case 2:
        return activityString(QStringLiteral("Meeting with %@ and %@"), fullNames);
    default:
        return activityString(QStringLiteral("Meeting with %@ et al."), { fullNames.first() });
    }
}

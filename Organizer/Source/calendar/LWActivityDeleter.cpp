/*
 * Deletes and duplicates calendar records, and words the question to ask before a deletion. Whole
 * records are removed directly, while deleting an occurrence of a repeating activity may remove
 * the series, shorten its rule, move its start or exclude a date, depending on the reach and on
 * where the occurrence lies. The changes go to the library that holds the record, and each library
 * touched is then saved with the window passed along; the outcome of saving decides the result.
 * The deleting methods ask nothing themselves, so any confirmation has to come before the call.
 */
#include "Organizer/Source/calendar/LWActivityDeleter.h"

#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"
#include "Organizer/Source/calendar/LWActivityStrings.h"
#include "frameworks/QKAppKit/QKProgressWindow.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKOccurrenceQueries.h"

namespace {

// Gives the record that carries the rule: the parent of a detached occurrence, otherwise the
// library's stored record with the same id. Edits thus reach the stored series and not just the
// occurrence passed in. Null without a library or a match.
QKCalendarActivityRef seriesForDeletion(const QKCalendarActivity& occurrence)
{
    QKLibrary* library = occurrence.library();
    if (!library)
        return nullptr;
    if (const auto parent = occurrence.parentRecord())
        return parent;
    return qkRecordCast<QKCalendarActivity>(library->recordWithUniqueId(occurrence.uniqueId()));
}

// The rule's own occurrences, exceptions counted as COUNT counts them.
platform::RecurrenceExpander deletionRuleInstances(const QKCalendarActivity& series)
{
    // Works on a copy, so the series keeps its exceptions. With a count of 5 and the second day
    // excluded, this still yields 5 starts, which makes them fit for working out a new count.
    platform::RecurrenceSeries pure = series.series();
    pure.exceptionDates.clear();
    pure.exceptionDays.clear();
    return platform::RecurrenceExpander(pure);
}

} // namespace

LWActivityDeleter::LWActivityDeleter(QWidget* window)
    : _window(window)
{
}

// The mixed cases come first, so further down an event count above zero means there are no tasks.
// With 1 and 3 the second case answers; with 3 and 0 the test for several events does. The last
// return takes whatever is left, several tasks alone. The summary is used only for a single
// record.
QString LWActivityDeleter::confirmationMessage(int events, int tasks, const QString& firstSummary)
{
    const auto number = [](int n) { return QString::number(n); };
    if (events >= 2 && tasks >= 2)
        return activityString(
            QStringLiteral("Are you sure you want to delete the %u selected events and %u selected tasks?")
                .replace(QStringLiteral("%u"), QStringLiteral("%@")),
            { number(events), number(tasks) });
    if (events == 1 && tasks >= 2)
        return activityString(
            QStringLiteral("Are you sure you want to delete the selected event and selected %@ tasks?"),
            { number(tasks) });
    if (events >= 2 && tasks == 1)
        return activityString(
            QStringLiteral("Are you sure you want to delete the %@ selected events and selected task?"),
            { number(events) });
    if (events == 1 && tasks == 1)
        return activityString(QStringLiteral("Are you sure you want to delete the selected event and task?"));
    if (events == 1)
        return activityString(
            QStringLiteral("Are you sure you want to delete the event \u201C%@\u201D?"), { firstSummary });
    if (tasks == 1)
        return activityString(
            QStringLiteral("Are you sure you want to delete the task \u201C%@\u201D?"), { firstSummary });
    if (events >= 2)
        return activityString(
            QStringLiteral("Are you sure you want to delete the %@ selected events?"), { number(events) });
    return activityString(
        QStringLiteral("Are you sure you want to delete the %@ selected tasks?"), { number(tasks) });
}

bool LWActivityDeleter::saveLibraries(const QList<QKLibrary*>& libraries)
{
    bool saved = true;
    // The save stands left of the &&, so a failure in one library does not keep the later ones
    // from being saved. One failure makes the whole result false.
    for (QKLibrary* library : libraries)
        saved = LWActivityLibrarySaver::save(*library, _window) && saved;
    return saved;
}

bool LWActivityDeleter::deleteRecords(const QKRecordList& records)
{
    QList<QKLibrary*> libraries;
    for (const QKRecordRef& record : records) {
        QKLibrary* library = record ? record->library() : nullptr;
        if (!library)
            continue;
        const auto activity = qkRecordCast<QKCalendarActivity>(record);
        // A detached occurrence leaves no gap to be filled by its series' rule.
        if (activity && activity->isDetachedOccurrence()) {
            if (const auto series = activity->parentRecord()) {
                // Done while the occurrence is still in its library. Without the exception date
                // the rule would produce the original occurrence again.
                series->addExceptionDate(activity->originalDate());
                library->updateRecord(series);
            }
        }
        library->removeRecord(record);
        // Each library is listed once and saved after all removals, not once per record. When no
        // record has a library, nothing is saved and the result is true.
        if (!libraries.contains(library))
            libraries.append(library);
    }
    return saveLibraries(libraries);
}

bool LWActivityDeleter::deleteOccurrence(const QKCalendarActivityRef& occurrence, Reach reach)
{
    const QKCalendarActivityRef series = occurrence ? seriesForDeletion(*occurrence) : nullptr;
    if (!series)
        return false;
    QKLibrary* library = series->library();
    if (reach == AllOccurrences) {
        // Detached occurrences are records of their own, so they have to be removed along with the
        // series they belong to.
        for (const auto& detached : series->detachedOccurrences())
            library->removeRecord(detached);
        library->removeRecord(series);
        return LWActivityLibrarySaver::save(*library, _window);
    }
    if (occurrence->isDetachedOccurrence() && reach == OnlyThisOccurrence) {
        // Its original occurrence stays excluded: the detached one replaced it.
        series->addExceptionDate(occurrence->originalDate());
        library->updateRecord(series);
        library->removeRecord(occurrence);
        return LWActivityLibrarySaver::save(*library, _window);
    }
    // The place in the rule counts, not the time shown: an occurrence moved from Tuesday 10:00 to
    // Wednesday 14:00 is looked up as Tuesday 10:00.
    const QDateTime start = occurrence->isDetachedOccurrence() ? occurrence->originalDate()
        : occurrence->occurrenceStartDate().isValid()          ? occurrence->occurrenceStartDate()
                                                               : occurrence->startDate();
    const platform::RecurrenceExpander instances = deletionRuleInstances(*series);
    const std::optional<QDateTime> previous = instances.previousBefore(start);
    QKCalendarRecurrenceRule rule = series->recurrenceRule();
    if (reach == ThisAndFutureOccurrences) {
        // With no earlier occurrence the cut would leave an empty series, so the whole of it goes.
        if (!previous) {
            for (const auto& detached : series->detachedOccurrences())
                library->removeRecord(detached);
            library->removeRecord(series);
            return LWActivityLibrarySaver::save(*library, _window);
        }
        // A rule limited by a count stays limited by a count. Daily from 1 May with 10 times, cut
        // at 4 May, keeps 1, 2 and 3 May and gets a count of 3. It cannot reach 0 here, because an
        // earlier occurrence exists.
        if (rule.numberOfTimes() > 0) {
            const QList<QDateTime> all = instances.first(rule.numberOfTimes());
            rule.setNumberOfTimes(
                int(std::count_if(all.begin(), all.end(), [&](const QDateTime& s) { return s < start; })));
        } else {
            const bool allDay = series->isAllDay();
            rule.setEnd(QKCalendarRecurrenceRule::OnDate);
            // The last kept occurrence becomes the end date. All-day and floating times are stored
            // as they are; a time tied to a zone is stored in UTC, as iCalendar expects of UNTIL.
            rule.rule().setUntil(
                allDay || previous->timeSpec() == Qt::LocalTime ? *previous : previous->toUTC(), allDay);
        }
        series->setRecurrenceRule(rule);
        for (const auto& detached : series->detachedOccurrences()) {
            // Judged by the original date, as above: cutting at 4 May removes one moved from 5 May
            // to 2 May, and keeps one moved from 2 May to 6 May.
            if (detached->originalDate() >= start)
                library->removeRecord(detached);
        }
        library->updateRecord(series);
        return LWActivityLibrarySaver::save(*library, _window);
    }
    // Asking for the next occurrence from one millisecond earlier checks that the start really is
    // one the rule produces, not merely a date before the first.
    const bool isFirst = !previous && instances.nextAfter(start.addMSecs(-1)) == start;
    if (isFirst && rule.numberOfTimes() > 0) {
        // The series starts at its next occurrence and counts one fewer.
        const std::optional<QDateTime> next = instances.nextAfter(start);
        // Taking away the only occurrence left would leave nothing to repeat, so the series is
        // removed.
        if (!next || rule.numberOfTimes() <= 1) {
            for (const auto& detached : series->detachedOccurrences())
                library->removeRecord(detached);
            library->removeRecord(series);
            return LWActivityLibrarySaver::save(*library, _window);
        }
        // Measured before the start moves. Weekly from 3 March 10:00 to 11:00 with 4 times becomes
        // 10 March 10:00 to 11:00 with 3 times, so the last date stays the same.
        const qint64 length = series->spanStart().secsTo(series->spanEnd());
        // Keeps the start in the series' own time zone, whichever zone the expander answers in.
        const QDateTime nextStart = series->startDate().timeSpec() == Qt::TimeZone
            ? next->toTimeZone(series->startDate().timeZone())
            : *next;
        series->setStartDate(nextStart);
        if (series->className() == QLatin1String("QKDMCalendarTask"))
            series->setDueDate(nextStart.addSecs(length));
        else
            series->setEndDate(nextStart.addSecs(length));
        rule.setNumberOfTimes(rule.numberOfTimes() - 1);
        series->setRecurrenceRule(rule);
    } else {
        // For a later occurrence, or the first of a series without a count. The rule stays as it
        // is, and an excluded date still uses up one of its count.
        series->addExceptionDate(start);
    }
    library->updateRecord(series);
    return LWActivityLibrarySaver::save(*library, _window);
}

// Copies each record into the library it came from and returns the copies in the order given,
// skipping records without a library. The list comes back empty when a save fails, so a caller
// never gets copies that were not all saved.
QKRecordList LWActivityDeleter::duplicateRecords(const QKRecordList& records)
{
    const qsizetype n = records.size();
    std::unique_ptr<QKProgressWindow> progress;
    // The progress sheet appears from 10 records upwards.
    if (n > 9) {
        progress = std::make_unique<QKProgressWindow>();
        progress->setMaxValue(1.0);
        progress->beginSheet(_window);
    }
    QKRecordList duplicates;
    QList<QKLibrary*> libraries;
    double shown = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QKRecordRef& record = records.at(i);
        QKLibrary* library = record ? record->library() : nullptr;
        if (!library)
            continue;
        if (progress)
            progress->setMessage(activityString(
                QStringLiteral("Duplicating %@ of %@"), { QString::number(i + 1), QString::number(n) }));
        const QKRecordRef duplicate = record->newDuplicate();
        library->addRecordAndChildren(duplicate);
        duplicates.append(duplicate);
        if (!libraries.contains(library))
            libraries.append(library);
        // Rounded down to steps of 1/200, so the bar is redrawn at most 200 times. Of 400 records,
        // number 100 gives 0.25 and number 101 gives 0.25 again, which is skipped.
        const double value = std::floor(double(i + 1) / double(n) * 200.0) / 200.0;
        if (progress && value != shown) {
            shown = value;
            progress->setValue(value);
        }
    }
    if (progress) {
        progress->setMessage(activityString(QStringLiteral("Saving duplicates\u2026")));
        progress->setIndeterminate(true);
    }
    const bool saved = saveLibraries(libraries);
    if (progress)
        progress->endSheet();
    return saved ? duplicates : QKRecordList();
}

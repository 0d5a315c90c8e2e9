/*
 * Finds the note created on a given day, or the nearest one before or after it, in a folder and
 * optionally its subfolders. The three public functions differ only in the pick they pass to one
 * recursive search. Each level gathers its subfolders' winners and its own notes, then keeps the
 * best by creation date.
 */
#include "Organizer/Source/calendar/LWCVCExtensions.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"

#include <QTimeZone>

#include <functional>

namespace {

enum class NoteDayPick { On, Before, After };

QDate noteLocalDay(const QDateTime& date)
{
    // Days are the user's local ones: at UTC+2, a note created at 23:30 UTC belongs to the next
    // day.
    return date.toLocalTime().date();
}

std::shared_ptr<QKNote> pickNoteOfDay(QKLibrary& library, const QDateTime& day,
    const std::shared_ptr<QKNoteFolder>& folder, bool children, NoteDayPick pick)
{
    if (!folder || !day.isValid())
        return nullptr;
    QList<std::shared_ptr<QKNote>> candidates;
    const auto addCandidate = [&](const std::shared_ptr<QKNote>& note) {
        if (note && !candidates.contains(note))
            candidates.append(note);
    };
    if (children) {
        // One winner per subfolder is enough, since this level compares by the same rule; a null
        // winner is dropped.
        for (const QKRecordRef& subfolder : folder->subfolders())
            addCandidate(pickNoteOfDay(library, day, qkRecordCast<QKNoteFolder>(subfolder), children, pick));
    }
    for (const QKRecordRef& record : folder->notes())
        addCandidate(qkRecordCast<QKNote>(record));

    const QDate target = noteLocalDay(day);
    // Strict comparisons keep the first candidate on equal dates, so a subfolder's note beats the
    // folder's own.
    std::shared_ptr<QKNote> best;
    for (const auto& note : std::as_const(candidates)) {
        const QDateTime created = note->creationDate();
        if (!created.isValid())
            continue;
        const bool sameDay = noteLocalDay(created) == target;
        switch (pick) {
        case NoteDayPick::On:
            if (sameDay && (!best || created < best->creationDate()))
                best = note;
            break;
        case NoteDayPick::Before:
            // Excluding the same day matters because the day carries a time: with 15:00 passed in,
            // a note from 09:00 that day is earlier but must not match.
            if (!sameDay && created < day && (!best || created > best->creationDate()))
                best = note;
            break;
        case NoteDayPick::After:
            if (!sameDay && created > day && (!best || created < best->creationDate()))
                best = note;
            break;
        }
    }
    return best;
}

} // namespace

std::shared_ptr<QKNote> firstNoteCreatedOnDay(
    QKLibrary& library, const QDateTime& day, const std::shared_ptr<QKNoteFolder>& folder, bool children)
{
    return pickNoteOfDay(library, day, folder, children, NoteDayPick::On);
}

std::shared_ptr<QKNote> firstNoteCreatedBeforeDay(
    QKLibrary& library, const QDateTime& day, const std::shared_ptr<QKNoteFolder>& folder, bool children)
{
    return pickNoteOfDay(library, day, folder, children, NoteDayPick::Before);
}

std::shared_ptr<QKNote> firstNoteCreatedAfterDay(
    QKLibrary& library, const QDateTime& day, const std::shared_ptr<QKNoteFolder>& folder, bool children)
{
    return pickNoteOfDay(library, day, folder, children, NoteDayPick::After);
}

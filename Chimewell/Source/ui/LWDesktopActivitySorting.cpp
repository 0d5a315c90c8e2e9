// Sort orders of the agenda's rows.
#include "Chimewell/Source/ui/LWDesktopActivitySorting.h"

#include "platform/foundation/Collator.h"

namespace {

// Orders two agenda entries by a chain of criteria in which the first difference decides and the
// summary settles ties. The helper here has no result for equal values, so it may be asked only
// once two values are known to differ.
platform::ComparisonResult ordered(bool before)
{
    return before ? platform::ComparisonResult::Ascending : platform::ComparisonResult::Descending;
}

platform::ComparisonResult compareSummaries(const QKCalendarActivity& a, const QKCalendarActivity& b)
{
    static const platform::Collator collator;
    const int order = collator.compare(a.summary(), b.summary());
    return order < 0 ? platform::ComparisonResult::Ascending
        : order > 0  ? platform::ComparisonResult::Descending
                     : platform::ComparisonResult::Same;
}

} // namespace

platform::ComparisonResult compareEventsForAgenda(const QKCalendarActivity& a, const QKCalendarActivity& b)
{
    if (a.isAllDay() != b.isAllDay())
        return ordered(a.isAllDay());
    // The start of all-day events is not compared, so two of them go straight to the summary.
    if (!a.isAllDay() && a.startDate() != b.startDate())
        return ordered(a.startDate() < b.startDate());
    return compareSummaries(a, b);
}

platform::ComparisonResult compareTasksForAgenda(const QKCalendarActivity& a, const QKCalendarActivity& b)
{
    const bool aDue = a.dueDate().isValid();
    const bool bDue = b.dueDate().isValid();
    if (aDue && bDue && a.dueDate() != b.dueDate())
        return ordered(a.dueDate() < b.dueDate());
    // Reached with a difference only if just one task has a due date; that one goes first.
    if (aDue != bDue)
        return ordered(aDue);
    return compareSummaries(a, b);
}

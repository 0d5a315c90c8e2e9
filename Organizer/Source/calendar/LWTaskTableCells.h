// What the tasks table shows of a task: its title with a due line ("Due
// Today", "Due Tomorrow", "Due Yesterday" within one month, else the date),
// the status image, the completion date a new status gives, and the four
// orders of the table.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

class QKCalendarActivity;

enum LWTaskSortOrder : int {
    LWTaskSortByDueDate = 0,
    LWTaskSortByPriority = 1,
    LWTaskSortByTitle = 2,
    LWTaskSortByCalendar = 3,
};

class LWTaskTableCells {
public:
    static constexpr int sortOrderCount = 4;

    // Empty for a task without a due date.
    static QString dueText(
        const QKCalendarActivity& task, const QDateTime& now, const QLocale& locale = QLocale());
    // The title alone without a due date, else the title and the due line.
    static QString cellText(
        const QKCalendarActivity& task, const QDateTime& now, const QLocale& locale = QLocale());
    // The status column's image; a recurring task shows the recurrence image.
    static QString statusImageName(const QKCalendarActivity& task, bool selected);
    // A completed or cancelled task is done at today's midnight, or at its
    // start when that is later; other statuses have no completion date.
    static QDateTime completionDateForStatus(
        const QKCalendarActivity& task, int status, const QDateTime& now);

    // Ascending; a priority of 0 counts as 100, missing keys come last, text
    // is compared with case.
    static int compareTasks(const QKCalendarActivity& a, const QKCalendarActivity& b, int order);
    // Orders outside the four leave the list as it is.
    static void sortTasks(QKRecordList& tasks, int order);
};

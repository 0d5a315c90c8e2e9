// Changes made to events and tasks in the calendar grids (moves, resizes,
// renames, status): a series first asks how far the change reaches; a single
// record changes at once, undoable as "Date Change" or "Task Change". Every
// save is checked.
#pragma once

#include "frameworks/QKDataModel/QKCalendarActivity.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace platform {
class UndoManager;
}

class LWActivityGridChanger {
public:
    struct Change {
        // The occurrence's start before the change (none: the record's own).
        QDateTime originalStartDate;
        QDateTime newStartDate;
        // The end of an event, the due date of a task.
        QDateTime endDate;
        std::optional<QString> summary;
        // Tasks only.
        std::optional<int> status;
    };

    LWActivityGridChanger(QWidget* window, platform::UndoManager* undoManager);

    // YES when the change was saved now. A series asks in a sheet on the window
    // and changes when it is answered; reloadGrid runs when the grid must drop
    // what it shows (a cancel, a spin-off). While a question is open another
    // change is refused and reloads its grid.
    bool modifyEvent(
        const QKCalendarActivityRef& event, const Change& change, std::function<void()> reloadGrid);
    // The tab's day dates a task marked done.
    bool modifyTask(const QKCalendarActivityRef& task, const Change& change, const QDateTime& currentDate,
        std::function<void()> reloadGrid);
    bool isAskingAboutRecurrence() const { return _asking; }

    // The sheet's answers (LWModifyRecurringRecordSheetController::Answer).
    // A spun-off occurrence or series takes copies of the sub-records given
    // (the window's edited alarms, attendees and attachments) instead of
    // the record's own.
    void recurringEventAnswer(qint64 answer, const QKCalendarActivityRef& event, const Change& change,
        const std::function<void()>& reloadGrid,
        const std::optional<QKRecordList>& subRecords = std::nullopt);
    void recurringTaskAnswer(qint64 answer, const QKCalendarActivityRef& task, const Change& change,
        const QDateTime& currentDate, const std::function<void()>& reloadGrid,
        const std::optional<QKRecordList>& subRecords = std::nullopt);

    // An event dropped on a grid: all day lasts one calendar day from the drop
    // when it was timed, timed lasts one hour when it was all day; otherwise
    // its length stays.
    static void placeDroppedEvent(QKCalendarActivity& event, const QDateTime& dropDate, bool allDay);
    // The summary of an event made from dropped contacts.
    static QString meetingSummary(const QStringList& fullNames);

private:
    bool save(QKCalendarActivity& record);
    void applyToAllOccurrences(const QKCalendarActivityRef& occurrence, const Change& change);
    static void setCompletion(
        QKCalendarActivity& task, int status, const QDateTime& completionDay, bool keepExisting);

    QPointer<QWidget> _window;
    platform::UndoManager* _undoManager;
    bool _asking = false;
};

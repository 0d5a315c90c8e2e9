// What a month grid asks of its owner: selection, paging, creating,
// dragging and changing events and tasks. A change shows only once the
// delegate has taken it.
#pragma once

#include "frameworks/QKAppKit/CalendarGrids/QKCalendarDropValidation.h"
#include "frameworks/QKDataModel/QKRecord.h"
#include "platform/appkit/Pasteboard.h"

#include <QColor>
#include <QDateTime>
#include <QMimeData>
#include <QString>

#include <optional>

// The calls a month grid makes to its owner, each with a default body, so an owner overrides only
// what it supports. The defaults split in two: questions about highlighting and dragging existing
// items answer true, while creating, writing, dropping, duplicating and modifying answer false or
// an empty result. An owner that overrides nothing therefore permits selection and dragging but
// takes no change. Events and tasks have parallel calls, and the view is passed first each time so
// that one delegate can serve several grids.
class QKMonthView;

class QKMonthViewDelegate {
public:
    virtual ~QKMonthViewDelegate() = default;

    virtual void monthViewEventsWereSelected(QKMonthView* view, const QKRecordList& events, int clickCount) {
    }
    virtual void monthViewTasksWereSelected(QKMonthView* view, const QKRecordList& tasks, int clickCount) { }
    virtual bool monthViewShouldHighlightEvent(QKMonthView* view, const QKRecordRef& event) { return true; }
    virtual bool monthViewShouldHighlightTask(QKMonthView* view, const QKRecordRef& task) { return true; }
    virtual void monthViewSelectedDateDidChange(QKMonthView* view, const QDateTime& date) { }
    virtual void monthViewWantsToGoBackward(QKMonthView* view) { }
    virtual void monthViewWantsToGoForward(QKMonthView* view) { }

    // Off by default, in step with monthViewCreateEvent, whose default gives no record. An owner
    // that supports creation overrides both.
    virtual bool monthViewCanCreateEvent(QKMonthView* view) { return false; }
    // The new record, or none.
    virtual QKRecordRef monthViewCreateEvent(
        QKMonthView* view, const QDateTime& startDate, const QDateTime& endDate, const QString& summary)
    {
        return {};
    }
    // The default is an invalid QColor, which can be told apart from any real colour, black
    // included.
    virtual QColor monthViewDrawingColorForNewDraggingEvent(QKMonthView* view) { return {}; }

    // Unlike the task version, this takes a date, because an event can occur on more than one day
    // and the event alone does not say which was dragged.
    virtual bool monthViewWriteEvent(QKMonthView* view, const QKRecordRef& event, const QDateTime& onDate,
        platform::Pasteboard& pasteboard)
    {
        return false;
    }
    virtual bool monthViewWriteTask(
        QKMonthView* view, const QKRecordRef& task, platform::Pasteboard& pasteboard)
    {
        return false;
    }
    virtual bool monthViewShouldAllowDragOfEvent(QKMonthView* view, const QKRecordRef& event) { return true; }
    virtual bool monthViewShouldAllowDragOfTask(QKMonthView* view, const QKRecordRef& task) { return true; }
    virtual QKCalendarDropValidation monthViewPreValidateDrop(
        QKMonthView* view, const QMimeData& data, const QDateTime& startDate)
    {
        return {};
    }
    // isNew tells an event that the drop brings in from one that is already there and only changes
    // its start.
    virtual bool monthViewFinalizeDropOfEvent(
        QKMonthView* view, const QKRecordRef& event, const QDateTime& newStartDate, bool isNew)
    {
        return false;
    }
    virtual bool monthViewWritePasteboardToEvent(
        QKMonthView* view, const QMimeData& data, const QKRecordRef& event)
    {
        return false;
    }
    virtual bool monthViewWritePasteboardToTask(
        QKMonthView* view, const QMimeData& data, const QKRecordRef& task)
    {
        return false;
    }
    // The duplicate, or none.
    virtual QKRecordRef monthViewDuplicateCalendarEvent(QKMonthView* view, const QKRecordRef& event)
    {
        return {};
    }
    virtual QKRecordRef monthViewDuplicateCalendarTask(QKMonthView* view, const QKRecordRef& task)
    {
        return {};
    }

    // Any date may be invalid (unchanged); the answer says whether it was taken.
    virtual bool monthViewModifyEvent(QKMonthView* view, const QKRecordRef& event,
        const QDateTime& originalStartDate, const QDateTime& newStartDate, const QDateTime& endDate,
        const std::optional<QString>& summary)
    {
        return false;
    }
    // The status follows the same rule as the summary: no value leaves it alone, and 0 is a value
    // like any other.
    virtual bool monthViewModifyTask(QKMonthView* view, const QKRecordRef& task,
        const QDateTime& originalStartDate, const QDateTime& newStartDate, const QDateTime& dueDate,
        const std::optional<QString>& summary, std::optional<int> status)
    {
        return false;
    }
};

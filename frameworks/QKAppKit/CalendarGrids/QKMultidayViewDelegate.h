// What a day or week grid asks of its owner: selection, paging, creating,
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

// A forward declaration is enough for the pointers below, and the view's header includes this one,
// so including it back would make a circle.
class QKMultidayView;

// Each method has a default body, so an owner overrides just what it supports. Highlighting and
// dragging default to allowed, while creating, writing, finalizing a drop, duplicating and
// modifying default to false or an empty record.
class QKMultidayViewDelegate {
public:
    // The view keeps the plain pointer passed to setDelegate, which does not clear itself when the
    // owner is destroyed.
    virtual ~QKMultidayViewDelegate() = default;

    virtual void multidayViewEventsWereSelected(
        QKMultidayView* view, const QKRecordList& events, int clickCount)
    {
    }
    // Tasks arrive apart from events here and in the methods below, so an owner that handles both
    // kinds must override both methods of a pair. With one overridden, the other kind falls
    // through to the default without notice.
    virtual void multidayViewTasksWereSelected(
        QKMultidayView* view, const QKRecordList& tasks, int clickCount)
    {
    }
    virtual bool multidayViewShouldHighlightEvent(QKMultidayView* view, const QKRecordRef& event)
    {
        return true;
    }
    virtual bool multidayViewShouldHighlightTask(QKMultidayView* view, const QKRecordRef& task)
    {
        return true;
    }
    virtual void multidayViewSelectedDateDidChange(QKMultidayView* view, const QDateTime& date) { }
    virtual void multidayViewWantsToGoBackward(QKMultidayView* view) { }
    virtual void multidayViewWantsToGoForward(QKMultidayView* view) { }

    // Creation is opt-in: overriding multidayViewCreateEvent alone leaves this answer at false.
    virtual bool multidayViewCanCreateEvent(QKMultidayView* view) { return false; }
    // The new record, or none.
    virtual QKRecordRef multidayViewCreateEvent(QKMultidayView* view, const QDateTime& startDate,
        const QDateTime& endDate, const QString& summary, bool allDay)
    {
        return {};
    }
    // A default QColor is invalid, so isValid() tells a chosen colour from no answer.
    virtual QColor multidayViewDrawingColorForNewDraggingEvent(QKMultidayView* view) { return {}; }

    // The owner fills the pasteboard it gets by reference. The default leaves it untouched and
    // answers false.
    virtual bool multidayViewWriteEvent(QKMultidayView* view, const QKRecordRef& event,
        const QDateTime& onDate, platform::Pasteboard& pasteboard)
    {
        return false;
    }
    virtual bool multidayViewWriteTask(
        QKMultidayView* view, const QKRecordRef& task, platform::Pasteboard& pasteboard)
    {
        return false;
    }
    // This defaults to true while multidayViewModifyEvent defaults to false, so an owner that
    // overrides neither permits the drag but refuses the change it asks for.
    virtual bool multidayViewShouldAllowDragOfEvent(QKMultidayView* view, const QKRecordRef& event)
    {
        return true;
    }
    virtual bool multidayViewShouldAllowDragOfTask(QKMultidayView* view, const QKRecordRef& task)
    {
        return true;
    }
    virtual QKCalendarDropValidation multidayViewPreValidateDrop(
        QKMultidayView* view, const QMimeData& data, const QDateTime& startDate, bool allDay)
    {
        return {};
    }
    virtual bool multidayViewFinalizeDropOfEvent(
        QKMultidayView* view, const QKRecordRef& event, const QDateTime& newStartDate, bool isNew)
    {
        return false;
    }
    virtual bool multidayViewWritePasteboardToEvent(
        QKMultidayView* view, const QMimeData& data, const QKRecordRef& event)
    {
        return false;
    }
    virtual bool multidayViewWritePasteboardToTask(
        QKMultidayView* view, const QMimeData& data, const QKRecordRef& task)
    {
        return false;
    }
    // The duplicate, or none.
    virtual QKRecordRef multidayViewDuplicateCalendarEvent(QKMultidayView* view, const QKRecordRef& event)
    {
        return {};
    }
    virtual QKRecordRef multidayViewDuplicateCalendarTask(QKMultidayView* view, const QKRecordRef& task)
    {
        return {};
    }

    // Any date may be invalid (unchanged); the answer says whether it was taken.
    virtual bool multidayViewModifyEvent(QKMultidayView* view, const QKRecordRef& event,
        const QDateTime& originalStartDate, const QDateTime& newStartDate, const QDateTime& endDate,
        const std::optional<QString>& summary)
    {
        return false;
    }
    // An empty optional differs from a value that happens to be blank: a summary holding an empty
    // string or a status of 0 is still a value, so test has_value() and not the content.
    virtual bool multidayViewModifyTask(QKMultidayView* view, const QKRecordRef& task,
        const QDateTime& originalStartDate, const QDateTime& newStartDate, const QDateTime& dueDate,
        const std::optional<QString>& summary, std::optional<int> status)
    {
        return false;
    }
};

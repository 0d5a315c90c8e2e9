#include "Organizer/Source/calendar/LWActivityDropMaker.h"

#include "Organizer/Source/calendar/LWActivityGridChanger.h"
#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "platform/appkit/Pasteboard.h"

namespace {

// The record of this process's last drag: its drop moves the record rather than copying the archive.
struct LWDraggedActivity {
    QByteArray payload;
    QKRecordRef record;
};

LWDraggedActivity& lastDraggedActivity()
{
    static LWDraggedActivity dragged;
    return dragged;
}

} // namespace

bool LWActivityDropMaker::writeRecord(
    const QKRecordRef& record, bool asEvent, platform::Pasteboard& pasteboard)
{
    const QString kind = asEvent ? QStringLiteral("QKDMCalendarEvent") : QStringLiteral("QKDMCalendarTask");
    if (!record || record->className() != kind)
        return false;
    const QString type = asEvent ? QKDMCalendarEventPboardType : QKDMCalendarTaskPboardType;
    pasteboard.declareTypes({ type });
    const QByteArray payload = qkPasteboardDataWithRecords({ record });
    lastDraggedActivity() = { payload, record };
    return pasteboard.setData(payload, type);
}

QKCalendarDropValidation LWActivityDropMaker::preview(
    const QMimeData& data, const QDateTime& dropDate, bool allDay)
{
    QKCalendarDropValidation result;
    const platform::Pasteboard dropped(data);
    const QString type
        = dropped.availableTypeFromArray({ QKDMCalendarEventPboardType, QKDMCalendarTaskPboardType });
    const LWDraggedActivity& dragged = lastDraggedActivity();
    if (type == QKDMCalendarEventPboardType && dragged.record && dragged.record->library()
        && dropped.dataForType(type) == dragged.payload) {
        // An event of ours moves: the preview is a copy of it, placed at the drop.
        const auto moved = qkRecordCast<QKCalendarActivity>(dragged.record->copy());
        LWActivityGridChanger::placeDroppedEvent(*moved, dropDate, allDay);
        result.event = moved;
        result.operation = platform::DragOperationMove;
        return result;
    }
    if (type == QKDMCalendarEventPboardType) {
        for (const QKRecordRef& record : qkRecordsWithPasteboardData(dropped.dataForType(type))) {
            const auto event = qkRecordCast<QKCalendarActivity>(record);
            if (!event || event->className() != QLatin1String("QKDMCalendarEvent"))
                continue;
            LWActivityGridChanger::placeDroppedEvent(*event, dropDate, allDay);
            result.event = event;
        }
    } else if (type == QKDMCalendarTaskPboardType) {
        for (const QKRecordRef& record : qkRecordsWithPasteboardData(dropped.dataForType(type))) {
            const auto task = qkRecordCast<QKCalendarActivity>(record);
            if (!task || task->className() != QLatin1String("QKDMCalendarTask"))
                continue;
            auto event = std::make_shared<QKDMCalendarEvent>();
            event->setAllDay(allDay);
            event->setStartDate(dropDate);
            event->setEndDate(allDay ? dropDate.addDays(1) : dropDate.addSecs(3600));
            event->setSummary(task->summary());
            event->setPriority(task->priority());
            event->setValue(task->valueForProperty(QKCalendarTaskDescriptionProperty),
                QKCalendarEventDescriptionProperty);
            event->setValue(task->valueForProperty(QKCalendarURLProperty), QKCalendarURLProperty);
            result.event = event;
        }
    }
    if (!result.event) {
        result.operation = platform::DragOperationNone;
        return result;
    }
    result.operation = platform::DragOperationCopy;
    result.isNew = true;
    return result;
}

bool LWActivityDropMaker::finalizeNewEvent(const QKCalendarActivityRef& event, const QDateTime& newStartDate,
    const std::shared_ptr<QKDMCalendar>& calendar, QWidget* window)
{
    QKLibrary* library = calendar ? calendar->library() : nullptr;
    if (!event || !library || event->library())
        return false;
    const QDateTime start = event->startDate();
    const QDateTime end = event->endDate();
    event->setStartDate(newStartDate);
    event->setEndDate(event->isAllDay()
            ? newStartDate.addDays(std::max<qint64>(1, start.date().daysTo(end.date())))
            : newStartDate.addSecs(start.secsTo(end)));
    calendar->addEvent(event);
    library->addRecordAndChildren(event);
    return LWActivityLibrarySaver::save(*library, window);
}

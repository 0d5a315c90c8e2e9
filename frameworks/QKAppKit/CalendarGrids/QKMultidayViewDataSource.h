// What a day or week grid shows: the events (and tasks) of a range, asked for
// only for the range shown and never while painting.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QDateTime>
#include <QString>

class QKMultidayView;

class QKMultidayViewDataSource {
public:
    virtual ~QKMultidayViewDataSource() = default;
    virtual QKRecordList multidayViewEventsInRange(
        QKMultidayView* view, const QDateTime& startDate, const QDateTime& endDate)
        = 0;
    virtual QKRecordList multidayViewTasksInRange(
        QKMultidayView* view, const QDateTime& startDate, const QDateTime& endDate)
    {
        return {};
    }
    virtual QString multidayViewToolTipForEvent(QKMultidayView* view, const QKRecordRef& event) { return {}; }
    virtual QString multidayViewToolTipForTask(QKMultidayView* view, const QKRecordRef& task) { return {}; }
};

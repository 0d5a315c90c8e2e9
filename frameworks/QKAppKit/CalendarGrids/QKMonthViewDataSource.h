// What a month grid shows: the events (and tasks) of a range, asked for
// only for the range shown and never while painting.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QDateTime>
#include <QString>

class QKMonthView;

class QKMonthViewDataSource {
public:
    virtual ~QKMonthViewDataSource() = default;
    virtual QKRecordList monthViewEventsInRange(
        QKMonthView* view, const QDateTime& startDate, const QDateTime& endDate)
        = 0;
    virtual QKRecordList monthViewTasksInRange(
        QKMonthView* view, const QDateTime& startDate, const QDateTime& endDate)
    {
        return {};
    }
    virtual QString monthViewToolTipForEvent(QKMonthView* view, const QKRecordRef& event) { return {}; }
    virtual QString monthViewToolTipForTask(QKMonthView* view, const QKRecordRef& task) { return {}; }
};

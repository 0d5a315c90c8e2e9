// A named group of calendars, in order (relation "calendars").
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKDMCalendarGroup : public QKRecord {
public:
    explicit QKDMCalendarGroup(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKDMCalendarGroup"), std::move(uniqueId))
    {
    }

    static QString calendarsRelation() { return QStringLiteral("calendars"); }

    QString title() const;
    void setTitle(const QString& title);
    // The member calendars by their order.
    QKRecordList calendars() const;
    bool containsCalendar(const QKRecordRef& calendar) const;
    void addCalendar(const QKRecordRef& calendar);
    void removeCalendar(const QKRecordRef& calendar);
    // Numbers the group's calendars in that order, keeping the rest of the
    // library's order; staged in the group's library.
    void setCalendarOrderUsingCalendars(const QKRecordList& calendars);
};

using QKDMCalendarGroupRef = std::shared_ptr<QKDMCalendarGroup>;

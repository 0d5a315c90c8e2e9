// A named group of calendars, in order (relation "calendars").
#pragma once

#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKRecord.h"

class QKDMCalendarGroup : public QKRecord {
public:
    explicit QKDMCalendarGroup(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKDMCalendarGroup"), std::move(uniqueId))
    {
    }

    QString title() const { return valueForProperty(QKDMCalendarTitleProperty).toString(); }
    void setTitle(const QString& title) { setValue(title, QKDMCalendarTitleProperty); }
    // Its calendars, in the group's order.
    QKRecordList calendars() const { return memberRecords(QStringLiteral("calendars")); }
};

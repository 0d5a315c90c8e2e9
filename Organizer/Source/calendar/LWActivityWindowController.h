// The editor window of one event or task. Only the opening operation the
// contacts side calls is declared here; until the calendar's editor is
// built it opens no window and answers none.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QRect>
#include <QWidget>

#include <memory>

class QKPerson;

class LWActivityWindowController {
public:
    static QWidget* activityWindowWithRecord(const QKRecordRef& record,
        const std::shared_ptr<QKPerson>& contact, bool isNewRecord, const QRect& recordRect,
        QWidget* parentWindow)
    {
        Q_UNUSED(record);
        Q_UNUSED(contact);
        Q_UNUSED(isNewRecord);
        Q_UNUSED(recordRect);
        Q_UNUSED(parentWindow);
        return nullptr;
    }
};

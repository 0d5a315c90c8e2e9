// A task: something to do by its due date, spanning start to due.
#pragma once

#include "frameworks/QKDataModel/QKCalendarActivity.h"

class QKDMCalendarTask : public QKCalendarActivity {
public:
    explicit QKDMCalendarTask(QString uniqueId = {})
        : QKCalendarActivity(QStringLiteral("QKDMCalendarTask"), std::move(uniqueId))
    {
    }

    // The due date names a day, not a moment: alarms count from its local midnight.
    bool dueDateIsDateOnly() const;
    void setDueDateIsDateOnly(bool dateOnly);
};

using QKDMCalendarTaskRef = std::shared_ptr<QKDMCalendarTask>;

// A task: something to do by its due date, spanning start to due.
#pragma once

#include "frameworks/QKDataModel/QKCalendarActivity.h"

class QKDMCalendarTask : public QKCalendarActivity {
public:
    explicit QKDMCalendarTask(QString uniqueId = {})
        : QKCalendarActivity(QStringLiteral("QKDMCalendarTask"), std::move(uniqueId))
    {
    }
};

using QKDMCalendarTaskRef = std::shared_ptr<QKDMCalendarTask>;

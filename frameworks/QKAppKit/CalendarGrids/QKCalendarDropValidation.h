// What a drop over a calendar grid would do, as the grid's delegate judged it.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"
#include "platform/appkit/DragSession.h"

struct QKCalendarDropValidation {
    // The event to show where it lands; none refuses the drop.
    QKRecordRef event;
    platform::DragOperations operation = platform::DragOperationNone;
    bool isNew = false;
};

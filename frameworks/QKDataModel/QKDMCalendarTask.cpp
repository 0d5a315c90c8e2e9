// Tasks.
#include "frameworks/QKDataModel/QKDMCalendarTask.h"

#include "frameworks/QKDataModel/QKProperties.h"

// Stores the date-only flag when true and clears it when false, so a task without the value reads
// as false.
bool QKDMCalendarTask::dueDateIsDateOnly() const
{
    return valueForProperty(QKCalendarDueDateIsDateOnlyProperty).toBool();
}

void QKDMCalendarTask::setDueDateIsDateOnly(bool dateOnly)
{
    setValue(dateOnly ? QVariant(true) : QVariant(), QKCalendarDueDateIsDateOnlyProperty);
}

// Event and task searches.
#include "frameworks/QKDataModel/QKCalendarSearchSession.h"

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "platform/foundation/NotificationCenter.h"

const QString QKCalendarSearchSessionDidFinishNotification
    = QStringLiteral("QKCalendarSearchSessionDidFinishNotification");

std::shared_ptr<QKCalendarSearchSession> QKCalendarSearchSession::searchSessionWithLogic(
    int logic, int criteria, int operatorType, const QString& item)
{
    auto session = std::make_shared<QKCalendarSearchSession>(logic);
    session->addCriteria(criteria, operatorType, item);
    return session;
}

void QKCalendarSearchSession::addCriteria(int criteria, int operatorType, const QString& item)
{
    _criteria.append({ criteria, operatorType, item });
}

QKRecordList QKCalendarSearchSession::run(bool events) const
{
    QKRecordList found;
    for (QKLibrary* library : _libraries) {
        for (const QKRecordRef& record : events ? library->calendarEvents() : library->calendarTasks()) {
            const auto activity = qkRecordCast<QKCalendarActivity>(record);
            if (activity && !activity->isDetachedOccurrence()
                && qkCriteriaMatch(_criteria, _logic, *record, false))
                found.append(record);
        }
    }
    return found;
}

void QKCalendarSearchSession::startInternalEventQuery()
{
    _events = run(true);
    platform::NotificationCenter::defaultCenter().postNotification(
        QKCalendarSearchSessionDidFinishNotification, this);
}

void QKCalendarSearchSession::startInternalTaskQuery()
{
    _tasks = run(false);
    platform::NotificationCenter::defaultCenter().postNotification(
        QKCalendarSearchSessionDidFinishNotification, this);
}

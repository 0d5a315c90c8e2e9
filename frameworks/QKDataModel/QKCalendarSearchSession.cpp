// Event and task searches.
#include "frameworks/QKDataModel/QKCalendarSearchSession.h"

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "platform/foundation/NotificationCenter.h"

#include <QTimer>

// Searches the libraries at once when a query starts and leaves only the announcement to the event
// loop. The criteria and libraries therefore have to be set before a start, which reads them
// immediately and stores the matches in the session. Event and task queries share both of these
// and the pending counter, but keep separate result lists.
const QString QKCalendarSearchSessionDidFinishNotification
    = QStringLiteral("QKCalendarSearchSessionDidFinishNotification");
const QString QKCalendarSearchSessionEventsDidUpdateNotification
    = QStringLiteral("QKCalendarSearchSessionEventsDidUpdateNotification");
const QString QKCalendarSearchSessionEventsDidFinishNotification
    = QStringLiteral("QKCalendarSearchSessionEventsDidFinishNotification");
const QString QKCalendarSearchSessionTasksDidUpdateNotification
    = QStringLiteral("QKCalendarSearchSessionTasksDidUpdateNotification");
const QString QKCalendarSearchSessionTasksDidFinishNotification
    = QStringLiteral("QKCalendarSearchSessionTasksDidFinishNotification");

void QKCalendarSearchSession::reportOnNextPass(const QString& didUpdate, const QString& didFinish)
{
    // A counter rather than a flag, because an event and a task query may overlap: after two
    // starts it is 2, and the first report lowers it to 1.
    ++_pending;
    // The destructor sets this flag to false; the lambda's own reference keeps the bool readable
    // after the session is gone.
    const std::shared_ptr<bool> alive = _alive;
    QTimer::singleShot(0, [this, alive, didUpdate, didFinish] {
        if (!*alive)
            return;
        --_pending;
        platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
        // An observer may drop the last reference to the session, so the flag is read again before
        // the next post uses it.
        center.postNotification(didUpdate, this);
        if (!*alive)
            return;
        center.postNotification(didFinish, this);
        if (*alive)
            center.postNotification(QKCalendarSearchSessionDidFinishNotification, this);
    });
}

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
            // Detached occurrences are left out even when they match, as are records that are not
            // calendar activities.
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
    reportOnNextPass(QKCalendarSearchSessionEventsDidUpdateNotification,
        QKCalendarSearchSessionEventsDidFinishNotification);
}

void QKCalendarSearchSession::startInternalTaskQuery()
{
    _tasks = run(false);
    reportOnNextPass(
        QKCalendarSearchSessionTasksDidUpdateNotification, QKCalendarSearchSessionTasksDidFinishNotification);
}

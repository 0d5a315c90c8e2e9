// Contact searches.
#include "frameworks/QKDataModel/QKContactSearchSession.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "platform/foundation/NotificationCenter.h"

// Filters contacts against the session's criteria in one synchronous pass, so the results are
// complete before the first notification is posted. Logic, criteria, group and library are read
// when the query starts; changing them later affects only the next start.
const QString QKContactSearchSessionDidUpdateNotification
    = QStringLiteral("QKContactSearchSessionDidUpdateNotification");
const QString QKContactSearchSessionDidFinishNotification
    = QStringLiteral("QKContactSearchSessionDidFinishNotification");

std::shared_ptr<QKContactSearchSession> QKContactSearchSession::searchSessionWithLogic(
    int logic, int criteria, int operatorType, const QString& item)
{
    auto session = std::make_shared<QKContactSearchSession>(logic);
    session->addCriteria(criteria, operatorType, item);
    return session;
}

void QKContactSearchSession::addCriteria(int criteria, int operatorType, const QString& item)
{
    _criteria.append({ criteria, operatorType, item });
}

void QKContactSearchSession::startCoreDataQuery()
{
    QKLibrary* library = _library ? _library : QKLibraryManager::sharedManager().localLibrary();
    // A group wins over the library: with both set, only the group's members are searched. Without
    // either, the people of the local library are.
    const QKRecordList people = _group ? _group->members() : library->people();
    // Emptied first, so that a repeated query does not add to the earlier matches.
    _results.clear();
    for (const QKRecordRef& person : people) {
        if (qkCriteriaMatch(_criteria, _logic, *person, true))
            _results.append(person);
    }
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.postNotification(QKContactSearchSessionDidUpdateNotification, this);
    center.postNotification(QKContactSearchSessionDidFinishNotification, this);
}

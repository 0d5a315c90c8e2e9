// Smart groups.
#include "frameworks/QKDataModel/QKSmartGroup.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKPredicate.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/foundation/NotificationCenter.h"

// Works out a smart group's members anew on each call by testing every person of its library
// against the stored predicate, so no result is cached; startQuery only posts the notification.
const QString QKSmartGroupResultsReadyNotification = QStringLiteral("QKSmartGroupResultsReadyNotification");

QVariantMap QKSmartGroup::predicate() const
{
    return valueForProperty(QKSmartGroupPredicateProperty).toMap();
}

void QKSmartGroup::setPredicate(const QVariantMap& predicate)
{
    setValue(predicate, QKSmartGroupPredicateProperty);
}

QKRecordList QKSmartGroup::members() const
{
    QKRecordList result;
    // A group outside a library has nobody to test and is empty.
    if (!library())
        return result;
    const QVariantMap tree = predicate();
    for (const QKRecordRef& person : library()->people()) {
        if (qkEvaluatePredicate(tree, *person))
            result.append(person);
    }
    return result;
}

void QKSmartGroup::startQuery()
{
    platform::NotificationCenter::defaultCenter().postNotification(
        QKSmartGroupResultsReadyNotification, this);
}

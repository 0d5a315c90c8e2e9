// A smart group (type 2): the people that match its stored predicate.
#pragma once

#include "frameworks/QKDataModel/QKGroup.h"

#include <QVariantMap>

extern const QString QKSmartGroupResultsReadyNotification;

class QKSmartGroup : public QKGroup {
public:
    explicit QKSmartGroup(QString uniqueId = {})
        : QKGroup(QStringLiteral("QKSmartGroup"), std::move(uniqueId))
    {
    }

    int groupType() const override { return Smart; }
    QVariantMap predicate() const;
    void setPredicate(const QVariantMap& predicate);
    // The people of the library that match, in library order.
    QKRecordList members() const override;
    // Evaluates and posts QKSmartGroupResultsReadyNotification (object: this).
    void startQuery();
};

// The definition of a form that notes can be filled in with.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKFormDefinition : public QKRecord {
public:
    explicit QKFormDefinition(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKFormDefinition"), std::move(uniqueId))
    {
    }
};

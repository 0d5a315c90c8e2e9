// A label that notes can carry.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKNoteLabel : public QKRecord {
public:
    explicit QKNoteLabel(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKNoteLabel"), std::move(uniqueId))
    {
    }
};

// A keyword that notes can carry; its id contains "Keyword".
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKNoteKeyword : public QKRecord {
public:
    explicit QKNoteKeyword(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKNoteKeyword"), std::move(uniqueId))
    {
    }
};

// A colour that notes can be given.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKNoteColor : public QKRecord {
public:
    explicit QKNoteColor(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKNoteColor"), std::move(uniqueId))
    {
    }
};

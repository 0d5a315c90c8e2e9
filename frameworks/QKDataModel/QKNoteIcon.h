// An icon that notes can show.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKNoteIcon : public QKRecord {
public:
    explicit QKNoteIcon(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKNoteIcon"), std::move(uniqueId))
    {
    }
};

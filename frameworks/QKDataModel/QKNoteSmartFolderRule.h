// One rule of a smart folder of notes.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKNoteSmartFolderRule : public QKRecord {
public:
    explicit QKNoteSmartFolderRule(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKNoteSmartFolderRule"), std::move(uniqueId))
    {
    }
};

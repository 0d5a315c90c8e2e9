// A folder of notes (folder type 1 daily notes, 4 journal, 0 plain).
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKNoteFolder : public QKRecord {
public:
    explicit QKNoteFolder(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKNoteFolder"), std::move(uniqueId))
    {
    }
};

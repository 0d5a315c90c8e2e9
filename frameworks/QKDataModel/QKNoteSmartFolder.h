// A smart folder of notes: the notes that match its rules.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKNoteSmartFolder : public QKRecord {
public:
    explicit QKNoteSmartFolder(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKNoteSmartFolder"), std::move(uniqueId))
    {
    }
};

// An alarm of a note.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKNoteAlarm : public QKRecord {
public:
    explicit QKNoteAlarm(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKNoteAlarm"), std::move(uniqueId))
    {
    }
};

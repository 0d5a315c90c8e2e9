// A smart folder of notes: the notes that match its rules, which it owns.
#pragma once

#include "frameworks/QKDataModel/QKNoteFolder.h"

class QKNoteSmartFolder : public QKNoteFolder {
public:
    explicit QKNoteSmartFolder(QString uniqueId = {})
        : QKNoteFolder(QStringLiteral("QKNoteSmartFolder"), std::move(uniqueId))
    {
    }

    // The rule belongs to this folder (the rule changes).
    void addRule(const QKRecordRef& rule) { rule->setOwnerId(uniqueId()); }
    QKRecordList rules() const { return children(); }
};

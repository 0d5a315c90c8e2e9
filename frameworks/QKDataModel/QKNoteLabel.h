// A label that notes can carry: its text and a colour string.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

// Keeps no data members of its own: the accessors go through the record's values by name, so a
// getter and its setter must spell the same key, and text conversion happens on reading.
class QKNoteLabel : public QKRecord {
public:
    explicit QKNoteLabel(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKNoteLabel"), std::move(uniqueId))
    {
    }

    QString label() const { return valueForProperty(QStringLiteral("label")).toString(); }
    void setLabel(const QString& label) { setValue(label, QStringLiteral("label")); }
    QString colorString() const { return valueForProperty(QStringLiteral("colorString")).toString(); }
    void setColorString(const QString& string) { setValue(string, QStringLiteral("colorString")); }
};

// A colour that notes can be given: a name and a colour string.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKNoteColor : public QKRecord {
public:
    explicit QKNoteColor(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKNoteColor"), std::move(uniqueId))
    {
    }

    QString name() const { return valueForProperty(QStringLiteral("name")).toString(); }
    void setName(const QString& name) { setValue(name, QStringLiteral("name")); }
    QString colorString() const { return valueForProperty(QStringLiteral("colorString")).toString(); }
    void setColorString(const QString& string) { setValue(string, QStringLiteral("colorString")); }
};

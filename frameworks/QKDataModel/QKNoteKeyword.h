// A keyword of the library's list that notes can carry; its id contains
// "Keyword". Its place in the list is kept with it.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKNoteKeyword : public QKRecord {
public:
    explicit QKNoteKeyword(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKNoteKeyword"), std::move(uniqueId))
    {
    }

    QString keyword() const { return valueForProperty(QStringLiteral("keyword")).toString(); }
    void setKeyword(const QString& keyword) { setValue(keyword, QStringLiteral("keyword")); }
    qint64 position() const { return valueForProperty(QStringLiteral("position")).toLongLong(); }
    void setPosition(qint64 position) { setValue(position, QStringLiteral("position")); }
};

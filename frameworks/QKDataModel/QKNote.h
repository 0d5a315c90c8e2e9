// A note: a title and contents kept as bytes, which load only when asked
// for; `contentsSize` answers without loading them. Window types 0 to 10;
// a communication (type 1 to 4, start, end, billing time); links to records.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QByteArray>
#include <QVariantMap>

class QKNote : public QKRecord {
public:
    explicit QKNote(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKNote"), std::move(uniqueId))
    {
    }

    QByteArray contents() const;
    void setContents(const QByteArray& contents);
    qint64 contentsSize() const;
    // 0 to 10; other stored values read as 0.
    int windowType() const;
    QVariantMap communication() const;
    void setCommunication(const QVariantMap& communication);
};

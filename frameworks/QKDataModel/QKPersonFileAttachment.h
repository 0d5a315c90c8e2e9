// A file or folder linked to a person by its address; the person owns it.
// Only the address is kept: a file moved or deleted is no longer reachable.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QDateTime>

class QKPersonFileAttachment : public QKRecord {
public:
    explicit QKPersonFileAttachment(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKPersonFileAttachment"), std::move(uniqueId))
    {
    }

    QString URL() const { return valueForProperty(QStringLiteral("URL")).toString(); }
    void setURL(const QString& url) { setValue(url, QStringLiteral("URL")); }
    // The local path of the address; empty for any other address.
    QString path() const;
    bool fileExists() const;
    QDateTime fileModificationDate() const;
    QDateTime fileCreationDate() const;
};

// A person's file attachments (records it owns).
QKRecordList qkFileAttachmentsOfPerson(const QKRecord& person);

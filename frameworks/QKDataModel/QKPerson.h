// A contact: a person or a company, with names, multi-values and a picture.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QByteArray>

class QKPerson : public QKRecord {
public:
    explicit QKPerson(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKPerson"), std::move(uniqueId))
    {
    }

    // First, middle and last name; a company's organization name.
    QString fullName() const;
    bool isCompany() const;
    QByteArray imageData() const;
    void setImageData(const QByteArray& data);
};

using QKPersonRef = std::shared_ptr<QKPerson>;

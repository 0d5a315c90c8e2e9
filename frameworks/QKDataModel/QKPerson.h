// A contact: a person or a company, with names, multi-values and a picture.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QByteArray>
#include <QDateTime>

class QKPerson : public QKRecord {
public:
    explicit QKPerson(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKPerson"), std::move(uniqueId))
    {
    }

    // First, middle and last name; a company's organization name.
    QString fullName() const;
    // First, middle and last name (last first when asked), even for a company.
    QString fullNameRegardlessOfCompany(bool lastNameFirst) const;
    // The phonetic first, middle and last names, joined by blanks.
    QString fullPhoneticName() const;
    bool isCompany() const;
    QByteArray imageData() const;
    // The birthday is one value: QKBirthdayProperty, which also stands for an
    // entry labelled QKLabelBirthdate in QKOtherDatesProperty; setting it
    // (an invalid date clears it) drops such entries.
    QDateTime birthday() const;
    void setBirthday(const QDateTime& date);
    void setImageData(const QByteArray& data);
};

using QKPersonRef = std::shared_ptr<QKPerson>;

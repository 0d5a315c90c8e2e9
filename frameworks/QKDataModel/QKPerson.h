// A contact: a person or a company, with names, multi-values and a picture.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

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

    // The tags are the QKCustomFieldProperty entries labelled QKLabelKeyword:
    // their texts in order, empty ones left out.
    QStringList tags() const;
    // Appends the trimmed text; an empty text, or one the person has in any
    // case, is refused.
    bool addTag(const QString& tag);
    // Removes the tag's entries, matched in any case; false when there are none.
    bool removeTag(const QString& tag);
};

using QKPersonRef = std::shared_ptr<QKPerson>;

// People as vCards: written as vCard 3.0, read from 2.1, 3.0 or 4.0.
#pragma once

#include "frameworks/QKDataModel/QKPerson.h"
#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QStringList>

QByteArray qkVCardRepresentation(const QKPerson& person);
QByteArray qkVCardRepresentation(const QList<std::shared_ptr<QKPerson>>& people);
// The file name for the people's vCards: one person's full name, else "%u
// vCards", with "/" and leading dots replaced, ending in ".vcf".
QString qkVCardSuggestedFileName(const QList<std::shared_ptr<QKPerson>>& people);
// New, unsaved people; unbalanced cards are an error naming the line, and
// the file when the data is a file's.
QList<QKPersonRef> qkPeopleWithVCardRepresentation(const QByteArray& data, QStringList* warnings = nullptr,
    platform::Error* error = nullptr, const QString& fileName = QString());

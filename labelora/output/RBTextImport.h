// The import of a tab- or comma-separated file as merge records: the file's
// characters (plain text of any common encoding, or the plain characters of
// RTF), its records, and the flat list of the first C fields of every record
// that has at least C, where C is the field count of the first record.
#pragma once

#include "platform/foundation/Error.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class RBTextImport {
public:
    // Files larger than this are refused before they are read.
    static constexpr qint64 maximumFileSize = qint64(256) << 20;

    RBTextImport(QChar separator, QList<QStringList> records);

    // The records of a file; nullopt with an error when it cannot be read.
    static std::optional<RBTextImport> fromFile(
        const QString& path, QChar separator, platform::Error* error = nullptr);
    static QString charactersOfFile(const QByteArray& bytes);

    QChar separator() const { return _separator; }
    const QList<QStringList>& records() const { return _records; }
    bool isEmpty() const { return _records.isEmpty(); }
    qint64 recordCount() const { return _records.size(); }
    // The number of fields of the first record: the columns of the import.
    qint64 fieldCount() const { return _records.isEmpty() ? 0 : _records.first().size(); }
    // The first fieldCount() fields of each record that has as many, one record after the other.
    QStringList importTextArray() const;

    // The question asked before the import, from the table "DialogStrings".
    QString alertTitle() const;
    QString alertMessage() const;

private:
    QChar _separator;
    QList<QStringList> _records;
};

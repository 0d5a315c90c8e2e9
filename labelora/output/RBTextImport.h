// The import of a tab- or comma-separated file as merge records: the file's
// characters (plain text of any common encoding, or the plain characters of
// RTF), its records, and the flat list of the first C fields of every record
// that has at least C, where C is the field count of the first record. A
// first record that holds the names of the columns is no record: it names the
// import fields.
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
    // Every record of the file, a first line of field names included.
    const QList<QStringList>& records() const { return _records; }
    bool isEmpty() const { return recordCount() == 0; }

    // Whether the first record reads as column names rather than data: every
    // field filled, distinct and without digits, with a second record below,
    // and either a usual field name among them or a column whose data has
    // digits or mail addresses.
    bool firstRecordLooksLikeFieldNames() const;
    // Whether the first record is taken as the field names; it starts as
    // firstRecordLooksLikeFieldNames() and the import sheet lets the user say.
    bool firstRecordHoldsFieldNames() const { return _firstRecordHoldsFieldNames; }
    void setFirstRecordHoldsFieldNames(bool holds)
    {
        _firstRecordHoldsFieldNames = holds && !_records.isEmpty();
    }
    // The column names when the first record holds them, else empty.
    QStringList fieldNames() const;

    // The records to import: the first is left out when it holds the field names.
    qint64 recordCount() const { return _records.size() - (_firstRecordHoldsFieldNames ? 1 : 0); }
    // The number of fields of the first record: the columns of the import.
    qint64 fieldCount() const { return _records.isEmpty() ? 0 : _records.first().size(); }
    // The first fieldCount() fields of each record to import that has as many,
    // one record after the other.
    QStringList importTextArray() const;

    // The question asked before the import, from the table "DialogStrings".
    QString alertTitle() const;
    QString alertMessage() const;
    // The title of the check box that says whether the first line holds the field names.
    static QString fieldNamesCheckBoxTitle();

private:
    QChar _separator;
    QList<QStringList> _records;
    bool _firstRecordHoldsFieldNames = false;
};

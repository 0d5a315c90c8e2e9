// Records of tab- or comma-separated text: a field may be quoted, and inside
// quotes a doubled quote is one quote and separators and line breaks are
// characters of the field. Records end at CR, LF or CR LF; a line break at
// the end of the text ends the last record and starts no new one.
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

class RBDelimitedTextReader {
public:
    explicit RBDelimitedTextReader(QChar separator) : _separator(separator) { }

    QList<QStringList> records(const QString& text) const;

private:
    QChar _separator;
};

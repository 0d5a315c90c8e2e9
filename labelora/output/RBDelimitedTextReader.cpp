/*
 * Splits text into records of fields in one pass, one character at a time. The loop is in one of
 * two states, inside or outside quotes, and only outside do separators and line breaks count.
 * Finished fields collect in the current record, and finished records in the result.
 */
#include "labelora/output/RBDelimitedTextReader.h"

QList<QStringList> RBDelimitedTextReader::records(const QString& text) const
{
    const QChar quote = QLatin1Char('"');
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool inQuotes = false;
    // A quote opens a quoted part only at the start of a field.
    bool atFieldStart = true;
    bool recordOpen = false;

    auto endField = [&] {
        record.append(field);
        field.clear();
        atFieldStart = true;
    };
    auto endRecord = [&] {
        endField();
        records.append(record);
        record.clear();
        recordOpen = false;
    };

    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c != quote) {
                field.append(c);
            } else if (i + 1 < length && text[i + 1] == quote) {
                field.append(quote);
                ++i;
            } else {
                // The field stays open after its closing quote, so "ab"c reads as abc.
                inQuotes = false;
            }
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < length && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endRecord();
            continue;
        }
        // Even a lone separator opens the record, so a text ending in "a," still yields two
        // fields, the second empty.
        recordOpen = true;
        if (c == _separator) {
            endField();
        } else if (c == quote && atFieldStart) {
            inQuotes = true;
            atFieldStart = false;
        } else {
            field.append(c);
            atFieldStart = false;
        }
    }
    // An unterminated quote keeps what it holds.
    if (recordOpen || inQuotes || !field.isEmpty())
        endRecord();
    return records;
}

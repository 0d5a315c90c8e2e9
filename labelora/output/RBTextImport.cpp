/*
 * Turns the bytes of a delimited file into records, judges whether the first of them is a heading,
 * and builds from that the flat field list and the texts of the import question. fromFile() reads,
 * decodes and splits, then hands the records to the constructor, which makes the first guess about
 * the heading. That flag is shared state: the record count, the field names, the flat list and the
 * message depend on it, so they change once the caller sets it otherwise.
 */
#include "labelora/output/RBTextImport.h"

#include "labelora/output/RBDelimitedTextReader.h"
#include "labelora/output/RBRTFPlainText.h"
#include "frameworks/RUDazizodazi/RBTextFileDecoder.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/StringTable.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

RBTextImport::RBTextImport(QChar separator, QList<QStringList> records)
    : _separator(separator)
    , _records(std::move(records))
{
    // The members are initialised before the body runs, so the guess already sees the records.
    _firstRecordHoldsFieldNames = firstRecordLooksLikeFieldNames();
}

namespace {

bool hasDigitOrMailAddress(const QString& text)
{
    return std::any_of(
        text.begin(), text.end(), [](QChar c) { return c.isDigit() || c == QLatin1Char('@'); });
}

// One matching part is enough. "Last Name" gives "last" and "name" and matches; the hyphen does
// not split, so "e-mail" stays whole; an underscore does not split either, so "first_name" is one
// part and does not match.
bool isUsualFieldName(const QString& name)
{
    static const QStringList words { "name", "first", "last", "given", "family", "surname", "title",
        "company", "organization", "organisation", "department", "job", "street", "address", "city", "town",
        "state", "province", "county", "region", "zip", "postal", "postcode", "country", "phone", "telephone",
        "mobile", "fax", "email", "e-mail", "mail", "web", "url", "note", "birthday", "date", "code", "id" };
    const QStringList parts
        = name.toLower().split(QRegularExpression(QStringLiteral("[^\\w-]+")), Qt::SkipEmptyParts);
    return std::any_of(parts.begin(), parts.end(), [](const QString& part) { return words.contains(part); });
}

} // namespace

bool RBTextImport::firstRecordLooksLikeFieldNames() const
{
    if (_records.size() < 2)
        return false;
    const QStringList& first = _records.first();
    QSet<QString> seen;
    for (const QString& name : first) {
        // Trimmed and lowercased before the comparison, so "Name" and " name" count as the same
        // name and rule out a heading.
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty() || hasDigitOrMailAddress(trimmed) || seen.contains(trimmed.toLower()))
            return false;
        seen.insert(trimmed.toLower());
    }
    if (std::any_of(first.begin(), first.end(), isUsualFieldName))
        return true;
    // With no usual word among the names, the data below decides. "Colour, Size" above "red, 42"
    // is a heading, because the second column holds digits; above "red, large" it is data.
    for (qsizetype column = 0; column < first.size(); ++column) {
        for (qsizetype row = 1; row < _records.size(); ++row) {
            // A record may be shorter than the first one, so the column is checked before it is
            // indexed.
            if (column < _records[row].size() && hasDigitOrMailAddress(_records[row][column]))
                return true;
        }
    }
    return false;
}

QStringList RBTextImport::fieldNames() const
{
    if (!_firstRecordHoldsFieldNames)
        return {};
    QStringList names;
    // The flag is set only while there are records, so first() has one to return.
    for (const QString& name : _records.first())
        names.append(name.trimmed());
    return names;
}

QString RBTextImport::charactersOfFile(const QByteArray& bytes)
{
    // Asked first, because the decoder accepts RTF as plain text too and would return its markup
    // as characters.
    if (RBRTFPlainText::isRTF(bytes))
        return RBRTFPlainText::plainText(bytes);
    return RBTextFileDecoder::decode(bytes);
}

std::optional<RBTextImport> RBTextImport::fromFile(
    const QString& path, QChar separator, platform::Error* error)
{
    const std::optional<QByteArray> bytes = platform::readRegularFile(path, maximumFileSize, error);
    if (!bytes)
        return std::nullopt;
    return RBTextImport(separator, RBDelimitedTextReader(separator).records(charactersOfFile(*bytes)));
}

QStringList RBTextImport::importTextArray() const
{
    const qint64 columns = fieldCount();
    QStringList list;
    for (qsizetype row = _firstRecordHoldsFieldNames ? 1 : 0; row < _records.size(); ++row) {
        const QStringList& record = _records[row];
        // The list has no marks between records: with C columns, field f of the nth record copied,
        // both counted from 0, stands at n * C + f. A short record would shift all that follow it,
        // so it is left out whole.
        if (record.size() < columns)
            continue;
        list.append(record.mid(0, columns));
    }
    return list;
}

QString RBTextImport::alertTitle() const
{
    return platform::localizedString(_separator == QLatin1Char(',')
            ? QStringLiteral("Import Comma Delimited File")
            : QStringLiteral("Import Tab Delimited File"),
        QStringLiteral("DialogStrings"));
}

QString RBTextImport::alertMessage() const
{
    QString message = platform::localizedString(
        QStringLiteral("The selected file appears to have %1$d record(s) and %2$d field(s) per record. "
                       "Your document should therefore have %2$d import field(s). To add import fields, "
                       "select 'Misc' in the Fields tab on the right side of the main window."),
        QStringLiteral("DialogStrings"));
    // replace() changes every occurrence, so both places of the field count are filled, and a
    // translation may put the markers in another order.
    message.replace(QLatin1String("%1$d"), QString::number(recordCount()))
        .replace(QLatin1String("%2$d"), QString::number(fieldCount()));
    const QStringList names = fieldNames();
    if (!names.isEmpty()) {
        QStringList pairs;
        for (qsizetype index = 0; index < names.size(); ++index) {
            // The keys of the string table count from 1: the name at index 0 is shown with the
            // text of "Import.1".
            const QString field = platform::localizedString(
                QStringLiteral("Import.%1").arg(index + 1), QStringLiteral("FieldStrings"));
            pairs.append(field + QStringLiteral(": ") + names[index]);
        }
        message += QStringLiteral("\n\n")
            + platform::localizedString(
                QStringLiteral("The first line holds the field names:"), QStringLiteral("DialogStrings"))
            + QLatin1Char(' ') + pairs.join(QStringLiteral(", "));
    }
    return message + QStringLiteral("\n\n")
        + platform::localizedString(
            QStringLiteral("Do you want to import this file?"), QStringLiteral("DialogStrings"));
}

QString RBTextImport::fieldNamesCheckBoxTitle()
{
    return platform::localizedString(
        QStringLiteral("The first line holds the field names"), QStringLiteral("DialogStrings"));
}

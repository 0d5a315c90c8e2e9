#include "labelora/output/RBTextImport.h"

#include "labelora/output/RBDelimitedTextReader.h"
#include "labelora/output/RBRTFPlainText.h"
#include "labelora/output/RBTextFileDecoder.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/StringTable.h"

RBTextImport::RBTextImport(QChar separator, QList<QStringList> records)
    : _separator(separator)
    , _records(std::move(records))
{
}

QString RBTextImport::charactersOfFile(const QByteArray& bytes)
{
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
    for (const QStringList& record : _records) {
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
    message.replace(QLatin1String("%1$d"), QString::number(recordCount()))
        .replace(QLatin1String("%2$d"), QString::number(fieldCount()));
    return message + QStringLiteral("\n\n")
        + platform::localizedString(
            QStringLiteral("Do you want to import this file?"), QStringLiteral("DialogStrings"));
}

// vCard writing.
#include "platform/addressbook/VCardWriter.h"

#include "platform/foundation/ContentLines.h"

namespace platform {

namespace {

// Puts double quotes round a value only when it holds a colon or semicolon, as either would
// otherwise end the parameter early: a;b goes out as "a;b". A comma does not cause quoting, so a
// list such as WORK,FAX stays bare. Quotes inside the value are dropped first, so they cannot
// close the added pair.
QString parameterValue(const QString& value)
{
    QString clean = value;
    clean.remove(QLatin1Char('"'));
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const bool quote = clean.contains(QLatin1Char(':')) || clean.contains(QLatin1Char(';'));
    return quote ? QLatin1Char('"') + clean + QLatin1Char('"') : clean;
}

QByteArray writeCard(const VCard& card, bool version40)
{
    QByteArray out;
    appendFoldedContentLine(out, "BEGIN:VCARD");
    appendFoldedContentLine(out, version40 ? "VERSION:4.0" : "VERSION:3.0");
    for (const VCardProperty& property : card.properties) {
        QString line
            = property.group.isEmpty() ? property.name : property.group + QLatin1Char('.') + property.name;
        for (const auto& [key, value] : property.parameters)
            line += QLatin1Char(';') + key + QLatin1Char('=') + parameterValue(value);
        // Binary data wins over the text value. In 4.0 the colon comes first and the data: address
        // is the value; in 3.0 ENCODING=b is one more parameter, so it must precede the colon.
        if (!property.binary.isEmpty() && version40)
            line += QStringLiteral(":data:;base64,") + QString::fromLatin1(property.binary.toBase64());
        else if (!property.binary.isEmpty())
            line += QStringLiteral(";ENCODING=b:") + QString::fromLatin1(property.binary.toBase64());
        else
            line += QLatin1Char(':')
                + QString(property.value).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        appendFoldedContentLine(out, line.toUtf8());
    }
    appendFoldedContentLine(out, "END:VCARD");
    return out;
}

} // namespace

QByteArray writeVCard30(const VCard& card)
{
    return writeCard(card, false);
}

QByteArray writeVCard(const VCard& card)
{
    return writeCard(card, card.version == QLatin1String("4.0"));
}

} // namespace platform

// vCard writing.
#include "platform/addressbook/VCardWriter.h"

namespace platform {

namespace {

constexpr int lineOctets = 75;

void appendFolded(QByteArray& out, const QByteArray& utf8)
{
    qsizetype start = 0;
    int limit = lineOctets;
    while (utf8.size() - start > limit) {
        qsizetype end = start + limit;
        while (end > start && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;
        out.append(utf8.mid(start, end - start)).append("\r\n ");
        start = end;
        limit = lineOctets - 1;
    }
    out.append(utf8.mid(start)).append("\r\n");
}

QString parameterValue(const QString& value)
{
    QString clean = value;
    clean.remove(QLatin1Char('"'));
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const bool quote = clean.contains(QLatin1Char(':')) || clean.contains(QLatin1Char(';'));
    return quote ? QLatin1Char('"') + clean + QLatin1Char('"') : clean;
}

} // namespace

QByteArray writeVCard30(const VCard& card)
{
    QByteArray out;
    appendFolded(out, "BEGIN:VCARD");
    appendFolded(out, "VERSION:3.0");
    for (const VCardProperty& property : card.properties) {
        QString line
            = property.group.isEmpty() ? property.name : property.group + QLatin1Char('.') + property.name;
        for (const auto& [key, value] : property.parameters)
            line += QLatin1Char(';') + key + QLatin1Char('=') + parameterValue(value);
        if (!property.binary.isEmpty())
            line += QStringLiteral(";ENCODING=b:") + QString::fromLatin1(property.binary.toBase64());
        else
            line += QLatin1Char(':')
                + QString(property.value).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        appendFolded(out, line.toUtf8());
    }
    appendFolded(out, "END:VCARD");
    return out;
}

} // namespace platform

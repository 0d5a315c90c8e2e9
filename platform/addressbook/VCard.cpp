// vCard content lines.
#include "platform/addressbook/VCard.h"

namespace platform {

QStringList VCardProperty::parameterValues(const QString& wanted) const
{
    QStringList values;
    for (const auto& [key, value] : parameters) {
        if (key.compare(wanted, Qt::CaseInsensitive) == 0)
            values.append(value.split(QLatin1Char(','), Qt::SkipEmptyParts));
    }
    return values;
}

QStringList VCardProperty::types() const
{
    QStringList result;
    for (const QString& type : parameterValues(QStringLiteral("TYPE")))
        result.append(type.trimmed().toUpper());
    return result;
}

const VCardProperty* VCard::property(const QString& wanted) const
{
    for (const VCardProperty& property : properties) {
        if (property.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &property;
    }
    return nullptr;
}

QList<const VCardProperty*> VCard::propertiesNamed(const QString& wanted) const
{
    QList<const VCardProperty*> found;
    for (const VCardProperty& property : properties) {
        if (property.name.compare(wanted, Qt::CaseInsensitive) == 0)
            found.append(&property);
    }
    return found;
}

const VCardProperty* VCard::inGroup(const VCardProperty& of, const QString& wanted) const
{
    if (of.group.isEmpty())
        return nullptr;
    for (const VCardProperty& property : properties) {
        if (property.group.compare(of.group, Qt::CaseInsensitive) == 0
            && property.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &property;
    }
    return nullptr;
}

QStringList vcardComponents(const QString& value)
{
    QStringList components;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            current.append(value[i]).append(value[i + 1]);
            ++i;
        } else if (value[i] == QLatin1Char(';')) {
            components.append(vcardUnescape(current));
            current.clear();
        } else {
            current.append(value[i]);
        }
    }
    components.append(vcardUnescape(current));
    return components;
}

QString vcardUnescape(const QString& value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            text.append(
                next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar(QLatin1Char('\n')) : next);
        } else {
            text.append(value[i]);
        }
    }
    return text;
}

QString vcardEscape(const QString& text)
{
    QString value;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(','))
            value.append(QLatin1Char('\\')).append(c);
        else if (c == QLatin1Char('\n'))
            value.append(QLatin1String("\\n"));
        else if (c != QLatin1Char('\r'))
            value.append(c);
    }
    return value;
}

} // namespace platform

// vCard content lines.
#include "platform/addressbook/VCard.h"

#include "platform/foundation/ContentLines.h"

namespace platform {

// Answers questions about a card's lines and their parameters by walking the lists in card order
// and ignoring case in names. Lookups return pointers into the card's own property list, so these
// hold only while the card lives and its list is unchanged. The free functions split and unescape
// values through the shared content-line helpers.
QStringList VCardProperty::parameterValues(const QString& wanted) const
{
    QStringList values;
    for (const auto& [key, value] : parameters) {
        // A repeated parameter adds to the list: TYPE=home with TYPE=work,pref gives home, work
        // and pref.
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

bool VCardProperty::hasType(const QString& type) const
{
    const QString upper = type.toUpper();
    const auto isAscii = [](QStringView text) {
        for (const QChar c : text) {
            if (c.unicode() > 0x7f)
                return false;
        }
        return true;
    };
    // Folding case and making upper case can differ outside ASCII: "ß" becomes "SS" in upper case,
    // yet doesn't equal it when case is merely ignored. Such texts take the slower way so that the
    // answer agrees with types().
    const bool asciiType = isAscii(upper);
    for (const auto& [key, value] : parameters) {
        if (key.compare(QLatin1String("TYPE"), Qt::CaseInsensitive) != 0)
            continue;
        // The tokens are views into the parameter's text, so the usual ASCII case copies no
        // strings.
        for (const QStringView token : QStringView(value).tokenize(u',', Qt::SkipEmptyParts)) {
            const QStringView trimmed = token.trimmed();
            // ASCII compares alike either way; other letters as types() makes them.
            const bool same = asciiType && isAscii(trimmed) ? trimmed.compare(upper, Qt::CaseInsensitive) == 0
                                                            : trimmed.toString().toUpper() == upper;
            if (same)
                return true;
        }
    }
    return false;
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
    // Lines without a group aren't related to each other; without this test they would match
    // through their equal, empty group names.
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
    // Splitting comes before unescaping, so that an escaped semicolon stays inside its component:
    // "a\;b;c" gives "a;b" and "c".
    QStringList components = splitContentValue(value, QLatin1Char(';'));
    for (QString& component : components)
        component = unescapeContentText(component);
    return components;
}

QString vcardUnescape(const QString& value)
{
    return unescapeContentText(value);
}

QString vcardEscape(const QString& text)
{
    return escapeContentText(text);
}

} // namespace platform

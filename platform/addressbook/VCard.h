// A vCard as its content lines: group, name, parameters and value. Readers
// decode transfer encodings (quoted-printable, base64, data: addresses) so
// that `value` is text and `binary` holds inline data.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

struct VCardProperty {
    QString group;
    QString name;
    QList<std::pair<QString, QString>> parameters;
    QString value;
    QByteArray binary;

    // Values of the parameter (upper-cased name), split at commas.
    QStringList parameterValues(const QString& name) const;
    // TYPE values, upper case, 2.1 bare parameters included.
    QStringList types() const;
    // Whether types() holds the type (in upper case), found without making the list.
    bool hasType(const QString& type) const;
};

struct VCard {
    QString version;
    QList<VCardProperty> properties;

    const VCardProperty* property(const QString& name) const;
    QList<const VCardProperty*> propertiesNamed(const QString& name) const;
    // The property of that name in the same group as `of`, or null.
    const VCardProperty* inGroup(const VCardProperty& of, const QString& name) const;
};

// A structured value's components (N, ADR, ORG), split at unescaped
// semicolons and unescaped.
QStringList vcardComponents(const QString& value);
QString vcardUnescape(const QString& value);
QString vcardEscape(const QString& text);

} // namespace platform

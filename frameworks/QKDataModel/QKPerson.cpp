// Contacts.
#include "frameworks/QKDataModel/QKPerson.h"

#include "frameworks/QKDataModel/QKProperties.h"

QString QKPerson::fullName() const
{
    const QString organization = valueForProperty(QKOrganizationProperty).toString();
    if (isCompany() && !organization.isEmpty())
        return organization;
    QStringList parts;
    for (const QString& property : { QKFirstNameProperty, QKMiddleNameProperty, QKLastNameProperty }) {
        const QString part = valueForProperty(property).toString().trimmed();
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.isEmpty() ? organization : parts.join(QLatin1Char(' '));
}

bool QKPerson::isCompany() const
{
    return valueForProperty(QKIsCompanyProperty).toBool();
}

QByteArray QKPerson::imageData() const
{
    return valueForProperty(QKImageDataProperty).toByteArray();
}

void QKPerson::setImageData(const QByteArray& data)
{
    setValue(data.isEmpty() ? QVariant() : QVariant(data), QKImageDataProperty);
}

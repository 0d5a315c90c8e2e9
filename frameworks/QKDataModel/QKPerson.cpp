// Contacts.
#include "frameworks/QKDataModel/QKPerson.h"

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <algorithm>

// Derives a contact's names, birthday, picture and tags from the values of the record, working
// them out again on every call. Names are joined from their trimmed, non-empty parts. Dates and
// tags sit in labelled multi-values, which are read into a local, changed there and written back
// with setValue; a change that is not written back is lost.
QString QKPerson::fullName() const
{
    const QString organization = valueForProperty(QKOrganizationProperty).toString();
    // A company without an organization falls through to its personal names.
    if (isCompany() && !organization.isEmpty())
        return organization;
    QStringList parts;
    for (const QString& property : { QKFirstNameProperty, QKMiddleNameProperty, QKLastNameProperty }) {
        const QString part = valueForProperty(property).toString().trimmed();
        if (!part.isEmpty())
            parts.append(part);
    }
    // Without any personal name the organization stands in, even for someone not marked as a
    // company.
    return parts.isEmpty() ? organization : parts.join(QLatin1Char(' '));
}

QString QKPerson::fullNameRegardlessOfCompany(bool lastNameFirst) const
{
    QStringList parts;
    for (const QString& property : { QKFirstNameProperty, QKMiddleNameProperty, QKLastNameProperty }) {
        const QString part = valueForProperty(property).toString().trimmed();
        if (!part.isEmpty())
            parts.append(part);
    }
    // The whole list is turned round, so the order becomes last, middle, first.
    if (lastNameFirst)
        std::reverse(parts.begin(), parts.end());
    return parts.join(QLatin1Char(' '));
}

QString QKPerson::fullPhoneticName() const
{
    QStringList parts;
    for (const QString& property :
        { QKFirstNamePhoneticProperty, QKMiddleNamePhoneticProperty, QKLastNamePhoneticProperty }) {
        const QString part = valueForProperty(property).toString().trimmed();
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

bool QKPerson::isCompany() const
{
    return valueForProperty(QKIsCompanyProperty).toBool();
}

QDateTime QKPerson::birthday() const
{
    const QVariant stored = valueForProperty(QKBirthdayProperty);
    // The variant is tested, not the date in it: the dedicated property wins whenever it is set,
    // and the labelled date is only a fallback.
    if (stored.isValid())
        return stored.toDateTime();
    return valueForProperty(QKOtherDatesProperty)
        .value<QKMultiValue>()
        .valueForLabel(QKLabelBirthdate)
        .toDateTime();
}

void QKPerson::setBirthday(const QDateTime& date)
{
    // An invalid date is stored as an empty variant; an invalid date inside a valid variant would
    // keep birthday() from its fallback.
    setValue(date.isValid() ? QVariant(date) : QVariant(), QKBirthdayProperty);
    QKMultiValue dates = valueForProperty(QKOtherDatesProperty).value<QKMultiValue>();
    bool dropped = false;
    // Every birthdate entry goes, or birthday() would bring back an old date after the birthday is
    // cleared. The search starts over each time because a removal shifts the indexes, and dropped
    // is set only after a removal.
    for (int index; (index = dates.indexOfFirstInstanceOfLabel(QKLabelBirthdate)) >= 0; dropped = true)
        dates.removeValueAndLabelAtIndex(index);
    if (dropped)
        setValue(QVariant::fromValue(dates), QKOtherDatesProperty);
}

QByteArray QKPerson::imageData() const
{
    return valueForProperty(QKImageDataProperty).toByteArray();
}

void QKPerson::setImageData(const QByteArray& data)
{
    setValue(data.isEmpty() ? QVariant() : QVariant(data), QKImageDataProperty);
}

QStringList QKPerson::tags() const
{
    const QKMultiValue fields = valueForProperty(QKCustomFieldProperty).value<QKMultiValue>();
    QStringList texts;
    for (int index = 0; index < fields.count(); ++index) {
        const QString text = fields.valueAtIndex(index).toString().trimmed();
        // Only entries with the keyword label are tags; the other custom fields share this
        // property and are passed over.
        if (fields.labelAtIndex(index) == QKLabelKeyword && !text.isEmpty())
            texts.append(text);
    }
    return texts;
}

bool QKPerson::addTag(const QString& tag)
{
    const QString text = tag.trimmed();
    // A tag that differs only in case counts as present, so the first spelling stays.
    if (text.isEmpty() || tags().contains(text, Qt::CaseInsensitive))
        return false;
    QKMultiValue fields = valueForProperty(QKCustomFieldProperty).value<QKMultiValue>();
    fields.addValue(text, QKLabelKeyword);
    setValue(QVariant::fromValue(fields), QKCustomFieldProperty);
    return true;
}

bool QKPerson::removeTag(const QString& tag)
{
    const QString text = tag.trimmed();
    if (text.isEmpty())
        return false;
    QKMultiValue fields = valueForProperty(QKCustomFieldProperty).value<QKMultiValue>();
    bool removed = false;
    // Walks backwards so that a removal does not shift entries still to be visited: with matches
    // at 1 and 2, 2 goes first and 1 keeps its index. All spellings that differ only in case are
    // removed.
    for (int index = fields.count() - 1; index >= 0; --index) {
        if (fields.labelAtIndex(index) == QKLabelKeyword
            && fields.valueAtIndex(index).toString().trimmed().compare(text, Qt::CaseInsensitive) == 0) {
            fields.removeValueAndLabelAtIndex(index);
            removed = true;
        }
    }
    // The property is emptied only when no custom field of any label is left.
    if (removed)
        setValue(fields.isEmpty() ? QVariant() : QVariant::fromValue(fields), QKCustomFieldProperty);
    return removed;
}

// The dates block.
#include "frameworks/QKDataModelGUI/LWBlockContentViewDates.h"

#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"

#include <QLocale>

// Lists the birthday and the other dates together although the record keeps them in two
// properties. Reading puts the birthday in front as a labelled entry, and storing splits it off
// again. Typed text becomes a date-time value that is shown as year-month-day, so a new date typed
// in the locale's form changes to that form once committed.
LWBlockContentViewDates::LWBlockContentViewDates(QObject* parent)
    : LWBlockContentViewMultiValue(LWBlockLabels::DatesBlock, QKOtherDatesProperty, parent)
{
}

QDate LWBlockContentViewDates::dateFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, Qt::ISODate);
    // The ISO form goes first, so 2024-03-05 reads the same in any locale; the locale's own forms
    // are tried only when that fails.
    if (!date.isValid())
        date = QLocale().toDate(trimmed, QLocale::ShortFormat);
    if (!date.isValid())
        date = QLocale().toDate(trimmed, QLocale::LongFormat);
    return date;
}

QKMultiValue LWBlockContentViewDates::storedMultiValue(const QString& property) const
{
    QKMultiValue dates = LWBlockContentViewMultiValue::storedMultiValue(property);
    const QKRecordRef& record = representedObject();
    // The birthday has its own property; it shows as the birthday entry.
    if (record && dates.indexOfFirstInstanceOfLabel(QKLabelBirthdate) < 0) {
        const QVariant birthday = record->valueForProperty(QKBirthdayProperty);
        if (birthday.isValid()) {
            // A new list puts the birthday first. The other entries keep their identifiers, by
            // which rows find them again.
            QKMultiValue withBirthday;
            withBirthday.addValue(birthday, QKLabelBirthdate);
            for (int index = 0; index < dates.count(); ++index)
                withBirthday.addEntry(
                    dates.identifierAtIndex(index), dates.valueAtIndex(index), dates.labelAtIndex(index));
            return withBirthday;
        }
    }
    return dates;
}

void LWBlockContentViewDates::storeMultiValue(const QString& property, const QKMultiValue& values)
{
    setWorkingMultiValue(property, values);
    const QKRecordRef& record = representedObject();
    if (!record)
        return;
    QVariant birthday;
    QKMultiValue others;
    for (int index = 0; index < values.count(); ++index) {
        // Once a birthday is found, later entries with the same label stay among the other dates.
        if (values.labelAtIndex(index) == QKLabelBirthdate && !birthday.isValid()) {
            birthday = values.valueAtIndex(index);
            continue;
        }
        others.addEntry(
            values.identifierAtIndex(index), values.valueAtIndex(index), values.labelAtIndex(index));
    }
    // An entry left blank clears the birthday. This write comes before setRecordValue posts, so
    // listeners find both properties up to date.
    record->setValue(birthday.toDateTime().isValid() ? birthday : QVariant(), QKBirthdayProperty);
    setRecordValue(others.isEmpty() ? QVariant() : QVariant::fromValue(others), property);
}

QString LWBlockContentViewDates::displayText(const QVariant& value) const
{
    const QDateTime date = value.toDateTime();
    return date.isValid() ? date.date().toString(Qt::ISODate) : value.toString();
}

QVariant LWBlockContentViewDates::valueForTypedText(const QString& typed, bool* ok) const
{
    if (typed.trimmed().isEmpty()) {
        *ok = true;
        // Blank text is accepted, so a date can be cleared without the error mark.
        return QString();
    }
    const QDate date = dateFromText(typed);
    *ok = date.isValid();
    // Noon UTC falls on the same calendar day in zones up to 12 hours behind and just under 12
    // ahead.
    return *ok ? QVariant(QDateTime(date, QTime(12, 0), Qt::UTC)) : QVariant();
}

bool LWBlockContentViewDates::isEmptyValue(const QVariant& value) const
{
    // Text that does not convert to a date counts as empty too, though displayText shows it as it
    // is.
    return !value.toDateTime().isValid();
}

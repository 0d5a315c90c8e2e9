// The text of a counter field: a running number per label, the number of
// labels, or "n of total", from the counter settings a design stores with the
// field. Those settings come from the design file, so they are bounded here:
// the arithmetic saturates instead of overflowing and a padded width is at
// most maximumDigits.
#pragma once

#include <QString>
#include <QVariant>

class RBCounterField {
public:
    static constexpr qint64 maximumDigits = 32;

    // The field's property name ("kRBSerialNumberField", "kRBTotalCountField",
    // "kCountOfTotalField") and its attribute dictionary.
    RBCounterField(const QString& propertyName, const QVariant& attribute);

    // For the label of that number (from 0) among total labels; ofText is the
    // translation of " of ".
    QString stringForLabel(qint64 currentIndex, qint64 totalCount, const QString& ofText) const;

private:
    QString padded(qint64 value) const;

    QString _propertyName;
    qint64 _startNumber = 0;
    qint64 _increment = 0;
    bool _includeZeros = false;
    qint64 _numDigits = 0;
};

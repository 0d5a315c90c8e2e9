// Reading the values of a design's document dictionary. Design files are
// old-style text property lists, so numbers and booleans come back as text;
// other property-list forms give real numbers. Everything is read in the C
// locale, and a value of the wrong kind reads as 0, NO or absent.
#pragma once

#include <QString>
#include <QVariant>

namespace rbdocument_values {

// The number the text begins with, or the number itself; 0 when there is none.
double realValue(const QVariant& value);
qint64 integerValue(const QVariant& value);
// Read through single precision and widened.
double floatValue(const QVariant& value);
// YES for a true number, or for text that begins (after blanks and zeros) with
// Y, y, T, t or a digit 1 to 9.
bool boolValue(const QVariant& value);
// A flag is YES exactly when it is the text "YES".
bool flagValue(const QVariant& value);
QString flagString(bool flag);

} // namespace rbdocument_values

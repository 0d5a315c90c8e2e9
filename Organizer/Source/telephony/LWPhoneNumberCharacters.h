// The characters of a phone number that the lines use: what can be dialled,
// the digits alone, and whether the number is written in international form.
#pragma once

#include <QString>

// The characters of "0123456789,+", in order.
QString dialableCharactersOfPhoneNumber(const QString& number);
// The digits 0-9, in order.
QString digitsOfPhoneNumber(const QString& number);
// The number begins with "+" (after any white space).
bool isInternationalPhoneNumber(const QString& number);

// Small operations on strings.
#pragma once

#include <QString>

// The text as UTF-8 with every byte but the unreserved characters
// (letters, digits, "-", ".", "_", "~") percent-escaped, fit for a value or a
// path segment of an address.
QString stringForUseInHTTPGetArguments(const QString& text);

// Whether the text holds the other one (exactly, case-sensitive); every text
// holds the empty one.
bool containsString(const QString& text, const QString& other);

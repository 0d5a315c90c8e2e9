// What the readers and writers of the three property-list forms share: value
// kinds, errors, the nesting limit and the date ranges.
#pragma once

#include "platform/foundation/PropertyList.h"

#include <QDateTime>

namespace platform::plist {

// Deeper input is refused by every reader and writer.
constexpr int MaxNestingDepth = 512;

enum class Kind { Unsupported, Dictionary, Array, String, Data, Date, Bool, Integer, Real };

// The kind of a value as the writers see it.
Kind kindOf(const QVariant& value);

// An integer from 2^63 to 2^64 - 1, which only quint64 holds. Readers answer
// such integers as quint64 and writers keep them unsigned.
bool isLargeUnsigned(const QVariant& value);
// The decimal text of an integer value, unsigned where it is large.
QString integerText(const QVariant& value);

// Malformed input; `where` names the position ("line 3", "byte offset 12").
Error readError(const QString& where, const QString& what);
// A value that a form cannot hold.
Error writeError(const QString& what);
// The error for a value of unsupported kind.
Error unsupportedValueError(const QVariant& value);
// The error for nesting deeper than MaxNestingDepth.
Error nestingWriteError();

// Dates that the text forms write and read: years 1 to 9999, UTC.
bool isDateInTextRange(const QDateTime& date);

QByteArray openStepDataFromPropertyList(const QVariant& plist, Error* error);
QByteArray xmlDataFromPropertyList(const QVariant& plist, Error* error);
QByteArray binaryDataFromPropertyList(const QVariant& plist, Error* error);

} // namespace platform::plist

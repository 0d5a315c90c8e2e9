// Property lists in their three forms: the old-style text form, XML and binary.
//
// Values are QVariant: QVariantMap (dictionary), QVariantList (array), QString,
// QByteArray (data), QDateTime (date, UTC), bool, qint64 (integer) and double
// (real). Writers also take QVariantHash, QStringList and every integer type.
// The old-style text form has no numbers, flags or dates: they are written as
// their text (integers in decimal, reals with round-trip precision, flags as
// "1" or "0", dates as "2001-01-01 00:00:00 +0000") and read back as strings.
#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QVariant>

namespace platform {

enum class PropertyListFormat { OpenStep, XML, Binary };

extern const QString PropertyListErrorDomain;  // "PropertyListErrorDomain"

enum PropertyListErrorCode : qint64 {
    PropertyListReadCorruptError = 3840,   // malformed input; the description names the position
    PropertyListWriteInvalidError = 3851,  // a value that the format cannot hold
    PropertyListFileReadError = 256,       // a file that cannot be read
    PropertyListFileNoSuchFileError = 260, // a file that does not exist
    PropertyListFileWriteError = 512,      // a file that cannot be written
};

// Reads a property list of any form; the form found is stored in *format.
// Malformed input gives an invalid QVariant and an error; nothing is half-returned.
QVariant propertyListFromData(const QByteArray& data, PropertyListFormat* format = nullptr,
                              Error* error = nullptr);

// Reads one form only.
QVariant propertyListFromOpenStepData(const QByteArray& data, Error* error = nullptr);
QVariant propertyListFromXMLData(const QByteArray& data, Error* error = nullptr);
QVariant propertyListFromBinaryData(const QByteArray& data, Error* error = nullptr);

// Reads a string table (".strings"): old-style text whose top-level dictionary
// may leave out its braces ("key" = "value"; lines, and "key"; for a value equal
// to its key). UTF-8, or UTF-16 with a byte-order mark. An empty map and an
// error when malformed; an empty file is an empty table.
QVariantMap stringsDictionaryFromData(const QByteArray& data, Error* error = nullptr);

// Writes a property list in the given form; an empty array and an error when
// a value cannot be written in that form.
QByteArray dataFromPropertyList(const QVariant& plist, PropertyListFormat format,
                                Error* error = nullptr);

// The largest file propertyListFromFile reads.
inline constexpr qint64 MaximumPropertyListFileSize = 64 * 1024 * 1024;

// Reads and writes files; the write is atomic (a temporary file renamed into place).
// Only a regular file of at most MaximumPropertyListFileSize bytes is read: a
// pipe, a device or a larger file is refused at once with an error naming it.
QVariant propertyListFromFile(const QString& path, PropertyListFormat* format = nullptr,
                              Error* error = nullptr);
bool writePropertyListToFile(const QVariant& plist, const QString& path, PropertyListFormat format,
                             Error* error = nullptr);

// Compares two property lists value by value: the same kinds (any integer type
// equals qint64 of the same value), reals with NaN equal to NaN, dates by instant.
bool propertyListsEqual(const QVariant& a, const QVariant& b);

}  // namespace platform

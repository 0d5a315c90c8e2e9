// Property lists in their three forms: the old-style text form, XML and binary.
//
// Values are QVariant: QVariantMap (dictionary), QVariantList (array), QString,
// QByteArray (data), QDateTime (date, UTC), bool, qint64 (integer) and double
// (real). The old-style text form has no numbers, flags or dates: they are
// written as their text and read back as strings.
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
};

// Reads a property list of any form; the form found is stored in *format.
// Malformed input gives an invalid QVariant and an error; nothing is half-returned.
QVariant propertyListFromData(const QByteArray& data, PropertyListFormat* format = nullptr,
                              Error* error = nullptr);

// Reads one form only.
QVariant propertyListFromOpenStepData(const QByteArray& data, Error* error = nullptr);
QVariant propertyListFromXMLData(const QByteArray& data, Error* error = nullptr);
QVariant propertyListFromBinaryData(const QByteArray& data, Error* error = nullptr);

// Writes a property list in the given form; an empty array and an error when
// a value cannot be written in that form.
QByteArray dataFromPropertyList(const QVariant& plist, PropertyListFormat format,
                                Error* error = nullptr);

// Reads and writes files; the write is atomic (a temporary file renamed into place).
QVariant propertyListFromFile(const QString& path, PropertyListFormat* format = nullptr,
                              Error* error = nullptr);
bool writePropertyListToFile(const QVariant& plist, const QString& path, PropertyListFormat format,
                             Error* error = nullptr);

}  // namespace platform

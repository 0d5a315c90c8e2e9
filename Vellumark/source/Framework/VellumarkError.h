// Errors of the kit package reader and writer.
#pragma once

#include "platform/foundation/Error.h"

#include <QString>

extern const QString VellumarkErrorDomain; // "VellumarkErrorDomain"

enum VellumarkErrorCode : qint64 {
    // contents.xml could not be written, or the kit lacks a value it must have.
    VellumarkSerializationError = 0,
    // The package or its contents.xml is missing or cannot be read.
    VellumarkMissingContentsError = 1,
    // contents.xml is not a property list holding a kit.
    VellumarkMalformedContentsError = 2,
    // A file name or link in the package leads outside the package.
    VellumarkUnsafePathError = 3,
    // A side file (preview, portrait, licence, copyright) could not be written.
    VellumarkSideFileError = 4,
};

// An error of VellumarkErrorDomain with the description.
platform::Error vellumarkError(VellumarkErrorCode code, const QString& description);

/*
 * Builds the library's errors, putting each code under one shared domain with its description.
 */
#include "Vellumark/source/Framework/VellumarkError.h"

const QString VellumarkErrorDomain = QStringLiteral("VellumarkErrorDomain");

platform::Error vellumarkError(VellumarkErrorCode code, const QString& description)
{
    return platform::Error::withDescription(VellumarkErrorDomain, code, description);
}

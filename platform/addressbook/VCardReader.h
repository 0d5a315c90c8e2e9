// Reads vCard text of versions 2.1, 3.0 and 4.0. Unbalanced BEGIN/END is an
// error naming the line (and the file, when the text is a file's: "<file>:
// line N: ..."), and nothing is returned; a line that cannot be read is
// skipped with a warning. Handles 2.1's bare type parameters,
// CHARSET, quoted-printable with soft line breaks, base64 (ENCODING=b) and
// data: addresses.
#pragma once

#include "platform/addressbook/VCard.h"
#include "platform/foundation/Error.h"

#include <optional>

namespace platform {

extern const QString VCardErrorDomain; // "VCardErrorDomain"

std::optional<QList<VCard>> readVCards(const QByteArray& text, QStringList* warnings = nullptr,
    Error* error = nullptr, const QString& fileName = QString());

} // namespace platform

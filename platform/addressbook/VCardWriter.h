// Writes vCards in version 3.0: CRLF line ends, lines folded at 75 octets,
// inline data as base64 (ENCODING=b).
#pragma once

#include "platform/addressbook/VCard.h"

namespace platform {

QByteArray writeVCard30(const VCard& card);

} // namespace platform

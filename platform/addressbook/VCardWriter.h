// Writes vCards: CRLF line ends, lines folded at 75 octets. Version 3.0
// writes inline data as base64 (ENCODING=b), version 4.0 as data: addresses.
#pragma once

#include "platform/addressbook/VCard.h"

namespace platform {

QByteArray writeVCard30(const VCard& card);
// A card of version 4.0 as 4.0, any other as 3.0.
QByteArray writeVCard(const VCard& card);

} // namespace platform

// Fresh universally unique identifiers as text.
#pragma once

#include <QString>

namespace platform {

// A new random identifier, upper case, 8-4-4-4-12 hex digits without braces.
QString uuidString();

} // namespace platform

// The byte-stream interface.
#include "platform/devices/ByteStream.h"

namespace platform {

const QString DeviceErrorDomain = QStringLiteral("DeviceErrorDomain");

ByteStream::~ByteStream() = default;

} // namespace platform

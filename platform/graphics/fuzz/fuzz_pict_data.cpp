// Reads arbitrary bytes as a PICT picture. Any outcome but a crash is fine;
// an image, when one comes, has the picture's frame as its size.
#include "platform/graphics/PICTReading.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QImage image = platform::imageFromPICTData(bytes);
    if (!image.isNull() && (image.width() <= 0 || image.height() <= 0))
        __builtin_trap();
    return 0;
}

// Reads arbitrary bytes as a picture the ways that need no converter program:
// the format by content, EPS headers and bounding boxes, bitmaps and PDF pages.
// Any outcome but a crash is fine; a refused bitmap always says why.
#include "platform/graphics/BitmapReading.h"
#include "platform/graphics/EPSImageRep.h"
#include "platform/graphics/ImageFormat.h"
#include "platform/graphics/PDFImageRep.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    switch (platform::imageFormatOfData(bytes)) {
    case platform::ImageFormat::EPS:
        platform::EPSImageRep::boundingBoxOfPostScript(platform::postScriptOfEPS(bytes));
        break;
    case platform::ImageFormat::PDF:
        if (const auto pdf = platform::PDFImageRep::imageRepWithData(bytes))
            pdf->bitmap(QSize(16, 16));
        break;
    case platform::ImageFormat::PSD:
        break;
    default: {
        platform::Error error;
        if (!platform::readBitmap(bytes, &error) && error.isNull())
            __builtin_trap();
    }
    }
    return 0;
}

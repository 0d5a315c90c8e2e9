#include "platform/graphics/BandedImageWriter.h"

namespace platform {

std::unique_ptr<BandedImageWriter> BandedImageWriter::create(
    const QString& path, const BandedImageOptions& options, Error* error)
{
    switch (options.format) {
    case BandedImageFormat::TIFF: return makeTIFFWriter(path, options.compression, error);
    case BandedImageFormat::PNG: return makePNGWriter(path, error);
    case BandedImageFormat::JPEG: return makeJPEGWriter(path, options.jpegQuality, error);
    }
    return nullptr;
}

} // namespace platform

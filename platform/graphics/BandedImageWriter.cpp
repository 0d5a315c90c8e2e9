/*
 * Chooses the writer for a picture format and provides the stdio handling and the write error that
 * writers can share. A file opened here belongs to the caller, who ends it with
 * closePictureFile().
 */
#include "platform/graphics/BandedImageWriter.h"

#include "platform/foundation/FileOperations.h"

#include <QFile>

#include <cerrno>

namespace platform {

std::unique_ptr<BandedImageWriter> BandedImageWriter::create(
    const QString& path, const BandedImageOptions& options, Error* error)
{
    switch (options.format) {
    case BandedImageFormat::TIFF: return makeTIFFWriter(path, options.compression, error);
    case BandedImageFormat::PNG: return makePNGWriter(path, error);
    case BandedImageFormat::JPEG: return makeJPEGWriter(path, options.jpegQuality, error);
    }
    // Reached only by a value outside the enumerators; error is left as it was.
    return nullptr;
}

bool bandedWriteFailed(const QString& path, Error* error)
{
    setError(error, posixError(EIO, QStringLiteral("The picture %2 could not be written."), path));
    return false;
}

FILE* openPictureFile(const QString& path, Error* error)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        setError(error, posixError(errno, QStringLiteral("The picture %2 could not be created: %1"), path));
    return file;
}

bool closePictureFile(FILE* file, const QString& path, Error* error)
{
    // Buffered data may fail to reach the disk only now. fclose() runs even after a failed flush,
    // so the file is released either way.
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    return (flushed && closed) || bandedWriteFailed(path, error);
}

} // namespace platform

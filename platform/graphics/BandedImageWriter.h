// Bitmap files written a band of rows at a time, so that a page of any size
// needs only one band in memory: TIFF (LZW, PackBits or none, several pages
// in one file), PNG and JPEG, each recording its resolution.
#pragma once

#include "platform/foundation/Error.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdio>
#include <memory>

namespace platform {

enum class BandedImageFormat { TIFF, PNG, JPEG };
// The TIFF standard's codes 5, 32773 and 1.
enum class TIFFCompression { LZW, PackBits, None };

struct BandedImageOptions {
    BandedImageFormat format = BandedImageFormat::PNG;
    TIFFCompression compression = TIFFCompression::LZW;
    // JPEG compression factor from 0 (smallest) to 1 (best quality).
    double jpegQuality = 0.7;
};

class BandedImageWriter {
public:
    virtual ~BandedImageWriter() = default;

    // A writer into the file at path (created, or replaced by the writer's own
    // open); null with an error when it cannot be opened.
    static std::unique_ptr<BandedImageWriter> create(
        const QString& path, const BandedImageOptions& options, Error* error = nullptr);

    // Whether the format keeps several pages in one file.
    virtual bool supportsPages() const = 0;
    // Starts a page of that many pixels recording the resolution.
    virtual bool beginPage(QSize pixels, double dotsPerInch, Error* error) = 0;
    // The next rows of the page, as wide as it; converted to 8-bit RGB.
    virtual bool writeRows(const QImage& band, Error* error) = 0;
    virtual bool endPage(Error* error) = 0;
    // Completes and closes the file.
    virtual bool finish(Error* error) = 0;
};

// What the writers share: the error of a failed write (answers false), and
// opening and closing the stdio file of a new picture.
bool bandedWriteFailed(const QString& path, Error* error);
FILE* openPictureFile(const QString& path, Error* error);
bool closePictureFile(FILE* file, const QString& path, Error* error);

// The writers of each format, made by create().
std::unique_ptr<BandedImageWriter> makeTIFFWriter(const QString& path, TIFFCompression compression, Error* error);
std::unique_ptr<BandedImageWriter> makePNGWriter(const QString& path, Error* error);
std::unique_ptr<BandedImageWriter> makeJPEGWriter(const QString& path, double quality, Error* error);

} // namespace platform

// The pages of a PDF file as bitmap files at a resolution: each page is
// rendered by poppler in bands of bounded size and streamed into the file,
// so memory stays small however large the page is in pixels. TIFF keeps
// every page in one file; PNG and JPEG write one file per page,
// "name-1.png", "name-2.png"… when there are several. Every file is written
// beside its place and renamed into it, so a failure leaves none behind.
#pragma once

#include "platform/foundation/Error.h"
#include "platform/graphics/BandedImageWriter.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

class PDFRasterizer {
public:
    // Bands hold at most this many bytes of 32-bit pixels.
    static constexpr qint64 maximumBandBytes = qint64(32) << 20;

    // The files written, or nullopt with an error and nothing left behind.
    static std::optional<QStringList> writePages(const QString& pdfPath, double dotsPerInch,
        const BandedImageOptions& options, const QString& path, Error* error = nullptr);
    // The pixels of a page of that size in points at the resolution.
    static QSize pixelSize(QSizeF points, double dotsPerInch);
    // Where page index of count goes for a format without pages.
    static QString pagePath(const QString& path, qsizetype index, qsizetype count);
};

} // namespace platform

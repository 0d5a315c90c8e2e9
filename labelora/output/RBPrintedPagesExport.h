// The export of a design's printed pages: every page, merged and laid out as
// for printing, into a PDF file, or rasterised at a resolution into TIFF
// (all pages in one file), PNG or JPEG files ("name-1.png"… for several
// pages). "Print Quality" is the export's resolution during the job and is
// put back afterwards; a failed export leaves no file.
#pragma once

#include "platform/foundation/Error.h"
#include "platform/graphics/BandedImageWriter.h"

#include <QString>
#include <QStringList>

#include <optional>

class RBDocument;

struct RBExportChoice {
    // Item 0 PDF, 1 TIFF, 2 JPEG, 3 PNG.
    enum Format : qint64 { PDF = 0, TIFF = 1, JPEG = 2, PNG = 3 };

    Format format = PDF;
    qint64 dotsPerInch = 300;
    platform::TIFFCompression compression = platform::TIFFCompression::LZW;
    double jpegQuality = 0.7;

    static QString extensionForFormat(Format format);
};

class RBPrintedPagesExport {
public:
    // The files written, or nullopt with an error.
    static std::optional<QStringList> exportDocument(
        RBDocument& document, const RBExportChoice& choice, const QString& path, platform::Error* error = nullptr);
    // Puts the pages of the PDF at pdf into place as the chosen format (the
    // PDF moved there, or its pages rasterised at the choice's resolution)
    // and removes it; nothing is left at path on failure.
    static std::optional<QStringList> deliverPDF(
        const QString& pdf, const RBExportChoice& choice, const QString& path, platform::Error* error = nullptr);
};

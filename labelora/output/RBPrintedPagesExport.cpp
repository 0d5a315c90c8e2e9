/*
 * Exports a document by first printing it to a temporary PDF beside the chosen path. For a PDF
 * export that file is moved into place, and for images its pages are rasterised and it is then
 * removed. The print quality setting is shared by the whole program, so it is changed only while
 * the pages for an image are printed.
 */
#include "labelora/output/RBPrintedPagesExport.h"

#include "labelora/model/RBDocument.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/PDFRasterizer.h"

namespace {

const QString printQualityKey = QStringLiteral("Print Quality");

// Sets "Print Quality" for the life of the object and puts the old value back.
class PrintQualityOverride {
public:
    explicit PrintQualityOverride(qint64 dotsPerInch)
        : _saved(defaults().objectForKey(printQualityKey))
    {
        defaults().setInteger(dotsPerInch, printQualityKey);
    }
    ~PrintQualityOverride()
    {
        // An invalid value means the setting was absent, so it is removed again instead of being
        // stored as an empty one.
        if (_saved.isValid())
            defaults().setObject(_saved, printQualityKey);
        else
            defaults().removeObjectForKey(printQualityKey);
    }
    // A copy would restore the setting a second time, perhaps over a newer value.
    PrintQualityOverride(const PrintQualityOverride&) = delete;
    PrintQualityOverride& operator=(const PrintQualityOverride&) = delete;

private:
    static platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }
    QVariant _saved;
};

bool movePDFIntoPlace(const QString& written, const QString& path, platform::Error* error)
{
    const std::optional<QString> replaced = platform::replaceItem(written, path, error);
    if (!replaced)
        return false;
    // A non-empty result is the path of the item that was replaced, which is deleted only now that
    // the new file is in place.
    if (!replaced->isEmpty())
        platform::removeItemAtPath(*replaced);
    return true;
}

} // namespace

QString RBExportChoice::extensionForFormat(Format format)
{
    switch (format) {
    case PDF: return QStringLiteral("pdf");
    case TIFF: return QStringLiteral("tif");
    case JPEG: return QStringLiteral("jpg");
    case PNG: return QStringLiteral("png");
    }
    return {};
}

std::optional<QStringList> RBPrintedPagesExport::exportDocument(
    RBDocument& document, const RBExportChoice& choice, const QString& path, platform::Error* error)
{
    // The pages go beside the chosen file first, so a failure leaves nothing.
    const QString pdf = platform::siblingTemporaryPath(path, QStringLiteral("pages"));
    bool printed = false;
    if (choice.format == RBExportChoice::PDF) {
        printed = document.printToPDFFile(pdf, error);
    } else {
        // A choice of 300 prints at quality 300 and is later rasterised at 300 dots per inch. The
        // old setting is back when this block ends, also after a failed print and before any
        // rasterising.
        const PrintQualityOverride quality(choice.dotsPerInch);
        printed = document.printToPDFFile(pdf, error);
    }
    if (!printed) {
        // A failed print may have left part of a file, so it is removed whether or not it exists.
        platform::removeItemAtPath(pdf);
        return std::nullopt;
    }
    // From here deliverPDF is responsible for the temporary file and removes or moves it on each
    // path.
    return deliverPDF(pdf, choice, path, error);
}

std::optional<QStringList> RBPrintedPagesExport::deliverPDF(
    const QString& pdf, const RBExportChoice& choice, const QString& path, platform::Error* error)
{
    if (choice.format == RBExportChoice::PDF) {
        if (!movePDFIntoPlace(pdf, path, error)) {
            platform::removeItemAtPath(pdf);
            return std::nullopt;
        }
        return QStringList { path };
    }
    platform::BandedImageOptions options;
    options.format = choice.format == RBExportChoice::TIFF ? platform::BandedImageFormat::TIFF
        : choice.format == RBExportChoice::JPEG            ? platform::BandedImageFormat::JPEG
                                                           : platform::BandedImageFormat::PNG;
    options.compression = choice.compression;
    options.jpegQuality = choice.jpegQuality;
    // The result is held so that the PDF can be removed after its pages are read, on success and
    // failure alike. On failure it is nullopt and is passed on as it is.
    std::optional<QStringList> files
        = platform::PDFRasterizer::writePages(pdf, double(choice.dotsPerInch), options, path, error);
    platform::removeItemAtPath(pdf);
    return files;
}

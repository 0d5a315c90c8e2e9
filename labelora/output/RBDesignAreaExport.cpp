/*
 * Draws a design's editable area as a one-page PDF under a temporary name, then hands that PDF on
 * to become the file the caller chose. The picture resolution is a global that drawing depends on,
 * so it is changed only around the drawing step and restored before delivery. An unusable size
 * stops the export before any file is written, and a failed drawing stops it before delivery.
 */
#include "labelora/output/RBDesignAreaExport.h"

#include "labelora/model/RBDocument.h"
#include "labelora/model/RBDocumentWindowDelegate.h"
#include "labelora/output/RBRenderingView.h"

#include "platform/appkit/PrintInfo.h"
#include "platform/appkit/PrintOperation.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <cmath>

namespace {

// Sets the resolution of pictures for the life of the object and puts the
// old one back, telling the documents both times.
class ImageResolutionOverride {
public:
    // The old value is saved before the new one is set. With 72 in force and 300 asked for,
    // pictures use 300 until the destructor sets 72 again, on every way out of the scope.
    explicit ImageResolutionOverride(qint64 dotsPerInch)
        : _saved(RBCurrentImageDPI)
    {
        set(dotsPerInch);
    }
    ~ImageResolutionOverride() { set(_saved); }
    // A copy would restore the resolution a second time, so copying is ruled out.
    ImageResolutionOverride(const ImageResolutionOverride&) = delete;
    ImageResolutionOverride& operator=(const ImageResolutionOverride&) = delete;

private:
    static void set(qint64 dotsPerInch)
    {
        RBCurrentImageDPI = dotsPerInch;
        platform::NotificationCenter::defaultCenter().postNotification(RBImageQualityChanged);
    }
    qint64 _saved;
};

// The rectangle (0, 0, W, H) of the renderer as the one page of a job.
class DesignAreaPage : public platform::PageRenderer {
public:
    DesignAreaPage(std::shared_ptr<RBRenderingView> view, QSizeF size)
        : _view(std::move(view))
        , _size(size)
    {
    }
    int pageCount() const override { return 1; }
    QRectF pageRect(int) const override { return QRectF(QPointF(), _size); }
    // The job has a single page, so the page index is ignored and the view draws its page 0.
    void drawPage(int, QPainter& painter, const QRectF& rect) override { _view->drawPage(0, painter, rect); }

private:
    std::shared_ptr<RBRenderingView> _view;
    QSizeF _size;
};

platform::Error exportError(const QString& description)
{
    return platform::Error::withDescription(platform::PrintErrorDomain, platform::PrintNothingToPrintError, description);
}

bool isPositiveSize(QSizeF size)
{
    // Infinity would pass the comparison with zero, hence the separate finiteness test.
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 && size.height() > 0;
}

bool writeDesignAreaPDF(
    RBDocument& document, RBDocumentWindowDelegate* window, QSizeF size, const QString& pdf, platform::Error* error)
{
    // Without a window there is nothing to reposition, so both calls are skipped.
    const bool repositioned = window != nullptr;
    if (repositioned)
        window->repositionGraphicsIfNeccessary();
    // The frame lies up and left of the origin: a 200 by 100 design gets one from (-200, -100) to
    // (0, 0), while the page rectangle starts at (0, 0).
    auto view = std::make_shared<RBRenderingView>(
        QRectF(-size.width(), -size.height(), size.width(), size.height()), document.graphicsArray());
    view->setContactServer(window);
    view->updateLabelSettings();
    view->preloadHiResImages();
    view->setPostnetBarcodeLocation(document.postnetBarcodeLocation());
    view->setFIMType(document.FIMType());
    view->setDrawAuxiliaryInfo(document.drawAuxiliaryInfo());
    view->setDrawLabelOutlines(
        platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Draw Label Outlines")));
    const qint64 dimensionType = document.dimensionType();
    if (dimensionType == 1 || dimensionType == 2)
        view->setZeroMargins();
    view->setPageNum(0);

    auto info = std::make_shared<platform::PrintInfo>();
    info->setPaperSize(size);
    info->removeMargins();
    // The view is moved into the page here and must not be used afterwards. The result is kept
    // rather than returned at once, so that the graphics are repositioned again after a failed run
    // too.
    const bool written = platform::PrintOperation::pdfOperation(
        std::make_shared<DesignAreaPage>(std::move(view), size), pdf, info)
                             ->runOperation(error);
    if (repositioned)
        window->repositionGraphicsIfNeccessary();
    return written;
}

} // namespace

std::optional<QStringList> RBDesignAreaExport::exportDocument(RBDocument& document, RBDocumentWindowDelegate* window,
    const RBExportChoice& choice, const QString& path, platform::Error* error)
{
    const QSizeF size = document.editableDocumentSize();
    if (!isPositiveSize(size)) {
        platform::setError(error, exportError(QStringLiteral("The design has no area to export.")));
        return std::nullopt;
    }
    const QString pdf = platform::siblingTemporaryPath(path, QStringLiteral("design"));
    bool written = false;
    {
        // PDF output takes the document's print quality and ignores the resolution in the choice.
        const ImageResolutionOverride resolution(
            choice.format == RBExportChoice::PDF ? RBDocument::printQuality() : choice.dotsPerInch);
        written = writeDesignAreaPDF(document, window, size, pdf, error);
    }
    if (!written) {
        // A failed run may have left part of a PDF behind.
        platform::removeItemAtPath(pdf);
        return std::nullopt;
    }
    return RBPrintedPagesExport::deliverPDF(pdf, choice, path, error);
}

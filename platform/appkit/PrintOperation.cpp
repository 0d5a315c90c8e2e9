// Print jobs: placing each renderer page on the paper and drawing it into a
// printer or a PDF writer.
#include "platform/appkit/PrintOperation.h"

#include "platform/appkit/PaperSizes.h"
#include "platform/appkit/Printers.h"
#include "platform/foundation/HeapRetention.h"
#include "platform/graphics/PDFDocumentWriter.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

const QString PrintErrorDomain = QStringLiteral("PrintErrorDomain");

namespace {

Error printError(PrintErrorCode code, const QString& description)
{
    return Error::withDescription(PrintErrorDomain, code, description);
}

// The origin may be negative, but the size must be above 0, since placePage divides by it when
// fitting.
bool isValidPageRect(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height()) && rect.width() > 0 && rect.height() > 0;
}

// Where a page lands on the paper, in points: the area between the margins
// (the clip) and the mapping of the page rectangle into it.
struct Placement {
    QRectF area;
    // Where the page rectangle's top left corner lands on the paper.
    QPointF origin;
    // The print info's scaling factor times any reduction made to fit.
    double scale = 1;
    // Whether margins cut the area out of the paper; a clip to the whole
    // paper cuts nothing and would be repeated with every change of clip.
    bool clips = true;
};

// With Letter, the default margins and horizontal Fit, the area is 468 x 612 at (72, 90). A page
// of 936 x 612 gets the scale 468 / 936 = 0.5 and becomes 468 x 306; centring moves it down by
// (612 - 306) / 2 = 153, so its origin is (72, 243).
std::optional<Placement> placePage(const PrintInfo& info, const QRectF& pageRect)
{
    const QSizeF paper = info.paperSize();
    const QRectF area(info.leftMargin(), info.topMargin(),
        paper.width() - info.leftMargin() - info.rightMargin(),
        paper.height() - info.topMargin() - info.bottomMargin());
    // Margins are limited one by one, so 400 left and 400 right pass their setters yet leave -188
    // of a width of 612.
    if (area.width() <= 0 || area.height() <= 0)
        return std::nullopt;

    double scale = info.scalingFactor();
    QSizeF size = pageRect.size() * scale;
    // Starts at 1 and goes through std::min, so fitting shrinks a page but does not enlarge it.
    // The smaller ratio serves both axes and keeps the proportions.
    double fit = 1;
    if (info.horizontalPagination() == PrintingPaginationMode::Fit && size.width() > area.width())
        fit = std::min(fit, area.width() / size.width());
    if (info.verticalPagination() == PrintingPaginationMode::Fit && size.height() > area.height())
        fit = std::min(fit, area.height() / size.height());
    scale *= fit;
    size *= fit;

    // A page larger than the area starts at the margins and is cut off.
    QPointF origin = area.topLeft();
    if (info.isHorizontallyCentered() && size.width() < area.width())
        origin.rx() += (area.width() - size.width()) / 2;
    if (info.isVerticallyCentered() && size.height() < area.height())
        origin.ry() += (area.height() - size.height()) / 2;
    const bool clips
        = info.leftMargin() > 0 || info.topMargin() > 0 || info.rightMargin() > 0 || info.bottomMargin() > 0;
    return Placement { area, origin, scale, clips };
}

// The 1-based pages to print from the print info's page range.
std::pair<int, int> pageRange(const QVariantMap& settings, int pageCount)
{
    // A dictionary without the key means all pages.
    if (settings.value(PrintAllPages, true).toBool())
        return { 1, pageCount };
    // Clamped to the document: 0 to 12 of 10 pages gives 1 to 10. The result can be reversed, as 8
    // to 3 stays, so callers must test first against last.
    return { std::max(1, settings.value(PrintFirstPage, 1).toInt()),
        std::min(pageCount, settings.value(PrintLastPage, pageCount).toInt()) };
}

} // namespace

std::shared_ptr<PrintOperation> PrintOperation::printOperation(
    std::shared_ptr<PageRenderer> renderer, const PrintInfoRef& printInfo)
{
    const PrintInfoRef& info = printInfo ? printInfo : PrintInfo::sharedPrintInfo();
    // The job works on its own copy: later changes to the caller's or the shared print info do not
    // reach it, and choices made in the print panel do not leak out.
    return std::make_shared<PrintOperation>(Private {}, std::move(renderer), info->copy(), QString());
}

std::shared_ptr<PrintOperation> PrintOperation::pdfOperation(
    std::shared_ptr<PageRenderer> renderer, const QString& path, const PrintInfoRef& printInfo)
{
    const PrintInfoRef& info = printInfo ? printInfo : PrintInfo::sharedPrintInfo();
    return std::make_shared<PrintOperation>(Private {}, std::move(renderer), info->copy(), path);
}

PrintOperation::PrintOperation(
    Private, std::shared_ptr<PageRenderer> renderer, PrintInfoRef printInfo, QString pdfPath)
    : _renderer(std::move(renderer))
    , _printInfo(std::move(printInfo))
    , _pdfPath(std::move(pdfPath))
{
}

PrintOperation::~PrintOperation() = default;

// Blocks until the job is done. An operation runs once, as end() drops the renderer; a further run
// fails with PrintNothingToPrintError.
bool PrintOperation::runOperation(Error* error)
{
    Error failure;
    const bool success = run(&failure);
    if (!success)
        setError(error, failure);
    end(success, failure, nullptr);
    return success;
}

void PrintOperation::runOperationModalForWindow(QWidget* window, EndCallback endCallback)
{
    Error failure;
    // No panel is needed in these cases, so the job runs at once and the callback is called before
    // this method returns.
    if (!_renderer || isPDFOperation() || !_showsPrintPanel) {
        const bool success = run(&failure);
        end(success, failure, endCallback);
        return;
    }
    // The panel is built on _printer, so the printer must exist and carry the print info's
    // settings first.
    if (!prepare(&failure)) {
        end(false, failure, endCallback);
        return;
    }
    // On the heap because this method returns while the panel is still open; WA_DeleteOnClose
    // frees it.
    auto* dialog = new QPrintDialog(_printer.get(), window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // Keeps the range valid when the renderer reports no pages.
    dialog->setMinMax(1, std::max(1, _renderer->pageCount()));
    // The captured self keeps the operation, and with it the printer the dialog points to, alive
    // until the panel has ended, even if the caller drops its reference. shared_from_this needs an
    // operation owned by a shared_ptr, as both factories make it.
    QObject::connect(dialog, &QDialog::finished, dialog,
        [self = shared_from_this(), endCallback = std::move(endCallback)](int result) {
            Error failure;
            const bool success = self->printAfterPanel(result == QDialog::Accepted, &failure);
            self->end(success, failure, endCallback);
        });
    dialog->open();
}

bool PrintOperation::run(Error* error)
{
    if (!_renderer) {
        setError(error, printError(PrintNothingToPrintError, QStringLiteral("There is nothing to print.")));
        return false;
    }
    if (isPDFOperation())
        return writePDF(error);
    if (!prepare(error))
        return false;
    if (!_showsPrintPanel)
        return print(error);
    QPrintDialog dialog(_printer.get());
    dialog.setMinMax(1, std::max(1, _renderer->pageCount()));
    return printAfterPanel(dialog.exec() == QDialog::Accepted, error);
}

bool PrintOperation::printAfterPanel(bool accepted, Error* error)
{
    if (!accepted) {
        setError(error, printError(PrintCancelledError, QStringLiteral("The print job was cancelled.")));
        return false;
    }
    // Must come before print(): renderPages takes paper and page range from the print info, not
    // from the printer, so the user's choices would otherwise be ignored there.
    takeSettingsFromPrinter();
    return print(error);
}

void PrintOperation::end(bool success, const Error& failure, const EndCallback& callback)
{
    // Set before the callback, so the outcome is already stored when the callback runs.
    _error = success ? Error() : failure;
    // The renderer goes once the caller has heard the outcome.
    if (callback)
        callback(success);
    _renderer.reset();
}

bool PrintOperation::prepare(Error* error)
{
    const PrintInfo& info = *_printInfo;
    _printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QString& name = info.printer().name();
    if (!name.isEmpty()) {
        // With the panel to come, an unknown name leaves the default printer and the user can
        // choose another. Without it nobody could choose, so the job fails.
        if (!QPrinterInfo::printerInfo(name).isNull()) {
            _printer->setPrinterName(name);
        } else if (!_showsPrintPanel) {
            setError(error,
                printError(PrintOutputError,
                    QStringLiteral("The printer \u201c%1\u201d is not available.").arg(name)));
            return false;
        }
    }
    // Coordinates then start at the paper's corner, which is where placePage counts its margins
    // from.
    _printer->setFullPage(true);
    _printer->setPageLayout(info.pageLayout());
    // A missing, zero or unreadable count becomes one copy.
    _printer->setCopyCount(std::max(1, info.dictionary().value(PrintCopies, 1).toInt()));
    if (!info.dictionary().value(PrintAllPages, true).toBool()) {
        // Presets the printer and its panel. renderPages works out the range again after
        // prepareForJob, when the page count may differ.
        const auto [first, last] = pageRange(info.dictionary(), std::max(1, _renderer->pageCount()));
        if (first <= last) {
            _printer->setPrintRange(QPrinter::PageRange);
            _printer->setFromTo(first, last);
        }
    }
    return true;
}

bool PrintOperation::print(Error* error)
{
    // The renderer's resolution can lower the printer's but not raise it: 300 against 1200 gives
    // 300, 2400 leaves 1200. It is set before painting begins, as Qt takes no change of resolution
    // after that.
    if (_renderer->outputResolution() < _printer->resolution())
        _printer->setResolution(_renderer->outputResolution());
    // A printer that makes copies itself gets the pages once. Otherwise renderPages repeats the
    // whole run, so three copies of two pages come out as 1, 2, 1, 2, 1, 2.
    const int copies = _printer->supportsMultipleCopies() ? 1 : _printer->copyCount();
    if (const QString title = _renderer->jobTitle(); !title.isEmpty())
        _printer->setDocName(title);
    if (!renderPages(
            *_printer, [this] { return _printer->newPage(); }, copies, error))
        return false;
    // A job can fail in the print system although every painting call went through, so the state
    // is read after the painter has ended.
    if (_printer->printerState() == QPrinter::Error) {
        setError(error,
            printError(PrintOutputError, QStringLiteral("The print job could not be sent to the printer.")));
        return false;
    }
    return true;
}

bool PrintOperation::writePDF(Error* error)
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed job
    // leaves an existing PDF as it was.
    QSaveFile file(_pdfPath);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error,
            printError(PrintOutputError,
                QStringLiteral("The PDF file \u201c%1\u201d could not be written: %2")
                    .arg(_pdfPath, file.errorString())));
        return false;
    }
    // The page is the full paper, turned for landscape; renderPages places the margins inside it.
    PDFDocumentWriter writer(file, _printInfo->pageLayout().fullRect(QPageLayout::Point).size(),
        _renderer->outputResolution(), _renderer->jobTitle());
    // One pass whatever the copy count says: a file holds the pages once.
    if (!renderPages(
            writer, [&writer] { return writer.newPage(); }, 1, error)) {
        file.cancelWriting();
        return false;
    }
    // Has to precede commit(), which closes the file to further writing.
    if (!writer.finish()) {
        file.cancelWriting();
        setError(error,
            printError(PrintOutputError,
                QStringLiteral("The PDF file \u201c%1\u201d could not be written: %2")
                    .arg(_pdfPath, file.errorString())));
        return false;
    }
    // The PDF appears under its path here; late write errors, such as a full disk, can also
    // surface at this point.
    if (!file.commit()) {
        setError(error,
            printError(PrintOutputError,
                QStringLiteral("The PDF file \u201c%1\u201d could not be written: %2")
                    .arg(_pdfPath, file.errorString())));
        return false;
    }
    return true;
}

bool PrintOperation::renderPages(
    QPaintDevice& device, const std::function<bool()>& newPage, int copies, Error* error)
{
    // Comes before the page count is read, because the renderer may lay out its pages by these
    // settings.
    _renderer->prepareForJob(*_printInfo);
    const int pageCount = _renderer->pageCount();
    const auto [first, last] = pageRange(_printInfo->dictionary(), std::max(0, pageCount));
    if (pageCount <= 0 || first > last) {
        setError(error, printError(PrintNothingToPrintError, QStringLiteral("There is nothing to print.")));
        return false;
    }
    // Pages are checked and placed before beginDocument, so one bad page fails the job before
    // anything is drawn. The range is 1-based and the index 0-based: pages 3 to 5 are indexes 2 to
    // 4.
    QList<std::pair<QRectF, Placement>> pages;
    for (int index = first - 1; index < last; ++index) {
        const QRectF rect = _renderer->pageRect(index);
        if (!isValidPageRect(rect)) {
            setError(error,
                printError(
                    PrintInvalidPageError, QStringLiteral("Page %1 has no valid size.").arg(index + 1)));
            return false;
        }
        const auto placement = placePage(*_printInfo, rect);
        if (!placement) {
            setError(error,
                printError(PrintNoRoomError, QStringLiteral("The margins leave no room on the paper.")));
            return false;
        }
        pages.append({ rect, *placement });
    }

    // A page's memory serves the next page.
    const HeapRetention retention;
    _renderer->beginDocument();
    // Pairs with beginDocument on each way out below. Declared before the painter, it runs after
    // the painter is destroyed.
    const auto endDocument = qScopeGuard([this] { _renderer->endDocument(); });
    QPainter painter;
    if (!painter.begin(&device)) {
        setError(error, printError(PrintOutputError, QStringLiteral("Printing could not start.")));
        return false;
    }
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Points are 1/72 inch, so at 300 dpi one point is 300 / 72, about 4.17 device units.
    const double deviceScaleX = device.logicalDpiX() / 72.0;
    const double deviceScaleY = device.logicalDpiY() / 72.0;
    // painter.begin() has already opened the first page, and a newPage() before it would put out a
    // blank one. The flag lives outside both loops so that later copies do start on a new page.
    bool firstPage = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int i = 0; i < pages.size(); ++i) {
            if (!firstPage && !newPage()) {
                painter.end();
                setError(
                    error, printError(PrintOutputError, QStringLiteral("A new page could not be started.")));
                return false;
            }
            firstPage = false;
            const auto& [rect, placement] = pages[i];
            // Undoes the page's clip and transforms; without the pair the scales would multiply
            // from page to page.
            painter.save();
            painter.scale(deviceScaleX, deviceScaleY);
            // Set while the units are still paper points, before the page's own shift and scale.
            if (placement.clips)
                painter.setClipRect(placement.area);
            painter.translate(placement.origin);
            painter.scale(placement.scale, placement.scale);
            // Completes the mapping: a page point has the rectangle's corner subtracted, is
            // scaled, then moved to the origin, then turned into device units. With the origin
            // (72, 243) and 300 dpi the page's corner lands at (300, 1012.5).
            painter.translate(-rect.topLeft());
            // The list starts at the range's first page, so i = 0 of pages 3 to 5 is the
            // renderer's index 2.
            _renderer->drawPage(first - 1 + i, painter, rect);
            painter.restore();
        }
    }
    // Finishes the last page before the callers read the printer's state or finish the PDF.
    painter.end();
    return true;
}

void PrintOperation::takeSettingsFromPrinter()
{
    PrintInfo& info = *_printInfo;
    // Output to a file names no printer worth keeping, so the print info's printer stays.
    if (_printer->outputFormat() == QPrinter::NativeFormat) {
        const QString name = _printer->printerName();
        const Printer known = Printers::printerWithName(name);
        info.setPrinter(
            known.isNull() ? Printer(name, QPrinterInfo::printerInfo(name).makeAndModel()) : known);
    }
    const QPageLayout layout = _printer->pageLayout();
    // Orientation goes first, because setPaperName turns the named size by it.
    info.setOrientation(layout.orientation() == QPageLayout::Landscape ? PaperOrientation::Landscape
                                                                       : PaperOrientation::Portrait);
    // Paper without a known name is taken by its size; fullRect is already turned, as setPaperSize
    // expects.
    if (!info.setPaperName(paperNameForPageSize(layout.pageSize())))
        info.setPaperSize(layout.fullRect(QPageLayout::Point).size());

    QVariantMap& settings = info.dictionary();
    settings.insert(PrintCopies, _printer->copyCount());
    const bool allPages = _printer->printRange() != QPrinter::PageRange;
    settings.insert(PrintAllPages, allPages);
    if (allPages) {
        // Removed so that an earlier job's range does not linger beside the choice of all pages.
        settings.remove(PrintFirstPage);
        settings.remove(PrintLastPage);
    } else {
        settings.insert(PrintFirstPage, _printer->fromPage());
        settings.insert(PrintLastPage, _printer->toPage());
    }
}

} // namespace platform

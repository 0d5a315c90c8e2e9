// RBDocument: printing. The document prepares itself for a job (pictures at
// print resolution, graphics at zoom 1, a full-sheet layout for envelopes,
// auxiliary information where it fits, the printer for label printers),
// hands its store to a renderer of the installed printing service and is put
// back when the renderer goes.
#include "labelora/model/RBDocument.h"

#include "labelora/model/RBGraphic.h"
#include "labelora/model/RBPrintRenderer.h"
#include "labelora/model/RBPrintingService.h"
#include "labelora/model/RBValueForms.h"

#include "platform/appkit/Beep.h"
#include "platform/appkit/PrintInfo.h"
#include "platform/appkit/Printers.h"
#include "platform/foundation/UserDefaults.h"

namespace {

const QString PrintQualitySetting = QStringLiteral("Print Quality");
const QString ImageQualitySetting = QStringLiteral("Image Quality");
const QString DrawLabelOutlinesSetting = QStringLiteral("Draw Label Outlines");
const QString PreferredPrinterSetting = QStringLiteral("Preferred Printer");
const QString EnvelopeAutomaticAlignmentSetting = QStringLiteral("Envelope Automatic Alignment");
const QString EnvelopesFromFrontSetting = QStringLiteral("Printer Loads Envelopes From Front");
const QString EnvelopesFaceUpSetting = QStringLiteral("Envelopes Are Face Up");
const QString EnvelopeFeedPositionSetting = QStringLiteral("Envelope Feed Position");

constexpr double LetterNarrowSide = 612;
constexpr double LetterLongSide = 792;
constexpr double A4NarrowSide = 595.2755907;
constexpr double A4LongSide = 841.88976399;

// Label printer makers and how the names of their printer types begin.
const QList<std::pair<QString, QStringList>>& labelPrinterMakers()
{
    static const QList<std::pair<QString, QStringList>> makers {
        { QStringLiteral("DYMO"), { QStringLiteral("DYMO") } },
        { QStringLiteral("Seiko"), { QStringLiteral("SII") } },
        { QStringLiteral("Brother"), { QStringLiteral("QL"), QStringLiteral("PT") } },
    };
    return makers;
}

const QStringList* printerTypePrefixesOfMaker(const QString& maker)
{
    for (const auto& [name, prefixes] : labelPrinterMakers()) {
        if (name == maker)
            return &prefixes;
    }
    return nullptr;
}

bool isLabelPrinterMaker(const QString& maker)
{
    return printerTypePrefixesOfMaker(maker) != nullptr;
}

platform::Error jobUnderWayError()
{
    return platform::Error::withDescription(RBPrintingErrorDomain, RBPrintJobUnderWayError,
        QStringLiteral("The design is being printed already."));
}

platform::Error noPrintingError()
{
    return platform::Error::withDescription(
        RBPrintingErrorDomain, RBPrintingUnavailableError, QStringLiteral("This program cannot print."));
}

} // namespace

void RBDocument::printShowingPrintPanel(bool showPanels)
{
    RBPrintingService* service = RBPrintingService::sharedService();
    if (printJobUnderWay() || !service) {
        platform::beep();
        return;
    }
    std::shared_ptr<RBPrintRenderer> renderer = preparePrintJob(*service);
    // 11. The print operation, as a sheet on the document window when there is one.
    service->runJob(*this, std::move(renderer), showPanels);
}

bool RBDocument::printToPDFFile(const QString& path, platform::Error* error)
{
    RBPrintingService* service = RBPrintingService::sharedService();
    if (printJobUnderWay() || !service) {
        platform::setError(error, service ? jobUnderWayError() : noPrintingError());
        return false;
    }
    std::shared_ptr<RBPrintRenderer> renderer = preparePrintJob(*service);
    // 11. Into the file, without panels.
    return service->runJobToPDFFile(*this, std::move(renderer), path, error);
}

qint64 RBDocument::printQuality()
{
    const qint64 dpi = platform::UserDefaults::standardUserDefaults().integerForKey(PrintQualitySetting);
    return dpi > 0 ? dpi : 300;
}

std::shared_ptr<RBPrintRenderer> RBDocument::preparePrintJob(RBPrintingService& service)
{
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    RBDocumentWindowDelegate* window = windowController();
    // 1. Page numbers and date only where they fit.
    resetDrawAuxiliaryInfoFlagIfNecessary();
    // 2. Pictures at print resolution; the design is not marked changed.
    RBCurrentImageDPI = printQuality();
    imageQualityChanged(false);
    // 3. No selection shows in print.
    if (window)
        window->deselectAll();
    // 4. Graphics at zoom 1, the old zoom kept.
    _prePrintZoomFactor = setZoomFactorForAllGraphics(1.0);
    // 5. The full-sheet layout for envelopes the printer does not align.
    setupForEnvelopePrinting();
    // 6. The pages at their origin.
    if (window)
        window->repositionGraphicsIfNeccessary();
    setPrinting(true);
    // 7. The renderer of the whole store, kept but not owned.
    std::shared_ptr<RBPrintRenderer> renderer
        = service.rendererForJob(QRectF(QPointF(), documentSize()), _graphics);
    _printRenderingView = renderer.get();
    renderer->setPrintingDocument(this);
    if (window)
        window->deselectAll();
    renderer->setContactServer(window);
    renderer->updateLabelSettings();
    renderer->setPostnetBarcodeLocation(_postnetBarcodeLocation);
    renderer->setFIMType(_FIMType);
    renderer->setDrawAuxiliaryInfo(_drawAuxiliaryInfo);
    renderer->setDrawLabelOutlines(defaults.boolForKey(DrawLabelOutlinesSetting));
    renderer->preloadHiResImages();
    // 8.-10. The document's print info, with the printer that fits the paper.
    choosePrinterForJob(*printInfo());
    return renderer;
}

void RBDocument::choosePrinterForJob(platform::PrintInfo& printInfo) const
{
    // 9. A label printer's paper goes to the first printer of its maker's types.
    const QString maker = _dimensionInfo.value(QStringLiteral("paperManufacturer")).toString();
    if (const QStringList* prefixes = printerTypePrefixesOfMaker(maker)) {
        for (const QString& type : platform::Printers::printerTypes()) {
            for (const QString& prefix : *prefixes) {
                if (type.startsWith(prefix)) {
                    printInfo.setPrinter(platform::Printers::printerWithType(type));
                    return;
                }
            }
        }
    }
    // 10. Otherwise the preferred printer, counted from 1 in the list of names.
    const qint64 preferred
        = platform::UserDefaults::standardUserDefaults().integerForKey(PreferredPrinterSetting);
    const QStringList names = platform::Printers::printerNames();
    if (preferred > 0 && preferred <= names.size())
        printInfo.setPrinter(platform::Printers::printerWithName(names[preferred - 1]));
}

void RBDocument::printingComplete()
{
    // 1. The layout record of the design again.
    if (_origDimensionInfo) {
        _dimensionInfo = *_origDimensionInfo;
        _origDimensionInfo.reset();
    }
    // 2. The zoom of before.
    setZoomFactorForAllGraphics(_prePrintZoomFactor);
    // 3. The flow trimmed back to the document's pages.
    resetTextContainers();
    // 4. No job under way; the window shows the design again.
    _printRenderingView = nullptr;
    if (RBDocumentWindowDelegate* window = windowController())
        window->repositionGraphicsIfNeccessary();
    setPrinting(false);
    // 5. Pictures at screen resolution.
    RBCurrentImageDPI = platform::UserDefaults::standardUserDefaults().integerForKey(ImageQualitySetting);
    imageQualityChanged(false);
}

double RBDocument::setZoomFactorForAllGraphics(double zoom)
{
    double previous = 1.0;
    for (const RBPage& page : std::as_const(_graphics)) {
        for (const RBLayer& layer : page) {
            for (const RBGraphicRef& graphic : layer) {
                previous = graphic->zoomFactor();
                graphic->setZoomFactor(zoom);
            }
        }
    }
    return previous;
}

void RBDocument::resetDrawAuxiliaryInfoFlagIfNecessary()
{
    if (const RBDocumentWindowDelegate* window = windowController(); window && window->isActivityReport())
        return;
    const qint64 labelType = rbvalues::integerValue(_dimensionInfo.value(QStringLiteral("labelType")));
    const bool keeps = fileType() == RBContactListDocumentType
        || isLabelPrinterMaker(_dimensionInfo.value(QStringLiteral("paperManufacturer")).toString())
        || labelType <= 4 || labelType == 97 || labelType == 98 || labelType == 99;
    if (!keeps)
        _drawAuxiliaryInfo = 0;
}

void RBDocument::setupForEnvelopePrinting()
{
    const qint64 labelType = rbvalues::integerValue(_dimensionInfo.value(QStringLiteral("labelType")));
    const platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    if ((labelType != 5 && labelType != 6)
        || isLabelPrinterMaker(_dimensionInfo.value(QStringLiteral("paperManufacturer")).toString())
        || defaults.boolForKey(EnvelopeAutomaticAlignmentSetting))
        return;
    // 1. The layout record kept for the end of the job.
    _origDimensionInfo = _dimensionInfo;
    // 2. The sheet and its narrow side P.
    const bool letter
        = _dimensionInfo.value(QStringLiteral("paperSize")).toString() == QLatin1String("Letter");
    const double narrow = letter ? LetterNarrowSide : A4NarrowSide;
    const double longSide = letter ? LetterLongSide : A4LongSide;
    // 3. The sheet upright or across, as the envelope is fed.
    _dimensionInfo.insert(QStringLiteral("pageWidth"), labelType == 6 ? narrow : longSide);
    _dimensionInfo.insert(QStringLiteral("pageHeight"), labelType == 6 ? longSide : narrow);
    // 4. The envelope lies against the sheet's first edge, its middle or its far edge.
    const bool sameSide
        = defaults.boolForKey(EnvelopesFromFrontSetting) == defaults.boolForKey(EnvelopesFaceUpSetting);
    const qint64 feed = defaults.integerForKey(EnvelopeFeedPositionSetting);
    const auto margin = [&](const QString& sizeKey) {
        const double room = narrow - dimensionValue(sizeKey);
        return feed == 1 ? room / 2 : room;
    };
    if (labelType == 6 && ((sameSide && feed > 0) || (!sameSide && feed <= 1)))
        _dimensionInfo.insert(QStringLiteral("leftMargin"), margin(QStringLiteral("labelWidth")));
    else if (labelType == 5 && ((sameSide && feed <= 1) || (!sameSide && feed > 0)))
        _dimensionInfo.insert(QStringLiteral("topMargin"), margin(QStringLiteral("labelHeight")));
}

/*
 * Fits the document's dimension info and print info to a sheet, for a template just loaded or for
 * a blank design. A chosen record is merged into the dimension info, and
 * setPageSizeAndOrientationForLayout adds the page size and turns the label where the type asks
 * for it. initializePageSetup then reads the stored info back to settle paper size and printer, so
 * the info must be in the document before it runs. The state lives in the document; this object
 * holds only references to it and to the host, and both must outlive it.
 */
#include "labelora/shell/RBLayoutSetup.h"

#include "labelora/model/RBDesignPackage.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/shell/RBLabelLayoutRecord.h"
#include "labelora/shell/RBProjectTypes.h"

#include "platform/appkit/Beep.h"
#include "platform/appkit/Printers.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

using rblayout::integerValue;
using rblayout::realValue;

bool isOneOf(qint64 t, std::initializer_list<qint64> codes)
{
    return std::find(codes.begin(), codes.end(), t) != codes.end();
}

// Codes laid out on a turned page.
bool isTurnedCardType(qint64 t)
{
    return isOneOf(t, { 2, 4, 6, 8, 10, 12, 14, 18 });
}

// Our print info keeps its paper size turned for the orientation; the layout
// gives the size unturned with the orientation apart, so it is set the same way.
void setPaperSize(platform::PrintInfo& info, const QSizeF& size)
{
    // The orientation is read here, so it must be set before the size. Sorting the sides lets
    // callers pass them in either order: 684 by 297 and 297 by 684 both end as 684 by 297 in
    // landscape and 297 by 684 in portrait.
    const bool landscape = info.orientation() == platform::PaperOrientation::Landscape;
    const QSizeF upright(std::min(size.width(), size.height()), std::max(size.width(), size.height()));
    info.setPaperSize(landscape ? upright.transposed() : upright);
}

// An envelope, letterhead or disc page is one item starting at the page corner, so the record's
// grid, margins, gaps and corner radius must not survive into the new info.
void setSingleItem(QVariantMap& n)
{
    n.insert(QStringLiteral("numRows"), qint64(1));
    n.insert(QStringLiteral("numColumns"), qint64(1));
    for (const char* key : { "leftMargin", "topMargin", "hLabelSpace", "vLabelSpace", "cornerRadius" })
        n.insert(QLatin1String(key), 0.0);
}

} // namespace

QList<std::pair<QString, QSizeF>> RBLayoutSetup::Host::ppdPageSizes(const platform::Printer& printer)
{
    QList<std::pair<QString, QSizeF>> papers;
    for (const platform::PrinterPageSize& paper : platform::Printers::pageSizes(printer))
        papers.append({ paper.name, paper.size });
    return papers;
}

RBLayoutSetup::RBLayoutSetup(RBDocument& document, Host& host)
    : _document(document)
    , _host(host)
{
}

QSizeF RBLayoutSetup::pixelDimensionsForPaperName(const QString& name)
{
    bool known = false;
    const QSizeF size = rblayout::paperSizeForName(name, &known);
    if (!known)
        platform::beep();
    return size;
}

// Turns the label grid in place: labels of 252 by 72 in 3 columns and 10 rows become 72 by 252 in
// 10 columns and 3 rows. Missing keys read as 0 and are written as 0. The page width and height
// are left to the caller.
void RBLayoutSetup::swapDimensionsInDict(QVariantMap& layout)
{
    auto swapReals = [&](const char* a, const char* b) {
        const double first = realValue(layout, QLatin1String(a));
        layout.insert(QLatin1String(a), realValue(layout, QLatin1String(b)));
        layout.insert(QLatin1String(b), first);
    };
    swapReals("labelWidth", "labelHeight");
    swapReals("topMargin", "leftMargin");
    swapReals("hLabelSpace", "vLabelSpace");
    const qint64 rows = integerValue(layout, QStringLiteral("numRows"));
    layout.insert(QStringLiteral("numRows"), integerValue(layout, QStringLiteral("numColumns")));
    layout.insert(QStringLiteral("numColumns"), rows);
}

// The page size has three sources: an envelope or letterhead page is as large as its label, a disc
// label is made as large as its paper, and a sheet of labels takes the paper size, turned for the
// turned types. The label size is read from n and the paper name from layout, so n must already
// hold the record's values.
void RBLayoutSetup::setPageSizeAndOrientationForLayout(const QVariantMap& layout, QVariantMap& n,
    qint64 cardType, bool isEnvelope, bool isLetterhead, bool isDiscLabel, bool swapPageDimensions,
    bool swapVerticalDimensions)
{
    const bool sheetOfLabels = !isEnvelope && !isLetterhead && !isDiscLabel;
    QSizeF paper;
    if (isEnvelope || isLetterhead) {
        setSingleItem(n);
        // Read before the label is swapped further down. With both swaps on, a type 6 envelope
        // recorded as 684 by 297 gets a page of 297 by 684 here, and swapDimensionsInDict then
        // brings its label to the same 297 by 684.
        const double w = realValue(n, QStringLiteral("labelWidth"));
        const double h = realValue(n, QStringLiteral("labelHeight"));
        n.insert(QStringLiteral("pageWidth"), swapPageDimensions ? h : w);
        n.insert(QStringLiteral("pageHeight"), swapPageDimensions ? w : h);
    } else {
        paper = pixelDimensionsForPaperName(layout.value(QStringLiteral("paperSize")).toString());
        if (isDiscLabel) {
            setSingleItem(n);
            // Page and label are both written already turned, which is why discs are kept out of
            // the later swapDimensionsInDict call: a second turn would set the label at odds with
            // its page.
            const double w = swapPageDimensions ? paper.height() : paper.width();
            const double h = swapPageDimensions ? paper.width() : paper.height();
            n.insert(QStringLiteral("pageWidth"), w);
            n.insert(QStringLiteral("labelWidth"), w);
            n.insert(QStringLiteral("pageHeight"), h);
            n.insert(QStringLiteral("labelHeight"), h);
            n.insert(QStringLiteral("rotateLabels"),
                swapPageDimensions ? QStringLiteral("YES") : QStringLiteral("NO"));
        }
    }

    platform::PrintInfoRef info = _document.printInfo()->copy();
    using platform::PaperOrientation;
    if (isTurnedCardType(cardType)) {
        // Envelopes go the opposite way from the other kinds: the unturned type 5 is landscape and
        // the turned type 6 is portrait.
        if (isEnvelope) {
            info->setOrientation(PaperOrientation::Portrait);
        } else {
            info->setOrientation(PaperOrientation::Landscape);
            // A turned sheet trades the sides of its paper: Letter at 612 by 792 gives a page 792
            // wide and 612 high.
            if (sheetOfLabels) {
                n.insert(QStringLiteral("pageWidth"), paper.height());
                n.insert(QStringLiteral("pageHeight"), paper.width());
            }
        }
        // A blank layout that brings its own label type passes false here, so the label
        // measurements it holds for a turned type stay as they are.
        if (swapVerticalDimensions && !isDiscLabel)
            swapDimensionsInDict(n);
    } else {
        info->setOrientation(isEnvelope ? PaperOrientation::Landscape : PaperOrientation::Portrait);
        if (sheetOfLabels) {
            n.insert(QStringLiteral("pageWidth"), paper.width());
            n.insert(QStringLiteral("pageHeight"), paper.height());
        }
    }
    _document.ourSetPrintInfo(info);
}

qint64 RBLayoutSetup::chooseLayout(const QString& path, const std::optional<QVariantMap>& layoutDict,
    bool createUntitledFile, platform::Error* error)
{
    const QString type = RBDocument::documentTypeStringForExtension(QFileInfo(path).suffix());
    // The template replaces the document only when it reads: nothing reverts from a missing file.
    if (!_document.readFromFile(path, type, error))
        return 0;

    qint64 result = 0;
    if (createUntitledFile) {
        if (layoutDict) {
            // The template supplies the label type and the keys the layout lacks. The layout is
            // completed apart in n and then laid over d, so it wins wherever both have a key.
            QVariantMap d = _document.dimensionInfo();
            QVariantMap n = *layoutDict;
            qint64 t = integerValue(d, QStringLiteral("labelType"));
            const QString base = QFileInfo(path).completeBaseName();
            const QStringList pageEndings = { QStringLiteral("#011"), QStringLiteral("#012"),
                QStringLiteral("#013"), QStringLiteral("#014"), QStringLiteral("#015") };
            // Only type 8 is changed by the ending of the file name: "Memo#012" of type 8 is laid
            // out as 7, while an envelope of type 5 with that ending stays 5.
            if (t == 8 && std::any_of(pageEndings.cbegin(), pageEndings.cend(), [&](const QString& end) {
                    return base.endsWith(end);
                }))
                t = 7;
            n.insert(QStringLiteral("labelType"), t);
            // For type 6 both swaps are on, so page and label turn together. Types 1 to 4 get
            // their page from the paper and do not read the page swap.
            setPageSizeAndOrientationForLayout(
                *layoutDict, n, t, t == 5 || t == 6, t == 7 || t == 8, t == 17 || t == 18, t == 6, true);
            for (auto it = n.cbegin(); it != n.cend(); ++it)
                d.insert(it.key(), it.value());
            _document.setDimensionInfo(d);
            result = t;
        }
        // Works from the document's dimension info, so the merged info has to be stored first;
        // without a layout it uses the template's own.
        initializePageSetup();
        _document.forceSaveTemporaryFile();
        // The new design must not keep the template's path as its own file name, unlike a file
        // opened as itself.
        _document.setFileName(QString());
    } else {
        _document.setFileName(path);
    }
    _document.setFileType(type);
    _host.removeLayoutSheetController();
    _host.templateDidLoad(createUntitledFile);
    _host.selectQUOMContactsGroup(true);
    // Emptied after the host has done its part, so that the steps of loading and adapting are not
    // left to be undone.
    _document.undoManager()->removeAllActions();
    return result;
}

// Finds the label type and the page kind, either from the type in the record or from its category,
// and completes the info with them. A new document also gets its address boxes; an existing design
// gets none and only changes its sheet.
void RBLayoutSetup::chooseBlankLayout(const QVariantMap& layout, bool includesLabelType, qint64 projectType,
    bool isVertical, bool isNewDocument)
{
    // Starting from the current info keeps the values the record does not name.
    QVariantMap n = _document.dimensionInfo();
    for (auto it = layout.cbegin(); it != layout.cend(); ++it)
        n.insert(it.key(), it.value());

    const bool labelPrinter
        = rblayout::isLabelPrinterMaker(n.value(QStringLiteral("paperManufacturer")).toString());
    qint64 t = 0;
    bool envelope = false;
    bool letterhead = false;
    bool disc = false;
    bool swap = false;
    if (includesLabelType) {
        t = integerValue(n, QStringLiteral("labelType"));
        // A missing type reads as 0 and is handled as 1, the plain horizontal label.
        if (t == 0)
            t = 1;
        envelope = t == 5 || t == 6;
        letterhead = t == 7 || t == 8;
        disc = t == 17 || t == 18;
        if (!isOneOf(t, { 3, 4, 11, 12 }))
            n.insert(QStringLiteral("cornerRadius"), 0.0);
        // A label printer's label is laid out like an envelope, one item on a page of the label's
        // own size, whatever its type.
        envelope = envelope || labelPrinter;
    } else {
        // The label printer test comes first and overrides the category. Among the page kinds swap
        // is on for just the turned types, 6, 8 and 18, so a vertical envelope turns but a
        // vertical letterhead does not. What is left is told apart by the corner radius: 3 or 4
        // with one, 1 or 2 without.
        const QString category = layout.value(QStringLiteral("category")).toString();
        if (labelPrinter || category == QLatin1String("Envelopes")) {
            envelope = true;
            t = isVertical ? 6 : 5;
            swap = isVertical;
        } else if (category == QLatin1String("Letterhead")) {
            letterhead = true;
            t = isVertical ? 7 : 8;
            swap = !isVertical;
        } else if (category == QLatin1String("Disc Labels")) {
            disc = true;
            t = isVertical ? 17 : 18;
            swap = !isVertical;
        } else if (realValue(n, QStringLiteral("cornerRadius")) != 0) {
            t = isVertical ? 4 : 3;
        } else {
            // Round labels on a sheet too: they keep their rows and columns.
            t = isVertical ? 2 : 1;
        }
        n.insert(QStringLiteral("labelType"), t);
    }

    setPageSizeAndOrientationForLayout(layout, n, t, envelope, letterhead, disc, swap, !includesLabelType);
    _document.setDimensionInfo(n);

    if (isNewDocument) {
        const QString addressLabels = rbproject::layoutSheetString(QStringLiteral("Address Labels"));
        const bool address = n.value(QStringLiteral("category")).toString() == addressLabels;
        const bool returnAddress = address
            && n.value(QStringLiteral("description"))
                   .toString()
                   .contains(rbproject::layoutSheetString(QStringLiteral("return")), Qt::CaseInsensitive);
        const double lw = realValue(n, QStringLiteral("labelWidth"));
        const double lh = realValue(n, QStringLiteral("labelHeight"));
        const qint64 layer = _document.selectedLayerIndex();
        auto localized = [](const char* key) {
            return platform::localizedString(QLatin1String(key), QStringLiteral("PreformattedAddressFields"));
        };
        if (labelPrinter || envelope || address) {
            const double inset = returnAddress ? 4 : 10;
            if (auto box = _host.textObjForPreformattedFieldStr(
                    localized(returnAddress ? "MyName" : "Name+Company"))) {
                const QSizeF natural = box->bounds().size();
                // The box gets some room around its text but stays inside the label. With a label
                // of 189 by 72, an inset of 10 and a natural size of 100 by 40, the height is the
                // smaller of 62 and 60, the width the smaller of 179 and 120, and the centred box
                // starts at 34.5, 6.
                const double height = std::min(lh - inset, 1.5 * natural.height());
                const double width = std::min(lw - inset, 1.2 * natural.width());
                box->setBoundsNoOtherChanges(QRectF((lw - width) / 2, (lh - height) / 2, width, height));
                box->setTextBlockHorizontalAlignment(1);
                box->setTextBlockVerticalAlignment(1);
                _document.insertGraphic(box, 0, layer, 0);
            }
        }
        // An envelope gets a second box from the "MyName" block at 15, 15. A label printer also
        // has the envelope flag set, so it is ruled out by name here and keeps its single box.
        if (envelope && !labelPrinter) {
            if (auto box = _host.textObjForPreformattedFieldStr(localized("MyName"))) {
                const QSizeF natural = box->bounds().size();
                box->setBoundsNoOtherChanges(
                    QRectF(15, 15, 1.2 * natural.width(), std::min(lh - 10, 1.2 * natural.height())));
                _document.insertGraphic(box, 0, layer, 0);
            }
        }
        initializePageSetup();
        _host.removeLayoutSheetController();
        // The one return address is repeated over the sheet: 20 rows by 4 columns give 80. Turning
        // the grid does not alter the product.
        if (returnAddress && integerValue(n, QStringLiteral("labelType")) <= 4)
            _document.setLabelRepeatCount(
                integerValue(n, QStringLiteral("numRows")) * integerValue(n, QStringLiteral("numColumns")));
    } else {
        initializePageSetup();
        _host.removeLayoutSheetController();
    }

    _host.setZoomToFitOnModeChange(true);
    _host.switchToDesignMode();
    _host.setZoomToFitOnModeChange(true);
    _host.selectQUOMContactsGroup(false);

    // The file kind follows the category or label type, not a label printer.
    const bool envelopeKind = includesLabelType
        ? (t == 5 || t == 6)
        : layout.value(QStringLiteral("category")).toString() == QLatin1String("Envelopes");
    _document.setFileType(envelopeKind ? RBEnvelopeDocumentType
            : letterhead               ? RBPageDocumentType
                                       : RBLabelsDocumentType);
    _document.undoManager()->removeAllActions();
}

void RBLayoutSetup::initializePageSetup()
{
    const QVariantMap& d = _document.dimensionInfo();
    const qint64 t = integerValue(d, QStringLiteral("labelType"));
    // For the page kinds, whose orientation is set below, this flag means portrait. That is why 7
    // and 17 are listed here while isTurnedCardType lists 8 and 18: both functions give 7 and 17
    // portrait, 8 and 18 landscape.
    bool turned = isOneOf(t, { 2, 4, 6, 7, 10, 12, 14, 17 });
    const double lw = realValue(d, QStringLiteral("labelWidth"));
    const double lh = realValue(d, QStringLiteral("labelHeight"));
    // The order of the sides does not affect the result, since setPaperSize sorts them before use.
    QSizeF ab = turned ? QSizeF(lw, lh) : QSizeF(lh, lw);
    const QString paperSize = d.value(QStringLiteral("paperSize")).toString();
    const QSizeF page = pixelDimensionsForPaperName(paperSize);
    const bool letterhead = t == 7 || t == 8;
    const bool disc = t == 17 || t == 18;
    bool envelope = false;
    bool dymo = false;
    bool seikoOrBrother = false;
    platform::PrintInfoRef info = _document.printInfo()->copy();
    std::optional<QSizeF> paper;

    // Label printers share types 5 and 6 with envelopes, so only the maker tells them apart from
    // here on.
    if (t == 5 || t == 6) {
        const QString maker = d.value(QStringLiteral("paperManufacturer")).toString();
        if (maker == QLatin1String("DYMO")) {
            dymo = true;
        } else if (maker == QLatin1String("Seiko") || maker == QLatin1String("Brother")) {
            seikoOrBrother = true;
            // The recorded orientation is reversed for type 6: "Portrait" gives true with type 5
            // and false with type 6.
            turned = (d.value(QStringLiteral("orientation")).toString() == QLatin1String("Portrait"))
                != (t == 6);
            ab = QSizeF(lw, lh);
        } else {
            envelope = true;
            // With the setting on, the paper is the envelope itself; otherwise it is the sheet
            // named in the record.
            paper = platform::UserDefaults::standardUserDefaults().boolForKey(
                        QStringLiteral("Envelope Automatic Alignment"))
                ? ab
                : page;
        }
    }
    // Seiko and Brother leave the paper unset, because it depends on the sizes their printer
    // offers.
    if (letterhead || dymo)
        paper = ab;
    else if (!envelope && !seikoOrBrother)
        paper = page;
    // Sheets of labels keep the orientation that setPageSizeAndOrientationForLayout gave them.
    // This has to come before setPaperSize, which turns the size to suit the orientation.
    if (envelope || letterhead || disc || dymo || seikoOrBrother)
        info->setOrientation(
            turned ? platform::PaperOrientation::Portrait : platform::PaperOrientation::Landscape);
    if (paper)
        setPaperSize(*info, *paper);

    if (seikoOrBrother) {
        bool matched = false;
        for (const QString& printerType : platform::Printers::printerTypes()) {
            // The make and model less the maker ("Brother QL-570" gives "QL-570").
            const QString model = printerType.section(u' ', 1);
            auto matches = [&](const QString& text) {
                return text.startsWith(QLatin1String("SII")) || text.startsWith(QLatin1String("QL"))
                    || text.startsWith(QLatin1String("PT"));
            };
            if (!matches(model) && !matches(printerType))
                continue;
            // The first printer type that matches decides: the loop ends after it, whether or not
            // one of its papers fits, and a printer without a name leaves the label's own size in
            // force.
            const platform::Printer printer = platform::Printers::printerWithType(printerType);
            if (printer.name().isEmpty())
                break;
            info->setPrinter(printer);
            const double factor
                = rblayout::usesInches(d) ? rblayout::pointsPerInch : rblayout::pointsPerMillimetre;
            // Both sides are cut to whole points, so small fractions do not prevent a match: 62 mm
            // is 175.75 points and compares as 175.
            const qint64 pw = qint64(realValue(d, QStringLiteral("printableWidth")) * factor);
            const qint64 ph = qint64(realValue(d, QStringLiteral("printableHeight")) * factor);
            for (const auto& [name, size] : _host.ppdPageSizes(printer)) {
                const qint64 w = qint64(size.width());
                const qint64 h = qint64(size.height());
                if ((w == pw && h == ph) || (w == ph && h == pw)) {
                    // A paper is taken by its name where the print info accepts it and by its bare
                    // size otherwise; either way it counts as found, which keeps the fallback
                    // below from replacing it.
                    matched = info->setPaperName(name);
                    if (!matched) {
                        setPaperSize(*info, size);
                        matched = true;
                    }
                    break;
                }
            }
            break;
        }
        if (!matched)
            setPaperSize(*info, ab);
    }
    _document.ourSetPrintInfo(info);
}

// chooseBlankLayout gives label printers type 5 or 6 as well, so the type alone does not prove an
// envelope.
bool RBLayoutSetup::isEnvelope() const
{
    const QVariantMap& d = _document.dimensionInfo();
    const qint64 t = integerValue(d, QStringLiteral("labelType"));
    return (t == 5 || t == 6)
        && !rblayout::isLabelPrinterMaker(d.value(QStringLiteral("paperManufacturer")).toString());
}

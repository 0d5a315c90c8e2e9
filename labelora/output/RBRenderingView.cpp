// The renderer: its settings, pagination, the label grid and the drawing of a page.
#include "labelora/output/RBRenderingView.h"

#include "labelora/inspector/RBPageView.h"
#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBGraphic.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/model/RBValueForms.h"
#include "labelora/output/RBContactServer.h"

#include "platform/appkit/PrintInfo.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsStateGuard.h"
#include "platform/text/Font.h"
#include "platform/text/StringDrawing.h"
#include "platform/text/TextAttributes.h"

#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace {

const QString DrawCropMarksSetting = QStringLiteral("Draw Crop Marks");
const QString BleedSizeSetting = QStringLiteral("Bleed Size");
const QString CropToLabelsSetting = QStringLiteral("Crop To Labels");
const QString PrinterCalibrationSetting = QStringLiteral("Printer Calibration Array");

// Shared by the renderers of the whole process. While it is true, numberOfPages counts one page
// for a label layout and drawRect draws marks in place of the labels.
bool calibrationPrinting = false;

// Infinite or NaN numbers in a layout become 0, so they cannot spread into the label rectangles
// computed from them.
double layoutValue(const QVariantMap& layout, const char* key)
{
    const double value = rbvalues::floatValue(layout.value(QLatin1String(key)));
    return std::isfinite(value) ? value : 0;
}

qint64 layoutInteger(const QVariantMap& layout, const char* key)
{
    return rbvalues::integerValue(layout.value(QLatin1String(key)));
}

// Turns the stored choice into the distance a label's area grows on each side. Choice 2, for
// example, widens a 100 by 50 label to 112 by 62; values outside 1 to 3 give no bleed.
double bleedForSetting(qint64 setting)
{
    switch (setting) {
    case 1:
        return 3;
    case 2:
        return 6;
    case 3:
        return 10;
    default:
        return 0;
    }
}

} // namespace

RBRenderingView::RBRenderingView(const QRectF& frame, const RBGraphicsStore& graphics)
    : _frame(frame)
    , _graphics(graphics)
    , _origGraphics(graphics)
{
    // The flag lets drawLabel leave out the contents of labels while a layout of several rows is
    // being resized live.
    _observer.observe(
        RBPageViewToggleLiveResize, nullptr, [this](const platform::Notification& notification) {
            _inLiveResize = notification.userInfo.value(QStringLiteral("LiveResize")).toBool();
        });
    // Every renderer starts with the first FIM mark; its makers set the design's own.
    _FIMBarcode = makeFIMMark(1);
}

RBRenderingView::~RBRenderingView()
{
    // The document's flow goes back to the containers of its own pages.
    if (_graphicsArePrivateCopy) {
        if (RBDocument* document = serverDocument())
            document->createMultitextContainersForArray(_origGraphics);
    }
    // The token is tested before the raw pointer is used, since the document may have gone before
    // its renderer.
    if (_printingDocument && !_printingDocumentToken.expired())
        _printingDocument->printingComplete();
}

bool RBRenderingView::calibrationPrintFlag()
{
    return calibrationPrinting;
}

void RBRenderingView::setCalibrationPrintFlag(bool printing)
{
    calibrationPrinting = printing;
}

// Keeps a raw pointer together with the document's weak token. The pointer may be followed only
// while the token is alive, which is what serverDocument and isPrinting check.
void RBRenderingView::setPrintingDocument(RBDocument* document)
{
    _printingDocument = document;
    _printingDocumentToken = document ? document->printingDocumentToken() : std::weak_ptr<const int>();
}

RBContactServer* RBRenderingView::contactServer() const
{
    return _contactServerToken.expired() ? nullptr : _contactServer;
}

// The contact server's document comes first; the printing document is used when there is no live
// server. Callers must expect null when neither remains.
RBDocument* RBRenderingView::serverDocument() const
{
    if (RBContactServer* server = contactServer())
        return server->rbDocument();
    return _printingDocumentToken.expired() ? nullptr : _printingDocument;
}

platform::UndoManager* RBRenderingView::undoManager() const
{
    RBDocument* document = serverDocument();
    return document ? document->undoManager() : nullptr;
}

// Tells whether a live printing document was set, not where the current drawing goes;
// drawingToScreen answers that.
bool RBRenderingView::isPrinting() const
{
    return _printingDocument && !_printingDocumentToken.expired();
}

bool RBRenderingView::drawingToScreen() const
{
    return platform::GraphicsContext::currentContextDrawingToScreen();
}

void RBRenderingView::setContactServer(RBDocumentWindowDelegate* server)
{
    // A delegate of another class is treated as no contact server, and serverDocument then falls
    // back to the printing document.
    auto* contactServer = dynamic_cast<RBContactServer*>(server);
    _contactServer = contactServer;
    _contactServerToken = contactServer ? contactServer->lifetimeToken() : std::weak_ptr<const int>();
    // Without a window the printed document's design is drawn unmerged.
    RBDocument* document = serverDocument();
    if (!document)
        return;
    // Page and record are cleared because they counted in the previous server's records. drawRect
    // draws nothing while the page is -1, so drawPage has to choose one first.
    _pageNum = -1;
    _contactIndex = -1;
    _dimensionType = document->dimensionType();
    setTextUnderflow(false);
    if (_graphicsArePrivateCopy) {
        // Pages that pagination added to the private copy are taken off until it is as long as the
        // design again; otherwise the new count would start from the old result.
        while (_graphics.size() > _origGraphics.size())
            removePage(_graphics);
    }
    document->resetTextContainers();
    // Comes last, after the text containers are reset and the extra pages are gone. Full-page
    // documents alone take their page count from _numPages.
    if (_dimensionType == 0)
        _numPages = preprocessGraphics();
}

// An index of -1 stands for no record and is used for unmerged drawing. With a live server, the
// contact's identifier is refreshed along with the index, and address lookups in
// renderGraphicsInRect depend on the two agreeing.
void RBRenderingView::setContactIndex(qint64 index)
{
    _contactIndex = index;
    if (RBContactServer* server = contactServer())
        _contactUID = server->contactUIDForIndex(index);
}

// Reads the document's layout into the members that pagination and label placement use. It has to
// run again after the layout changes, since those methods do not look at the document's dimensions
// themselves. Without a document the old sizes stay as they are.
void RBRenderingView::updateLabelSettings()
{
    RBDocument* document = serverDocument();
    _okToDraw = true;
    if (!document)
        return;
    _dimensionType = document->dimensionType();
    if (_dimensionType == 1) {
        const QVariantMap& layout = document->dimensionInfo();
        _labelWidth = layoutValue(layout, "labelWidth");
        _labelHeight = layoutValue(layout, "labelHeight");
        _topMargin = layoutValue(layout, "topMargin");
        _leftMargin = layoutValue(layout, "leftMargin");
        _hLabelSpace = layoutValue(layout, "hLabelSpace");
        _vLabelSpace = layoutValue(layout, "vLabelSpace");
        _labelRows = layoutInteger(layout, "numRows");
        _labelColumns = layoutInteger(layout, "numColumns");
        _startLabel = layoutInteger(layout, "startLabel");
        // 2 means filling down the columns; other values fill along the rows.
        _drawByRows = layoutInteger(layout, "labelDirection") != 2;
    }
    placeFIMMark();
    _okToDraw = true;
}

void RBRenderingView::setZeroMargins()
{
    _topMargin = 0;
    _leftMargin = 0;
}

// A server with nobody selected gives 0, which differs from having no server: drawLabels then
// shows a single unmerged label, and that on screen only.
qint64 RBRenderingView::recordCount()
{
    // Without a contact server the design is one record, left unmerged.
    RBContactServer* server = contactServer();
    return server ? std::max<qint64>(0, server->numSelectedPeople()) : 1;
}

qint64 RBRenderingView::repeatCount() const
{
    RBContactServer* server = contactServer();
    // Each record fills at least one label.
    return server ? std::max<qint64>(1, server->labelRepeatCount()) : 1;
}

// ---- Pagination ----

qint64 RBRenderingView::numberOfPages()
{
    qint64 pages = 1;
    if (_dimensionType == 0) {
        pages = _numPages;
    } else if (_dimensionType == 1 && !calibrationPrinting) {
        // A layout without rows or columns still holds one label a sheet.
        const qint64 perPage = std::max<qint64>(1, _labelRows) * std::max<qint64>(1, _labelColumns);
        // Labels before the start label are counted as used places. With 3 columns and 10 rows,
        // start label 5 and 20 records repeated twice, 4 + 40 = 44 labels are needed, and (44 +
        // 29) / 30 gives 2 pages.
        const qint64 labels = std::max<qint64>(0, _startLabel - 1) + recordCount() * repeatCount();
        pages = (labels + perPage - 1) / perPage;
    }
    // Even a job without records has one page.
    return std::max<qint64>(1, pages);
}

// Finds the record shown on an output page. Plain pages run through the whole design for one
// record before the next begins: with a design of 2 pages, page 5 belongs to record 2. Pages and
// records both count from 0.
qint64 RBRenderingView::contactIndexFromPageNum(qint64 page) const
{
    const qint64 templatePages = _origGraphics.size();
    switch (_secondaryDocumentType) {
    case PlainPages:
        return templatePages > 0 ? page / templatePages : page;
    case RepeatBlockPages:
    case LinkedTextRepeatBlockPages:
        return 0;
    case LinkedTextPages: {
        qint64 total = 0;
        // Records may differ in length here, so their page counts are summed until the page is
        // covered. With counts of 2 and 3, page 2 is not below 2 but is below 5, so it belongs to
        // record 1. A page past the end gives the number of records, one beyond the last index.
        for (qsizetype record = 0; record < _pagesPerContactArray.size(); ++record) {
            total += _pagesPerContactArray[record];
            if (total > page)
                return record;
        }
        return _pagesPerContactArray.size();
    }
    default:
        return -1;
    }
}

// The companion of contactIndexFromPageNum: it gives the page within the record's design. With a
// design of 2 pages, output page 5 draws design page 1. The divisor is at least 1, so an empty
// design causes no division by zero.
qint64 RBRenderingView::templatePageNumFromPageNum(qint64 page) const
{
    const qint64 templatePages = std::max<qint64>(1, _origGraphics.size());
    switch (_secondaryDocumentType) {
    case PlainPages:
    case RepeatBlockPages:
        return page % templatePages;
    case LinkedTextPages: {
        // Counts the pages of earlier records and takes them off. With counts of 2 and 3, page 3
        // is page 3 - 2 = 1 of the second record.
        qint64 before = 0;
        for (const qint64 pages : _pagesPerContactArray) {
            if (before + pages > page)
                return page - before;
            before += pages;
        }
        return 0;
    }
    case LinkedTextRepeatBlockPages:
        return page;
    default:
        return 0;
    }
}

// Converts a place in the filling order into a rectangle on the sheet. With 2 columns and 5 rows,
// position 7 is column 1, row 3 when filling by rows, and column 1, row 2 when filling by columns.
// Positions beyond one sheet wrap round to the same places.
QRectF RBRenderingView::labelRectForPosition(qint64 position) const
{
    const qint64 columns = std::max<qint64>(1, _labelColumns);
    const qint64 rows = std::max<qint64>(1, _labelRows);
    const qint64 inPage = position % (columns * rows);
    const qint64 column = _drawByRows ? inPage % columns : inPage / rows;
    const qint64 row = _drawByRows ? inPage / columns : inPage % rows;
    // Mirrors the column without touching the row; in a sheet of 3 columns, column 0 is placed as
    // column 2.
    const qint64 placed = _drawLabelsRightToLeft ? columns - 1 - column : column;
    return QRectF(_leftMargin + placed * (_labelWidth + _hLabelSpace),
        _topMargin + row * (_labelHeight + _vLabelSpace), _labelWidth, _labelHeight);
}

// ---- Print operations ----

void RBRenderingView::prepareForJob(const platform::PrintInfo& info)
{
    const QString printer = info.printer().name();
    if (printer.isEmpty())
        return;
    const QVariantList entries
        = platform::UserDefaults::standardUserDefaults().arrayForKey(PrinterCalibrationSetting);
    // The first entry with the printer's name decides, even when its offset is not finite and is
    // therefore ignored. If no entry matches, the adjustment stays as it was.
    for (const QVariant& entry : entries) {
        const QVariantMap calibration = entry.toMap();
        if (calibration.value(QStringLiteral("printerName")).toString() == printer) {
            const QPointF offset = platform::pointFromString(
                calibration.value(QStringLiteral("printerAdjustment")).toString());
            if (std::isfinite(offset.x()) && std::isfinite(offset.y()))
                _printerCalibrationAdjustment = offset;
            return;
        }
    }
}

int RBRenderingView::pageCount() const
{
    // numberOfPages is not const, hence the cast. The count is cut to INT_MAX because the print
    // interface takes an int.
    return int(std::min<qint64>(const_cast<RBRenderingView*>(this)->numberOfPages(), INT_MAX));
}

QRectF RBRenderingView::pageRect(int index) const
{
    // The page keeps its size and is moved by the printer's correction, which is the one place
    // where prepareForJob's result takes effect. The index plays no part, as the pages are equal
    // in size.
    return QRectF(QPointF(), _frame.size()).translated(_printerCalibrationAdjustment);
}

void RBRenderingView::drawPage(int index, QPainter& painter, const QRectF& rect)
{
    _pageNum = index;
    // drawRect finds its context through GraphicsContext::current(), so a context already wrapping
    // this painter is used as it stands and keeps its state.
    if (platform::GraphicsContext* current = platform::GraphicsContext::current();
        current && current->painter() == &painter) {
        drawRect(rect);
        return;
    }
    // Shadow offsets and blur are in points of the page.
    const double devicePerPoint = painter.device() ? painter.device()->logicalDpiX() / 72.0 : 1.0;
    // The scale follows the device's resolution: 300 dots per inch give 300 / 72, about 4.17
    // device units to a point. A painter without a device counts as 1.
    platform::GraphicsContext context(
        painter, platform::GraphicsContext::Destination::Automatic, devicePerPoint);
    drawRect(rect);
}

// ---- Drawing ----

void RBRenderingView::drawRect(const QRectF& dirty)
{
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    // A page must have been chosen and drawing allowed; otherwise not even the white background is
    // painted.
    if (!context || !_drawingEnabled || _pageNum == -1 || !_okToDraw)
        return;
    // Drawing moves graphics for a moment and swaps the flow's text storage. Those passing changes
    // must not become undo steps.
    const platform::UndoRegistrationDisabler noUndo(undoManager());
    const RBContactServer::FieldLookupScope lookups(contactServer());
    // Output keeps shadowed graphics as vectors; their shadows are made at the print quality.
    const double shadowResolution = context->outputShadowResolution();
    if (!context->isDrawingToScreen())
        context->setOutputShadowResolution(double(RBDocument::printQuality()) / 72);
    // The context may outlive this call, so its former shadow resolution is put back however the
    // method is left.
    const auto restoreResolution = qScopeGuard([&] { context->setOutputShadowResolution(shadowResolution); });
    _drawingCopies.startPage();
    const auto dropCopies = qScopeGuard([this] { _drawingCopies.endPage(); });
    QPainter& painter = *context->painter();
    // Paints the paper first; anything drawn before this would be covered.
    painter.fillRect(dirty, Qt::white);
    if (_drawAuxiliaryInfo != 0)
        drawAuxiliaryInformation();
    // Type 0 is tested before the calibration flag, as in numberOfPages, so the flag changes
    // nothing for full-page documents.
    if (_dimensionType == 0) {
        drawFullPage(dirty);
    } else if (calibrationPrinting) {
        // One set of marks is enough, placed at the sheet's first label, and matches the single
        // page counted for a calibration print.
        printCalibrationMarksForRect(QRectF(_leftMargin, _topMargin, _labelWidth, _labelHeight));
    } else if (_dimensionType == 1) {
        drawLabels(dirty);
    }
}

// Writes the date, the page number or both beneath the labels. Mode 1 gives the number, 2 the date
// and 3 both; the string widths are measured so that the date ends at the right margin and the
// number is centred.
void RBRenderingView::drawAuxiliaryInformation()
{
    QPainter& painter = *platform::GraphicsContext::current()->painter();
    const QString fontName
        = platform::localizedString(QStringLiteral("Helvetica-Bold"), QStringLiteral("Misc"));
    const QVariantMap attributes {
        { platform::FontAttributeName, platform::Font::fontWithName(fontName, 9).attributeValue() },
        { platform::ForegroundColorAttributeName, QVariant::fromValue(platform::Color::grayColor()) },
    };
    const double width = _frame.width();
    const double height = _frame.height();
    // Sits 3 units below the summed height of the rows, or 51 above the page's lower edge if that
    // is further down. On a page 792 high with a top margin of 36 and 10 rows of 72, 792 - 36 -
    // 720 - 3 = 33, so the text starts at 759.
    const double top
        = height - std::min(height - _topMargin - std::max<qint64>(0, _labelRows) * _labelHeight - 3, 51.0);
    if (_drawAuxiliaryInfo == 2 || _drawAuxiliaryInfo == 3) {
        static const QString today = QLocale().toString(QDate::currentDate(), QLocale::LongFormat);
        const QSizeF size = platform::sizeWithAttributes(today, attributes);
        // The distance to the right edge follows the left margin but is at least 43, so a narrow
        // margin does not push the date to the paper's edge.
        platform::drawStringAtPoint(
            today, attributes, QPointF(width - std::max(43.0, _leftMargin) - size.width(), top), painter);
    }
    if (_drawAuxiliaryInfo == 1 || _drawAuxiliaryInfo == 3) {
        const QString number = QStringLiteral("- %1 -").arg(_pageNum + 1);
        const QSizeF size = platform::sizeWithAttributes(number, attributes);
        platform::drawStringAtPoint(number, attributes, QPointF((width - size.width()) / 2, top), painter);
    }
}

// Draws one page of a full-page document from back to front: background, underlay, merged
// graphics, overlay. The record has to be chosen before the graphics, since their fields are
// filled from it.
void RBRenderingView::drawFullPage(const QRectF& dirty)
{
    RBContactServer* server = contactServer();
    RBDocument* document = serverDocument();
    const QRectF bounds(QPointF(), _frame.size());
    if (server)
        server->drawBackgroundColor(dirty);
    // A background marked as a placeholder appears on screen to help with placing the design but
    // is left out of the print.
    if (server && !(isPrinting() && document && document->hasBackgroundPlaceholder()))
        server->drawBackgroundImage(dirty, bounds);
    if (recordCount() > 0)
        setContactIndex(contactIndexFromPageNum(_pageNum));
    else
        _contactIndex = -1;
    platform::GraphicsContext& context = *platform::GraphicsContext::current();
    // Undoes the clip below at the end of the method. The graphics and the overlay are both drawn
    // inside that clip.
    const platform::GraphicsStateGuard guard(&context);
    if (isPrinting()) {
        if (server) {
            // No path means the page has no special outline, and the output is then not clipped.
            if (const auto path = server->discLabelsPathForViewBounds(bounds))
                context.clipToPath(*path);
        }
    } else if (_drawLabelOutlines && server) {
        server->drawUnderlay(dirty, bounds);
    }
    renderGraphicsInRect(dirty, templatePageNumFromPageNum(_pageNum));
    if (_drawLabelOutlines && server)
        server->drawOverlay(dirty, bounds, isPrinting());
}

// Goes through the places of one sheet and draws those that hold a record and touch the area to be
// painted. Outlines are drawn on screen for empty places as well, so the whole sheet stays
// visible.
void RBRenderingView::drawLabels(const QRectF& dirty)
{
    const qint64 columns = std::max<qint64>(1, _labelColumns);
    const qint64 rows = std::max<qint64>(1, _labelRows);
    const qint64 perPage = rows * columns;
    const qint64 records = recordCount();
    const qint64 repeat = repeatCount();
    const qint64 first = perPage * std::max<qint64>(_pageNum, 0);
    const platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    const bool cropMarks = defaults.boolForKey(DrawCropMarksSetting);
    const double bleed = bleedForSetting(defaults.integerForKey(BleedSizeSetting));
    const bool screen = drawingToScreen();
    QPainter& painter = *platform::GraphicsContext::current()->painter();

    for (qint64 k = 0; k < perPage; ++k) {
        const qint64 i = first + k;
        const QRectF labelRect = labelRectForPosition(k);
        const qint64 column = _drawByRows ? k % columns : k / rows;
        const qint64 row = _drawByRows ? k / columns : k % rows;
        // The place counted from the start label. With start label 3, the first two places give -2
        // and -1 and stay empty, and the third gives 0, the first record's label.
        const qint64 filled = i - (_startLabel - 1);
        const bool fills = filled >= 0 && filled < records * repeat;
        // With no records, the screen still shows the design itself in the first place of the
        // first sheet.
        const bool unmergedFirst = screen && records == 0 && i == 0;
        // The test area is larger than the label because the bleed and the crop marks, which reach
        // 25 units out, would otherwise be missing when only the surroundings are repainted.
        if ((fills || unmergedFirst)
            && labelRect.adjusted(-bleed - 25, -bleed - 25, bleed + 25, bleed + 25).intersects(dirty))
            drawLabel(dirty, labelRect, i, records, repeat, bleed, cropMarks, column, row);
        if (screen && _drawLabelOutlines) {
            painter.save();
            QPen pen(QColor::fromRgbF(0.8, 0.8, 0.8, 0.7));
            // A pen of width 0 is cosmetic in Qt: the outline stays one pixel wide at whatever
            // zoom.
            pen.setWidthF(0);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(labelRect);
            painter.restore();
        }
    }
}

// Draws one label with its record: crop marks, clip, backgrounds, then either the design or the
// activity header, and last the overlay. The graphics state saved here must be restored exactly
// once, which the restored flag keeps track of.
void RBRenderingView::drawLabel(const QRectF& dirty, const QRectF& labelRect, qint64 labelIndex,
    qint64 records, qint64 repeat, double bleed, bool cropMarks, qint64 column, qint64 row)
{
    RBContactServer* server = contactServer();
    RBDocument* document = serverDocument();
    platform::GraphicsContext& context = *platform::GraphicsContext::current();
    const bool placeholder = document && document->hasBackgroundPlaceholder();

    // The label's number counted from 0 at the start label. It also serves as the key under which
    // a label whose contents do not fit is remembered.
    _counter = labelIndex - _startLabel + 1;
    // Division by the repeat count gives neighbouring labels the same record: with a repeat of 2,
    // labels 0 and 1 show record 0, and labels 2 and 3 show record 1.
    if (_pageNum == -1 || records == 0)
        setContactIndex(-1);
    else
        setContactIndex(_counter / repeat);
    // Has to come before the clip, as the marks lie outside the label.
    if (cropMarks)
        drawCropMarks(labelRect, column, row);

    context.saveGraphicsState();
    const QRectF grown = labelRect.adjusted(-bleed, -bleed, bleed, bleed);
    const bool cropToLabels = platform::UserDefaults::standardUserDefaults().boolForKey(CropToLabelsSetting);
    const std::optional<platform::AttributedString> header
        = server ? server->headerStringForActivity(_contactIndex) : std::nullopt;
    // A label of graphics alone is clipped only for the graphics that reach out
    // of it (see drawGraphic); a clip that cuts nothing costs the output.
    const bool clipFirst = _drawLabelOutlines || header || (isPrinting() && cropToLabels)
        || (document && !placeholder && !document->backgroundImage().isNull());
    // Clips at once when backgrounds, headers or outlines could spill over. Otherwise the area is
    // stored with the present transform, before the move to the label's origin, and
    // clipToLabelIfReachingOut applies it where needed.
    if (clipFirst)
        context.clipToRect(grown);
    else
        _labelClip = LabelClip { grown, context.painter()->transform() };
    // The stored clip belongs to this label alone; left in place, it would cut graphics drawn
    // later.
    const auto endLabelClip = qScopeGuard([this] { _labelClip.reset(); });
    if (server && !placeholder)
        server->drawBackgroundColor(grown);
    if (!isPrinting()) {
        if (_drawLabelOutlines && server)
            server->drawUnderlay(dirty, labelRect);
    } else if (cropToLabels && server) {
        if (const auto path = server->discLabelsPathForViewBounds(labelRect))
            context.clipToPath(*path);
    }
    bool restored = false;
    // Contents are skipped during a live resize of several rows, which keeps dragging quick; the
    // background colour and underlay above are still drawn.
    if (!(_inLiveResize && _labelRows > 1)) {
        if (server && !placeholder)
            server->drawBackgroundImage(dirty, labelRect);
        if (!header) {
            // The design is laid out for one label at the origin.
            _labelsNotFitting.remove(_counter);
            // The dirty area is moved by the same amount as the painter, so both are in the
            // design's coordinates. For a label at (100, 50), a dirty area starting at (110, 60)
            // becomes one starting at (10, 10). The label layout draws design page 0.
            context.saveGraphicsState();
            context.painter()->translate(labelRect.topLeft());
            renderGraphicsInRect(dirty.translated(-labelRect.topLeft()), 0);
            context.restoreGraphicsState();
            // Tested after the graphics are drawn, because drawing them is what reports text that
            // does not fit. The mark is a hint for the screen and is not printed.
            if (!isPrinting() && drawingToScreen() && _labelsNotFitting.contains(_counter))
                drawDoesNotFitMark(labelRect);
        } else if (header->length() > 0) {
            // The height follows from wrapping the header at the label's width and is needed to
            // centre it or set it at the bottom. An empty header draws neither text nor design.
            const double headerHeight = platform::boundingRectWithSize(
                *header, QSizeF(labelRect.width(), 0), platform::StringDrawingUsesLineFragmentOrigin)
                                            .height();
            const qint64 alignment = document ? document->activityHeaderVAlignment() : 0;
            double top = labelRect.y();
            if (alignment == 1)
                top = labelRect.y() + labelRect.height() / 2 - headerHeight / 2;
            else if (alignment == 2)
                top = labelRect.bottom() - headerHeight;
            platform::drawAttributedStringInRect(*header,
                QRectF(labelRect.x(), top, labelRect.width(), labelRect.bottom() - top), *context.painter());
        }
        // Lifts the crop before the overlay, which may then reach beyond the label.
        if (isPrinting() && cropToLabels) {
            context.restoreGraphicsState();
            restored = true;
        }
        if (_drawLabelOutlines && server)
            server->drawOverlay(dirty, labelRect, isPrinting());
    }
    // The state is already back if the crop was lifted above; a second restore would take away one
    // that belongs to the caller.
    if (!restored)
        context.restoreGraphicsState();
}

// Adds short lines outside the label, running from 25 to 5 units away from its edge, where they do
// not touch the label. Labels inside the sheet get none, since their neighbours occupy that space.
void RBRenderingView::drawCropMarks(const QRectF& labelRect, qint64 column, qint64 row)
{
    const qint64 columns = std::max<qint64>(1, _labelColumns);
    const qint64 rows = std::max<qint64>(1, _labelRows);
    // The first column of the fill is the rightmost when filling right to left.
    const qint64 placed = _drawLabelsRightToLeft ? columns - 1 - column : column;
    QPainterPath path;
    const double x = labelRect.x();
    const double y = labelRect.y();
    const double w = labelRect.width();
    const double h = labelRect.height();
    // The side is chosen by where the label really lies, not by the order of filling, so marks
    // stay on the sheet's outer edges when labels run right to left.
    const auto horizontal = [&](double level) {
        if (placed == 0) {
            path.moveTo(x - 25, level);
            path.lineTo(x - 5, level);
        } else if (placed == columns - 1) {
            path.moveTo(x + w + 5, level);
            path.lineTo(x + w + 25, level);
        }
    };
    const auto vertical = [&](double across) {
        if (row == 0) {
            path.moveTo(across, y - 25);
            path.lineTo(across, y - 5);
        } else if (row == rows - 1) {
            path.moveTo(across, y + h + 5);
            path.lineTo(across, y + h + 25);
        }
    };
    horizontal(y + 0.5);
    horizontal(y + h + 0.5);
    vertical(x + 0.5);
    vertical(x + w + 0.5);
    QPainter& painter = *platform::GraphicsContext::current()->painter();
    // The pen and brush set for the marks must not carry over to the label drawn next.
    painter.save();
    QPen pen(Qt::black);
    pen.setWidthF(0.2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

void RBRenderingView::printCalibrationMarksForRect(const QRectF& rect)
{
    // Crossed lines on the label's right and bottom edges show how far the printer is off.
    QPainter& painter = *platform::GraphicsContext::current()->painter();
    painter.save();
    QPen pen(Qt::black);
    pen.setWidthF(0.5);
    painter.setPen(pen);
    const double right = rect.right();
    const double middleY = rect.center().y();
    // Eleven ticks, 3.6 apart, run from 18 above the middle to 18 below it (5 * 3.6 = 18), so the
    // outer ticks meet the ends of the line drawn next.
    for (int tick = -5; tick <= 5; ++tick)
        painter.drawLine(
            QPointF(right - 18, middleY + tick * 3.6), QPointF(right + 18, middleY + tick * 3.6));
    painter.drawLine(QPointF(right, middleY - 18), QPointF(right, middleY + 18));
    const double bottom = rect.bottom();
    const double middleX = rect.center().x();
    for (int tick = -5; tick <= 5; ++tick)
        painter.drawLine(
            QPointF(middleX + tick * 3.6, bottom - 18), QPointF(middleX + tick * 3.6, bottom + 18));
    // Lies on the label's bottom edge, with the ticks above crossing it at right angles; this set
    // shows the vertical error as the first shows the horizontal one.
    painter.drawLine(QPointF(middleX - 18, bottom), QPointF(middleX + 18, bottom));
    painter.restore();
}

// Tells whether a text box outside the area could grow into it once its fields are merged. A box
// that may grow downwards and ends above the area counts if the two overlap horizontally. Leaving
// it out by its present bounds would lose the text that reaches in.
bool RBRenderingView::textCanReach(const RBGraphic& graphic, const QRectF& rect)
{
    const auto* text = dynamic_cast<const RBTextArea*>(&graphic);
    if (!text)
        return false;
    const quint64 mask = text->textResizeMask();
    const QRectF g = graphic.drawingBounds();
    const bool overlapsVertically = g.top() < rect.bottom() && g.bottom() > rect.top();
    const bool overlapsHorizontally = g.left() < rect.right() && g.right() > rect.left();
    return ((mask & RBTextArea::ResizeLeft) && g.left() >= rect.right() && overlapsVertically)
        || ((mask & RBTextArea::ResizeRight) && g.right() <= rect.left() && overlapsVertically)
        || ((mask & RBTextArea::ResizeTop) && g.top() >= rect.bottom() && overlapsHorizontally)
        || ((mask & RBTextArea::ResizeBottom) && g.bottom() <= rect.top() && overlapsHorizontally);
}

// Draws one page of the design for the current record, then the barcodes that have their own
// place. The record must be set beforehand. Graphics are changed for a moment while being drawn
// and put back before the next one, since they belong to the design.
void RBRenderingView::renderGraphicsInRect(const QRectF& rect, qint64 templatePage)
{
    if (_graphics.isEmpty() || templatePage < 0 || templatePage >= _graphics.size())
        return;
    RBContactServer* server = contactServer();
    // Linked text is merged once for the whole page; the original storage is held here and
    // returned after the layers.
    const std::shared_ptr<platform::TextStorage> heldFlow = showMergedFlowText();
    // An area of zero width asks for the complete page, without testing bounds.
    const bool everything = rect.width() == 0;
    bool postnetSuppressed = false;
    const RBPage& page = _graphics[templatePage];
    for (qsizetype layerIndex = 0; layerIndex < page.size(); ++layerIndex) {
        if (server && !server->layerAtIndexIsVisible(layerIndex))
            continue;
        const RBLayer layer = page[layerIndex];
        // Runs from the last entry to the first, so the first graphic of a layer is painted last
        // and lies on top.
        for (qsizetype i = layer.size() - 1; i >= 0; --i) {
            const std::shared_ptr<RBGraphic>& graphic = layer[i];
            if (!graphic)
                continue;
            if (!everything && !graphic->drawingBounds().intersects(rect) && !textCanReach(*graphic, rect))
                continue;
            // A delivery address may move to make room for its POSTNET barcode;
            // an address edited for this record gets none.
            bool barcodeBeside = false;
            const double shift = verticalBarcodeShiftForGraphic(*graphic, &barcodeBeside);
            // The static cast relies on isDeliveryAddress accepting text areas alone; the test and
            // the cast must stay together.
            auto* address = isDeliveryAddress(*graphic) ? static_cast<RBTextArea*>(graphic.get()) : nullptr;
            const bool edited = _postnetBarcode && address && hasEditedText(*address);
            bool addressWork = false;
            // At location 3 the POSTNET barcode has its own place and is drawn once after the
            // layers. One edited address suppresses it there for the page; at other locations an
            // edited address loses just its own barcode.
            if (_postnetBarcode && address && !(_postnetBarcodeLocation == 3 && postnetSuppressed)) {
                if (edited) {
                    postnetSuppressed = true;
                } else {
                    addressWork = true;
                    // An index of -1 means none was found for this contact, and the barcode then
                    // keeps the address field it had.
                    const qint64 index = address->addressIndexForContactUID(_contactUID, nullptr);
                    if (index != -1)
                        _postnetBarcode->setAddressBookFieldIndex(index);
                }
            }
            if (shift != 0)
                graphic->moveBy(QPointF(0, shift));
            if (barcodeBeside) {
                // The width is passed on for an address whose horizontal alignment is not 0;
                // otherwise 0 is set, which also clears the value of an earlier record. It must be
                // set before the address is drawn.
                double width = 0;
                if (addressWork && address->textBlockHorizontalAlignment() != 0)
                    width = substituteImageForGraphic(*_postnetBarcode)->bounds().width();
                address->setPostnetBarcodeWidth(width);
            }
            const std::shared_ptr<RBGraphic> drawn = drawGraphicOnPage(graphic);
            // The barcode is placed from the text as drawn, not from the design's box, because
            // merging may have changed its size. A text that was not drawn gives null and gets no
            // barcode.
            if (addressWork && barcodeBeside) {
                if (auto* drawnText = dynamic_cast<RBTextArea*>(drawn.get()))
                    drawGraphicOnPage(postnetBarcodeBesideAddress(*drawnText));
            }
            // Takes back the move made before drawing; without this the address would drift a
            // little further with each repaint.
            if (shift != 0)
                graphic->moveBy(QPointF(0, -shift));
        }
    }
    // The layers are done with the merged text, so the document gets its own storage back before
    // the separate barcodes are drawn.
    restoreFlowText(heldFlow);
    if (_postnetBarcode && _postnetBarcodeLocation == 3 && !postnetSuppressed
        && (everything || _postnetBarcode->drawingBounds().intersects(rect)))
        drawGraphicOnPage(_postnetBarcode);
    // Drawn after the layers, and therefore over them.
    if (_FIMBarcode && (everything || _FIMBarcode->drawingBounds().intersects(rect)))
        drawGraphicOnPage(_FIMBarcode);
}

// Draws a graphic that may belong to a later page of the design by moving that page's origin to
// the painter's. For an origin of (0, 800), a graphic at y 830 is drawn at 30. The result is what
// was really drawn, possibly a merged substitute, or null.
std::shared_ptr<RBGraphic> RBRenderingView::drawGraphicOnPage(const std::shared_ptr<RBGraphic>& graphic)
{
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    if (!context)
        return drawGraphic(graphic);
    // Also ends a clip that clipToLabelIfReachingOut may add, so it does not affect the next
    // graphic.
    const platform::GraphicsStateGuard guard(context);
    // A move by nothing still costs the output a change of transform.
    if (const QPointF origin = graphic->visiblePageOrigin(); !origin.isNull())
        context->painter()->translate(-origin);
    return drawGraphic(graphic);
}

// Returns the original storage to be given to restoreFlowText, or null when there is nothing to
// restore: no document, no linked text, or text already merged further up the call.
std::shared_ptr<platform::TextStorage> RBRenderingView::showMergedFlowText()
{
    RBDocument* document = serverDocument();
    if (_flowTextMerged || !document || !hasLinkedText())
        return nullptr;
    // The flow's text merged for this record, in a copy the document shows meanwhile.
    std::shared_ptr<platform::TextStorage> held = document->multitextStorage();
    auto merged = std::make_shared<platform::TextStorage>();
    merged->setAttributedString(*held);
    document->setMultitextStorage(merged);
    // Fields are replaced in the copy after the document has taken it, and the held original keeps
    // its fields for the next record.
    processTextFields(merged.get(), nullptr);
    _flowTextMerged = true;
    return held;
}

void RBRenderingView::restoreFlowText(const std::shared_ptr<platform::TextStorage>& held)
{
    // Null means this caller did not swap the text, so the flag and the storage are left to the
    // one that did.
    if (!held)
        return;
    _flowTextMerged = false;
    if (RBDocument* document = serverDocument())
        document->setMultitextStorage(held);
}

// Chooses what stands for the graphic in this record and paints it: merged text for text boxes and
// shapes, a substitute for contact images and barcodes, the graphic itself otherwise. Without a
// current context the choice is still made and returned, but nothing is painted.
std::shared_ptr<RBGraphic> RBRenderingView::drawGraphic(const std::shared_ptr<RBGraphic>& graphic)
{
    std::shared_ptr<RBGraphic> drawn = graphic;
    if (graphic->isTextBox() || graphic->isShapeWithText()) {
        if (auto text = std::dynamic_pointer_cast<RBTextArea>(graphic)) {
            // The text is first prepared for the record and then tested against its box; null
            // means that nothing is to be drawn for it.
            drawn = textKeptInBox(text, textObjectForDrawing(text));
            if (!drawn)
                return nullptr;
        }
    } else if (auto image = std::dynamic_pointer_cast<RBImage>(graphic)) {
        const qint64 type = image->specialImageType();
        // The test covers a range, so it depends on the order of the image type constants between
        // ContactImage and BarcodeImage.
        if (type >= RBImage::ContactImage && type <= RBImage::BarcodeImage) {
            auto substitute = substituteImageForGraphic(*image);
            if (type == RBImage::BarcodeImage)
                barcodeFitsBox(*substitute);
            drawn = substitute;
        }
    }
    if (platform::GraphicsContext* context = platform::GraphicsContext::current()) {
        // The bounds tested are those of the substitute, since merged contents may reach further
        // than the design's graphic.
        clipToLabelIfReachingOut(*context, *drawn);
        drawn->drawInView(nullptr, false);
    }
    return drawn;
}

// Applies the clip that drawLabel put off, and just for a graphic that crosses its edge. Without a
// stored clip, as on full pages or where the label was clipped at once, it does nothing.
void RBRenderingView::clipToLabelIfReachingOut(
    platform::GraphicsContext& context, const RBGraphic& drawn) const
{
    if (!_labelClip)
        return;
    QPainter& painter = *context.painter();
    const QTransform current = painter.transform();
    // Maps the graphic to device coordinates and back through the stored transform, into the space
    // of the stored rectangle. If the painter has since moved by (100, 50), a graphic at (10, 10)
    // is compared as lying at (110, 60).
    const QTransform toLabel = current * _labelClip->transform.inverted();
    if (_labelClip->rect.contains(toLabel.mapRect(drawn.drawingBounds())))
        return;
    // The clip holds for this graphic's drawing state, in the label's coordinates.
    painter.setTransform(_labelClip->transform);
    context.clipToRect(_labelClip->rect);
    // The clip stays in force on the device while the graphic's own transform returns for the
    // drawing.
    painter.setTransform(current);
}

// The renderer of merged output: lays the labels of a design out on the
// label sheet, or maps the output pages of a full-page design to records and
// design pages, and draws one output page at a time for the preview, for
// printing, for the page image and for export. Each label or page is drawn
// with its background, decorations and merged text; printer calibration,
// crop marks, bleed and the page number and date are added on the way.
//
// The renderer neither owns its contact server nor the document it prints:
// both are held through tokens that expire with them.
#pragma once

#include "labelora/model/RBGraphicsStore.h"
#include "labelora/model/RBPrintRenderer.h"
#include "labelora/output/RBDrawingCopies.h"
#include "labelora/output/RBTextFitMemo.h"

#include "platform/appkit/PageRenderer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Range.h"
#include "platform/text/AttributedString.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QTransform>

#include <memory>
#include <optional>

class RBBarcodeImage;
class RBContactServer;
class RBGraphic;
class RBImage;
class RBTextArea;

namespace platform {
class GraphicsContext;
class TextStorage;
class UndoManager;
} // namespace platform

class RBRenderingView : public platform::PageRenderer, public RBPrintRenderer {
public:
    // How records map to output pages of a full-page design.
    enum SecondaryDocumentType : qint64 {
        PlainPages = 1, // no linked text, no repeat block
        RepeatBlockPages = 2, // a repeat block, no linked text
        LinkedTextPages = 3, // linked text, no repeat block
        LinkedTextRepeatBlockPages = 4,
    };

    // A renderer of that frame (the page, in points) over the pages of layers of graphics.
    RBRenderingView(const QRectF& frame, const RBGraphicsStore& graphics);
    // Sends the printing document printingComplete when it still exists.
    ~RBRenderingView() override;
    RBRenderingView(const RBRenderingView&) = delete;
    RBRenderingView& operator=(const RBRenderingView&) = delete;

    // ---- Construction and settings ----

    QRectF frame() const { return _frame; }
    void setFrame(const QRectF& frame) { _frame = frame; }
    // The document of the job, not owned.
    void setPrintingDocument(RBDocument* document) override;
    // The merge-data server, not owned; a window that is no contact server
    // leaves the renderer without records.
    void setContactServer(RBDocumentWindowDelegate* server) override;
    RBContactServer* contactServer() const;
    // The label grid from the document's layout record.
    void updateLabelSettings() override;
    void setZeroMargins();
    // Pictures are made for the page being drawn; nothing is prepared up front.
    void preloadHiResImages() override { }
    qint64 pageNum() const { return _pageNum; }
    void setPageNum(qint64 page) { _pageNum = page; }
    qint64 contactIndex() const { return _contactIndex; }
    qint64 counter() const { return _counter; }

    // 0 no POSTNET barcode; 1 above the delivery address, 2 below it, 3 at
    // the envelope's lower right. Follows updateLabelSettings (it needs the label size).
    void setPostnetBarcodeLocation(qint64 location) override;
    // 1 to 4: the FIM mark "FIM-A" to "FIM-D"; anything else none.
    void setFIMType(qint64 type) override;
    const std::shared_ptr<RBBarcodeImage>& postnetBarcode() const { return _postnetBarcode; }
    const std::shared_ptr<RBImage>& FIMBarcode() const { return _FIMBarcode; }
    qint64 drawAuxiliaryInfo() const { return _drawAuxiliaryInfo; }
    void setDrawAuxiliaryInfo(qint64 code) override { _drawAuxiliaryInfo = code; }
    bool drawLabelOutlines() const { return _drawLabelOutlines; }
    void setDrawLabelOutlines(bool draw) override { _drawLabelOutlines = draw; }
    void setDrawLabelsRightToLeft(bool rightToLeft) { _drawLabelsRightToLeft = rightToLeft; }
    bool drawingEnabled() const { return _drawingEnabled; }
    void setDrawingEnabled(bool enabled) { _drawingEnabled = enabled; }
    bool inLiveResize() const { return _inLiveResize; }

    // Set by the document's linked text when it does not fit its pages or leaves one empty.
    bool textOverflow() const { return _textOverflow; }
    void setTextOverflow(bool overflow) override { _textOverflow = overflow; }
    bool textUnderflow() const { return _textUnderflow; }
    void setTextUnderflow(bool underflow) override { _textUnderflow = underflow; }

    qint64 secondaryDocumentType() const { return _secondaryDocumentType; }
    qint64 calculateSecondaryDocumentType();

    // The printer's offset: each printed page shows the part of the
    // renderer's coordinates moved by it, so what is printed moves by minus it.
    QPointF printerCalibrationAdjustment() const { return _printerCalibrationAdjustment; }
    void setPrinterCalibrationAdjustment(const QPointF& offset) { _printerCalibrationAdjustment = offset; }
    // While set (a calibration sheet prints) one page of calibration marks is drawn instead of labels.
    static bool calibrationPrintFlag();
    static void setCalibrationPrintFlag(bool printing);

    // ---- Pagination ----

    qint64 numberOfPages();
    qint64 contactIndexFromPageNum(qint64 page) const;
    qint64 templatePageNumFromPageNum(qint64 page) const;
    // Output pages of each record of a linked-text design.
    const QList<qint64>& pagesPerContact() const { return _pagesPerContactArray; }
    // The label rectangle of fill position k (from 0) of a sheet.
    QRectF labelRectForPosition(qint64 position) const;

    // ---- The page renderer of print operations ----

    // Looks the printer of the job up in "Printer Calibration Array".
    void prepareForJob(const platform::PrintInfo& info) override;
    int pageCount() const override;
    // The bounds moved by the calibration offset.
    QRectF pageRect(int index) const override;
    void drawPage(int index, QPainter& painter, const QRectF& rect) override;

    // ---- Drawing ----

    // Draws page pageNum() into the current graphics context (renderer
    // coordinates, y downwards); nothing outside dirty needs to be drawn.
    void drawRect(const QRectF& dirty);
    // The graphics of one design page for the current record; a rectangle of
    // zero width stands for everything.
    void renderGraphicsInRect(const QRectF& rect, qint64 templatePage);
    // Puts the flow's text merged for the current record in the document's
    // place and returns the text it stood for, to be given back through
    // restoreFlowText; null when there is no flow or it is merged already.
    std::shared_ptr<platform::TextStorage> showMergedFlowText();
    void restoreFlowText(const std::shared_ptr<platform::TextStorage>& held);
    // Draws one graphic in the form that fits the output; answers the object drawn.
    std::shared_ptr<RBGraphic> drawGraphic(const std::shared_ptr<RBGraphic>& graphic);
    void printCalibrationMarksForRect(const QRectF& rect);

    // ---- Pictures and barcodes ----

    // A copy of the graphic holding the current record's picture (or barcode),
    // fitted into its box by its longer side, never enlarged.
    std::shared_ptr<RBImage> substituteImageForGraphic(const RBImage& graphic);
    // How far (points, downwards) a delivery address moves to make room for
    // the POSTNET barcode; drawBarcode tells whether the graphic gets one.
    double verticalBarcodeShiftForGraphic(const RBGraphic& graphic, bool* drawBarcode) const;

    // ---- Text merge and fitting ----

    // Merges every field run of the text for the current record; true when
    // any run was replaced or removed. Nothing happens without a text or record.
    bool processTextFields(platform::AttributedString* text, RBTextArea* textArea);
    // The graphic to draw for a text box: a copy with the merged, fitted text.
    std::shared_ptr<RBTextArea> textObjectForDrawing(const std::shared_ptr<RBTextArea>& graphic);
    static QList<platform::AttributedString> breakStringIntoLines(const platform::AttributedString& text);
    static platform::AttributedString joinLinesIntoString(const QList<platform::AttributedString>& lines);
    // The first field run whose property name is the name; empty when none.
    platform::Range findFieldWithName(
        const QString& propertyName, const platform::AttributedString* text) const;
    void cacheTextMultipliers();
    void removeMultiplierArrays();
    // Output pages of a full-page design; linked text adds and removes pages.
    qint64 preprocessGraphics();
    void addPage(RBGraphicsStore& pages);
    void removePage(RBGraphicsStore& pages);

    // The current record (tests and the preview's editor).
    void setContactIndex(qint64 index);

    // ---- Content that does not fit ----

    // The merged text box to draw, its text kept within the box: shrunk to fit
    // when its resize mask lets the font shrink, else cut after the last whole
    // line the box holds (nothing hidden is drawn), and the label noted.
    std::shared_ptr<RBTextArea> textKeptInBox(
        const std::shared_ptr<RBTextArea>& graphic, std::shared_ptr<RBTextArea> drawn);
    // Whether the barcode drawn keeps modules wide enough to print and scan; a
    // barcode that does not is noted.
    bool barcodeFitsBox(const RBImage& drawn);
    // Whether the label of that number (from 0, as counter() counts) had text or
    // a barcode that did not fit when it was last drawn.
    bool labelDoesNotFit(qint64 counter) const { return _labelsNotFitting.contains(counter); }
    // The labels (pages of a full-page design) of the whole output with text or a
    // barcode that does not fit, found without drawing.
    qint64 countLabelsNotFitting();

private:
    RBDocument* serverDocument() const;
    platform::UndoManager* undoManager() const;
    bool isPrinting() const;
    bool drawingToScreen() const;
    qint64 recordCount();
    qint64 repeatCount() const;
    void drawFullPage(const QRectF& dirty);
    void drawLabels(const QRectF& dirty);
    void drawLabel(const QRectF& dirty, const QRectF& labelRect, qint64 labelIndex, qint64 records,
        qint64 repeat, double bleed, bool cropMarks, qint64 column, qint64 row);
    void drawCropMarks(const QRectF& labelRect, qint64 column, qint64 row);
    void drawAuxiliaryInformation();
    // Whether a text box's text may grow from where it lies into the rectangle.
    static bool textCanReach(const RBGraphic& graphic, const QRectF& rect);
    bool hasRepeatBlock() const;
    bool hasLinkedText() const;
    // One line of a fitted text: measured, shrunk, grown or its box widened.
    void fitLine(platform::AttributedString& line, RBTextArea& copy, quint64 mask,
        QList<double>* shrinkFactors, QList<double>* enlargeFactors, qsizetype* shrinkNext,
        qsizetype* enlargeNext, const QVariantList* storedShrink, const QVariantList* storedEnlarge);
    void layOutPage(qint64 page);
    // Clips the drawing state to the label being drawn when the graphic reaches out of it.
    void clipToLabelIfReachingOut(platform::GraphicsContext& context, const RBGraphic& drawn) const;
    // The graphic drawn translated to its page, in its own graphics state.
    std::shared_ptr<RBGraphic> drawGraphicOnPage(const std::shared_ptr<RBGraphic>& graphic);
    std::shared_ptr<RBImage> makeFIMMark(qint64 type) const;
    // The FIM mark at its place on a label of the current size.
    void placeFIMMark();
    bool isDeliveryAddress(const RBGraphic& graphic) const;
    bool hasEditedText(const RBTextArea& address) const;
    // The record's POSTNET barcode 5 points beside the drawn address text.
    std::shared_ptr<RBImage> postnetBarcodeBesideAddress(const RBTextArea& drawn);
    // The page count after a page's layout reports: an overflow adds a page, an underflow drops one.
    qint64 applyFlowReports(qint64 pages);
    // Whether the current record's graphics of the design page all fit, merged without drawing.
    bool recordFitsPage(qint64 templatePage);
    // The preview's mark on a label whose content does not fit.
    void drawDoesNotFitMark(const QRectF& labelRect) const;

    QRectF _frame;
    RBGraphicsStore _graphics;
    RBGraphicsStore _origGraphics;
    bool _graphicsArePrivateCopy = false;
    bool _flowTextMerged = false;
    QList<qint64> _pagesPerContactArray;

    RBDocument* _printingDocument = nullptr;
    std::weak_ptr<const int> _printingDocumentToken;
    RBContactServer* _contactServer = nullptr;
    std::weak_ptr<const int> _contactServerToken;

    qint64 _numPages = 1;
    qint64 _pageNum = -1;
    qint64 _contactIndex = -1;
    qint64 _dimensionType = 0;
    double _labelWidth = 0;
    double _labelHeight = 0;
    qint64 _labelRows = 0;
    qint64 _labelColumns = 0;
    double _topMargin = 0;
    double _leftMargin = 0;
    double _hLabelSpace = 0;
    double _vLabelSpace = 0;
    qint64 _startLabel = 1;
    bool _drawByRows = true;
    qint64 _counter = 0;
    bool _inLiveResize = false;
    bool _buildMultiplierArrays = false;
    bool _cachedTextAdjustments = false;
    bool _textOverflow = false;
    bool _textUnderflow = false;
    qint64 _secondaryDocumentType = PlainPages;
    QPointF _printerCalibrationAdjustment;
    std::shared_ptr<RBBarcodeImage> _postnetBarcode;
    std::shared_ptr<RBImage> _FIMBarcode;
    qint64 _postnetBarcodeLocation = 0;
    QString _contactUID;
    qint64 _drawAuxiliaryInfo = 0;
    bool _drawLabelsRightToLeft = false;
    bool _okToDraw = false;
    bool _drawLabelOutlines = false;
    bool _drawingEnabled = true;
    // Labels, by counter, whose content did not fit when last drawn.
    QSet<qint64> _labelsNotFitting;
    // Merged texts already checked against their boxes.
    RBTextFitMemo _textFitMemo;
    // The copies of the page's text boxes while it is drawn.
    RBDrawingCopies _drawingCopies;

    // The label being drawn and the transform it is in, while its clip waits
    // for a graphic that reaches out of it.
    struct LabelClip {
        QRectF rect;
        QTransform transform;
    };
    std::optional<LabelClip> _labelClip;

    platform::ScopedObserver _observer;
};

// The renderer of a print job: draws the design's pages as they are, one
// output page per design page, for a print operation. It keeps the store it
// is given and tells its printing document when it goes away.
#pragma once

#include "labelora/model/RBGraphicsStore.h"
#include "labelora/model/RBPrintRenderer.h"

#include "platform/appkit/PageRenderer.h"

#include <QPointF>
#include <QRectF>

#include <memory>

class RBRenderingView : public platform::PageRenderer, public RBPrintRenderer {
public:
    // A renderer of that frame (the page, in points) over the pages of layers of graphics.
    RBRenderingView(const QRectF& frame, const RBGraphicsStore& graphics);
    // Sends the printing document printingComplete when it still exists.
    ~RBRenderingView() override;
    RBRenderingView(const RBRenderingView&) = delete;
    RBRenderingView& operator=(const RBRenderingView&) = delete;

    // The document of the job, not owned.
    void setPrintingDocument(RBDocument* document) override;
    // The merge-data server, not owned.
    void setContactServer(RBDocumentWindowDelegate* server) override { _contactServer = server; }
    // Design pages are drawn as they are: there is no label layout to read
    // and no picture to prepare.
    void updateLabelSettings() override { }
    void preloadHiResImages() override { }

    // Drawing options.
    void setPostnetBarcodeLocation(qint64 location) override { _postnetBarcodeLocation = location; }
    void setFIMType(qint64 type) override { _FIMType = type; }
    qint64 drawAuxiliaryInfo() const { return _drawAuxiliaryInfo; }
    void setDrawAuxiliaryInfo(qint64 code) override { _drawAuxiliaryInfo = code; }
    bool drawLabelOutlines() const { return _drawLabelOutlines; }
    void setDrawLabelOutlines(bool draw) override { _drawLabelOutlines = draw; }

    // Set by the document's linked text when it does not fit its pages or leaves one empty.
    bool textOverflow() const { return _textOverflow; }
    void setTextOverflow(bool overflow) override { _textOverflow = overflow; }
    bool textUnderflow() const { return _textUnderflow; }
    void setTextUnderflow(bool underflow) override { _textUnderflow = underflow; }

    // The printer's offset: each printed page shows the part of the
    // renderer's coordinates moved by it, so what is printed moves by minus it.
    QPointF printerCalibrationAdjustment() const { return _printerCalibrationAdjustment; }
    void setPrinterCalibrationAdjustment(const QPointF& offset) { _printerCalibrationAdjustment = offset; }

    int pageCount() const override;
    QRectF pageRect(int index) const override;
    // The page's layers from the bottom, each from its back graphic to its front one.
    void drawPage(int index, QPainter& painter, const QRectF& rect) override;

private:
    QRectF _frame;
    RBGraphicsStore _graphics;
    RBDocument* _printingDocument = nullptr;
    std::weak_ptr<const int> _printingDocumentToken;
    RBDocumentWindowDelegate* _contactServer = nullptr;
    qint64 _postnetBarcodeLocation = 0;
    qint64 _FIMType = 0;
    qint64 _drawAuxiliaryInfo = 0;
    bool _drawLabelOutlines = false;
    bool _textOverflow = false;
    bool _textUnderflow = false;
    QPointF _printerCalibrationAdjustment;
};

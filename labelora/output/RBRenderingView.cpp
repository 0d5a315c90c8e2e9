#include "labelora/output/RBRenderingView.h"

#include "labelora/model/RBDocument.h"
#include "labelora/model/RBGraphic.h"

#include "platform/graphics/GraphicsContext.h"

RBRenderingView::RBRenderingView(const QRectF& frame, const RBGraphicsStore& graphics)
    : _frame(frame)
    , _graphics(graphics)
{
}

RBRenderingView::~RBRenderingView()
{
    if (_printingDocument && !_printingDocumentToken.expired())
        _printingDocument->printingComplete();
}

void RBRenderingView::setPrintingDocument(RBDocument* document)
{
    _printingDocument = document;
    _printingDocumentToken = document ? document->printingDocumentToken() : std::weak_ptr<const int>();
}

int RBRenderingView::pageCount() const
{
    return int(_graphics.size());
}

QRectF RBRenderingView::pageRect(int index) const
{
    return _frame.translated(_printerCalibrationAdjustment);
}

void RBRenderingView::drawPage(int index, QPainter& painter, const QRectF& rect)
{
    if (index < 0 || index >= _graphics.size())
        return;
    platform::GraphicsContext context(painter, platform::GraphicsContext::Destination::Output);
    for (const RBLayer& layer : _graphics[index]) {
        for (qsizetype i = layer.size() - 1; i >= 0; --i) {
            RBGraphic& graphic = *layer[i];
            painter.save();
            painter.translate(-graphic.visiblePageOrigin());
            graphic.drawInView(nullptr, false);
            painter.restore();
        }
    }
}

#include "Organizer/Source/calendar-exchange/printing/LWPrintViewRenderer.h"

#include "Organizer/Source/calendar-exchange/printing/LWPrintableView.h"

LWPrintViewRenderer::LWPrintViewRenderer(LWPrintableView* view)
    : _view(view)
{
}

int LWPrintViewRenderer::pageCount() const
{
    return _view ? _view->pageCount() : 0;
}

QRectF LWPrintViewRenderer::pageRect(int) const
{
    return _view ? QRectF(QPointF(), _view->size()) : QRectF();
}

void LWPrintViewRenderer::drawPage(int index, QPainter& painter, const QRectF&)
{
    if (!_view)
        return;
    _view->beginPage(std::max(0, index));
    _view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

void LWPrintViewRenderer::endDocument()
{
    if (_view)
        _view->endDocument();
}

QString LWPrintViewRenderer::jobTitle() const
{
    return _view ? _view->printJobTitle() : QString();
}

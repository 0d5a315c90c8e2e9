#include "Organizer/Source/calendar-exchange/printing/LWPrintViewRenderer.h"

#include "Organizer/Source/calendar-exchange/printing/LWPrintableView.h"

#include <QPainter>
#include <QPicture>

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
    // The header, then each hosted view recorded on its own and played at its
    // place: rendered straight onto the page, its own clips would be offset
    // by its position twice.
    _view->render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
    for (QWidget* child : _view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden())
            continue;
        QPicture picture;
        child->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.save();
        painter.setClipRect(QRect(QPoint(), _view->size()));
        painter.translate(child->pos());
        // The picture counts in its own resolution; one unit stays one point.
        if (const QPaintDevice* device = painter.device()) {
            const double scale = double(picture.logicalDpiX()) / device->logicalDpiX();
            painter.scale(scale, double(picture.logicalDpiY()) / device->logicalDpiY());
        }
        painter.drawPicture(QPoint(), picture);
        painter.restore();
    }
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

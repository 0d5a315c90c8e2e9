/*
 * Shows a PDF as a column of pages inside a scroll area, painted by one inner widget as tall as
 * the whole document. Loading a document, changing the scale and resizing the view each end in a
 * relayout, which sizes that widget from the page sizes; the scroll area then moves it about.
 * Painting computes the same page frames again and renders just the pages that touch the exposed
 * area, keeping no images between paints. The scale is held twice, in the view and in the inner
 * widget, and the two must change together before a relayout.
 */
#include "platform/appkit/PDFView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>

namespace platform {

// The pages, laid out at the view's scale; only the pages in sight are rendered.
class PDFView::Pages : public QWidget {
public:
    explicit Pages(QWidget* parent)
        : QWidget(parent)
    {
        // Qt then leaves the background unpainted, so paintEvent must cover the whole exposed area
        // itself, which its first fill does.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Null while nothing is shown; the methods here treat that as a document of zero pages.
    std::unique_ptr<Poppler::Document> document;
    double scale = 1;

    // Loads the page from the document on each call. An index out of range or a page that fails to
    // load gives an empty size, which takes no height in the layout beyond its gap.
    QSizeF pointSize(int index) const
    {
        if (!document || index < 0 || index >= document->numPages())
            return {};
        const std::unique_ptr<Poppler::Page> page = document->page(index);
        return page ? page->pageSizeF() : QSizeF();
    }

    // Adds up the heights of the pages above, each rounded up to a whole pixel. With pages 800
    // points high at scale 1.5, page 0 starts at y 8 and page 1 at 8 + 1200 + 8 = 1216. Rounding
    // and gaps must match relayout, or the last pages would fall outside the widget.
    QRect pageFrame(int index) const
    {
        int y = pageGap;
        for (int i = 0; i < index; ++i)
            y += int(std::ceil(pointSize(i).height() * scale)) + pageGap;
        const QSizeF size = pointSize(index) * scale;
        const int width = int(std::ceil(size.width()));
        // Centres the page, but never closer to the left edge than the gap.
        return QRect(std::max(pageGap, (this->width() - width) / 2), y, width, int(std::ceil(size.height())));
    }

    void relayout()
    {
        int width = 0;
        int height = pageGap;
        const int count = document ? document->numPages() : 0;
        for (int i = 0; i < count; ++i) {
            const QSizeF size = pointSize(i) * scale;
            width = std::max(width, int(std::ceil(size.width())));
            height += int(std::ceil(size.height())) + pageGap;
        }
        // The parent is the viewport once the scroll area has taken the widget. Growing to at
        // least its size keeps the dark background over the whole view and gives pageFrame room to
        // centre: a 600 by 800 page at scale 1 in a 1000 by 700 viewport makes the widget 1000 by
        // 816.
        resize(std::max(width + 2 * pageGap, parentWidget() ? parentWidget()->width() : 0),
            std::max(height, parentWidget() ? parentWidget()->height() : 0));
        // A resize to the same size repaints nothing, yet the document or scale may have changed.
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().dark());
        const int count = document ? document->numPages() : 0;
        // A point is 1/72 inch, so 72 dpi gives one pixel a point; scale 1.5 on a screen of ratio
        // 2 renders at 216 dpi.
        const double dpi = 72 * scale * devicePixelRatioF();
        for (int i = 0; i < count; ++i) {
            const QRect frame = pageFrame(i);
            if (!frame.intersects(event->rect()))
                continue;
            const std::unique_ptr<Poppler::Page> page = document->page(i);
            QImage image = page ? page->renderToImage(dpi, dpi) : QImage();
            // A page that cannot be rendered still shows as a blank white sheet.
            painter.fillRect(frame, Qt::white);
            if (!image.isNull()) {
                // Makes the painter draw the image at its logical size; without it a ratio of 2
                // would draw the page twice too large.
                image.setDevicePixelRatio(devicePixelRatioF());
                painter.drawImage(frame.topLeft(), image);
            }
        }
    }
};

PDFView::PDFView(QWidget* parent)
    : QScrollArea(parent)
    , _pages(new Pages(this))
{
    setWidget(_pages);
    // The widget's size comes from relayout, so the scroll area must not impose its own.
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

PDFView::~PDFView() = default;

bool PDFView::setDocumentData(const QByteArray& data)
{
    // The old document goes before the new data is tried, so a failed load leaves the view empty,
    // and the relayout below runs in either case.
    _pages->document.reset();
    bool readable = data.isEmpty();
    if (!data.isEmpty()) {
        std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(data);
        // A document still locked by a password counts as unreadable.
        if (document && !document->isLocked()) {
            document->setRenderHint(Poppler::Document::Antialiasing);
            document->setRenderHint(Poppler::Document::TextAntialiasing);
            _pages->document = std::move(document);
            readable = true;
        }
    }
    _pages->relayout();
    return readable;
}

bool PDFView::hasDocument() const
{
    return _pages->document != nullptr;
}

int PDFView::pageCount() const
{
    return _pages->document ? _pages->document->numPages() : 0;
}

QSizeF PDFView::pageSize(int index) const
{
    return _pages->pointSize(index);
}

void PDFView::setScaleFactor(double factor)
{
    // NaN would pass through the clamp, since its comparisons all fail. Infinity is ignored too,
    // not clamped.
    if (!std::isfinite(factor))
        return;
    factor = std::clamp(factor, minimumScaleFactor, maximumScaleFactor);
    // Compared after clamping, so asking for 20 when already at 10 neither lays out nor signals.
    if (factor == _scaleFactor)
        return;
    _scaleFactor = factor;
    _pages->scale = factor;
    _pages->relayout();
    // Sent last, so that listeners find the new scale and page layout in place.
    emit scaleFactorChanged(factor);
}

void PDFView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The minimum size and the centring depend on the viewport, which has just changed.
    _pages->relayout();
}

QWidget* PDFView::documentView() const
{
    return _pages;
}

QRect PDFView::documentVisibleRect() const
{
    const QRect sight(
        QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), viewport()->size());
    return sight.intersected(QRect(QPoint(), _pages->size()));
}

// Each axis moves on its own. For a rectangle larger than the view, the smaller of the two
// distances wins, so its left or top edge stays in sight: with 0 to 99 visible and a rectangle
// from 50 to 249, the view moves by 50, not 150. The scroll bars clamp the result to their range.
void PDFView::scrollRectToVisible(const QRect& rect)
{
    const QRect sight = documentVisibleRect();
    int x = horizontalScrollBar()->value();
    int y = verticalScrollBar()->value();
    if (rect.left() < sight.left())
        x = rect.left();
    else if (rect.right() > sight.right())
        x += std::min(rect.right() - sight.right(), rect.left() - sight.left());
    if (rect.top() < sight.top())
        y = rect.top();
    else if (rect.bottom() > sight.bottom())
        y += std::min(rect.bottom() - sight.bottom(), rect.top() - sight.top());
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

} // namespace platform

// Page layout and zoom of the design editor: the page sheet view sized to the
// room and the zoomed pages, one canvas per page stacked from the top down,
// and zooming that keeps the middle of the view in place.
#include "labelora/canvas/RBEditController.h"

#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/RBRulerView.h"
#include "labelora/inspector/RBPageView.h"
#include "labelora/inspector/RBZoomScrollView.h"
#include "labelora/model/RBDocument.h"

#include "platform/appkit/PrintInfo.h"
#include "platform/appkit/RulerView.h"
#include "platform/appkit/YUpFrames.h"

#include <QScrollBar>
#include <QStyle>

#include <array>
#include <cmath>

namespace {

// Whole points, toward zero.
int whole(double value)
{
    return int(std::trunc(value));
}

// The page gap and the room around the pages at the zoom.
constexpr double PageGap = 7.0;

} // namespace

QSizeF RBEditController::paperSize() const
{
    // Without a document the paper of the shared print settings stands in, so layout has a size to
    // work with.
    if (const RBDocument* doc = document())
        return doc->editableDocumentSize();
    return platform::PrintInfo::sharedPrintInfo()->paperSize();
}

double RBEditController::roomWidth() const
{
    // The scroll bar's extent is taken off whether or not the bar is showing, so the room does not
    // change as it comes and goes. A main view 800 wide with a bar of 16 and a ruler of 20 leaves
    // 800 - 16 - 2 - 20 = 762.
    const double scroller = _scrollView->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const double ruler = rulersAreVisible() ? _scrollView->verticalRulerView()->ruleThickness() : 0;
    return _mainView->width() - scroller - 2 - ruler;
}

double RBEditController::roomHeight() const
{
    const double scroller = _scrollView->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    double ruler = 0;
    if (rulersAreVisible()) {
        const platform::RulerView* horizontal = _scrollView->horizontalRulerView();
        // The horizontal ruler also reserves a strip for its markers, which takes height from the
        // pages.
        ruler = horizontal->ruleThickness() + horizontal->reservedThicknessForMarkers();
    }
    return _mainView->height() - scroller - 2 - ruler;
}

qint64 RBEditController::pageCount() const
{
    // At least one page, so that contentHeight counts no negative gap while there are no canvases.
    return std::max<qint64>(1, _graphicViews.size());
}

// Every page of the design stacked with a gap between two, and the margin of
// one page above and below them.
double RBEditController::contentHeight(int pageHeight, double zoom) const
{
    // The page height comes in already zoomed, while margins and gaps are zoomed here. Two pages
    // 200 high at zoom 2 need 400 + 28 + 14 = 442.
    const double pages = double(pageCount());
    return pages * pageHeight + 14 * zoom + PageGap * (pages - 1) * zoom;
}

QRectF RBEditController::visibleRect() const
{
    const QWidget* viewport = _scrollView->viewport();
    return QRectF(_scrollView->horizontalScrollBar()->value(), _scrollView->verticalScrollBar()->value(),
        viewport->width(), viewport->height());
}

void RBEditController::scrollPageViewTo(const QPointF& point)
{
    // The scroll bars limit the value to their range, so points beyond the edges, even negative
    // ones, need no check here.
    _scrollView->horizontalScrollBar()->setValue(whole(point.x()));
    _scrollView->verticalScrollBar()->setValue(whole(point.y()));
}

void RBEditController::updateView()
{
    updateViewForPaperSize(paperSize(), numberOfSubpages());
}

// Lays everything out for a new paper size and returns to the top left corner, whereas
// scrollerFrameChanged leaves the scroll position alone.
void RBEditController::updateViewForPaperSize(const QSizeF& size, qint64 numSubpages)
{
    const double z = zoomFactor();
    const int w = whole(size.width() * z);
    const int h = whole(size.height() * z);
    // The page view fills the room at least and grows past it for large pages: paper 612 wide at
    // zoom 1.5 is 918, with margins 932, and wins over a room of 800.
    const double width = std::max(roomWidth(), double(w + 14));
    const double height = std::max(roomHeight(), contentHeight(h, z));
    // The page size has to be set before the layout call below, which asks the page view for the
    // first page's rectangle and does not set the size itself.
    _pageView->setPageSize(QSizeF(w, h), pageCount(), 1);
    _pageView->resize(whole(width), whole(height));
    scrollPageViewTo(QPointF(0, 0));
    _pageView->update();
    scrollerFrameChangedForPaperSize(size, numSubpages);
}

void RBEditController::scrollerFrameChanged()
{
    scrollerFrameChangedForPaperSize(paperSize(), numberOfSubpages());
}

void RBEditController::scrollerFrameChangedForPaperSize(const QSizeF& size, qint64 numSubpages)
{
    const double z = zoomFactor();
    const int w = whole(size.width() * z);
    const int h = whole(size.height() * z);
    const double width = std::max(double(w + 14), roomWidth());
    const double height = std::max(contentHeight(h, z), roomHeight());
    _pageView->resize(whole(width), whole(height));
    _pageView->update();

    const double gap = PageGap * z;
    _pageView->setPageGap(gap);
    // The gap and the view's size are set before this query, since every canvas and both rulers
    // are placed from this rectangle.
    const QRectF first = _pageView->pageRectForPageNum(0, gap);
    if (rulersAreVisible()) {
        // The zero of both rulers is the top left corner of the first page;
        // the vertical ruler counts upwards from the bottom of the page view.
        const QRectF firstYUp = platform::yUpFromFrame(first, _pageView->height());
        _scrollView->horizontalRulerView()->setOriginOffset(first.x());
        _scrollView->verticalRulerView()->setOriginOffset(firstYUp.y() + firstYUp.height() - 1);
        setRulersZoomFactor(z);
    }
    const qint64 count = _graphicViews.size();
    for (qint64 i = 0; i < count; ++i) {
        RBGraphicView* view = _graphicViews[i];
        // A single canvas covers the whole page view, margins included, so its page rectangle
        // keeps the offset of the first page.
        if (count == 1) {
            view->setGeometry(0, 0, _pageView->width(), _pageView->height());
            view->setVisiblePageRect(first);
        } else {
            // Each page one page height and one gap below the one before; the
            // canvas is as tall as its page.
            view->setGeometry(0, whole(first.y() + i * (h + gap)), _pageView->width(), whole(first.height()));
            // Here the canvas begins at the top of its own page, so the vertical offset is zero
            // and only the side margin remains.
            view->setVisiblePageRect(QRectF(first.x(), 0, first.width(), first.height()));
        }
        view->setNumSubpages(numSubpages, 1);
    }
}

void RBEditController::setZoomFactor(double zoom)
{
    // Size and visible part are taken before anything is resized; the scroll position at the end
    // is worked out from them.
    const QSizeF oldSize = _pageView->size();
    const QRectF visible = visibleRect();

    // An unchanged zoom skips the canvases and graphics, but layout, zoom display and scroll
    // position are still brought up to date.
    if (zoom != _canvasZoomFactor) {
        for (RBGraphicView* view : std::as_const(_graphicViews)) {
            // Dividing by the old zoom gives the unzoomed size: a canvas 300 wide at 1.5 is 200
            // unzoomed and becomes 400 at zoom 2.
            const QSizeF unzoomed = QSizeF(view->size()) / _canvasZoomFactor;
            view->resize(whole(zoom * unzoomed.width()), whole(zoom * unzoomed.height()));
            view->update();
            setZoomOfGraphics(view, zoom);
        }
        // Stored only after the loop, whose division needs the old factor for every canvas.
        _canvasZoomFactor = zoom;
    }

    const QSizeF paper = paperSize();
    _pageView->setPageSize(QSizeF(whole(zoom * paper.width()), whole(zoom * paper.height())), pageCount(), 1);
    scrollerFrameChanged();
    _scrollView->setZoomPercent(whole(zoom * 100));

    const QSizeF newSize = _pageView->size();
    // An empty old size has no middle to keep and would divide by zero.
    if (oldSize.width() > 0 && oldSize.height() > 0) {
        // The middle keeps its share of the width. With 200 visible from 300 in a view 1000 wide
        // the middle is 400; at a width of 2000 it moves to 800, so scrolling goes to 700.
        const double x
            = (visible.x() + visible.width() / 2) / oldSize.width() * newSize.width() - visible.width() / 2;
        const double y = (visible.y() + visible.height() / 2) / oldSize.height() * newSize.height()
            - visible.height() / 2;
        scrollPageViewTo(QPointF(x, y));
    }
    if (RBEditorDrawer* drawer = drawerAtIndex(RBEditorDrawer::TextDrawer))
        drawer->setZoomFactor(zoom);
}

void RBEditController::setZoomOfGraphics(RBGraphicView* view, double zoom)
{
    if (const RBPage* page = view->graphics())
        for (const RBLayer& layer : *page)
            for (const RBGraphicRef& graphic : layer)
                graphic->setZoomFactor(zoom);
}

void RBEditController::setRulersZoomFactor(double zoom)
{
    for (platform::RulerView* ruler :
        { _scrollView->horizontalRulerView(), _scrollView->verticalRulerView() })
        if (auto* rbRuler = dynamic_cast<RBRulerView*>(ruler))
            rbRuler->setZoomFactor(zoom);
}

void RBEditController::setupForMultitextDocument()
{
    const RBDocument* doc = document();
    // Works only from the state with a single canvas, so a second call after the canvases are made
    // does nothing.
    if (!doc || doc->numPages() < 2 || _graphicViews.size() != 1)
        return;
    const QRectF first = _pageView->pageRectForPageNum(0, PageGap);
    const double pageHeight = paperSize().height();
    for (qint64 i = 1; i < doc->numPages(); ++i) {
        // A first placement without zoom; scrollerFrameChangedForPaperSize sets the final geometry
        // from the page's index.
        RBGraphicView* view = makeGraphicView(first.translated(0, i * (pageHeight + PageGap)), i);
        // setZoomFactor passes over graphics when the zoom does not change, so those of a new
        // canvas get the current zoom here.
        setZoomOfGraphics(view, _canvasZoomFactor);
        // The position in the list is the page number, which the layout relies on when it stacks
        // the canvases.
        _graphicViews.insert(i, view);
    }
}

QRectF RBEditController::topPageRect() const
{
    return _pageView->pageRectForPageNum(0, PageGap * zoomFactor());
}

double RBEditController::zoomPopupSliderValue(qint64 item)
{
    static constexpr std::array<double, 14> values { 2.3, 3.22, 4.37, 5.09, 6.0, 6.8, 7.3, 7.93, 8.328, 8.828,
        9.143, 9.538, 9.7865, 10.0 };
    // These are positions of the zoom slider, not zoom factors: item 4 gives 6.0. An item outside
    // the table gives 0, which zoomPopupAction takes as nothing to do.
    return item >= 0 && item < qint64(values.size()) ? values[item] : 0.0;
}

void RBEditController::zoomPopupAction(qint64 item)
{
    const double value = zoomPopupSliderValue(item);
    if (value > 0 && _windowController)
        _windowController->setZoomSliderValue(value);
}

/*
 * Joins a document window's design to the page sheet that shows its print preview. showPageInView
 * moves the scroll view and button bar from a hidden holder widget into the preview area and
 * builds a renderer if there is none; hidePage reverses this. updateViewWithNewRenderingView
 * copies the design's settings into the renderer, and sizePageView then derives the sheet's size
 * from paper, zoom and page count. Painting comes back through renderGraphicsInRect, which hands
 * the renderer one page at a time in unzoomed coordinates. The window is not owned, so it is
 * reached through windowController(), which gives null once a guarded window has gone.
 */
#include "labelora/output/RBCreateController.h"

#include "labelora/canvas/RBTextEditorView.h"
#include "labelora/inspector/RBPageView.h"
#include "labelora/model/RBDocument.h"
#include "labelora/output/RBContactServer.h"
#include "labelora/output/RBPreferenceNotifications.h"
#include "labelora/output/RBPreviewLabelSlots.h"
#include "labelora/output/RBRenderingView.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/PrintInfo.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/GraphicsContext.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Measured in page sheet coordinates and not multiplied by the zoom. Sizing, drawing and
// pagesInRect must use the same gap, or pages would be looked for where they are not drawn.
constexpr double pageGap = 7;

// Keeps the page's scroll view and the button bar laid out in the preview area.
class PreviewAreaLayout : public QObject {
public:
    // The area is the QObject parent, so this filter is deleted together with it.
    PreviewAreaLayout(QWidget* area, QWidget* scroll, QWidget* bar, std::function<void()> resized)
        : QObject(area)
        , _scroll(scroll)
        , _bar(bar)
        , _resized(std::move(resized))
    {
        area->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            const auto* area = static_cast<QWidget*>(watched);
            const int barHeight = RBCreateController::buttonBarHeight;
            // A view that has gone back to the holder or into another area is left alone. An area
            // 534 high gives the scroll view 500 and the bar the bottom 34; an area lower than the
            // bar gives the scroll view height 0.
            if (_scroll && _scroll->parent() == area)
                _scroll->setGeometry(0, 0, area->width(), std::max(0, area->height() - barHeight));
            if (_bar && _bar->parent() == area)
                _bar->setGeometry(0, area->height() - barHeight, area->width(), barHeight);
            // Runs after the scroll view has its new geometry, because sizePageView reads the
            // viewport's size.
            _resized();
        }
        // The event is only watched, so the area still handles it itself.
        return false;
    }

private:
    QPointer<QWidget> _scroll;
    QPointer<QWidget> _bar;
    std::function<void()> _resized;
};

} // namespace

RBCreateController::RBCreateController()
    : _hiddenViews(std::make_unique<QWidget>())
{
    _scrollView = new RBZoomScrollView(_hiddenViews.get());
    _pageView = new RBPageView;
    _pageView->setPageGap(pageGap);
    _pageView->setDrawRectHandler(
        [this](QPainter& painter, const QRectF& rect) { renderGraphicsInRect(painter, rect); });
    // The scroll view takes ownership of the page view. With widgetResizable off, the page view
    // keeps the size that sizePageView gives it.
    _scrollView->setWidget(_pageView);
    _scrollView->setWidgetResizable(false);
    _scrollView->setAlignment(Qt::AlignCenter);
    _scrollView->setFrameShape(QFrame::NoFrame);
    _scrollView->setBackgroundRole(QPalette::Mid);
    _scrollView->setZoomPopupAction([this](qint64 index) { zoomPopupAction(index); });
    _scrollView->hide();
    makeButtonBar();
    _buttonBar->hide();

    // Named as the sender below, so that a click in another controller's page view is not taken
    // for one in this preview.
    const RBPageView* page = _pageView.data();
    _observer.observe(RBPageViewMouseDown, page, [this](const platform::Notification& notification) {
        mouseDownInPageView(platform::pointFromString(
            notification.userInfo.value(QStringLiteral("MouseLocation")).toString()));
    });
    _observer.observe(RBRefreshRenderingViewNotification, nullptr,
        [this](const platform::Notification&) { refreshRenderingView(); });
    _observer.observe(RBMePersonChangedNotification, nullptr, [this](const platform::Notification&) {
        const WindowController* controller = windowController();
        const RBContactServer* server = contactServer();
        if (controller && server && server->mode() == 1)
            updateViewWithNewRenderingView(false);
    });
    updateTrackingRects();
}

RBCreateController::~RBCreateController()
{
    // Observers stop first, so that no notification calls into a controller that is being taken
    // apart.
    _observer.stopObserving();
    _editedTextObserver.stopObserving();
    // Views still in a preview area, and sheets shown on the window, go with
    // the controller: their actions call it.
    for (QWidget* view : std::initializer_list<QWidget*> { _scrollView.data(), _buttonBar.data(),
             _numLabelsPanel.data(), _envelopeSheet.data(), _activityContentsSheet.data(),
             _activityFormatSheet.data(), _fontPanel.data() })
        if (view)
            view->setParent(_hiddenViews.get());
    if (_textEditor)
        _textEditor->deleteLater();
}

RBPageView* RBCreateController::pageView() const
{
    return _pageView;
}

RBZoomScrollView* RBCreateController::scrollView() const
{
    return _scrollView.data();
}

QWidget* RBCreateController::buttonBar() const
{
    return _buttonBar.data();
}

void RBCreateController::showPageInView(QWidget* view, const QRectF& frame)
{
    if (!_scrollView || !view)
        return;
    // Qt hides a widget when its parent changes, hence the show() below. The frame holds until the
    // area's next resize, when PreviewAreaLayout sets the geometry instead.
    _scrollView->setParent(view);
    _scrollView->setGeometry(frame.toRect());
    _scrollView->show();
    addQUOMLabelControls(view);
    if (_areaLayout.data() == nullptr || _areaLayout->parent() != view)
        _areaLayout
            = new PreviewAreaLayout(view, _scrollView.data(), _buttonBar.data(), [this] { sizePageView(); });
    // A renderer that is already there is kept with its scroll position. After hidePage there is
    // none, so the next showing builds one.
    if (!_renderingView)
        updateViewWithNewRenderingView(true);
}

void RBCreateController::hidePage()
{
    // Closing the editor writes the edited text back, so it comes before the renderer is dropped.
    closeTextEditor();
    removeTextPopupButton();
    _renderingView.reset();
    for (QWidget* view : { static_cast<QWidget*>(_scrollView.data()), _buttonBar.data() }) {
        if (!view)
            continue;
        view->hide();
        view->setParent(_hiddenViews.get());
    }
}

void RBCreateController::setWindowController(WindowController* controller)
{
    _windowController = controller;
    auto* server = dynamic_cast<RBContactServer*>(controller);
    // Only a contact server has a lifetime token. For another kind of window the pointer is used
    // as given, so the caller must keep that window alive or set a new one.
    _windowControllerIsGuarded = server != nullptr;
    _windowControllerToken = server ? server->lifetimeToken() : std::weak_ptr<const int>();
    setupRepeatPopupButton();
}

RBCreateController::WindowController* RBCreateController::windowController() const
{
    // An empty weak_ptr also counts as expired, so the flag is needed to tell a window that never
    // had a token from one that is gone.
    if (_windowControllerIsGuarded && _windowControllerToken.expired())
        return nullptr;
    return _windowController;
}

RBContactServer* RBCreateController::contactServer() const
{
    // The cast works on the checked pointer, since dynamic_cast on a destroyed window is
    // undefined. A null window gives a null server.
    return dynamic_cast<RBContactServer*>(windowController());
}

RBDocument* RBCreateController::document() const
{
    const WindowController* controller = windowController();
    return controller ? controller->document() : nullptr;
}

qint64 RBCreateController::copiesPerRecord() const
{
    const RBContactServer* server = contactServer();
    // The repeat count can be 0, which setupRepeatPopupButton shows as a full sheet; here it
    // counts as one copy.
    return std::max<qint64>(1, server ? server->labelRepeatCount() : 1);
}

void RBCreateController::updateLabelSettings()
{
    const RBDocument* design = document();
    if (!design)
        return;
    _dimensionType = design->dimensionType();
    // For other dimension types the rows, columns and start label keep their earlier values.
    if (_dimensionType != 1 && _dimensionType != 2)
        return;
    const QVariantMap& info = design->dimensionInfo();
    _labelRows = std::max<qint64>(0, info.value(QStringLiteral("numRows")).toLongLong());
    _labelColumns = std::max<qint64>(0, info.value(QStringLiteral("numColumns")).toLongLong());
    // A start label below 1 would skip records.
    _startLabel = std::max<qint64>(1, info.value(QStringLiteral("startLabel")).toLongLong());
    // setText does not emit textEdited, so filling the fields here does not start the typing
    // timer.
    const auto [row, column] = RBPreviewLabelSlots::rowColumnForStartLabel(_startLabel, _labelColumns);
    if (_startRowField)
        _startRowField->setText(QString::number(row));
    if (_startColumnField)
        _startColumnField->setText(QString::number(column));
}

double RBCreateController::zoom() const
{
    const WindowController* controller = windowController();
    const double factor = controller ? controller->zoomFactor() : 1;
    // A zero, negative, infinite or NaN factor becomes 1. Callers divide by the result without a
    // check of their own.
    return std::isfinite(factor) && factor > 0 ? factor : 1;
}

QSizeF RBCreateController::paperSize() const
{
    const WindowController* controller = windowController();
    if (RBDocument* document = controller ? controller->document() : nullptr)
        return document->documentSize();
    return platform::PrintInfo::sharedPrintInfo()->paperSize();
}

qint64 RBCreateController::numberOfPages() const
{
    return _renderingView ? _renderingView->numberOfPages() : 1;
}

// The factor given here only sets the percentage shown. The page size comes from zoom(), so the
// window must already hold the new zoom when this is called.
void RBCreateController::setZoomFactor(double factor)
{
    if (!_scrollView)
        return;
    updateLabelSettings();
    const QSizeF before = _pageView->size();
    const QRect visible(
        QPoint(_scrollView->horizontalScrollBar()->value(), _scrollView->verticalScrollBar()->value()),
        _scrollView->viewport()->size());
    sizePageView();
    const QSizeF after = _pageView->size();
    // The point at the centre stays at the centre.
    if (before.width() > 0 && before.height() > 0) {
        // The centre is taken as a share of the old size and applied to the new one. With a 400
        // wide viewport scrolled to 300 on a 1000 wide page view, the centre is 500; at 2000 wide
        // it becomes 1000, so the scroll value is 800.
        const double x
            = (visible.x() + visible.width() / 2.0) / before.width() * after.width() - visible.width() / 2.0;
        const double y = (visible.y() + visible.height() / 2.0) / before.height() * after.height()
            - visible.height() / 2.0;
        _scrollView->horizontalScrollBar()->setValue(int(std::lround(x)));
        _scrollView->verticalScrollBar()->setValue(int(std::lround(y)));
    }
    _scrollView->setZoomPercent(qint64(factor * 100));
    if (_textEditor) {
        _textEditor->setScale(zoom());
        // The editor scales itself, so its origin is in unzoomed units and the first page's zoomed
        // corner is divided by the zoom.
        _textEditor->setFrameOrigin(
            _textEditorOffset + _pageView->pageRectForPageNum(0, pageGap).topLeft() / zoom());
    }
    updateTrackingRects();
}

void RBCreateController::zoomPopupAction(qint64 index)
{
    static constexpr double sliderValues[] { 2.3, 3.22, 4.37, 5.09, 6.0, 6.8, 7.3, 7.93, 8.328, 8.828, 9.143,
        9.537, 9.786, 10.0 };
    WindowController* controller = windowController();
    // The array holds slider values, not zoom factors, and its order must match the pop-up's
    // items. Index 4 sends 6.0; an index of -1 or 14 sends nothing.
    if (controller && index >= 0 && index < qint64(std::size(sliderValues)))
        controller->setZoomSliderValue(sliderValues[index]);
}

void RBCreateController::updateViewWithNewRenderingView(bool makeNew)
{
    WindowController* controller = windowController();
    RBDocument* document = controller ? controller->document() : nullptr;
    if (!document || !_scrollView)
        return;
    // Pending text goes back into the design before the renderer is replaced or reads its settings
    // again.
    closeTextEditor();
    updateLabelSettings();
    if (makeNew || !_renderingView) {
        _renderingView
            = std::make_unique<RBRenderingView>(QRectF(QPointF(), paperSize()), document->graphicsArray());
        // Drawing stays off except while renderGraphicsInRect runs its page loop.
        _renderingView->setDrawingEnabled(false);
        _renderingView->removeMultiplierArrays();
    }
    _renderingView->setDrawLabelOutlines(_drawLabelOutlinesInRenderingView);
    _renderingView->setContactServer(dynamic_cast<RBDocumentWindowDelegate*>(controller));
    _renderingView->updateLabelSettings();
    _renderingView->setPostnetBarcodeLocation(document->postnetBarcodeLocation());
    _renderingView->setFIMType(document->FIMType());
    _renderingView->setDrawAuxiliaryInfo(document->drawAuxiliaryInfo());
    // The multipliers are dropped and cached again only after the settings above are in place, so
    // that none from earlier settings remain. sizePageView follows because the page count comes
    // from the renderer.
    _renderingView->removeMultiplierArrays();
    _renderingView->cacheTextMultipliers();
    sizePageView();
    if (makeNew) {
        _scrollView->horizontalScrollBar()->setValue(0);
        _scrollView->verticalScrollBar()->setValue(0);
    }
    updateTrackingRects();
}

void RBCreateController::sizePageView()
{
    if (!_scrollView)
        return;
    const QSizeF paper = paperSize();
    const double z = zoom();
    // Page sides are cut to whole units: 612 by 792 at zoom 1.1 gives 673 by 871, not 673.2 by
    // 871.2.
    _pageView->setPageSize(
        QSizeF(std::trunc(z * paper.width()), std::trunc(z * paper.height())), numberOfPages(), 1);
    const QSizeF needed = _pageView->sizeForPages(pageGap);
    const QSize room = _scrollView->viewport()->size();
    // The page view is never smaller than the viewport, so it fills the room around a small page.
    _pageView->resize(std::max(int(std::ceil(needed.width())), room.width()),
        std::max(int(std::ceil(needed.height())), room.height()));
    _pageView->update();
    if (_textEditor)
        _textEditor->setFrameOrigin(
            _textEditorOffset + _pageView->pageRectForPageNum(0, pageGap).topLeft() / z);
    updateTrackingRects();
}

// Pages repeat at a fixed step of page height plus gap. With the first page at 10, height 793 and
// so a step of 800, a rectangle from 900 to 1700 gives floor(890/800) = 1 and floor(1690/800) = 2.
// A rectangle that lies only in a gap still gives the page above it.
std::pair<qint64, qint64> RBCreateController::pagesInRect(const QRectF& rect) const
{
    const qint64 n = numberOfPages();
    const QRectF first = _pageView->pageRectForPageNum(0, pageGap);
    const double step = first.height() + pageGap;
    // An empty page sheet has no pages to draw.
    if (!(first.height() > 0) || !(step > 0) || rect.isEmpty())
        return { -1, -1 };
    // floor, not truncation: a rectangle wholly above the first page must give -1, where
    // truncation would give page 0.
    const qint64 top = qint64(std::floor((rect.top() - first.top()) / step));
    const qint64 bottom = qint64(std::floor((rect.bottom() - first.top()) / step));
    if (bottom < 0 || top > n - 1)
        return { -1, -1 };
    return { std::max<qint64>(0, top), std::min(n - 1, bottom) };
}

void RBCreateController::renderGraphicsInRect(QPainter& painter, const QRectF& rect)
{
    if (!_renderingView)
        return;
    const auto [first, last] = pagesInRect(rect);
    if (first < 0)
        return;
    const double z = zoom();
    _renderingView->setDrawingEnabled(true);
    for (qint64 page = first; page <= last; ++page) {
        const QRectF sheet = _pageView->pageRectForPageNum(page, pageGap);
        const QRectF visible = rect.intersected(sheet);
        // Drops a page of which the rectangle touches only the gap below it.
        if (visible.isEmpty())
            continue;
        painter.save();
        // Set before the translation and scaling, because the clip is in page sheet coordinates.
        painter.setClipRect(visible);
        painter.translate(sheet.topLeft());
        painter.scale(z, z);
        {
            // The block ends the context before the painter's state is restored.
            platform::GraphicsContext context(painter, platform::GraphicsContext::Destination::Screen);
            _renderingView->setPageNum(page);
            // The renderer works in unzoomed page units. At zoom 2, with the sheet at (10, 10), a
            // visible part at (110, 210) sized 200 by 100 is passed as (50, 100) sized 100 by 50.
            _renderingView->drawRect(QRectF((visible.topLeft() - sheet.topLeft()) / z, visible.size() / z));
        }
        painter.restore();
    }
    _renderingView->setDrawingEnabled(false);
}

void RBCreateController::updatePageCountText(QLabel* field) const
{
    if (!field)
        return;
    const qint64 pages = numberOfPages();
    const QString table = QStringLiteral("Miscellaneous");
    // The number goes in after the lookup, since the table's key contains the literal %d.
    field->setText(pages == 1 ? platform::localizedString(QStringLiteral("1 page"), table)
                              : platform::localizedString(QStringLiteral("%d pages"), table)
                                    .replace(QStringLiteral("%d"), QString::number(pages)));
}

void RBCreateController::refreshRenderingView()
{
    if (!_pageView)
        return;
    sizePageView();
    _pageView->update();
}

void RBCreateController::setTextOverflow(bool overflow)
{
    if (_renderingView)
        _renderingView->setTextOverflow(overflow);
}

void RBCreateController::setTextUnderflow(bool underflow)
{
    if (_renderingView)
        _renderingView->setTextUnderflow(underflow);
}

void RBCreateController::saveState(double zoomSliderValue)
{
    if (!_scrollView)
        return;
    _savedSliderValue = zoomSliderValue;
    _savedFirstResponder = QApplication::focusWidget();
    _savedScroll
        = QPoint(_scrollView->horizontalScrollBar()->value(), _scrollView->verticalScrollBar()->value());
}

void RBCreateController::restoreState()
{
    // The slider goes first: a zoom change that reaches setZoomFactor moves the scroll bars, so
    // the saved position has to be set after it.
    if (WindowController* controller = windowController())
        controller->setZoomSliderValue(_savedSliderValue);
    if (_savedFirstResponder)
        _savedFirstResponder->setFocus(Qt::OtherFocusReason);
    if (!_scrollView)
        return;
    _scrollView->horizontalScrollBar()->setValue(_savedScroll.x());
    _scrollView->verticalScrollBar()->setValue(_savedScroll.y());
}

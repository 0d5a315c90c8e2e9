#include "labelora/output/RBCreateController.h"

#include "labelora/inspector/RBPageView.h"
#include "labelora/model/RBDocument.h"
#include "labelora/output/RBContactServer.h"
#include "labelora/output/RBRenderingView.h"
#include "platform/appkit/PrintInfo.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/GraphicsContext.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr double pageGap = 7;

// The strip along the bottom of the preview that holds its buttons.
class PreviewButtonBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor(236, 236, 236));
        gradient.setColorAt(1, QColor(212, 212, 212));
        painter.fillRect(rect(), gradient);
        painter.setPen(QColor(170, 170, 170));
        painter.drawLine(0, 0, width(), 0);
    }
};

// Keeps the page's scroll view and the button bar laid out in the preview area.
class PreviewAreaLayout : public QObject {
public:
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
            if (_scroll && _scroll->parent() == area)
                _scroll->setGeometry(0, 0, area->width(), std::max(0, area->height() - barHeight));
            if (_bar && _bar->parent() == area)
                _bar->setGeometry(0, area->height() - barHeight, area->width(), barHeight);
            _resized();
        }
        return false;
    }

private:
    QPointer<QWidget> _scroll;
    QPointer<QWidget> _bar;
    std::function<void()> _resized;
};

} // namespace

RBCreateController::RBCreateController()
    : _scrollView(std::make_unique<QScrollArea>())
    , _buttonBar(std::make_unique<PreviewButtonBar>())
{
    _pageView = new RBPageView;
    _pageView->setPageGap(pageGap);
    _pageView->setDrawRectHandler([this](QPainter& painter, const QRectF& rect) { renderGraphicsInRect(painter, rect); });
    _scrollView->setWidget(_pageView);
    _scrollView->setWidgetResizable(false);
    _scrollView->setAlignment(Qt::AlignCenter);
    _scrollView->setFrameShape(QFrame::NoFrame);
    _scrollView->setBackgroundRole(QPalette::Mid);
}

RBCreateController::~RBCreateController() = default;

RBPageView* RBCreateController::pageView() const
{
    return _pageView;
}

QScrollArea* RBCreateController::scrollView() const
{
    return _scrollView.get();
}

void RBCreateController::showPageInView(QWidget* view, const QRectF& frame)
{
    _scrollView->setParent(view);
    _scrollView->setGeometry(frame.toRect());
    _scrollView->show();
    addQUOMLabelControls(view);
    if (_areaLayout.data() == nullptr || _areaLayout->parent() != view)
        _areaLayout
            = new PreviewAreaLayout(view, _scrollView.get(), _buttonBar.get(), [this] { sizePageView(); });
    if (!_renderingView)
        updateViewWithNewRenderingView(true);
}

void RBCreateController::addQUOMLabelControls(QWidget* view)
{
    _buttonBar->setParent(view);
    _buttonBar->setGeometry(0, view->height() - buttonBarHeight, view->width(), buttonBarHeight);
    _buttonBar->show();
}

void RBCreateController::hidePage()
{
    closeTextEditor();
    _renderingView.reset();
    _scrollView->hide();
    _scrollView->setParent(nullptr);
    _buttonBar->hide();
    _buttonBar->setParent(nullptr);
}

void RBCreateController::setWindowController(WindowController* controller)
{
    _windowController = controller;
    auto* server = dynamic_cast<RBContactServer*>(controller);
    _windowControllerIsGuarded = server != nullptr;
    _windowControllerToken = server ? server->lifetimeToken() : std::weak_ptr<const int>();
}

RBCreateController::WindowController* RBCreateController::windowController() const
{
    if (_windowControllerIsGuarded && _windowControllerToken.expired())
        return nullptr;
    return _windowController;
}

double RBCreateController::zoom() const
{
    const WindowController* controller = windowController();
    const double factor = controller ? controller->zoomFactor() : 1;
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

void RBCreateController::setZoomFactor(double factor)
{
    const QSizeF before = _pageView->size();
    const QRect visible(QPoint(_scrollView->horizontalScrollBar()->value(), _scrollView->verticalScrollBar()->value()),
        _scrollView->viewport()->size());
    sizePageView();
    const QSizeF after = _pageView->size();
    // The point at the centre stays at the centre.
    if (before.width() > 0 && before.height() > 0) {
        const double x = (visible.x() + visible.width() / 2.0) / before.width() * after.width() - visible.width() / 2.0;
        const double y
            = (visible.y() + visible.height() / 2.0) / before.height() * after.height() - visible.height() / 2.0;
        _scrollView->horizontalScrollBar()->setValue(int(std::lround(x)));
        _scrollView->verticalScrollBar()->setValue(int(std::lround(y)));
    }
}

void RBCreateController::zoomPopupAction(qint64 index)
{
    static constexpr double sliderValues[] { 2.3, 3.22, 4.37, 5.09, 6.0, 6.8, 7.3, 7.93, 8.328, 8.828, 9.143, 9.537,
        9.786, 10.0 };
    WindowController* controller = windowController();
    if (controller && index >= 0 && index < qint64(std::size(sliderValues)))
        controller->setZoomSliderValue(sliderValues[index]);
}

void RBCreateController::updateViewWithNewRenderingView(bool makeNew)
{
    WindowController* controller = windowController();
    RBDocument* document = controller ? controller->document() : nullptr;
    if (!document)
        return;
    if (makeNew || !_renderingView) {
        _renderingView = std::make_unique<RBRenderingView>(QRectF(QPointF(), paperSize()), document->graphicsArray());
        _renderingView->setDrawingEnabled(false);
        _renderingView->removeMultiplierArrays();
    }
    _renderingView->setDrawLabelOutlines(_drawLabelOutlinesInRenderingView);
    _renderingView->setContactServer(dynamic_cast<RBDocumentWindowDelegate*>(controller));
    _renderingView->updateLabelSettings();
    _renderingView->setPostnetBarcodeLocation(document->postnetBarcodeLocation());
    _renderingView->setFIMType(document->FIMType());
    _renderingView->setDrawAuxiliaryInfo(document->drawAuxiliaryInfo());
    _renderingView->removeMultiplierArrays();
    _renderingView->cacheTextMultipliers();
    sizePageView();
    if (makeNew) {
        _scrollView->horizontalScrollBar()->setValue(0);
        _scrollView->verticalScrollBar()->setValue(0);
    }
}

void RBCreateController::sizePageView()
{
    const QSizeF paper = paperSize();
    const double z = zoom();
    _pageView->setPageSize(QSizeF(std::trunc(z * paper.width()), std::trunc(z * paper.height())), numberOfPages(), 1);
    const QSizeF needed = _pageView->sizeForPages(pageGap);
    const QSize room = _scrollView->viewport()->size();
    _pageView->resize(std::max(int(std::ceil(needed.width())), room.width()),
        std::max(int(std::ceil(needed.height())), room.height()));
    _pageView->update();
}

std::pair<qint64, qint64> RBCreateController::pagesInRect(const QRectF& rect) const
{
    const qint64 n = numberOfPages();
    const QRectF first = _pageView->pageRectForPageNum(0, pageGap);
    const double step = first.height() + pageGap;
    // An empty page sheet has no pages to draw.
    if (!(first.height() > 0) || !(step > 0) || rect.isEmpty())
        return { -1, -1 };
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
        if (visible.isEmpty())
            continue;
        painter.save();
        painter.setClipRect(visible);
        painter.translate(sheet.topLeft());
        painter.scale(z, z);
        {
            platform::GraphicsContext context(painter, platform::GraphicsContext::Destination::Screen);
            _renderingView->setPageNum(page);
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
    field->setText(pages == 1 ? platform::localizedString(QStringLiteral("1 page"), table)
                              : platform::localizedString(QStringLiteral("%d pages"), table)
                                    .replace(QStringLiteral("%d"), QString::number(pages)));
}

void RBCreateController::refreshRenderingView()
{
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
    _savedSliderValue = zoomSliderValue;
    _savedFirstResponder = QApplication::focusWidget();
    _savedScroll
        = QPoint(_scrollView->horizontalScrollBar()->value(), _scrollView->verticalScrollBar()->value());
}

void RBCreateController::restoreState()
{
    if (WindowController* controller = windowController())
        controller->setZoomSliderValue(_savedSliderValue);
    if (_savedFirstResponder)
        _savedFirstResponder->setFocus(Qt::OtherFocusReason);
    _scrollView->horizontalScrollBar()->setValue(_savedScroll.x());
    _scrollView->verticalScrollBar()->setValue(_savedScroll.y());
}

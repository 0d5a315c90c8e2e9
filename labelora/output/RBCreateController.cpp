#include "labelora/output/RBCreateController.h"

#include "labelora/inspector/RBPageView.h"
#include "labelora/model/RBDocument.h"
#include "labelora/output/RBRenderingView.h"
#include "platform/foundation/StringTable.h"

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
    _pageView->setPageDrawer([this](QPainter& painter, qint64 page, const QRectF& sheet) {
        if (!_renderingView || !_windowController)
            return;
        const double zoom = _windowController->zoomFactor();
        painter.translate(sheet.topLeft());
        painter.scale(zoom, zoom);
        _renderingView->drawPage(int(page), painter, QRectF(QPointF(), sheet.size() / zoom));
    });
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

void RBCreateController::setZoomFactor(double factor)
{
    sizePageView();
}

void RBCreateController::updateViewWithNewRenderingView(bool resetScroll)
{
    RBDocument* document = _windowController ? _windowController->document() : nullptr;
    if (!document)
        return;
    _renderingView = std::make_unique<RBRenderingView>(
        QRectF(QPointF(), document->documentSize()), document->graphicsArray());
    sizePageView();
    if (resetScroll) {
        _scrollView->horizontalScrollBar()->setValue(0);
        _scrollView->verticalScrollBar()->setValue(0);
    }
}

void RBCreateController::sizePageView()
{
    RBDocument* document = _windowController ? _windowController->document() : nullptr;
    if (!document)
        return;
    const double zoom = _windowController->zoomFactor();
    _pageView->setPageSize(document->documentSize() * zoom, document->numPages(), 1);
    const QSizeF needed = _pageView->sizeForPages(pageGap);
    const QSize room = _scrollView->viewport()->size();
    _pageView->resize(std::max(int(std::ceil(needed.width())), room.width()),
        std::max(int(std::ceil(needed.height())), room.height()));
    _pageView->update();
}

void RBCreateController::updatePageCountText(QLabel* field) const
{
    if (!field)
        return;
    RBDocument* document = _windowController ? _windowController->document() : nullptr;
    const qint64 pages = _renderingView ? _renderingView->pageCount() : (document ? document->numPages() : 0);
    const QString table = QStringLiteral("Miscellaneous");
    field->setText(pages == 1 ? platform::localizedString(QStringLiteral("1 page"), table)
                              : platform::localizedString(QStringLiteral("%d pages"), table)
                                    .replace(QStringLiteral("%d"), QString::number(pages)));
}

void RBCreateController::refreshRenderingView()
{
    sizePageView();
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
    if (_windowController)
        _windowController->setZoomSliderValue(_savedSliderValue);
    if (_savedFirstResponder)
        _savedFirstResponder->setFocus(Qt::OtherFocusReason);
    _scrollView->horizontalScrollBar()->setValue(_savedScroll.x());
    _scrollView->verticalScrollBar()->setValue(_savedScroll.y());
}

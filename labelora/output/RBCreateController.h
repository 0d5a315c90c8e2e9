// The preview mode of a document window: the design merged with the current
// records, page by page as it prints, on a page sheet view at the window's
// zoom, with the preview's button bar along the bottom. One renderer draws
// every page that meets the rectangle being drawn.
#pragma once

#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <utility>

class QLabel;
class QPainter;
class QScrollArea;
class QWidget;
class RBDocument;
class RBPageView;
class RBRenderingView;

class RBCreateController {
public:
    // What the preview needs of its document window.
    class WindowController {
    public:
        virtual ~WindowController() = default;
        virtual RBDocument* document() const = 0;
        virtual double zoomFactor() const = 0;
        virtual void setZoomSliderValue(double value) = 0;
    };

    static constexpr int buttonBarHeight = 34;

    RBCreateController();
    ~RBCreateController();
    RBCreateController(const RBCreateController&) = delete;
    RBCreateController& operator=(const RBCreateController&) = delete;

    // Not owned: held through the window's lifetime token when it is a contact server.
    void setWindowController(WindowController* controller);

    // Puts the page view, in its scroll view, into the view at the frame (in
    // the view's coordinates) and adds the button bar below it.
    void showPageInView(QWidget* view, const QRectF& frame);
    // Takes the page view and the button bar out of the window.
    void hidePage();
    void addQUOMLabelControls(QWidget* view);

    RBPageView* pageView() const;
    QScrollArea* scrollView() const;
    RBRenderingView* renderingView() const { return _renderingView.get(); }
    // The design's page size; Letter without a document.
    QSizeF paperSize() const;
    qint64 numberOfPages() const;
    // The output pages (first, last) that meet the rectangle of the page
    // sheet, found arithmetically; (-1, -1) for none.
    std::pair<qint64, qint64> pagesInRect(const QRectF& rect) const;
    // Draws the pages that meet the rectangle of the page sheet.
    void renderGraphicsInRect(QPainter& painter, const QRectF& rect);
    // The zoom keeps the point at the centre of the view at the centre.
    void setZoomFactor(double factor);
    // The zoom pop-up's item (0 "25%" to 13 "2100%") as a slider value for the window; others do nothing.
    void zoomPopupAction(qint64 index);
    // Rebuilds the preview: a new renderer (makeNew) or the present one with the settings again.
    void updateViewWithNewRenderingView(bool makeNew);
    // "1 page" or "%d pages".
    void updatePageCountText(QLabel* field) const;
    void refreshRenderingView();
    // The per-label text editor; there is none without merging.
    void closeTextEditor() { }
    void setTextOverflow(bool overflow);
    void setTextUnderflow(bool underflow);

    // The slider value, the focus and the scroll position.
    void saveState(double zoomSliderValue);
    void restoreState();

private:
    void sizePageView();
    WindowController* windowController() const;
    double zoom() const;

    WindowController* _windowController = nullptr;
    std::weak_ptr<const int> _windowControllerToken;
    bool _windowControllerIsGuarded = false;
    bool _drawLabelOutlinesInRenderingView = true;
    std::unique_ptr<QScrollArea> _scrollView;
    std::unique_ptr<QWidget> _buttonBar;
    QPointer<RBPageView> _pageView;
    std::unique_ptr<RBRenderingView> _renderingView;
    double _savedSliderValue = 6;
    QPoint _savedScroll;
    QPointer<QWidget> _savedFirstResponder;
    // Follows the size of the preview area while the page is shown there.
    QPointer<QObject> _areaLayout;
};

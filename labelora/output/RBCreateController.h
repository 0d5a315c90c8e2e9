// The preview mode of a document window. Until merging is in place it shows
// the design's pages as they are, one sheet per page, at the window's zoom,
// with the preview's button bar along the bottom.
#pragma once

#include <QPointer>
#include <QRectF>

#include <memory>

class QLabel;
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

    // Not owned.
    void setWindowController(WindowController* controller) { _windowController = controller; }

    // Puts the page view, in its scroll view, into the view at the frame (in
    // the view's coordinates) and adds the button bar below it.
    void showPageInView(QWidget* view, const QRectF& frame);
    // Takes the page view and the button bar out of the window.
    void hidePage();
    void addQUOMLabelControls(QWidget* view);

    RBPageView* pageView() const;
    QScrollArea* scrollView() const;
    void setZoomFactor(double factor);
    // Rebuilds the renderer from the document and sizes the pages to the zoom.
    void updateViewWithNewRenderingView(bool resetScroll);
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

    WindowController* _windowController = nullptr;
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

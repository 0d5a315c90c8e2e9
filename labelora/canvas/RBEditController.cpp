// The design editor's life (its views, being shown and put away, saving and
// restoring its state), its accessors, the selected page and text mode.
#include "labelora/canvas/RBEditController.h"

#include "labelora/canvas/RBCounterController.h"
#include "labelora/canvas/RBEditSheets.h"
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/RBLayersController.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/inspector/RBPageView.h"
#include "labelora/inspector/RBZoomScrollView.h"
#include "labelora/model/RBDocument.h"

#include "platform/appkit/Beep.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

// The views have to exist before awakeFromNib, which connects to them and puts the first canvas in
// the list.
RBEditController::RBEditController()
{
    buildMainView();
    awakeFromNib();
}

RBEditController::~RBEditController()
{
    // The observers registered for this object capture it directly, so they are removed before any
    // member goes.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    _textEditorObserver.stopObserving();
    // Undo steps such as "Select Page" also capture this object and could otherwise run after it
    // is gone.
    if (RBDocument* doc = document())
        doc->undoManager()->removeAllActions(this);
    putAwayOpenDrawer();
    platform::UserDefaults::standardUserDefaults().synchronize();
    for (auto& drawer : _drawers)
        if (drawer)
            drawer->setEditController(nullptr);
    // The layers palette is shared, so it is cleared only if it still belongs to this editor and
    // not to another one.
    if (RBLayersPaletteController && RBLayersPaletteController->editController() == this) {
        RBLayersPaletteController->setEditController(nullptr);
        RBLayersPaletteController->setDocument(nullptr);
    }
    forgetInspectorCanvases();
    _drawers = {};
    // While shown, the main view is a child of the window's view, and Qt deletes it along with
    // that parent. A null guard means this has happened, so the unique_ptr must give up its
    // pointer instead of deleting a second time. Otherwise the filter comes off first, and the
    // view is destroyed with the members.
    if (!_mainViewGuard)
        (void)_mainView.release(); // went with the window it was shown in
    else
        _mainView->removeEventFilter(this);
}

void RBEditController::buildMainView()
{
    _mainView = std::make_unique<QWidget>();
    // The unique_ptr cannot notice Qt deleting the view through its parent; this QPointer can, and
    // the destructor relies on it.
    _mainViewGuard = _mainView.get();
    auto* layout = new QVBoxLayout(_mainView.get());
    layout->setContentsMargins(0, 0, 0, 0);
    _scrollView = new RBZoomScrollView(_mainView.get());
    layout->addWidget(_scrollView);
    _pageView = new RBPageView;
    _scrollView->setWidget(_pageView);
    _graphicView = new RBGraphicView(_pageView);
}

void RBEditController::awakeFromNib()
{
    _graphicViews.append(_graphicView);
    _selectedGraphicView = _graphicView;
    _scrollView->setHasHorizontalRuler(true);
    _scrollView->setHasVerticalRuler(true);
    _scrollView->setZoomPopupAction([this](qint64 item) { zoomPopupAction(item); });
    _scrollView->addDpiPopup();
    updateDpiPopup();
    _scrollView->addLayerPopup();
    _mainView->installEventFilter(this);
    // Scrolling moves the selection on screen, so the inspector is placed again, as it is after a
    // resize.
    connect(_scrollView->horizontalScrollBar(), &QScrollBar::valueChanged, this,
        [this] { centerInspectorWindow(); });
    connect(_scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this,
        [this] { centerInspectorWindow(); });
    registerNotifications();
    registerActions();
    changeDisplayUnits();
}

// Each action is registered under its name with the trailing colon, and the lambdas adapt the
// common sender argument to methods that take none.
void RBEditController::registerActions()
{
    addAction(QStringLiteral("hideGrid:"), [this](QObject* sender) { hideGrid(sender); });
    addAction(QStringLiteral("toggleGridAbove:"), [this](QObject* sender) { toggleGridAbove(sender); });
    addAction(QStringLiteral("toggleGridBelow:"), [this](QObject* sender) { toggleGridBelow(sender); });
    addAction(QStringLiteral("snapToGrid:"), [this](QObject* sender) { snapToGrid(sender); });
    addAction(
        QStringLiteral("drawAlignmentGuides:"), [this](QObject* sender) { drawAlignmentGuides(sender); });
    addAction(QStringLiteral("toggleRulers:"), [this](QObject* sender) { toggleRulers(sender); });
    addAction(QStringLiteral("defineBackgroundPlaceholderAction:"),
        [this](QObject*) { defineBackgroundPlaceholderAction(); });
    addAction(QStringLiteral("clearBackgroundImageAction:"), [this](QObject*) { clearBackgroundImageAction(); });
    addAction(QStringLiteral("clearBackgroundPlaceholderAction:"),
        [this](QObject*) { clearBackgroundPlaceholderAction(); });
    addAction(QStringLiteral("backgroundImageSheetAction:"), [this](QObject*) { backgroundImageSheetAction(); });
    addAction(
        QStringLiteral("backgroundColorSheetAction:"), [this](QObject*) { backgroundColorSheetAction(); });
    addAction(
        QStringLiteral("chooseBackgroundImageAction:"), [this](QObject*) { chooseBackgroundImageAction(); });
    addAction(QStringLiteral("moveGraphicsAction:"), [this](QObject*) { moveGraphicsAction(); });
    // The sender is reduced to a flag, false for a null sender, and the method's own result is
    // dropped.
    addAction(QStringLiteral("useSelectedImageAsBackgroundAction:"),
        [this](QObject* sender) { useSelectedImageAsBackgroundAction(sender != nullptr); });
}

RBGraphicView* RBEditController::makeGraphicView(const QRectF& frame, qint64 page)
{
    // Owned by the page view as its Qt parent. The canvas is not added to _graphicViews here; that
    // is left to the caller.
    auto* view = new RBGraphicView(_pageView);
    view->setGeometry(frame.toRect());
    view->setWindowController(_windowController);
    view->setMultitextPageNum(page);
    // A child added to a parent that is already visible stays hidden until it is shown.
    view->show();
    return view;
}

bool RBEditController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _mainView.get() && event->type() == QEvent::Resize) {
        scrollerFrameChanged();
        centerInspectorWindow();
    }
    // The event is only watched; answering false lets the view handle its resize as usual.
    return false;
}

// ---- Life, called by the document window controller ----

void RBEditController::setWindowController(RBEditorHost* controller)
{
    // The observer is added at most once, however often this is called. A call made before there
    // is a document leaves the flag false, so a later call can still register.
    if (!_observesDocument && controller && controller->document()) {
        _observesDocument = true;
        platform::NotificationCenter::defaultCenter().addObserver(this, RBRedrawGraphicViews,
            controller->document(), [this](const auto&) { redrawGraphicViews(); });
    }
    _windowController = controller;
    for (RBGraphicView* view : _graphicViews)
        view->setWindowController(controller);
    updateLayerPopup();
    _scrollView->setLayerPopupAction([this](qint64 item) { layerPopupAction(item); });
    _scrollView->setDpiPopupAction([this](qint64 item) { dpiPopupAction(item); });
}

void RBEditController::showPageInView(QWidget* view, const QRectF& frame)
{
    _mainView->setParent(view);
    _mainView->setGeometry(frame.toRect());
    // The change of parent has hidden the view, so it must be shown explicitly.
    _mainView->show();
    makeFirstResponder(_selectedGraphicView);
}

QRectF RBEditController::hidePage(bool closing)
{
    stopEditingMultitextObject(nullptr);
    // Read while the view still lies in the window, so the frame is in its parent's coordinates
    // and can be handed to showPageInView again.
    const QRectF frame = _mainView->geometry();
    resetAllControls(closing);
    // On closing, the selection and the open drawer are left as they are.
    if (!closing) {
        for (qsizetype i = _graphicViews.size() - 1; i >= 0; --i)
            _graphicViews[i]->deselectAll();
        toggleDrawer(-1);
    }
    _needsUpdate = false;
    _mainView->hide();
    // Without a parent, the view is no longer deleted along with the window, and the unique_ptr is
    // its sole owner again.
    _mainView->setParent(nullptr);
    return frame;
}

void RBEditController::saveState(double zoomSliderValue)
{
    // If text mode is on, this ends the edit and selects the edited graphic, so it has to come
    // before the selection is read below.
    resetAllControls(false);
    _savedZoomSliderVal = zoomSliderValue;
    if (_selectedGraphicView) {
        _savedSelectedGraphicView = _selectedGraphicView;
        // Locked graphics are included, so they are selected again on return.
        _savedGraphicSelection = _selectedGraphicView->selectedGraphics(true);
    }
    // Held weakly, as the focused widget may be gone by the time the state is restored.
    _savedFirstResponder = _mainView->window() ? _mainView->window()->focusWidget() : nullptr;
    _savedVisibleRect = visibleRect();
}

void RBEditController::restoreState()
{
    // The zoom comes back first and the scroll position last, because the saved rectangle was
    // taken at that zoom.
    if (_windowController)
        _windowController->setZoomSliderValue(_savedZoomSliderVal);
    if (_savedSelectedGraphicView) {
        // If another page is selected by now, this also registers a "Select Page" undo step. If
        // the page is the same, it returns at once and the current selection is not cleared first.
        selectGraphicView(_savedSelectedGraphicView);
        for (const RBGraphicRef& graphic : std::as_const(_savedGraphicSelection))
            _savedSelectedGraphicView->selectGraphic(graphic);
    }
    _savedSelectedGraphicView = nullptr;
    // The list holds shared references, so emptying it stops the editor from keeping deleted
    // graphics alive.
    _savedGraphicSelection.clear();
    if (_savedFirstResponder)
        makeFirstResponder(_savedFirstResponder);
    _savedFirstResponder = nullptr;
    // The initial width of -1 means that no state was ever saved: -1 is not greater than -1, so
    // the view is not scrolled.
    if (_savedVisibleRect.width() > -1.0) {
        scrollPageViewTo(_savedVisibleRect.topLeft());
        _pageView->update();
    }
}

void RBEditController::resetAllControls(bool closing)
{
    // Leaving text mode selects the edited graphic and moves the keyboard to the canvas. On
    // closing, the edit is simply ended, without either, and _textMode is not changed.
    if (!closing) {
        setTextMode(false);
    } else if (_selectedGraphicView && _selectedGraphicView->editingGraphic()) {
        _selectedGraphicView->endEditing();
    }
}

// ---- Accessors ----

RBDocument* RBEditController::document() const
{
    // Null until a window controller is set, so callers have to check the answer.
    return _windowController ? _windowController->document() : nullptr;
}

QList<RBGraphicRef> RBEditController::selectedGraphics(bool includeLocked) const
{
    return _selectedGraphicView ? _selectedGraphicView->selectedGraphics(includeLocked)
                                : QList<RBGraphicRef>();
}

QWidget* RBEditController::editorView() const
{
    return _selectedGraphicView ? _selectedGraphicView->editorView() : nullptr;
}

qint64 RBEditController::selectedPageNum() const
{
    return _selectedGraphicView ? _selectedGraphicView->multitextPageNum() : -1;
}

double RBEditController::zoomFactor() const
{
    return _windowController ? _windowController->zoomFactor() : 1.0;
}

// ---- Commands of the selected canvas ----

void RBEditController::bringForward()
{
    if (_selectedGraphicView)
        _selectedGraphicView->bringForward();
}

void RBEditController::sendBackward()
{
    if (_selectedGraphicView)
        _selectedGraphicView->sendBackward();
}

void RBEditController::bringToFront()
{
    if (_selectedGraphicView)
        _selectedGraphicView->bringToFront();
}

void RBEditController::sendToBack()
{
    if (_selectedGraphicView)
        _selectedGraphicView->sendToBack();
}

void RBEditController::makeNaturalSize()
{
    if (_selectedGraphicView)
        _selectedGraphicView->makeNaturalSize();
}

void RBEditController::distributeEvenly(qint64 tag)
{
    if (_selectedGraphicView)
        _selectedGraphicView->distributeEvenly(tag);
}

// ---- Selected page, selection and redrawing ----

void RBEditController::selectGraphicView(RBGraphicView* view)
{
    // Returns before any undo step is registered, so choosing the current page again leaves no
    // trace in the undo history.
    if (!view || view == _selectedGraphicView)
        return;
    platform::UndoManager* undo = document() ? document()->undoManager() : nullptr;
    if (undo) {
        // A canvas can be deleted while the step waits; the step then does nothing.
        QPointer<RBGraphicView> old = _selectedGraphicView;
        // Undoing calls this method again, which registers the opposite step, and that is how redo
        // works. Registering with this object as the target lets the destructor remove the steps.
        undo->registerUndo(this, [this, old] {
            if (old)
                selectGraphicView(old);
        });
    }
    if (_selectedGraphicView)
        _selectedGraphicView->deselectAll();
    // Named after the deselection, which names its own step otherwise.
    if (undo)
        undo->setActionName(
            platform::localizedString(QStringLiteral("Select Page"), QStringLiteral("UndoStrings")));
    _selectedGraphicView = view;
    makeFirstResponder(view);
}

void RBEditController::deselectAll()
{
    for (qsizetype i = _graphicViews.size() - 1; i >= 0; --i)
        _graphicViews[i]->deselectAll();
}

void RBEditController::redrawGraphicViews()
{
    for (qsizetype i = _graphicViews.size() - 1; i >= 0; --i)
        _graphicViews[i]->update();
}

void RBEditController::invalidateGraphic(const RBGraphicRef& graphic, qint64 page)
{
    // The page is an index into the canvases: with three of them, 0 to 2 are accepted, while -1
    // and 3 beep.
    if (page < 0 || page >= _graphicViews.size()) {
        platform::beep();
        return;
    }
    _graphicViews[page]->invalidateGraphic(graphic);
}

void RBEditController::makeFirstResponder(QWidget* widget)
{
    if (widget)
        widget->setFocus(Qt::OtherFocusReason);
}

void RBEditController::invalidateSelectedCursorRects()
{
    if (_selectedGraphicView)
        _selectedGraphicView->invalidateCursorRects();
}

// ---- Text mode ----

void RBEditController::setTextMode(bool on)
{
    // With the mode already off, passing false does not end an edit that is under way.
    if (on == _textMode)
        return;
    // Changed before the edit ends, so a nested call with the same value returns at once.
    _textMode = on;
    if (!on)
        endEditingAndSelect();
    invalidateSelectedCursorRects();
}

void RBEditController::endEditingAndSelect()
{
    if (!_selectedGraphicView || !_selectedGraphicView->editingGraphic())
        return;
    // Holds a shared reference across endEditing, because the graphic is still redrawn and
    // selected after the canvas has finished with it. The graphic must itself be owned by a
    // shared_ptr for this to work.
    RBGraphicRef graphic = _selectedGraphicView->editingGraphic()->shared_from_this();
    _selectedGraphicView->endEditing();
    _selectedGraphicView->invalidateGraphic(graphic);
    _selectedGraphicView->selectGraphic(graphic);
    // The keyboard goes to the canvas last, once the graphic is selected there.
    makeFirstResponder(_selectedGraphicView);
}

// ---- Layout record ----

void RBEditController::setDimensionInfo(const QVariantMap& layout)
{
    // Without a window controller, document() is null as well, so the whole call does nothing.
    if (_windowController)
        _windowController->zoomToActualSize();
    if (RBDocument* doc = document())
        doc->setDimensionInfo(layout);
}

// RBWindowController: creation, the load sequence, the mode switch,
// destruction, the window's events and the small services others call.
#include "labelora/shell/RBWindowController.h"

#include "labelora/output/RBPrintOnlineController.h"
#include "labelora/output/RBPrinterCalibrationSession.h"

#include "frameworks/QKAppKit/QKControlBar.h"
#include "labelora/canvas/RBEditController.h"
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/RBLayersController.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/inspector/RBImageButton.h"
#include "labelora/inspector/RBPageView.h"
#include "labelora/inspector/RBSearchField.h"
#include "labelora/inspector/RBSplitView.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/shell/RBAppController.h"
#include "labelora/shell/RBLayoutSheetController.h"
#include "labelora/shell/RBMainMenu.h"
#include "labelora/shell/RBSettings.h"
#include "labelora/shell/RBWindowSplitLayout.h"
#include "labelora/shell/RBZoomSteps.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/DocumentController.h"
#include "platform/appkit/WindowFrameAutosave.h"
#include "platform/appkit/YUpFrames.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageResources.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>

// Set when a window becomes key and cleared when a window closes or its controller is destroyed.
// Losing key status does not clear it, so it can name a window that is not key at the moment.
RBWindowController* RBKeyWindowController = nullptr;

namespace {

// One opener shared by all windows, empty until setLayoutSheetOpener sets it. As a local static it
// exists from its first use, whatever the order in which other globals are set up.
RBWindowController::LayoutSheetOpener& layoutSheetOpener()
{
    static RBWindowController::LayoutSheetOpener opener;
    return opener;
}

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

// Every text box and shape with text of the design, on every page and layer.
template <typename Visit> void forEachTextGraphic(RBDocument& document, Visit visit)
{
    for (const RBPage& page : document.graphicsArray()) {
        for (const RBLayer& layer : page) {
            for (const RBGraphicRef& graphic : layer) {
                if (graphic->isTextBox() || graphic->isShapeWithText()) {
                    // A visitor that returns false ends the whole walk, not just the current
                    // layer.
                    if (!visit(*graphic))
                        return;
                }
            }
        }
    }
}

} // namespace

void RBWindowController::setLayoutSheetOpener(LayoutSheetOpener opener)
{
    layoutSheetOpener() = std::move(opener);
}

void RBWindowController::openLayoutSheet(QObject* sender)
{
    // A null sender means a design that is still to be set up, as in windowDidLoad; any other
    // sender changes the layout of the present design.
    const bool newDocument = sender == nullptr;
    // An installed opener takes over completely: no sheet is created here and the design is not
    // marked as changed.
    if (layoutSheetOpener()) {
        layoutSheetOpener()(*this, newDocument);
        return;
    }
    RBDocument* design = document();
    if (!design)
        return;
    _layoutSheetController.reset();
    if (newDocument) {
        _layoutSheetController = std::make_unique<RBLayoutSheetController>(true, 500);
        _layoutSheetController->beginSheetForController(this);
        return;
    }
    deselectAll();
    const QVariantMap description = design->projectDescription();
    _layoutSheetController = std::make_unique<RBLayoutSheetController>(
        false, description.value(QStringLiteral("ProjectType")).toLongLong());
    _layoutSheetController->beginSheetForController(this);
    // The sheet is filled after it has begun. The design then counts as changed at once, before
    // the user has chosen anything in the sheet.
    _layoutSheetController->setFromProjectDescription(description);
    design->updateChangeCount(platform::ChangeDone);
}

void RBWindowController::removeLayoutSheetController()
{
    if (!_layoutSheetController)
        return;
    // The wizard may be the caller: it goes once the current event is over.
    std::shared_ptr<RBLayoutSheetController> wizard(_layoutSheetController.release());
    // The wizard leaves the list of open sheets and this controller right away, so code that runs
    // before the next turn no longer finds it there.
    RBOpenLayoutSheets.erase(std::remove(RBOpenLayoutSheets.begin(), RBOpenLayoutSheets.end(), wizard.get()),
        RBOpenLayoutSheets.end());
    // The empty function only holds the last reference, and the wizard is deleted with it. The
    // request is made for the wizard and not for this controller, whose own requests the
    // destructor cancels.
    platform::RunLoop::mainRunLoop().performOnNextTurn(wizard.get(), [wizard] {});
}

RBLayoutSetup& RBWindowController::layoutSetup() const
{
    // Built on first use, even from const code, hence the cast. It dereferences document(), so
    // callers must first make sure that there is one, as the methods below do.
    if (!_layoutSetup)
        _layoutSetup = std::make_unique<RBLayoutSetup>(*document(), *const_cast<RBWindowController*>(this));
    return *_layoutSetup;
}

void RBWindowController::initializePageSetup()
{
    if (document())
        layoutSetup().initializePageSetup();
}

qint64 RBWindowController::chooseLayout(
    const QString& path, const std::optional<QVariantMap>& layoutDict, bool createUntitledFile)
{
    // Without a document nothing is chosen and the result is 0.
    if (!document())
        return 0;
    return layoutSetup().chooseLayout(path, layoutDict, createUntitledFile);
}

void RBWindowController::chooseBlankLayout(const QVariantMap& layout, bool includesLabelType,
    qint64 projectType, bool isVertical, bool isNewDocument)
{
    if (document())
        layoutSetup().chooseBlankLayout(layout, includesLabelType, projectType, isVertical, isNewDocument);
}

std::shared_ptr<RBTextArea> RBWindowController::textObjForPreformattedFieldStr(const QString& fieldStr)
{
    return RBContactServer::textObjForPreformattedFieldStr(fieldStr);
}

void RBWindowController::templateDidLoad(bool createUntitledFile)
{
    // The scan comes first, because the contact fields in the loaded design decide whether the
    // columns are shown.
    scanGraphicsForContactFields();
    showOrHideColumnsAsNecessary(_mode);
    setupForDocument();
    // The flag asks for a single fit, which clears it here or in the next mode switch, whichever
    // comes first.
    if (_zoomToFitOnModeChange) {
        zoomToFit();
        _zoomToFitOnModeChange = false;
    }
}

// ---- Creation ----

RBWindowController::RBWindowController()
    : _window(std::make_unique<RBMainWindow>(this))
    , _layout(std::make_unique<RBWindowSplitLayout>(*_window))
{
    // The split views get plain pointers to the layout, which the destructor takes back before the
    // layout is deleted.
    _window->previewSplitView()->setDelegate(_layout.get());
    _window->designSplitView()->setDelegate(_layout.get());
    _window->setZoomSliderAction([this](double) { zoomAction(); });
    // The window is the context object of these connections, so they end with it and the captured
    // this is not used after that.
    QObject::connect(_window->designButton(), &QAbstractButton::clicked, _window.get(),
        [this] { platform::sendAction(this, QStringLiteral("switchToDesignMode:")); });
    QObject::connect(_window->previewButton(), &QAbstractButton::clicked, _window.get(),
        [this] { platform::sendAction(this, QStringLiteral("switchToViewMode:")); });
    QObject::connect(
        _window->graphicsTab(), &QAbstractButton::clicked, _window.get(), [this] { toggleGraphicsDrawer(); });
    QObject::connect(_window->contactsTab(), &QAbstractButton::clicked, _window.get(),
        [this] { toggleContactInfoDrawer(); });
    QObject::connect(_window->favoritesTab(), &QAbstractButton::clicked, _window.get(),
        [this] { toggleFavoritesDrawer(); });
    QObject::connect(
        _window->textTab(), &QAbstractButton::clicked, _window.get(), [this] { toggleTextDrawer(); });
    QObject::connect(_window->addressBookButton(), &QAbstractButton::clicked, _window.get(),
        [this] { platform::sendAction(this, QStringLiteral("launchAddressBookAction:")); });
    registerActions();
    registerDocumentActions();
    observeNotifications();
    RBMainMenu::install(*_window, [this] { return firstResponder(); });
    // Actions that this window does not handle go on to the application controller. The full chain
    // in design mode is canvas, editor, window, application.
    setNextResponder(RBSharedAppController);
    if (RBSharedAppController)
        RBSharedAppController->setDocumentWasOpened(true);
}

void RBWindowController::observeNotifications()
{
    // No sender is named, so selection changes from the canvases of other windows arrive as well;
    // graphicSelectionChanged sorts them out.
    platform::NotificationCenter::defaultCenter().addObserver(this,
        RBGraphicViewSelectionDidChangeNotification, nullptr,
        [this](const platform::Notification& n) { graphicSelectionChanged(n); });
}

RBDocument* RBWindowController::document() const
{
    // The cast is unchecked: this controller may be attached to an RBDocument only.
    return static_cast<RBDocument*>(platform::WindowController::document());
}

platform::Responder* RBWindowController::firstResponder()
{
    if (_mode != RBDocumentWindowDelegate::DesignMode || !_editController)
        return this;
    // The selected canvas first, then its editor, then this window.
    if (RBGraphicView* canvas = _editController->selectedGraphicView()) {
        // The link is set again on each request, because the selected canvas changes. The editor's
        // own link to this window is made in enterDesignMode.
        canvas->setNextResponder(_editController.get());
        return canvas;
    }
    return _editController.get();
}

// ---- Destruction ----

RBWindowController::~RBWindowController()
{
    // Requests still waiting, such as the opening of the layout sheet, hold a plain pointer to
    // this object and must not run after it is gone.
    platform::RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    _window->previewSplitView()->setDelegate(nullptr);
    _window->designSplitView()->setDelegate(nullptr);
    // With closing set, setMode just leaves the design page: it enters no new mode, so _mode still
    // says design mode afterwards. The editor goes after that, while window and document are still
    // there.
    if (_mode == RBDocumentWindowDelegate::DesignMode)
        setMode(RBDocumentWindowDelegate::PreviewMode, true);
    _editController.reset();
    removeLayoutSheetController();
    // True only for a window that was in preview mode to begin with, since the call above does not
    // change _mode.
    if (_mode == RBDocumentWindowDelegate::PreviewMode && _createController)
        _createController->hidePage();
    _createController.reset();
    // A field that sits in a widget is deleted by its parent. One without a parent belongs to
    // nobody else, so it is deleted here.
    if (_searchField) {
        _searchField->cleanup();
        if (!_searchField->parent())
            delete _searchField;
    }
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // Another window may have become key in the meantime, and its entry has to stay.
    if (RBKeyWindowController == this)
        RBKeyWindowController = nullptr;
    _toolbar.reset();
}

// ---- Load sequence ----

void RBWindowController::windowDidLoad()
{
    RBDocument* design = document();
    _window->controlBar()->setBarImage(platform::imageNamed(QStringLiteral("ControlBar"), 2.0));
    setupToolbars();
    RBSplitView* designSplit = _window->designSplitView();
    designSplit->setDividerThickness(0);
    designSplit->setUseArtificialDivider(true);
    designSplit->setBackgroundColor(QColor::fromRgbF(0.90196078431f, 0.90196078431f, 0.90196078431f, 1.0f));
    _showColumns = true;
    // With no mode to leave, the first setMode below saves no state and hides no page.
    _mode = NoMode;
    _window->leftDescriptionText()->clear();
    bindContactTables();
    const bool existingFile = design && design->openedExistingFile();
    if (existingFile)
        scanGraphicsForContactFields();
    // Holds for the first layout only, so that the preview starts with its contact columns open.
    // For an existing file the call further down then decides by the fields really found.
    _columnsForcedShown = true;
    setMode(RBDocumentWindowDelegate::PreviewMode, false);
    _columnsForcedShown = false;
    if (existingFile) {
        zoomToFit();
        // The file is fitted now and once more at the next change of mode, when the other page is
        // shown for the first time.
        _zoomToFitOnModeChange = true;
    } else {
        // showWindow loads before it shows the window, so the sheet waits a turn until there is a
        // visible window to hang on.
        platform::RunLoop::mainRunLoop().performOnNextTurn(this, [this] { openLayoutSheet(nullptr); });
    }
    platform::setFrameAutosaveName(_window.get(), QStringLiteral("DocumentWindow"));
    if (!_layout->columnWidthsInitialized() && _showColumns)
        _layout->refreshPreviewSplitView();
    if (existingFile)
        showOrHideColumnsAsNecessary(_mode);
    if (defaults().boolForKey(QStringLiteral("New Preferences"))) {
        if (const QScreen* screen = _window->screen()) {
            // The frame with its title bar is centred, not the content, and move() expects the
            // corner of that same frame.
            QRect frame = _window->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            _window->move(frame.topLeft());
        }
    }
    unlockTextWhenEdited();
    if (_searchField)
        _searchField->makeFirstResponder();
    // Set last: while it is false, enterPreviewMode leaves the split view alone, and showWindow
    // would load again.
    _windowIsLoaded = true;
}

void RBWindowController::unlockTextWhenEdited()
{
    RBDocument* design = document();
    if (!design)
        return;
    bool edited = false;
    // One edited text is enough. The walk stops there, so lockTextAction runs once however many
    // edited texts the design has. Graphics that are not an RBTextArea are passed over.
    forEachTextGraphic(*design, [&edited](RBGraphic& graphic) {
        const auto* text = dynamic_cast<RBTextArea*>(&graphic);
        edited = text && text->editedTextArray() != nullptr;
        return !edited;
    });
    if (edited)
        lockTextAction(nullptr);
}

// ---- Modes ----

void RBWindowController::setMode(qint64 mode, bool closing)
{
    // _mode keeps the old value through most of this method; enterPreviewMode and enterDesignMode
    // change it. Helpers called before then still act on the page being left, while those that
    // need the new mode get it as an argument.
    const qint64 old = _mode;
    RBCompImageButton* preview = _window->previewButton();
    RBCompImageButton* design = _window->designButton();
    // The button being left gets the parts ending in 0, the button of the new mode those ending in
    // 1. The second half of each string is the same in both states.
    if (old == RBDocumentWindowDelegate::PreviewMode)
        preview->setComponentImageString(
            QStringLiteral("TBDividerLeft0|TBMiddle0|TBCapRight0|TBDividerLeftH|TBMiddleH|TBCapRightH"));
    else if (old == RBDocumentWindowDelegate::DesignMode)
        design->setComponentImageString(
            QStringLiteral("TBCapLeft0|TBMiddle0|TBMiddle0|TBCapLeftH|TBMiddleH|TBMiddleH"));
    if (mode == RBDocumentWindowDelegate::PreviewMode)
        preview->setComponentImageString(
            QStringLiteral("TBDividerLeft1|TBMiddle1|TBCapRight1|TBDividerLeftH|TBMiddleH|TBCapRightH"));
    else
        design->setComponentImageString(
            QStringLiteral("TBCapLeft1|TBMiddle1|TBMiddle1|TBCapLeftH|TBMiddleH|TBMiddleH"));
    // A window on its way out needs no toolbar for the mode it will not enter.
    if (!closing)
        installToolbar(mode);
    // The fields added or removed in design mode decide the preview's contact columns.
    if (mode == RBDocumentWindowDelegate::PreviewMode && old == RBDocumentWindowDelegate::DesignMode)
        scanGraphicsForContactFields();
    showOrHideColumnsAsNecessary(mode);

    if (old != NoMode) {
        if (mode != old && !closing) {
            // The slider is read before zoomToActualSize resets it, and the value goes to the
            // controller of the page being left. When that page is shown again, restoreState is
            // called on the same controller.
            const double slider = zoomSliderValue();
            if (old == RBDocumentWindowDelegate::DesignMode && _editController)
                _editController->saveState(slider);
            else if (old == RBDocumentWindowDelegate::PreviewMode && _createController)
                _createController->saveState(slider);
            zoomToActualSize();
        }
        if (old == RBDocumentWindowDelegate::PreviewMode && _createController) {
            _createController->hidePage();
            if (RBDocument* design = document())
                design->resetTextContainers();
        } else if (old == RBDocumentWindowDelegate::DesignMode) {
            if (RBSmartInspectorController)
                RBSmartInspectorController->resetAndHide();
            if (_editController)
                _editController->hidePage(closing);
        }
    }
    // Leaves _mode as it was; the destructor counts on this when it decides which page is left to
    // hide.
    if (closing)
        return;
    // Applies pending layout changes now, since the methods below read widget sizes to place their
    // pages.
    _window->layout()->activate();
    if (mode == RBDocumentWindowDelegate::PreviewMode)
        enterPreviewMode();
    else
        enterDesignMode();
    updateButtonBarPosition();
}

void RBWindowController::enterPreviewMode()
{
    QWidget* container = _window->previewSplitView();
    _window->designArea()->hide();
    _window->drawerTabsView()->hide();
    _layout->placePreviewContainer(container);
    _layout->placeBottomBar();
    container->show();
    // _mode still holds the mode being left, so this does something only on the way from design
    // mode and nothing during the first load.
    repositionGraphicsIfNeccessary();
    // Made once and kept through later switches, so its saved state is there when the preview
    // returns.
    if (!_createController)
        _createController = std::make_unique<RBCreateController>();
    _createController->setWindowController(this);
    QWidget* previewView = _window->previewView();
    const double contentHeight = _window->contentView()->height();
    // The rectangle is measured from the bottom edge: its y is the height of the button bar, which
    // stays free below the page. frameFromYUp turns it into Qt coordinates and needs the height of
    // the parent view for that.
    const QRectF frame
        = platform::frameFromYUp(QRectF(-1, RBCreateController::buttonBarHeight, previewView->width() + 1,
                                     contentHeight - 22 - RBCreateController::buttonBarHeight),
            previewView->height());
    _createController->showPageInView(previewView, frame);
    _layout->setPreviewControlsWidth(_createController->controlsContainer()->width());
    // The mode has to be set before setupForDocument, which picks the controller to update by it.
    _mode = RBDocumentWindowDelegate::PreviewMode;
    setupForDocument();
    _window->leftDescriptionText()->clear();
    _shouldAddQUOMLabelControls = false;
    // A pending fit takes the place of the saved state; doing both would let the second undo the
    // first.
    if (_zoomToFitOnModeChange) {
        zoomToFit();
        _zoomToFitOnModeChange = false;
    } else {
        _createController->restoreState();
    }
    // During loading the columns are not final yet, and windowDidLoad refreshes the split view
    // itself.
    if (_windowIsLoaded)
        _layout->refreshPreviewSplitView();
}

void RBWindowController::enterDesignMode()
{
    _window->previewSplitView()->hide();
    _layout->placeDesignSide();
    _layout->placeBottomBar();
    _window->designArea()->show();
    _window->drawerTabsView()->show();
    // The editor is first made here, so until a window has been in design mode the pointer is
    // null. That is why other methods test it.
    if (!_editController) {
        _editController = std::make_unique<RBEditController>();
        _editController->setNextResponder(this);
    }
    _editController->setWindowController(this);
    QWidget* designView = _window->designView();
    _editController->showPageInView(designView, QRectF(0, 0, designView->width(), designView->height()));
    _editController->setupForMultitextDocument();
    // Must come before designViewDidResize and setupForDocument, which do nothing for the editor
    // unless design mode is set.
    _mode = RBDocumentWindowDelegate::DesignMode;
    designViewDidResize();
    if (_firstTimeInEditView) {
        const qint64 drawer = defaults().integerForKey(QStringLiteral("Graphics Drawer Open"));
        // 0 to 3 are the graphics, contact, favorites and text drawers, as in the toggle methods
        // below. Any other number starts with the drawer area closed. Later visits to design mode
        // leave the drawers alone.
        if (drawer >= 0 && drawer <= 3)
            _editController->toggleDrawer(drawer);
        else
            openDesignDrawer(false);
    }
    updateDrawerToolbarIcons();
    setupForDocument();
    if (_zoomToFitOnModeChange) {
        zoomToFit();
        _zoomToFitOnModeChange = false;
    } else {
        _editController->restoreState();
    }
    updateDescriptionText();
    _firstTimeInEditView = false;
}

void RBWindowController::switchToDesignMode()
{
    // Changes can be undone in design mode only, so registration goes on here and off in
    // switchToViewMode. Testing the state first keeps a repeated call from switching it twice. The
    // first preview comes through setMode directly and does not touch it.
    if (RBDocument* design = document(); design && !design->undoManager()->isUndoRegistrationEnabled())
        design->undoManager()->enableUndoRegistration();
    if (_mode != RBDocumentWindowDelegate::DesignMode)
        setMode(RBDocumentWindowDelegate::DesignMode, false);
}

void RBWindowController::switchToViewMode()
{
    if (RBDocument* design = document(); design && design->undoManager()->isUndoRegistrationEnabled())
        design->undoManager()->disableUndoRegistration();
    if (_mode != RBDocumentWindowDelegate::PreviewMode)
        setMode(RBDocumentWindowDelegate::PreviewMode, false);
}

void RBWindowController::setupForDocument()
{
    RBDocument* design = document();
    if (!design)
        return;
    // The page is brought up to date first and coloured afterwards; a mode whose controller does
    // not exist yet gets neither.
    if (_mode == RBDocumentWindowDelegate::DesignMode && _editController) {
        _editController->updateView();
    } else if (_mode == RBDocumentWindowDelegate::PreviewMode && _createController) {
        _createController->updateViewWithNewRenderingView(true);
        _createController->updatePageCountText(_window->rightDescriptionText());
    }
    RBPageView* pageView = nullptr;
    if (_mode == RBDocumentWindowDelegate::DesignMode && _editController)
        pageView = _editController->pageView();
    else if (_mode == RBDocumentWindowDelegate::PreviewMode && _createController)
        pageView = _createController->pageView();
    if (!pageView)
        return;
    // The design's colour counts only when it is switched on and present; otherwise the page is
    // white.
    const platform::ColorRef background = design->backgroundColor();
    pageView->setPageColor(
        design->drawBackgroundColor() && background ? background->toQColor() : QColor(Qt::white));
}

// Takes the mode as an argument because setMode calls it before _mode changes. Outside preview
// mode it just hides the address book button and leaves the columns alone.
void RBWindowController::showOrHideColumnsAsNecessary(qint64 mode)
{
    const bool shown = mode == RBDocumentWindowDelegate::PreviewMode && _showColumns
        && (_columnsForcedShown || foundOtherContactField());
    _window->setAddressBookButtonVisible(shown);
    if (mode != RBDocumentWindowDelegate::PreviewMode)
        return;
    _window->groupColumn()->setVisible(shown);
    _window->personColumn()->setVisible(shown);
    // Hidden columns get width 0. The saved widths return only when the group column stands at 0,
    // so widths set by dragging survive repeated calls. A saved width below the minimum, such as
    // 0, is raised to it.
    if (!shown)
        _window->previewSplitView()->setSubviewLengths({ 0, 0 });
    else if (_window->groupColumn()->width() == 0)
        _window->previewSplitView()->setSubviewLengths(
            { std::max(RBWindowSplitLayout::minimumColumnWidth,
                  defaults().doubleForKey(QStringLiteral("Column 1 Width"))),
                std::max(RBWindowSplitLayout::minimumColumnWidth,
                    defaults().doubleForKey(QStringLiteral("Column 2 Width"))) });
    _layout->updateAddressBookButtonTitleWidth();
}

void RBWindowController::repositionGraphicsIfNeccessary()
{
    if (_mode != RBDocumentWindowDelegate::DesignMode || !_editController)
        return;
    bool moved = false;
    for (RBGraphicView* view : _editController->graphicViews()) {
        const QRectF page = view->visiblePageRect();
        // Only a sideways shift starts the correction, which then puts the page's corner back to
        // 0, 0 in both directions.
        if (page.x() != 0) {
            view->setVisiblePageRect(QRectF(0, 0, page.width(), page.height()));
            moved = true;
        }
    }
    // The editor is told to lay out anew only when no view had to be moved.
    if (!moved)
        _editController->scrollerFrameChanged();
}

// ---- platform::WindowController ----

QWidget* RBWindowController::window() const
{
    return _window.get();
}

void RBWindowController::showWindow()
{
    // Loading waits for the first showing; later calls just bring the window to the front.
    if (!_windowIsLoaded)
        windowDidLoad();
    synchronizeWindowTitle();
    _window->show();
    _window->raise();
    _window->activateWindow();
}

void RBWindowController::close()
{
    // Tells windowShouldClose to agree without a question, and windowWillClose not to close the
    // document a second time.
    _closingFromDocument = true;
    if (_window->isVisible())
        _window->close();
}

void RBWindowController::setDocumentEdited(bool edited)
{
    // A save may have given the design its name: the title follows first.
    synchronizeWindowTitle();
    _window->setWindowModified(edited);
}

void RBWindowController::setWindowTitleOverride(const QString& title)
{
    _titleOverride = title;
    synchronizeWindowTitle();
}

void RBWindowController::synchronizeWindowTitle()
{
    const RBDocument* design = document();
    // The recovered title holds until the design has a file of its own.
    if (design && !design->fileName().isEmpty())
        _titleOverride.clear();
    // A title set from outside comes first, then the design's name, then the fixed application
    // name.
    const QString name = !_titleOverride.isEmpty() ? _titleOverride
        : design                                   ? design->displayName()
                                                   : QStringLiteral("Labelora");
    // Qt shows its mark for unsaved changes in place of [*], as setWindowModified switches it on
    // and off.
    _window->setWindowTitle(name + QStringLiteral("[*]"));
}

// ---- Window delegate ----

void RBWindowController::windowDidBecomeKey()
{
    // Key window and current document are set before windowDidBecomeMain posts its notification,
    // so observers already find this window in both.
    RBKeyWindowController = this;
    platform::DocumentController::sharedDocumentController().setCurrentDocument(
        platform::WindowController::document());
    windowDidBecomeMain();
}

void RBWindowController::windowDidResignKey()
{
    windowDidResignMain();
}

void RBWindowController::windowDidBecomeMain()
{
    platform::NotificationCenter::defaultCenter().postNotification(RBUpdateUtilityWindowsForSelection, this);
    // A palette that is open moves to this window; a closed one is not opened. The editor handed
    // over is null until the window has been in design mode.
    if (RBLayersPaletteController && RBLayersPaletteController->windowIsVisible()) {
        RBLayersPaletteController->setDocument(document());
        RBLayersPaletteController->setEditController(_editController.get());
        RBLayersPaletteController->showWindow();
    }
}

void RBWindowController::windowDidResignMain()
{
    // The inspector belongs to the selection in this window, so it does not stay open over another
    // one.
    if (_mode == RBDocumentWindowDelegate::DesignMode && RBSmartInspectorController)
        if (QWidget* inspector = RBSmartInspectorController->window())
            inspector->hide();
}

bool RBWindowController::windowShouldClose()
{
    return _closingFromDocument || shouldCloseDocument();
}

bool RBWindowController::shouldCloseDocument()
{
    RBDocument* design = document();
    // A window the user closed was asked already; its design closes on the next turn.
    if (_windowClosed || !design || !design->isDocumentEdited())
        return true;
    // Brings the window to the front, so the user sees which design the question is about.
    showWindow();
    platform::Alert alert;
    // The name is put in after the translation, which is looked up with its %@ and may place it
    // anywhere in the sentence.
    alert.setMessageText(platform::localizedString(
        QStringLiteral("Do you want to save the changes you made in the document \u201C%@\u201D?"),
        QStringLiteral("DialogStrings"))
                             .replace(QStringLiteral("%@"), design->displayName()));
    alert.setInformativeText(
        platform::localizedString(QStringLiteral("Your changes will be lost if you don't save them."),
            QStringLiteral("DialogStrings")));
    alert.addButtonWithTitle(
        platform::localizedString(QStringLiteral("Save"), QStringLiteral("DialogStrings")));
    alert.addButtonWithTitle(
        platform::localizedString(QStringLiteral("Cancel"), QStringLiteral("DialogStrings")));
    alert.addButtonWithTitle(
        platform::localizedString(QStringLiteral("Don't Save"), QStringLiteral("DialogStrings")));
    const qint64 answer = alert.runModal();
    // The answers follow the order of the buttons: Save, Cancel, Don't Save. Cancel keeps the
    // window open, and so does a save that returns false; only the third choice drops the changes.
    if (answer == platform::AlertSecondButtonReturn)
        return false;
    if (answer == platform::AlertFirstButtonReturn)
        return saveDocument();
    return true;
}

void RBWindowController::windowWillClose()
{
    RBKeyWindowController = nullptr;
    // Makes shouldCloseDocument agree when the document closes on the next turn, so the user is
    // not asked twice.
    _windowClosed = true;
    if (_closingFromDocument)
        return;
    // The document owns this controller: it closes once the window's event is over.
    platform::Document* design = platform::WindowController::document();
    if (!design)
        return;
    // The captured reference keeps the document alive until the request has run. The request is
    // tied to this controller, so the destructor cancels it if the controller goes first.
    std::shared_ptr<platform::Document> keep = design->shared_from_this();
    platform::RunLoop::mainRunLoop().performOnNextTurn(this, [keep] { keep->close(); });
}

void RBWindowController::windowDidMove()
{
    if (_editController)
        _editController->centerInspectorWindow();
}

void RBWindowController::contentViewDidResize()
{
    // The containers are placed first, because the preview's scroll area below takes its size from
    // them.
    if (_mode == RBDocumentWindowDelegate::PreviewMode)
        _layout->placePreviewContainer(_window->previewSplitView());
    else if (_mode == RBDocumentWindowDelegate::DesignMode)
        _layout->placeDesignSide();
    _layout->placeBottomBar();
    if (_mode == RBDocumentWindowDelegate::PreviewMode && _createController) {
        QWidget* previewView = _window->previewView();
        // Leaves a strip at the bottom for the button bar, whose controls are then placed anew for
        // the new width.
        _createController->scrollView()->setGeometry(
            0, 0, previewView->width(), previewView->height() - RBCreateController::buttonBarHeight);
        _createController->addQUOMLabelControls(previewView);
        _layout->setPreviewControlsWidth(_createController->controlsContainer()->width());
        _createController->refreshRenderingView();
    }
    // Resize events also arrive before the first mode is set, when there is no page to align the
    // bar with.
    if (_mode != NoMode)
        updateButtonBarPosition();
}

void RBWindowController::designViewDidResize()
{
    if (_mode != RBDocumentWindowDelegate::DesignMode || !_editController || !_editController->mainView())
        return;
    QWidget* view = _editController->mainView();
    // The editor's view is stretched only while it really sits in the design view.
    if (view->parentWidget() == _window->designView())
        view->setGeometry(_window->designView()->rect());
    updateButtonBarPosition();
}

void RBWindowController::previewViewDidChangeFrame()
{
    if (_mode == RBDocumentWindowDelegate::PreviewMode)
        updateButtonBarPosition();
}

void RBWindowController::flagsChanged(bool shiftKeyDown)
{
    processFlagsChanged(shiftKeyDown);
}

void RBWindowController::processFlagsChanged(bool shiftKeyDown)
{
    if (!_editController)
        return;
    if (shiftKeyDown) {
        // Remembers that a press was passed on. A release without one is ignored, so the editor is
        // not told of a Shift key it never saw go down.
        _showingDetailThumbnails = true;
        _editController->setShiftKeyDown(true);
    } else if (_showingDetailThumbnails) {
        _showingDetailThumbnails = false;
        _editController->setShiftKeyDown(false);
    }
}

void RBWindowController::graphicSelectionChanged(const platform::Notification& notification)
{
    if (_mode != RBDocumentWindowDelegate::DesignMode || !_editController || !_toolbar)
        return;
    const auto& views = _editController->graphicViews();
    // Compares addresses only, so a sender of any other kind simply does not match. The toolbar is
    // checked anew just for this window's own canvases.
    const bool own = std::any_of(views.begin(), views.end(),
        [&notification](const RBGraphicView* view) { return view == notification.object; });
    if (own)
        _toolbar->validateVisibleItems();
}

// ---- Services ----

bool RBWindowController::textMode() const
{
    return _mode == RBDocumentWindowDelegate::DesignMode && _editController && _editController->textMode();
}

void RBWindowController::deselectAll()
{
    // In preview mode there is no selection to drop; closing the open text editor takes its place.
    if (_mode == RBDocumentWindowDelegate::DesignMode && _editController)
        _editController->deselectAll();
    else if (_mode == RBDocumentWindowDelegate::PreviewMode && _createController)
        _createController->closeTextEditor();
}

void RBWindowController::refreshWindow()
{
    if (_mode == RBDocumentWindowDelegate::DesignMode && _editController)
        _editController->scrollerFrameChanged();
    else if (_createController)
        _createController->refreshRenderingView();
}

void RBWindowController::invalidateGraphic(const RBGraphic* graphic, qint64 page)
{
    if (!_editController || !graphic)
        return;
    RBDocument* design = document();
    const RBPage* layers = design ? design->graphicsOnPage(page) : nullptr;
    if (!layers)
        return;
    // The editor wants the shared reference, but the caller has a plain pointer, so the page's
    // layers are searched for the same object. A graphic that is not on that page is ignored.
    for (const RBLayer& layer : *layers) {
        for (const RBGraphicRef& candidate : layer) {
            if (candidate.get() == graphic) {
                _editController->invalidateGraphic(candidate, page);
                return;
            }
        }
    }
}

QSizeF RBWindowController::documentSize() const
{
    if (const RBDocument* design = document())
        return design->documentSize();
    // Without a design the paper of the shared print settings gives the size.
    return platform::PrintInfo::sharedPrintInfo()->paperSize();
}

QWidget* RBWindowController::drawerSuperview() const
{
    return _window->drawerSuperview();
}

bool RBWindowController::layerAtIndexIsVisible(qint64 index) const
{
    RBDocument* design = document();
    return design && design->layerAtIndexIsVisible(index);
}

void RBWindowController::customizeCounterField(const QVariantMap& rolloverEntry, RBGraphic* textObject)
{
    if (_editController)
        _editController->customizeCounterField(rolloverEntry, textObject);
}

void RBWindowController::importVellumark(const QString& path, qint64 currentIndex, qint64 numFiles)
{
    if (_editController)
        _editController->importVellumark(path, currentIndex, numFiles);
}

void RBWindowController::multitextAddPage()
{
    if (_mode == RBDocumentWindowDelegate::DesignMode && _editController)
        _editController->multitextInsertPageAtIndex(-1, true);
}

void RBWindowController::multitextRemovePageAtIndex(qint64 page)
{
    if (_mode == RBDocumentWindowDelegate::DesignMode && _editController)
        _editController->multitextRemovePageAtIndex(page);
}

void RBWindowController::setTextOverflow(bool overflow)
{
    // Goes to the preview only; before the preview exists the message is dropped.
    if (_createController)
        _createController->setTextOverflow(overflow);
}

void RBWindowController::setTextUnderflow(bool underflow)
{
    if (_createController)
        _createController->setTextUnderflow(underflow);
}

QImage RBWindowController::scaleImage(const QImage& image, double maxWidth, double maxHeight)
{
    const double w = image.width();
    const double h = image.height();
    // Pictures are only made smaller. One that already fits, or an empty one, comes back as it is,
    // which also keeps the divisions below from meeting a zero.
    if (w <= 0 || h <= 0 || (w <= maxWidth && h <= maxHeight))
        return image;
    // The tighter side sets the scale. For a limit of 100 × 100, a 400 × 200 picture compares 0.5
    // with 0.25, so the width decides and the result is 100 × 50; a 200 × 400 picture becomes 50 ×
    // 100.
    const QSizeF size = maxHeight / h > maxWidth / w ? QSizeF(maxWidth, maxWidth * h / w)
                                                     : QSizeF(maxHeight * w / h, maxHeight);
    return image.scaled(size.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void RBWindowController::updateDescriptionText()
{
    if (_mode != RBDocumentWindowDelegate::DesignMode || !_editController)
        return;
    // The full strings are kept in the members, so that each change of the window's width can fit
    // them anew from the whole text and not from a shortened one.
    _editController->selectedManufacturerName(_origLeftDescriptionString, _origRightDescriptionString);
    updateDescriptionTextFields();
}

// ---- Zoom ----

double RBWindowController::presetZoomFactorForIndex(qint64 index)
{
    return RBZoomSteps::sliderValueForStep(index);
}

double RBWindowController::zoomSliderValue() const
{
    return _window->zoomSliderValue();
}

// The zoom methods below all end here, which keeps the slider, _zoomFactor and the shown page in
// step. The slider has a scale of its own, and RBZoomSteps turns its value into the factor.
void RBWindowController::applyZoom(double sliderValue)
{
    _window->setZoomSliderValue(sliderValue);
    _zoomFactor = RBZoomSteps::zoomFactorForSliderValue(sliderValue);
    if (_mode == RBDocumentWindowDelegate::DesignMode && _editController)
        _editController->setZoomFactor(_zoomFactor);
    else if (_mode == RBDocumentWindowDelegate::PreviewMode && _createController)
        _createController->setZoomFactor(_zoomFactor);
}

void RBWindowController::zoomAction()
{
    // The snapped value is written back, so the slider itself moves to the step.
    applyZoom(RBZoomSteps::snappedSliderValue(zoomSliderValue()));
}

void RBWindowController::zoomIn()
{
    applyZoom(RBZoomSteps::zoomInValue(zoomSliderValue()));
}

void RBWindowController::zoomOut()
{
    applyZoom(RBZoomSteps::zoomOutValue(zoomSliderValue()));
}

void RBWindowController::zoomToActualSize()
{
    applyZoom(RBZoomSteps::actualSizeValue);
}

void RBWindowController::setZoomSliderValue(double value)
{
    // zoomAction reads its value from the slider, so the slider has to be set first. The value
    // therefore ends up snapped as well.
    _window->setZoomSliderValue(value);
    zoomAction();
}

void RBWindowController::zoomToFit()
{
    RBPageView* pageView = nullptr;
    if (_mode == RBDocumentWindowDelegate::DesignMode && _editController)
        pageView = _editController->pageView();
    else if (_createController)
        pageView = _createController->pageView();
    if (!pageView)
        return;
    QWidget* scroll = pageView->parentWidget();
    // The page may sit several widgets deep, so the search goes up to the nearest scroll area,
    // whose size is the room to fit into. If there is none, the zoom stays as it is.
    while (scroll && !qobject_cast<QAbstractScrollArea*>(scroll))
        scroll = scroll->parentWidget();
    if (!scroll)
        return;
    const QRectF page = pageView->pageRectForPageNum(0, RBPageView::minimumMargin);
    const double scroller = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The rectangle is measured at the current zoom, so dividing by the factor gives the size at
    // factor 1: 918 × 1188 at 1.5 becomes 612 × 792. The scroll bar width goes along for the
    // calculation.
    const double value = RBZoomSteps::sliderValueToFit(page.size() / _zoomFactor, scroll->size(), scroller);
    // A result of zero or below leaves the zoom unchanged.
    if (value > 0)
        setZoomSliderValue(value);
}

// ---- Layout and drawers ----

bool RBWindowController::designDrawerIsOpen() const
{
    return _layout->designDrawerIsOpen();
}

void RBWindowController::openDesignDrawer(bool open)
{
    _layout->openDesignDrawer(open);
}

void RBWindowController::updateDrawerWidth(qint64 index)
{
    _layout->updateDrawerWidth(index);
}

void RBWindowController::openGraphicsDrawer()
{
    // The toggle would close a graphics drawer that is already open, so it runs only when another
    // drawer or none is.
    if (!_editController || _editController->openDrawerIndex() != 0)
        toggleGraphicsDrawer();
}

void RBWindowController::toggleGraphicsDrawer()
{
    // Without an editor nothing opens, but the tabs are still brought up to date. The other toggle
    // methods work the same way with their own index.
    if (_editController)
        _editController->toggleDrawer(0);
    updateDrawerToolbarIcons();
}

void RBWindowController::toggleContactInfoDrawer()
{
    if (_editController)
        _editController->toggleDrawer(1);
    updateDrawerToolbarIcons();
}

void RBWindowController::toggleFavoritesDrawer()
{
    if (_editController)
        _editController->toggleDrawer(2);
    updateDrawerToolbarIcons();
}

void RBWindowController::toggleTextDrawer()
{
    if (_editController)
        _editController->toggleDrawer(3);
    updateDrawerToolbarIcons();
}

void RBWindowController::updateDrawerToolbarIcons()
{
    // -1 stands for no open drawer, which also fits a window that has not been in design mode yet.
    _layout->updateDrawerTabs(_editController ? _editController->openDrawerIndex() : -1);
}

void RBWindowController::updateDrawerTabPositions()
{
    _layout->updateDrawerTabPositions();
}

void RBWindowController::updateButtonBarPosition()
{
    // Everything but design mode lines the bar up with the preview. The description texts follow,
    // because their room changes with the bar.
    _layout->updateButtonBarPosition(
        _mode == RBDocumentWindowDelegate::DesignMode ? _window->designView() : _window->previewView());
    updateDescriptionTextFields();
}

void RBWindowController::updateDescriptionTextFields()
{
    _layout->updateDescriptionTextFields(_mode == RBDocumentWindowDelegate::DesignMode,
        _origLeftDescriptionString, _origRightDescriptionString);
}

void RBWindowController::truncateStringInField(QLabel* field, const QString& text) const
{
    RBWindowSplitLayout::truncateStringInField(field, text);
}

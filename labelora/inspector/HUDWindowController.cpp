// The inspector's life: its modes and window, following the canvas, keys,
// undo and the typing timer of its fields.
#include "labelora/inspector/HUDWindowController.h"

#include "labelora/inspector/HUDContactFieldPanel.h"
#include "labelora/inspector/HUDContentView.h"
#include "labelora/inspector/HUDCropPanel.h"
#include "labelora/inspector/HUDCurvedTextPanel.h"
#include "labelora/inspector/HUDFontPanel.h"
#include "labelora/inspector/HUDFontPreviewPanel.h"
#include "labelora/inspector/HUDPopUpButton.h"
#include "labelora/inspector/HUDTypographyPanel.h"
#include "labelora/inspector/HUDWindow.h"
#include "labelora/inspector/RBImageButton.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/foundation/Error.h"
#include "platform/workspace/DesktopLauncher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

// Builds the inspector's window on demand and keeps it in step with a canvas's selection. A canvas
// update copies the selection, then shows or hides the window by mode and force flags, picks a
// tool and refreshes the panel whose tag is current. Because the window may not exist yet, methods
// either load it through hudWindow() or test _window first. Text typed into registered fields
// waits for a shared timer, and keys left over from the controls end in an undo, a finished crop
// or the canvas.
const QString RBInspectorShowGroupHUDWindowKey = QStringLiteral("Show Group HUD Window");
const QString RBInspectorWindowGapKey = QStringLiteral("Smart Inspector Window Gap");
const QString RBStandaloneInspectorLocationKey = QStringLiteral("Standalone Inspector Location");

HUDWindowController* RBSmartInspectorController = nullptr;
QList<HUDWindowController*> RBStandaloneInspectors;

// Answers a fresh list, so a caller may close a stand-alone inspector while walking it; a missing
// Smart Inspector adds no null entry.
QList<HUDWindowController*> RBAllInspectors()
{
    QList<HUDWindowController*> inspectors;
    if (RBSmartInspectorController)
        inspectors.append(RBSmartInspectorController);
    inspectors.append(RBStandaloneInspectors);
    return inspectors;
}

// The timers are wired before loadWindow() runs, because loading starts the collapse timer. Both
// timers are members, so the lambdas that capture the controller cannot fire after it is gone.
HUDWindowController::HUDWindowController(qint64 mode)
    : _inspectorMode(mode)
{
    _textFieldTimer.setSingleShot(true);
    _textFieldTimer.setInterval(typingDelayMilliseconds);
    QObject::connect(&_textFieldTimer, &QTimer::timeout, [this] { textTimerFired(); });
    _initialCollapseTimer.setSingleShot(true);
    _initialCollapseTimer.setInterval(initialCollapseMilliseconds);
    QObject::connect(&_initialCollapseTimer, &QTimer::timeout, [this] { collapseButtonAction(false); });
    if (mode != ContextualMode)
        loadWindow();
}

// Notifications are cut off first, so none reaches a controller whose window is gone. The window
// has no parent and must be deleted here; its destruction also takes down the panels, including
// those not on show.
HUDWindowController::~HUDWindowController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    stopAdjustingPerspective();
    _textFieldTimer.stop();
    delete _window;
}

// Callers that must not create a window as a side effect use window() or test _window instead.
HUDWindow* HUDWindowController::hudWindow()
{
    if (!_window)
        loadWindow();
    return _window;
}

QWidget* HUDWindowController::window() const
{
    return _window;
}

bool HUDWindowController::isWindowVisible() const
{
    return _window && _window->isVisible();
}

// Must run once per controller, so callers check _window first. The order matters: makePanels()
// ties each view's life to the window, and windowDidLoad() needs the title button.
void HUDWindowController::loadWindow()
{
    _window = new HUDWindow;
    _window->setObjectName(QStringLiteral("HUDWindow"));
    _mainView = _window->contentView();
    // The handler captures the controller; that holds because the controller's destructor deletes
    // the window.
    _window->setKeyHandler([this](QKeyEvent* event) { return keyDown(event); });

    _titleBarView = new QWidget;
    _titleBarView->resize(int(collapsedWidth), int(titleBarHeight));
    _toolsPopup = new HUDPopUpButton(false, _titleBarView);
    _toolsPopup->resize(120, int(titleBarHeight));
    _toolsPopup->setAction([this](QAction* item) { toolsPopupAction(item); });
    _closeHUDButton = new RBImageButton(_titleBarView);
    _closeHUDButton->setGeometry(4, 3, 14, 14);
    QObject::connect(_closeHUDButton, &QAbstractButton::clicked, [this] { collapseButtonAction(true); });
    // Stays hidden: it supplies the menu for contextualMenuForView(), and a choice there takes the
    // same route as one in the title bar's pop-up.
    _toolsPulldown = new platform::PopUpButton(true, _mainView);
    _toolsPulldown->hide();
    _toolsPulldown->setAction([this](QAction* item) { toolsPopupAction(item); });

    _collapsedView = new QWidget;
    _collapsedView->resize(int(collapsedWidth), int(collapsedHeight));
    makePanels();
    windowDidLoad();
}

// The mode is read once here. A later setInspectorMode() changes the button's image but neither
// starts the collapse timer nor adds or removes the double-click observer.
void HUDWindowController::windowDidLoad()
{
    setTitleButtonImages();
    if (_inspectorMode != StandaloneMode) {
        _initialCollapseTimer.start();
        platform::NotificationCenter::defaultCenter().addObserver(this, RBCollapseInspectorNotification,
            _mainView, [this](const platform::Notification&) { processDoubleClickInView(); });
    }
    platform::NotificationCenter::defaultCenter().addObserver(this,
        QStringLiteral("RBGraphicViewSelectionWillChangeNotification"), nullptr,
        [this](const platform::Notification&) { graphicSelectionWillChange(); });
}

void HUDWindowController::makePanels()
{
    // Each panel is as wide as the window it fills; panels build their controls into it.
    const auto panel = [this](const char* name, int height) {
        auto* view = new QWidget;
        view->setObjectName(QString::fromLatin1(name));
        view->resize(230, height);
        // The views start without a parent, so the window would not free one that was never put
        // into it. With the view as the connection's context, either route is fine: if the window
        // deletes it as a child the connection goes too, and if this lambda runs first the view
        // leaves its parent. It is deleted once in both cases.
        QObject::connect(_window, &QObject::destroyed, view, [view] { delete view; });
        return view;
    };
    _sizeTools = panel("sizeTools", 116);
    _rotateFlipTools = panel("rotateFlipTools", 104);
    _shapeColorTools = panel("shapeColorTools", 69);
    _lineColorTools = panel("lineColorTools", 92);
    _transparencyTools = panel("transparencyTools", 48);
    _shadowTools = panel("shadowTools", 166);
    _gradientTools = panel("gradientTools", 100);
    makeShapeAndGeometryPanels();

    _fontTools = panel("fontTools", 122);
    _typographyTools = panel("typographyTools", 130);
    _contactFieldTools = panel("contactFieldTools", 96);
    _curvedTextTools = panel("curvedTextTools", 92);
    _fontPreviewTools = panel("fontPreviewTools", 350);
    _fontPanel = new HUDFontPanel(*this, _fontTools);
    _fontPreviewPanel = new HUDFontPreviewPanel(*this, _fontPreviewTools);
    _typographyPanel = new HUDTypographyPanel(*this, _typographyTools);
    _contactFieldPanel = new HUDContactFieldPanel(*this, _contactFieldTools);
    _curvedTextPanel = new HUDCurvedTextPanel(*this, _curvedTextTools);

    _imageAdjustTools = panel("imageAdjustTools", 150);
    _imageEffectsTools = panel("imageEffectsTools", 40);
    _imageMaskTools = panel("imageMaskTools", 120);
    _arrangeTools = panel("arrangeTools", 90);
    _barcodeTools = panel("barcodeTools", 110);
    _modifiedShapeTools = panel("modifiedShapeTools", 60);
    _groupTools = panel("groupTools", 60);
    _placeholderTools = panel("placeholderTools", 80);
    makeImageAndArrangePanels();

    _cropTools = panel("cropTools", 144);
    // Held by the controller, not by its view, and therefore destroyed after the destructor has
    // deleted the window and _cropTools. Its own destructor must not touch those widgets.
    _cropPanel = std::make_unique<HUDCropPanel>(*this, _cropTools);

    for (QWidget* view : { _titleBarView, _collapsedView })
        QObject::connect(_window, &QObject::destroyed, view, [view] { delete view; });
}

void HUDWindowController::setInspectorMode(qint64 mode)
{
    _inspectorMode = mode;
    // Before the window exists there is no button to change; windowDidLoad() picks the image from
    // the mode stored by then.
    if (_window)
        setTitleButtonImages();
}

void HUDWindowController::setTitleButtonImages()
{
    // Needs a loaded window, since the button is used without a check.
    _closeHUDButton->setComponentImageString(_inspectorMode == ContextualMode
            ? QStringLiteral("HUDMinimizeButton|HUDMinimizeButton1")
            : QStringLiteral("HUDCloseButton|HUDCloseButton1"));
}

void HUDWindowController::setStandaloneToolTag(qint64 tag, const QPointF& windowOrigin)
{
    hudWindow();
    selectToolsWithTag(tag);
    // Comes after the panel is chosen, because the walk reaches just the widgets in the window at
    // that moment. The first non-empty selection enables them again.
    enableControlsInView(_mainView, false);
    _window->setFrameOrigin(windowOrigin);
    _window->orderFront();
}

void HUDWindowController::setToolsMenu(QMenu* menu, std::function<void(QAction*)> action)
{
    // Held through a QPointer, so a menu deleted by the application reads as null later.
    _toolsMenu = menu;
    _toolsMenuAction = std::move(action);
    rebuildToolMenus();
}

void HUDWindowController::setSelectedGraphicView(RBInspectedCanvas* view)
{
    // The two members must change together: the widget is the guard that tells whether the canvas
    // pointer may still be used.
    _selectedGraphicView = view;
    _selectedGraphicWidget = view ? view->canvasWidget() : nullptr;
}

RBInspectedCanvas* HUDWindowController::selectedGraphicView() const
{
    return liveCanvas();
}

// When the canvas's widget is destroyed its QPointer turns null while _selectedGraphicView keeps
// the old address. Reach the canvas through here, not through the raw member.
RBInspectedCanvas* HUDWindowController::liveCanvas() const
{
    return _selectedGraphicWidget ? _selectedGraphicView : nullptr;
}

// A null view counts as an empty selection. A stand-alone inspector is neither moved nor hidden; a
// contextual one shows for a selection and hides without one; an on-demand one hides on each
// update unless a force flag is set.
void HUDWindowController::updateFromGraphicView(RBInspectedCanvas* view)
{
    // 1. The canvas and its unlocked selection.
    setSelectedGraphicView(view);
    const QList<RBGraphicRef> selection = view ? view->selectedGraphics(false) : QList<RBGraphicRef>();
    // 2-3. The copy, and whether it changed.
    if (selection != _selectedGraphics)
        _removeEffectWhenSwitching = false;
    // Replaced after the comparison above, which needs the previous selection.
    _selectedGraphics = selection;
    const bool empty = _selectedGraphics.isEmpty();

    // 4. A stand-alone inspector follows without moving.
    if (_inspectorMode == StandaloneMode) {
        if (!empty) {
            rebuildToolMenus();
            // Enabling comes before the panel's update: it switches on the whole tree, and run
            // afterwards it would undo any control the panel had turned off.
            enableControlsInView(_mainView, true);
            updateSelectedTools();
        } else {
            enableControlsInView(_mainView, false);
        }
        return;
    }

    const bool forced = _forceSelectModifiedShapeTools || _forceSelectMaskTools || _forceSelectCropTools
        || _forceSelectGroupTools;
    if (_inspectorMode == ContextualMode || forced) {
        // 5.
        if (!empty) {
            hudWindow();
            centerWindowUnderSelectedGraphics();
            _window->orderFront();
            rebuildToolMenus();
            // A selection after an empty one starts with its own kind's tool, not the panel
            // the previous selection left open.
            const qint64 preferred = preferredToolsTag();
            // For example, with panel 10 left open and 2 preferred, panel 2 opens if the pop-up
            // offers it. A collapsed badge (1) and an open crop panel (19) are left as they are.
            if (_selectionWasEmpty && _currToolsTag != NoToolTag && _currToolsTag != CollapsedToolTag
                && _currToolsTag != CropToolTag && preferred != _currToolsTag
                && _toolsPopup->itemWithTag(preferred)) {
                _toolsPopup->selectItemWithTag(preferred);
                selectToolsWithTag(preferred);
            }
            _selectionWasEmpty = false;
            // At most one forced tool wins, in the order modified shape, crop, mask, group. The
            // modified-shape flag is cleared once honoured and otherwise waits for a later update;
            // the crop flag stays set until forceSelectCropTools(false), so updates during a crop
            // keep returning to its panel.
            if (_forceSelectModifiedShapeTools && _toolsPopup->itemWithTag(ModifiedShapeToolTag)) {
                _forceSelectModifiedShapeTools = false;
                _toolsPopup->selectItemWithTag(ModifiedShapeToolTag);
                selectToolsWithTag(ModifiedShapeToolTag);
            } else if (_forceSelectCropTools && _toolsPopup->itemWithTag(CropToolTag)) {
                _toolsPopup->selectItemWithTag(CropToolTag);
                selectToolsWithTag(CropToolTag);
            } else if (_forceSelectMaskTools) {
                _toolsPopup->selectItemWithTag(EffectsToolTag);
                selectToolsWithTag(EffectsToolTag);
            } else if (_forceSelectGroupTools) {
                if (_selectedGraphics.size() > 1) {
                    _toolsPopup->selectItemWithTag(GroupToolTag);
                    selectToolsWithTag(GroupToolTag);
                } else {
                    // The group panel needs at least two graphics. Dropping the flag here also
                    // lets the menus be rebuilt below, which is skipped while it is set.
                    _forceSelectGroupTools = false;
                }
            }
            updateSelectedTools();
            if (_forceSelectMaskTools) {
                // Runs after the panel has been refreshed for the new selection; null stands for
                // the mask effect.
                imageEffectsToolsAction(nullptr);
                _forceSelectMaskTools = false;
            }
        } else {
            // Remembered so that the next selection opens its own kind's tool.
            _selectionWasEmpty = true;
            if (_window)
                _window->hide();
        }
    } else if (_window) {
        // 6.
        _window->hide();
    }

    // 7.
    if (!empty) {
        if (!_forceSelectGroupTools)
            rebuildToolMenus();
    } else if (_toolsMenu) {
        fillToolsMenuWithNoSelection();
    }
    // 8.
    _forceSelectGroupTools = false;
}

void HUDWindowController::fillToolsMenuWithNoSelection()
{
    // clear() also deletes the actions the menu owns, so pointers to earlier items must not be
    // kept.
    _toolsMenu->clear();
    QAction* item = _toolsMenu->addAction(QStringLiteral("No Selection"));
    item->setEnabled(false);
}

void HUDWindowController::updateSelectedTools()
{
    if (_selectedGraphics.isEmpty())
        return;
    // Tags 0 and 1 have no panel to refresh and fall through to the default. A new panel tag needs
    // a case here, or its controls keep stale values.
    switch (_currToolsTag) {
    case DimensionsToolTag: updateSizeTools(); break;
    case RotationToolTag: updateRotateFlipTools(); break;
    case TransparencyToolTag: updateTransparencyTools(); break;
    case ShadowToolTag: updateShadowTools(); break;
    case ImageMaskToolTag: updateImageMaskTools(); break;
    case ImageAdjustToolTag: updateImageAdjustTools(); break;
    case EffectsToolTag: updateImageEffectsTools(); break;
    case FontToolTag: updateFontTools(); break;
    case ShapeColorToolTag: updateShapeColorTools(); break;
    case LineColorToolTag: updateLineColorTools(); break;
    case GradientToolTag: updateGradientTools(); break;
    case BarcodeToolTag: updateBarcodeTools(); break;
    case ArrangeToolTag: updateArrangeTools(); break;
    case TypographyToolTag: updateTypographyTools(); break;
    case ContactFieldsToolTag: updateContactFieldTools(); break;
    case ModifiedShapeToolTag: updateModifiedShapeTools(); break;
    case CropToolTag: updateCropTools(); break;
    case GroupToolTag: updateGroupTools(); break;
    case PlaceholderToolTag: updatePlaceholderTools(); break;
    case CurvedTextToolTag: updateCurvedTextTools(); break;
    case FontPreviewToolTag: updateFontPreviewTools(); break;
    default: break;
    }
}

QMenu* HUDWindowController::contextualMenuForView(RBInspectedCanvas* view)
{
    // The menu belongs to a pull-down inside the window, so asking for it may load the window and,
    // outside stand-alone mode, start the collapse timer.
    hudWindow();
    rebuildToolMenus();
    return _toolsPulldown->itemMenu();
}

void HUDWindowController::forceOpen()
{
    if (_inspectorMode != OnDemandMode)
        return;
    hudWindow();
    // Values and position are set before the window shows. Unlike orderFront(), the calls below
    // also make it the active window, so it takes the keyboard.
    updateSelectedTools();
    centerWindowUnderSelectedGraphics();
    _window->show();
    _window->raise();
    _window->activateWindow();
}

void HUDWindowController::resetAndHide()
{
    setSelectedGraphicView(nullptr);
    _selectedGraphics.clear();
    if (_window)
        _window->hide();
}

void HUDWindowController::graphicSelectionWillChange()
{
    // A field being typed in sends its action before the selection goes.
    if (_window)
        if (QWidget* focus = _window->focusWidget())
            focus->clearFocus();
    stopAdjustingPerspective();
    _reloadFontPreviewString = true;
}

void HUDWindowController::addTextView(platform::TextView* view)
{
    // Stored as a bare pointer: the list must be cleared before a view in it is destroyed.
    _textViewArray.append(view);
}

void HUDWindowController::clearTextViews()
{
    _textViewArray.clear();
}

platform::UndoManager* HUDWindowController::windowWillReturnUndoManager() const
{
    const RBInspectedCanvas* canvas = liveCanvas();
    return canvas ? canvas->undoManager() : nullptr;
}

// True means the key is used up. Undo and Redo answer false without an undo manager, while Return
// and Enter are used up even when no crop is running, so the canvas does not see them.
bool HUDWindowController::keyDown(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        platform::UndoManager* undo = windowWillReturnUndoManager();
        if (undo)
            event->matches(QKeySequence::Undo) ? undo->undo() : undo->redo();
        return undo != nullptr;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        insertNewline();
        return true;
    }
    RBInspectedCanvas* canvas = liveCanvas();
    if (!canvas)
        return false;
    // The canvas gets a copy, so whether it accepts or ignores the key leaves the original event's
    // state alone. sendEvent() returns after delivery, which lets the copy live on the stack.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
        ushort(event->count()));
    QApplication::sendEvent(canvas->canvasWidget(), &copy);
    return true;
}

void HUDWindowController::insertNewline()
{
    if (!_forceSelectCropTools)
        return;
    if (RBInspectedCanvas* canvas = liveCanvas())
        canvas->finishCroppingImage();
}

bool HUDWindowController::validateMenuItem(const QAction* item)
{
    return platform::menuItemTag(item) != DisabledItemTag;
}

void HUDWindowController::showHelp()
{
    const QString guide
        = platform::Bundle::mainBundle().pathForResource(QStringLiteral("Labelora"), QStringLiteral("pdf"));
    platform::Error error;
    if (!platform::DesktopLauncher::sharedLauncher().openFile(guide, &error))
        platform::Alert::presentError(error);
}

void HUDWindowController::registerTextField(QLineEdit* field, std::function<void()> action)
{
    _textFieldActions.append({ field, std::move(action) });
    // textEdited reports the user's edits and not setText(), so a panel filling in its fields does
    // not start the timer.
    QObject::connect(field, &QLineEdit::textEdited, [this, field] { controlTextDidChange(field); });
}

void HUDWindowController::controlTextDidChange(QLineEdit* field)
{
    _timerField = field;
    // start() on a running timer begins the wait anew: keys at 0, 300 and 600 ms lead to one
    // firing at about 1100 ms.
    _textFieldTimer.start();
}

void HUDWindowController::textTimerFired()
{
    QLineEdit* field = _timerField;
    // Cleared before the actions run, so one that restarts the timer keeps its new field. A field
    // deleted during the wait reads as null and nothing is applied.
    _timerField = nullptr;
    if (!field)
        return;
    // Lets an action tell a pause in typing from a finished entry. Actions must not register
    // further fields, since the list is being walked.
    _textChangeInvokedByTimer = true;
    for (const auto& [registered, action] : _textFieldActions)
        if (registered == field && action)
            action();
    _textChangeInvokedByTimer = false;
}

// "2.50" becomes "2.5" and "3.00" becomes "3", while "100" has no point and returns unchanged;
// without that test it would shrink to "1". ".0" leaves an empty string.
QString HUDWindowController::stripTrailingZerosFromString(const QString& text)
{
    if (!text.contains(QLatin1Char('.')))
        return text;
    QString result = text;
    while (result.endsWith(QLatin1Char('0')))
        result.chop(1);
    if (result.endsWith(QLatin1Char('.')))
        result.chop(1);
    return result;
}

void HUDWindowController::enableControlsInView(QWidget* view, bool enable)
{
    if (!view)
        return;
    for (QObject* child : view->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        // Disabling a Qt widget disables all it contains, so the title bar and the current panel
        // stay enabled themselves and their controls are switched one by one. Otherwise the close
        // button would go dead with the title bar.
        if (widget != _closeHUDButton && widget != _titleBarView && widget != _currTools)
            widget->setEnabled(enable);
        enableControlsInView(widget, enable);
        widget->update();
    }
}

// Cropping.

void HUDWindowController::forceSelectCropTools(bool force, bool showConstrainTools)
{
    _forceSelectCropTools = force;
    _showCropConstrainTools = showConstrainTools;
    if (force) {
        // Saved before beginCrop() can change the tool. If 1 was saved and the crop panel (19) is
        // open when the crop ends, the window collapses again; if 10 was saved, nothing is undone
        // here.
        _preForceToolsTag = _currToolsTag;
        // The crop panel is made with the window, so loading must come before its use.
        hudWindow();
        _cropPanel->beginCrop();
    } else if (_preForceToolsTag == CollapsedToolTag && _currToolsTag != CollapsedToolTag) {
        collapseButtonAction(false);
    }
}

void HUDWindowController::updateCropTools()
{
    // Null until the window has been loaded.
    if (_cropPanel)
        _cropPanel->updateCropTools();
}

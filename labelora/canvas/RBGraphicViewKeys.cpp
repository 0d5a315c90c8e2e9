// The canvas and the keyboard: nudging with the arrow keys, Delete, Escape and
// Return, the space bar and Command; the actions the canvas answers with their
// menu validation, and the contextual menu of a right click.
#include "labelora/canvas/RBGraphicView.h"

#include "labelora/model/RBCurvedLine.h"

#include "platform/appkit/Beep.h"
#include "platform/appkit/ContextMenu.h"
#include "platform/appkit/KeyBindings.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include <functional>

namespace {

// Nudges snap to guides closer than this.
constexpr double kNudgeSensitivity = 0.99;

// Zero for a sender that is no QAction, which includes the null sender that keyPressEvent passes.
qint64 tagOfSender(QObject* sender)
{
    auto* action = qobject_cast<QAction*>(sender);
    return action ? platform::ValidatedItem(action).tag() : 0;
}

// False for an empty list, so the menu validation checks the number of graphics as well.
bool anyGrouped(const QList<RBGraphicRef>& graphics)
{
    return std::any_of(
        graphics.begin(), graphics.end(), [](const RBGraphicRef& g) { return g->isGrouped(); });
}

} // namespace

// Binds action names to the view's methods. validateUserInterfaceItem compares against the same
// strings, colon included, so a name changed here has to change there too; otherwise its item
// falls through to being enabled.
void RBGraphicView::registerActions()
{
    // Wraps a method that takes no sender, so the sender is dropped here.
    const auto on = [this](const char* action, std::function<void()> run) {
        platform::Responder::addAction(
            QString::fromLatin1(action), [run = std::move(run)](QObject*) { run(); });
    };
    on("bringForward:", [this] { bringForward(); });
    on("sendBackward:", [this] { sendBackward(); });
    on("bringToFront:", [this] { bringToFront(); });
    on("sendToBack:", [this] { sendToBack(); });
    on("alignLeftEdges:", [this] { alignSelection(AlignLeftEdges); });
    on("alignRightEdges:", [this] { alignSelection(AlignRightEdges); });
    on("alignTopEdges:", [this] { alignSelection(AlignTopEdges); });
    on("alignBottomEdges:", [this] { alignSelection(AlignBottomEdges); });
    on("alignHorizontalCenters:", [this] { alignSelection(AlignHorizontalCenters); });
    on("alignVerticalCenters:", [this] { alignSelection(AlignVerticalCenters); });
    // Registered directly because the sender's tag is needed to tell how to distribute.
    platform::Responder::addAction(QStringLiteral("distributeEvenly:"),
        [this](QObject* sender) { distributeEvenly(tagOfSender(sender)); });
    on("makeSameWidth:", [this] { makeSameWidth(); });
    on("makeSameHeight:", [this] { makeSameHeight(); });
    on("makeNaturalSize:", [this] { makeNaturalSize(); });
    on("delete:", [this] { deleteSelection(); });
    on("copy:", [this] { copy(); });
    on("cut:", [this] { cut(); });
    on("paste:", [this] { paste(); });
    on("duplicate:", [this] { duplicate(); });
    on("group:", [this] { group(); });
    on("ungroup:", [this] { ungroup(); });
    on("lock:", [this] { lock(); });
    on("unlock:", [this] { unlock(); });
    on("selectAll:", [this] { selectAll(); });
    on("deselectAll:", [this] { deselectAll(); });
    on("trimToPageAction:", [this] { trimToPageAction(); });
    on("postalGuidelinesAction:", [this] { postalGuidelinesAction(); });
    on("toggleRuler:", [this] { toggleRuler(); });
    registerCropAndPlaceholderActions();

    // The key bindings' actions.
    const auto step = [this] {
        // Read at the time of the key press, so a changed grid takes effect at once. A spacing of
        // 18 moves by 18; one of 1 or less would be no bigger than a plain nudge, and 10 is used
        // instead.
        const double spacing = gridSpacing();
        return spacing > 1 ? spacing : 10.0;
    };
    on("moveLeft:", [this] { moveSelectedGraphicsByPoint(QPointF(-1, 0)); });
    on("moveRight:", [this] { moveSelectedGraphicsByPoint(QPointF(1, 0)); });
    on("moveUp:", [this] { moveSelectedGraphicsByPoint(QPointF(0, -1)); });
    on("moveDown:", [this] { moveSelectedGraphicsByPoint(QPointF(0, 1)); });
    on("moveLeftAndModifySelection:", [this, step] { moveSelectedGraphicsByPoint(QPointF(-step(), 0)); });
    on("moveRightAndModifySelection:", [this, step] { moveSelectedGraphicsByPoint(QPointF(step(), 0)); });
    on("moveUpAndModifySelection:", [this, step] { moveSelectedGraphicsByPoint(QPointF(0, -step())); });
    on("moveDownAndModifySelection:", [this, step] { moveSelectedGraphicsByPoint(QPointF(0, step())); });
    on("deleteForward:", [this] { deleteSelection(); });
    on("deleteBackward:", [this] { deleteSelection(); });
    on("cancelOperation:", [this] { cancelOperation(); });
    on("insertNewline:", [this] { insertNewline(); });
    on("insertText:", [] { platform::beep(); });
}

// Keys.

void RBGraphicView::keyPressEvent(QKeyEvent* event)
{
    // Comes first, so that the Command state is current before an action runs.
    flagsChanged(event->modifiers());
    if (event->key() == Qt::Key_Space) {
        // Held down, X11 repeats the key as release and press pairs.
        if (!event->isAutoRepeat()) {
            _spaceKeyIsDown = true;
            invalidateCursorRects();
        }
        // The space bar is used up here, repeats included, and does not reach the key bindings.
        return;
    }
    const QString action = platform::actionForKeyEvent(*event);
    // A key with no binding, or whose action is not performed, goes on to QWidget, which leaves it
    // to the parent widget.
    if (action.isEmpty() || !performAction(action, nullptr))
        QWidget::keyPressEvent(event);
}

void RBGraphicView::keyReleaseEvent(QKeyEvent* event)
{
    flagsChanged(event->modifiers());
    // The release of a repeat pair is passed on without clearing the flag, so the space bar counts
    // as down until it is really let go.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        _spaceKeyIsDown = false;
        invalidateCursorRects();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void RBGraphicView::flagsChanged(Qt::KeyboardModifiers modifiers)
{
    // Command is read from Qt's Control modifier. Key events that leave it unchanged return early
    // and don't rebuild the cursor rectangles.
    const bool command = modifiers & Qt::ControlModifier;
    if (command == _commandKeyDown)
        return;
    _commandKeyDown = command;
    invalidateCursorRects();
}

// Nudging.

void RBGraphicView::moveSelectedGraphicsByPoint(const QPointF& delta)
{
    // Moves the selection by the offset, then lets the dynamic guides correct the result. With
    // nothing selected it returns before hiding knobs or naming an undo action.
    const QList<RBGraphicRef> selection = selectedGraphics(false);
    if (selection.isEmpty())
        return;
    hideKnobsMomentarily();
    for (const RBGraphicRef& graphic : selection) {
        const auto curve = std::dynamic_pointer_cast<RBCurvedLine>(graphic);
        // A curve with selected control points moves just those points; without any it moves as a
        // whole like other graphics.
        if (curve && !curve->selectedControlPoints().isEmpty()) {
            const QList<qint64> points = curve->selectedControlPoints();
            for (qint64 i = points.size() - 1; i >= 0; --i)
                curve->moveControlPointAtIndex(points[i], delta.x(), delta.y());
        } else {
            graphic->moveBy(delta);
        }
    }
    // Taken after the move, so the guides are checked against the new place. The selection snaps
    // as one box, and one shift is applied to all of it.
    const QRectF bounds = RBDocument::boundsForGraphics(selection);
    const QPointF snapped = checkDynamicGuidesAtPoint(
        bounds.topLeft(), QPointF(0, 0), bounds.size() * zoomFactor(), kNudgeSensitivity, selection);
    QPointF shift = snapped - bounds.topLeft();
    // Only a shift under one unit is a snap; a bigger one would undo the nudge.
    if (shift.x() >= 1)
        shift.setX(0);
    if (shift.y() >= 1)
        shift.setY(0);
    if (shift.x() != 0 || shift.y() != 0) {
        for (const RBGraphicRef& graphic : selection)
            graphic->moveBy(shift);
    }
    // Guides shown by the check above are to vanish again after the nudge, as no mouse release
    // follows to end it.
    if (platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Draw Dynamic Guides")))
        scheduleHideDynamicGuides();
    nameUndoAction(QStringLiteral("Nudge"));
}

// Hides the knobs and the contextual inspector for a while. The pending request is cancelled
// first, so a run of nudges restarts the wait and the knobs return only after the last one.
void RBGraphicView::hideKnobsMomentarily()
{
    platform::RunLoop& loop = platform::RunLoop::mainRunLoop();
    loop.cancelPreviousPerformRequests(&_unhideKnobsRequest);
    loop.performAfterDelay(
        &_unhideKnobsRequest, [this] { unhideKnobs(); }, knobsHiddenLifetime);
    _knobsHidden = true;
    invalidateGraphics(selectedGraphics(true));
    if (_windowController)
        _windowController->hideContextualInspector();
}

// May be called by the timer or earlier. Cancelling the request keeps an early call from being
// followed by a second one from the timer.
void RBGraphicView::unhideKnobs()
{
    _knobsHidden = false;
    invalidateGraphics(selectedGraphics(true));
    platform::RunLoop::mainRunLoop().cancelPreviousPerformRequests(&_unhideKnobsRequest);
    if (_windowController)
        _windowController->updateInspectorFromGraphicView(this);
}

bool RBGraphicView::unhideKnobsPending() const
{
    // The address of the member identifies the request, here as in the two methods above.
    return platform::RunLoop::mainRunLoop().hasPendingRequests(&_unhideKnobsRequest);
}

// Escape and Return.

void RBGraphicView::cancelOperation()
{
    // Cancelling a crop does not end the method: a curve being drawn is ended by the same key
    // press.
    if (croppingImage())
        cancelCrop();
    if (!_windowController || !_windowController->bezierMode())
        return;
    // The curve counts only while it still exists.
    const RBGraphicRef ref = _editingBezierGraphicRef.lock();
    // The raw pointer is used only while the weak reference can be locked, and ref keeps the curve
    // alive through its removal from the page below.
    if (RBCurvedLine* curve = ref ? _editingBezierGraphic : nullptr) {
        curve->selectControlPointAtIndex(-1, true);
        // A curve of two or more points is kept and selected. The repaint covers the modifier
        // rectangles too, since they reach beyond the path itself.
        if (curve->numControlPoints() > 1) {
            selectGraphic(ref);
            update(widgetRectFromCanvas(curve->bezierPathBoundsWithModifierRects(true)));
        } else {
            // A curve of one point is no curve: it goes, as a step of its own.
            removeGraphicFromPage(ref);
            nameUndoAction(QStringLiteral("Delete"));
        }
    }
    // Reached even when the curve no longer exists, so that drawing mode ends in any case.
    endCurveMaking();
}

void RBGraphicView::insertNewline()
{
    // Return finishes a crop and does nothing otherwise.
    if (croppingImage())
        finishCroppingImage();
}

// Menu validation.

bool RBGraphicView::validateUserInterfaceItem(platform::ValidatedItem& item)
{
    // An empty optional means that the item is not a crop or placeholder one, and the checks below
    // decide.
    if (const std::optional<bool> enabled = validateCropAndPlaceholderItem(item))
        return *enabled;
    const QString action = item.action();
    const QList<RBGraphicRef> selection = selectedGraphics(false);
    // Actions in none of the checks below, such as "paste:" and "selectAll:", end at the final
    // return and are enabled.
    static const QStringList needSelection { QStringLiteral("delete:"), QStringLiteral("cut:"),
        QStringLiteral("copy:"), QStringLiteral("lock:"), QStringLiteral("duplicate:"),
        QStringLiteral("bringForward:"), QStringLiteral("sendBackward:"), QStringLiteral("bringToFront:"),
        QStringLiteral("sendToBack:") };
    static const QStringList needGroupCommand { QStringLiteral("alignLeftEdges:"),
        QStringLiteral("alignRightEdges:"), QStringLiteral("alignTopEdges:"),
        QStringLiteral("alignBottomEdges:"), QStringLiteral("alignHorizontalCenters:"),
        QStringLiteral("alignVerticalCenters:"), QStringLiteral("group:") };
    if (needSelection.contains(action))
        return !selection.isEmpty();
    if (needGroupCommand.contains(action))
        return groupCommandEnabled();
    // Matching a size takes at least two graphics, and distributing takes three, since two have
    // none between them to space out. A grouped graphic in the selection disables these commands.
    if (action == QLatin1String("makeSameWidth:") || action == QLatin1String("makeSameHeight:"))
        return !anyGrouped(selection) && selection.size() >= 2;
    if (action == QLatin1String("makeNaturalSize:"))
        return !anyGrouped(selection) && selection.size() >= 1;
    if (action == QLatin1String("distributeEvenly:"))
        return !anyGrouped(selection) && selection.size() >= 3;
    if (action == QLatin1String("ungroup:"))
        return ungroupCommandEnabled();
    if (action == QLatin1String("unlock:")) {
        // Asks with true, unlike the selection above, and enables the command as soon as one of
        // the graphics is locked.
        const QList<RBGraphicRef> all = selectedGraphics(true);
        return std::any_of(all.begin(), all.end(), [](const RBGraphicRef& g) { return g->locked(); });
    }
    if (action == QLatin1String("postalGuidelinesAction:")) {
        const bool envelope = _windowController && _windowController->isEnvelope();
        // The check mark needs an envelope as well, so it is cleared when the item is disabled
        // although the setting itself stays as it is.
        item.setState(envelope && _drawPostalGuidelines);
        return envelope;
    }
    // Sets the check mark only; the item stays enabled by the return below.
    if (action == QLatin1String("trimToPageAction:"))
        item.setState(_trimToPage);
    return true;
}

// The contextual menu.

std::unique_ptr<QMenu> RBGraphicView::menuForEvent(const QPointF& widgetPoint)
{
    // With nothing selected, the menu of graphics under the mouse is returned by itself. With a
    // selection it becomes a submenu of the window controller's menu, or of a new menu if there is
    // none. The result is null when neither exists.
    std::unique_ptr<QMenu> menu
        = _windowController ? _windowController->contextualMenuForView(this) : nullptr;
    std::unique_ptr<QMenu> underMouse = buildMenuOfGraphicsUnderPoint(canvasPointFromWidget(widgetPoint));
    if (selectedGraphics(false).isEmpty())
        return underMouse;
    if (underMouse) {
        if (!menu)
            menu = std::make_unique<QMenu>();
        menu->addSeparator();
        // Released from the unique_ptr before it gets a parent, or it would be deleted twice. The
        // window flags are passed along because setParent without them resets them, and the
        // submenu would no longer be a popup.
        QMenu* submenu = underMouse.release();
        submenu->setParent(menu.get(), submenu->windowFlags()); // the menu owns it
        submenu->setTitle(
            platform::localizedString(QStringLiteral("Graphics Under Mouse"), QStringLiteral("MenuStrings")));
        menu->addMenu(submenu);
    }
    return menu;
}

void RBGraphicView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu lives until the end of this statement and is deleted with its submenu; a null one
    // shows nothing.
    if (const std::unique_ptr<QMenu> menu = menuForEvent(event->pos()))
        platform::popUpContextMenu(*menu, this, event->pos());
}

// Drag sessions over QDrag, and the offscreen drag that follows the mouse itself.
#include "platform/appkit/DragSession.h"

#include "platform/appkit/MouseTracking.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QScrollBar>

#include <utility>

namespace platform {

namespace {

// The innermost running session. Sessions can nest: exec() puts itself here and keeps the one
// before in _previous, to put back when it ends.
DragSession*& currentSession()
{
    static DragSession* session = nullptr;
    return session;
}

// Empty until setRunner() fills it; exec() takes an empty function to mean the usual way of
// running.
DragSession::Runner& runner()
{
    static DragSession::Runner current;
    return current;
}

constexpr int slideBackMilliseconds = 200;
// How near the edge of a scroll area the pointer scrolls it, and by how much.
constexpr int autoscrollMargin = 16;
constexpr int autoscrollStep = 10;

// Qt drags have no slide-back: a borderless window with the image glides from
// the mouse to where the image started, then goes.
void slideImageBack(const QImage& image, const QPoint& from, const QPoint& to)
{
    auto* window = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    // Nobody keeps a pointer to the window: closing it deletes it, and the animation goes with it
    // as its child.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_TransparentForMouseEvents);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setPixmap(QPixmap::fromImage(image));
    window->resize(image.size());
    window->move(from);
    window->show();
    // No start value is set, so the glide starts from the position the window has at start(); the
    // move to the starting point has to come before that.
    auto* slide = new QPropertyAnimation(window, "pos", window);
    slide->setDuration(slideBackMilliseconds);
    slide->setEndValue(to);
    QObject::connect(slide, &QPropertyAnimation::finished, window, &QWidget::close);
    slide->start();
}

// The offscreen and minimal platforms have no drags of their own, so exec() follows the mouse
// itself there.
bool platformDrags()
{
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

bool containsGlobal(const QWidget* widget, const QPointF& global)
{
    return QRectF(widget->mapToGlobal(QPointF(0, 0)), QSizeF(widget->size())).contains(global);
}

// The innermost view under the point that takes drops, in the window given.
QWidget* dropTargetInWindow(QWidget* window, const QPointF& global)
{
    if (!containsGlobal(window, global))
        return nullptr;
    QWidget* widget = window->childAt(window->mapFromGlobal(global).toPoint());
    // The climb goes from the innermost child outwards and ends at the window. Without that end a
    // dialog would pass the drag on to its parent window, which need not be under the pointer.
    for (QWidget* w = widget ? widget : window; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (w->acceptDrops() && w->isEnabled())
            return w;
    }
    return nullptr;
}

// The source's own window first (it may be unshown in tests), then the shown windows.
QWidget* dropTargetAt(const QWidget* source, const QPointF& global)
{
    QWidget* own = source ? source->window() : nullptr;
    if (own) {
        if (QWidget* target = dropTargetInWindow(own, global))
            return target;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == own || !window->isVisible())
            continue;
        if (QWidget* target = dropTargetInWindow(window, global))
            return target;
    }
    return nullptr;
}

// The action that stands for an operation the destination answered.
Qt::DropAction preferredAction(DragOperations operation, Qt::DropActions possible)
{
    // Move wins over the rest. Generic alone (4) becomes a link if the source allows one, while
    // generic with copy (5) becomes a copy, as does whatever else is left.
    if (operation & DragOperationMove)
        return Qt::MoveAction;
    if ((operation & DragOperationGeneric) && !(operation & DragOperationCopy) && (possible & Qt::LinkAction))
        return Qt::LinkAction;
    return Qt::CopyAction;
}

// An event left ignored counts as none, whatever drop action it holds.
DragOperations operationOfEvent(const QDropEvent& event)
{
    return event.isAccepted() ? operationsForDropActions(event.dropAction()) : DragOperationNone;
}

} // namespace

// Two bits share Qt::LinkAction, so the way there and back is not exact: link (2) returns from
// operationsForDropActions() as generic (4), while copy with generic (5) returns unchanged.
Qt::DropActions dropActionsForOperations(DragOperations operations)
{
    Qt::DropActions actions;
    if (operations & DragOperationCopy)
        actions |= Qt::CopyAction;
    if (operations & DragOperationMove)
        actions |= Qt::MoveAction;
    if (operations & (DragOperationGeneric | DragOperationLink))
        actions |= Qt::LinkAction;
    return actions;
}

DragOperations operationsForDropActions(Qt::DropActions actions)
{
    DragOperations operations = DragOperationNone;
    if (actions & Qt::CopyAction)
        operations |= DragOperationCopy;
    if (actions & Qt::MoveAction)
        operations |= DragOperationMove;
    if (actions & Qt::LinkAction)
        operations |= DragOperationGeneric;
    return operations;
}

DragSession::DragSession(QWidget* source, const Pasteboard& pasteboard)
    : _source(source)
    , _data(pasteboard.copyMimeData())
{
}

DragSession::~DragSession()
{
    // exec() normally puts the previous session back itself; this covers a session destroyed
    // before it got that far, for instance when a runner throws.
    if (currentSession() == this)
        currentSession() = _previous;
}

void DragSession::setImage(const QImage& image, const QPointF& imageLocation, const QPointF& mouseLocation)
{
    _image = image;
    _imageLocation = imageLocation;
    // Both points are in source view coordinates, so their difference is the pointer's place from
    // the image's top-left corner: mouse (52, 27) and image (40, 20) give (12, 7).
    _hotSpot = mouseLocation - imageLocation;
}

DragSession* DragSession::current()
{
    return currentSession();
}

// The old runner is handed back so that a caller can restore it later. The parameter's underscore
// keeps it from hiding runner().
DragSession::Runner DragSession::setRunner(Runner runner_)
{
    return std::exchange(runner(), std::move(runner_));
}

DragOperations DragSession::exec()
{
    // The source is a guarded pointer that turns null when the view is deleted; such a session
    // ends here without ever becoming the current one.
    if (!_source)
        return DragOperationNone;
    _previous = std::exchange(currentSession(), this);
    DragOperations result = DragOperationNone;
    // A replaced runner comes before both built-in ways, so it also decides on platforms that have
    // real drags.
    if (runner())
        result = runner()(*this);
    else if (platformDrags())
        result = runQtDrag();
    else
        result = runTrackedDrag();
    currentSession() = _previous;
    return result;
}

DragOperations DragSession::runQtDrag()
{
    // QDrag owns what it carries, and destinations in this process read that
    // very object: it gets a copy, known to the session while the drag runs.
    auto* drag = new QDrag(_source);
    auto carried = std::make_unique<QMimeData>();
    for (const QString& format : _data->formats())
        carried->setData(format, _data->data(format));
    // The pointer is noted before ownership passes to the QDrag, so that carries() recognises the
    // copy in events that arrive during exec().
    _carried = carried.get();
    drag->setMimeData(carried.release());
    if (!_image.isNull()) {
        drag->setPixmap(QPixmap::fromImage(_image));
        drag->setHotSpot(_hotSpot.toPoint());
    }
    const Qt::DropAction action = drag->exec(dropActionsForOperations(_operations), Qt::CopyAction);
    // The QDrag owns the copy and Qt deletes it after the drag, so the pointer must not outlive
    // this point.
    _carried = nullptr;
    // The source is checked again because the view may have been deleted while the drag ran its
    // own event loop. The glide starts at the image's present corner, the cursor less the hot
    // spot.
    if (action == Qt::IgnoreAction && _slideBack && !_image.isNull() && _source)
        slideImageBack(
            _image, QCursor::pos() - _hotSpot.toPoint(), _source->mapToGlobal(_imageLocation.toPoint()));
    return operationsForDropActions(action);
}

DragOperations DragSession::runTrackedDrag()
{
    DragOperations result = DragOperationNone;
    // The view already under the pointer gets its enter before the mouse first moves.
    sendDragEvents(currentMouseLocation(nullptr), _modifiers, false);
    trackMouse(_source, [&](const QMouseEvent& event) {
        const bool drop = event.type() == QEvent::MouseButtonRelease;
        const DragOperations operation = sendDragEvents(event.globalPosition(), event.modifiers(), drop);
        if (drop)
            result = operation;
    });
    // A release has already cleared the target, by a drop or by a leave. One that remains means
    // tracking ended without a release, and its view still has to hear that the drag is gone.
    if (_target)
        sendDragLeave();
    return result;
}

DragOperations DragSession::sendDragEvents(
    const QPointF& globalPoint, Qt::KeyboardModifiers modifiers, bool drop)
{
    QWidget* target = dropTargetAt(_source, globalPoint);
    // This must be worked out before the block below replaces _target, or a view just entered
    // would look like the old one.
    const bool alreadyOver = target && target == _target;
    const Qt::DropActions actions = dropActionsForOperations(_operations);
    const Qt::MouseButtons buttons = drop ? Qt::NoButton : Qt::LeftButton;
    // The old view hears its leave before the new one gets its enter, so two views never show the
    // drag at once.
    if (target != _target) {
        sendDragLeave();
        _target = target;
        if (target) {
            QDragEnterEvent enter(
                target->mapFromGlobal(globalPoint).toPoint(), actions, _data.get(), buttons, modifiers);
            QApplication::sendEvent(target, &enter);
            // As Qt does, a view that turns the drag away hears no more of it.
            _targetAccepted = enter.isAccepted();
            _targetOperation = operationOfEvent(enter);
        }
    }
    // As with Qt, a move follows the enter at once.
    if (target && _targetAccepted && !(drop && alreadyOver)) {
        QDragMoveEvent move(
            target->mapFromGlobal(globalPoint).toPoint(), actions, _data.get(), buttons, modifiers);
        QApplication::sendEvent(target, &move);
        _targetOperation = operationOfEvent(move);
    }
    if (!drop)
        return _targetOperation;

    // A release where the last answer was none ends as a leave, not as a drop.
    if (_targetOperation == DragOperationNone) {
        sendDragLeave();
        return DragOperationNone;
    }
    // The target is forgotten before the drop is sent, so that a later sendDragLeave() does not
    // send this view a leave after its drop.
    QWidget* dropTarget = std::exchange(_target, nullptr);
    QDropEvent dropEvent(
        dropTarget->mapFromGlobal(globalPoint), actions, _data.get(), Qt::NoButton, modifiers, QEvent::Drop);
    dropEvent.setDropAction(preferredAction(_targetOperation, actions));
    QApplication::sendEvent(dropTarget, &dropEvent);
    _targetOperation = DragOperationNone;
    // What counts in the end is the answer to the drop itself: a view that accepted the moves can
    // still ignore the drop, which gives none.
    return operationOfEvent(dropEvent);
}

void DragSession::sendDragLeave()
{
    QWidget* target = std::exchange(_target, nullptr);
    // A view that refused the enter gets no leave. A second call in a row finds no target and
    // sends nothing.
    if (target && std::exchange(_targetAccepted, false)) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
    }
    _targetOperation = DragOperationNone;
}

DraggingInfo::DraggingInfo(const QWidget*, const QDropEvent& event)
    : _location(event.position())
    , _pasteboard(std::make_shared<Pasteboard>(*event.mimeData()))
    , _modifiers(event.modifiers())
    , _imageRect(event.position(), QSizeF(0, 0))
{
    // Our own drags are known by their data object, either the session's or the QDrag's copy. The
    // pointer at (100, 80) with hot spot (12, 7) puts the image's corner at (88, 73).
    const DragSession* session = DragSession::current();
    if (session && session->carries(event.mimeData())) {
        _source = session->source();
        _operations = session->operations();
        _imageRect = QRectF(_location - session->hotSpot(), QSizeF(session->image().size()));
    } else {
        _source = event.source();
        _operations = operationsForDropActions(event.possibleActions());
    }
}

void answerDragEvent(QDropEvent& event, DragOperations operation)
{
    if (operation == DragOperationNone) {
        event.setDropAction(Qt::IgnoreAction);
        event.ignore();
        return;
    }
    event.setDropAction(preferredAction(operation, event.possibleActions()));
    event.accept();
}

bool autoscrollForDrag(QWidget* view, const QPointF& point)
{
    QAbstractScrollArea* area = nullptr;
    // The search starts at the parent, so a view that is itself a scroll area moves the one around
    // it. A null view finds no area and returns below before it is used.
    for (QWidget* w = view ? view->parentWidget() : nullptr; w && !area; w = w->parentWidget())
        area = qobject_cast<QAbstractScrollArea*>(w);
    if (!area)
        return false;
    const QWidget* viewport = area->viewport();
    const QPointF p = viewport->mapFromGlobal(view->mapToGlobal(point));
    // With a length of 200, a place of 10 gives -10, 190 gives 10, and 16 to 184 gives 0. Places
    // outside the viewport scroll as well.
    const auto stepFor = [](double at, int length) {
        if (at < autoscrollMargin)
            return -autoscrollStep;
        if (at > length - autoscrollMargin)
            return autoscrollStep;
        return 0;
    };
    QScrollBar* horizontal = area->horizontalScrollBar();
    QScrollBar* vertical = area->verticalScrollBar();
    const int h = horizontal->value();
    const int v = vertical->value();
    horizontal->setValue(h + stepFor(p.x(), viewport->width()));
    vertical->setValue(v + stepFor(p.y(), viewport->height()));
    // Scroll bars clamp to their range, so comparing values tells whether anything moved: at the
    // end of the range a step changes nothing.
    return horizontal->value() != h || vertical->value() != v;
}

} // namespace platform

// Drag and drop over QDrag: the session a source starts (image, hot spot,
// operations, pasteboard content) and what a destination reads of a drag
// event (the pointer, the source and, for our own drags, the drag image).
#pragma once

#include "platform/appkit/Pasteboard.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>

class QDropEvent;

namespace platform {

// Drag operations by their bits: none 0, copy 1, link 2, generic 4, move 16.
enum DragOperation : unsigned {
    DragOperationNone = 0,
    DragOperationCopy = 1,
    DragOperationLink = 2,
    DragOperationGeneric = 4,
    DragOperationMove = 16,
};
using DragOperations = unsigned;

// Qt's actions for operations and back; link and generic travel as a link.
Qt::DropActions dropActionsForOperations(DragOperations operations);
DragOperations operationsForDropActions(Qt::DropActions actions);

class DragSession {
public:
    // A drag from the source view of a copy of the pasteboard's content.
    DragSession(QWidget* source, const Pasteboard& pasteboard);
    ~DragSession();
    DragSession(const DragSession&) = delete;
    DragSession& operator=(const DragSession&) = delete;

    // The image that follows the pointer, its top-left corner in source view
    // coordinates, and the pointer's place at the start there.
    void setImage(const QImage& image, const QPointF& imageLocation, const QPointF& mouseLocation);
    // The operations our own views may choose; other programs are offered copy only.
    void setOperations(DragOperations operations) { _operations = operations; }
    // The image slides back to its start when nothing takes the drop.
    void setSlideBack(bool slideBack) { _slideBack = slideBack; }
    // The keys held as the drag starts (those of the mouse event that started it).
    void setModifiers(Qt::KeyboardModifiers modifiers) { _modifiers = modifiers; }

    QWidget* source() const { return _source; }
    const QImage& image() const { return _image; }
    QPointF imageLocation() const { return _imageLocation; }
    // The pointer's place in the image.
    QPointF hotSpot() const { return _hotSpot; }
    DragOperations operations() const { return _operations; }
    bool slideBack() const { return _slideBack; }
    // The content dragged; the destinations read this very object.
    const QMimeData& mimeData() const { return *_data; }
    // Whether the event's data is this drag's (ours, or the copy that QDrag carries).
    bool carries(const QMimeData* data) const { return data && (data == _data.get() || data == _carried); }

    // Runs the drag until it ends and answers the operation the destination
    // took (none when none took it). Offscreen, where the platform drags
    // nothing, the session follows the mouse itself (trackMouse) and sends
    // the drag events to the views under the pointer.
    DragOperations exec();

    // The session running now, null when none.
    static DragSession* current();

    // Replaces how sessions run (tests capture or script them); an empty
    // function restores the usual way. Answers the previous runner.
    using Runner = std::function<DragOperations(DragSession& session)>;
    static Runner setRunner(Runner runner);

    // Sends the drag events of one pointer step (global coordinates) to the
    // view under it, as the platform would; with drop set, the drop there.
    // Answers the operation of the view under the pointer. For runners.
    DragOperations sendDragEvents(const QPointF& globalPoint, Qt::KeyboardModifiers modifiers, bool drop);
    // The drag left every view: the last one hears of it.
    void sendDragLeave();

private:
    DragOperations runQtDrag();
    DragOperations runTrackedDrag();

    QPointer<QWidget> _source;
    std::unique_ptr<QMimeData> _data;
    const QMimeData* _carried = nullptr;
    QImage _image;
    QPointF _imageLocation;
    QPointF _hotSpot;
    DragOperations _operations = DragOperationCopy;
    bool _slideBack = false;
    Qt::KeyboardModifiers _modifiers;
    // The view the tracked drag is over and what it last answered.
    QPointer<QWidget> _target;
    bool _targetAccepted = false;
    DragOperations _targetOperation = DragOperationNone;
    DragSession* _previous = nullptr;
};

// What a destination reads of a drag enter, move or drop event.
class DraggingInfo {
public:
    DraggingInfo(const QWidget* destination, const QDropEvent& event);

    // The pointer in destination coordinates.
    QPointF draggingLocation() const { return _location; }
    // The view the drag came from; null for a drag from another program.
    QObject* draggingSource() const { return _source; }
    // A copy of the dragged content.
    const Pasteboard& draggingPasteboard() const { return *_pasteboard; }
    DragOperations draggingSourceOperationMask() const { return _operations; }
    Qt::KeyboardModifiers modifiers() const { return _modifiers; }
    // The drag image in destination coordinates for our own drags; for others
    // (whose image Qt does not tell) an empty rectangle at the pointer.
    QRectF draggedImageRect() const { return _imageRect; }

private:
    QPointF _location;
    QObject* _source = nullptr;
    std::shared_ptr<Pasteboard> _pasteboard;
    DragOperations _operations = DragOperationNone;
    Qt::KeyboardModifiers _modifiers;
    QRectF _imageRect;
};

// Answers the drag event with the operation: accepted with its action, or ignored for none.
void answerDragEvent(QDropEvent& event, DragOperations operation);

// Scrolls the scroll area around the view a step towards the pointer when
// it is near the area's edge; answers whether it scrolled.
bool autoscrollForDrag(QWidget* view, const QPointF& point);

} // namespace platform

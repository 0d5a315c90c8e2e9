// Drag and drop of the canvas: its selection dragged (moved live over the
// canvas, copied onto others), and graphics, pictures, files, text and
// colours dropped on it from other canvases, the drawers and other programs.
#include "labelora/canvas/RBGraphicView.h"

#include "labelora/model/RBGraphicsPasteboardData.h"
#include "labelora/model/RBTextArea.h"

#include "platform/appkit/Drag.h"
#include "platform/appkit/DragSession.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/PasteboardText.h"
#include "platform/text/TextStorage.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QPainter>

#include <cmath>

const QString RBGraphicView::RBDragStartedInTextViewNotification
    = QStringLiteral("RBDragStartedInTextViewNotification");
const QString RBGraphicView::RBDragEndedInTextViewNotification
    = QStringLiteral("RBDragEndedInTextViewNotification");
const QString RBGraphicView::RBGraphicAddedToFavorites = QStringLiteral("RBGraphicAddedToFavorites");
// Travels beside the dragged text, not in its place: a list of entries, each with a range in the
// text and the dictionary of the field there.
const QString RBGraphicView::ABSFieldPboardType = QStringLiteral("ABSFieldPboardType");

namespace {

// Reach of the dynamic guides while the selection is dragged.
constexpr double kDragGuideSensitivity = 4.0;

// Null for no graphic, for other kinds, and for a graphic of a text kind that isn't an RBTextArea.
// Callers also use it as a plain yes or no.
RBTextArea* textGraphic(RBGraphic* graphic)
{
    if (!graphic || !(graphic->isTextBox() || graphic->isShapeWithText()))
        return nullptr;
    return dynamic_cast<RBTextArea*>(graphic);
}

bool isTextType(const QString& type)
{
    return type == platform::RTFDPboardType || type == platform::HTMLPboardType
        || type == platform::StringPboardType;
}

bool isGraphicsType(const QString& type)
{
    return type == RBGraphicsPboardType || type == RBOldGraphicsPboardType;
}

// Whether the drag offers a picture: graphics data of the libraries (the old type)
// do, our own graphics data do not, picture bitmaps and files do.
bool dragOffersPicture(const platform::Pasteboard& pasteboard)
{
    // The old type is tested first, so a drag with both graphics types offers a picture. Our own
    // type comes before the bitmaps because startDrag puts a TIFF beside a single graphic, and
    // that must not turn a dragged graphic into a picture.
    const QStringList types = pasteboard.types();
    if (types.contains(RBOldGraphicsPboardType))
        return true;
    if (types.contains(RBGraphicsPboardType))
        return false;
    return types.contains(platform::FilenamesPboardType)
        || !pasteboard.availableTypeFromArray(platform::imagePasteboardTypes()).isEmpty();
}

bool takesPictures(const RBGraphic* graphic)
{
    // A text box placeholder takes pictures only if its type string is exactly "Text+Image"; other
    // placeholders take them whatever their type.
    return graphic && graphic->isPlaceholder()
        && (!graphic->isTextBox() || graphic->placeholderTypeString() == QLatin1String("Text+Image"));
}

// The styled text of a drag: our archive, another program's HTML, or plain text.
std::optional<platform::AttributedString> draggedText(const platform::Pasteboard& pasteboard)
{
    const QString type = pasteboard.availableTypeFromArray(
        { platform::RTFDPboardType, platform::HTMLPboardType, platform::StringPboardType });
    if (type.isEmpty())
        return std::nullopt;
    // An archive that can't be read isn't the end: the plain string is tried next.
    if (type == platform::RTFDPboardType) {
        if (auto text = platform::attributedStringFromArchive(pasteboard.dataForType(type)))
            return text;
    }
    // HTML is reduced to its plain text, so its styles are lost; only the archive keeps them.
    const QString plain = type == platform::HTMLPboardType
        ? platform::plainTextOfHTML(pasteboard.stringForType(type))
        : pasteboard.stringForType(platform::StringPboardType);
    // No text counts as no drag text, which keeps the caller from making an empty box.
    if (plain.isEmpty())
        return std::nullopt;
    return platform::AttributedString(plain);
}

// Marks the merge fields listed beside dragged text; ranges outside the text are left out.
void applyDraggedFields(const platform::Pasteboard& pasteboard, platform::AttributedString& text)
{
    const QByteArray data = pasteboard.dataForType(RBGraphicView::ABSFieldPboardType);
    if (data.isEmpty())
        return;
    for (const QVariant& entry : platform::propertyListFromData(data).toList()) {
        const QVariantMap map = entry.toMap();
        const platform::Range range
            = platform::rangeFromString(map.value(QStringLiteral("RBFieldRangeKey")).toString());
        const QVariant field = map.value(QStringLiteral("RBFieldDictKey"));
        // The length is compared with what remains after the location, as a sum of the two could
        // overflow. In a text of 10 characters, location 8 with length 2 is kept and with length 3
        // left out. An entry without a field dictionary is skipped too.
        if (field.metaType().id() != QMetaType::QVariantMap || range.location < 0 || range.length < 0
            || range.location > text.length() || range.length > text.length() - range.location)
            continue;
        text.addAttribute(ABSFieldAttributeName, field, range);
    }
}

} // namespace

void RBGraphicView::observeDragNotifications()
{
    _dragObservers.observe(RBGraphicAddedToFavorites, nullptr,
        [this](const platform::Notification&) { graphicAddedToFavorites(); });
    // While text is dragged out of a text view, dragOperationForDraggingInfo answers at once,
    // before it would end or start any text editing.
    _dragObservers.observe(RBDragStartedInTextViewNotification, nullptr,
        [this](const platform::Notification&) { _draggingTextFromTextView = true; });
    _dragObservers.observe(RBDragEndedInTextViewNotification, nullptr,
        [this](const platform::Notification&) { _draggingTextFromTextView = false; });
}

// ---- The canvas as source ----

QList<RBGraphicRef> RBGraphicView::insertDragCopies(const QList<RBGraphicRef>& graphics)
{
    QList<RBGraphicRef> copies;
    // Each copy goes in at index 0, so the last must go first to keep the order: for A, B, C the
    // copies go in as C, B, A and end up as A, B, C in front of the page's other graphics.
    for (qint64 i = graphics.size() - 1; i >= 0; --i) {
        const RBGraphicRef copy = copyOfGraphic(*graphics[i]);
        document()->insertGraphic(copy, 0, selectedLayerIndex(), _multitextPageNum);
        copies.prepend(copy);
    }
    // From here the drag works on the copies, since they are now the selection; the originals stay
    // where they are.
    clearSelection();
    for (qint64 i = copies.size() - 1; i >= 0; --i)
        selectGraphic(copies[i]);
    return copies;
}

// An outline the size of the selection, not a picture of it. _selBounds must be up to date, as
// startDrag sees to.
QImage RBGraphicView::dragImageForSelection() const
{
    const double zoom = zoomFactor();
    const QSizeF scaled = _selBounds.size() * zoom;
    // One pixel more than the whole part leaves room for fractions: 100.5 gives 101 pixels. The
    // half-pixel inset below puts the one-pixel pen on whole pixels.
    const QSize size(int(std::trunc(scaled.width())) + 1, int(std::trunc(scaled.height())) + 1);
    QImage outline(size, QImage::Format_ARGB32_Premultiplied);
    outline.fill(Qt::transparent);
    QPainter painter(&outline);
    painter.setPen(QPen(platform::Color::knobColor()->toQColor(), 1));
    painter.drawRect(QRectF(0.5, 0.5, scaled.width() - 1, scaled.height() - 1));
    // The painter has to be finished with the image before the image is handed on.
    painter.end();
    return platform::dissolvedDragImage(outline);
}

// Sets up what the drop handlers read during the drag, fills the pasteboard, runs the drag and
// then cleans up. Nothing happens without a selection or a document.
void RBGraphicView::startDrag(const QMouseEvent& event)
{
    QList<RBGraphicRef> graphics = orderedSelectedGraphics();
    if (graphics.isEmpty() || !document())
        return;
    _dragOriginals.clear();
    _dragCopies.clear();
    // Option-drag copies; so does Ctrl-drag, as window managers often take Alt-drags.
    if (event.modifiers() & (Qt::AltModifier | Qt::ControlModifier)) {
        // Kept before the list is replaced by the copies; graphicAddedToFavorites selects these
        // again when it takes the copies away.
        _dragOriginals = graphics;
        graphics = insertDragCopies(graphics);
        _dragCopies = graphics;
    }
    _selBounds = RBDocument::boundsForGraphics(graphics);
    _selShadowBounds = RBDocument::shadowBoundsForGraphics(graphics);
    // Equal points mean that nothing has moved yet; the drop and graphicAddedToFavorites both
    // measure the move as the difference between them.
    _lastPoint = _origPoint = canvasPointFromWidget(event.position());
    // Where the pointer holds the selection: pressed at (120, 80) with bounds from (100, 50), the
    // offset is (20, 30). draggingUpdated needs it to place the selection against the guides.
    _selOriginOffset = _lastPoint - _selBounds.topLeft();
    _constrainedH = _constrainedV = false;
    if (rulersShown())
        beginEchoingMoveToRulers(_selBounds);

    platform::Pasteboard& pasteboard = platform::Pasteboard::dragPasteboard();
    // Only a single graphic is also offered as a bitmap, and the type is declared only if there is
    // data for it.
    const QByteArray tiff
        = graphics.size() == 1 ? RBDocument::TIFFRepresentationForGraphics(graphics) : QByteArray();
    pasteboard.declareTypes(tiff.isEmpty() ? QStringList { RBGraphicsPboardType }
                                           : QStringList { RBGraphicsPboardType, platform::TIFFPboardType });
    pasteboard.setData(RBDocument::dataForGraphics(graphics), RBGraphicsPboardType);
    pasteboard.setData(tiff, platform::TIFFPboardType);

    // The move is one bounds gesture: the graphics change without undo steps or
    // notices on the way, and each registers one undo step when it ends.
    for (const RBGraphicRef& graphic : graphics)
        graphic->startBoundsManipulation();
    platform::DragSession session(this, pasteboard);
    session.setImage(dragImageForSelection(), _selBounds.topLeft() * zoomFactor(), event.position());
    session.setOperations(
        platform::DragOperationCopy | platform::DragOperationGeneric | platform::DragOperationMove);
    session.setSlideBack(true);
    session.setModifiers(_currentMouse.modifiers);
    // The whole drag runs inside this call, with this view's own drag handlers reading the state
    // set above. What follows must therefore stay behind it.
    session.exec();
    if (rulersShown())
        stopEchoingMoveToRulers();
    resetDynamicGuides();
    // The list holds its graphics, so copies that graphicAddedToFavorites took off the page during
    // the drag are still there to end their gesture.
    for (const RBGraphicRef& graphic : graphics)
        graphic->stopBoundsManipulation();
    _dragOriginals.clear();
    _dragCopies.clear();
}

// A drag into the favorites is not meant to change the page, so the live move and any copies are
// taken back.
void RBGraphicView::graphicAddedToFavorites()
{
    // The notice may come from a drag of another canvas, which must leave this one alone.
    if (!_draggingGraphic)
        return;
    // Only what this drag did goes back: its move, and the copies it made.
    const QPointF moved = _lastPoint - _origPoint;
    // Dragged from (10, 10) to (60, 30), the move is (50, 20) and the graphics go back by (-50,
    // -20). Setting both points equal afterwards keeps a second notice from moving them back
    // again.
    if (!moved.isNull()) {
        // The selection is what the drag moves: the copies if there are any, otherwise the
        // graphics themselves.
        for (const RBGraphicRef& graphic : selectedGraphics(false))
            moveDraggedGraphic(graphic, -moved);
        _pasteCascadeDelta -= moved;
        _lastPoint = _origPoint;
    }
    if (!_dragCopies.isEmpty()) {
        for (const RBGraphicRef& copy : std::as_const(_dragCopies))
            removeGraphicFromPage(copy);
        // Selected from last to first, as insertDragCopies does with the copies.
        for (qint64 i = _dragOriginals.size() - 1; i >= 0; --i)
            selectGraphic(_dragOriginals[i]);
        _dragCopies.clear();
    }
}

// ---- The canvas as destination ----

void RBGraphicView::dragEnterEvent(QDragEnterEvent* event)
{
    const platform::DraggingInfo info(this, *event);
    // Remembered so that dropEvent can report the same operation to the source.
    _lastDragOperation = draggingEntered(info);
    platform::answerDragEvent(*event, _lastDragOperation);
}

void RBGraphicView::dragMoveEvent(QDragMoveEvent* event)
{
    const platform::DraggingInfo info(this, *event);
    // Ordinary mouse events don't arrive during a drag, so the pointer and the modifier keys are
    // taken from the drag event.
    _currentMouse = { mapToGlobal(event->position()), event->modifiers() };
    _lastDragOperation = draggingUpdated(info);
    platform::answerDragEvent(*event, _lastDragOperation);
    platform::autoscrollForDrag(this, event->position());
}

void RBGraphicView::dragLeaveEvent(QDragLeaveEvent*)
{
    draggingExited();
}

void RBGraphicView::dropEvent(QDropEvent* event)
{
    const platform::DraggingInfo info(this, *event);
    const bool changed = performDragOperation(info);
    // A drop that changed something must not be answered with none, even if the last answer while
    // hovering was none; it then counts as a copy.
    const platform::DragOperations operation = _lastDragOperation != platform::DragOperationNone
        ? _lastDragOperation
        : platform::DragOperationCopy;
    platform::answerDragEvent(*event, changed ? operation : platform::DragOperationNone);
    _lastDragOperation = platform::DragOperationNone;
}

platform::DragOperations RBGraphicView::draggingEntered(const platform::DraggingInfo& info)
{
    // Cleared for each drag that enters, so that a size left by an earlier field drag can't shift
    // or size this one.
    _fieldTextSize = QSizeF(0, 0);
    // In canvas units: a drag image of 80 by 20 pixels at zoom 2 gives 40 by 10. Other drags keep
    // zero, which draggedImageCorrectionForPoint takes as no correction.
    if (info.draggingPasteboard().types().contains(ABSFieldPboardType))
        _fieldTextSize = info.draggedImageRect().size() / zoomFactor();
    return dragOperationForDraggingInfo(info);
}

platform::DragOperations RBGraphicView::draggingUpdated(const platform::DraggingInfo& info)
{
    // The canvas's own drag moves the real graphics while hovering, so the drop only has to finish
    // the move. With a text editor open the selection stays put.
    if (!_editorView && _dragOriginatedInThisView) {
        const QSizeF imageSize = info.draggedImageRect().size();
        const QPointF point = checkDynamicGuidesAtPoint(canvasPointFromWidget(info.draggingLocation()),
            _selOriginOffset, imageSize, kDragGuideSensitivity, selectedGraphics(false));
        performMoveLoop(point);
    }
    return dragOperationForDraggingInfo(info);
}

void RBGraphicView::draggingExited()
{
    forgetDragImageTarget();
    resetDynamicGuides();
    if (rulersShown())
        stopEchoingMoveToRulers();
}

// Does nothing without a target, so it can be called on each move away from a placeholder as well
// as on leaving and dropping.
void RBGraphicView::forgetDragImageTarget()
{
    if (!_dragImageTarget)
        return;
    _dragImageTarget->setIsDragTarget(false);
    _dragImageTarget = nullptr;
}

void RBGraphicView::stopEditingTextForDrag()
{
    // Pointer and reference are both taken before editing ends, as ending it may clear the
    // members; the reference keeps the graphic alive for the checks that follow.
    RBGraphic* edited = _editingGraphic;
    const RBGraphicRef ref = _editingGraphicRef.lock();
    endEditing();
    clearSelection();
    if (ref)
        invalidateGraphic(ref);
    if (textGraphic(edited))
        platform::NotificationCenter::defaultCenter().postNotification(RBStopEditingTextDuringDrag, this);
}

// Runs on entering and on each move, and does more than answer: it marks placeholders, changes the
// selection, and ends or starts text editing to suit what is under the pointer.
platform::DragOperations RBGraphicView::dragOperationForDraggingInfo(const platform::DraggingInfo& info)
{
    const platform::Pasteboard& pasteboard = info.draggingPasteboard();
    const QPointF point = canvasPointFromWidget(info.draggingLocation());
    const bool picture = dragOffersPicture(pasteboard);
    const RBGraphicRef graphic = graphicUnderPoint(point, picture);

    // The canvas's own drag moves graphics over placeholders and doesn't fill them.
    if (takesPictures(graphic.get()) && picture && !_dragOriginatedInThisView) {
        graphic->setIsDragTarget(true);
        // Still over the same placeholder: selecting it and clearing the guides was done when the
        // pointer arrived.
        if (graphic.get() == _dragImageTarget)
            return platform::DragOperationCopy;
        resetDynamicGuides();
        if (rulersShown())
            stopEchoingMoveToRulers();
        clearSelection();
        selectGraphic2(graphic);
        _dragImageTarget = graphic.get();
        return platform::DragOperationCopy;
    }
    forgetDragImageTarget();

    const QString type
        = pasteboard.availableTypeFromArray({ platform::ColorPboardType, platform::FilenamesPboardType,
            platform::RTFDPboardType, platform::HTMLPboardType, RBGraphicsPboardType, RBOldGraphicsPboardType,
            platform::StringPboardType, platform::TIFFPboardType });
    const auto anyPicture = [&] {
        return pasteboard.availableTypeFromArray(platform::imagePasteboardTypes()).isEmpty()
            ? platform::DragOperationNone
            : platform::DragOperationCopy;
    };
    // A colour needs a graphic to fill. Over the bare page the drag is taken only if it also
    // carries picture data.
    if (type == platform::ColorPboardType)
        return graphic ? platform::DragOperationGeneric : anyPicture();
    if (isTextType(type) || type == platform::TIFFPboardType || type == platform::FilenamesPboardType) {
        if (_draggingTextFromTextView)
            return platform::DragOperationCopy;
        // Editing ends as soon as such a drag is outside the edited graphic, over the bare page
        // too, where there is no graphic to compare with.
        if (_editingGraphic && _editingGraphic != graphic.get())
            stopEditingTextForDrag();
        if (isTextType(type) && textGraphic(graphic.get()) && _editingGraphic != graphic.get()) {
            // The text view laid over the graphic takes the drop.
            QWidget* focus = window()->focusWidget();
            selectGraphic(graphic);
            startEditingGraphic(graphic, nullptr, false);
            // The drag is only hovering and may still go elsewhere, so the keyboard goes back to
            // the widget that had it before the editor opened.
            if (focus)
                focus->setFocus();
            resetDynamicGuides();
            if (rulersShown())
                stopEchoingMoveToRulers();
        }
        return platform::DragOperationCopy;
    }
    if (isGraphicsType(type))
        return _dragOriginatedInThisView ? platform::DragOperationMove : platform::DragOperationCopy;
    return anyPicture();
}

// What to add to the image's corner so that the field lies around the pointer, wherever it was
// grabbed. For a size of 40 by 10, the pointer at (100, 100) and the image at (70, 120) it is (6,
// -26), which leads to (76, 94): half the size and a small margin from the pointer.
QPointF RBGraphicView::draggedImageCorrectionForPoint(
    const QPointF& point, const QPointF& imageLocation) const
{
    if (_fieldTextSize.isNull())
        return QPointF(0, 0);
    const double w = _fieldTextSize.width();
    const double h = _fieldTextSize.height();
    return QPointF(point.x() - w / 2 - 4 - imageLocation.x(), point.y() - h / 2 - 1 - imageLocation.y());
}

// Tries a placeholder first, then goes by the kind of data. The result tells dropEvent whether the
// page changed, and so whether the source hears that its data was taken.
bool RBGraphicView::performDragOperation(const platform::DraggingInfo& info)
{
    RBDocument* doc = document();
    if (!doc || !selectedLayer())
        return false;
    const platform::Pasteboard& pasteboard = info.draggingPasteboard();
    // Kept in a member because the methods that make pictures and text look up the graphic under
    // it.
    _dropPoint = canvasPointFromWidget(info.draggingLocation());
    // The bottom-left corner, as the text methods count upwards from there;
    // makeNewTextObjectFromPasteboard takes the height off again.
    const QPointF imageLocation = canvasPointFromWidget(info.draggedImageRect().bottomLeft());
    QPointF insertion = imageLocation + draggedImageCorrectionForPoint(_dropPoint, imageLocation);
    // Moves from the top of the field to its bottom: 94 with a height of 10 becomes 106, and the
    // box then begins at 96.
    if (_fieldTextSize.height() != 0)
        insertion.ry() += _fieldTextSize.height() + 2;
    // Graphics from the drawers' libraries (classes of the application shell).
    const QObject* source = info.draggingSource();
    // Asked by class name through Qt's meta-objects, so the canvas needs no headers of these
    // classes. Renaming either class makes this false without an error.
    const bool fromLibrary
        = source && (source->inherits("RBLibraryMatrix") || source->inherits("RBTextDrawerTableView"));
    if (rulersShown())
        stopEchoingMoveToRulers();
    forgetDragImageTarget();

    // A picture dropped on a placeholder fills it.
    if (dragOffersPicture(pasteboard)) {
        // If the placeholder can't be filled, the drop goes on below as if it had landed on the
        // page.
        const RBGraphicRef target = graphicUnderPoint(_dropPoint, true);
        if (takesPictures(target.get()) && dropPictureOnPlaceholder(pasteboard, target))
            return true;
    }

    // Graphics come first here, so data that also holds text or files is inserted as graphics.
    // Bitmaps aren't listed: a drag with nothing but a bitmap gives an empty type and becomes a
    // new picture.
    const QString type = pasteboard.availableTypeFromArray({ RBGraphicsPboardType, RBOldGraphicsPboardType,
        platform::ColorPboardType, platform::FilenamesPboardType, platform::RTFDPboardType,
        platform::HTMLPboardType, platform::StringPboardType });
    if (textGraphic(_editingGraphic)) {
        // Text dropped on the very graphic being edited keeps the editor open and is added to it;
        // any other drop ends the editing first.
        const bool textOntoEditor = isTextType(type) && _editorView
            && graphicUnderPoint(_dropPoint, false).get() == _editingGraphic;
        if (!textOntoEditor) {
            stopEditingTextForDrag();
            setFocus();
        }
    }

    bool changed = false;
    if (type.isEmpty()) {
        changed = makeNewImageFromPasteboard(pasteboard);
        setFocus();
        _origPoint = QPointF(0, 0);
    } else if (type == platform::ColorPboardType) {
        const RBGraphicRef graphic = graphicUnderPoint(_dropPoint, dragOffersPicture(pasteboard));
        const QColor color = pasteboard.colorForType(type);
        if (graphic && color.isValid()) {
            // Only the hue of the drop counts: a half-transparent red fills the graphic with solid
            // red.
            QColor opaque = color;
            opaque.setAlphaF(1);
            graphic->setFillColor(platform::Color::fromQColor(opaque));
            nameUndoAction(QStringLiteral("Set Fill Color"));
            changed = true;
        }
    } else if (type == platform::FilenamesPboardType) {
        const QStringList files = pasteboard.propertyListForType(type).toStringList();
        QStringList unreadable;
        for (qsizetype i = 0; i < files.size(); ++i) {
            // Steps of 10 units keep several pictures from hiding one another: dropped at (50,
            // 50), the third lands at (70, 70). A file that can't be read still uses up its step.
            const QPointF at = _dropPoint + QPointF(10.0 * double(i), 10.0 * double(i));
            if (makeNewImageFromContentsOfFile(files[i], at, QSizeF(0, 0)))
                changed = true;
            else
                unreadable.append(QFileInfo(files[i]).fileName());
        }
        // One alert names all the files that failed; the pictures that could be read stay on the
        // page.
        if (!unreadable.isEmpty())
            alertUnreadablePictures(unreadable);
        setFocus();
    } else if (isTextType(type)) {
        changed = makeNewTextObjectFromPasteboard(pasteboard, insertion);
        setFocus();
    } else if (!_dragOriginatedInThisView) {
        // The number of graphics inserted is found by comparing the layer's size before and after.
        const qint64 before = selectedLayer()->size();
        makeNewGraphicsFromPasteboard(pasteboard, insertion, fromLibrary);
        // A kit paper or quick page still waiting for the user's answer names its own step.
        const qint64 inserted = selectedLayer()->size() - before;
        if (inserted > 0)
            nameUndoAction(
                inserted == 1 ? QStringLiteral("Insert Graphic") : QStringLiteral("Insert Graphics"));
        changed = inserted != 0 || _editingBezierGraphic;
        setFocus();
    } else {
        // The selection has moved with the pointer; it lines up with the guides shown.
        alignSelectionToDynamicGuides();
        // Only after the alignment, which goes by the guides still shown.
        resetDynamicGuides();
        // A copy dropped exactly where it began is still a change, as the page has gained a
        // graphic.
        changed = _lastPoint != _origPoint || !_dragCopies.isEmpty();
        setFocus();
    }
    return changed;
}

// False when the drag holds no picture file or picture data to fill with.
bool RBGraphicView::dropPictureOnPlaceholder(const platform::Pasteboard& pasteboard, const RBGraphicRef& target)
{
    // Of several files only the first is used. Its path is passed on with an empty picture; bitmap
    // data is read here only when there is no path.
    const QStringList files = pasteboard.types().contains(platform::FilenamesPboardType)
        ? pasteboard.propertyListForType(platform::FilenamesPboardType).toStringList()
        : QStringList();
    const QString path = files.isEmpty() ? QString() : files.front();
    QImage picture;
    if (path.isEmpty()) {
        const QString type = pasteboard.availableTypeFromArray(platform::imagePasteboardTypes());
        if (!type.isEmpty())
            picture = QImage::fromData(pasteboard.dataForType(type));
        // Nothing has been changed yet, so the caller can still treat the drop in another way.
        if (picture.isNull())
            return false;
    }
    target->setIsDragTarget(false);
    nameUndoAction(QStringLiteral("Replace Placeholder Image"));
    replacePlaceholderGraphic(target, picture, path, _dropPoint);
    setFocus();
    return true;
}

// The text ends up in one of three places: at the end of the graphic being edited, in graphics
// that came along with it, or in a new box. False means that nothing was inserted.
bool RBGraphicView::makeNewTextObjectFromPasteboard(
    const platform::Pasteboard& pasteboard, const QPointF& point)
{
    std::optional<platform::AttributedString> text = draggedText(pasteboard);
    if (!text)
        return false;
    applyDraggedFields(pasteboard, *text);

    if (_editorView) {
        const RBGraphicRef under = graphicUnderPoint(_dropPoint, false);
        if (under && under.get() == _editingGraphic) {
            RBTextArea* box = textGraphic(under.get());
            const std::shared_ptr<platform::TextStorage> contents = box ? box->contents() : nullptr;
            if (!contents)
                return false;
            // An empty range at the end inserts without replacing, so the text is added after the
            // existing text, wherever in the box it was dropped.
            contents->replaceCharactersInRange(platform::makeRange(contents->length(), 0), *text);
            return true;
        }
    }
    if (isGraphicsType(
            pasteboard.availableTypeFromArray({ RBGraphicsPboardType, RBOldGraphicsPboardType }))) {
        const qint64 before = selectedLayer()->size();
        makeNewGraphicsFromPasteboard(pasteboard, point, false);
        return selectedLayer()->size() != before;
    }

    const double zoom = zoomFactor();
    auto box = std::make_shared<RBTextArea>();
    box->setZoomFactor(zoom);
    const QSizeF field = _fieldTextSize;
    // A first size only: zero for text without fields. The final bounds are set once the box is on
    // the page and its text has been measured.
    box->setBounds(QRectF(point.x(), point.y() - field.height(), field.width(), field.height()));
    box->setContents(*text);
    // A box made for merge fields is sized for their names; the values it merges are often
    // longer, so their text shrinks to fit instead of being cut.
    if (pasteboard.types().contains(ABSFieldPboardType))
        box->setTextResizeMask(RBTextArea::ShrinkFont);
    clearSelection();
    insertGraphicOnPage(box);
    // The limit is so wide that the text isn't wrapped, which gives its natural size.
    const QSizeF line = box->requiredSize(1000000);
    // Half as much width again leaves room for longer text: 60 by 14 becomes a box of 90 by 14.
    QRectF placed(point.x(), point.y() - field.height(), 1.5 * line.width(), line.height());
    // A field whose drag picture has no size is centred on the pointer (other
    // text starts there); either way the box stays on the page where it fits.
    if (field.isEmpty() && pasteboard.types().contains(ABSFieldPboardType))
        placed.moveCenter(_dropPoint);
    const QRectF page = visiblePageRect();
    // Right and bottom come first, so that left and top win if the box is too large. On a page
    // from 0 to 100, a box from 40 to 130 moves to 10 to 100; one from 40 to 190 goes to -50 and
    // then to 0, with its beginning on the page.
    if (!page.isEmpty()) {
        if (placed.right() > page.right())
            placed.moveRight(page.right());
        if (placed.bottom() > page.bottom())
            placed.moveBottom(page.bottom());
        if (placed.left() < page.left())
            placed.moveLeft(page.left());
        if (placed.top() < page.top())
            placed.moveTop(page.top());
    }
    box->setBounds(placed);
    selectGraphic(box);
    return true;
}

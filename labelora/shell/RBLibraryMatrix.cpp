/*
 * Shows the library entries as a grid and turns mouse and drag events into selection changes and
 * controller calls. Cells are addressed by one running position, row times columns plus column,
 * which is also the entry's index in the controller; images, selection and highlight all use it. A
 * press selects and records its point, a far enough move starts a drag from there, and a drop ends
 * as a move or an insertion. While a drag from this grid runs, _dragCellIndex holds its source,
 * and that alone tells a move from an addition.
 */
#include "labelora/shell/RBLibraryMatrix.h"

#include "labelora/shell/RBLibraryCell.h"
#include "labelora/shell/RBLibraryController.h"

#include "labelora/model/RBCurvedLine.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBGraphicsPasteboardData.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBTextArea.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/Drag.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/ImageWriting.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <cmath>

namespace {

bool offers(const QMimeData* data, const QString& type)
{
    return data && data->hasFormat(platform::mimeTypeForPasteboardType(type));
}

} // namespace

RBLibraryMatrix::RBLibraryMatrix(QWidget* parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
    // Without tracking, move events arrive only while a button is held.
    setMouseTracking(false);
}

void RBLibraryMatrix::setAcceptsDrags(bool accepts)
{
    // The member makes dragOperationForData refuse, and the widget's own setting keeps drag events
    // from arriving at all.
    _acceptsDrags = accepts;
    setAcceptDrops(accepts);
}

void RBLibraryMatrix::renewRows(qint64 rows, qint64 columns)
{
    _rows = std::max<qint64>(rows, 0);
    _columns = std::max<qint64>(columns, 0);
    // Images and selection keep their running positions, so they stay with their entries when the
    // columns change: position 5 is row 1, column 2 of three columns, but row 1, column 1 of four.
    // Positions past the new end are dropped.
    _images.resize(_rows * _columns);
    QSet<qint64> kept;
    for (const qint64 p : std::as_const(_selected)) {
        if (p < _rows * _columns)
            kept.insert(p);
    }
    _selected = kept;
    if (_highlighted >= _rows * _columns)
        _highlighted = -1;
    update();
}

void RBLibraryMatrix::setCellSize(const QSizeF& size)
{
    _cellSize = size;
    update();
}

void RBLibraryMatrix::setIntercellSpacing(const QSizeF& spacing)
{
    _spacing = spacing;
    update();
}

QSize RBLibraryMatrix::gridSize() const
{
    // Gaps are counted between cells only: 4 columns of 64 with spacing 10 measure 286. The clamp
    // keeps an empty grid from subtracting a gap.
    return QSize(
        int(std::ceil(_columns * _cellSize.width() + std::max<qint64>(_columns - 1, 0) * _spacing.width())),
        int(std::ceil(_rows * _cellSize.height() + std::max<qint64>(_rows - 1, 0) * _spacing.height())));
}

void RBLibraryMatrix::setImage(qint64 row, qint64 column, const QImage& image)
{
    const qint64 i = row * _columns + column;
    if (i >= 0 && i < _images.size()) {
        _images[i] = image;
        update(cellFrame(row, column).toAlignedRect());
    }
}

QImage RBLibraryMatrix::image(qint64 row, qint64 column) const
{
    const qint64 i = row * _columns + column;
    return i >= 0 && i < _images.size() ? _images.at(i) : QImage();
}

QRectF RBLibraryMatrix::cellFrame(qint64 row, qint64 column) const
{
    return QRectF(column * (_cellSize.width() + _spacing.width()),
        row * (_cellSize.height() + _spacing.height()), _cellSize.width(), _cellSize.height());
}

bool RBLibraryMatrix::getRow(qint64* row, qint64* column, const QPoint& point) const
{
    if (_columns <= 0 || _rows <= 0 || point.x() < 0 || point.y() < 0)
        return false;
    const qint64 c = qint64(point.x() / (_cellSize.width() + _spacing.width()));
    const qint64 r = qint64(point.y() / (_cellSize.height() + _spacing.height()));
    // Dividing by cell plus gap also assigns the gap to the cell before it, so the frame has to be
    // checked. With cells of 64 and gaps of 10, x 70 gives column 0 but lies outside its frame,
    // and x 80 is in column 1. On failure row and column are left untouched.
    if (c >= _columns || r >= _rows || !cellFrame(r, c).contains(point))
        return false;
    *row = r;
    *column = c;
    return true;
}

QList<qint64> RBLibraryMatrix::selectedPositions() const
{
    QList<qint64> positions(_selected.begin(), _selected.end());
    // A set has no useful order; concludeDragOperation relies on the lowest position coming first.
    std::sort(positions.begin(), positions.end());
    return positions;
}

void RBLibraryMatrix::selectPosition(qint64 position)
{
    // Positions outside the grid are ignored. draggingUpdated counts on this when it passes the
    // position after the last entry and the grid is full.
    if (position >= 0 && position < _rows * _columns) {
        _selected.insert(position);
        update();
    }
}

void RBLibraryMatrix::deselectPosition(qint64 position)
{
    _selected.remove(position);
    update();
}

void RBLibraryMatrix::deselectAllCells()
{
    _selected.clear();
    _highlighted = -1;
    update();
}

void RBLibraryMatrix::setHighlightedPosition(qint64 position)
{
    _highlighted = position;
    update();
}

qint64 RBLibraryMatrix::entryCount() const
{
    // Without a controller the grid counts as empty, so presses select nothing.
    return _controller ? _controller->graphicCount() : 0;
}

void RBLibraryMatrix::enableMinusButton(bool enable)
{
    if (_controller)
        _controller->enableMinusButton(enable);
}

void RBLibraryMatrix::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (qint64 r = 0; r < _rows; ++r) {
        for (qint64 c = 0; c < _columns; ++c) {
            const qint64 i = r * _columns + c;
            // A highlighted cell is drawn just like a selected one.
            RBLibraryCell::drawInteriorWithFrame(painter, cellFrame(r, c), _images.value(i),
                _selected.contains(i) || _highlighted == i, _drawsSelectionFrame);
        }
    }
}

void RBLibraryMatrix::mouseDown(const QPoint& point, Qt::KeyboardModifiers modifiers, int clickCount)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    // Shift wins when both keys are held.
    const bool command = !shift && (modifiers & Qt::ControlModifier);
    qint64 r = 0;
    qint64 c = 0;
    if (getRow(&r, &c, point)) {
        // A plain press drops the old selection and its anchor before the cell is checked, so
        // pressing an empty cell also deselects.
        if (!shift && !command && !_selected.isEmpty()) {
            deselectAllCells();
            enableMinusButton(false);
            _origHitCellIndex = Unset;
        }
        qint64 i = r * _columns + c;
        const qint64 count = entryCount();
        if (i >= count) {
            if (!shift)
                return;
            // A shift press on an empty cell counts as one on the last entry: with 10 entries,
            // cell 11 becomes 9. In an empty library this gives -1 and nothing is selected.
            i = count - 1;
            if (i < 0)
                return;
        }
        if (shift && _origHitCellIndex != Unset) {
            // The range replaces the selection but leaves the anchor in place. With the anchor at
            // 2, a shift press on 5 selects 2 to 5, and a following one on 0 selects 0 to 2.
            deselectAllCells();
            for (qint64 p = std::min(_origHitCellIndex, i); p <= std::max(_origHitCellIndex, i); ++p)
                selectPosition(p);
        } else if (command && _origHitCellIndex != Unset) {
            // Toggles this cell alone; the anchor for later ranges does not move.
            if (_selected.contains(i))
                deselectPosition(i);
            else
                selectPosition(i);
        } else {
            // Reached by a plain press, or by a press with a modifier while no anchor is set; the
            // cell becomes the new anchor.
            setHighlightedPosition(i);
            selectPosition(i);
            _origHitCellIndex = i;
        }
        if (!_selected.isEmpty())
            enableMinusButton(true);
        if (clickCount > 1 && _controller)
            _controller->processDoubleClickAtRow(r, c);
    }
    // Only plain presses give a drag its starting point, since the modifiers are used for
    // selecting.
    if (!shift && !command) {
        downEvent = point;
        _hasDownEvent = true;
    }
}

void RBLibraryMatrix::mouseDragged(const QPoint& point, Qt::KeyboardModifiers modifiers)
{
    if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) || !_hasDownEvent)
        return;
    // A move of up to 4 pixels on both axes still counts as a click: (4, 4) does nothing, (5, 0)
    // goes on.
    if (std::abs(point.x() - downEvent.x()) <= 4 && std::abs(point.y() - downEvent.y()) <= 4)
        return;
    qint64 r = 0;
    qint64 c = 0;
    // The pointer must now be over an entry, but the cell dragged is the one where the press
    // began.
    if (getRow(&r, &c, point) && r * _columns + c < entryCount()) {
        _dragOriginatedInThisView = true;
        startDrag(downEvent);
    }
    // The source index has to last until startDrag returns, because the drop handlers read it.
    // Clearing _hasDownEvent uses up the press, so further moves do not start a second drag, even
    // if this one never began.
    _dragCellIndex = -1;
    _hasDownEvent = false;
    _dragOriginatedInThisView = false;
    enableMinusButton(false);
}

void RBLibraryMatrix::startDrag(const QPoint& point)
{
    qint64 r = 0;
    qint64 c = 0;
    if (!_controller || !getRow(&r, &c, point))
        return;
    _dragCellIndex = r * _columns + c;
    const std::optional<RBLayer> graphics = _controller->graphicsForCell(_dragCellIndex);
    // No graphics for the cell is reported as a missing linked file, and no drag takes place.
    if (!graphics || graphics->isEmpty()) {
        platform::Alert alert;
        alert.setMessageText(
            platform::localizedString(QStringLiteral("Missing File"), QStringLiteral("DialogStrings")));
        alert.setInformativeText(platform::localizedString(
            QStringLiteral(
                "This image was created by linking to a file which has since been moved or deleted. You "
                "must restore the original file in order to use this image."),
            QStringLiteral("DialogStrings")));
        alert.addButtonWithTitle(
            platform::localizedString(QStringLiteral("OK"), QStringLiteral("DialogStrings")));
        alert.runModal();
        return;
    }
    const double z = _controller->documentZoomFactor();
    const QByteArray data = RBDocument::dataForGraphics(*graphics);
    QImage image;
    QString type = RBGraphicsPboardType;
    bool pointDrag = false;
    if (graphics->size() == 1) {
        // The outline is forced on a copy, so it shows in the drag image but not in the data,
        // which was encoded from the original.
        const RBGraphicRef copy = graphics->first()->copy();
        auto* text = dynamic_cast<RBTextArea*>(copy.get());
        if (text && copy->isTextBox())
            text->forceDrawTextOutline(true);
        image = copy->copyToImageWithScale(z, 1.0, false, true);
        // A lone picture is offered under the other graphics type; the drop side accepts both.
        if (dynamic_cast<RBImage*>(graphics->first().get()))
            type = RBOldGraphicsPboardType;
        if (auto* curve = dynamic_cast<RBCurvedLine*>(graphics->first().get()))
            pointDrag = curve->controlPoints().size() == 1;
    } else {
        image = _controller->createImageFromGraphics(*graphics, true);
    }
    platform::Pasteboard& pasteboard = platform::Pasteboard::dragPasteboard();
    pasteboard.declareTypes({ type, platform::TIFFPboardType });
    pasteboard.setData(data, type);
    pasteboard.setData(platform::TIFFRepresentation(image), platform::TIFFPboardType);
    const QRectF cell = cellFrame(r, c);
    // A curve with a single control point is placed by the pointer. Other images are centred in
    // the cell: one 40 wide in a cell of 64 at x 74 starts at 86, and one 100 wide starts at 56,
    // overlapping the neighbours.
    const QPointF location = pointDrag ? QPointF(point) - QPointF(4, 2)
                                       : QPointF(cell.x() + (cell.width() - image.width()) / 2,
                                           cell.y() + (cell.height() - image.height()) / 2);
    platform::dragImage(this, image, location, QPointF(point), QSizeF(0, 0), pasteboard, true,
        Qt::CopyAction | Qt::MoveAction);
}

Qt::DropAction RBLibraryMatrix::dragOperationForData(const QMimeData* data) const
{
    if (!_acceptsDrags || !data)
        return Qt::IgnoreAction;
    // Tested before the plain picture types, because a drag from this grid also carries TIFF and
    // must still come out as a move.
    if (offers(data, RBGraphicsPboardType) || offers(data, RBOldGraphicsPboardType) || data->hasUrls())
        return _dragCellIndex >= 0 ? Qt::MoveAction : Qt::CopyAction;
    for (const QString& type : platform::imagePasteboardTypes()) {
        if (offers(data, type))
            return Qt::CopyAction;
    }
    return Qt::IgnoreAction;
}

qint64 RBLibraryMatrix::dropPosition(const QPoint& point) const
{
    qint64 r = 0;
    qint64 c = 0;
    const qint64 count = entryCount();
    if (getRow(&r, &c, point) && r * _columns + c < count)
        return r * _columns + c;
    // Gaps, empty cells and the space below the grid mean the end of the library, one past the
    // last entry.
    return count;
}

void RBLibraryMatrix::draggingUpdated(const QPoint& point)
{
    // The selection doubles as the drop marker, so the previous target is cleared before the new
    // one is set.
    deselectAllCells();
    const qint64 position = dropPosition(point);
    setHighlightedPosition(position);
    selectPosition(position);
}

void RBLibraryMatrix::draggingExited()
{
    deselectAllCells();
}

void RBLibraryMatrix::concludeDragOperation(const QMimeData* data)
{
    if (!_controller || !data)
        return;
    const QList<qint64> selected = selectedPositions();
    // The target is the position draggingUpdated left selected. If that was past the last cell
    // nothing is selected, and the entry count gives the same end position.
    const qint64 to = selected.isEmpty() ? entryCount() : selected.first();
    if (offers(data, RBGraphicsPboardType) || offers(data, RBOldGraphicsPboardType)) {
        if (_dragCellIndex >= 0) {
            // Dropping an entry on itself changes nothing.
            if (_dragCellIndex != to)
                _controller->moveGraphicAtIndex(_dragCellIndex, to);
        } else {
            _controller->makeNewGraphicsFromPasteboard(data, to);
        }
    } else if (data->hasUrls()) {
        QStringList paths;
        for (const QUrl& url : data->urls()) {
            // Web addresses and other non-local URLs are left out. The files are handed over
            // without the drop position.
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        }
        _controller->addImageFilesToLibrary(paths, true);
    } else {
        platform::beep();
    }
    deselectAllCells();
    enableMinusButton(false);
}

void RBLibraryMatrix::mousePressEvent(QMouseEvent* event)
{
    mouseDown(event->position().toPoint(), event->modifiers(), 1);
}

void RBLibraryMatrix::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this in place of the second press, so the click count is fixed here and mouseDown
    // first selects as usual.
    mouseDown(event->position().toPoint(), event->modifiers(), 2);
}

void RBLibraryMatrix::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        mouseDragged(event->position().toPoint(), event->modifiers());
}

void RBLibraryMatrix::dragEnterEvent(QDragEnterEvent* event)
{
    const Qt::DropAction action = dragOperationForData(event->mimeData());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    // The action worked out here replaces the one Qt proposes, so the cursor shows a move for the
    // grid's own entries.
    event->setDropAction(action);
    event->accept();
}

void RBLibraryMatrix::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action = dragOperationForData(event->mimeData());
    // Refused data returns before draggingUpdated, leaving the current selection as it is.
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    draggingUpdated(event->position().toPoint());
    event->setDropAction(action);
    event->accept();
}

void RBLibraryMatrix::dragLeaveEvent(QDragLeaveEvent*)
{
    draggingExited();
}

void RBLibraryMatrix::dropEvent(QDropEvent* event)
{
    // Worked out before concludeDragOperation, while the drag source index is still set.
    event->setDropAction(dragOperationForData(event->mimeData()));
    event->accept();
    concludeDragOperation(event->mimeData());
}

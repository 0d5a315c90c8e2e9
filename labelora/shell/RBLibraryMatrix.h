// The thumbnail grid of a library drawer: cells of thumbnails in rows and
// columns, selection by click, shift-click ranges and command-click toggles,
// double-click insertion, entries dragged out as graphics, and graphics,
// picture files and reordered entries dropped in.
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QSizeF>
#include <QWidget>

#include <limits>

class QMimeData;
class RBLibraryController;

class RBLibraryMatrix : public QWidget {
public:
    explicit RBLibraryMatrix(QWidget* parent = nullptr);

    void setController(RBLibraryController* controller) { _controller = controller; }
    bool acceptsDrags() const { return _acceptsDrags; }
    void setAcceptsDrags(bool accepts);
    // Library cells draw a selection frame; plain image cells do not.
    void setDrawsSelectionFrame(bool draws) { _drawsSelectionFrame = draws; }

    // ---- Cells ----
    qint64 numberOfRows() const { return _rows; }
    qint64 numberOfColumns() const { return _columns; }
    void renewRows(qint64 rows, qint64 columns);
    QSizeF cellSize() const { return _cellSize; }
    void setCellSize(const QSizeF& size);
    QSizeF intercellSpacing() const { return _spacing; }
    void setIntercellSpacing(const QSizeF& spacing);
    // The size that shows every cell.
    QSize gridSize() const;
    void setImage(qint64 row, qint64 column, const QImage& image);
    QImage image(qint64 row, qint64 column) const;
    QRectF cellFrame(qint64 row, qint64 column) const;
    bool getRow(qint64* row, qint64* column, const QPoint& point) const;

    // ---- Selection (positions are row × columns + column) ----
    QList<qint64> selectedPositions() const;
    bool isSelected(qint64 position) const { return _selected.contains(position); }
    void selectPosition(qint64 position);
    void deselectPosition(qint64 position);
    void deselectAllCells();
    qint64 highlightedPosition() const { return _highlighted; }
    void setHighlightedPosition(qint64 position);
    qint64 dragCellIndex() const { return _dragCellIndex; }

    // ---- Events, callable with synthetic input ----
    void mouseDown(const QPoint& point, Qt::KeyboardModifiers modifiers, int clickCount);
    void mouseDragged(const QPoint& point, Qt::KeyboardModifiers modifiers);
    // Qt::MoveAction, CopyAction or IgnoreAction for what the data offers.
    Qt::DropAction dragOperationForData(const QMimeData* data) const;
    void draggingUpdated(const QPoint& point);
    void draggingExited();
    void concludeDragOperation(const QMimeData* data);
    // The drop position of a point: the entry under it, else just after the last.
    qint64 dropPosition(const QPoint& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    static constexpr qint64 Unset = std::numeric_limits<qint64>::max();
    qint64 entryCount() const;
    void enableMinusButton(bool enable);
    void startDrag(const QPoint& point);

    RBLibraryController* _controller = nullptr;
    bool _hasDownEvent = false;
    QPoint downEvent;
    qint64 _dragCellIndex = -1;
    bool _dragOriginatedInThisView = false;
    bool _acceptsDrags = true;
    qint64 _origHitCellIndex = Unset;

    qint64 _rows = 0;
    qint64 _columns = 0;
    QSizeF _cellSize { 60, 60 };
    QSizeF _spacing { 0, 0 };
    QList<QImage> _images;
    QSet<qint64> _selected;
    qint64 _highlighted = -1;
    bool _drawsSelectionFrame = true;
};

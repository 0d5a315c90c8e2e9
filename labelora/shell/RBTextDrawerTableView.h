// The text library's list: the delete keys delete the selected entry, rows
// drag out with a picture of their text object, and drops between rows go
// to the controller.
#pragma once

#include <QTableView>

#include <memory>

class RBGraphic;
class RBTextDrawerController;

class RBTextDrawerTableView : public QTableView {
public:
    explicit RBTextDrawerTableView(QWidget* parent = nullptr);

    void setController(RBTextDrawerController* controller) { _controller = controller; }
    void setDraggedTextObject(const std::shared_ptr<RBGraphic>& textObject) { _draggedTextObj = textObject; }
    void setZoomFactor(double zoom) { _zoomFactor = zoom; }

    void deleteForward();
    void deleteBackward();
    // The picture of the dragged text object, and its offset from the mouse
    // (p, in the table) given the top of the first dragged row.
    QImage dragImageForRows(const QPointF& point, double firstRowTop, QPointF* offset) const;
    // The row a drop at the point goes before (the row count: after the last).
    int dropRowAtPoint(const QPointF& point) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    RBTextDrawerController* _controller = nullptr;
    std::shared_ptr<RBGraphic> _draggedTextObj;
    double _zoomFactor = 1.0;
};

// The PDF view whose document is moved by dragging it, as a hand moves a
// sheet of paper, instead of selecting text; an open hand shows wherever
// there is something to scroll to.
#pragma once

#include "platform/appkit/PDFView.h"

#include <QPoint>
#include <QRect>

class LWDraggablePDFView : public platform::PDFView {
    Q_OBJECT
public:
    explicit LWDraggablePDFView(QWidget* parent = nullptr);

    // The document view is larger than the part in sight.
    bool canScroll() const;
    // Open hand or arrow, as canScroll says.
    void cursorUpdate();
    // Whether the last drag moved the document by more than one point either way.
    bool lastDragMoved() const { return _moved; }

protected:
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool _dragging = false;
    bool _moved = false;
    // Where the drag began and what was in sight then: every offset is measured from them.
    QPoint _startLocation;
    QRect _startVisibleRect;
};

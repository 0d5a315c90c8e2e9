// The grip at the lower right of the inspector while it shows the font
// preview: dragging it resizes the window from its top-left corner, never
// below 495 x 148 points, and the size is kept in the user defaults.
#pragma once

#include <QPointF>
#include <QWidget>

class HUDResizeBox : public QWidget {
public:
    static constexpr double minimumWidth = 495;
    static constexpr double minimumHeight = 148;

    explicit HUDResizeBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool _shouldResize = false;
    // The press from the window's lower-left corner (y upwards), and from the press to the right edge.
    QPointF _initialLocation;
    double _xOffset = 0;
};

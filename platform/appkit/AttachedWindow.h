// A borderless window beside a point of a parent window, with an arrow that
// points at it: the window sits left or right of the point at a distance,
// moves with the parent and is kept inside the available geometry of the
// screen that holds the point.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace platform {

class AttachedWindow : public QWidget {
public:
    // Where the window lies from the point: Left puts its arrow on its right edge.
    enum class Side { Left, Right };

    // The window takes view as its content (reparented) and points at
    // point, given in the coordinates of parentWindow (which may be none:
    // the point is then in global coordinates).
    AttachedWindow(QWidget* view, const QPointF& point, QWidget* parentWindow, Side side, double distance);
    ~AttachedWindow() override;

    QWidget* view() const { return _view; }
    // Gives the content view back to the caller (unparented, hidden).
    QWidget* takeView();

    void setPoint(const QPointF& point, Side side);
    // The window stops following its parent window and is no longer closed
    // with it; it stays where it is, its point now in global coordinates.
    void detachFromParentWindow();
    QWidget* parentWindow() const { return _parentWindow; }
    QPointF point() const { return _point; }
    Side side() const { return _side; }
    // A second point kept for the caller.
    void setRememberedPoint(const QPointF& point) { _rememberedPoint = point; }
    QPointF rememberedPoint() const { return _rememberedPoint; }

    void setBorderWidth(double width);
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return _backgroundColor; }
    void setArrowBaseWidth(double width);
    void setArrowHeight(double height);
    double arrowHeight() const { return _arrowHeight; }
    void setHasArrow(bool hasArrow);
    void setCornerRadius(double radius);
    void setDrawsRoundCornerBesideArrow(bool rounds);

    // The screen rectangle the window takes for a content size, pointing at
    // a global point from a side, inside available (which wins where both
    // cannot hold); and where its arrow tip lands, in window coordinates.
    struct Placement {
        QRect frame;
        QPointF arrowTip;
    };
    static Placement placement(const QSize& contentSize, const QPointF& globalPoint, Side side,
        double distance, double arrowHeight, double borderWidth, const QRect& available);

    // Places the window by the current point and screen, unless told not to
    // (a window that stands free is placed by its caller).
    void updatePlacement();
    void setPlacesByPoint(bool places) { _placesByPoint = places; }

    // The window's shape: its body with the arrow, in window coordinates.
    // The window is masked to it, so that where no compositor blends the
    // see-through rest, the desktop shows there rather than black.
    QPainterPath outline() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointF globalPoint() const;
    void layOutView();
    void updateShape();

    QPointer<QWidget> _view;
    QPointer<QWidget> _parentWindow;
    QPointF _point;
    QPointF _rememberedPoint;
    QPointF _arrowTip;
    Side _side;
    double _distance;
    double _borderWidth = 1;
    QColor _backgroundColor = Qt::white;
    double _arrowBaseWidth = 30;
    double _arrowHeight = 15;
    bool _hasArrow = true;
    double _cornerRadius = 8;
    bool _roundCornerBesideArrow = true;
    bool _placesByPoint = true;
};

} // namespace platform

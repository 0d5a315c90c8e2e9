// Views side by side (or stacked) with dividers between them, laid out by
// frames, set at once or animated. The delegate may size the subviews itself
// whenever the split view is resized, limits where each divider may go, and
// hears every resize of the subviews.
#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <algorithm>
#include <vector>

class QPainter;
class QVariantAnimation;

namespace platform {

class SplitView;

class SplitViewDelegate {
public:
    virtual ~SplitViewDelegate() = default;
    // Sizes the subviews for the new size; false leaves it to the split view,
    // which gives the whole change to the last subview.
    virtual bool resizeSubviewsWithOldSize(SplitView* splitView, QSize oldSize) { return false; }
    // Where the divider may go, along the split.
    virtual double constrainMinCoordinate(SplitView* splitView, double proposed, int dividerIndex)
    {
        return proposed;
    }
    virtual double constrainMaxCoordinate(SplitView* splitView, double proposed, int dividerIndex)
    {
        return proposed;
    }
    virtual void splitViewDidResizeSubviews(SplitView* splitView) { }
};

class SplitView : public QWidget {
public:
    // Vertical dividers (views side by side) when vertical is true.
    explicit SplitView(bool vertical = true, QWidget* parent = nullptr);

    void setDelegate(SplitViewDelegate* delegate) { _delegate = delegate; }
    SplitViewDelegate* delegate() const { return _delegate; }
    bool isVertical() const { return _vertical; }
    void addSubview(QWidget* view);
    // Puts newView where oldView is, in its frame; oldView leaves the split view
    // (unparented, hidden) and stays alive. False when oldView is not a subview.
    bool replaceSubview(QWidget* oldView, QWidget* newView);
    // Lengths of the subviews along the split.
    std::vector<double> subviewLengths() const;
    const std::vector<QWidget*>& subviews() const { return _subviews; }
    int dividerThickness() const { return _dividerThickness; }
    void setDividerThickness(int thickness) { _dividerThickness = std::max(0, thickness); }

    // Puts the divider at that coordinate (within the delegate's limits and
    // the split view) and lays the two subviews beside it out again.
    void setPositionOfDivider(double position, int dividerIndex);
    // The coordinate where the divider starts.
    double positionOfDivider(int dividerIndex) const;
    // Sets the length of each subview along the split; the last takes the rest.
    void setSubviewLengths(const std::vector<double>& lengths);
    // The platform's time for an animated pane change, in seconds.
    static constexpr double defaultAnimationDuration = 0.25;
    // Moves the subviews to these lengths over duration seconds, laid out
    // (and the delegate told) at every frame; the last frame sets exactly
    // these lengths. No duration sets them at once. A newer call goes on from
    // where a running one has got to. The call returns at once.
    void animateSubviewLengths(const std::vector<double>& lengths, double duration);
    bool isAnimating() const;
    // The divider's rectangle across the whole split view.
    QRectF dividerRect(int dividerIndex) const;

protected:
    // Draws one divider; the plain split view leaves the gap between its subviews.
    virtual void drawDividerInRect(QPainter& painter, const QRectF& rect);
    // Whether the pointer over a divider shows the resize cursor.
    virtual bool showsDividerCursor() const { return true; }
    // A divider drag has ended (the mouse went up after pressing on a divider).
    virtual void dividerDragDidEnd(int dividerIndex) { }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double length() const;
    double lengthOf(const QWidget* view) const;
    void layOut(const std::vector<double>& lengths);
    void adjustSubviews();
    int dividerAt(const QPointF& point) const;
    double along(const QPointF& point) const { return _vertical ? point.x() : point.y(); }

    bool _vertical;
    SplitViewDelegate* _delegate = nullptr;
    std::vector<QWidget*> _subviews;
    int _draggedDivider = -1;
    int _dividerThickness = 1;
    QPointer<QVariantAnimation> _animation;
};

} // namespace platform

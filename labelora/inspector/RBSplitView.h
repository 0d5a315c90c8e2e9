// The document window's split view: a background colour of its own and, when
// asked, a divider drawn by itself: a dimple image on an 8-point grab strip at
// the start of the pane after each divider; dividers can be switched off one by
// one. With the drawn divider on, the strips take the mouse and a drag keeps
// the first three panes at their minimum sizes.
#pragma once

#include "platform/appkit/SplitView.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <vector>

class RBSplitView : public platform::SplitView {
public:
    // Posted around every drag step that moves a divider, with the split view as object.
    static const QString willResizeSubviewsNotification;
    static const QString didResizeSubviewsNotification;
    static constexpr double defaultMinimumWidth = 100;
    static constexpr double grabStripWidth = 8;

    explicit RBSplitView(bool vertical = true, QWidget* parent = nullptr);

    void setUseArtificialDivider(bool use);
    bool useArtificialDivider() const { return _useArtificialDivider; }
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return _backgroundColor; }
    // The indices of the dividers that can be dragged; empty means all.
    void setDividerEnabledArray(const QList<int>& enabled);
    // The grab strip of the divider inside the following pane; empty for a disabled divider.
    QRectF dividerRectAtIndex(int index) const;
    // The minimums of the first three panes; 0 or less means the default of 100.
    void setViewMinWidth0(double minWidth0, double minWidth1, double minWidth2);
    int draggingDividerIndex() const { return _draggingDividerIndex; }

    // The drag of the drawn divider, in the split view's coordinates.
    void dividerMouseDown(const QPointF& point);
    void dividerMouseDragged(const QPointF& point);
    void dividerMouseUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isDividerEnabled(int index) const;
    double minimumOfPane(int pane, int dividerIndex) const;
    // The strips that take the mouse and show the resize cursor, kept over the panes.
    void resetCursorRects();

    bool _useArtificialDivider = false;
    QColor _backgroundColor;
    QImage _dimpleImage;
    QList<int> _dividerEnabledArray;
    std::vector<QWidget*> _grabStrips;
    bool _initializeMinMax = true;
    bool _hasMouseDownLocation = false;
    QPointF _initialMouseDownLocation;
    double _minLoc = 0;
    double _maxLoc = 0;
    double _prevLoc = 0;
    int _draggingDividerIndex = -1;
    double _minWidth[3] = { 0, 0, 0 };
};

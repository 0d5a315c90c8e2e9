// The maker's utility window: a borderless window, pointing with an arrow at
// a point of its parent window or standing free without one, whose content
// view can paint a title band and a bottom band in gradients.
#pragma once

#include "platform/appkit/AttachedWindow.h"

#include <QColor>
#include <QGradientStops>

// The content view of a utility window: its subviews over the two bands.
class QKPointyUtilityContentView : public QWidget {
public:
    explicit QKPointyUtilityContentView(QWidget* parent = nullptr);

    void setTitleGradientHeight(double height);
    void setTitleGradient(const QColor& top, const QColor& bottom);
    void setBottomGradientHeight(double height);
    void setBottomGradient(const QColor& top, const QColor& bottom);
    void setHorizontalArrowColor(const QColor& color);
    void setBottomHighlightLineColor(const QColor& color);
    double titleGradientHeight() const { return _titleHeight; }
    double bottomGradientHeight() const { return _bottomHeight; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _titleHeight = 0;
    double _bottomHeight = 0;
    QColor _titleTop, _titleBottom, _bottomTop, _bottomBottom;
    QColor _arrowColor = Qt::black;
    QColor _highlightColor;
};

class QKPointyUtilityWindow : public platform::AttachedWindow {
public:
    using Side = platform::AttachedWindow::Side;

    // Points at point of parentWindow (window coordinates) from side.
    QKPointyUtilityWindow(
        QWidget* view, const QPointF& point, QWidget* parentWindow, Side side, double distance);
    // A free-standing window without an arrow, over parent; its content is
    // a QKPointyUtilityContentView.
    explicit QKPointyUtilityWindow(QWidget* parent);

    // The content view of a free-standing window; nullptr for a pointing one.
    QKPointyUtilityContentView* utilityContentView() const { return _contentView; }
    // Frames of a free-standing window, in global coordinates.
    void setFrame(const QRect& frame);

private:
    QKPointyUtilityContentView* _contentView = nullptr;
};

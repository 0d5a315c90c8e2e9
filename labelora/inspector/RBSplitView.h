// The document window's split view: a background colour of its own and, when
// asked, a divider drawn by itself: a dimple image on an 8-point grab strip at
// the start of the pane after each divider; dividers can be switched off one by one.
#pragma once

#include "platform/appkit/SplitView.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>

class RBSplitView : public platform::SplitView {
public:
    explicit RBSplitView(bool vertical = true, QWidget* parent = nullptr);

    void setUseArtificialDivider(bool use);
    bool useArtificialDivider() const { return _useArtificialDivider; }
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return _backgroundColor; }
    // The indices of the dividers that can be dragged; empty means all.
    void setDividerEnabledArray(const QList<int>& enabled) { _dividerEnabledArray = enabled; update(); }
    // The grab strip of the divider inside the following pane; empty for a disabled divider.
    QRectF dividerRectAtIndex(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isDividerEnabled(int index) const;

    bool _useArtificialDivider = false;
    QColor _backgroundColor;
    QImage _dimpleImage;
    QList<int> _dividerEnabledArray;
};

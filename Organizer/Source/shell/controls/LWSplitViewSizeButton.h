// A grip inside a split-view pane that resizes the panes when dragged: in
// the first pane it moves divider 0, elsewhere divider 1. A pane never gets
// narrower than 1 point on the grip's side nor 17 on the other, unless the
// split view's delegate widens the limits.
#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {
class SplitView;
}

class LWSplitViewSizeButton : public QWidget {
public:
    explicit LWSplitViewSizeButton(QWidget* parent = nullptr);

    platform::SplitView* splitView() const { return _splitter; }
    void setSplitView(platform::SplitView* splitView) { _splitter = splitView; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPointer<platform::SplitView> _splitter;
    bool _initializeMinMax = true;
    double _minHLoc = 0;
    double _maxHLoc = 0;
    double _prevHLoc = 0;
};

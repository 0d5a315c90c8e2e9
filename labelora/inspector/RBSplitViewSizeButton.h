// A drag handle for one divider of a split view: dragging it moves the
// divider its tag names (between panes tag and tag + 1), each pane keeping
// its minimum size. It never highlights and sends no action.
#pragma once

#include <QAbstractButton>
#include <QPointer>

namespace platform {
class SplitView;
}

class RBSplitViewSizeButton : public QAbstractButton {
public:
    static constexpr double defaultMinimumWidth = 15;

    explicit RBSplitViewSizeButton(QWidget* parent = nullptr);

    void setSplitter(platform::SplitView* splitter);
    void setTag(int tag) { _tag = tag; }
    // 0 or less: the default of 15.
    void setViewMinWidth0(double minWidth0, double minWidth1);

protected:
    void paintEvent(QPaintEvent* event) override { }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<platform::SplitView> _splitter;
    int _tag = 0;
    bool _initializeMinMax = true;
    double _minLoc = 0;
    double _maxLoc = 0;
    double _prevLoc = 0;
    double _minWidth0 = 0;
    double _minWidth1 = 0;
};

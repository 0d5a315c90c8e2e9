// A handle beside a split view's divider: dragging it moves that divider.
#pragma once

#include <QWidget>

namespace platform {
class SplitView;
}

class LWSplitViewSizeButton : public QWidget {
public:
    explicit LWSplitViewSizeButton(QWidget* parent = nullptr);

    // The split view and divider the handle drags; none detaches it.
    void setSplitView(platform::SplitView* splitView, int dividerIndex);
    platform::SplitView* splitView() const { return _splitView; }
    int dividerIndex() const { return _dividerIndex; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    platform::SplitView* _splitView = nullptr;
    int _dividerIndex = 0;
    double _grabOffset = 0;
};

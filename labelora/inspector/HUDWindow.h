// A heads-up panel: borderless, translucent and shadowless, floating above the
// document windows, shown without taking the keyboard yet taking it for a
// clicked field, and dragged by its background. Frames are in y-up screen
// coordinates; an animated frame change answers its end frame at once.
#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>

class HUDContentView;
class QPropertyAnimation;

class HUDWindow : public QWidget {
public:
    static constexpr int animationMilliseconds = 150;

    explicit HUDWindow(QWidget* parent = nullptr);
    ~HUDWindow() override;

    HUDContentView* contentView() const { return _contentView; }

    QRectF frame() const;
    void setFrame(const QRectF& frame, bool animate = false);
    void setFrameOrigin(const QPointF& origin);
    bool isAnimating() const;
    // Shows the panel in front without making it the key window.
    void orderFront();

    // Keys that no control of the panel took.
    void setKeyHandler(std::function<bool(QKeyEvent*)> handler) { _keyHandler = std::move(handler); }

protected:
    bool event(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void followGeometry();

    HUDContentView* _contentView;
    QRectF _frame;
    QPointer<QPropertyAnimation> _animation;
    std::function<bool(QKeyEvent*)> _keyHandler;
    bool _dragging = false;
    QPointF _dragOffset;
};

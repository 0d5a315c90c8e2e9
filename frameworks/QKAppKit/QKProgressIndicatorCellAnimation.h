// An animation that advances the indeterminate progress cells added to it
// (busy indicators in outline rows) and redraws their rows on every frame.
#pragma once

#include <QHash>
#include <QObject>
#include <QTimer>

#include <functional>

class QKProgressIndicatorCellAnimation : public QObject {
    Q_OBJECT
public:
    enum Curve { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };
    enum BlockingMode { Blocking = 0, Nonblocking = 1 };

    QKProgressIndicatorCellAnimation(double duration, Curve curve, QObject* parent = nullptr);

    double duration() const { return _duration; }
    Curve curve() const { return _curve; }
    BlockingMode animationBlockingMode() const { return _blockingMode; }
    void setAnimationBlockingMode(BlockingMode mode) { _blockingMode = mode; }

    // A cell keyed by its item; redraw is called on every frame while it is in.
    void addCell(const void* item, std::function<void(int phase)> redraw);
    void removeCellForItem(const void* item);
    bool hasCellForItem(const void* item) const { return _cells.contains(item); }
    bool isAnimating() const { return _timer.isActive(); }
    void startAnimation();
    void stopAnimation();
    int phase() const { return _phase; }

private:
    void step();

    double _duration;
    Curve _curve;
    BlockingMode _blockingMode = Blocking;
    QHash<const void*, std::function<void(int)>> _cells;
    QTimer _timer;
    int _phase = 0;
};

// The animation of busy indicators in outline rows.
#include "frameworks/QKAppKit/QKProgressIndicatorCellAnimation.h"

QKProgressIndicatorCellAnimation::QKProgressIndicatorCellAnimation(
    double duration, Curve curve, QObject* parent)
    : QObject(parent)
    , _duration(duration)
    , _curve(curve)
{
    // At 83 ms a frame, the 12 phases of step() make one turn in 996 ms, just under a second.
    _timer.setInterval(83);
    connect(&_timer, &QTimer::timeout, this, [this] { step(); });
}

void QKProgressIndicatorCellAnimation::addCell(const void* item, std::function<void(int phase)> redraw)
{
    // Adding an item that is already present replaces its callback. The timer is not started here,
    // so startAnimation() has to follow.
    _cells.insert(item, std::move(redraw));
}

void QKProgressIndicatorCellAnimation::removeCellForItem(const void* item)
{
    _cells.remove(item);
    if (_cells.isEmpty())
        stopAnimation();
}

void QKProgressIndicatorCellAnimation::startAnimation()
{
    if (!_cells.isEmpty())
        _timer.start();
}

void QKProgressIndicatorCellAnimation::stopAnimation()
{
    _timer.stop();
}

void QKProgressIndicatorCellAnimation::step()
{
    _phase = (_phase + 1) % 12;
    // The loop runs over a copy, so a callback may add or remove cells without disturbing the
    // iteration.
    const auto cells = _cells;
    for (const auto& redraw : cells)
        redraw(_phase);
}

/*
 * Turns pointer movement on the button into moves of one divider in a split view it does not own.
 * A press or release only marks the limits as stale; the first move after it computes them, and
 * later moves shift the divider by the change in the clamped position. Positions are taken in the
 * split view's coordinates, so the button may itself move during the drag.
 */
#include "labelora/inspector/RBSplitViewSizeButton.h"

#include "labelora/inspector/RBSplitView.h"
#include "platform/appkit/SplitView.h"
#include "platform/foundation/NotificationCenter.h"

#include <QMouseEvent>

#include <algorithm>

RBSplitViewSizeButton::RBSplitViewSizeButton(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void RBSplitViewSizeButton::setSplitter(platform::SplitView* splitter)
{
    _splitter = splitter;
    setCursor(splitter && !splitter->isVertical() ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

void RBSplitViewSizeButton::setViewMinWidth0(double minWidth0, double minWidth1)
{
    _minWidth0 = minWidth0;
    _minWidth1 = minWidth1;
}

void RBSplitViewSizeButton::mousePressEvent(QMouseEvent*)
{
    _initializeMinMax = true;
}

void RBSplitViewSizeButton::mouseReleaseEvent(QMouseEvent*)
{
    _initializeMinMax = true;
}

void RBSplitViewSizeButton::mouseMoveEvent(QMouseEvent* event)
{
    // The guarded pointer turns null when the split view is destroyed, and the tag must name a
    // divider with a pane on both sides.
    if (!_splitter || size_t(_tag) + 1 >= _splitter->subviews().size())
        return;
    const bool vertical = _splitter->isVertical();
    // The pointer in the split view's own coordinates.
    const QPointF p = _splitter->mapFromGlobal(event->globalPosition());
    const double at = vertical ? p.x() : p.y();
    const QRect A = _splitter->subviews().at(size_t(_tag))->geometry();
    const QRect B = _splitter->subviews().at(size_t(_tag) + 1)->geometry();
    if (_initializeMinMax) {
        _prevLoc = at;
        _initializeMinMax = false;
        const double minA = _minWidth0 > 0 ? _minWidth0 : defaultMinimumWidth;
        const double minB = _minWidth1 > 0 ? _minWidth1 : defaultMinimumWidth;
        // With A starting at 0, B ending at 400 and both minimums at the default 15, the pointer's
        // range is 15 to 385.
        _minLoc = (vertical ? A.x() : A.y()) + minA;
        _maxLoc = (vertical ? B.x() + B.width() : B.y() + B.height()) - minB;
    }
    // The lower limit wins when the two cross.
    const double pos = std::max(std::min(at, _maxLoc), _minLoc);
    const double delta = pos - _prevLoc;
    _prevLoc = pos;
    if (delta == 0)
        return;
    auto& center = platform::NotificationCenter::defaultCenter();
    center.postNotification(RBSplitView::willResizeSubviewsNotification, _splitter.data());
    // Moving by a difference keeps the grab offset: a divider at 200 grabbed at 212 is sent to 210
    // when the pointer reaches 222.
    _splitter->setPositionOfDivider(_splitter->positionOfDivider(_tag) + delta, _tag);
    center.postNotification(RBSplitView::didResizeSubviewsNotification, _splitter.data());
    _splitter->window()->repaint();
}

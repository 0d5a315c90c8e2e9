#include "Organizer/Source/shell/controls/LWSplitViewSizeButton.h"

#include "platform/appkit/SplitView.h"
#include "platform/foundation/NotificationCenter.h"

#include <QMouseEvent>

#include <algorithm>

LWSplitViewSizeButton::LWSplitViewSizeButton(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::SizeHorCursor);
    setFocusPolicy(Qt::NoFocus);
}

void LWSplitViewSizeButton::mousePressEvent(QMouseEvent*)
{
    _initializeMinMax = true;
}

void LWSplitViewSizeButton::mouseReleaseEvent(QMouseEvent*)
{
    _initializeMinMax = true;
}

void LWSplitViewSizeButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!_splitter || _splitter->subviews().size() < 2)
        return;
    const std::vector<QWidget*>& panes = _splitter->subviews();
    QWidget* first = panes[0];
    QWidget* middle = panes.size() > 2 ? panes[1] : nullptr;
    QWidget* last = panes.size() > 2 ? panes[2] : panes[1];
    const bool inFirst = first->isAncestorOf(this);
    const int divider = inFirst ? 0 : 1;
    const double x = mapTo(window(), event->position()).x();
    const auto width = [](QWidget* pane) { return pane ? double(pane->width()) : 0.0; };
    platform::SplitViewDelegate* delegate = _splitter->delegate();
    if (_initializeMinMax) {
        _minHLoc = std::max(1.0, x - width(inFirst ? first : middle) + 1.0);
        if (delegate)
            _minHLoc = delegate->constrainMinCoordinate(_splitter, _minHLoc, divider);
        _maxHLoc = x + (inFirst && middle ? width(middle) : width(last)) - 17.0;
        if (delegate)
            _maxHLoc = delegate->constrainMaxCoordinate(_splitter, _maxHLoc, divider);
        _prevHLoc = x;
        _initializeMinMax = false;
    }
    const double clamped = std::clamp(x, _minHLoc, std::max(_minHLoc, _maxHLoc));
    const double delta = clamped - _prevHLoc;
    _prevHLoc = clamped;
    if (delta == 0)
        return;
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.postNotification(QStringLiteral("NSSplitViewWillResizeSubviewsNotification"), _splitter.data());
    std::vector<double> lengths;
    for (QWidget* pane : panes)
        lengths.push_back(pane->width());
    if (inFirst) {
        lengths[0] += delta;
        if (middle)
            lengths[1] -= delta;
    } else if (middle) {
        lengths[1] += delta;
    }
    lengths.pop_back();
    _splitter->setSubviewLengths(lengths);
    center.postNotification(QStringLiteral("NSSplitViewDidResizeSubviewsNotification"), _splitter.data());
    window()->repaint();
}

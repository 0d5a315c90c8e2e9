/*
 * Places child widgets one after another along one axis, leaving a gap for each divider. No
 * lengths are stored: they are read back from the widgets' geometry, changed, and passed to
 * layOut, which sets the frames and tells the delegate. Adding a view, moving a divider and each
 * animation step take that path, as does a resize the delegate leaves alone. A mouse press picks a
 * divider, moves shift it, and the release ends the drag.
 */
#include "platform/appkit/SplitView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double grabMargin = 3; // a divider is easier to take than its width

} // namespace

SplitView::SplitView(bool vertical, QWidget* parent)
    : QWidget(parent)
    , _vertical(vertical)
{
    // Without tracking, move events come only while a button is down, and the cursor would not
    // change on hovering.
    setMouseTracking(true);
}

// The views already there keep their lengths and the new one gets what is left. In a split view
// 300 long the first view fills it all, so a second has length 0 until lengths are set.
void SplitView::addSubview(QWidget* view)
{
    view->setParent(this);
    _subviews.push_back(view);
    view->show();
    adjustSubviews();
}

bool SplitView::replaceSubview(QWidget* oldView, QWidget* newView)
{
    const auto it = std::find(_subviews.begin(), _subviews.end(), oldView);
    if (it == _subviews.end() || !newView)
        return false;
    // The new view takes over this frame directly; layOut does not run and the delegate is not
    // told.
    const QRect frame = oldView->geometry();
    oldView->hide();
    // Without a parent the old view is no longer deleted with the split view, so the caller has to
    // own it.
    oldView->setParent(nullptr);
    if (newView->parentWidget()) {
        if (auto* previous = dynamic_cast<SplitView*>(newView->parentWidget()))
            previous->_subviews.erase(
                std::remove(previous->_subviews.begin(), previous->_subviews.end(), newView),
                previous->_subviews.end());
    }
    newView->setParent(this);
    newView->setGeometry(frame);
    *it = newView;
    newView->show();
    return true;
}

std::vector<double> SplitView::subviewLengths() const
{
    std::vector<double> lengths;
    for (const QWidget* view : _subviews)
        lengths.push_back(lengthOf(view));
    return lengths;
}

double SplitView::length() const
{
    return _vertical ? width() : height();
}

double SplitView::lengthOf(const QWidget* view) const
{
    return _vertical ? view->width() : view->height();
}

// Lengths are cut to the space left, missing ones count as 0, and the last view takes the rest
// whatever its entry says. With length 300, a divider of 1 and lengths 100, 100, 50, the views
// start at 0, 101 and 202, and the last is 98 long.
void SplitView::layOut(const std::vector<double>& lengths)
{
    double at = 0;
    const double cross = _vertical ? height() : width();
    for (size_t i = 0; i < _subviews.size(); ++i) {
        const bool last = i + 1 == _subviews.size();
        const double available = std::max(0.0, length() - at);
        const double own
            = last ? available : std::clamp(i < lengths.size() ? lengths[i] : 0.0, 0.0, available);
        const QRect frame = _vertical ? QRect(int(std::lround(at)), 0, int(std::lround(own)), int(cross))
                                      : QRect(0, int(std::lround(at)), int(cross), int(std::lround(own)));
        _subviews[i]->setGeometry(frame);
        at += own + dividerThickness();
    }
    // A delegate that sets lengths from inside this call enters layOut again, so it needs a
    // condition that ends the recursion.
    if (_delegate)
        _delegate->splitViewDidResizeSubviews(this);
}

void SplitView::setSubviewLengths(const std::vector<double>& lengths)
{
    layOut(lengths);
}

void SplitView::animateSubviewLengths(const std::vector<double>& lengths, double duration)
{
    if (_animation) {
        // Stopping short of the end does not emit finished, so the old target lengths are not laid
        // out. The delete clears the QPointer.
        _animation->stop();
        delete _animation;
    }
    if (duration <= 0) {
        layOut(lengths);
        return;
    }
    // Read from the widgets as they stand, so a change that interrupts another starts from the
    // lengths reached so far.
    const std::vector<double> from = subviewLengths();
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(int(std::lround(duration * 1000)));
    connect(animation, &QVariantAnimation::valueChanged, this, [this, from, lengths](const QVariant& value) {
        const double t = value.toDouble();
        std::vector<double> now(lengths.size());
        // A straight blend: from 100 to 200, a quarter of the way gives 125. A view without a
        // starting length grows from 0.
        for (size_t i = 0; i < lengths.size(); ++i)
            now[i] = (i < from.size() ? from[i] : 0.0) * (1 - t) + lengths[i] * t;
        layOut(now);
    });
    // The frames end on the asked lengths exactly, whatever the last step's rounding.
    connect(animation, &QVariantAnimation::finished, this, [this, lengths] { layOut(lengths); });
    _animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool SplitView::isAnimating() const
{
    return _animation && _animation->state() == QAbstractAnimation::Running;
}

// Laying out the current lengths again leaves any change in size to the last view: 100 and 199 in
// 300 become 100 and 249 in 350. Views cut short by shrinking stay short when the space returns,
// as their earlier lengths are not kept.
void SplitView::adjustSubviews()
{
    std::vector<double> lengths;
    for (const QWidget* view : _subviews)
        lengths.push_back(lengthOf(view));
    layOut(lengths);
}

double SplitView::positionOfDivider(int dividerIndex) const
{
    if (dividerIndex < 0 || size_t(dividerIndex) + 1 >= _subviews.size())
        return 0;
    const QWidget* before = _subviews[size_t(dividerIndex)];
    // QRect's right and bottom are the last pixel inside, so a view covering 0 to 99 has its
    // divider at 100.
    return _vertical ? before->geometry().right() + 1 : before->geometry().bottom() + 1;
}

void SplitView::setPositionOfDivider(double position, int dividerIndex)
{
    if (dividerIndex < 0 || size_t(dividerIndex) + 1 >= _subviews.size())
        return;
    if (_delegate) {
        // The upper limit is applied second and wins if the delegate's two limits cross.
        position = std::max(position, _delegate->constrainMinCoordinate(this, position, dividerIndex));
        position = std::min(position, _delegate->constrainMaxCoordinate(this, position, dividerIndex));
    }
    std::vector<double> lengths;
    for (const QWidget* view : _subviews)
        lengths.push_back(lengthOf(view));
    const size_t i = size_t(dividerIndex);
    // The two neighbours share the span from start to end, and the other views keep their lengths.
    // With 100 and 199 around a divider of 1, the span is 0 to 300; moving the divider to 150
    // gives 150 and 149.
    const double start = i == 0 ? 0 : positionOfDivider(dividerIndex - 1) + dividerThickness();
    const double end = positionOfDivider(dividerIndex) + dividerThickness() + lengths[i + 1];
    // The inner max keeps the bounds in order when the span is narrower than the divider, since
    // std::clamp requires that.
    position = std::clamp(position, start, std::max(start, end - dividerThickness()));
    lengths[i] = position - start;
    lengths[i + 1] = end - position - dividerThickness();
    layOut(lengths);
}

QRectF SplitView::dividerRect(int dividerIndex) const
{
    if (dividerIndex < 0 || size_t(dividerIndex) + 1 >= _subviews.size())
        return {};
    const double at = positionOfDivider(dividerIndex);
    return _vertical ? QRectF(at, 0, dividerThickness(), height())
                     : QRectF(0, at, width(), dividerThickness());
}

void SplitView::drawDividerInRect(QPainter&, const QRectF&)
{
}

void SplitView::paintEvent(QPaintEvent*)
{
    if (dividerThickness() <= 0)
        return;
    QPainter painter(this);
    for (int i = 0; size_t(i) + 1 < _subviews.size(); ++i)
        drawDividerInRect(painter, dividerRect(i));
}

void SplitView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A delegate that sizes the views itself may not go through layOut, so it is told of the
    // resize here.
    if (_delegate && _delegate->resizeSubviewsWithOldSize(this, event->oldSize())) {
        _delegate->splitViewDidResizeSubviews(this);
        return;
    }
    adjustSubviews();
}

int SplitView::dividerAt(const QPointF& point) const
{
    for (int i = 0; size_t(i) + 1 < _subviews.size(); ++i) {
        const double divider = positionOfDivider(i);
        // A divider of 1 at 100 is hit from 97 to 104. Where two ranges overlap, the lower index
        // wins.
        if (along(point) >= divider - grabMargin && along(point) <= divider + dividerThickness() + grabMargin)
            return i;
    }
    return -1;
}

void SplitView::mousePressEvent(QMouseEvent* event)
{
    _draggedDivider = dividerAt(event->position());
    if (_draggedDivider < 0)
        QWidget::mousePressEvent(event);
}

void SplitView::mouseMoveEvent(QMouseEvent* event)
{
    if (_draggedDivider >= 0) {
        setPositionOfDivider(along(event->position()), _draggedDivider);
        return;
    }
    setCursor(showsDividerCursor() && dividerAt(event->position()) >= 0
            ? (_vertical ? Qt::SplitHCursor : Qt::SplitVCursor)
            : Qt::ArrowCursor);
}

void SplitView::mouseReleaseEvent(QMouseEvent* event)
{
    const int dragged = _draggedDivider;
    // Cleared before the hook runs, so the drag is already over for whatever the hook does.
    _draggedDivider = -1;
    if (dragged >= 0) {
        dividerDragDidEnd(dragged);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace platform

/*
 * Lets the user resize neighbouring panes by dragging strips laid over them, and paints the
 * background, the thin divider lines and the dimples. Mouse events reach the same three calls
 * (down, dragged, up) from the strips or from the view itself, already in the view's coordinates.
 * The first dragged call after a down picks the divider and its limits, and later calls reuse them
 * until the up. The strips take their place from the pane geometry, so they are laid out again
 * whenever a pane moves or resizes.
 */
#include "labelora/inspector/RBSplitView.h"

#include "labelora/inspector/HUDImages.h"
#include "platform/foundation/NotificationCenter.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

// RBSplitViewSizeButton posts these same two names, so an observer hears of its drags as well as
// of those made here.
const QString RBSplitView::willResizeSubviewsNotification = QStringLiteral("NSSplitViewWillResizeSubviewsNotification");
const QString RBSplitView::didResizeSubviewsNotification = QStringLiteral("NSSplitViewDidResizeSubviewsNotification");

namespace {

// A transparent strip over a pane's leading edge that shows the resize cursor
// and hands its mouse events to the split view.
class GrabStrip : public QWidget {
public:
    explicit GrabStrip(RBSplitView* splitView)
        : _splitView(splitView)
    {
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // mapTo needs the split view to be an ancestor of the strip, which resetCursorRects sees
        // to before it shows one.
        if (event->button() == Qt::LeftButton)
            _splitView->dividerMouseDown(mapTo(_splitView, event->position()));
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // The strip moves with its pane during the drag; positions in the split view's coordinates
        // are not disturbed by that.
        if (event->buttons() & Qt::LeftButton)
            _splitView->dividerMouseDragged(mapTo(_splitView, event->position()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            _splitView->dividerMouseUp();
    }

private:
    // Not owned: the same view becomes the strip's parent and deletes it.
    RBSplitView* _splitView;
};

// The right and bottom edges are outside: a strip from 200 to 208 holds 200 but not 208. An empty
// rectangle holds no point, so a disabled divider cannot be hit.
bool stripContains(const QRectF& strip, const QPointF& point)
{
    return point.x() >= strip.left() && point.x() < strip.right() && point.y() >= strip.top()
        && point.y() < strip.bottom();
}

} // namespace

RBSplitView::RBSplitView(bool vertical, QWidget* parent)
    : platform::SplitView(vertical, parent)
{
}

void RBSplitView::setUseArtificialDivider(bool use)
{
    _useArtificialDivider = use;
    _dimpleImage = hudImage(QStringLiteral("SplitViewDimple"));
    // The flag must be set before this call, which shows or hides the strips by it.
    resetCursorRects();
    update();
}

void RBSplitView::setDividerEnabledArray(const QList<int>& enabled)
{
    _dividerEnabledArray = enabled;
    resetCursorRects();
    update();
}

void RBSplitView::setViewMinWidth0(double minWidth0, double minWidth1, double minWidth2)
{
    _minWidth[0] = minWidth0;
    _minWidth[1] = minWidth1;
    _minWidth[2] = minWidth2;
}

void RBSplitView::setBackgroundColor(const QColor& color)
{
    _backgroundColor = color;
    update();
}

bool RBSplitView::isDividerEnabled(int index) const
{
    // Since an empty list enables every divider, switching them all off takes a list without a
    // valid index, such as one holding -1.
    return _dividerEnabledArray.isEmpty() || _dividerEnabledArray.contains(index);
}

QRectF RBSplitView::dividerRectAtIndex(int index) const
{
    // Divider i lies between panes i and i + 1, so the last pane has none: with three panes, index
    // 2 gives an empty rectangle.
    if (!isDividerEnabled(index) || size_t(index) + 1 >= subviews().size())
        return {};
    const QRectF F = subviews().at(size_t(index) + 1)->geometry();
    return isVertical() ? QRectF(F.x(), F.y(), 8, F.height()) : QRectF(F.x(), F.y(), F.width(), 8);
}

void RBSplitView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (_backgroundColor.isValid())
        painter.fillRect(rect(), _backgroundColor);
    // A divider of one point is a grey line.
    if (dividerThickness() == 1)
        for (int i = 0; size_t(i) + 1 < subviews().size(); ++i) {
            const double at = positionOfDivider(i);
            painter.fillRect(isVertical() ? QRectF(at, 0, 1, height()) : QRectF(0, at, width(), 1),
                QColor::fromRgbF(0.60784313725, 0.60784313725, 0.60784313725));
        }
    if (!_useArtificialDivider)
        return;
    // The dimple centred on each enabled strip, one point to the left.
    const QSizeF D = hudImageSize(_dimpleImage);
    for (int i = 0; size_t(i) + 1 < subviews().size(); ++i) {
        const QRectF S = dividerRectAtIndex(i);
        if (S.isEmpty())
            continue;
        // The y is the image's bottom edge. A strip at (200, 0) of 8 by 400 with a 6 by 20 dimple
        // gives x = 200 + 4 - 3 - 1 = 200 and y = 200 + 10 = 210, so the dimple covers 190 to 210.
        const QPointF lowerLeft(S.x() + S.width() / 2 - D.width() / 2 - 1, S.y() + S.height() / 2 + D.height() / 2);
        if (QRectF(lowerLeft.x(), lowerLeft.y() - D.height(), D.width(), D.height()).intersects(event->rect()))
            compositeHUDImage(painter, _dimpleImage, lowerLeft);
    }
}

// Strips are created as panes are added and then reused; when panes go, the surplus strips are
// hidden, not deleted.
void RBSplitView::resetCursorRects()
{
    // The sizes are unsigned, so subtracting 1 with no panes would wrap round to a huge count.
    const size_t dividers = subviews().empty() ? 0 : subviews().size() - 1;
    while (_grabStrips.size() < dividers) {
        // Parented after it is listed, so that it is not taken for a pane.
        auto* strip = new GrabStrip(this);
        _grabStrips.push_back(strip);
        strip->setParent(this);
    }
    for (size_t i = 0; i < _grabStrips.size(); ++i) {
        QWidget* strip = _grabStrips[i];
        const QRect S = i < dividers ? dividerRectAtIndex(int(i)).toRect().intersected(rect()) : QRect();
        if (!_useArtificialDivider || S.isEmpty()) {
            strip->hide();
            continue;
        }
        strip->setGeometry(S);
        strip->setCursor(isVertical() ? Qt::SizeHorCursor : Qt::SizeVerCursor);
        strip->show();
        // The strip overlaps the following pane, which would take the mouse if it lay on top.
        strip->raise();
    }
}

void RBSplitView::childEvent(QChildEvent* event)
{
    platform::SplitView::childEvent(event);
    QObject* child = event->child();
    // The strips must stay unfiltered: resetCursorRects sets their geometry, and a filtered move
    // or resize would call it again from within.
    if (event->added() && child->isWidgetType()
        && std::find(_grabStrips.begin(), _grabStrips.end(), child) == _grabStrips.end())
        child->installEventFilter(this);
}

bool RBSplitView::eventFilter(QObject* watched, QEvent* event)
{
    // A pane that moves or resizes takes its strip along.
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        resetCursorRects();
    return platform::SplitView::eventFilter(watched, event);
}

double RBSplitView::minimumOfPane(int pane, int dividerIndex) const
{
    // Set minimums count for dividers 0 and 1. With 150, 0 and 200, pane 0 keeps 150, pane 1 falls
    // back to 100, and pane 2 keeps 200 at divider 1 but 100 at divider 2.
    const double set = dividerIndex <= 1 && pane <= 2 ? _minWidth[pane] : 0;
    return set > 0 ? set : defaultMinimumWidth;
}

void RBSplitView::dividerMouseDown(const QPointF& point)
{
    // The divider is not looked up yet; this makes the next dragged call do it.
    _initializeMinMax = true;
    _initialMouseDownLocation = point;
    _hasMouseDownLocation = true;
}

void RBSplitView::dividerMouseDragged(const QPointF& point)
{
    const bool vertical = isVertical();
    double pos = vertical ? point.x() : point.y();
    if (_initializeMinMax) {
        // The first step measures from its own position, so it moves the divider only if the
        // limits below change that position.
        _prevLoc = pos;
        _initializeMinMax = false;
        _draggingDividerIndex = -1;
        // The press decides which divider is meant, as the pointer may have left the narrow strip
        // by the first move.
        const QPointF test = _hasMouseDownLocation ? _initialMouseDownLocation : point;
        for (int i = 0; size_t(i) + 1 < subviews().size(); ++i)
            if (stripContains(dividerRectAtIndex(i).intersected(QRectF(rect())), test)) {
                const QRect A = subviews().at(size_t(i))->geometry();
                const QRect B = subviews().at(size_t(i) + 1)->geometry();
                // The limits hold for the whole drag. With pane A starting at 0, pane B ending at
                // 500 and both minimums 100, the position stays within 100 and 400.
                _minLoc = (vertical ? A.x() : A.y()) + minimumOfPane(i, i);
                _maxLoc = (vertical ? B.x() + B.width() : B.y() + B.height()) - minimumOfPane(i + 1, i);
                _draggingDividerIndex = i;
                break;
            }
    }
    // A drag that began outside the strips is ignored until the next down or up.
    if (_draggingDividerIndex < 0)
        return;
    // The lower limit wins when the two cross.
    pos = std::max(std::min(pos, _maxLoc), _minLoc);
    // The clamped position is remembered, so overshoot is not added up: with a limit of 400, going
    // from 390 to 450 gives 10, and coming back to 420 gives 0. The divider moves again once the
    // pointer is below 400.
    const double delta = pos - _prevLoc;
    _prevLoc = pos;
    if (delta == 0)
        return;
    platform::NotificationCenter::defaultCenter().postNotification(willResizeSubviewsNotification, static_cast<platform::SplitView*>(this));
    std::vector<double> lengths;
    for (const QWidget* view : subviews())
        lengths.push_back(vertical ? view->width() : view->height());
    // What one pane gains its neighbour loses, so the total and the other panes' lengths stay as
    // they were.
    lengths[size_t(_draggingDividerIndex)] += delta;
    lengths[size_t(_draggingDividerIndex) + 1] -= delta;
    setSubviewLengths(lengths);
    platform::NotificationCenter::defaultCenter().postNotification(didResizeSubviewsNotification, static_cast<platform::SplitView*>(this));
    // Repaints at once instead of waiting for the event loop, so the window keeps up with the
    // pointer.
    window()->repaint();
}

void RBSplitView::dividerMouseUp()
{
    _initializeMinMax = true;
    _hasMouseDownLocation = false;
    _draggingDividerIndex = -1;
    resetCursorRects();
}

void RBSplitView::mousePressEvent(QMouseEvent* event)
{
    // Without the drawn divider the base class does the dragging; with it, the base class must not
    // see the event, or two drags could run side by side.
    if (!_useArtificialDivider)
        return platform::SplitView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        dividerMouseDown(event->position());
}

void RBSplitView::mouseMoveEvent(QMouseEvent* event)
{
    if (!_useArtificialDivider)
        return platform::SplitView::mouseMoveEvent(event);
    if (event->buttons() & Qt::LeftButton)
        dividerMouseDragged(event->position());
}

void RBSplitView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!_useArtificialDivider)
        return platform::SplitView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        dividerMouseUp();
}

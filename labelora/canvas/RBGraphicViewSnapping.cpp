/*
 * Rounds points to the grid, aligns a dragged selection with other graphics and page rectangles,
 * and draws the grid and the guide lines that show an alignment. A drag step enters at
 * checkDynamicGuidesAtPoint, which clears the old guides and passes the point through checkPoint
 * for one candidate after another; a match moves the point and adds a line to one of two guide
 * lists. drawDynamicGuides paints those lists until resetDynamicGuides empties them, called
 * directly or by the delayed request. Both lists and the request belong to the view, so the steps
 * of a drag share them.
 */
#include "labelora/canvas/RBGraphicView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Within this distance of the current match a further alignment also snaps.
constexpr double kGuideTolerance = 0.15;

// Compares by identity, so a copy with equal contents does not count as the same graphic.
bool sameGraphic(const QList<RBGraphicRef>& graphics, const RBGraphic* graphic)
{
    return std::any_of(
        graphics.begin(), graphics.end(), [graphic](const RBGraphicRef& g) { return g.get() == graphic; });
}

} // namespace

// Grid rounding.

double RBGraphicView::gridSpacing() const
{
    // Read on every use so that the drawn and the snapped grid follow a change at once.
    return platform::UserDefaults::standardUserDefaults().doubleForKey(QStringLiteral("Grid Spacing"));
}

double RBGraphicView::snapSpacing() const
{
    // With snapping off the step is one unit, so points still land on whole units counted from the
    // origin.
    if (!_snapsToGrid)
        return 1.0;
    const double spacing = gridSpacing();
    // roundToGrid divides by this result, so a zero, negative, infinite or NaN setting falls back
    // to 1.
    return spacing > 0 && std::isfinite(spacing) ? spacing : 1.0;
}

double RBGraphicView::roundToGrid(double value, double origin) const
{
    const double g = snapSpacing();
    // Rounds the distance from the origin to whole steps, halves upwards: with origin 5 and step
    // 10, 17 gives floor(0.5 + 1.2) = 1 and so 15, while 20 gives floor(0.5 + 1.5) = 2 and so 25.
    return origin + std::floor(0.5 + (value - origin) / g) * g;
}

QPointF RBGraphicView::snapPointToGrid(const QPointF& point) const
{
    const QPointF origin = _visiblePageRect.topLeft();
    return QPointF(roundToGrid(point.x(), origin.x()), roundToGrid(point.y(), origin.y()));
}

QRectF RBGraphicView::snapRectToGrid(const QRectF& rect) const
{
    // Only the top left corner snaps; the size is kept, so the right and bottom edges may lie
    // between grid lines.
    return QRectF(snapPointToGrid(rect.topLeft()), rect.size());
}

// Dynamic guides.

bool RBGraphicView::drawsDynamicGuides()
{
    return platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Draw Dynamic Guides"));
}

QPointF RBGraphicView::checkDynamicGuidesAtPoint(const QPointF& point, const QPointF& selOriginOffset,
    const QSizeF& draggedImageSize, double sensitivity, const QList<RBGraphicRef>& ignoreGraphics)
{
    if (!drawsDynamicGuides())
        return point;
    // The lines of the previous step must go first, or they would stay beside the new matches.
    resetDynamicGuides();
    bool foundH = false;
    bool foundV = false;
    double hDistance = 0;
    double vDistance = 0;
    const double zoom = zoomFactor();
    // Dividing by the zoom brings the image size to the scale of the graphics' bounds: 200 wide at
    // zoom 2 counts as 100.
    const QSizeF size(draggedImageSize.width() / zoom, draggedImageSize.height() / zoom);

    QPointF p = point;
    RBDocument* doc = document();
    if (const RBPage* page = graphics()) {
        for (qint64 layerIndex = 0; layerIndex < page->size(); ++layerIndex) {
            if (!doc || !doc->layerAtIndexIsVisible(layerIndex))
                continue;
            // Copied: the layer list must not change under the loop.
            const RBLayer layer = (*page)[layerIndex];
            for (const RBGraphicRef& graphic : layer) {
                if (!graphic || sameGraphic(ignoreGraphics, graphic.get()))
                    continue;
                // The moved point and the match state go into the next call, so a later graphic is
                // measured from where an earlier one put the selection.
                p = checkPoint(p, selOriginOffset, size, sensitivity, graphic->bounds(), foundH, hDistance,
                    foundV, vDistance);
            }
        }
    }
    // Page rectangles are tried only while a direction has no match. The call still checks both
    // directions, so a matched one may be refined here under the tighter rule for later matches.
    if (!foundH || !foundV) {
        for (qint64 subpage = 0; subpage < _numSubpages; ++subpage)
            p = checkPoint(p, selOriginOffset, size, sensitivity, pageRectForSubpageNum(subpage), foundH,
                hDistance, foundV, vDistance);
    }
    return p;
}

QPointF RBGraphicView::checkPoint(const QPointF& point, const QPointF& selOriginOffset,
    const QSizeF& selectionSize, double sensitivity, const QRectF& candidate, bool& foundHMatch,
    double& hDistance, bool& foundVMatch, double& vDistance)
{
    double px = point.x();
    double py = point.y();
    const double ox = selOriginOffset.x();
    const double oy = selOriginOffset.y();
    const double sw = selectionSize.width();
    const double sh = selectionSize.height();
    const double bx = candidate.x();
    const double by = candidate.y();
    const double bw = candidate.width();
    const double bh = candidate.height();

    // The first pair of a direction accepts a tie with the current distance up to the
    // tolerance itself; the others only below it.
    auto accepts = [sensitivity](bool found, double e, double current, bool inclusive) {
        // The first match of a direction may be up to the sensitivity away; after that a candidate
        // has to compare with the distance already stored.
        if (!found)
            return e <= sensitivity;
        return inclusive ? e - current <= kGuideTolerance : e - current < kGuideTolerance;
    };
    // A horizontal guide spans the selection and the candidate; x snapping comes later.
    const double left = px - ox;
    auto horizontalGuide = [&](double y) {
        const double x0 = std::trunc(std::min(bx, left));
        addHorizontalDynamicGuide(QRectF(x0, y, std::trunc(std::max(left + sw, bx + bw)) - x0, 1));
    };

    struct Pair {
        double target; // where the selection's edge or centre goes
        double offset; // from the selection's top (or left) to that edge or centre
        bool inclusive;
    };
    // Top, centre and bottom of the selection are compared with the same place on the candidate,
    // never top with bottom.
    const Pair yPairs[] = { { by, 0, true }, { by + bh / 2, sh / 2, false }, { by + bh, sh, false } };
    for (const Pair& pair : yPairs) {
        // Computed again for each pair because a match has moved py. With equal heights of 20,
        // tops at 98 and 100 and a sensitivity of 5, the first pair matches at distance 2 and
        // moves the selection; centre and bottom then have distance 0 and add their guides as
        // well.
        const double top = py - oy;
        const double e = std::abs(pair.target - (top + pair.offset));
        if (accepts(foundHMatch, e, hDistance, pair.inclusive)) {
            // Undoes both offsets, since the caller works with the dragged point and not with the
            // selection's corner.
            py = pair.target - pair.offset + oy;
            horizontalGuide(pair.target);
            foundHMatch = true;
            hDistance = e;
        }
    }

    // Read after the y loop, so vertical guides start from the snapped top edge.
    const double top = py - oy;
    auto verticalGuide = [&](double x) {
        const double y0 = std::trunc(std::min(by, top));
        addVerticalDynamicGuide(QRectF(x, y0, 1, std::trunc(std::max(top + sh, by + bh)) - y0));
    };
    const Pair xPairs[] = { { bx, 0, false }, { bx + bw / 2, sw / 2, false }, { bx + bw, sw, false } };
    for (const Pair& pair : xPairs) {
        const double l = px - ox;
        const double e = std::abs(pair.target - (l + pair.offset));
        if (accepts(foundVMatch, e, vDistance, pair.inclusive)) {
            px = pair.target - pair.offset + ox;
            verticalGuide(pair.target);
            foundVMatch = true;
            vDistance = e;
        }
    }
    return QPointF(px, py);
}

void RBGraphicView::addHorizontalDynamicGuide(const QRectF& guide)
{
    addDynamicGuide(guide, _horizontalDynamicGuides, true);
}

void RBGraphicView::addVerticalDynamicGuide(const QRectF& guide)
{
    addDynamicGuide(guide, _verticalDynamicGuides, false);
}

void RBGraphicView::addDynamicGuide(const QRectF& guide, QList<QRectF>& guides, bool horizontal)
{
    if (!drawsDynamicGuides())
        return;
    QRectF shown = guide;
    // Lines count as the same only when their coordinates are exactly equal; a tiny difference
    // gives a second guide.
    const auto sameLine = std::find_if(guides.begin(), guides.end(),
        [&](const QRectF& g) { return horizontal ? g.y() == guide.y() : g.x() == guide.x(); });
    if (sameLine != guides.end()) {
        if (horizontal) {
            // The existing guide grows to cover both spans: 10 to 60 joined with 40 to 120 becomes
            // 10 to 120, so each position keeps a single line.
            const double start = std::min(sameLine->left(), guide.left());
            const double end = std::max(sameLine->right(), guide.right());
            shown = QRectF(start, guide.y(), end - start, sameLine->height());
        } else {
            const double start = std::min(sameLine->top(), guide.top());
            const double end = std::max(sameLine->bottom(), guide.bottom());
            shown = QRectF(guide.x(), start, sameLine->width(), end - start);
        }
        *sameLine = shown;
    } else {
        guides.append(shown);
    }
    redisplayGuideArea(shown);
}

void RBGraphicView::redisplayGuideArea(const QRectF& area)
{
    // The extra pixel on each side covers the edges of the line after conversion to widget
    // coordinates.
    update(widgetRectFromCanvas(area).adjusted(-1, -1, 1, 1));
    invalidateGraphics(graphicsIntersectingRect(area, false));
}

void RBGraphicView::resetDynamicGuides()
{
    if (!drawsDynamicGuides())
        return;
    // A hide request still waiting from an earlier step would otherwise wipe the guides that are
    // about to be added.
    platform::RunLoop::mainRunLoop().cancelPreviousPerformRequests(&_hideGuidesRequest);
    // The list is emptied before the areas are redrawn, so a repaint no longer finds the old
    // guides. The areas are one unit larger on both sides of the line.
    const QList<QRectF> horizontal = std::exchange(_horizontalDynamicGuides, {});
    for (const QRectF& g : horizontal)
        redisplayGuideArea(QRectF(g.x(), g.y() - 1, g.width(), 3));
    const QList<QRectF> vertical = std::exchange(_verticalDynamicGuides, {});
    for (const QRectF& g : vertical)
        redisplayGuideArea(QRectF(g.x() - 1, g.y(), 3, g.height()));
}

void RBGraphicView::scheduleHideDynamicGuides()
{
    platform::RunLoop& loop = platform::RunLoop::mainRunLoop();
    // Cancelling first restarts the delay, so that the guides vanish one lifetime after the latest
    // call. The address of the member identifies the request.
    loop.cancelPreviousPerformRequests(&_hideGuidesRequest);
    loop.performAfterDelay(
        &_hideGuidesRequest, [this] { resetDynamicGuides(); }, dynamicGuidesLifetime);
}

bool RBGraphicView::hideDynamicGuidesPending() const
{
    return platform::RunLoop::mainRunLoop().hasPendingRequests(&_hideGuidesRequest);
}

RBGraphicView::PerformRequest::~PerformRequest()
{
    // The pending callback holds a bare pointer to the view; cancelling it when this member is
    // destroyed keeps it from running on a view that is gone.
    platform::RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
}

void RBGraphicView::drawDynamicGuides(QPainter& painter) const
{
    if (_horizontalDynamicGuides.isEmpty() && _verticalDynamicGuides.isEmpty())
        return;
    painter.save();
    QPen pen(QColor(0, 122, 255));
    // Width 0 is Qt's cosmetic pen, one pixel wide at any zoom.
    pen.setWidthF(0);
    painter.setPen(pen);
    // A guide rectangle is one unit thick, and the line runs through its middle, hence the added
    // 0.5.
    for (const QRectF& g : _horizontalDynamicGuides)
        painter.drawLine(QPointF(g.x(), g.y() + 0.5), QPointF(g.x() + g.width(), g.y() + 0.5));
    for (const QRectF& g : _verticalDynamicGuides)
        painter.drawLine(QPointF(g.x() + 0.5, g.y()), QPointF(g.x() + 0.5, g.y() + g.height()));
    painter.restore();
}

// Grid and view switches.

void RBGraphicView::setShowsGrid(int where)
{
    // The two flags exclude each other; a value other than 1 or 2 hides the grid.
    _showsGridAbove = where == 1;
    _showsGridBelow = where == 2;
    update();
}

void RBGraphicView::setGridColor(const QColor& color)
{
    if (color == _gridColor)
        return;
    _gridColor = color;
    update();
}

qint64 RBGraphicView::guideSpacing() const
{
    return platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("Grid Guide Spacing"));
}

void RBGraphicView::trimToPageAction()
{
    // The new state is stored at once and the whole view repainted; postalGuidelinesAction works
    // the same way.
    _trimToPage = !_trimToPage;
    platform::UserDefaults::standardUserDefaults().setBool(_trimToPage, QStringLiteral("Trim To Page"));
    update();
}

void RBGraphicView::postalGuidelinesAction()
{
    _drawPostalGuidelines = !_drawPostalGuidelines;
    platform::UserDefaults::standardUserDefaults().setBool(
        _drawPostalGuidelines, QStringLiteral("DrawPostalGuidelines"));
    update();
}

namespace {

// Above this many lines per axis a grid would only blacken the page.
constexpr double kMaxGridLines = 10000;

void addGridLines(
    QPainterPath& path, double spacing, const QPointF& origin, double offset, const QRectF& rect)
{
    // Written as a negated comparison so that NaN is turned away too.
    if (!(spacing > 0) || !std::isfinite(spacing) || rect.isEmpty())
        return;
    // Finds the first and last line inside the rectangle by index. With origin 5, spacing 10 and a
    // rectangle from 12 to 40, the indices run from 1 to 3 and the lines fall at 15, 25 and 35.
    const double firstI = std::ceil((rect.left() - origin.x()) / spacing);
    const double lastI = std::floor((rect.right() - origin.x()) / spacing);
    const double firstJ = std::ceil((rect.top() - origin.y()) / spacing);
    const double lastJ = std::floor((rect.bottom() - origin.y()) / spacing);
    // The count is checked before the path is built, and the indices stay doubles, so a tiny
    // spacing cannot overflow an integer.
    if (!(lastI - firstI < kMaxGridLines) || !(lastJ - firstJ < kMaxGridLines))
        return;
    for (double i = firstI; i <= lastI; ++i) {
        const double x = origin.x() + i * spacing + offset;
        path.moveTo(x, rect.top() + offset);
        path.lineTo(x, rect.bottom() + offset);
    }
    for (double j = firstJ; j <= lastJ; ++j) {
        const double y = origin.y() + j * spacing + offset;
        path.moveTo(rect.left() + offset, y);
        path.lineTo(rect.right() + offset, y);
    }
}

void strokeHairlines(QPainter& painter, const QPainterPath& path, const QColor& color)
{
    QPen pen(color);
    pen.setWidthF(0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace

void RBGraphicView::drawGridLines(QPainter& painter, qint64 majorInterval, const QColor& color,
    double spacing, const QPointF& origin, double zoom, const QRectF& rect)
{
    // At 100 % the lines fall on pixel centres.
    const double offset = zoom == 1.0 ? 0.5 : 0.0;
    painter.save();
    QPainterPath minor;
    addGridLines(minor, spacing, origin, offset, rect);
    QColor minorColor = color;
    minorColor.setAlphaF(0.5f);
    strokeHairlines(painter, minor, minorColor);
    if (majorInterval > 0) {
        QPainterPath major;
        // Major lines share the origin of the minor ones and so cover every n-th of them in full
        // colour: spacing 10 with interval 5 gives one every 50. An interval of zero or less
        // leaves them out.
        addGridLines(major, double(majorInterval) * spacing, origin, offset, rect);
        strokeHairlines(painter, major, color);
    }
    painter.restore();
}

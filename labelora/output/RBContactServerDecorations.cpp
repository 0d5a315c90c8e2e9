// The merge data of a document window: the decorations of a page (label
// shapes cut out of the sheet, fold lines and guides, the rounded or round
// edge of a single label) and the outline of all labels that printing clips to.
#include "labelora/output/RBContactServer.h"

#include "labelora/model/RBDocument.h"
#include "labelora/model/RBValueForms.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsStateGuard.h"
#include "platform/graphics/Shadow.h"

#include <QFontDatabase>
#include <QPainter>

#include <cmath>

using platform::BezierPath;

namespace {

// Points per millimetre, 72 / 25.4. Label entries are given in millimetres, so a disc of 120
// becomes about 340.16 points.
constexpr double millimetre = 2.83464567;

// The shapes a label outline can take. The kind also selects the guides and, in drawOverlay,
// whether the outline has to be reversed.
enum class LabelKind { Disc, SlimCaseInsert, TrayInside, TrayOutside, Rectangle };

// Sorts a type name into its shape. A name not listed here, or an empty one, is a plain rectangle;
// booklets and covers fall there too and differ only in the guides that guidesOfEntry finds by
// name.
LabelKind kindOfEntry(const QString& type)
{
    static const QStringList discs { "CDDisc", "CDCore", "CDMini", "PappaVinylCD", "PappaSuperCD" };
    if (discs.contains(type))
        return LabelKind::Disc;
    if (type == QLatin1String("CDSlimCaseInsert"))
        return LabelKind::SlimCaseInsert;
    if (type == QLatin1String("SuperJewelBoxCDTrayInsertInside")
        || type == QLatin1String("SuperJewelBoxDVDTrayInsertInside"))
        return LabelKind::TrayInside;
    if (type == QLatin1String("SuperJewelBoxCDTrayInsertOutside")
        || type == QLatin1String("SuperJewelBoxDVDTrayInsertOutside"))
        return LabelKind::TrayOutside;
    return LabelKind::Rectangle;
}

double number(const QVariantMap& map, const char* key)
{
    const double value = rbvalues::floatValue(map.value(QLatin1String(key)));
    // A NaN or infinite value counts as 0, so it cannot spread through the geometry. Callers also
    // read 0 as "not given", for example for a hole or a corner radius.
    return std::isfinite(value) ? value : 0;
}

// Entry coordinates (u along the width, v along the height, points) to view coordinates.
platform::AffineTransform placement(const QVariantMap& entry, const QRectF& bounds, bool rotated)
{
    const double x = millimetre * number(entry, "x");
    const double y = millimetre * number(entry, "y");
    // The six numbers map (u, v) to (a u + c v + tx, b u + d v + ty). Unrotated, this only shifts.
    // Rotated, with a view 800 high at the origin and x at 10 mm, the entry's origin lies at y 800
    // - 28.35 = 771.65, and growing u moves up from there.
    platform::AffineTransform::Matrix m {};
    if (!rotated) {
        m = { 1, 0, 0, 1, bounds.x() + x, bounds.y() + y };
    } else {
        // u runs upward from the bottom edge, v to the right.
        m = { 0, -1, 1, 0, bounds.x() + y, bounds.y() + bounds.height() - x };
    }
    return platform::AffineTransform(m);
}

BezierPath polygon(const QList<QPointF>& points)
{
    // The order of the points sets the direction in which the path runs. That matters later, when
    // outlines are cut out of the sheet under the non-zero rule.
    BezierPath path;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i == 0)
            path.moveToPoint(points[i]);
        else
            path.lineToPoint(points[i]);
    }
    path.closePath();
    return path;
}

// Sixteen corners in points, running clockwise on the flipped view. The left corners are notched
// by 62.4 x 42.44; the right ones step in twice, by 17.01 x 28.35 and 36.73 x 11.34. The notches
// have fixed sizes and only the distances between them follow w and h.
QList<QPointF> trayInsidePoints(double w, double h)
{
    return { { 0, 42.44 }, { 62.4, 42.44 }, { 62.4, 0 }, { w - 36.73, 0 }, { w - 36.73, 11.34 },
        { w - 17.01, 11.34 }, { w - 17.01, 28.35 }, { w, 28.35 }, { w, h - 28.35 }, { w - 17.01, h - 28.35 },
        { w - 17.01, h - 11.34 }, { w - 36.73, h - 11.34 }, { w - 36.73, h }, { 62.4, h },
        { 62.4, h - 42.44 }, { 0, h - 42.44 } };
}

// The entry's shape in entry coordinates; for a disc also its hole.
struct EntryShape {
    LabelKind kind = LabelKind::Rectangle;
    BezierPath outline;
    // Set only for a disc with an inner diameter above 0; the drawing code tests it before use.
    std::optional<BezierPath> hole;
};

// Builds the outline at the origin in points; placement then moves or turns it into the view.
// Width and height are read for every kind, though a disc uses its diameters where it has them.
EntryShape shapeOfEntry(const QVariantMap& entry)
{
    EntryShape shape;
    shape.kind = kindOfEntry(entry.value(QStringLiteral("labelType")).toString());
    const double w = millimetre * number(entry, "width");
    const double h = millimetre * number(entry, "height");
    switch (shape.kind) {
    case LabelKind::Disc: {
        // Without an outer diameter the larger side of the entry is taken, so the shape is always
        // a true circle, even if width and height differ slightly.
        const double outer = entry.contains(QStringLiteral("outerDiameter"))
            ? number(entry, "outerDiameter")
            : std::max(number(entry, "width"), number(entry, "height"));
        const double D = millimetre * outer;
        const double d = millimetre * number(entry, "innerDiameter");
        shape.outline = BezierPath::bezierPathWithOvalInRect(QRectF(0, 0, D, D));
        // The hole shares the disc's centre: with D 340 and d 43 it starts 148.5 in from the left
        // and the top.
        if (d > 0)
            shape.hole = BezierPath::bezierPathWithOvalInRect(QRectF((D - d) / 2, (D - d) / 2, d, d));
        break;
    }
    case LabelKind::SlimCaseInsert:
        // The insets are fractions of the width even where they are vertical, so the cut corners
        // keep their proportions whatever the height. At a width of 340, the factor 0.01334834835
        // gives a step of about 4.54 points.
        shape.outline = polygon({ { w, 0 }, { w, h }, { 0.21691066061 * w, h },
            { 0.20260885881 * w, h - 0.01334834835 * w }, { 0.06078265764 * w, h - 0.01334834835 * w },
            { 0, h - 0.0286036036 * w }, { 0, 0.0286036036 * w }, { 0.06078265764 * w, 0.01334834835 * w },
            { 0.20260885881 * w, 0.01334834835 * w }, { 0.21691066061 * w, 0 } });
        break;
    case LabelKind::TrayInside:
        shape.outline = polygon(trayInsidePoints(w, h));
        break;
    case LabelKind::TrayOutside: {
        QList<QPointF> points = trayInsidePoints(w, h);
        // Mirrors the inside tray: at a width of 400, the notch at 62.4 moves to 337.6. Mirroring
        // also turns the direction of the path around, and drawOverlay relies on that.
        for (QPointF& point : points)
            point.setX(w - point.x());
        shape.outline = polygon(points);
        break;
    }
    case LabelKind::Rectangle:
        // The presence of the key decides, not its value; a radius of 0 still goes through the
        // rounded path.
        if (entry.contains(QStringLiteral("cornerRadius")))
            shape.outline = RBContactServer::roundedRectWithRect(
                QRectF(0, 0, w, h), millimetre * number(entry, "cornerRadius"));
        else
            shape.outline = BezierPath::bezierPathWithRect(QRectF(0, 0, w, h));
        break;
    }
    return shape;
}

// The fold lines and guides of an entry, shown on screen, in entry
// coordinates (u across the width, v along the height); a disc's guide
// circles are made by the caller.
QList<QLineF> guidesOfEntry(const QString& type, double w, double h, double zoom, bool rotated)
{
    // across draws a line at a fixed u over the full height, along one at a fixed v over the full
    // width. spine draws two of the latter at equal distances from the middle: with h 400 and
    // 21.2184 they lie at 178.78 and 221.22.
    const auto across = [&](double u) { return QLineF(u, 0, u, h); };
    const auto along = [&](double v) { return QLineF(0, v, w, v); };
    const auto spine = [&](double half) {
        return QList<QLineF> { along(h / 2 - half), along(h / 2 + half) };
    };
    if (type == QLatin1String("CDTrayInsert")) {
        // At 100 % the fold lines sit half a point further right (rotated: down).
        const double nudge = zoom == 1 ? (rotated ? -0.5 : 0.5) : 0;
        // The folds lie 18 points inside both ends: at a width of 428 they are at 18 and 410, or
        // 18.5 and 410.5 at full size. When rotated, u runs upward, so the negative nudge is the
        // one that moves down.
        return { across(18 + nudge), across(w - 18 + nudge) };
    }
    if (type == QLatin1String("CDBooklet") || type == QLatin1String("DVDBooklet")
        || type == QLatin1String("SuperJewelBoxDVDBooklet"))
        return { along(h / 2) };
    if (type == QLatin1String("DVDCover"))
        return spine(21.2184);
    if (type == QLatin1String("DVDSlimCover"))
        return spine(8.4564);
    if (type == QLatin1String("VHSWrap"))
        return spine(39.6);
    if (type == QLatin1String("PappaPartialMedium") || type == QLatin1String("PappaFullLong"))
        return spine(9.9576);
    // These positions are fixed and ignore the height. The first two are 19.9152 apart, the same
    // spine width as the pair of 9.9576 above.
    if (type == QLatin1String("PappaPartialLong"))
        return { along(396.6624), along(416.5776), along(812.016) };
    // Types not matched by name fall back to their shape. Discs and plain rectangles get no lines
    // here.
    switch (kindOfEntry(type)) {
    case LabelKind::SlimCaseInsert:
        return { QLineF(25.5, 5.6, 25.5, h - 5.6), QLineF(33.9, 5.6, 33.9, h - 5.6) };
    case LabelKind::TrayInside:
    case LabelKind::TrayOutside: {
        // The lines stop where the notches begin, so they stay inside the outline. They use the
        // same measures as trayInsidePoints, and the two must change together.
        QList<QLineF> lines { QLineF(17.01, 42.44, 17.01, h - 42.44),
            QLineF(w - 17.01, 28.35, w - 17.01, h - 28.35), QLineF(62.4, 11.34, w - 36.73, 11.34),
            QLineF(62.4, h - 11.34, w - 36.73, h - 11.34) };
        if (kindOfEntry(type) == LabelKind::TrayOutside) {
            // The same mirroring as for the outline, so the folds stay on the matching side.
            for (QLineF& line : lines)
                line = QLineF(w - line.x1(), line.y1(), w - line.x2(), line.y2());
        }
        return lines;
    }
    default:
        return {};
    }
}

// Draws the dashed guides of one label over the page; drawOverlay calls it on screen only. Discs
// are handled first and return, as they have circles instead of fold lines.
void strokeGuides(QPainter& painter, const QVariantMap& entry, const EntryShape& shape,
    const platform::AffineTransform& place, double zoom, bool rotated)
{
    if (shape.kind == LabelKind::Disc) {
        // The circles are given in view coordinates: one around the hole, one inside the rim.
        const QRectF disc = place.transformBezierPath(shape.outline).bounds();
        BezierPath circles;
        if (shape.hole) {
            const QRectF hole = place.transformBezierPath(*shape.hole).bounds();
            // Grows the box by 5.5 to the left and top but 5 to the right and bottom: a hole from
            // 100 to 143 gets a circle from 94.5 to 148.
            circles.appendBezierPathWithOvalInRect(
                QRectF(hole.x() - 5.5, hole.y() - 5.5, hole.width() + 10.5, hole.height() + 10.5));
        }
        circles.appendBezierPathWithOvalInRect(disc.adjusted(7.5, 7.5, -7.5, -7.5));
        circles.setLineWidth(0);
        circles.setLineDash({ 3, 3 }, 0);
        circles.stroke(painter, QColor::fromRgbF(0.75, 0.75, 1.0, 1.0));
        return;
    }
    const double w = millimetre * number(entry, "width");
    const double h = millimetre * number(entry, "height");
    const QList<QLineF> lines
        = guidesOfEntry(entry.value(QStringLiteral("labelType")).toString(), w, h, zoom, rotated);
    if (lines.isEmpty())
        return;
    BezierPath guides;
    for (const QLineF& line : lines) {
        guides.moveToPoint(line.p1());
        guides.lineToPoint(line.p2());
    }
    // The lines are collected in entry coordinates and placed as one path, so a rotated sheet
    // needs no guide code of its own. Width and dashes are set on the placed copy, which is the
    // one stroked.
    BezierPath placed = place.transformBezierPath(guides);
    placed.setLineWidth(0);
    placed.setLineDash({ 3, 3 }, 0);
    placed.stroke(painter, QColor::fromRgbF(0.5, 0.5, 0.5, 1.0));
}

QRectF grownBy(const QRectF& rect, double amount)
{
    return rect.adjusted(-amount, -amount, amount, amount);
}

} // namespace

// Runs clockwise on the flipped view, starting on the left edge below the top corner. With y
// downwards, 180 is left and 270 is top, so each arc joins the straight edge that follows. The
// radius is used as given; it must not exceed half the shorter side, or the corners overlap.
BezierPath RBContactServer::roundedRectWithRect(const QRectF& rect, double radius)
{
    BezierPath path;
    const double r = radius;
    path.moveToPoint(QPointF(rect.left(), rect.top() + r));
    path.appendBezierPathWithArcWithCenter(QPointF(rect.left() + r, rect.top() + r), r, 180, 270);
    path.lineToPoint(QPointF(rect.right() - r, rect.top()));
    path.appendBezierPathWithArcWithCenter(QPointF(rect.right() - r, rect.top() + r), r, 270, 360);
    path.lineToPoint(QPointF(rect.right(), rect.bottom() - r));
    path.appendBezierPathWithArcWithCenter(QPointF(rect.right() - r, rect.bottom() - r), r, 0, 90);
    path.lineToPoint(QPointF(rect.left() + r, rect.bottom()));
    path.appendBezierPathWithArcWithCenter(QPointF(rect.left() + r, rect.bottom() - r), r, 90, 180);
    path.closePath();
    path.setLineWidth(0);
    return path;
}

// Joins the placed outlines of a sheet into one path. No document, no layout or no "labels" key
// gives no path; an empty list of labels gives an empty path, which is a different answer.
std::optional<BezierPath> RBContactServer::discLabelsPathForViewBounds(const QRectF& viewBounds) const
{
    const RBDocument* document = rbDocument();
    if (!document || document->dimensionInfo().isEmpty())
        return std::nullopt;
    const QVariantMap& layout = document->dimensionInfo();
    if (!layout.contains(QStringLiteral("labels")))
        return std::nullopt;
    const double zoom = zoomFactor() > 0 ? zoomFactor() : 1;
    // Half a screen pixel at the current zoom, 0.25 points at zoom 2. A zoom of 0 or less counts
    // as 1, which keeps the division valid.
    const QRectF bounds = grownBy(viewBounds, 0.5 / zoom);
    const bool rotated = layout.value(QStringLiteral("rotateLabels")).toString() == QLatin1String("YES");
    BezierPath path;
    for (const QVariant& value : layout.value(QStringLiteral("labels")).toList()) {
        const QVariantMap entry = value.toMap();
        const EntryShape shape = shapeOfEntry(entry);
        const platform::AffineTransform place = placement(entry, bounds, rotated);
        path.appendBezierPath(place.transformBezierPath(shape.outline));
        // The hole runs against the disc, so that under the non-zero rule it stays open in the
        // joined path.
        if (shape.hole)
            path.appendBezierPath(place.transformBezierPath(shape.hole->bezierPathByReversingPath()));
    }
    return path;
}

void RBContactServer::drawUnderlay(const QRectF& clip, const QRectF& viewBounds) const
{
    RBDocument* document = rbDocument();
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    if (!document || !context)
        return;
    const std::optional<BezierPath> path = discLabelsPathForViewBounds(viewBounds);
    if (!path)
        return;
    const platform::GraphicsStateGuard guard(context);
    context->clipToRect(clip);
    // The labels take the page colour, or white when the document draws none or has none set.
    const QColor fill = document->drawBackgroundColor() && document->backgroundColor()
        ? document->backgroundColor()->toQColor()
        : QColor(Qt::white);
    // Close to a quarter turn: the cosine is almost 0 and the sine almost 1, so the shadow offset
    // comes out as about (0, -2).
    const double a = 1.570795;
    {
        // The inner guard limits the shadow to the first fill. The second fill then goes over the
        // labels without it, so the shadow of one label does not remain on its neighbour.
        const platform::GraphicsStateGuard shadowed(context);
        context->setShadow(platform::Shadow(QSizeF(-2 * std::cos(a), -2 * std::sin(a)), 4, Qt::black));
        path->fill(*context->painter(), fill);
    }
    path->fill(*context->painter(), fill);
}

// Has two separate branches: a sheet with several labels, which returns at its end, and a single
// label, which is decorated on screen only.
void RBContactServer::drawOverlay(const QRectF& clip, const QRectF& viewBounds, bool printing) const
{
    RBDocument* document = rbDocument();
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    if (!document || !context || document->dimensionInfo().isEmpty())
        return;
    const QVariantMap& layout = document->dimensionInfo();
    const platform::GraphicsStateGuard guard(context);
    context->clipToRect(clip);
    QPainter& painter = *context->painter();
    if (layout.contains(QStringLiteral("labels"))) {
        const bool rotated = layout.value(QStringLiteral("rotateLabels")).toString() == QLatin1String("YES");
        const bool outlines = platform::UserDefaults::standardUserDefaults().boolForKey(
            QStringLiteral("Draw Label Outlines"));
        // Starts as the whole view; each label is then cut out of it, so the fill at the end
        // shades just the space between and around the labels.
        BezierPath sheet = BezierPath::bezierPathWithRect(viewBounds);
        for (const QVariant& value : layout.value(QStringLiteral("labels")).toList()) {
            const QVariantMap entry = value.toMap();
            const EntryShape shape = shapeOfEntry(entry);
            const platform::AffineTransform place = placement(entry, viewBounds, rotated);
            // An outside tray already runs the opposite way because it was mirrored. Reversing it
            // as well would make it run with the sheet, and the label would be shaded instead of
            // cut out.
            const BezierPath outline = place.transformBezierPath(shape.outline);
            // Under the non-zero rule a hole runs against the sheet's rectangle.
            sheet.appendBezierPath(
                shape.kind == LabelKind::TrayOutside ? outline : outline.bezierPathByReversingPath());
            // The hole is added in its own direction: sheet 1, disc -1 and hole 1 add up to 1, so
            // the hole is shaded like the space around the disc.
            if (shape.hole)
                sheet.appendBezierPath(place.transformBezierPath(*shape.hole));
            if (!printing)
                strokeGuides(painter, entry, shape, place, zoomFactor(), rotated);
            if (printing && outlines) {
                // Works on a copy, so the thin dotted style stays out of the placed outline.
                BezierPath stroke = outline;
                stroke.setLineWidth(0.2);
                stroke.setLineDash({ 1, 5 }, 0);
                stroke.stroke(painter, Qt::black);
                if (shape.hole) {
                    BezierPath hole = place.transformBezierPath(*shape.hole);
                    hole.setLineWidth(0.2);
                    hole.setLineDash({ 1, 5 }, 0);
                    hole.stroke(painter, Qt::black);
                }
            }
        }
        if (!printing) {
            // Two half-opaque layers, grey and then white, lighten and dull what lies beneath:
            // white goes from 1 to 0.75 to 0.875, black from 0 to 0.25 to 0.625. The order
            // matters, as the last layer weighs more.
            sheet.fill(painter, QColor::fromRgbF(0.5, 0.5, 0.5, 0.5));
            sheet.fill(painter, QColor::fromRgbF(1, 1, 1, 0.5));
            sheet.setLineWidth(0.2);
            sheet.stroke(painter, QColor::fromRgbF(0.5, 0.5, 0.5, 1));
        }
        return;
    }
    if (printing)
        return;
    // A single label: the corners outside a rounded edge, or what lies outside a disc.
    const double zoom = zoomFactor() > 0 ? zoomFactor() : 1;
    const QRectF g = grownBy(viewBounds, 0.5 / zoom);
    const QColor shade = QColor::fromRgbF(0, 0, 0, 0.5);
    // Taken from the layout as points, without the millimetre factor used for the entries of a
    // sheet. A missing value reads as 0 and switches its decoration off.
    const double r = number(layout, "cornerRadius");
    const double d = number(layout, "innerDiameter");
    const double D = number(layout, "outerDiameter");
    if (r != 0) {
        // Shades the area between one rounded corner and the square corner outside it: from the
        // start along the arc, then out to the corner and back. The arc must begin at the start
        // point, so the angles and points of each call belong together.
        const auto wedge = [&](QPointF start, QPointF center, double from, double to, QPointF corner) {
            BezierPath path;
            path.moveToPoint(start);
            path.appendBezierPathWithArcWithCenter(center, r, from, to);
            path.lineToPoint(corner);
            path.closePath();
            path.fill(painter, shade);
        };
        wedge({ g.left(), g.top() + r }, { g.left() + r, g.top() + r }, 180, 270, g.topLeft());
        wedge({ g.right() - r, g.top() }, { g.right() - r, g.top() + r }, 270, 360, g.topRight());
        wedge({ g.right(), g.bottom() - r }, { g.right() - r, g.bottom() - r }, 0, 90, g.bottomRight());
        wedge({ g.left() + r, g.bottom() }, { g.left() + r, g.bottom() - r }, 90, 180, g.bottomLeft());
        // A corner radius excludes the disc and postal decorations below.
        return;
    }
    if (d != 0) {
        const double labelWidth = number(layout, "labelWidth");
        const double labelHeight = number(layout, "labelHeight");
        // The hole is centred by the label's size, not by the view: with a label width of 360 and
        // d 120 it starts 120 from the left.
        BezierPath::bezierPathWithOvalInRect(
            QRectF(g.left() + (labelWidth - d) / 2, g.top() + (labelHeight - d) / 2, d, d))
            .fill(painter, shade);
    }
    if (D != 0) {
        const QPointF c = g.center();
        // The space outside the disc is shaded in two halves. This one goes from the bottom of the
        // circle around its left side to the top, then over the two left corners. The halves fill
        // the outside fully when the circle reaches the top and bottom edges.
        BezierPath left;
        left.moveToPoint(QPointF(c.x(), c.y() + D / 2));
        left.appendBezierPathWithArcWithCenter(c, D / 2, 90, 270);
        left.lineToPoint(g.topLeft());
        left.lineToPoint(g.bottomLeft());
        left.closePath();
        left.fill(painter, shade);
        BezierPath right;
        right.moveToPoint(QPointF(c.x(), c.y() - D / 2));
        // From 270 to 90 the arc passes through 0, the right side, so this half mirrors the other
        // one.
        right.appendBezierPathWithArcWithCenter(c, D / 2, 270, 90);
        right.lineToPoint(g.bottomRight());
        right.lineToPoint(g.topRight());
        right.closePath();
        right.fill(painter, shade);
    } else if (drawsPostalRegions()) {
        // Reached only when the layout has neither a corner radius nor an outer diameter.
        drawPostalRegions(painter, g, number(layout, "labelWidth"), number(layout, "labelHeight"));
    }
}

void RBContactServer::drawPostalRegions(QPainter& painter, const QRectF& g, double width, double height)
{
    // For an envelope of 684 x 297 the recipient's region is 612 x 153 at (36, 99), ending 45
    // above the bottom edge. The sender's is 342 x 97 in the top left corner, which leaves a
    // shaded strip of 2 points between them.
    const QRectF recipient(g.x() + 36, g.y() + height / 3, width - 72, 2 * height / 3 - 45);
    const QRectF sender(g.x(), g.y(), width / 2, height / 3 - 2);
    painter.save();
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(6); // page units are points
    painter.setFont(font);
    painter.setPen(QColor::fromRgbF(0, 0, 0, 0.4));
    // The caption sits at the foot of its region, in a box that starts 7 above the bottom edge and
    // is centred across the width.
    const auto label = [&](const QRectF& region, const QString& text) {
        painter.drawText(QRectF(region.x(), region.bottom() - 7, region.width(), 8),
            Qt::AlignHCenter | Qt::AlignTop, text);
    };
    label(recipient, QStringLiteral("Recipient Address Region"));
    label(sender, QStringLiteral("Sender Address Region"));
    painter.restore();
    // The two regions run against the outer rectangle, so the single fill leaves them clear under
    // the non-zero rule.
    BezierPath outside = BezierPath::bezierPathWithRect(g);
    outside.appendBezierPath(BezierPath::bezierPathWithRect(recipient).bezierPathByReversingPath());
    outside.appendBezierPath(BezierPath::bezierPathWithRect(sender).bezierPathByReversingPath());
    outside.fill(painter, QColor::fromRgbF(0.5, 0.5, 0.5, 0.7));
}

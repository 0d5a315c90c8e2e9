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

#include <QPainter>

#include <cmath>

using platform::BezierPath;

namespace {

constexpr double millimetre = 2.83464567;

enum class LabelKind { Disc, SlimCaseInsert, TrayInside, TrayOutside, Rectangle };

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
    return std::isfinite(value) ? value : 0;
}

// Entry coordinates (u along the width, v along the height, points) to view coordinates.
platform::AffineTransform placement(const QVariantMap& entry, const QRectF& bounds, bool rotated)
{
    const double x = millimetre * number(entry, "x");
    const double y = millimetre * number(entry, "y");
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

QList<QPointF> trayInsidePoints(double w, double h)
{
    return { { 0, 42.44 }, { 62.4, 42.44 }, { 62.4, 0 }, { w - 36.73, 0 }, { w - 36.73, 11.34 },
        { w - 17.01, 11.34 }, { w - 17.01, 28.35 }, { w, 28.35 }, { w, h - 28.35 }, { w - 17.01, h - 28.35 },
        { w - 17.01, h - 11.34 }, { w - 36.73, h - 11.34 }, { w - 36.73, h }, { 62.4, h }, { 62.4, h - 42.44 },
        { 0, h - 42.44 } };
}

// The entry's shape in entry coordinates; for a disc also its hole.
struct EntryShape {
    LabelKind kind = LabelKind::Rectangle;
    BezierPath outline;
    std::optional<BezierPath> hole;
};

EntryShape shapeOfEntry(const QVariantMap& entry)
{
    EntryShape shape;
    shape.kind = kindOfEntry(entry.value(QStringLiteral("labelType")).toString());
    const double w = millimetre * number(entry, "width");
    const double h = millimetre * number(entry, "height");
    switch (shape.kind) {
    case LabelKind::Disc: {
        const double outer = entry.contains(QStringLiteral("outerDiameter")) ? number(entry, "outerDiameter")
                                                                            : std::max(number(entry, "width"), number(entry, "height"));
        const double D = millimetre * outer;
        const double d = millimetre * number(entry, "innerDiameter");
        shape.outline = BezierPath::bezierPathWithOvalInRect(QRectF(0, 0, D, D));
        if (d > 0)
            shape.hole = BezierPath::bezierPathWithOvalInRect(QRectF((D - d) / 2, (D - d) / 2, d, d));
        break;
    }
    case LabelKind::SlimCaseInsert:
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
        for (QPointF& point : points)
            point.setX(w - point.x());
        shape.outline = polygon(points);
        break;
    }
    case LabelKind::Rectangle:
        if (entry.contains(QStringLiteral("cornerRadius")))
            shape.outline = RBContactServer::roundedRectWithRect(QRectF(0, 0, w, h), millimetre * number(entry, "cornerRadius"));
        else
            shape.outline = BezierPath::bezierPathWithRect(QRectF(0, 0, w, h));
        break;
    }
    return shape;
}

QRectF grownBy(const QRectF& rect, double amount)
{
    return rect.adjusted(-amount, -amount, amount, amount);
}

} // namespace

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

std::optional<BezierPath> RBContactServer::discLabelsPathForViewBounds(const QRectF& viewBounds) const
{
    const RBDocument* document = rbDocument();
    if (!document || document->dimensionInfo().isEmpty())
        return std::nullopt;
    const QVariantMap& layout = document->dimensionInfo();
    if (!layout.contains(QStringLiteral("labels")))
        return std::nullopt;
    const double zoom = zoomFactor() > 0 ? zoomFactor() : 1;
    const QRectF bounds = grownBy(viewBounds, 0.5 / zoom);
    const bool rotated = layout.value(QStringLiteral("rotateLabels")).toString() == QLatin1String("YES");
    BezierPath path;
    for (const QVariant& value : layout.value(QStringLiteral("labels")).toList()) {
        const QVariantMap entry = value.toMap();
        const EntryShape shape = shapeOfEntry(entry);
        const platform::AffineTransform place = placement(entry, bounds, rotated);
        path.appendBezierPath(place.transformBezierPath(shape.outline));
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
    const QColor fill = document->drawBackgroundColor() && document->backgroundColor()
        ? document->backgroundColor()->toQColor()
        : QColor(Qt::white);
    const double a = 1.570795;
    {
        const platform::GraphicsStateGuard shadowed(context);
        context->setShadow(platform::Shadow(QSizeF(-2 * std::cos(a), -2 * std::sin(a)), 4, Qt::black));
        path->fill(*context->painter(), fill);
    }
    path->fill(*context->painter(), fill);
}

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
        const bool outlines
            = platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Draw Label Outlines"));
        BezierPath sheet = BezierPath::bezierPathWithRect(viewBounds);
        for (const QVariant& value : layout.value(QStringLiteral("labels")).toList()) {
            const QVariantMap entry = value.toMap();
            const EntryShape shape = shapeOfEntry(entry);
            const platform::AffineTransform place = placement(entry, viewBounds, rotated);
            const BezierPath outline = place.transformBezierPath(shape.outline);
            // Under the non-zero rule a hole runs against the sheet's rectangle.
            sheet.appendBezierPath(shape.kind == LabelKind::TrayOutside ? outline : outline.bezierPathByReversingPath());
            if (shape.hole)
                sheet.appendBezierPath(place.transformBezierPath(*shape.hole));
            if (printing && outlines) {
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
    const double r = number(layout, "cornerRadius");
    const double d = number(layout, "innerDiameter");
    const double D = number(layout, "outerDiameter");
    if (r != 0) {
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
        return;
    }
    if (d != 0) {
        const double labelWidth = number(layout, "labelWidth");
        const double labelHeight = number(layout, "labelHeight");
        BezierPath::bezierPathWithOvalInRect(
            QRectF(g.left() + (labelWidth - d) / 2, g.top() + (labelHeight - d) / 2, d, d))
            .fill(painter, shade);
    }
    if (D != 0) {
        const QPointF c = g.center();
        BezierPath left;
        left.moveToPoint(QPointF(c.x(), c.y() + D / 2));
        left.appendBezierPathWithArcWithCenter(c, D / 2, 90, 270);
        left.lineToPoint(g.topLeft());
        left.lineToPoint(g.bottomLeft());
        left.closePath();
        left.fill(painter, shade);
        BezierPath right;
        right.moveToPoint(QPointF(c.x(), c.y() - D / 2));
        right.appendBezierPathWithArcWithCenter(c, D / 2, 270, 90);
        right.lineToPoint(g.bottomRight());
        right.lineToPoint(g.topRight());
        right.closePath();
        right.fill(painter, shade);
    }
}

// The preview darkens what lies outside each label's shape (its rounded
// corners, or the ring outside a round label and its hole) at half opacity.
#include "labelora/shell/RBPaperPreview.h"

#include "labelora/shell/RBLabelLayoutRecord.h"

#include <QPainter>

#include <algorithm>

namespace rbpreview {

namespace {

using rblayout::integerValue;
using rblayout::realValue;

// blankPaper leaves 10 pixels at the left, right and bottom and 15 at the top, so positions on the
// sheet are shifted by these insets.
constexpr int leftInset = 10;
constexpr int topInset = 15;
// Previews are small; a corrupt record must not make a huge image.
constexpr double maximumSide = 4000;

// Sizes in preview pixels, already multiplied by s. The margins are not kept here; firstLabelRect
// scales them itself.
struct SheetGeometry {
    QSizeF paper;
    double s = 0;
    double lw = 0, lh = 0, hs = 0, vs = 0;
    qint64 rows = 0, columns = 0;
};

SheetGeometry geometry(const QVariantMap& p, bool isEnvelope)
{
    SheetGeometry g;
    g.s = isEnvelope ? envelopeScale : sheetScale;
    g.rows = std::clamp<qint64>(integerValue(p, QStringLiteral("numRows")), 0, 1000);
    g.columns = std::clamp<qint64>(integerValue(p, QStringLiteral("numColumns")), 0, 1000);
    g.lw = realValue(p, QStringLiteral("labelWidth")) * g.s;
    g.lh = realValue(p, QStringLiteral("labelHeight")) * g.s;
    g.hs = realValue(p, QStringLiteral("hLabelSpace")) * g.s;
    g.vs = realValue(p, QStringLiteral("vLabelSpace")) * g.s;
    const QSizeF page = rblayout::paperSizeForName(p.value(QStringLiteral("paperSize")).toString());
    g.paper = QSizeF(page.width() * g.s, page.height() * g.s);
    // A grid wider than the sheet by more than 3 pixels means that the sheet lies on its side.
    // Three 250-point labels without gaps take 166.7 pixels against 136 for a 612-point sheet, so
    // the paper is turned.
    if (g.columns * g.lw + (g.columns - 1) * g.hs - 3 > g.paper.width())
        g.paper.transpose();
    // Without rows the record counts as a single label, whose own size then serves as the paper.
    if (g.rows == 0) {
        g.paper = QSizeF(g.lw, g.lh);
        g.rows = g.columns = 1;
    }
    // At least one pixel each way, so that blankPaper gets a usable size even from zero or
    // negative lengths.
    g.paper = g.paper.boundedTo(QSizeF(maximumSide, maximumSide)).expandedTo(QSizeF(1, 1));
    return g;
}

QImage blankPaper(const QSizeF& paper)
{
    QImage image(int(paper.width()) + 20, int(paper.height()) + 25, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect(leftInset, topInset, paper.width(), paper.height());
    // The wizard's shadow: grey 0.2 at 0.6 opacity, 4 points below, soft.
    for (int i = 7; i > 0; --i) {
        // Seven faint rectangles overlap, from 3.5 pixels beyond the sheet down to 0.5, so the
        // grey deepens towards the edge. The lowest reaches 7.5 pixels below the sheet, inside the
        // bottom margin.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0.2f, 0.2f, 0.2f, 0.6f / 7));
        painter.drawRoundedRect(
            rect.translated(0, 4).adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0), i / 2.0, i / 2.0);
    }
    painter.fillRect(rect, Qt::white);
    return image;
}

// Expects the painter to be clipped to the label and narrows that clip to the paper, so a label
// hanging over the edge is not darkened beyond it. A corner radius takes precedence over the two
// diameters; with all three zero nothing is drawn. The scale is fixed because createPreviewImage
// returns before this for envelopes.
void drawOverlay(QPainter& painter, const QVariantMap& p, const QRectF& paper, const QRectF& label)
{
    painter.save();
    painter.setClipRect(paper, Qt::IntersectClip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.5));
    const double r = realValue(p, QStringLiteral("cornerRadius")) * sheetScale;
    if (r != 0) {
        // A radius of 9 points becomes 2 pixels; taking the rounded outline away from the label
        // leaves just the four corner pieces.
        QPainterPath outside;
        outside.addRect(label);
        painter.drawPath(outside.subtracted(roundedRectWithRect(label, r)));
    } else {
        const double g = realValue(p, QStringLiteral("innerDiameter")) * sheetScale;
        const double o = realValue(p, QStringLiteral("outerDiameter")) * sheetScale;
        const QPointF centre = label.center();
        if (g != 0)
            painter.drawEllipse(centre, g / 2, g / 2);
        if (o != 0) {
            QPainterPath outside;
            outside.addRect(label);
            QPainterPath disc;
            disc.addEllipse(centre, o / 2, o / 2);
            painter.drawPath(outside.subtracted(disc));
        }
    }
    painter.restore();
}

} // namespace

// The path runs clockwise from the left edge, just below the top left corner. The corners of i are
// the centres of the arcs; Qt counts angles anticlockwise from three o'clock, hence the sweeps of
// -90. The radius must not exceed half the shorter side, or i turns inside out.
QPainterPath roundedRectWithRect(const QRectF& rect, double r)
{
    const QRectF i = rect.adjusted(r, r, -r, -r);
    QPainterPath path;
    path.moveTo(rect.x(), rect.y() + r);
    path.arcTo(QRectF(i.x() - r, i.y() - r, 2 * r, 2 * r), 180, -90);
    path.lineTo(i.right(), rect.y());
    path.arcTo(QRectF(i.right() - r, i.y() - r, 2 * r, 2 * r), 90, -90);
    path.lineTo(rect.right(), i.bottom());
    path.arcTo(QRectF(i.right() - r, i.bottom() - r, 2 * r, 2 * r), 0, -90);
    path.lineTo(i.x(), rect.bottom());
    path.arcTo(QRectF(i.x() - r, i.bottom() - r, 2 * r, 2 * r), 270, -90);
    path.closeSubpath();
    return path;
}

QRectF firstLabelRect(const QVariantMap& p, bool isEnvelope)
{
    const SheetGeometry g = geometry(p, isEnvelope);
    return QRectF(leftInset + realValue(p, QStringLiteral("leftMargin")) * g.s,
        topInset + realValue(p, QStringLiteral("topMargin")) * g.s, g.lw, g.lh);
}

QImage createPreviewImage(const QVariantMap& p, bool isEnvelope)
{
    const SheetGeometry g = geometry(p, isEnvelope);
    QImage image = blankPaper(g.paper);
    if (isEnvelope)
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF paper(leftInset, topInset, g.paper.width(), g.paper.height());
    const QRectF first = firstLabelRect(p, isEnvelope);
    for (qint64 row = 0; row < g.rows; ++row) {
        for (qint64 column = 0; column < g.columns; ++column) {
            const QRectF label(
                first.x() + column * (g.lw + g.hs), first.y() + row * (g.lh + g.vs), g.lw, g.lh);
            // This also passes over labels without width or height, as an empty rectangle
            // intersects nothing.
            if (!label.intersects(paper))
                continue;
            painter.save();
            painter.setClipRect(label);
            drawOverlay(painter, p, paper, label);
            // Lifts the label's clip before the outline is drawn, which would otherwise lose the
            // half of its line that falls outside.
            painter.restore();
            QPen hairline(QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.7f));
            hairline.setWidth(0);
            painter.setPen(hairline);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(label);
        }
    }
    return image;
}

QImage createDiscPreviewImage(const QVariantMap& record)
{
    const double s = sheetScale;
    // Millimetres to preview pixels in one step: about 0.63 pixels to the millimetre, so a 120 mm
    // disc is some 76 pixels across.
    const double v = s * rblayout::pointsPerMillimetre;
    const QSizeF page = rblayout::paperSizeForName(record.value(QStringLiteral("paperSize")).toString());
    const QSizeF paper(page.width() * s, page.height() * s);
    QImage image = blankPaper(paper);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor lightGrey = QColor::fromRgbF(0.83f, 0.83f, 0.83f);
    // Here the sheet is grey and the labels white; a disc's hole is later painted in the same grey
    // to look punched.
    painter.fillRect(QRectF(leftInset, topInset, paper.width(), paper.height()), lightGrey);
    painter.setPen(Qt::NoPen);
    const QList<rblayout::DiscLabelType>& types = rblayout::discLabelTypes();
    const QVariantList labels = record.value(QStringLiteral("labels")).toList();
    for (qsizetype n = 0; n < std::min<qsizetype>(labels.size(), 1000); ++n) {
        const QVariantMap e = labels[n].toMap();
        const QString type = e.value(QStringLiteral("labelType")).toString();
        const double x0 = leftInset + realValue(e, QStringLiteral("x")) * v;
        const double y0 = topInset + realValue(e, QStringLiteral("y")) * v;
        const double wd = realValue(e, QStringLiteral("width")) * v;
        const double ht = realValue(e, QStringLiteral("height")) * v;
        const bool round = type == QLatin1String("CDDisc") || type == QLatin1String("CDCore")
            || type == QLatin1String("CDMini") || type == QLatin1String("PappaVinylCD")
            || type == QLatin1String("PappaSuperCD");
        if (round) {
            // x and y give the top left corner of the disc's box, not its centre, so the hole is
            // moved in by half the difference of the diameters: 50 mm for an 18 mm hole in a 118
            // mm disc. Without an outer diameter the longer side is used.
            const double d = e.contains(QStringLiteral("outerDiameter"))
                ? realValue(e, QStringLiteral("outerDiameter"))
                : std::max(realValue(e, QStringLiteral("width")), realValue(e, QStringLiteral("height")));
            const double hole = realValue(e, QStringLiteral("innerDiameter"));
            painter.setBrush(Qt::white);
            painter.drawEllipse(QRectF(x0, y0, d * v, d * v));
            painter.setBrush(lightGrey);
            painter.drawEllipse(QRectF(x0 + (d - hole) * v / 2, y0 + (d - hole) * v / 2, hole * v, hole * v));
        } else if (std::any_of(
                       types.cbegin(), types.cend(), [&](const auto& t) { return t.identifier == type; })) {
            painter.setBrush(Qt::white);
            const QRectF rect(x0, y0, wd, ht);
            if (e.contains(QStringLiteral("cornerRadius"))
                && realValue(e, QStringLiteral("cornerRadius")) > 0)
                painter.drawPath(roundedRectWithRect(rect, realValue(e, QStringLiteral("cornerRadius")) * v));
            else
                painter.drawRect(rect);
        }
    }
    return image;
}

} // namespace rbpreview

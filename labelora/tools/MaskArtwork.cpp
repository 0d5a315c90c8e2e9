/*
 * Draws a fixed set of square greyscale masks, white inside an outline and black outside, each
 * with a smaller copy as its thumbnail. A design pairs a name and a softness with an outline
 * function, and nothing is drawn until drawMaskArtwork calls that function with the side in
 * pixels. Builders take their measures as fractions of the side or half side, so a design keeps
 * its proportions at any size. The functions they return outlive them and therefore capture the
 * parameters by value. No state is kept between calls, and the torn frames repeat exactly because
 * their seeds are fixed.
 */
#include "MaskArtwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>

namespace {

using Outline = std::function<QPainterPath(double side)>;

// The softness is not applied to the mask here; it is handed on unchanged with the finished
// artwork.
struct Design {
    QString name;
    qint64 softness;
    Outline outline;
};

// Degrees start at the top and run clockwise, because 90 is taken off and y grows downwards. With
// side 1 and radius 0.5, 0 degrees gives (0.5, 0) and 90 degrees gives (1, 0.5).
QPointF polar(double side, double radius, double degrees)
{
    const double a = qDegreesToRadians(degrees - 90);
    return { side / 2 + radius * std::cos(a), side / 2 + radius * std::sin(a) };
}

// A closed outline through corners given in units of the side.
QPainterPath closedPolygon(const QList<QPointF>& corners, double side)
{
    QPainterPath path;
    for (qsizetype i = 0; i < corners.size(); ++i)
        i == 0 ? path.moveTo(corners[i] * side) : path.lineTo(corners[i] * side);
    path.closeSubpath();
    return path;
}

// count corners about the centre, corner i at radius(i) (in half sides).
Outline aroundCentre(int count, std::function<double(int)> radius)
{
    // Corners are worked out for a side of 1 and scaled by closedPolygon. The halving turns half
    // sides into sides: a radius of 0.95 puts corner 0 at (0.5, 0.025), just inside the top edge,
    // and anything above 1 could leave the image.
    return [count, radius](double side) {
        QList<QPointF> corners;
        for (int i = 0; i < count; ++i)
            corners << polar(1, radius(i) / 2, 360.0 * i / count);
        return closedPolygon(corners, side);
    };
}

// A smooth outline through radius(turn) (in half sides) at 720 angles.
QPainterPath radial(double side, const std::function<double(double turn)>& radius)
{
    constexpr int steps = 720;
    // The reference capture holds only because the outline is called at once, while radius still
    // exists; returning the outline instead would leave it dangling. The last angle is 719/720 of
    // a turn, and closing the path joins it to the first.
    return aroundCentre(steps, [&radius](int i) { return radius(double(i) / steps); })(side);
}

// Tips sit on even corners and notches on odd ones, so five points make ten corners 36 degrees
// apart, starting with a tip at the top. inner is measured in half sides, not as a share of the
// tip radius, and has to stay below 0.95 for the tips to stand out.
Outline star(int points, double inner)
{
    return aroundCentre(2 * points, [inner](int i) { return i % 2 ? inner : 0.95; });
}

// Corner 0 is at the top, so a polygon stands with a corner up, not a flat edge.
Outline polygon(int sides)
{
    return aroundCentre(sides, [](int) { return 0.95; });
}

// The radius swings between 0.95 - depth and 0.95, so a depth of 0.35 dips to 0.6. The absolute
// value folds the negative half of the cosine outwards, which leaves a sharp notch wherever the
// cosine crosses zero.
Outline flower(int petals, double depth)
{
    return [petals, depth](double side) {
        return radial(side, [petals, depth](double turn) {
            return 0.95 - depth + depth * std::abs(std::cos(M_PI * petals * turn));
        });
    };
}

// The radius runs from 0.88 in the notches to 0.95 on the bumps. The sine is zero at turn 0, so a
// notch sits at the top; with 16 bumps the next one follows a sixteenth of a turn later.
Outline scallop(int bumps)
{
    return [bumps](double side) {
        return radial(
            side, [bumps](double turn) { return 0.88 + 0.07 * std::abs(std::sin(M_PI * bumps * turn)); });
    };
}

// Without an absolute value the edge stays smooth, with no notches. The crest is at 0.9 and the
// trough at 0.9 minus twice the amplitude: 0.06 gives 0.78 to 0.9.
Outline wave(int waves, double amplitude)
{
    return [waves, amplitude](double side) {
        return radial(side, [waves, amplitude](double turn) {
            return 0.9 - amplitude + amplitude * std::cos(2 * M_PI * waves * turn);
        });
    };
}

// Width and height are full extents as fractions of the side, while addEllipse wants radii, hence
// the halving: 0.8 becomes a radius of 0.4 sides.
Outline ellipse(double width, double height)
{
    return [width, height](double side) {
        QPainterPath path;
        path.addEllipse(QPointF(side / 2, side / 2), width * side / 2, height * side / 2);
        return path;
    };
}

// The corner radius is also a fraction of the side, not of the rectangle. A height of 0.4 with a
// radius of 0.2 therefore gives fully round ends.
Outline roundedRect(double width, double height, double radius)
{
    return [width, height, radius](double side) {
        QPainterPath path;
        const QRectF r((1 - width) * side / 2, (1 - height) * side / 2, width * side, height * side);
        path.addRoundedRect(r, radius * side, radius * side);
        return path;
    };
}

// Cubic segments (two control points and an end point each) from a start, in units of the side.
Outline curves(QPointF start, const QList<std::array<QPointF, 3>>& segments)
{
    // The path is not closed here, so the last segment should end at the start point, as it does
    // in heart and drop.
    return [start, segments](double side) {
        QPainterPath path(start * side);
        for (const auto& [c1, c2, end] : segments)
            path.cubicTo(c1 * side, c2 * side, end * side);
        return path;
    };
}

// Runs from the bottom tip up the left side to the dip at (0.5, 0.26) and down the right. The
// right half mirrors the left, with x replaced by 1 - x, so a change to one control point needs
// the same change to its partner.
Outline heart()
{
    return curves({ 0.5, 0.9 },
        { { { { 0.1, 0.6 }, { 0.02, 0.35 }, { 0.2, 0.18 } } },
            { { { 0.33, 0.06 }, { 0.47, 0.12 }, { 0.5, 0.26 } } },
            { { { 0.53, 0.12 }, { 0.67, 0.06 }, { 0.8, 0.18 } } },
            { { { 0.98, 0.35 }, { 0.9, 0.6 }, { 0.5, 0.9 } } } });
}

// Starts at the tip and runs clockwise. The control points on either side of (0.86, 0.66) share
// its x, which keeps the side smooth where two segments meet; the left side mirrors this.
Outline drop()
{
    return curves({ 0.5, 0.04 },
        { { { { 0.62, 0.3 }, { 0.86, 0.5 }, { 0.86, 0.66 } } },
            { { { 0.86, 0.86 }, { 0.7, 0.96 }, { 0.5, 0.96 } } },
            { { { 0.3, 0.96 }, { 0.14, 0.86 }, { 0.14, 0.66 } } },
            { { { 0.14, 0.5 }, { 0.38, 0.3 }, { 0.5, 0.04 } } } });
}

// Corners are joined in the order given, and edges may cross: a list that goes along the top,
// diagonally down, along the bottom and back makes two triangles that touch in the middle.
Outline points(const QList<QPointF>& corners)
{
    return [corners](double side) { return closedPolygon(corners, side); };
}

// The bite's centre lies about 0.2 sides from the middle, so with its radius of 0.36 it reaches
// past the disc's 0.45 and opens the right side. A bite that stayed within the disc would cut a
// hole instead.
Outline crescent()
{
    return [](double side) {
        QPainterPath moon;
        moon.addEllipse(QPointF(side / 2, side / 2), 0.45 * side, 0.45 * side);
        QPainterPath bite;
        bite.addEllipse(QPointF(0.68 * side, 0.42 * side), 0.36 * side, 0.36 * side);
        return moon.subtracted(bite);
    };
}

// inner is the diameter of the hole as a fraction of the side: 0.5 gives a radius of 0.25 and a
// band 0.22 sides wide. At 0.94 or more the hole would swallow the whole disc.
Outline ring(double inner)
{
    return [inner](double side) {
        QPainterPath path;
        path.addEllipse(QPointF(side / 2, side / 2), 0.47 * side, 0.47 * side);
        QPainterPath hole;
        hole.addEllipse(QPointF(side / 2, side / 2), inner * side / 2, inner * side / 2);
        return path.subtracted(hole);
    };
}

Outline cloud()
{
    return [](double side) {
        QPainterPath path;
        const QList<QPair<QPointF, double>> puffs { { { 0.3, 0.58 }, 0.2 }, { { 0.5, 0.45 }, 0.26 },
            { { 0.72, 0.56 }, 0.2 }, { { 0.4, 0.68 }, 0.18 }, { { 0.62, 0.7 }, 0.18 } };
        for (const auto& [centre, radius] : puffs) {
            QPainterPath puff;
            puff.addEllipse(centre * side, radius * side, radius * side);
            // Merged rather than added to one path, because the default odd-even fill would leave
            // gaps where two puffs overlap.
            path = path.united(puff);
        }
        return path;
    };
}

Outline speechBubble()
{
    return [](double side) {
        QPainterPath path;
        path.addRoundedRect(
            QRectF(0.06 * side, 0.1 * side, 0.88 * side, 0.6 * side), 0.15 * side, 0.15 * side);
        // The two upper corners of the tail lie inside the body, which ends at 0.7, so the union
        // has no seam; the tip reaches down to 0.92.
        return path.united(points({ { 0.25, 0.65 }, { 0.2, 0.92 }, { 0.45, 0.68 } })(side));
    };
}

// A frame whose edge is torn by a fixed pseudo-random sequence.
Outline ragged(quint32 seed, double roughness)
{
    return [seed, roughness](double side) {
        // The state starts afresh from the seed on each call, so the same tear comes out at any
        // side.
        quint32 state = seed;
        const auto next = [&state] {
            // Unsigned arithmetic wraps on overflow, which the sequence depends on. The top 24
            // bits then give a value from 0 up to but not including 1.
            state = state * 1664525u + 1013904223u;
            return double(state >> 8) / double(1u << 24);
        };
        QList<QPointF> corners;
        const int perSide = 40;
        // The margin must exceed half the roughness, or the tear could leave the image. The
        // roughest frame has 0.105, so its edge moves by at most 0.0525.
        const double m = 0.08;
        for (int edge = 0; edge < 4; ++edge) {
            for (int i = 0; i < perSide; ++i) {
                // t stays below 1, so the corner where two edges meet comes once, from the start
                // of the next edge.
                const double t = double(i) / perSide;
                const double jitter = (next() - 0.5) * roughness;
                QPointF p;
                // The edges run clockwise from the top left, each starting where the one before
                // ends, and the jitter moves points across the edge, not along it. Another order
                // would make the outline cross itself.
                switch (edge) {
                case 0:
                    p = { m + t * (1 - 2 * m), m + jitter };
                    break;
                case 1:
                    p = { 1 - m + jitter, m + t * (1 - 2 * m) };
                    break;
                case 2:
                    p = { 1 - m - t * (1 - 2 * m), 1 - m + jitter };
                    break;
                default:
                    p = { m + jitter, 1 - m - t * (1 - 2 * m) };
                    break;
                }
                corners << p;
            }
        }
        return closedPolygon(corners, side);
    };
}

// The order here is the order of the finished artwork. Outlines are only prepared, not built. The
// torn frames differ in seed and grow rougher, from 0.03 for the first to 0.105 for the sixth.
QList<Design> designs()
{
    QList<Design> list {
        // Vignettes.
        { QStringLiteral("Soft Oval"), 80, ellipse(0.8, 0.6) },
        { QStringLiteral("Soft Circle"), 80, ellipse(0.75, 0.75) },
        { QStringLiteral("Soft Rectangle"), 70, roundedRect(0.8, 0.6, 0.05) },
        { QStringLiteral("Soft Square"), 70, roundedRect(0.7, 0.7, 0.05) },
        // Shapes.
        { QStringLiteral("Star"), 10, star(5, 0.42) },
        { QStringLiteral("Six-Pointed Star"), 10, star(6, 0.5) },
        { QStringLiteral("Seven-Pointed Star"), 10, star(7, 0.55) },
        { QStringLiteral("Eight-Pointed Star"), 10, star(8, 0.6) },
        { QStringLiteral("Slim Star"), 10, star(5, 0.25) },
        { QStringLiteral("Twelve-Pointed Burst"), 10, star(12, 0.72) },
        { QStringLiteral("Sixteen-Pointed Burst"), 10, star(16, 0.78) },
        { QStringLiteral("Sunburst"), 10, star(24, 0.82) },
        { QStringLiteral("Pentagon"), 10, polygon(5) },
        { QStringLiteral("Hexagon"), 10, polygon(6) },
        { QStringLiteral("Heptagon"), 10, polygon(7) },
        { QStringLiteral("Octagon"), 10, polygon(8) },
        { QStringLiteral("Decagon"), 10, polygon(10) },
        { QStringLiteral("Heart"), 15, heart() },
        { QStringLiteral("Four-Petal Flower"), 15, flower(2, 0.4) },
        { QStringLiteral("Five-Petal Flower"), 15, flower(5, 0.35) },
        { QStringLiteral("Six-Petal Flower"), 15, flower(3, 0.35) },
        { QStringLiteral("Daisy"), 15, flower(8, 0.3) },
        { QStringLiteral("Scalloped Circle"), 10, scallop(16) },
        { QStringLiteral("Stamp"), 10, scallop(28) },
        { QStringLiteral("Wavy Circle"), 10, wave(10, 0.06) },
        { QStringLiteral("Cog"), 10, wave(12, 0.1) },
        { QStringLiteral("Cloud"), 20, cloud() },
        { QStringLiteral("Speech Bubble"), 10, speechBubble() },
        { QStringLiteral("Crescent"), 15, crescent() },
        { QStringLiteral("Ring"), 10, ring(0.5) },
        { QStringLiteral("Thin Ring"), 10, ring(0.75) },
        { QStringLiteral("Drop"), 15, drop() },
        { QStringLiteral("Wide Oval"), 20, ellipse(0.95, 0.5) },
        { QStringLiteral("Tall Oval"), 20, ellipse(0.5, 0.95) },
        { QStringLiteral("Ticket"), 10, roundedRect(0.9, 0.5, 0.12) },
        { QStringLiteral("Pill"), 10, roundedRect(0.9, 0.4, 0.2) },
        { QStringLiteral("Arrow Right"), 10,
            points({ { 0.05, 0.35 }, { 0.55, 0.35 }, { 0.55, 0.15 }, { 0.95, 0.5 }, { 0.55, 0.85 },
                { 0.55, 0.65 }, { 0.05, 0.65 } }) },
        { QStringLiteral("Arrow Left"), 10,
            points({ { 0.95, 0.35 }, { 0.45, 0.35 }, { 0.45, 0.15 }, { 0.05, 0.5 }, { 0.45, 0.85 },
                { 0.45, 0.65 }, { 0.95, 0.65 } }) },
        { QStringLiteral("Arrow Up"), 10,
            points({ { 0.35, 0.95 }, { 0.35, 0.45 }, { 0.15, 0.45 }, { 0.5, 0.05 }, { 0.85, 0.45 },
                { 0.65, 0.45 }, { 0.65, 0.95 } }) },
        { QStringLiteral("Arrow Down"), 10,
            points({ { 0.35, 0.05 }, { 0.35, 0.55 }, { 0.15, 0.55 }, { 0.5, 0.95 }, { 0.85, 0.55 },
                { 0.65, 0.55 }, { 0.65, 0.05 } }) },
        { QStringLiteral("Cross"), 10,
            points({ { 0.35, 0.05 }, { 0.65, 0.05 }, { 0.65, 0.35 }, { 0.95, 0.35 }, { 0.95, 0.65 },
                { 0.65, 0.65 }, { 0.65, 0.95 }, { 0.35, 0.95 }, { 0.35, 0.65 }, { 0.05, 0.65 },
                { 0.05, 0.35 }, { 0.35, 0.35 } }) },
        { QStringLiteral("Shield"), 10,
            points({ { 0.1, 0.08 }, { 0.9, 0.08 }, { 0.9, 0.5 }, { 0.5, 0.95 }, { 0.1, 0.5 } }) },
        { QStringLiteral("Banner"), 10,
            points({ { 0.05, 0.25 }, { 0.95, 0.25 }, { 0.85, 0.5 }, { 0.95, 0.75 }, { 0.05, 0.75 },
                { 0.15, 0.5 } }) },
        { QStringLiteral("Parallelogram"), 10,
            points({ { 0.25, 0.2 }, { 0.95, 0.2 }, { 0.75, 0.8 }, { 0.05, 0.8 } }) },
        { QStringLiteral("Trapezoid"), 10,
            points({ { 0.25, 0.2 }, { 0.75, 0.2 }, { 0.95, 0.8 }, { 0.05, 0.8 } }) },
        { QStringLiteral("House"), 10,
            points({ { 0.5, 0.05 }, { 0.92, 0.42 }, { 0.82, 0.42 }, { 0.82, 0.95 }, { 0.18, 0.95 },
                { 0.18, 0.42 }, { 0.08, 0.42 } }) },
        { QStringLiteral("Hourglass"), 10,
            points({ { 0.15, 0.05 }, { 0.85, 0.05 }, { 0.15, 0.95 }, { 0.85, 0.95 } }) },
        { QStringLiteral("Bow Tie"), 10,
            points({ { 0.05, 0.15 }, { 0.95, 0.85 }, { 0.95, 0.15 }, { 0.05, 0.85 } }) },
    };
    // Frames with torn edges.
    for (int i = 0; i < 6; ++i)
        list.append({ QStringLiteral("Torn Edge %1").arg(i + 1), 25,
            ragged(quint32(2027 + 97 * i), 0.03 + 0.015 * i) });
    return list;
}

QImage render(const QPainterPath& outline, int side)
{
    QImage image(side, side, QImage::Format_Grayscale8);
    // A new QImage holds undefined pixels, so the outside has to be painted black before the
    // outline is filled.
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, Qt::white);
    return image;
}

} // namespace

QList<MaskArtwork> drawMaskArtwork(int side, int thumbnailSide)
{
    QList<MaskArtwork> artwork;
    for (const Design& design : designs()) {
        const QImage mask = render(design.outline(side), side);
        // The thumbnail is scaled down from the finished mask, not drawn again from the outline,
        // so it shows the same shape with smoothed edges.
        artwork.append({ design.name, design.softness, mask,
            mask.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation) });
    }
    return artwork;
}

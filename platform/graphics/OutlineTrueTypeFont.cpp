// Glyph outlines written as a TrueType font.
#include "platform/graphics/OutlineTrueTypeFont.h"

#include "platform/graphics/SFNTTables.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Builds a TrueType font from painter paths. fontData walks the glyph numbers from 0 to the
// highest one given, lets glyphData encode each outline, and gathers the offsets, advances and
// extremes that the other tables need, which is why those tables are written after the loop.
// glyphData turns path elements into contours of whole-unit points, with appendCubic replacing
// each cubic by quadratic pieces. Numbers are written with the most significant byte first,
// negative ones in two's complement.
struct SplinePoint {
    int x;
    int y;
    bool onCurve;
};

// Only the low 16 bits are kept, so signed and unsigned fields share this function: -2 becomes the
// bytes FF FE.
void appendU16(QByteArray& data, int value)
{
    data.append(char((value >> 8) & 0xff));
    data.append(char(value & 0xff));
}

void appendU32(QByteArray& data, quint32 value)
{
    appendU16(data, int(value >> 16));
    appendU16(data, int(value & 0xffff));
}

SplinePoint splinePoint(const QPointF& p, bool onCurve)
{
    return { int(std::lround(p.x())), int(std::lround(p.y())), onCurve };
}

// A cubic from p0 as quadratic pieces, enough of them that none strays
// further than about a unit from it.
void appendCubic(std::vector<SplinePoint>& contour, QPointF p0, QPointF c1, QPointF c2, QPointF p3)
{
    // The third difference of the control points measures how far the cubic is from being a
    // quadratic; it is zero when one piece fits exactly.
    const QPointF d = p3 - 3 * c2 + 3 * c1 - p0;
    const double error = std::hypot(d.x(), d.y()) * std::sqrt(3.0) / 36.0;
    // The error falls with the cube of the number of pieces. A difference of length 1000 gives an
    // error of about 48.1, 96.2 times the tolerance of 0.5, whose cube root 4.58 rounds up to 5
    // pieces. The cap of 16 takes precedence over the tolerance.
    const int pieces = std::clamp(int(std::ceil(std::cbrt(error / 0.5))), 1, 16);
    const auto at = [&](double t) {
        const double u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3;
    };
    const auto tangent = [&](double t) {
        const double u = 1 - t;
        return 3 * u * u * (c1 - p0) + 6 * u * t * (c2 - c1) + 3 * t * t * (p3 - c2);
    };
    for (int i = 0; i < pieces; ++i) {
        const double t0 = double(i) / pieces;
        const double t1 = double(i + 1) / pieces;
        const QPointF a = at(t0);
        const QPointF b = at(t1);
        // The control point: where the end tangents meet, or their midpoint estimate.
        const QPointF ta = tangent(t0) * (t1 - t0) / 3.0;
        const QPointF tb = tangent(t1) * (t1 - t0) / 3.0;
        // a + ta and b - tb are the control points of this piece taken as a cubic. Each end gives
        // an estimate of the quadratic control point, and this is their average. In one dimension,
        // with a = 0, b = 6 and cubic controls 2 and 4, it is (6 - 0 + 12 - 6) / 4 = 3.
        const QPointF control = ((a + ta) * 3 - a + (b - tb) * 3 - b) / 4.0;
        // Only the control point and the end are added: the start is already the last point of the
        // contour.
        contour.push_back(splinePoint(control, false));
        contour.push_back(splinePoint(b, true));
    }
}

} // namespace

// Collects the contours, drops redundant points, then writes the entry in the order the glyf table
// prescribes: contour count, box, contour ends, instruction length, flags, all x, all y. The three
// results are set for an empty outline too, with an empty rectangle and zero counts.
QByteArray OutlineTrueTypeFont::glyphData(
    const QPainterPath& outline, QRect* bounds, int* points, int* contours)
{
    std::vector<std::vector<SplinePoint>> shapes;
    QPointF current;
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element e = outline.elementAt(i);
        if (e.isMoveTo()) {
            shapes.emplace_back();
            current = e;
            shapes.back().push_back(splinePoint(current, true));
        } else if (e.isLineTo() && !shapes.empty()) {
            current = e;
            shapes.back().push_back(splinePoint(current, true));
        } else if (e.isCurveTo() && !shapes.empty() && i + 2 < outline.elementCount()) {
            // A cubic spans three path elements, the curve element with the first control point
            // and two data elements, so the index moves on by two more.
            const QPointF end = outline.elementAt(i + 2);
            appendCubic(shapes.back(), current, e, outline.elementAt(i + 1), end);
            current = end;
            i += 2;
        }
    }
    // Contours close by themselves: a last point on the first goes, as do
    // contours of fewer than two points.
    std::vector<std::vector<SplinePoint>> kept;
    for (auto& shape : shapes) {
        // A square drawn as a move and four lines arrives as five points and is kept as four. The
        // onCurve test leaves a control point alone even if it lies on the start.
        if (shape.size() > 1 && shape.back().onCurve && shape.back().x == shape.front().x
            && shape.back().y == shape.front().y)
            shape.pop_back();
        if (shape.size() >= 2)
            kept.push_back(std::move(shape));
    }
    *points = 0;
    *contours = int(kept.size());
    if (kept.empty()) {
        *bounds = QRect();
        return {};
    }
    // Control points count as well, so the box encloses the curves but may be larger than they
    // are.
    int xMin = INT_MAX, yMin = INT_MAX, xMax = INT_MIN, yMax = INT_MIN;
    for (const auto& shape : kept)
        for (const SplinePoint& p : shape) {
            xMin = std::min(xMin, p.x);
            yMin = std::min(yMin, p.y);
            xMax = std::max(xMax, p.x);
            yMax = std::max(yMax, p.y);
            ++*points;
        }
    *bounds = QRect(QPoint(xMin, yMin), QPoint(xMax, yMax));
    QByteArray data;
    appendU16(data, int(kept.size()));
    appendU16(data, xMin);
    appendU16(data, yMin);
    appendU16(data, xMax);
    appendU16(data, yMax);
    // Points are numbered through all contours, and each contour is given by the number of its
    // last point: contours of 4 and 3 points are written as 3 and 6.
    int last = -1;
    for (const auto& shape : kept) {
        last += int(shape.size());
        appendU16(data, last);
    }
    appendU16(data, 0); // no instructions
    // Every coordinate as a 16-bit difference: flags carry only the on-curve bit.
    for (const auto& shape : kept)
        for (const SplinePoint& p : shape)
            data.append(char(p.onCurve ? 0x01 : 0x00));
    // The differences run on from one contour into the next; the very first is taken from 0, and
    // so is the first y below.
    int previous = 0;
    for (const auto& shape : kept)
        for (const SplinePoint& p : shape) {
            appendU16(data, p.x - previous);
            previous = p.x;
        }
    previous = 0;
    for (const auto& shape : kept)
        for (const SplinePoint& p : shape) {
            appendU16(data, p.y - previous);
            previous = p.y;
        }
    // Padding keeps the next glyph's offset in loca a multiple of four.
    while (data.size() % 4 != 0)
        data.append('\0');
    return data;
}

// Each number from 0 to the highest gets a loca offset and an hmtx pair, whether or not a glyph
// was given for it, since both tables are indexed by glyph number.
QByteArray OutlineTrueTypeFont::fontData(
    const std::map<quint32, Glyph>& glyphs, int unitsPerEm, int ascent, int descent)
{
    // The cap at 0xfffe keeps the count within 16 bits. An empty map still yields a font with one
    // empty glyph, number 0.
    const int count = glyphs.empty() ? 1 : int(std::min<quint32>(glyphs.rbegin()->first, 0xfffe)) + 1;
    QByteArray glyf, loca, hmtx;
    int maxPoints = 0, maxContours = 0, maxAdvance = 0;
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool any = false;
    for (int g = 0; g < count; ++g) {
        // The offset is noted before the outline is appended. A glyph without an outline therefore
        // has the same offset as its successor, which is how the format marks it as empty.
        appendU32(loca, quint32(glyf.size()));
        const auto found = glyphs.find(quint32(g));
        int advance = 0, lsb = 0;
        if (found != glyphs.end()) {
            QRect bounds;
            int points = 0, contours = 0;
            glyf += glyphData(found->second.outline, &bounds, &points, &contours);
            advance = std::clamp(int(std::lround(found->second.advance)), 0, 0xffff);
            if (contours > 0) {
                // The rectangle was built from its two corner points, so its edges give back the
                // extremes exactly. With y up, top is the lowest y.
                lsb = bounds.left();
                // The first glyph with contours replaces the starting zeros instead of being
                // merged with them: if the outlines lie between 50 and 400, xMin is 50 and not 0.
                xMin = any ? std::min(xMin, bounds.left()) : bounds.left();
                yMin = any ? std::min(yMin, bounds.top()) : bounds.top();
                xMax = any ? std::max(xMax, bounds.right()) : bounds.right();
                yMax = any ? std::max(yMax, bounds.bottom()) : bounds.bottom();
                any = true;
            }
            maxPoints = std::max(maxPoints, points);
            maxContours = std::max(maxContours, contours);
        }
        maxAdvance = std::max(maxAdvance, advance);
        appendU16(hmtx, advance);
        appendU16(hmtx, lsb);
    }
    // One offset more than there are glyphs, because a glyph's length is the next offset minus its
    // own.
    appendU32(loca, quint32(glyf.size()));

    QByteArray head;
    appendU32(head, 0x00010000);
    appendU32(head, 0x00010000);
    appendU32(head, 0); // checksum adjustment
    appendU32(head, 0x5F0F3CF5);
    appendU16(head, 0x000B);
    appendU16(head, unitsPerEm);
    for (int i = 0; i < 4; ++i)
        appendU32(head, 0); // created, modified
    appendU16(head, xMin);
    appendU16(head, yMin);
    appendU16(head, xMax);
    appendU16(head, yMax);
    appendU16(head, 0); // mac style
    appendU16(head, 8); // smallest readable size
    appendU16(head, 2);
    // Has to agree with loca, which is written with 32-bit offsets above.
    appendU16(head, 1); // long offsets
    appendU16(head, 0);

    QByteArray hhea;
    appendU32(hhea, 0x00010000);
    appendU16(hhea, ascent);
    appendU16(hhea, descent);
    appendU16(hhea, 0);
    appendU16(hhea, maxAdvance);
    // The lsb of a glyph with contours is its own left edge, so the smallest of them is the font's
    // xMin, and the widest extent further down is xMax.
    appendU16(hhea, xMin);
    appendU16(hhea, 0);
    appendU16(hhea, xMax);
    appendU16(hhea, 1);
    appendU16(hhea, 0);
    appendU16(hhea, 0);
    for (int i = 0; i < 5; ++i)
        appendU16(hhea, 0);
    // The number of full advance and bearing pairs in hmtx; it equals the glyph count because the
    // loop writes a pair for each glyph.
    appendU16(hhea, count);

    QByteArray maxp;
    appendU32(maxp, 0x00010000);
    appendU16(maxp, count);
    appendU16(maxp, maxPoints);
    appendU16(maxp, maxContours);
    appendU16(maxp, 0);
    appendU16(maxp, 0);
    appendU16(maxp, 2);
    for (int i = 0; i < 8; ++i)
        appendU16(maxp, 0);

    QByteArray post;
    // Version 3 of this table carries no glyph names, so nothing follows its fixed header.
    appendU32(post, 0x00030000);
    for (int i = 0; i < 7; ++i)
        appendU32(post, 0);

    return SFNTTables::assemble({ { "head", head }, { "hhea", hhea }, { "maxp", maxp }, { "hmtx", hmtx },
                                    { "loca", loca }, { "glyf", glyf }, { "post", post } },
        false);
}

} // namespace platform

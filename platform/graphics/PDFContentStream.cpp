// Writing PDF content operators into a byte buffer.
#include "platform/graphics/PDFContentStream.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {

// Appends page content operators to one byte buffer, operands before their operator as PDF
// requires. The coordinates, matrices and colours pass through number(), which rounds to a fixed
// number of decimals and leaves a space behind, so that operands can follow one another without
// further separators; op() then ends the operator with a line break. Nothing checks the sequence,
// so balancing save and restore is up to the caller.
void PDFContentStream::number(double value, int decimals)
{
    // Readers take numbers up to about 2^31; nothing on a page lies further out.
    constexpr double limit = 1e9;
    // NaN and infinities, which PDF cannot express, become 0. The limit also keeps the scaled
    // value at 1e15 or less, well within a long long.
    value = std::isfinite(value) ? std::clamp(value, -limit, limit) : 0.0;
    static constexpr long long scales[] = { 1, 10, 100, 1000, 10000, 100000, 1000000 };
    decimals = std::clamp(decimals, 0, 6);
    const long long unit = scales[decimals];
    // Integer arithmetic on the scaled value: exact digits, no exponent. The
    // number is made in place and appended at once.
    long long whole = std::llround(value * double(unit));
    char text[32];
    char* end = text;
    // The sign is written separately, because -0.5 has a whole part of 0 that would lose it. A
    // value that rounds to zero gets no sign.
    if (whole < 0) {
        *end++ = '-';
        whole = -whole;
    }
    end = std::to_chars(end, text + sizeof text, whole / unit).ptr;
    long long fraction = whole % unit;
    if (fraction != 0) {
        int places = decimals;
        // Ends because fraction is not zero. 2.05 at three decimals is 2050: the fraction 50
        // shrinks to 5 with two places left, so one zero is put before the digit and the text
        // reads 2.05.
        while (fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
        char digits[8];
        const int length = int(std::to_chars(digits, digits + sizeof digits, fraction).ptr - digits);
        *end++ = '.';
        for (int i = length; i < places; ++i)
            *end++ = '0';
        end = std::copy(digits, digits + length, end);
    }
    *end++ = ' ';
    _data.append(text, end - text);
}

// Only the low 16 bits of the code are written.
void PDFContentStream::hexCode(quint32 code)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    const char text[6] = { '<', digits[(code >> 12) & 0xf], digits[(code >> 8) & 0xf],
        digits[(code >> 4) & 0xf], digits[code & 0xf], '>' };
    _data.append(text, 6);
}

// The first four entries are multiplied by coordinates, which magnifies their rounding error, so
// they get more decimals than the offsets.
void PDFContentStream::matrix(const QTransform& t)
{
    number(t.m11(), 6);
    number(t.m12(), 6);
    number(t.m21(), 6);
    number(t.m22(), 6);
    number(t.dx(), 4);
    number(t.dy(), 4);
}

void PDFContentStream::name(const QByteArray& resourceName)
{
    _data.append('/').append(resourceName).append(' ');
}

void PDFContentStream::concat(const QTransform& t)
{
    matrix(t);
    op("cm");
}

void PDFContentStream::point(const QPointF& p, int decimals)
{
    number(p.x(), decimals);
    number(p.y(), decimals);
}

// Points are mapped one by one as they are written. A curve whose data elements are cut off ends
// the output at once.
void PDFContentStream::path(const QPainterPath& path, const QTransform& t, int decimals)
{
    // A subpath that comes back to its start is closed, so that a stroke
    // joins there instead of capping both ends.
    const int count = path.elementCount();
    QPointF start, last;
    const auto endSubpath = [&](int index) {
        // The ends are compared in the path's own coordinates, before mapping and rounding. At
        // index 0 there is no earlier subpath to close.
        if (index > 0 && last == start)
            op("h");
    };
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            endSubpath(i);
            start = last = QPointF(e);
            point(t.map(last), decimals);
            op("m");
            break;
        case QPainterPath::LineToElement:
            last = QPointF(e);
            point(t.map(last), decimals);
            op("l");
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 >= count)
                return;
            last = QPointF(path.elementAt(i + 2));
            point(t.map(QPointF(e)), decimals);
            point(t.map(QPointF(path.elementAt(i + 1))), decimals);
            point(t.map(last), decimals);
            op("c");
            i += 2;
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    endSubpath(count);
}

void PDFContentStream::rect(const QRectF& r, int decimals)
{
    point(r.topLeft(), decimals);
    number(r.width(), decimals);
    number(r.height(), decimals);
    op("re");
}

void PDFContentStream::fillColor(const QColor& color)
{
    colorOperator(color, "g", "rg");
}

void PDFContentStream::strokeColor(const QColor& color)
{
    colorOperator(color, "G", "RG");
}

// Converted to RGB first, so colours of other models can be compared by component. A grey of 128
// in all three components becomes one operand, 0.502. Alpha is not written here.
void PDFContentStream::colorOperator(const QColor& color, const char* grayOp, const char* rgbOp)
{
    const QColor rgb = color.toRgb();
    if (rgb.redF() == rgb.greenF() && rgb.greenF() == rgb.blueF()) {
        number(rgb.redF(), 4);
        op(grayOp);
        return;
    }
    number(rgb.redF(), 4);
    number(rgb.greenF(), 4);
    number(rgb.blueF(), 4);
    op(rgbOp);
}

} // namespace platform

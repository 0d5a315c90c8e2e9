/*
 * Composes 2-D affine matrices and applies them to points, sizes, paths and painters. Changing
 * operations build a matrix and hand it to multiply(), where the argument order decides which acts
 * first: translating, rotating and scaling put the new matrix before the current one,
 * appendTransform() puts it after. Conversion to and from QTransform copies the six values as they
 * are, since Qt also maps row vectors with the translation in the bottom row.
 */
#include "platform/graphics/AffineTransform.h"

#include "platform/graphics/BezierPath.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace platform {

namespace {

// The product a * b: points go through a first, then b.
AffineTransform::Matrix multiply(const AffineTransform::Matrix& a, const AffineTransform::Matrix& b)
{
    // The linear part of b also acts on the translation of a: moving by (10, 0) and then scaling
    // by 2 gives tX = 10 * 2 + 0 = 20.
    return { a.m11 * b.m11 + a.m12 * b.m21, a.m11 * b.m12 + a.m12 * b.m22, a.m21 * b.m11 + a.m22 * b.m21,
        a.m21 * b.m12 + a.m22 * b.m22, a.tX * b.m11 + a.tY * b.m21 + b.tX,
        a.tX * b.m12 + a.tY * b.m22 + b.tY };
}

} // namespace

AffineTransform AffineTransform::fromQTransform(const QTransform& t)
{
    return AffineTransform(Matrix { t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy() });
}

void AffineTransform::translateXBy(double dx, double dy)
{
    _m = multiply(Matrix { 1, 0, 0, 1, dx, dy }, _m);
}

void AffineTransform::rotateByDegrees(double degrees)
{
    // Exact values for the quarter turns keep rectangles rectangular.
    const double turns = degrees / 90.0;
    // The bound keeps the cast below in range and sends an infinite angle to the general path.
    if (turns == std::floor(turns) && std::abs(turns) < 1e9) {
        // The remainder keeps the sign in C++, so 4 is added and the remainder taken again: -90
        // degrees is -1 turn, (-1 + 4) % 4 = 3, giving cosine 0 and sine -1.
        const long long quarter = ((static_cast<long long>(turns) % 4) + 4) % 4;
        static constexpr double cosines[] = { 1, 0, -1, 0 };
        static constexpr double sines[] = { 0, 1, 0, -1 };
        _m = multiply(
            Matrix { cosines[quarter], sines[quarter], -sines[quarter], cosines[quarter], 0, 0 }, _m);
        return;
    }
    rotateByRadians(degrees * std::numbers::pi / 180.0);
}

void AffineTransform::rotateByRadians(double radians)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    _m = multiply(Matrix { c, s, -s, c, 0, 0 }, _m);
}

void AffineTransform::scaleBy(double scale)
{
    scaleXBy(scale, scale);
}

void AffineTransform::scaleXBy(double sx, double sy)
{
    _m = multiply(Matrix { sx, 0, 0, sy, 0, 0 }, _m);
}

void AffineTransform::appendTransform(const AffineTransform& other)
{
    _m = multiply(_m, other._m);
}

void AffineTransform::prependTransform(const AffineTransform& other)
{
    _m = multiply(other._m, _m);
}

bool AffineTransform::isInvertible() const
{
    const double det = _m.m11 * _m.m22 - _m.m12 * _m.m21;
    // A NaN determinant would pass the comparison with 0, hence isfinite().
    return std::isfinite(det) && det != 0.0;
}

bool AffineTransform::invert()
{
    if (!isInvertible())
        return false;
    const double det = _m.m11 * _m.m22 - _m.m12 * _m.m21;
    Matrix inverse;
    inverse.m11 = _m.m22 / det;
    inverse.m12 = -_m.m12 / det;
    inverse.m21 = -_m.m21 / det;
    inverse.m22 = _m.m11 / det;
    // Uses the inverted linear part, so it must come after it: with scale 2 and tX 10 this is -(10
    // * 0.5) = -5, and 3, mapped to 16, returns as 8 - 5 = 3.
    inverse.tX = -(_m.tX * inverse.m11 + _m.tY * inverse.m21);
    inverse.tY = -(_m.tX * inverse.m12 + _m.tY * inverse.m22);
    _m = inverse;
    return true;
}

QPointF AffineTransform::transformPoint(const QPointF& p) const
{
    return { _m.m11 * p.x() + _m.m21 * p.y() + _m.tX, _m.m12 * p.x() + _m.m22 * p.y() + _m.tY };
}

QSizeF AffineTransform::transformSize(const QSizeF& s) const
{
    return { _m.m11 * s.width() + _m.m21 * s.height(), _m.m12 * s.width() + _m.m22 * s.height() };
}

BezierPath AffineTransform::transformBezierPath(const BezierPath& path) const
{
    BezierPath result = path;
    result.transformUsingAffineTransform(*this);
    return result;
}

void AffineTransform::concat(QPainter& painter) const
{
    painter.setWorldTransform(toQTransform(), true);
}

void AffineTransform::set(QPainter& painter) const
{
    painter.setWorldTransform(toQTransform(), false);
}

QTransform AffineTransform::toQTransform() const
{
    return QTransform(_m.m11, _m.m12, _m.m21, _m.m22, _m.tX, _m.tY);
}

} // namespace platform

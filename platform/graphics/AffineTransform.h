// A 2-D affine transform composed in the platform's order: translate, rotate
// and scale act on points before the transform they are applied to, so the
// operation written last acts first on a point.
#pragma once

#include <QPointF>
#include <QSizeF>
#include <QTransform>

class QPainter;

namespace platform {

class BezierPath;

class AffineTransform {
public:
    // The matrix [m11 m12 0; m21 m22 0; tX tY 1]; a point (x, y) maps to
    // (m11 x + m21 y + tX, m12 x + m22 y + tY).
    struct Matrix {
        double m11 = 1, m12 = 0, m21 = 0, m22 = 1, tX = 0, tY = 0;
        bool operator==(const Matrix&) const = default;
    };

    AffineTransform() = default;
    explicit AffineTransform(const Matrix& matrix) : _m(matrix) {}
    static AffineTransform fromQTransform(const QTransform& transform);

    const Matrix& transformStruct() const { return _m; }
    void setTransformStruct(const Matrix& matrix) { _m = matrix; }

    void translateXBy(double dx, double dy);
    void rotateByDegrees(double degrees);
    void rotateByRadians(double radians);
    void scaleBy(double scale);
    void scaleXBy(double sx, double sy);
    // Points go through this transform, then through other.
    void appendTransform(const AffineTransform& other);
    // Points go through other, then through this transform.
    void prependTransform(const AffineTransform& other);
    // Inverts in place; a singular transform is left unchanged and false returned.
    bool invert();
    bool isInvertible() const;

    QPointF transformPoint(const QPointF& point) const;
    // Sizes are vectors: the translation does not apply.
    QSizeF transformSize(const QSizeF& size) const;
    BezierPath transformBezierPath(const BezierPath& path) const;

    // Makes the transform act first on everything drawn after (the painter's
    // current transform then applies to the result).
    void concat(QPainter& painter) const;
    // Replaces the painter's world transform.
    void set(QPainter& painter) const;

    QTransform toQTransform() const;
    bool operator==(const AffineTransform&) const = default;

private:
    Matrix _m;
};

}  // namespace platform

// Pieces the shape outlines are built from: the edges of a rectangle as given
// (also when its size is negative), closed polygons, boxes of points, apex
// directions after a mirror and the turn of an outline about its centre.
#pragma once

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/BezierPath.h"

#include <QPointF>
#include <QRectF>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace rboutline {

struct Edges {
    explicit Edges(const QRectF& r)
        : minX(r.x())
        , midX(r.x() + r.width() / 2)
        , maxX(r.x() + r.width())
        , minY(r.y())
        , midY(r.y() + r.height() / 2)
        , maxY(r.y() + r.height())
        , w(r.width())
        , h(r.height())
    {
    }
    double minX, midX, maxX, minY, midY, maxY, w, h;
};

inline platform::BezierPath polygon(std::initializer_list<QPointF> points)
{
    platform::BezierPath path;
    bool first = true;
    for (const QPointF& p : points) {
        if (first)
            path.moveToPoint(p);
        else
            path.lineToPoint(p);
        first = false;
    }
    path.closePath();
    return path;
}

// Maps points by a turn of degrees about center.
inline platform::AffineTransform turnAbout(const QPointF& center, double degrees)
{
    platform::AffineTransform transform;
    transform.translateXBy(center.x(), center.y());
    transform.rotateByDegrees(degrees);
    transform.translateXBy(-center.x(), -center.y());
    return transform;
}

// The direction of an apex (0 up, 90 left, 180 down, 270 right) once the
// shape is mirrored left to right or top to bottom; other angles stay.
inline qint64 apexFlippedHorizontally(qint64 angle)
{
    return angle == 90 ? 270 : angle == 270 ? 90 : angle;
}

inline qint64 apexFlippedVertically(qint64 angle)
{
    return angle == 0 ? 180 : angle == 180 ? 0 : angle;
}

// The box of the points given, kept also when it is flat (a null
// rectangle would drop out of a union).
struct PointBox {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    void add(const QPointF& p)
    {
        minX = std::min(minX, p.x());
        minY = std::min(minY, p.y());
        maxX = std::max(maxX, p.x());
        maxY = std::max(maxY, p.y());
    }
    void add(const QRectF& r)
    {
        add(r.topLeft());
        add(r.bottomRight());
    }
    bool isEmpty() const { return minX > maxX; }
    QRectF rect() const { return isEmpty() ? QRectF() : QRectF(minX, minY, maxX - minX, maxY - minY); }
};

} // namespace rboutline

// Shared pieces of the outline tests: a path as a list of elements, point
// comparisons and shapes set up in given bounds.
#pragma once

#include "platform/graphics/BezierPath.h"

#include <gtest/gtest.h>

#include <QPointF>
#include <QRectF>

#include <cmath>
#include <memory>
#include <vector>

namespace shape_test {

struct Element {
    platform::BezierPathElement type;
    QPointF p[3];
    // The point the element ends at (none for a close).
    QPointF end() const { return type == platform::BezierPathElement::CurveTo ? p[2] : p[0]; }
};

inline std::vector<Element> elements(const platform::BezierPath& path)
{
    std::vector<Element> list;
    for (int i = 0; i < path.elementCount(); ++i) {
        Element e {};
        e.type = path.elementAtIndex(i, e.p);
        list.push_back(e);
    }
    return list;
}

// The points of the move and line elements, in order.
inline std::vector<QPointF> corners(const platform::BezierPath& path)
{
    std::vector<QPointF> points;
    for (const Element& e : elements(path))
        if (e.type == platform::BezierPathElement::MoveTo || e.type == platform::BezierPathElement::LineTo)
            points.push_back(e.p[0]);
    return points;
}

inline ::testing::AssertionResult near(const QPointF& a, const QPointF& b, double tolerance = 1e-9)
{
    if (std::fabs(a.x() - b.x()) <= tolerance && std::fabs(a.y() - b.y()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "(" << a.x() << ", " << a.y() << ") is not (" << b.x() << ", " << b.y() << ")";
}

inline ::testing::AssertionResult nearRect(const QRectF& a, const QRectF& b, double tolerance = 1e-9)
{
    if (std::fabs(a.x() - b.x()) <= tolerance && std::fabs(a.y() - b.y()) <= tolerance
        && std::fabs(a.width() - b.width()) <= tolerance && std::fabs(a.height() - b.height()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "{" << a.x() << ", " << a.y() << ", " << a.width() << ", " << a.height() << "} is not {" << b.x()
        << ", " << b.y() << ", " << b.width() << ", " << b.height() << "}";
}

inline double distance(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// A shape of the class in the bounds with the stroke width given (0: no stroke).
template <typename T> std::shared_ptr<T> shapeIn(const QRectF& bounds, double stroke = 0)
{
    auto shape = std::make_shared<T>();
    shape->setBounds(bounds);
    shape->setStrokeLineWidth(stroke > 0 ? stroke : 1);
    shape->setDrawsStroke(stroke > 0);
    return shape;
}

} // namespace shape_test

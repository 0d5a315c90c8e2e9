// The rectangle spanned by two corner points, as a rubber band draws it.
#pragma once

#include <QPointF>
#include <QRectF>

// Origin at the smaller x and y of the points, sides the distances between
// them; two equal points give an empty rectangle at that point.
QRectF rectFromTwoPoints(QPointF a, QPointF b);

/*
 * Takes minima and absolute differences, so the order of the corners is irrelevant.
 */
#include "labelora/model/RectFromTwoPoints.h"

#include <cmath>

QRectF rectFromTwoPoints(QPointF a, QPointF b)
{
    return QRectF(std::fmin(a.x(), b.x()), std::fmin(a.y(), b.y()), std::fabs(a.x() - b.x()),
                  std::fabs(a.y() - b.y()));
}

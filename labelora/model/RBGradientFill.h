// The two-colour gradient fills of graphics: a linear gradient along an
// angle, mirrored about a centre position, or a radial gradient about a
// centre, painted with the platform's axial and radial shadings.
#pragma once

#include "platform/foundation/Color.h"

#include <QPointF>
#include <QRectF>

class RBGradientFill {
public:
    RBGradientFill() = default;
    virtual ~RBGradientFill() = default;

    // Type 2 linear, 3 radial; centre c of the end colour along the axis (0-1,
    // -1 for none); centre size s (band width or inner circle ratio); angle in degrees.
    void setGradientType(qint64 type, double center, double centerSize, double angle);
    void setStartColor(const platform::ColorRef& start, const platform::ColorRef& end);

    qint64 gradientType() const { return _gradientType; }
    double gradientCenter() const { return _gradientCenter; }
    double gradientCenterSize() const { return _gradientCenterSize; }
    double gradientAngle() const { return _gradientAngle; }
    platform::ColorRef startColor() const { return _startColor; }
    platform::ColorRef endColor() const { return _endColor; }

    // Paints the gradient for the frame into the current graphics context,
    // which the caller has clipped to the outline.
    void drawGradientInRect(const QRectF& rect) const;
    // The axis of one shading for centre position c in the frame; radius is
    // written for radial gradients only.
    void calculateGradientStartPoint(QPointF* start, QPointF* centerPoint, double* radius, double center,
                                     const QRectF& rect) const;
    // Paints one shading: axial from start to centerPoint, or radial about centerPoint.
    virtual void drawGradientFromStartPoint(const QPointF& start, const QPointF& centerPoint, double radius) const;

private:
    qint64 _gradientType = 2;
    double _gradientCenter = -1;
    double _gradientCenterSize = 0;
    double _gradientAngle = 0;
    platform::ColorRef _startColor;
    platform::ColorRef _endColor;
};

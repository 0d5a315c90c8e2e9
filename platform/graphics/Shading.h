// Axial and radial shadings driven by a function from t in [0, 1] to device
// RGB components with alpha (each 0 to 1, not premultiplied), painted into
// the painter's clip. The function is sampled every 1/256 and drawn as a Qt
// gradient with those stops (less the ones a straight blend of their
// neighbours gives anyway): vector output stays vector (PDF, printers) and
// the parts of the plane that an end without extension leaves unpainted are
// cut away geometrically.
#pragma once

#include <QColor>
#include <QGradientStops>
#include <QPointF>

#include <array>
#include <functional>
#include <utility>
#include <vector>

class QPainter;

namespace platform {

using ShadingComponents = std::array<double, 4>; // red, green, blue, alpha
using ShadingFunction = std::function<ShadingComponents(double t)>;

class Shading {
public:
    // t runs from 0 at start to 1 at end along the line through both; an end
    // without extension paints nothing beyond the line perpendicular to the
    // axis there.
    static Shading axial(const QPointF& start, const QPointF& end, const ShadingFunction& function,
        bool extendStart = false, bool extendEnd = false);
    // Concentric circles about center: t is 0 on the start circle and 1 on the
    // end circle; an extended end carries its colour on across the plane
    // (outwards for the larger circle, to the centre for the smaller one).
    static Shading radial(const QPointF& center, double startRadius, double endRadius,
        const ShadingFunction& function, bool extendStart = true, bool extendEnd = true);

    // A straight blend from one colour to the other: the shading of the
    // function that mixes them linearly, without sampling it.
    static Shading axialBlend(const QPointF& start, const QPointF& end, const ShadingComponents& from,
        const ShadingComponents& to, bool extendStart = false, bool extendEnd = false);
    static Shading radialBlend(const QPointF& center, double startRadius, double endRadius,
        const ShadingComponents& from, const ShadingComponents& to, bool extendStart = true,
        bool extendEnd = true);

    // Paints the shading into the painter's clip (its whole device without
    // one). A shading without extent (equal points or radii) paints nothing.
    // Into a document (PDF) an axial shading goes as one shared ramp picture.
    void draw(QPainter& painter) const;
    // The gradient's stops, t from 0 to 1.
    const QGradientStops& stops() const { return _stops; }

private:
    enum class Kind { Axial, Radial };
    Shading() = default;
    static Shading axialWithSamples(const QPointF& start, const QPointF& end,
        const std::vector<std::pair<double, QColor>>& samples, bool extendStart, bool extendEnd);
    static Shading radialWithSamples(const QPointF& center, double startRadius, double endRadius,
        const std::vector<std::pair<double, QColor>>& samples, bool extendStart, bool extendEnd);
    // An axial shading for a document writer: the band from origin along the
    // axis (from and to measured along it, length its length) and across width.
    void drawAxialRamp(QPainter& painter, const QPointF& axis, const QPointF& width, const QPointF& origin,
        double from, double to, double length) const;

    Kind _kind = Kind::Axial;
    QPointF _start;
    QPointF _end;
    double _startRadius = 0.0;
    double _endRadius = 0.0;
    bool _extendStart = false;
    bool _extendEnd = false;
    QGradientStops _stops;
};

} // namespace platform

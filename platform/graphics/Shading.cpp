#include "platform/graphics/Shading.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int kSamples = 256;

QColor colorFromComponents(const ShadingComponents& c)
{
    auto unit
        = [](double v) { return std::isfinite(v) ? static_cast<float>(std::clamp(v, 0.0, 1.0)) : 0.0f; };
    return QColor::fromRgbF(unit(c[0]), unit(c[1]), unit(c[2]), unit(c[3]));
}

// Whether the colour at t lies within half a level of the straight blend from a to b.
bool onBlend(const std::pair<double, QColor>& a, const std::pair<double, QColor>& b,
    const std::pair<double, QColor>& at)
{
    const double f = (at.first - a.first) / (b.first - a.first);
    const auto near = [f](float from, float to, float value) {
        return std::abs(from + (to - from) * f - value) <= 0.5 / 255;
    };
    return near(a.second.redF(), b.second.redF(), at.second.redF())
        && near(a.second.greenF(), b.second.greenF(), at.second.greenF())
        && near(a.second.blueF(), b.second.blueF(), at.second.blueF())
        && near(a.second.alphaF(), b.second.alphaF(), at.second.alphaF());
}

using Samples = std::vector<std::pair<double, QColor>>;

// (t, colour) every 1/256 from t = 0 to t = 1, without the samples that the
// blend of their neighbours gives anyway: a plain two-colour gradient keeps two
// stops, so that each shading of a printed page stays a few bytes.
Samples samples(const ShadingFunction& function)
{
    Samples all;
    all.reserve(kSamples + 1);
    QByteArray key;
    key.reserve((kSamples + 1) * 8);
    for (int i = 0; i <= kSamples; ++i) {
        const double t = static_cast<double>(i) / kSamples;
        const QColor color = function ? colorFromComponents(function(t)) : QColor(Qt::transparent);
        all.emplace_back(t, color);
        const QRgba64 rgba = color.rgba64();
        key.append(reinterpret_cast<const char*>(&rgba), sizeof rgba);
    }
    // The thinning compares each sample with all of its run; a sheet of labels
    // draws the same gradient on every label, so its result is kept by the colours.
    thread_local QHash<QByteArray, Samples> known;
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    Samples kept { all.front() };
    size_t anchor = 0;
    for (size_t next = 2; next < all.size(); ++next) {
        bool straight = true;
        for (size_t between = anchor + 1; between < next && straight; ++between)
            straight = onBlend(all[anchor], all[next], all[between]);
        if (!straight) {
            anchor = next - 1;
            kept.push_back(all[anchor]);
        }
    }
    kept.push_back(all.back());
    if (known.size() >= 64)
        known.clear();
    known.insert(key, kept);
    return kept;
}

// A straight blend keeps its two ends: every sample between lies on it. Ends
// outside the unit range are clamped along the way, so they are sampled.
Samples blendSamples(const ShadingComponents& from, const ShadingComponents& to)
{
    const auto inUnitRange = [](const ShadingComponents& c) {
        return std::all_of(c.begin(), c.end(), [](double v) { return v >= 0.0 && v <= 1.0; });
    };
    if (!inUnitRange(from) || !inUnitRange(to)) {
        return samples([from, to](double t) {
            ShadingComponents mixed;
            for (size_t i = 0; i < mixed.size(); ++i)
                mixed[i] = (1 - t) * from[i] + t * to[i];
            return mixed;
        });
    }
    return { { 0.0, colorFromComponents(from) }, { 1.0, colorFromComponents(to) } };
}

// The area to paint, in user coordinates.
bool paintArea(const QPainter& painter, QRectF& area)
{
    if (painter.hasClipping()) {
        area = painter.clipBoundingRect();
    } else {
        bool invertible = false;
        const QTransform toUser = painter.combinedTransform().inverted(&invertible);
        if (!invertible)
            return false;
        const QPaintDevice* device = painter.device();
        const double ratio = std::max(1.0, device->devicePixelRatio());
        const double width = device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap
            ? device->width()
            : device->width() * ratio;
        const double height = device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap
            ? device->height()
            : device->height() * ratio;
        area = toUser.mapRect(QRectF(0, 0, width, height));
    }
    if (area.isEmpty())
        return false;
    // A margin so that edges of the area are covered whole.
    const double margin = std::max(area.width(), area.height()) * 0.01 + 1.0;
    area.adjust(-margin, -margin, margin, margin);
    return true;
}

// The colours of the stops across an image one pixel high. A document
// writer keeps one copy of an image it is given again, so the shading of a
// sheet of labels is one picture in the output rather than one object per label.
QImage rampImage(const QGradientStops& stops)
{
    QByteArray key;
    for (const auto& [t, color] : stops) {
        const QRgba64 rgba = color.rgba64();
        key.append(reinterpret_cast<const char*>(&t), sizeof t);
        key.append(reinterpret_cast<const char*>(&rgba), sizeof rgba);
    }
    thread_local QHash<QByteArray, QImage> ramps;
    if (const auto found = ramps.constFind(key); found != ramps.constEnd())
        return *found;
    QImage ramp(kSamples, 1, QImage::Format_ARGB32_Premultiplied);
    ramp.fill(Qt::transparent);
    {
        QPainter painter(&ramp);
        QLinearGradient gradient(0, 0, kSamples, 0);
        gradient.setStops(stops);
        painter.fillRect(ramp.rect(), gradient);
    }
    if (ramps.size() >= 64)
        ramps.clear();
    ramps.insert(key, ramp);
    return ramp;
}

bool writesDocument(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Pdf;
}

} // namespace

Shading Shading::axial(const QPointF& start, const QPointF& end, const ShadingFunction& function,
    bool extendStart, bool extendEnd)
{
    return axialWithSamples(start, end, samples(function), extendStart, extendEnd);
}

Shading Shading::axialBlend(const QPointF& start, const QPointF& end, const ShadingComponents& from,
    const ShadingComponents& to, bool extendStart, bool extendEnd)
{
    return axialWithSamples(start, end, blendSamples(from, to), extendStart, extendEnd);
}

Shading Shading::radial(const QPointF& center, double startRadius, double endRadius,
    const ShadingFunction& function, bool extendStart, bool extendEnd)
{
    return radialWithSamples(center, startRadius, endRadius, samples(function), extendStart, extendEnd);
}

Shading Shading::radialBlend(const QPointF& center, double startRadius, double endRadius,
    const ShadingComponents& from, const ShadingComponents& to, bool extendStart, bool extendEnd)
{
    return radialWithSamples(center, startRadius, endRadius, blendSamples(from, to), extendStart, extendEnd);
}

Shading Shading::axialWithSamples(const QPointF& start, const QPointF& end,
    const std::vector<std::pair<double, QColor>>& list, bool extendStart, bool extendEnd)
{
    Shading shading;
    shading._kind = Kind::Axial;
    shading._start = start;
    shading._end = end;
    shading._extendStart = extendStart;
    shading._extendEnd = extendEnd;
    for (const auto& [t, color] : list)
        shading._stops.append({ t, color });
    return shading;
}

Shading Shading::radialWithSamples(const QPointF& center, double startRadius, double endRadius,
    const std::vector<std::pair<double, QColor>>& list, bool extendStart, bool extendEnd)
{
    Shading shading;
    shading._kind = Kind::Radial;
    shading._start = shading._end = center;
    shading._startRadius = startRadius;
    shading._endRadius = endRadius;
    shading._extendStart = extendStart;
    shading._extendEnd = extendEnd;
    const bool valid = std::isfinite(startRadius) && std::isfinite(endRadius) && startRadius >= 0.0
        && endRadius >= 0.0 && startRadius != endRadius;
    if (!valid)
        return shading;
    // Gradient positions run from the centre (0) to the larger circle (1).
    const double outer = std::max(startRadius, endRadius);
    QGradientStops stops;
    for (const auto& [t, color] : list)
        stops.append({ (startRadius + t * (endRadius - startRadius)) / outer, color });
    if (startRadius > endRadius)
        std::reverse(stops.begin(), stops.end());
    if (stops.front().first > 0.0)
        stops.prepend({ 0.0, stops.front().second });
    shading._stops = stops;
    return shading;
}

void Shading::draw(QPainter& painter) const
{
    if (_stops.isEmpty() || !painter.isActive() || !std::isfinite(_start.x()) || !std::isfinite(_start.y())
        || !std::isfinite(_end.x()) || !std::isfinite(_end.y()))
        return;
    QRectF area;
    if (!paintArea(painter, area))
        return;

    QPainterPath region;
    QBrush brush;
    if (_kind == Kind::Axial) {
        const QPointF axis = _end - _start;
        const double length = std::hypot(axis.x(), axis.y());
        if (length == 0.0)
            return;
        const QPointF along = axis / length;
        const QPointF across(-along.y(), along.x());
        // The area's extent along and across the axis, measured from start.
        double minAlong = INFINITY, maxAlong = -INFINITY, minAcross = INFINITY, maxAcross = -INFINITY;
        for (const QPointF& corner :
            { area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight() }) {
            const QPointF d = corner - _start;
            const double a = d.x() * along.x() + d.y() * along.y();
            const double c = d.x() * across.x() + d.y() * across.y();
            minAlong = std::min(minAlong, a);
            maxAlong = std::max(maxAlong, a);
            minAcross = std::min(minAcross, c);
            maxAcross = std::max(maxAcross, c);
        }
        const double from = _extendStart ? std::min(minAlong, 0.0) : 0.0;
        const double to = _extendEnd ? std::max(maxAlong, length) : length;
        if (from >= to)
            return;
        if (writesDocument(painter)) {
            drawAxialRamp(painter, along * length, across * (maxAcross - minAcross),
                _start + across * minAcross, from, to, length);
            return;
        }
        QPolygonF band;
        band << _start + along * from + across * minAcross << _start + along * to + across * minAcross
             << _start + along * to + across * maxAcross << _start + along * from + across * maxAcross;
        region.addPolygon(band);
        region.closeSubpath();
        QLinearGradient gradient(_start, _end);
        gradient.setStops(_stops);
        gradient.setSpread(QGradient::PadSpread);
        brush = QBrush(gradient);
    } else {
        if (_stops.size() <= 1)
            return;
        const double outer = std::max(_startRadius, _endRadius);
        const double inner = std::min(_startRadius, _endRadius);
        const bool startIsOuter = _startRadius > _endRadius;
        region.addRect(area);
        QPainterPath outerDisc, innerDisc;
        outerDisc.addEllipse(_start, outer, outer);
        innerDisc.addEllipse(_start, inner, inner);
        // Without extension the outer circle's end paints nothing outside it,
        // the inner circle's end nothing inside it.
        if (!(startIsOuter ? _extendStart : _extendEnd))
            region = region.intersected(outerDisc);
        if (!(startIsOuter ? _extendEnd : _extendStart) && inner > 0.0)
            region = region.subtracted(innerDisc);
        QRadialGradient gradient(_start, outer);
        gradient.setStops(_stops);
        gradient.setSpread(QGradient::PadSpread);
        brush = QBrush(gradient);
    }
    painter.fillPath(region, brush);
}

void Shading::drawAxialRamp(QPainter& painter, const QPointF& axis, const QPointF& width,
    const QPointF& origin, double from, double to, double length) const
{
    // Beyond the axis the end colours carry on as plain fills.
    const auto band = [&](double a, double b) {
        QPolygonF polygon;
        polygon << origin + axis * (a / length) << origin + axis * (b / length)
                << origin + axis * (b / length) + width << origin + axis * (a / length) + width;
        return polygon;
    };
    const auto fill = [&](const QPolygonF& polygon, const QColor& color) {
        QPainterPath path;
        path.addPolygon(polygon);
        path.closeSubpath();
        painter.fillPath(path, color);
    };
    if (from < 0)
        fill(band(from, 0), _stops.front().second);
    if (to > length)
        fill(band(length, to), _stops.back().second);
    // A blend thinner than a device unit shows nowhere; as a picture a
    // reader would widen it to a whole pixel of its own.
    if (painter.combinedTransform().map(QLineF(origin, origin + axis)).length() < 1)
        return;
    painter.save();
    painter.setTransform(
        QTransform(axis.x() / kSamples, axis.y() / kSamples, width.x(), width.y(), origin.x(), origin.y()),
        true);
    painter.drawImage(QRectF(0, 0, kSamples, 1), rampImage(_stops));
    painter.restore();
}

} // namespace platform

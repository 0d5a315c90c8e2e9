// Axial and radial shading dictionaries made from Qt gradients.
#include "platform/graphics/PDFShadings.h"

#include <QColor>
#include <QGradient>

namespace platform {

namespace {

QByteArray shadingNumber(double value)
{
    return QByteArray::number(value, 'g', 8);
}

QByteArray shadingColor(const QColor& color)
{
    // Converts colours given in another model, such as HSV. Alpha is not written; nameForGradient
    // has already turned translucent stops away.
    const QColor rgb = color.toRgb();
    return "[" + shadingNumber(rgb.redF()) + " " + shadingNumber(rgb.greenF()) + " "
        + shadingNumber(rgb.blueF()) + "]";
}

QByteArray blendFunction(const QColor& from, const QColor& to)
{
    // An exponent of 1 makes the function a straight blend: at 0.25 the result is a quarter of the
    // way from C0 to C1.
    return "<</FunctionType 2/Domain[0 1]/C0" + shadingColor(from) + "/C1" + shadingColor(to) + "/N 1>>";
}

} // namespace

// Brings the stops to a list that spans 0 to 1, turns it into a colour function, and wraps that in
// a shading dictionary whose text decides whether a name already exists.
QByteArray PDFShadings::nameForGradient(const QGradient& gradient)
{
    if (gradient.coordinateMode() != QGradient::LogicalMode || gradient.spread() != QGradient::PadSpread)
        return {};
    QGradientStops stops;
    for (const QGradientStop& stop : gradient.stops()) {
        if (stop.second.alpha() != 255)
            return {};
        if (!stops.isEmpty() && stop.first <= stops.back().first)
            continue; // a step: the later colour starts where the earlier ends
        stops.append(stop);
    }
    if (stops.isEmpty())
        return {};
    // Flat ends stand for the pad spread: stops at 0.25 and 0.75 become 0, 0.25, 0.75 and 1, with
    // the outer colours repeated.
    if (stops.front().first > 0)
        stops.prepend({ 0.0, stops.front().second });
    if (stops.back().first < 1)
        stops.append({ 1.0, stops.back().second });
    if (stops.size() == 1)
        stops.append({ 1.0, stops.front().second });

    QByteArray function;
    if (stops.size() == 2) {
        function = blendFunction(stops[0].second, stops[1].second);
    } else {
        // Each pair of neighbouring stops gets its own blend. Stops at 0, 0.25, 0.75 and 1 give
        // three functions, Bounds[0.25 0.75] with the inner positions only, and three "0 1" pairs
        // in Encode, which stretch each interval to the 0 to 1 its blend expects.
        QByteArray functions, bounds, encode;
        for (qsizetype i = 0; i + 1 < stops.size(); ++i) {
            functions += blendFunction(stops[i].second, stops[i + 1].second);
            if (i > 0)
                bounds += shadingNumber(stops[i].first) + " ";
            encode += "0 1 ";
        }
        function = "<</FunctionType 3/Domain[0 1]/Functions[" + functions + "]/Bounds[" + bounds.trimmed()
            + "]/Encode[" + encode.trimmed() + "]>>";
    }

    QByteArray shading;
    if (gradient.type() == QGradient::LinearGradient) {
        const auto& linear = static_cast<const QLinearGradient&>(gradient);
        shading = "<</ShadingType 2/ColorSpace/DeviceRGB/Coords[" + shadingNumber(linear.start().x()) + " "
            + shadingNumber(linear.start().y()) + " " + shadingNumber(linear.finalStop().x()) + " "
            + shadingNumber(linear.finalStop().y()) + "]";
    } else if (gradient.type() == QGradient::RadialGradient) {
        const auto& radial = static_cast<const QRadialGradient&>(gradient);
        // The focal circle comes first because position 0 of the gradient lies there and position
        // 1 on the outer circle.
        shading = "<</ShadingType 3/ColorSpace/DeviceRGB/Coords[" + shadingNumber(radial.focalPoint().x())
            + " " + shadingNumber(radial.focalPoint().y()) + " " + shadingNumber(radial.focalRadius()) + " "
            + shadingNumber(radial.center().x()) + " " + shadingNumber(radial.center().y()) + " "
            + shadingNumber(radial.radius()) + "]";
    } else {
        return {};
    }
    shading += "/Function" + function + "/Extend[true true]>>";
    // The whole dictionary text is the key, so gradients that come out as the same text share one
    // entry. Entries are never removed, which keeps the size a fresh number for the next name.
    if (const auto found = _names.constFind(shading); found != _names.cend())
        return *found;
    const QByteArray name = "Sh" + QByteArray::number(_names.size());
    _names.insert(shading, name);
    _entries += "/" + name + shading;
    return name;
}

} // namespace platform

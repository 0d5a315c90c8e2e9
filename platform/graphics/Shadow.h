// A drop shadow as the platform describes one: an offset in base units with
// y pointing up, a blur radius in base units and a colour. Set on the current
// graphics context, it is cast by everything drawn until that state is
// restored.
#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>

namespace platform {

class Shadow {
public:
    // No offset, no blur, black at one third opacity.
    Shadow();
    Shadow(const QSizeF& offset, double blurRadius, const QColor& color);

    QSizeF shadowOffset() const { return _offset; }
    void setShadowOffset(const QSizeF& offset) { _offset = offset; }
    double shadowBlurRadius() const { return _blurRadius; }
    void setShadowBlurRadius(double radius) { _blurRadius = radius; }
    QColor shadowColor() const { return _color; }
    void setShadowColor(const QColor& color) { _color = color; }

    // Standard deviation, in base units, of the Gaussian that the blur radius stands for.
    double blurSigma() const;
    // A shadow that cannot be seen (transparent colour or non-finite values) is skipped.
    bool isVisible() const;

    // Sets the shadow in the current graphics context's current state; nothing
    // happens without a current context. drawingBounds, in the current user
    // coordinates, bounds what will be drawn while the shadow is set (drawing
    // beyond them is cut off); a null rectangle stands for the whole visible area.
    void set(const QRectF& drawingBounds = {}) const;

    bool operator==(const Shadow&) const = default;

private:
    QSizeF _offset{0, 0};
    double _blurRadius = 0.0;
    QColor _color;
};

}  // namespace platform

// Drawing that casts a shadow: between beginShadow and endShadow everything
// goes to a transparent layer at the target's device resolution; endShadow
// blurs the layer's coverage, tints it with the shadow colour and composites
// it, offset, onto the target under the layer itself. The target's clip,
// opacity and compositing mode apply to both; its transform and render hints
// carry over to the layer's painter. What is drawn in between casts one
// shadow as a whole.
//
// On a target that is no raster (a printer, a PDF) the drawing is recorded
// instead and played onto the target as vectors over one shadow image, made
// at the vector resolution asked for (never finer than the device) and
// shared by every drawing that records alike.
#pragma once

#include "platform/graphics/Shadow.h"
#include "platform/graphics/ShadowImageCache.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <QPainterPath>

#include <memory>
#include <optional>

namespace platform {

class RecordedDrawing;

class ShadowedDrawing {
public:
    ShadowedDrawing() = default;
    // Begins at once (see beginShadow).
    ShadowedDrawing(QPainter& target, const Shadow& shadow, double baseScale = 1.0,
        const QRectF& drawingBounds = {}, double vectorResolution = 0.0);
    ShadowedDrawing(const ShadowedDrawing&) = delete;
    ShadowedDrawing& operator=(const ShadowedDrawing&) = delete;
    // Ends the drawing when it is still active.
    ~ShadowedDrawing();

    // baseScale: logical device pixels per base unit, the unit of the shadow's
    // offset and blur (1 on screens, where the device pixel ratio is applied on
    // top; 300 / 72 for a 300-dpi page image drawn in points).
    // drawingBounds: what will be drawn, in the target's user coordinates; a
    // null rectangle means the target's whole visible area. A shadow that
    // cannot be seen draws straight onto the target.
    // vectorResolution: shadow pixels per base unit on targets that are no
    // raster; 0 for the device's resolution.
    void beginShadow(QPainter& target, const Shadow& shadow, double baseScale = 1.0,
        const QRectF& drawingBounds = {}, double vectorResolution = 0.0);
    // The painter to draw with until endShadow: the layer's, or the target when
    // nothing is captured. Change its transform relatively (translate, rotate,
    // scale, setWorldTransform with combine) or through setUserTransform.
    QPainter* painter() const { return _layerPainter ? _layerPainter.get() : _target; }
    // The user-space transform of painter() as the target would have it (the
    // layer's painter carries the layer's own offset on top of it).
    QTransform userTransform() const;
    void setUserTransform(const QTransform& transform);
    void endShadow();
    bool isActive() const { return _target != nullptr; }

private:
    QPoint pixelOffset() const;
    void composite();
    void beginRecording(const QRectF& drawingBounds);
    std::optional<ShadowImage> recordedShadow() const;
    void playRecording();

    QPainter* _target = nullptr;
    Shadow _shadow;
    double _baseScale = 1.0;
    double _pixelRatio = 1.0;
    double _vectorResolution = 0.0;
    QImage _layerStore; // the pooled image whose top-left part is the layer
    QImage _layer;
    QPoint _layerOrigin; // device pixel of the layer's top-left corner
    QTransform _userToLayer; // from the target's world space to layer pixels
    std::unique_ptr<QPainter> _layerPainter;
    // Recording for targets that are no raster: in device units, from the target's user origin.
    std::unique_ptr<RecordedDrawing> _recording;
    std::optional<QPainterPath> _baseClip;
    QRectF _recordingArea;
};

} // namespace platform

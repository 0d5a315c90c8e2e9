/*
 * Keeps a stack of graphics states over one base painter and directs drawing either to that
 * painter or to the layer of the innermost active shadow. Saving pushes a state and restoring pops
 * it; a state's shadow is finished before the painter below it is restored. Clips, transforms,
 * compositing and images all go through the painter active at that moment. Contexts register
 * themselves in a list per thread, whose last entry is the current one. Clips bound for a PDF
 * engine are first rounded to device units.
 */
#include "platform/graphics/GraphicsContext.h"

#include "platform/graphics/GlyphRunEngine.h"

#include "platform/graphics/BezierPath.h"
#include "platform/graphics/ShadowedDrawing.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Innermost last; contexts are made and destroyed on the thread that draws.
thread_local std::vector<GraphicsContext*> currentContexts;

// A clip path for a document writer, its points on whole device units: the
// writer puts every point of a clip into the page in device units, and whole
// numbers take a third of the room of fractions. Segments that the rounding
// left without length go, and curves that it laid flat on a straight line
// become lines: the area the clip holds stays the same. A hair (far below
// what the writer prints) away from zero keeps the mapping back to device
// units from landing just below the whole number.
QPainterPath clipPathOnDeviceUnits(const QPainterPath& path, const QTransform& toDevice)
{
    bool invertible = false;
    const QTransform toUser = toDevice.inverted(&invertible);
    // A transform that cannot be inverted offers no way back to user space, so the path stays as
    // it is.
    if (!invertible)
        return path;
    constexpr double Hair = 2e-10;
    const auto whole = [](double x, double y) { return QPointF(std::round(x), std::round(y)); };
    const auto haired = [](const QPointF& p) {
        const auto away = [](double v) { return v + (v < 0 ? -Hair : Hair); };
        return QPointF(away(p.x()), away(p.y()));
    };
    const QPainterPath onDevice = toDevice.map(path);
    QPainterPath onUnits;
    onUnits.setFillRule(onDevice.fillRule());
    // The last rounded point, without the hair: the comparisons below are exact and work only on
    // whole numbers.
    QPointF current;
    const int count = onDevice.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = onDevice.elementAt(i);
        const QPointF point = whole(element.x, element.y);
        if (element.isMoveTo()) {
            onUnits.moveTo(haired(point));
        } else if (element.isLineTo()) {
            // A line from (10.2, 5.1) to (10.4, 5.3) has both ends at (10, 5) and is dropped.
            if (point != current)
                onUnits.lineTo(haired(point));
        } else if (element.isCurveTo() && i + 2 < count) {
            const QPainterPath::Element second = onDevice.elementAt(i + 1);
            const QPainterPath::Element third = onDevice.elementAt(i + 2);
            const QPointF control2 = whole(second.x, second.y);
            const QPointF end = whole(third.x, third.y);
            // A cubic takes three elements, the curve and two data entries; skip the two just
            // read.
            i += 2;
            const QPointF chord = end - current;
            const auto onChord = [&](const QPointF& q) {
                const QPointF offset = q - current;
                // A zero cross product means q lies on the line through current and end. With
                // current (0, 0), end (4, 2) and q (2, 1), both sides are 4.
                return chord.x() * offset.y() == chord.y() * offset.x();
            };
            // Must come before the chord test: a loop that returns to its start has a zero chord,
            // so every point would pass as lying on it and the loop's area would be lost.
            if (end == current) {
                if (point != current || control2 != current)
                    onUnits.cubicTo(haired(point), haired(control2), haired(end));
            } else if (onChord(point) && onChord(control2)) {
                onUnits.lineTo(haired(end));
            } else {
                onUnits.cubicTo(haired(point), haired(control2), haired(end));
            }
            current = end;
            continue;
        }
        current = point;
    }
    // Back to user space, because setClipPath applies the painter's transform again.
    return toUser.map(onUnits);
}

QPainter::CompositionMode compositionMode(CompositingOperation operation)
{
    switch (operation) {
    case CompositingOperation::Clear:
        return QPainter::CompositionMode_Clear;
    case CompositingOperation::Copy:
        return QPainter::CompositionMode_Source;
    case CompositingOperation::SourceOver:
        return QPainter::CompositionMode_SourceOver;
    case CompositingOperation::SourceIn:
        return QPainter::CompositionMode_SourceIn;
    case CompositingOperation::SourceOut:
        return QPainter::CompositionMode_SourceOut;
    case CompositingOperation::SourceAtop:
        return QPainter::CompositionMode_SourceAtop;
    case CompositingOperation::DestinationOver:
        return QPainter::CompositionMode_DestinationOver;
    case CompositingOperation::DestinationIn:
        return QPainter::CompositionMode_DestinationIn;
    case CompositingOperation::DestinationOut:
        return QPainter::CompositionMode_DestinationOut;
    case CompositingOperation::DestinationAtop:
        return QPainter::CompositionMode_DestinationAtop;
    case CompositingOperation::Xor:
        return QPainter::CompositionMode_Xor;
    case CompositingOperation::PlusLighter:
        return QPainter::CompositionMode_Plus;
    }
    // Reached only for a value outside the enumeration.
    return QPainter::CompositionMode_SourceOver;
}

} // namespace

// The painter is held by reference and must outlive the context, whose destructor still draws to
// it. A scale that is zero, negative or not finite becomes 1.
GraphicsContext::GraphicsContext(QPainter& painter, Destination destination, double baseScale)
    : _base(painter)
    , _drawingToScreen(destination == Destination::Screen
          || (destination == Destination::Automatic && painter.device()
              && painter.device()->devType() == QInternal::Widget))
    , _baseScale(std::isfinite(baseScale) && baseScale > 0.0 ? baseScale : 1.0)
{
    // The bottom state belongs to no save. It is never popped, so _states.back() is valid
    // throughout and savedStateCount() is the size less one.
    _states.emplace_back();
    currentContexts.push_back(this);
}

GraphicsContext::~GraphicsContext()
{
    // Unwinds from the innermost state outwards, since a nested shadow ends in the layer of the
    // one around it. The bottom state has no painter to restore, so only its shadow is ended.
    while (savedStateCount() > 0)
        restoreGraphicsState();
    endShadow(_states.front());
    std::erase(currentContexts, this);
}

GraphicsContext* GraphicsContext::current()
{
    return currentContexts.empty() ? nullptr : currentContexts.back();
}

bool GraphicsContext::currentContextDrawingToScreen()
{
    const GraphicsContext* context = current();
    return context && context->isDrawingToScreen();
}

// Searches from the innermost state outwards: a shadow set before a save also catches what is
// drawn in the states saved above it.
ShadowedDrawing* GraphicsContext::activeShadow() const
{
    for (auto state = _states.rbegin(); state != _states.rend(); ++state)
        if (state->shadow)
            return state->shadow.get();
    return nullptr;
}

QPainter* GraphicsContext::painter() const
{
    const ShadowedDrawing* shadow = activeShadow();
    return shadow ? shadow->painter() : &_base;
}

void GraphicsContext::saveGraphicsState()
{
    // Remembered because a shadow set later in this state changes what painter() returns, while
    // the matching restore must reach the painter that was saved. The new state copies compositing
    // and interpolation but starts without a shadow of its own.
    QPainter* current = painter();
    current->save();
    State state;
    state.savedPainter = current;
    state.compositing = _states.back().compositing;
    state.interpolation = _states.back().interpolation;
    _states.push_back(std::move(state));
}

void GraphicsContext::restoreGraphicsState()
{
    if (savedStateCount() == 0)
        return;
    State& state = _states.back();
    // Ended first, while the saved painter still has the transform and clip of this state.
    endShadow(state);
    // Copied out because pop_back destroys the state that the reference names.
    QPainter* saved = state.savedPainter;
    _states.pop_back();
    saved->restore();
}

void GraphicsContext::endShadow(State& state)
{
    if (state.shadow) {
        state.shadow->endShadow();
        // Once it is gone, painter() falls back to the next shadow outwards or to the base
        // painter.
        state.shadow.reset();
    }
}

void GraphicsContext::setShadow(const Shadow& shadow, const QRectF& drawingBounds)
{
    State& state = _states.back();
    // Ending the old shadow first makes painter() below return the painter beneath it. An
    // invisible shadow therefore just removes the present one.
    endShadow(state);
    if (!shadow.isVisible())
        return;
    auto drawing = std::make_unique<ShadowedDrawing>(
        *painter(), shadow, _baseScale, drawingBounds, _outputShadowResolution);
    // Carries over an operation chosen before the shadow was set.
    drawing->painter()->setCompositionMode(compositionMode(state.compositing));
    state.shadow = std::move(drawing);
}

void GraphicsContext::setOutputShadowResolution(double pixelsPerBaseUnit)
{
    _outputShadowResolution
        = std::isfinite(pixelsPerBaseUnit) && pixelsPerBaseUnit > 0.0 ? pixelsPerBaseUnit : 0.0;
}

void GraphicsContext::clearShadow()
{
    endShadow(_states.back());
}

void GraphicsContext::clipToPath(const BezierPath& path)
{
    QPainter* p = painter();
    QPainterPath clip = path.toQPainterPath();
    // The combined transform leads from user space to device units, which is the space to round
    // in.
    if (p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Pdf)
        clip = clipPathOnDeviceUnits(clip, p->combinedTransform());
    p->setClipPath(clip, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void GraphicsContext::clipToGlyphRuns(const QList<QGlyphRun>& runs, const BezierPath& outline)
{
    QPainter* p = painter();
    QPainterPath clip = outline.toQPainterPath();
    // An engine that clips to the text itself writes no outline to round.
    if (p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Pdf
        && !GlyphRunEngine::clipsToTextOn(*p))
        clip = clipPathOnDeviceUnits(clip, p->combinedTransform());
    GlyphRunEngine::clipToGlyphRuns(*p, runs, clip);
}

void GraphicsContext::clipToRect(const QRectF& rect)
{
    QPainter* p = painter();
    p->setClipRect(rect, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

CompositingOperation GraphicsContext::compositingOperation() const
{
    return _states.back().compositing;
}

void GraphicsContext::setCompositingOperation(CompositingOperation operation)
{
    // Recorded as well as applied, so that later saves and shadow layers take it over.
    _states.back().compositing = operation;
    painter()->setCompositionMode(compositionMode(operation));
}

ImageInterpolation GraphicsContext::imageInterpolation() const
{
    return _states.back().interpolation;
}

void GraphicsContext::setImageInterpolation(ImageInterpolation interpolation)
{
    _states.back().interpolation = interpolation;
    // Default, Low and High all turn smoothing on; only None turns it off.
    painter()->setRenderHint(QPainter::SmoothPixmapTransform, interpolation != ImageInterpolation::None);
}

AffineTransform GraphicsContext::currentTransform() const
{
    // Under a shadow the user transform is asked of the ShadowedDrawing, not of its painter;
    // setCurrentTransform goes the same way, so a value read here can be set again.
    const ShadowedDrawing* shadow = activeShadow();
    return AffineTransform::fromQTransform(shadow ? shadow->userTransform() : _base.worldTransform());
}

void GraphicsContext::setCurrentTransform(const AffineTransform& transform)
{
    if (ShadowedDrawing* shadow = activeShadow())
        shadow->setUserTransform(transform.toQTransform());
    else
        _base.setWorldTransform(transform.toQTransform());
}

void GraphicsContext::concatTransform(const AffineTransform& transform)
{
    transform.concat(*painter());
}

void GraphicsContext::drawImage(const QImage& image, const QRectF& destination, const QRectF& source,
    CompositingOperation operation, double fraction)
{
    // The negated test also rejects a NaN fraction.
    if (image.isNull() || destination.isEmpty() || !(fraction > 0.0))
        return;
    QPainter* p = painter();
    // Save and restore keep the operation, opacity and hint of this one image from affecting later
    // drawing.
    p->save();
    p->setCompositionMode(compositionMode(operation));
    // Multiplies the opacity already set: 0.5 with a fraction of 0.5 draws at 0.25. Fractions
    // above 1 count as 1.
    p->setOpacity(p->opacity() * std::min(fraction, 1.0));
    // Bitmaps made in memory go to PDF and printers as they are, never as JPEG.
    p->setRenderHint(QPainter::LosslessImageRendering);
    p->drawImage(destination, image, source.isNull() ? QRectF(image.rect()) : source);
    p->restore();
}

} // namespace platform

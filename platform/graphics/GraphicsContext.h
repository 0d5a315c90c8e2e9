// The current graphics context: a painter, whether it draws to the screen,
// and a stack of graphics states, each of which may carry a shadow. Drawing
// code reaches the context through current() and draws with painter(),
// fetching it again after setting a shadow (it then draws into the shadow's
// layer until the state is restored).
#pragma once

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Shadow.h"

#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <QRectF>

#include <memory>
#include <vector>

class QPainter;

namespace platform {

class BezierPath;
class ShadowedDrawing;

enum class CompositingOperation {
    Clear,
    Copy,
    SourceOver,
    SourceIn,
    SourceOut,
    SourceAtop,
    DestinationOver,
    DestinationIn,
    DestinationOut,
    DestinationAtop,
    Xor,
    PlusLighter,
};

enum class ImageInterpolation { Default, None, Low, High };

class GraphicsContext {
public:
    // Automatic: the screen for a widget, output for everything else (printers,
    // PDF writers, images); whoever makes a painter on an image shown on
    // screen says Screen.
    enum class Destination { Automatic, Screen, Output };

    // The context becomes the current one until it is destroyed; the one that
    // was current before is current again afterwards. baseScale is the number
    // of logical device pixels per base unit (the unit of shadow offsets and blur).
    explicit GraphicsContext(
        QPainter& painter, Destination destination = Destination::Automatic, double baseScale = 1.0);
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;
    // Restores every state still saved, so that pending shadows are drawn.
    ~GraphicsContext();

    static GraphicsContext* current();
    // Whether the current context draws to the screen; false without one.
    static bool currentContextDrawingToScreen();

    // The painter drawing goes to now.
    QPainter* painter() const;
    bool isDrawingToScreen() const { return _drawingToScreen; }
    void setDrawingToScreen(bool screen) { _drawingToScreen = screen; }
    double baseScale() const { return _baseScale; }
    // Shadow pixels per base unit where the output keeps vectors (printers,
    // PDF): what is drawn under a shadow stays vectors over a shadow image of
    // this resolution, never finer than the device. 0: the device's.
    double outputShadowResolution() const { return _outputShadowResolution; }
    void setOutputShadowResolution(double pixelsPerBaseUnit);

    void saveGraphicsState();
    // Ends the shadow set since the matching save, then restores the painter's
    // state; a restore without a save does nothing.
    void restoreGraphicsState();
    int savedStateCount() const { return static_cast<int>(_states.size()) - 1; }

    // Replaces the shadow of the current state; see Shadow::set for drawingBounds.
    void setShadow(const Shadow& shadow, const QRectF& drawingBounds = {});
    void clearShadow();

    // Intersects the clip with the path (by its winding rule) or the rectangle.
    void clipToPath(const BezierPath& path);
    // Clips to outline, the outlines of the runs (y down, at their positions);
    // a PDF writer that clips to text clips to the runs themselves.
    void clipToGlyphRuns(const QList<QGlyphRun>& runs, const BezierPath& outline);
    void clipToRect(const QRectF& rect);

    CompositingOperation compositingOperation() const;
    void setCompositingOperation(CompositingOperation operation);
    ImageInterpolation imageInterpolation() const;
    void setImageInterpolation(ImageInterpolation interpolation);

    // The user-space transform; concat makes a transform act first on what is drawn next.
    AffineTransform currentTransform() const;
    void setCurrentTransform(const AffineTransform& transform);
    void concatTransform(const AffineTransform& transform);

    // Draws the source part of the image (in its pixels; all of it for a null
    // rectangle) into destination with the operation and an opacity of fraction.
    void drawImage(const QImage& image, const QRectF& destination, const QRectF& source,
        CompositingOperation operation, double fraction);

private:
    struct State {
        QPainter* savedPainter = nullptr; // the painter whose save() this state matches
        std::unique_ptr<ShadowedDrawing> shadow;
        CompositingOperation compositing = CompositingOperation::SourceOver;
        ImageInterpolation interpolation = ImageInterpolation::Default;
    };

    ShadowedDrawing* activeShadow() const;
    void endShadow(State& state);

    QPainter& _base;
    bool _drawingToScreen;
    double _baseScale;
    double _outputShadowResolution = 0.0;
    std::vector<State> _states;
};

} // namespace platform

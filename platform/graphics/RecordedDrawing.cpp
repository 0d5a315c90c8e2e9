/*
 * Records painter calls as a list of closures that can be run again on another painter. A QPainter
 * opened on the recording gets its one engine, which turns each state change and drawing call into
 * a command and appends a tagged description of it to the identity bytes. Drawing calls also
 * enlarge the bounds, using the transform and pen last recorded. Playback runs the commands in
 * their recorded order, since each relies on the state set by those before it, and passes them a
 * shared PlayState from which transforms and clips are worked out relative to the target painter.
 */
#include "platform/graphics/RecordedDrawing.h"

#include "platform/graphics/GlyphRunEngine.h"

#include <QDataStream>
#include <QGlyphRun>
#include <QIODevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The recording's own extent: far beyond any page, so nothing is cut off.
constexpr int kExtent = 1 << 24;

// Each record in the identity starts with one of these, so that different commands with equal
// operands, such as a pen and a brush change, do not describe themselves alike.
enum Tag : quint8 {
    TransformTag = 1,
    PenTag,
    BrushTag,
    BrushOriginTag,
    BackgroundTag,
    BackgroundModeTag,
    ClipPathTag,
    ClipRegionTag,
    ClipEnabledTag,
    HintsTag,
    CompositionTag,
    OpacityTag,
    PathTag,
    PolygonTag,
    PixmapTag,
    ImageTag,
    TiledPixmapTag,
    GlyphRunTag,
};

} // namespace

// Turns what a painter draws into commands of the recording.
class RecordingEngine : public GlyphRunEngine {
public:
    explicit RecordingEngine(RecordedDrawing& drawing)
        : GlyphRunEngine(QPaintEngine::AllFeatures)
        , _drawing(drawing)
        , _stream(&drawing._identity, QIODevice::WriteOnly)
    {
    }

    // Nothing is reset here: a further painter on the same recording adds to its commands,
    // identity and bounds.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags flags = state.state();
        // The transform first: a clip arrives in the coordinates it brings.
        if (flags & DirtyTransform) {
            _transform = state.transform();
            _stream << quint8(TransformTag) << _transform;
            // The recorded transform applies first, then the base. With a recorded shift of 10 and
            // a base scale of 2, x = 0 lands at 20. The transform is also kept in play.current,
            // because addClip has to leave it for a moment and set it again.
            add([t = _transform](QPainter& p, RecordedDrawing::PlayState& play) {
                play.current = t;
                p.setWorldTransform(t * play.base);
            });
        }
        if (flags & DirtyPen) {
            // Kept as a member too, since grow needs the pen's width for the outlines drawn later.
            _pen = state.pen();
            _stream << quint8(PenTag) << _pen;
            add([pen = _pen](QPainter& p, RecordedDrawing::PlayState&) { p.setPen(pen); });
        }
        if (flags & DirtyBrush) {
            _stream << quint8(BrushTag) << state.brush();
            add([brush = state.brush()](QPainter& p, RecordedDrawing::PlayState&) { p.setBrush(brush); });
        }
        if (flags & DirtyBrushOrigin) {
            _stream << quint8(BrushOriginTag) << state.brushOrigin();
            add([origin = state.brushOrigin()](
                    QPainter& p, RecordedDrawing::PlayState&) { p.setBrushOrigin(origin); });
        }
        if (flags & DirtyBackground) {
            _stream << quint8(BackgroundTag) << state.backgroundBrush();
            add([brush = state.backgroundBrush()](
                    QPainter& p, RecordedDrawing::PlayState&) { p.setBackground(brush); });
        }
        if (flags & DirtyBackgroundMode) {
            _stream << quint8(BackgroundModeTag) << qint32(state.backgroundMode());
            add([mode = state.backgroundMode()](
                    QPainter& p, RecordedDrawing::PlayState&) { p.setBackgroundMode(mode); });
        }
        if (flags & DirtyClipPath) {
            _stream << quint8(ClipPathTag) << state.clipPath() << qint32(state.clipOperation());
            addClip(state.clipPath(), state.clipOperation());
        }
        if (flags & DirtyClipRegion) {
            // A region becomes a path so that both kinds of clip share addClip and its handling of
            // the base clip.
            QPainterPath path;
            path.addRegion(state.clipRegion());
            _stream << quint8(ClipRegionTag) << path << qint32(state.clipOperation());
            addClip(path, state.clipOperation());
        }
        if (flags & DirtyClipEnabled) {
            _stream << quint8(ClipEnabledTag) << state.isClipEnabled();
            // Switching clipping off plays back as a return to the base clip, so the drawing
            // cannot paint outside the place it is played onto.
            if (!state.isClipEnabled())
                addClip(QPainterPath(), Qt::NoClip);
        }
        if (flags & DirtyHints) {
            _stream << quint8(HintsTag) << qint32(state.renderHints());
            add([hints = state.renderHints()](QPainter& p, RecordedDrawing::PlayState&) {
                // Setting hints only adds to those in force, so all are cleared first; otherwise
                // the target painter's own hints would mix with the recorded ones.
                p.setRenderHints(QPainter::RenderHints(~0), false);
                p.setRenderHints(hints, true);
            });
        }
        if (flags & DirtyCompositionMode) {
            _stream << quint8(CompositionTag) << qint32(state.compositionMode());
            add([mode = state.compositionMode()](
                    QPainter& p, RecordedDrawing::PlayState&) { p.setCompositionMode(mode); });
        }
        if (flags & DirtyOpacity) {
            _stream << quint8(OpacityTag) << state.opacity();
            add([opacity = state.opacity()](
                    QPainter& p, RecordedDrawing::PlayState&) { p.setOpacity(opacity); });
        }
    }

    void drawPath(const QPainterPath& path) override
    {
        _stream << quint8(PathTag) << path;
        // The box of the control points encloses every curve and is quick to compute, though it
        // may be larger than the curve itself.
        grow(path.controlPointRect(), true);
        add([path](QPainter& p, RecordedDrawing::PlayState&) { p.drawPath(path); });
    }

    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override
    {
        // The points are copied, since the array belongs to the caller and the command runs after
        // this call has returned.
        const QPolygonF polygon(QList<QPointF>(points, points + pointCount));
        _stream << quint8(PolygonTag) << polygon << qint32(mode);
        grow(polygon.boundingRect(), true);
        add([polygon, mode](QPainter& p, RecordedDrawing::PlayState&) {
            if (mode == PolylineMode)
                p.drawPolyline(polygon);
            else
                p.drawPolygon(polygon, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        });
    }

    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override
    {
        // The cache key stands for the pixels in the identity. Copies sharing their data match,
        // but the same picture loaded twice gives two keys and so two identities.
        _stream << quint8(PixmapTag) << r << pixmap.cacheKey() << source;
        grow(r, false);
        add([r, pixmap, source](
                QPainter& p, RecordedDrawing::PlayState&) { p.drawPixmap(r, pixmap, source); });
    }

    void drawImage(
        const QRectF& r, const QImage& image, const QRectF& source, Qt::ImageConversionFlags flags) override
    {
        // The same image object plays back, so an output that embeds each image once still does.
        _stream << quint8(ImageTag) << r << image.cacheKey() << source;
        grow(r, false);
        add([r, image, source, flags](
                QPainter& p, RecordedDrawing::PlayState&) { p.drawImage(r, image, source, flags); });
    }

    void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& offset) override
    {
        _stream << quint8(TiledPixmapTag) << r << pixmap.cacheKey() << offset;
        grow(r, false);
        add([r, pixmap, offset](
                QPainter& p, RecordedDrawing::PlayState&) { p.drawTiledPixmap(r, pixmap, offset); });
    }

    // A glyph run drawn through RecordedDrawing::drawGlyphRun plays back as
    // that run, so text stays text; other text becomes its outlines.
    void drawTextItem(const QPointF& position, const QTextItem& item) override
    {
        const QGlyphRun* pending = takePendingGlyphRun();
        if (!pending) {
            // Qt's default turns the text into a path and paints that, which comes back to this
            // engine as ordinary drawing and is recorded and measured there.
            QPaintEngine::drawTextItem(position, item);
            return;
        }
        // The command needs a run of its own, not a pointer to the pending one.
        const QGlyphRun run = *pending;
        const QPointF at = pendingPosition();
        const QRawFont font = run.rawFont();
        // QDataStream cannot write a glyph run, so the font's names and size with the glyph
        // numbers and positions describe it.
        _stream << quint8(GlyphRunTag) << at << font.familyName() << font.styleName() << font.pixelSize()
                << run.glyphIndexes() << run.positions();
        grow(run.boundingRect().translated(at), false);
        add([at, run](
                QPainter& p, RecordedDrawing::PlayState&) { GlyphRunEngine::drawGlyphRun(p, at, run); });
    }

private:
    void add(RecordedDrawing::Command command) { _drawing._commands.push_back(std::move(command)); }

    // An intersecting clip only narrows what is in force. Any other operation first goes back to
    // the base clip; a replacing one then narrows that by its path, while NoClip stops there.
    // Without a base clip the painter's own clip is given up during playback, so a caller who
    // needs it kept must pass it as baseClip.
    void addClip(const QPainterPath& path, Qt::ClipOperation operation)
    {
        add([path, operation](QPainter& p, RecordedDrawing::PlayState& play) {
            if (operation == Qt::IntersectClip) {
                p.setClipPath(path, Qt::IntersectClip);
                return;
            }
            // Replacing the clip comes back to the clip of the place played onto.
            if (play.baseClip) {
                // A clip path is read in the current transform. The base clip was given in the
                // coordinates of the base, so that is set for it and the recorded transform put
                // back before the drawing's own path is used.
                p.setWorldTransform(play.base);
                p.setClipPath(*play.baseClip, Qt::ReplaceClip);
                p.setWorldTransform(play.current * play.base);
            } else {
                p.setClipping(false);
            }
            if (operation == Qt::ReplaceClip)
                p.setClipPath(path, play.baseClip ? Qt::IntersectClip : Qt::ReplaceClip);
        });
    }

    // Adds a shape's box, mapped to the recording's coordinates, to the bounds. Clips are not
    // considered, so the bounds can be larger than what shows. For strokes the box grows by the
    // farthest a mitred corner can reach: at a scale of 2, a pen 3 wide with a miter limit of 2
    // gives 6 / 2 * 2 + 1 = 7 on each side.
    void grow(const QRectF& rect, bool stroked)
    {
        QRectF mapped = _transform.mapRect(rect);
        if (stroked && _pen.style() != Qt::NoPen) {
            const double scale = std::sqrt(std::abs(_transform.determinant()));
            // A cosmetic pen keeps its width under any transform and is counted as at least 1
            // wide, even at width 0.
            const double width = _pen.isCosmetic() ? std::max(1.0, _pen.widthF()) : _pen.widthF() * scale;
            const double reach = width / 2 * std::max(1.0, _pen.miterLimit()) + 1;
            mapped.adjust(-reach, -reach, reach, reach);
        }
        _drawing._bounds = _drawing._bounds.isNull() ? mapped : _drawing._bounds.united(mapped);
    }

    RecordedDrawing& _drawing;
    QDataStream _stream;
    QTransform _transform;
    QPen _pen;
};

// The resolution is at least 1 because metric divides by it; even then the width in millimetres,
// about 426 million, fits an int. The engine holds a reference to this object and a stream on
// _identity, so _engine is declared last: it is made after the members it uses and destroyed
// before them.
RecordedDrawing::RecordedDrawing(int dpiX, int dpiY)
    : _dpiX(std::max(1, dpiX))
    , _dpiY(std::max(1, dpiY))
    , _engine(std::make_unique<RecordingEngine>(*this))
{
}

RecordedDrawing::~RecordedDrawing() = default;

QPaintEngine* RecordedDrawing::paintEngine() const
{
    return _engine.get();
}

void RecordedDrawing::drawGlyphRun(QPainter& painter, const QPointF& position, const QGlyphRun& run)
{
    GlyphRunEngine::drawGlyphRun(painter, position, run);
}

int RecordedDrawing::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
    case PdmHeight:
        return kExtent;
    case PdmWidthMM:
        return int(double(kExtent) / _dpiX * 25.4);
    case PdmHeightMM:
        return int(double(kExtent) / _dpiY * 25.4);
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return _dpiX;
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return _dpiY;
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    // Qt divides this value by the same scale, so returning the scale itself means a ratio of
    // exactly 1.
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

void RecordedDrawing::play(QPainter& painter, const std::optional<QPainterPath>& baseClip) const
{
    painter.save();
    // The base is taken once, before any command changes the painter. The recorded transform
    // starts as identity, which is right for a drawing that never sets one. save and restore give
    // the painter its state back afterwards.
    PlayState play { painter.worldTransform(), baseClip, QTransform() };
    for (const Command& command : _commands)
        command(painter, play);
    painter.restore();
}

} // namespace platform

// Painter state and drawing as PDF content operators.
#include "platform/graphics/PDFPaintEngine.h"

#include "platform/graphics/PDFDocumentWriter.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Device units need no finer places than this.
constexpr int kPathDecimals = 1;
// Thousandths of an em a glyph may stand off its place before a correction.
constexpr double kGlyphDriftUnits = 1.0;

// Linear and radial gradients, constant opacity and alpha blending stay declared, and fillPath()
// and setAlphas() have to cope with them.
constexpr QPaintEngine::PaintEngineFeatures kPDFFeatures = QPaintEngine::AllFeatures
    & ~(QPaintEngine::PorterDuff | QPaintEngine::PerspectiveTransform
        | QPaintEngine::ObjectBoundingModeGradients | QPaintEngine::ConicalGradientFill
        | QPaintEngine::BrushStroke | QPaintEngine::PatternBrush | QPaintEngine::BlendModes
        | QPaintEngine::RasterOpModes | QPaintEngine::MaskedBrush);

// Colour alpha and painter opacity multiply: 0.5 and 0.5 give 0.25.
double alphaOf(const QColor& color, double opacity)
{
    return std::clamp(color.alphaF() * opacity, 0.0, 1.0);
}

} // namespace

PDFPaintEngine::PDFPaintEngine(PDFDocumentWriter& document)
    : GlyphRunEngine(kPDFFeatures)
    , _document(document)
{
}

bool PDFPaintEngine::begin(QPaintDevice*)
{
    // Nothing needs opening: drawing collects in _content until takePageContent() fetches it.
    return true;
}

bool PDFPaintEngine::end()
{
    return true;
}

// Hands over what was drawn since the last call and makes the engine ready for the next page.
// Drawing is kept in device units with y down, so the page starts with a matrix to points with y
// up. At 1200 dpi and a height of 14000 the scale is 0.06, which puts device y 0 at 840 points and
// y 14000 at 0.
QByteArray PDFPaintEngine::takePageContent()
{
    PDFContentStream page;
    const double scale = 72.0 / _document.resolution();
    page.concat(QTransform(scale, 0, 0, -scale, 0, _document.height() * scale));
    page.raw(_content.data());
    // An open clip left a save in the content without its restore; the page must end with the two
    // balanced.
    if (_clipOpen)
        page.restore();
    _content.clear();
    _clipOpen = false;
    // A new content stream starts from the default graphics state, so nothing remembered as
    // written may carry over, or needed operators would be left out.
    _writtenClips.clear();
    _written = {};
    // The painter's clip carries over to the next page.
    _clipDirty = true;
    return page.data();
}

// Just records the state; operators are written when something is drawn, so changes that no
// drawing uses cost nothing in the file.
void PDFPaintEngine::updateState(const QPaintEngineState& state)
{
    const DirtyFlags flags = state.state();
    // The transform is read before the clips because addClip() maps their paths with it, and both
    // can change in one call.
    if (flags & DirtyTransform)
        _transform = state.transform();
    if (flags & DirtyPen)
        _pen = state.pen();
    if (flags & DirtyBrush)
        _brush = state.brush();
    if (flags & DirtyBrushOrigin)
        _brushOrigin = state.brushOrigin();
    if (flags & DirtyOpacity)
        _opacity = state.opacity();
    if (flags & DirtyHints)
        _smoothImages = state.renderHints() & QPainter::SmoothPixmapTransform;
    if (flags & DirtyClipPath)
        addClip(state.clipPath(), state.clipOperation());
    if (flags & DirtyClipRegion) {
        QPainterPath path;
        path.addRegion(state.clipRegion());
        addClip(path, state.clipOperation());
    }
    // Read after the clips, since addClip() sets the flag itself. Disabling leaves the list in
    // place, so enabling brings the same clip back.
    if (flags & DirtyClipEnabled) {
        _clipEnabled = state.isClipEnabled();
        _clipDirty = true;
    }
}

// Keeps the clip as a list of device-space paths, so later transforms do not move them. Replacing
// empties the list first; any other operation except NoClip appends, and the entries intersect
// when writeClip() writes them one after another.
void PDFPaintEngine::addClip(const QPainterPath& path, Qt::ClipOperation operation)
{
    _clipDirty = true;
    if (operation == Qt::NoClip) {
        _clips.clear();
        _clipEnabled = false;
        return;
    }
    Clip clip;
    clip.path = _transform.map(path);
    // A clip that comes from text also keeps its glyph runs and their transform, so that it can be
    // written as text instead of outlines.
    if (const QList<QGlyphRun>* runs = pendingTextClip()) {
        clip.runs = *runs;
        clip.transform = _transform;
        // At most eight text clips are remembered, and the oldest makes room.
        if (_recentTextClips.size() >= 8)
            _recentTextClips.erase(_recentTextClips.begin());
        _recentTextClips.push_back(clip);
    } else {
        // A text clip that the painter puts back (after a restore) stays text.
        for (const Clip& recent : _recentTextClips)
            if (recent.transform == _transform && recent.path.elementCount() == clip.path.elementCount()
                && recent.path == clip.path) {
                clip = recent;
                break;
            }
    }
    if (operation == Qt::ReplaceClip)
        _clips.clear();
    _clips.push_back(std::move(clip));
    _clipEnabled = true;
}

// Brings the clip in the content up to date. Drawing methods call it before they write a path,
// because clip operators in the middle of a path's construction would break it.
void PDFPaintEngine::writeClip()
{
    if (!_clipDirty)
        return;
    _clipDirty = false;
    static const std::vector<Clip> none;
    const std::vector<Clip>& wanted = _clipEnabled ? _clips : none;
    // The number of runs is compared too, so a text clip and a plain clip with the same outline
    // count as different.
    const auto same = [](const std::vector<Clip>& a, const std::vector<Clip>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].runs.size() != b[i].runs.size() || a[i].path.elementCount() != b[i].path.elementCount()
                || a[i].path != b[i].path)
                return false;
        return true;
    };
    // A painter's save and restore often mark the clip as changed though it ends up the same; then
    // nothing is written.
    if (same(wanted, _writtenClips))
        return;
    // In PDF a clip can only shrink, so the one way to replace it is to return to the state saved
    // before it.
    if (_clipOpen) {
        _content.restore();
        _written = {};
        _clipOpen = false;
    }
    _writtenClips = wanted;
    if (wanted.empty())
        return;
    _content.save();
    _clipOpen = true;
    for (const Clip& clip : wanted) {
        if (!clip.runs.isEmpty()) {
            writeTextClip(clip);
            continue;
        }
        if (clip.path.isEmpty()) {
            // An empty clip must hide everything. With no path at all there would be nothing to
            // clip to, so a rectangle without area stands in.
            _content.op("0 0 0 0 re W n");
            continue;
        }
        _content.path(clip.path, QTransform(), kPathDecimals);
        _content.clip(clip.path.fillRule());
    }
}

// All runs share one text object, so their glyphs unite into one clip. A single face that cannot
// be embedded sends the whole clip to its outlines, because text and path written as two clips
// would intersect instead of uniting.
void PDFPaintEngine::writeTextClip(const Clip& clip)
{
    // Faces that cannot be embedded clip to their outlines.
    for (const QGlyphRun& run : clip.runs)
        if (_document.fonts().faceIndex(run.rawFont()) < 0) {
            _content.path(clip.path, QTransform(), kPathDecimals);
            _content.clip(Qt::WindingFill);
            return;
        }
    // Mode 7 adds glyphs to the clip without painting them, and the clip takes effect at ET. The
    // mode is set back to 0 because it outlives the text object and later text is to be filled.
    _content.op("BT 7 Tr");
    for (const QGlyphRun& run : clip.runs)
        writeGlyphRun(run, QPointF(), clip.transform, true);
    _content.op("0 Tr ET");
}

// True when the transform keeps circles round, so that one factor can stand for it in a pen width.
// A quarter turn with a scale of 2 has both axes 2 long and at right angles, giving true and 2;
// scales of 2 and 3 give false. The tolerances absorb rounding from rotations.
bool PDFPaintEngine::isSimilarity(double* scale) const
{
    const QTransform& t = _transform;
    const double sx = std::hypot(t.m11(), t.m12());
    const double sy = std::hypot(t.m21(), t.m22());
    *scale = sx;
    return t.type() <= QTransform::TxRotate && std::abs(sx - sy) <= 1e-9 * std::max(sx, 1.0)
        && std::abs(t.m11() * t.m21() + t.m12() * t.m22()) <= 1e-9 * std::max(sx * sy, 1.0);
}

// Both alphas live in one named graphics state, so an absent value is filled in with the one last
// written. Rounding to thousandths lets near values share a state: 0.3332 and 0.33333 both become
// 0.333.
void PDFPaintEngine::setAlphas(std::optional<double> fill, std::optional<double> stroke)
{
    const double f = fill ? std::round(*fill * 1000) / 1000 : _written.fillAlpha;
    const double s = stroke ? std::round(*stroke * 1000) / 1000 : _written.strokeAlpha;
    if (f == _written.fillAlpha && s == _written.strokeAlpha)
        return;
    _content.name(_document.alphaStateName(f, s));
    _content.op("gs");
    _written.fillAlpha = f;
    _written.strokeAlpha = s;
}

void PDFPaintEngine::setFill(const QColor& color)
{
    // Alpha is written by setAlphas(), so it is taken out here; two colours that differ only in
    // alpha then need no new operator.
    QColor opaque = color.toRgb();
    opaque.setAlpha(255);
    if (_written.fill == opaque)
        return;
    _content.fillColor(opaque);
    _written.fill = opaque;
}

void PDFPaintEngine::setStroke(const QColor& color)
{
    QColor opaque = color.toRgb();
    opaque.setAlpha(255);
    if (_written.stroke == opaque)
        return;
    _content.strokeColor(opaque);
    _written.stroke = opaque;
}

void PDFPaintEngine::drawPath(const QPainterPath& path)
{
    // The fill comes first, so that the stroke lies over its edge.
    if (_brush.style() != Qt::NoBrush)
        fillPath(path, path.fillRule(), _brush);
    if (_pen.style() != Qt::NoPen)
        strokePath(path);
}

// Takes the simplest form that can show the brush: a plain fill, then a shading clipped to the
// path, and finally a raster picture. The path is mapped to device space beforehand, as _content
// normally carries no painter transform.
void PDFPaintEngine::fillPath(const QPainterPath& path, Qt::FillRule rule, const QBrush& brush)
{
    if (path.isEmpty() || brush.style() == Qt::NoBrush)
        return;
    writeClip();
    const QPainterPath device = _transform.map(path);
    if (brush.style() == Qt::SolidPattern) {
        const double alpha = alphaOf(brush.color(), _opacity);
        if (alpha <= 0)
            return;
        setAlphas(alpha, std::nullopt);
        setFill(brush.color());
        _content.path(device, QTransform(), kPathDecimals);
        _content.fill(rule);
        return;
    }
    // A shading is used just at full opacity. An empty name means that the gradient has no
    // shading, and the raster picture takes over.
    if (brush.gradient() && _opacity >= 1) {
        const QByteArray shading = _document.shadings().nameForGradient(*brush.gradient());
        if (!shading.isEmpty()) {
            setAlphas(1.0, std::nullopt);
            // The save and restore confine both the clip to the path and the gradient's matrix to
            // this one fill.
            _content.save();
            _content.path(device, QTransform(), kPathDecimals);
            _content.clip(rule);
            // Read left to right: the brush's own transform, the brush origin, then the painter's
            // transform to device space.
            _content.concat(brush.transform() * QTransform::fromTranslate(_brushOrigin.x(), _brushOrigin.y())
                * _transform);
            _content.name(shading);
            _content.op("sh");
            _content.restore();
            return;
        }
    }
    QPainterPath filled = device;
    filled.setFillRule(rule);
    fillRaster(filled, brush);
}

void PDFPaintEngine::fillRaster(const QPainterPath& devicePath, const QBrush& brush)
{
    // What a shading cannot show is painted as a picture of 300 dots an inch.
    const double scale = std::min(1.0, 300.0 / _document.resolution());
    const QRectF page(0, 0, _document.width(), _document.height());
    const QRect area = devicePath.boundingRect().intersected(page).toAlignedRect();
    if (area.isEmpty())
        return;
    const QSize size(std::max(1, int(std::ceil(area.width() * scale))),
        std::max(1, int(std::ceil(area.height() * scale))));
    // The limit is 64 Mi pixels, 256 MiB at four bytes each. A larger area is left unpainted.
    if (qint64(size.width()) * size.height() > qint64(64) << 20)
        return;
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the picture is handed on.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.translate(-area.topLeft());
        painter.setOpacity(_opacity);
        // The clip is set while the painter still takes device coordinates, which devicePath is
        // in. The next line goes over to user coordinates so that the brush falls where it would
        // on the page; the clip stays put.
        painter.setClipPath(devicePath);
        painter.setTransform(_transform * painter.transform());
        painter.setBrushOrigin(_brushOrigin);
        // Mapping the area back to user space gives a box that covers it even under a rotation,
        // and the clip trims the excess.
        painter.fillRect(_transform.inverted().mapRect(QRectF(area)), brush);
    }
    drawImageInDevice(QTransform(area.width(), 0, 0, -area.height(), area.x(), area.y() + area.height()),
        picture.cacheKey(), [&] { return picture; });
}

void PDFPaintEngine::strokePath(const QPainterPath& path)
{
    if (path.isEmpty())
        return;
    // A PDF stroke is written here with a plain colour only, so any other pen brush fills the
    // stroke's outline.
    if (_pen.brush().style() != Qt::SolidPattern) {
        QPainterPathStroker stroker(_pen);
        fillPath(stroker.createStroke(path), Qt::WindingFill, _pen.brush());
        return;
    }
    const double alpha = alphaOf(_pen.color(), _opacity);
    if (alpha <= 0)
        return;
    writeClip();
    double scale = 1;
    const bool cosmetic = _pen.isCosmetic();
    // Strokes under a transform that stretches unevenly keep it, so that their width stretches too.
    const bool mapped = cosmetic || isSimilarity(&scale);
    if (!mapped) {
        _content.save();
        _content.concat(_transform);
    }
    const double width = cosmetic ? _pen.widthF() : _pen.widthF() * (mapped ? scale : 1);
    PDFContentStream style;
    style.number(width, 3);
    style.op("w");
    style.number(_pen.capStyle() == Qt::RoundCap ? 1 : _pen.capStyle() == Qt::SquareCap ? 2 : 0, 0);
    style.op("J");
    style.number(_pen.joinStyle() == Qt::RoundJoin ? 1 : _pen.joinStyle() == Qt::BevelJoin ? 2 : 0, 0);
    style.op("j");
    style.number(std::max(1.0, _pen.miterLimit()), 3);
    style.op("M");
    style.raw("[");
    if (_pen.style() != Qt::SolidLine) {
        // Qt counts dashes in pen widths, PDF in plain units: pattern 4 2 at width 2 becomes 8 4.
        // The lower bound keeps the dashes of a zero-width pen from collapsing to nothing.
        const double unit = std::max(width, cosmetic ? 1.0 : 1e-3);
        for (const double dash : _pen.dashPattern())
            style.number(dash * unit, 3);
    }
    style.raw("]");
    style.number(_pen.style() != Qt::SolidLine ? _pen.dashOffset() * std::max(width, 1e-3) : 0, 3);
    style.op("d");
    // An unmapped stroke sits between a save and a restore, so its style is always written and not
    // remembered.
    if (!mapped || style.data() != _written.lineStyle) {
        _content.raw(style.data());
        if (mapped)
            _written.lineStyle = style.data();
    }
    setAlphas(std::nullopt, alpha);
    setStroke(_pen.color());
    // An unmapped path is in user units that the matrix may enlarge, so it needs more decimals
    // than device units do.
    _content.path(mapped ? _transform.map(path) : path, QTransform(), mapped ? kPathDecimals : 4);
    _content.op("S");
    if (!mapped) {
        _content.restore();
        _written = {};
    }
}

void PDFPaintEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode)
{
    if (pointCount <= 0)
        return;
    QPainterPath path;
    path.moveTo(points[0]);
    for (int i = 1; i < pointCount; ++i)
        path.lineTo(points[i]);
    // A polyline stays open and is not filled, whatever the brush.
    if (mode == PolylineMode) {
        if (_pen.style() != Qt::NoPen)
            strokePath(path);
        return;
    }
    path.closeSubpath();
    path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    drawPath(path);
}

void PDFPaintEngine::drawRects(const QRectF* rects, int rectCount)
{
    // Upright rectangles filled plainly stay rectangles.
    if (_transform.type() > QTransform::TxScale || _brush.style() != Qt::SolidPattern
        || _pen.style() != Qt::NoPen) {
        for (int i = 0; i < rectCount; ++i) {
            QPainterPath path;
            path.addRect(rects[i]);
            drawPath(path);
        }
        return;
    }
    const double alpha = alphaOf(_brush.color(), _opacity);
    if (alpha <= 0 || rectCount <= 0)
        return;
    writeClip();
    setAlphas(alpha, std::nullopt);
    setFill(_brush.color());
    // Normalizing matters when a width or height is negative.
    for (int i = 0; i < rectCount; ++i)
        _content.rect(_transform.mapRect(rects[i]).normalized(), kPathDecimals);
    _content.op("f");
}

// placement maps the unit square, in which PDF draws every image, to device space. The clip is
// brought up to date before the save, so that it outlasts the restore.
void PDFPaintEngine::drawImageInDevice(
    const QTransform& placement, qint64 key, const std::function<QImage()>& image)
{
    const QByteArray name = _document.images().nameForImage(key, image, _smoothImages, _document.objects());
    writeClip();
    _content.save();
    // Written inside the save without touching _written, because the restore brings back the alpha
    // recorded there.
    if (const double alpha = std::round(_opacity * 1000) / 1000; alpha != _written.fillAlpha) {
        _content.name(_document.alphaStateName(alpha, _written.strokeAlpha));
        _content.op("gs");
    }
    _content.concat(placement);
    _content.name(name);
    _content.op("Do");
    _content.restore();
}

void PDFPaintEngine::drawImage(
    const QRectF& r, const QImage& image, const QRectF& source, Qt::ImageConversionFlags)
{
    if (image.isNull() || r.isEmpty())
        return;
    // A null source means the whole image. Copying is kept for real crops, since a copy has a new
    // cache key and so becomes another image object.
    const bool cropped = !source.isNull() && source.toAlignedRect() != image.rect();
    const QImage picture = cropped ? image.copy(source.toAlignedRect()) : image;
    // An image's top edge is at y 1 of the unit square while the painter's y runs down, hence the
    // negative height. For a rectangle at 10, 20 sized 100 by 50, y 1 lands on 20 and y 0 on 70.
    const QTransform placement
        = QTransform(r.width(), 0, 0, -r.height(), r.x(), r.y() + r.height()) * _transform;
    drawImageInDevice(placement, picture.cacheKey(), [&] { return picture; });
}

void PDFPaintEngine::drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source)
{
    if (pixmap.isNull() || r.isEmpty())
        return;
    const bool cropped = !source.isNull() && source.toAlignedRect() != pixmap.rect();
    if (cropped) {
        drawImage(r, pixmap.toImage(), source);
        return;
    }
    const QTransform placement
        = QTransform(r.width(), 0, 0, -r.height(), r.x(), r.y() + r.height()) * _transform;
    // The pixmap is converted inside the callback, so a pixmap already in the document is not
    // converted again.
    drawImageInDevice(placement, pixmap.cacheKey(), [&] { return pixmap.toImage(); });
}

void PDFPaintEngine::drawTextItem(const QPointF& position, const QTextItem& item)
{
    // A glyph run left pending by the base class is written as it stands, which keeps the caller's
    // exact glyphs and positions.
    if (const QGlyphRun* run = takePendingGlyphRun()) {
        writeGlyphRun(*run, position, _transform, false);
        return;
    }
    // Text drawn as a string: shaped again with its font, which gives the same glyphs.
    QTextLayout layout(item.text(), item.font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    // position is on the baseline but the layout counts from the line's top: a baseline at 100
    // with an ascent of 12 puts the origin at 88.
    const QPointF origin = position - QPointF(0, line.ascent());
    for (const QGlyphRun& run : layout.glyphRuns())
        writeGlyphRun(run, origin, _transform, false);
}

void PDFPaintEngine::drawRunAsOutlines(const QGlyphRun& run, const QPointF& at)
{
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    QPainterPath outline;
    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
        outline.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i] + at));
    // Text takes the pen's colour, so its brush does the filling; fillPath() then also handles
    // gradients and patterns.
    fillPath(outline, Qt::WindingFill, _pen.brush());
}

// Writes one run as text whose glyphs land where the run places them. With clip set, the caller
// has opened the text object and closes it, so no colour, alpha or clip is written here.
// Otherwise, a face that cannot be embedded or a pen that is not a plain colour falls back to
// outlines.
void PDFPaintEngine::writeGlyphRun(
    const QGlyphRun& run, const QPointF& at, const QTransform& transform, bool clip)
{
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const qsizetype count = std::min(glyphs.size(), positions.size());
    if (count == 0)
        return;
    const QRawFont font = run.rawFont();
    PDFFontEmbedder& fonts = _document.fonts();
    const int face = fonts.faceIndex(font);
    const double size = font.pixelSize();
    if (!clip) {
        if (face < 0 || size <= 0 || _pen.brush().style() != Qt::SolidPattern) {
            drawRunAsOutlines(run, at);
            return;
        }
        const double alpha = alphaOf(_pen.color(), _opacity);
        if (alpha <= 0)
            return;
        writeClip();
        setAlphas(alpha, std::nullopt);
        setFill(_pen.color());
        _content.op("BT");
    }
    if (face < 0 || size <= 0)
        return;
    _content.name(PDFFontEmbedder::resourceName(face));
    _content.number(size, 4);
    _content.op("Tf");
    // Text space: y up from the first glyph's origin, in the painter's user units.
    const QPointF first = positions[0] + at;
    _content.matrix(QTransform(1, 0, 0, -1, first.x(), first.y()) * transform);
    _content.op("Tm");
    // lineStart is the point that Td moves from, and expectedX is where a reader's pen stands
    // after the glyphs written so far.
    QPointF lineStart = first;
    double expectedX = first.x();
    bool open = false;
    for (qsizetype i = 0; i < count; ++i) {
        const QPointF p = positions[i] + at;
        if (i > 0 && std::abs(p.y() - lineStart.y()) > 1e-6) {
            // A glyph off the line starts a new one.
            if (open)
                _content.op("]TJ");
            open = false;
            _content.number(p.x() - lineStart.x(), 4);
            // Text space has y up, so a glyph 3 units further down the page gives -3.
            _content.number(lineStart.y() - p.y(), 4);
            _content.op("Td");
            lineStart = p;
            expectedX = p.x();
        }
        if (!open) {
            _content.raw("[", 1);
            open = true;
        }
        // The correction as written (tenths of a thousandth of an em) moves the
        // reader's position; later glyphs are measured from there. Glyphs stay
        // within a thousandth of an em of their place: smaller drifts add up
        // until they reach that.
        const double written = std::round((expectedX - p.x()) * 10000.0 / size) / 10.0;
        if (std::abs(written) >= kGlyphDriftUnits) {
            _content.raw(" ", 1);
            _content.number(written, 1);
            expectedX -= written * size / 1000.0;
        }
        _content.hexCode(glyphs[i]);
        // useGlyph() also marks the glyph for the font that is written later, so it is needed for
        // clips too. An advance of 500 at size 20 moves the pen by 10.
        expectedX += fonts.useGlyph(face, glyphs[i]) * size / 1000.0;
    }
    if (open)
        _content.op("]TJ");
    if (!clip)
        _content.op("ET");
}

} // namespace platform

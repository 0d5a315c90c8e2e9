// RBGraphic effect pipeline: the fill picture through the colour adjustments
// and the effect stack, scaled to the size it shows at (or kept at its own
// resolution for printing), into the processed-picture cache.
#include "labelora/model/RBGraphic.h"

#include "labelora/model/RBEffectKinds.h"
#include "labelora/model/RBValueForms.h"

#include "platform/foundation/Archive.h"
#include "platform/foundation/Log.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <new>

using platform::AffineTransform;
using platform::Filter;
using platform::FilterColor;
using platform::FilterImage;

// The working values of one run.
struct RBGraphic::EffectRun {
    // The working size in whole pixels; applyEffectsToImage sets it again once the picture is
    // scaled for the screen, so sizes derived from it must be read after that step.
    int pw = 0, ph = 0;
    double maxSide = 0, minSide = 0;
    // The part the graphic shows, in working pixels with y up; the whole picture when there is no
    // crop.
    QRectF region;
    // Once an effect sets this it stays set for the run, and the result is then cut to pw x ph at
    // the end instead of being scaled to fit. Effects that spread beyond the border need the cut,
    // since scaling would shrink the picture.
    bool crop = false;
    bool blackBackground = false;
    std::optional<FilterColor> background;
    std::optional<FilterColor> tint;
    // In percent; it takes the place of the tint colour's own alpha.
    double tintOpacity = 0;

    // A location of the unit square in the region.
    QPointF place(const QPointF& u) const
    {
        return { region.x() + region.width() * u.x(), region.y() + region.height() * u.y() };
    }
};

namespace {

constexpr double Pi = 3.14; // the angle constant of the effect inputs, not pi

QVariant value(const FilterImage& image)
{
    return QVariant::fromValue(image);
}

FilterImage filtered(const char* name, std::initializer_list<std::pair<const char*, QVariant>> inputs)
{
    Filter filter { QString::fromLatin1(name) };
    for (const auto& [key, v] : inputs)
        filter.setValue(QString::fromLatin1(key), v);
    return filter.outputImage();
}

FilterImage translated(const FilterImage& image, double dx, double dy)
{
    AffineTransform t;
    t.translateXBy(dx, dy);
    return image.imageByApplyingTransform(t);
}

FilterImage constantColor(const FilterColor& color, int width, int height)
{
    // The crop gives the endless colour a finite extent at the origin, where the working picture
    // lies.
    return FilterImage::imageWithColor(color).imageByCroppingToRect(QRectF(0, 0, width, height));
}

// The colour an effect stored, or none when absent or unreadable.
std::optional<FilterColor> effectColor(const QVariantMap& effect)
{
    const QVariant data = effect.value(QStringLiteral("colorData"));
    if (data.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const platform::ColorRef c = platform::unarchiveColor(data.toByteArray(), platform::ArchiveKind::Keyed);
    if (!c)
        return std::nullopt;
    return FilterColor { c->redComponent(), c->greenComponent(), c->blueComponent(), c->alphaComponent() };
}

// The outline of a mask shape in a w x h box, y up; empty for a shape (or turn) without one.
QPainterPath maskShape(qint64 shape, qint64 rotation, double w, double h)
{
    // Shapes 0 and 2, and likewise 1 and 3, share an outline here; they differ in the box that
    // applyShapedMask hands over. Turns matter just for the triangles, shapes 6 and 7.
    QPainterPath path;
    const auto polygon = [&path](std::initializer_list<QPointF> points) {
        path.addPolygon(QPolygonF(QList<QPointF>(points)));
        path.closeSubpath();
    };
    switch (shape) {
    case 0:
    case 2:
        path.addEllipse(QRectF(0, 0, w, h));
        break;
    case 1:
    case 3:
        path.addRect(QRectF(0, 0, w, h));
        break;
    case 4:
        polygon({ { w / 2, 0 }, { w, h / 2 }, { w / 2, h }, { 0, h / 2 } });
        break;
    case 5: {
        // A 200 x 100 box gets corners of radius 25.
        const double r = std::min(w, h) * 0.25;
        path.addRoundedRect(QRectF(0, 0, w, h), r, r);
        break;
    }
    case 6:
        // With y up, turn 0 points to the top, and each further turn is a quarter clockwise:
        // right, bottom, left.
        switch (rotation) {
        case 0:
            polygon({ { 0, 0 }, { w / 2, h }, { w, 0 } });
            break;
        case 1:
            polygon({ { 0, 0 }, { w, h / 2 }, { 0, h } });
            break;
        case 2:
            polygon({ { 0, h }, { w / 2, 0 }, { w, h } });
            break;
        case 3:
            polygon({ { w, h }, { 0, h / 2 }, { w, 0 } });
            break;
        default:
            break;
        }
        break;
    case 7:
        // The right angle sits top left at turn 0 and moves clockwise: top right, bottom right,
        // bottom left.
        switch (rotation) {
        case 0:
            polygon({ { 0, 0 }, { 0, h }, { w, h } });
            break;
        case 1:
            polygon({ { 0, h }, { w, h }, { w, 0 } });
            break;
        case 2:
            polygon({ { 0, 0 }, { w, 0 }, { w, h } });
            break;
        case 3:
            polygon({ { 0, h }, { 0, 0 }, { w, 0 } });
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return path;
}

} // namespace

// Brings the picture to the given size with its lower-left corner at the origin, which the final
// crop and the compositing of later steps count on. A null or empty picture, or a target without
// area, comes back unchanged.
FilterImage RBGraphic::scaleImage(const FilterImage& image, double width, double height)
{
    const QRectF e = image.extent();
    if (image.isNull() || e.width() <= 0 || e.height() <= 0 || width <= 0 || height <= 0)
        return image;
    // The filter takes the vertical scale plus a ratio for the horizontal one. From 400 x 200 to
    // 200 x 50, scale is 0.25 and scaleX 0.5, so the aspect ratio passed is 2.
    const double scale = height / e.height(), scaleX = width / e.width();
    // The filter's taps beyond the edge read the edge, so that an opaque picture stays
    // opaque up to its border; the result is cut back to the scaled extent.
    const bool finite = !image.isInfinite();
    FilterImage scaled = filtered("CILanczosScaleTransform",
        { { "inputImage", value(finite ? image.imageByClampingToExtent() : image) }, { "inputScale", scale },
            { "inputAspectRatio", scaleX / scale } });
    // Clamping makes the filter's input endless, so the scaled corner has to be worked out from
    // the extent taken before it: a left edge at 10 with scaleX 0.5 lands at 5.
    const QPointF origin = finite ? QPointF(e.x() * scaleX, e.y() * scale) : scaled.extent().topLeft();
    if (origin != QPointF())
        scaled = translated(scaled, -origin.x(), -origin.y());
    if (finite)
        scaled = scaled.imageByCroppingToRect(QRectF(0, 0, e.width() * scaleX, e.height() * scale));
    return scaled;
}

// Builds a mask that is white where the picture stays and black where it goes, or the reverse when
// reversed. The shape comes from _maskImage if there is one, otherwise from maskShape; both end up
// placed at maskRect in working pixels.
FilterImage RBGraphic::imageForMaskEffect(
    const QRectF& maskRect, double blur, bool reversed, qint64 rotation, qint64 shape) const
{
    QRectF m = maskRect;
    FilterImage k;
    // y and a stretch the graphic's own shape, f shrinks a drawn one; whichever path is not taken
    // leaves its factors at 1.
    double y = 1, a = 1, f = 1;
    const bool shapeMask = !_maskImage.isNull();
    if (shapeMask) {
        // 1. The graphic's own shape, stretched to the rectangle and clamped beyond its edge.
        k = FilterImage::imageWithImage(_maskImage);
        const QRectF e = k.extent();
        // A 200 x 100 shape in a 100 x 100 rectangle gives y = 1 and a = 0.5. The extent must be
        // read before clamping, which makes it endless.
        y = m.height() / e.height();
        a = (m.width() / e.width()) / y;
        k = k.imageByClampingToExtent();
    } else {
        // 2. A blurred shape is drawn at most 300 pixels across and enlarged at the end.
        const double larger = std::max(m.width(), m.height());
        // At blur 50 a 600 x 300 rectangle gives f = 0.5 and is drawn at 300 x 150. The position
        // shrinks too, because the enlargement by 1 / f at the end works from the origin and moves
        // the shape back to its place. Without blur the shape keeps its full size.
        if (blur != 0 && larger > 300) {
            f = 300 / larger;
            m = QRectF(m.x() * f, m.y() * f, m.width() * f, m.height() * f);
        }
        // Rounded up so that a fractional edge is not cut off, and at least 1 so that a collapsed
        // rectangle still gives a valid image.
        const int w = std::max(1, static_cast<int>(std::ceil(m.width())));
        const int h = std::max(1, static_cast<int>(std::ceil(m.height())));
        QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull())
            return {};
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            // QPainter counts y downwards while maskShape's outlines have y up; without this flip
            // the triangles would stand on their heads.
            painter.translate(0, h);
            painter.scale(1, -1);
            painter.fillPath(maskShape(shape, rotation, m.width(), m.height()), Qt::white);
        }
        k = FilterImage::imageWithImage(picture);
    }
    // 3. The soft edge.
    const QRectF e = k.isInfinite() ? QRectF(QPointF(), _maskImage.size()) : k.extent();
    // The radius follows the shape's size at this stage: 400 pixels across at blur 100 gives 50.
    // The graphic's own shape is blurred before it is stretched, and a reduced one before it is
    // enlarged, so the softness scales along with the shape.
    if (blur != 0) {
        k = filtered("CIGaussianBlur",
            { { "inputImage", value(k) }, { "inputRadius", std::max(e.width(), e.height()) * blur / 800 } });
    }
    // 4.
    if (shapeMask) {
        // A drawn shape already has the rectangle's size and must not be scaled here.
        k = filtered("CILanczosScaleTransform",
            { { "inputImage", value(k) }, { "inputScale", y }, { "inputAspectRatio", a } });
    }
    // 5. In place over black.
    k = translated(k, m.x(), m.y())
            .imageByCompositingOverImage(FilterImage::imageWithColor(FilterColor { 0, 0, 0, 1 }));
    // 6.
    if (reversed)
        k = filtered("CIColorInvert", { { "inputImage", value(k) } });
    // 7. Quarter turns of the graphic's own shape about the rectangle's centre.
    if (rotation != 0 && shapeMask) {
        // Drawn shapes are left out because maskShape has already turned them, or applyShapedMask
        // has swapped their sides. One turn is -90 degrees, which is clockwise with y up and so
        // agrees with maskShape.
        const QPointF c = m.center();
        AffineTransform t;
        t.translateXBy(c.x(), c.y());
        t.rotateByDegrees(static_cast<double>(rotation) * -90);
        t.translateXBy(-c.x(), -c.y());
        k = k.imageByApplyingTransform(t);
    }
    // 8.
    if (f != 1) {
        // Undoes the reduction of step 2, for the size and the position alike.
        k = filtered("CILanczosScaleTransform",
            { { "inputImage", value(k) }, { "inputScale", 1 / f }, { "inputAspectRatio", 1.0 } });
    }
    return k;
}

// Chains the adjustment filters that exist, each taking the previous one's output; an absent
// filter is skipped. The order matters, as exposure works on the already sharpened or blurred
// picture.
FilterImage RBGraphic::applyAdjustments(EffectRun& run, FilterImage c)
{
    const auto through = [&c](Filter& filter) {
        filter.setValue(QStringLiteral("inputImage"), value(c));
        c = filter.outputImage();
    };
    if (_colorControlsFilter)
        through(*_colorControlsFilter);
    if (_hueFilter)
        through(*_hueFilter);
    if (_sharpnessFilter) {
        // Set again in every run because it depends on the working size: a _sharpness of 50 at
        // 1000 pixels gives a radius of 10, at 500 pixels 5, the same share of the picture.
        _sharpnessFilter->setValue(QStringLiteral("inputRadius"), _sharpness / 5000 * run.maxSide);
        through(*_sharpnessFilter);
    }
    if (_blurFilter) {
        // Blurring uses the negative side of _sharpness, and the negative divisor makes the radius
        // positive: -50 at 1000 pixels gives 10.
        _blurFilter->setValue(QStringLiteral("inputRadius"), _sharpness / -5000 * run.maxSide);
        through(*_blurFilter);
        // The blur spreads past the border, so the result has to be cut, not scaled.
        run.crop = true;
    }
    if (_exposureFilter)
        through(*_exposureFilter);
    return c;
}

// Cuts the picture to a shape. Modifier 0 sets the size, 1 the blur, 2 the reversal, 3 the quarter
// turns and 5 the shape. For FocusMask the mask's softness is fixed at 100, and modifier 1 blurs
// the surroundings instead.
FilterImage RBGraphic::applyShapedMask(
    EffectRun& run, qint64 kind, const QVariantMap& effect, const FilterImage& c)
{
    // A missing or unreadable modifier counts as 0 before it is bounded.
    const auto m = [&effect](int i) {
        return rbeffects::boundedModifier(
            rbvalues::readInteger(effect, QStringLiteral("modifier%1").arg(i)).value_or(0));
    };
    const QPointF u0 = rbeffects::boundedLocation(
        rbvalues::readPoint(effect, QStringLiteral("location0")).value_or(QPointF()), QPointF(0.5, 0.5));
    const double rx = run.region.x(), ry = run.region.y(), rw = run.region.width(), rh = run.region.height();
    const bool shapeMask = !_maskImage.isNull();
    // Numbers above 7 have no drawn outline and need _maskImage; without it they fall back to the
    // ellipse. When _maskImage is set, imageForMaskEffect uses it whatever the number, which then
    // just decides the base size below.
    qint64 shape = m(5);
    if (shape > 7 && !shapeMask)
        shape = 0;
    const qint64 turn = m(3);

    // 1.-2. The size factor and the base size by shape.
    const double s = (10 + 0.9 * static_cast<double>(m(0))) / 100;
    // The base size is what the mask measures at s = 1; modifier 0 at 0, 50 and 100 gives s = 0.1,
    // 0.55 and 1. In a 300 x 200 region shape 0 starts from 400 x 267, shape 1 from 300 x 200 and
    // shape 2 from a 267 square.
    double bw = rw, bh = rh;
    switch (shape) {
    case 0:
        bw = rw * 4 / 3;
        bh = rh * 4 / 3;
        [[fallthrough]];
    case 1:
        // maskShape ignores the turn for ellipses and rectangles, so swapping the sides is what
        // turns them.
        if (turn != 0 && turn != 2)
            std::swap(bw, bh);
        break;
    case 2:
        bw = bh = std::min(rw, rh) * 4 / 3;
        break;
    case 3:
        bw = bh = std::min(rw, rh);
        break;
    default:
        break;
    }
    // 3. The rectangle, centred on the location.
    const double mw = bw * s, mh = bh * s;
    QRectF rect(rw / 2 - mw / 2, rh / 2 - mh / 2, mw, mh);
    if (isImageCrop())
        rect.translate(rx, ry);
    // Moves the mask from the middle to the location, measured over the whole working picture and
    // not the region: with pw = 400 and x = 0.75 it goes 100 to the right.
    rect.translate(-(run.pw / 2 - run.pw * u0.x()), -(run.ph / 2 - run.ph * u0.y()));

    // 4.-5. The picture inside the mask over a transparent background.
    const FilterImage mask = imageForMaskEffect(
        rect, kind == rbeffects::FocusMask ? 100 : static_cast<double>(m(1)), m(2) == 1, turn, shape);
    // Transparent rather than absent, so that what the mask hides becomes see-through and a
    // background can be laid beneath it later.
    const FilterImage clear = constantColor(FilterColor { 0, 0, 0, 0 }, run.pw, run.ph);
    const FilterImage inside = filtered("CIBlendWithMask",
        { { "inputImage", value(c) }, { "inputBackgroundImage", value(clear) },
            { "inputMaskImage", value(mask) } });
    run.crop = true;
    // 6.
    if (kind == rbeffects::BlackMask)
        run.blackBackground = true;
    // Black and clear masks end here. They differ in the black that applyEffectsToImage puts under
    // the finished stack, after later effects have run.
    if (kind != rbeffects::FocusMask)
        return inside;
    // The sharp inside goes over a blurred copy of the same picture. Modifier 1 at 80 and a longer
    // side of 1000 give a radius of 10.
    const FilterImage blurred = filtered("CIGaussianBlur",
        { { "inputImage", value(c) },
            { "inputRadius", std::min(100.0, static_cast<double>(m(1)) / 8000 * run.maxSide) } });
    return inside.imageByCompositingOverImage(blurred);
}

// Runs one effect of the stack on c and returns the new picture, or c itself when there is nothing
// to apply. The filter comes ready made from _effectFilters; here its inputs are set from the
// stored modifiers and locations, mostly in proportion to the working size so that screen and
// print look alike.
FilterImage RBGraphic::applyEffect(EffectRun& run, qint64 index, const FilterImage& c)
{
    const QVariantMap effect = _effects[index].toMap();
    const qint64 kind = rbvalues::readInteger(effect, QStringLiteral("effect")).value_or(0);
    const auto m = [&effect](int i) {
        return static_cast<double>(rbeffects::boundedModifier(
            rbvalues::readInteger(effect, QStringLiteral("modifier%1").arg(i)).value_or(0)));
    };
    const auto u = [&effect](int i) {
        return rbeffects::boundedLocation(
            rbvalues::readPoint(effect, QStringLiteral("location%1").arg(i)).value_or(QPointF()),
            QPointF(0.5, 0.5));
    };

    // The tint is laid over after the stack; the last one wins.
    if (kind == rbeffects::Tint) {
        // Overwritten even when the colour is unreadable, so such a tint also cancels an earlier
        // one.
        run.tint = effectColor(effect);
        run.tintOpacity = m(0);
        return c;
    }
    if (kind == rbeffects::BlackMask || kind == rbeffects::ClearMask || kind == rbeffects::FocusMask)
        return applyShapedMask(run, kind, effect, c);
    // _effectFilters must run parallel to _effects: the same index has to belong to the same
    // effect.
    std::vector<Filter>& filters = _effectFilters[index];
    if (filters.empty())
        return c;
    Filter& filter = filters.front();
    const auto set
        = [&filter](const char* key, const QVariant& v) { filter.setValue(QString::fromLatin1(key), v); };
    const double mx = run.maxSide, mn = run.minSide;
    // Whole, so that the screen widths below are computed in integers.
    const qint64 imax = static_cast<qint64>(run.maxSide);
    const QPointF middle(run.pw / 2, run.ph / 2);
    // Locations count within the visible region, so a centre stays in view on a cropped picture.
    // Perspective uses the whole picture instead.
    const QPointF location = run.place(u(0));
    // These two draw light without an input picture; their output is laid over c at the end.
    const bool generator = kind == rbeffects::StarShine || kind == rbeffects::LenticularHalo;
    if (!generator)
        set("inputImage", value(c));

    switch (kind) {
    case rbeffects::Sepia:
        set("inputIntensity", m(0) / 100);
        break;
    // A higher modifier leaves fewer levels: 50 gives 15.
    case rbeffects::Posterize:
        set("inputLevels", 30 - 30 * m(0) / 100);
        break;
    case rbeffects::CircleSplash:
        set("inputRadius", m(0) / 100 * mn / 2.2);
        set("inputCenter", location);
        break;
    // The added 1 keeps the radius at 1 or more: modifier 0 gives 1, and 50 at 1000 pixels gives
    // 51.
    case rbeffects::Crystallize:
    case rbeffects::Pointillize:
        set("inputCenter", middle);
        set("inputRadius", std::floor(m(0) / 100 * mx / 10 + 1));
        break;
    case rbeffects::EdgeWork:
        set("inputRadius", m(0) / 100 * mx / 100);
        // Kept for the end of the run, when it goes under the whole stack; an unreadable colour
        // leaves an earlier background standing.
        if (const std::optional<FilterColor> color = effectColor(effect))
            run.background = color;
        run.crop = true;
        break;
    // Modifier 1 is neutral at 50: 0 gives a scale of -10, 50 gives 0 and 100 gives 10.
    case rbeffects::Bump:
        set("inputRadius", m(0) / 100 * mx * 0.5);
        set("inputScale", m(1) / 5 - 10);
        set("inputCenter", location);
        break;
    // The division drops the fraction: modifier 25 at 1000 pixels gives 12 + 2 = 14. The 2 is the
    // smallest width.
    case rbeffects::DotScreen:
        set("inputWidth", static_cast<double>((static_cast<qint64>(m(0)) * imax) / 2000 + 2));
        set("inputSharpness", m(1) / 100);
        set("inputAngle", m(2) / 100);
        break;
    case rbeffects::NoiseReduction:
        set("inputNoiseLevel", 1.0);
        set("inputSharpness", 0.0);
        break;
    case rbeffects::MotionBlur:
        set("inputRadius", m(0) / 100 * mx / 10);
        set("inputAngle", m(1) / 100 * Pi);
        break;
    case rbeffects::ZoomBlur:
        set("inputAmount", m(0) / 5);
        set("inputCenter", location);
        run.crop = true;
        break;
    // The angle runs both ways from the middle of the slider: modifier 1 at 50 gives 0, at 100 it
    // gives 3.14.
    case rbeffects::CircularWrap:
        set("inputRadius", std::min(600.0, 2 * m(0) / 100 * mn));
        set("inputAngle", m(1) / 100 * 2 * Pi - Pi);
        break;
    case rbeffects::Hole:
        set("inputRadius", std::max(m(0), 1.0) / 100 * mx);
        set("inputCenter", location);
        break;
    // Modifier 0 works backwards here: the higher it is, the smaller the radius.
    case rbeffects::Pinch:
        set("inputRadius", (100 - m(0)) / 100 * mx);
        set("inputScale", m(1) / 100);
        set("inputCenter", location);
        break;
    case rbeffects::Twirl:
        set("inputRadius", m(0) / 100 * mx * 0.5);
        set("inputAngle", m(1) / 100 * 25.14 - 12.57);
        set("inputCenter", location);
        break;
    // Unlike Twirl, the angle also grows with the picture: modifier 1 at 100 gives 94.25 at 100
    // pixels and 942.5 at 1000.
    case rbeffects::Vortex:
        set("inputRadius", m(0) / 100 * mx * 0.5);
        set("inputAngle", (m(1) / 100 * 188.5 - 94.25) * mx / 100);
        set("inputCenter", location);
        run.crop = true;
        break;
    case rbeffects::Pixellate:
        set("inputCenter", middle);
        set("inputScale", std::floor(m(0) / 100 * mx / 10 + 1));
        run.crop = true;
        break;
    case rbeffects::Bloom:
    case rbeffects::Gloom:
        set("inputRadius", m(0) / 700 * mx);
        set("inputIntensity", m(1) / 100);
        run.crop = true;
        break;
    case rbeffects::Edges:
        set("inputIntensity", m(0));
        run.crop = true;
        break;
    case rbeffects::Blur:
        set("inputRadius", std::min(100.0, m(0) / 5000 * mx));
        run.crop = true;
        break;
    // The lower limits keep the tile width and scale from reaching zero at modifier 0.
    case rbeffects::OpTile:
        set("inputWidth", std::max(1.0, m(0) * 5 * mx / 1000));
        set("inputAngle", m(1) / 100 * 2 * Pi - Pi);
        set("inputScale", std::max(0.1, m(2) / 10));
        set("inputCenter", middle);
        break;
    case rbeffects::Kaleidoscope:
        set("inputCount", std::max(1.0, m(0) / 100 * 64));
        set("inputAngle", m(1) / 100 * 2 * Pi - Pi);
        set("inputCenter", location);
        break;
    case rbeffects::TriangleTile:
        set("inputWidth", std::max(1.0, m(0) * 2 * mx / 400));
        set("inputAngle", m(1) / 100 * 2 * Pi - Pi);
        set("inputCenter", location);
        break;
    case rbeffects::CircularScreen:
        set("inputWidth", static_cast<double>((static_cast<qint64>(m(0)) * imax) / 2000 + 2));
        set("inputSharpness", m(1) / 100);
        set("inputCenter", location);
        break;
    // The opacity input runs from -8 at modifier 0 up to 0 at 100, and the width from 0.5 to 10.
    case rbeffects::StarShine:
        set("inputRadius", m(0) / 100 * mx / 10);
        set("inputCrossScale", m(1));
        set("inputCrossAngle", m(2) / 200 * Pi);
        set("inputCrossOpacity", m(3) / 100 * 8 - 8);
        set("inputCrossWidth", m(4) / 100 * 9.5 + 0.5);
        set("inputCenter", location);
        break;
    case rbeffects::LenticularHalo:
        set("inputHaloRadius", m(0) / 100 * mx * 0.5);
        set("inputHaloWidth", 0.5 * m(1) / 100 * mx);
        set("inputHaloOverlap", m(2) / 100);
        set("inputStriationStrength", m(3) / 100 * 3);
        set("inputStriationContrast", m(4) / 100 * 5);
        set("inputCenter", location);
        break;
    case rbeffects::Perspective: {
        // The four locations are the corners in the order top left, top right, bottom left, bottom
        // right.
        const QPointF tl(run.pw * u(0).x(), run.ph * u(0).y()), tr(run.pw * u(1).x(), run.ph * u(1).y());
        const QPointF bl(run.pw * u(2).x(), run.ph * u(2).y()), br(run.pw * u(3).x(), run.ph * u(3).y());
        set("inputTopLeft", tl);
        set("inputTopRight", tr);
        set("inputBottomLeft", bl);
        set("inputBottomRight", br);
        const FilterImage out = filter.outputImage();
        const QRectF e = out.extent();
        // ax and ay bring the filter's output to the box around the four corners: corners spanning
        // 400 pixels and an output 800 wide give ax = 0.5.
        const double ax = (std::max(br.x(), tr.x()) - std::min(tl.x(), bl.x())) / e.width();
        const double ay = (std::max(tr.y(), tl.y()) - std::min(bl.y(), br.y())) / e.height();
        // A collapsed quadrilateral has nothing to show; the effect is left out.
        if (out.isNull() || !(ax > 0) || !(ay > 0) || !std::isfinite(ax / ay))
            return c;
        FilterImage scaled = filtered("CILanczosScaleTransform",
            { { "inputImage", value(out) }, { "inputScale", ay }, { "inputAspectRatio", ax / ay } });
        // Moving the picture to the origin keeps it inside the final crop; the offset is stored
        // because the move would otherwise lose where the picture belongs.
        _perspectiveDrawingOffset = scaled.extent().topLeft();
        if (_perspectiveDrawingOffset != QPointF())
            scaled = translated(scaled, -_perspectiveDrawingOffset.x(), -_perspectiveDrawingOffset.y());
        run.crop = true;
        return scaled;
    }
    default:
        break;
    }
    if (kind == rbeffects::StarShine || kind == rbeffects::LenticularHalo || kind == rbeffects::WhitePoint) {
        if (const std::optional<FilterColor> color = effectColor(effect))
            set("inputColor", QVariant::fromValue(*color));
    }
    const FilterImage out = filter.outputImage();
    return generator ? out.imageByCompositingOverImage(c) : out;
}

// Fills the processed-picture cache. For the screen the result stays an undrawn filter image in
// _cachedCIImage, which cachedCIBitmap turns into pixels; for printing it is drawn at once into
// _cachedImage. Without anything to process, the picture itself remains in _cachedImage.
void RBGraphic::applyEffectsToImage(
    const QImage& image, bool isCroppedImage, const QSizeF& finalSize, bool aboutToPrint)
{
    // 1. Until processed, the picture is its own processed form.
    _cachedImage = image;
    // The earlier results are dropped first, so that no early return leaves a stale one behind.
    _cachedImageSize = image.size();
    _cachedCIImage = {};
    _cachedCIBitmap = QImage();

    // 2.-3. Without adjustments or effects only the size may differ.
    const QSizeF s = image.size();
    const QSizeF d = _bounds.size() * _zoomFactor;
    const bool process = !_skipImageEffects && (hasAdjustments() || !_effects.isEmpty());
    if (!process) {
        // When the picture already shows at its own size, without shadow, turn or print scaling,
        // its own size stands; otherwise the size to draw at is recorded and the pixels stay as
        // they are.
        const bool same = d.width() == s.width() && d.height() == s.height() && _shadowType < 1
            && _rotationDegrees == 0 && _groupRotationDegrees == 0 && !scaledForPrinting();
        // A print copy keeps its own size: drawing scales it by the print resolution.
        if (!same && !scaledForPrinting())
            _cachedImageSize = finalSize;
        return;
    }
    if (image.isNull())
        return;

    // 4. The source.
    EffectRun run;
    run.pw = image.width();
    run.ph = image.height();
    // Cleared for each run, since it is set again just by a Perspective effect.
    _perspectiveDrawingOffset = QPointF();
    FilterImage c = FilterImage::imageWithImage(image);

    // 5. For the screen, first scaled to the size it shows at.
    if (!aboutToPrint && finalSize.width() >= 1 && finalSize.height() >= 1) {
        c = scaleImage(c, finalSize.width(), finalSize.height());
        // The fraction is dropped, so 300.6 becomes 300; backgrounds and the final crop use this
        // whole size.
        run.pw = static_cast<int>(c.extent().width());
        run.ph = static_cast<int>(c.extent().height());
    }
    run.maxSide = std::max(run.pw, run.ph);
    run.minSide = std::min(run.pw, run.ph);

    // 6. The part the graphic shows; a crop frame without area is no crop.
    const QRectF& icb = _origCropImageBounds;
    const QRectF& gcb = _origCropGraphicBounds;
    run.region = QRectF(0, 0, run.pw, run.ph);
    if (isCroppedImage && icb.width() > 0 && icb.height() > 0) {
        const double rw = run.pw * gcb.width() / icb.width(), rh = run.ph * gcb.height() / icb.height();
        // The crop frames count y from the top, the filter image from the bottom. For a 400 x 200
        // picture, icb 200 x 100 at the origin and gcb 100 x 50 at (50, 10), the region is 200 x
        // 100 at x = 100 and y = 200 - 100 - 20 = 80.
        run.region = QRectF(run.pw * (gcb.x() - icb.x()) / icb.width(),
            run.ph - rh - run.ph * (gcb.y() - icb.y()) / icb.height(), rw, rh);
    }

    // 7.-8. Adjustments, then the effects in stack order.
    c = applyAdjustments(run, c);
    for (qint64 i = 0; i < _effects.size(); ++i) {
        // An effect whose working memory cannot be had is left out of this drawing.
        try {
            // c changes just when the call returns, so after a failure the next effect goes on
            // from the picture before it.
            c = applyEffect(run, i, c);
        } catch (const std::bad_alloc&) {
            platform::logWarning(
                QStringLiteral("An effect of kind %1 needs more memory than there is; it is "
                               "left out of the picture.")
                    .arg(rbvalues::readInteger(_effects[i].toMap(), QStringLiteral("effect")).value_or(0)));
        }
    }

    // 9. Backgrounds, then the last tint over the opaque parts.
    if (run.pw > 0 && run.ph > 0) {
        if (run.blackBackground || run.background) {
            // A black mask wins over an EdgeWork colour, wherever the two stand in the stack.
            const FilterColor back = run.blackBackground ? FilterColor { 0, 0, 0, 1 } : *run.background;
            c = c.imageByCompositingOverImage(constantColor(back, run.pw, run.ph));
        }
        if (run.tint) {
            const FilterColor wash { run.tint->red, run.tint->green, run.tint->blue, run.tintOpacity / 100 };
            // Source-atop colours what is there and keeps its transparency, so masked-out parts
            // stay clear. Coming after the background, the wash covers that as well.
            c = filtered("CISourceAtopCompositing",
                { { "inputImage", value(constantColor(wash, run.pw, run.ph)) },
                    { "inputBackgroundImage", value(c) } });
        }
    }

    // 10. Cropped or scaled back to the working size.
    if (run.crop || c.isInfinite())
        c = c.imageByCroppingToRect(QRectF(0, 0, run.pw, run.ph));
    else
        c = scaleImage(c, run.pw, run.ph);

    // 11. Kept as a filter image for the screen, as pixels for printing.
    if (!aboutToPrint) {
        _cachedCIImage = c;
        return;
    }
    // Should the memory run out, the unprocessed picture is printed instead.
    _cachedImage = renderedWithoutFailure(c, image);
    _cachedImageSize = finalSize;
}

QImage RBGraphic::renderedWithoutFailure(const FilterImage& processed, const QImage& unprocessed)
{
    // The effects are drawn when their pixels are asked for: without the memory
    // for them this drawing shows the picture as it is.
    try {
        // The filter work happens here and not when the chain is built, so the catch around each
        // effect does not cover it.
        return processed.renderExtent();
    } catch (const std::bad_alloc&) {
        platform::logWarning(QStringLiteral("The effects of a picture need more memory than there is; the "
                                            "picture is drawn without them."));
        return unprocessed;
    }
}

// The cache is refreshed first. The image may be null: applyEffectsToImage leaves one just for a
// screen run that has something to process.
FilterImage RBGraphic::transformedCImage(bool aboutToPrint)
{
    recacheImage(aboutToPrint);
    return _cachedCIImage;
}

QImage RBGraphic::cachedCIBitmap()
{
    // Drawn at the first request and kept until applyEffectsToImage clears it. An endless image
    // has no extent to draw, so it gives a null bitmap, as does a missing one.
    if (_cachedCIBitmap.isNull() && !_cachedCIImage.isNull() && !_cachedCIImage.isInfinite())
        _cachedCIBitmap = renderedWithoutFailure(_cachedCIImage, _cachedImage);
    return _cachedCIBitmap;
}

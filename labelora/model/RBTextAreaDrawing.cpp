// RBTextArea drawing: background, outlines, address tab and marker, the text
// laid out in the box (block-aligned, filled with a picture or gradient, or on
// a circle or spiral), text along a shape's outline, and text scaling.
#include "labelora/model/RBDrawingSupport.h"
#include "labelora/model/RBTextArea.h"

#include "labelora/model/BezierPathGeometry.h"
#include "labelora/model/RBGradientFill.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsStateGuard.h"
#include "platform/graphics/ImageResources.h"
#include "platform/text/Font.h"
#include "platform/text/GlyphOutlines.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/StringDrawing.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using platform::AttributedString;
using platform::BezierPath;
using platform::Color;
using platform::ColorRef;
using platform::GraphicsContext;
using platform::LayoutManager;
using platform::Range;
using platform::TextContainer;
using platform::TextStorage;

namespace {

// Null when there is no current context, so callers have to test it before drawing.
QPainter* currentPainter()
{
    GraphicsContext* context = GraphicsContext::current();
    return context ? context->painter() : nullptr;
}

using rbdrawing::fillPath;
using rbdrawing::strokePath;

// Marks boxes that belong to a text flow, both for the editing frame and for the dashed outline.
ColorRef linkedColor()
{
    return Color::colorWithCalibratedRed(0.8, 0.4, 0.4, 0.7);
}

// The comparison is exact: 90 counts as a right angle, 89.9 as a turned box, which then gets its
// frame drawn separately while edited.
bool isRightAngle(double r)
{
    return r == 0 || r == 90 || r == 180 || r == 270 || r == -90 || r == -180 || r == -270;
}

// Character ranges of the lines of a string, without their terminators.
std::vector<Range> lineRanges(const QString& s)
{
    // Empty lines are kept as ranges of length 0, so callers have to allow for them. "ab\r\ncd"
    // gives {0, 2} and {4, 2}.
    std::vector<Range> lines;
    qint64 start = 0;
    const qint64 n = s.size();
    for (qint64 i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        if (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029)) {
            lines.push_back({start, i - start});
            // A carriage return followed by a line feed is one terminator; without the skip the
            // pair would add an empty line between the two.
            if (c == u'\r' && i + 1 < n && s.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // Only a last line without a terminator is added here, so "a\n" gives the single range {0, 1}
    // and no empty line after it.
    if (start < n)
        lines.push_back({start, n - start});
    return lines;
}

// Whether any run of the text carries one of the attributes that draw
// beyond the lines' own rectangles (backgrounds, shadows, outlines, raised,
// lowered or slanted glyphs).
bool mayDrawOutsideLines(const TextStorage& text)
{
    static const QString names[] = {platform::BackgroundColorAttributeName, platform::ShadowAttributeName,
                                    platform::StrokeWidthAttributeName, platform::SuperscriptAttributeName,
                                    platform::BaselineOffsetAttributeName, platform::ObliquenessAttributeName};
    // The first run that carries one of the names settles the answer and stops the enumeration.
    // drawTextBody then clips to the box without measuring, since line rectangles no longer bound
    // what is drawn.
    bool found = false;
    text.enumerateAttributesInRange(Range{0, text.length()}, [&found](const QVariantMap& attributes, Range, bool* stop) {
        for (const QString& name : names) {
            if (attributes.value(name).isValid()) {
                found = true;
                *stop = true;
                return;
            }
        }
    });
    return found;
}

}  // namespace

// Besides the edited box itself, a flow box counts as edited while another flow box is, so
// drawInView leaves out the text of both. Without a view the answer is false, and the text is
// drawn.
bool RBTextArea::isBeingEditedInView(RBGraphicView* view) const
{
    if (!view)
        return false;
    RBGraphic* editing = editingHost() ? editingHost()->editingGraphic(view) : nullptr;
    if (!editing)
        return false;
    if (editing == this)
        return true;
    // The cast gives null when the edited graphic is of another kind, and the test below then
    // fails.
    const auto* other = dynamic_cast<const RBTextArea*>(editing);
    return isInTextFlow() && other && other->isInTextFlow();
}

// ---- Drawing ----

void RBTextArea::drawInView(RBGraphicView* view, bool isSelected)
{
    // Without a context nothing is drawn, not even the base class's part.
    GraphicsContext* context = GraphicsContext::current();
    if (!context)
        return;
    const QRectF b = bounds();
    // Both rotations are added up, since the box is turned by its own angle and by that of its
    // group in one transform.
    const double r = rotation() + groupRotation();
    const bool editing = isBeingEditedInView(view);

    // 1. The base drawing: fill, stroke, shadow, placeholder.
    RBGraphic::drawInView(view, isSelected);

    // 2. Flow boxes and turned boxes keep a frame while edited.
    const bool framedWhileEditing = isInTextFlow() || !isRightAngle(r);
    const ColorRef editingFrameColor = isInTextFlow() ? linkedColor() : Color::knobColor();

    {
        // 3. The drawing state is restored at the end of the block.
        platform::GraphicsStateGuard guard(context);
        // Stroked before the transform is applied, so this frame stays upright around the unturned
        // bounds, one unit outside them on each side.
        if (editing && (framedWhileEditing || _isCurved)) {
            BezierPath frame = BezierPath::bezierPathWithRect(b.adjusted(-1, -1, 1, 1));
            frame.setLineWidth(0);
            strokePath(frame, editingFrameColor);
        }

        // 4. Turned and flipped about the frame's centre.
        if (r != 0 || flippedHorizontally() || flippedVertically())
            RBGraphic::applyTransformForBounds(b, flippedVertically(), flippedHorizontally(), r);

        // 5. The text background.
        if (_drawsBackgroundColor && _backgroundColor) {
            // With a background the shadow falls from its rectangle. The text code starts a shadow
            // only when _drawsBackgroundColor is off, so the two do not both cast one.
            startShadow(b);
            fillPath(BezierPath::bezierPathWithRect(b), _backgroundColor);
            stopShadow();
        }

        // 6. The frame of the box.
        BezierPath outline = BezierPath::bezierPathWithRect(b);
        outline.setLineWidth(0);

        // While the box is edited only its frame is drawn here; the text, the dashed outline and
        // the address tab all sit in the other branch.
        if (editing) {
            // 7. The editing frame of a plain box.
            if (!(framedWhileEditing || _isCurved))
                strokePath(outline, editingFrameColor);
        } else {
            // 8. The text outline and the address tab.
            const bool address = _textBoxType == ReturnAddressBox || _textBoxType == DeliveryAddressBox;
            // The outline is a guide, not part of the design. Drawing without a view leaves it out
            // only if the text is locked and neither the address pop-up nor the forced outline is
            // asked for.
            if (view || !_textIsLocked || _drawAddressPopup || _forceDrawTextOutline) {
                // A box with a stroke of its own needs no guide outline.
                if (!drawsStroke()) {
                    // The outline is dashed, two units on and two off, except for a selected
                    // address box, whose solid line goes with the tab above it.
                    if (!(isSelected && address))
                        outline.setLineDash({2, 2}, 0);
                    strokePath(outline, isInTextFlow() ? linkedColor()
                                                       : Color::colorWithCalibratedRed(0.8, 0.8, 0.8, 0.7));
                }
                // The tab is a screen control and is kept out of other output. It is drawn inside
                // the guarded block, so it turns with the box.
                if (isSelected && address && context->isDrawingToScreen())
                    drawTab();
            }
            // 9. The text itself.
            const std::shared_ptr<TextStorage> text = contents();
            // The length test also makes the attribute lookup at index 0 below valid.
            if (text && text->length() > 0) {
                if (isShapeWithText()) {
                    if (std::optional<BezierPath> path = bezierPath()) {
                        if (!_drawsBackgroundColor)
                            startShadow(b);
                        // The glyphs come back as one path that is filled in one go, so the colour
                        // of the first character stands for the whole text; black is used when it
                        // has none.
                        const QVariant colour = text->attributeAtIndex(platform::ForegroundColorAttributeName, 0);
                        const ColorRef c = colour.value<ColorRef>();
                        fillPath(*path, c ? c : Color::blackColor());
                        if (!_drawsBackgroundColor)
                            stopShadow();
                    }
                } else {
                    drawTextBody(view, b);
                }
            }
        }
    }

    // 12. The flow badge of a flow box on the canvas.
    if (view && isInTextFlow() && !editing) {
        // A zoom of 0 or less would break the divisions below, so 1 takes its place. Offsets
        // divided by the zoom keep their distance on screen: at zoom 2 the inset of 5 becomes 2.5
        // units.
        const double zoom = zoomFactor() > 0 ? zoomFactor() : 1;
        const QPointF corner(b.right() - 5 / zoom, b.bottom() - 5 / zoom);
        // The guarded block has ended and with it the transform, so the corner is turned by hand;
        // the badge lands on the turned corner but stays upright itself.
        const QPointF p = rotatedPoint(corner, false);
        const QImage badge = platform::imageNamed(QStringLiteral("Multitext"));
        if (!badge.isNull()) {
            const QSizeF size = badge.deviceIndependentSize();
            // The badge's lower left corner at the point, in flipped coordinates.
            context->drawImage(badge, QRectF(QPointF(p.x() - 7 / zoom, p.y() + 7 / zoom - size.height()), size),
                               QRectF(), platform::CompositingOperation::SourceOver, 1.0);
        }
    }

    // 13. The address pop-up on screen.
    if (_drawAddressPopup && (_textBoxType == ReturnAddressBox || _textBoxType == DeliveryAddressBox)
        && context->isDrawingToScreen())
        drawAddressPopup();
}

// Runs inside the turned and flipped state that drawInView sets up, so b is the unturned frame. It
// sizes the layout, decides on clipping, greys the merge fields, and then draws the glyphs filled,
// curved or plain. For text that is not filled it also records where the block ended up.
void RBTextArea::drawTextBody(RBGraphicView*, const QRectF& b)
{
    GraphicsContext* context = GraphicsContext::current();
    const std::shared_ptr<TextStorage> text = contents();
    if (!context || !text)
        return;

    // 10.1 The layout manager and container: the flow's, or the box's own sized to the box.
    std::shared_ptr<LayoutManager> lm;
    std::shared_ptr<TextContainer> container;
    if (isInTextFlow()) {
        // The flow owns this container, and its layout manager serves the other boxes too; a flow
        // that has not been set up yet draws nothing.
        container = flowTextContainer();
        if (!container || !container->layoutManager())
            return;
        lm = container->layoutManager()->shared_from_this();
        container->setContainerSize(b.size());
    } else {
        lm = ownLayoutManager();
        container = lm->textContainers().front();
        // The extra 1000 units let lines below the box still be laid out. A box 50 high gets a
        // container 1050 high, so the measured text height can exceed the box and vertical
        // alignment works with the real height.
        container->setContainerSize(QSizeF(b.width(), b.height() + 1000));
    }

    // 10.2 Clipped to the box. Plain text of a box of its own is clipped only
    // when its lines reach out of the box: a clip that cuts nothing costs output.
    // Filled glyphs that are all the box draws are clipped line by line, only
    // the lines that reach out of the box.
    platform::GraphicsStateGuard guard(context);
    // A box outside a flow has a layout of its own, which is what allows block alignment and the
    // cheaper clipping below.
    const bool standAlone = !isInTextFlow();
    const bool filled = !imageOfType(0).isNull() || fillType() != NoFill;
    // True when the glyphs are all that can leave a mark: the text casts no shadow, is not curved
    // and has no attribute that reaches beyond its lines. Only then can the layout rectangles tell
    // whether a clip is needed.
    const bool glyphsAlone = standAlone && !_isCurved
        && (_drawsBackgroundColor || shadowType() <= 0 || !shadow()) && !mayDrawOutsideLines(*text);
    const bool linesClipThemselves = glyphsAlone && filled;
    // In the remaining cases the extent is not known from the layout, so the clip is set at once.
    if (!glyphsAlone)
        context->clipToRect(b);

    // 10.3 The glyphs that fall in this box. A box's own layout follows its
    // text and size by itself; the flow is laid out again.
    const Range whole{0, text->length()};
    if (!standAlone) {
        // Done before the glyph range is asked for, because the new container size can move text
        // from one box of the flow to the next.
        lm->invalidateGlyphsForCharacterRange(whole, 0);
        lm->invalidateLayoutForCharacterRange(whole);
    }
    // For a box of its own this is only a placeholder in character terms; the real glyph range is
    // fetched further down, before anything is drawn.
    Range glyphs = standAlone ? whole : lm->glyphRangeForTextContainer(container.get());

    // 10.4 Merge fields show grey on screen only.
    const Range charRange = standAlone ? whole : lm->characterRangeForGlyphRange(glyphs);
    // The grey of the previous drawing is cleared first, otherwise text that is no longer a merge
    // field would stay grey.
    lm->removeTemporaryAttribute(platform::ForegroundColorAttributeName, charRange);
    if (charRange.length > 0)
        for (const Range field : fieldsOverlappingRange(charRange))
            lm->addTemporaryAttribute(platform::ForegroundColorAttributeName,
                                      QVariant::fromValue(Color::grayColor()), field);
    const bool onScreen = context->isDrawingToScreen();

    // 10.5 The shadow falls from the text unless the box has a background.
    if (standAlone)
        glyphs = lm->glyphRangeForTextContainer(container.get());
    // Has to be matched by the stopShadow() at the end under the same condition; a return added in
    // between would leave the shadow switched on.
    if (!_drawsBackgroundColor)
        startShadow(b);

    // 10.6 The glyphs: filled with the fill picture or colour, or drawn as they are.
    if (glyphs.length > 0) {
        // Temporary attributes are for the screen only.
        if (!onScreen)
            lm->removeTemporaryAttribute(platform::ForegroundColorAttributeName, charRange);
        // The same test as for filled above, so linesClipThemselves is true only on this branch.
        if (!imageOfType(0).isNull() || fillType() != NoFill) {
            // The background goes first, as it would otherwise cover the glyphs.
            lm->drawBackgroundForGlyphRange(glyphs, b.topLeft(), *context->painter());
            drawFillImageForGlyphRange(glyphs, *lm, *text, linesClipThemselves);
        } else {
            // 10.7 The x of left- or right-set blocks of centred or right-aligned text.
            double x = b.x();
            // -1 stands for no block alignment and leaves x at the box's edge. That covers flow
            // boxes, curved text and a _horizontalAlignment other than 1 or 2.
            const qint64 alignment = standAlone && !_isCurved && (_horizontalAlignment == 1 || _horizontalAlignment == 2)
                                         ? textAlignment()
                                         : -1;
            if (alignment == 0 || alignment == 1) {
                // m becomes the width of the widest line, measured from the edge the lines are set
                // against: up to the line's right end for alignment 0, from its left end to the
                // box's right side for alignment 1. In a box 200 wide, a right-set line starting
                // at 120 gives 80.
                double m = 0;
                for (const Range line : lineRanges(text->string())) {
                    // An empty line has no extent to measure.
                    if (line.length == 0)
                        continue;
                    const QRectF rect = lm->boundingRectForGlyphRange(lm->glyphRangeForCharacterRange(line),
                                                                      container.get());
                    const double e = alignment == 0 ? rect.x() + rect.width() : b.width() - rect.x();
                    m = std::max(m, e);
                }
                // The barcode can be wider than the text, and the block must not be taken as
                // narrower than it.
                m = std::max(m, _postnetBarcodeWidth);
                // With m = 80 in a box 200 wide, left-set text moves right by 52 when centred and
                // by 108 at the right side. Right-set text already touches the right side, so the
                // other branch moves it left, by 60 or by 116.
                if (alignment == 0)
                    x = _horizontalAlignment == 1 ? b.x() + (b.width() - m) / 2 - 8 : b.x() + b.width() - m - 12;
                else
                    x = _horizontalAlignment == 1 ? b.x() - (b.width() - m) / 2 : b.x() - b.width() + m + 4;
            }

            // 10.8 The text's height for vertical alignment.
            double h = 0;
            // Measured only where it is used, for vertical alignment or for the delivery address
            // height; otherwise h stays 0.
            if ((_verticalAlignment != 0 || _textBoxType == DeliveryAddressBox) && standAlone)
                h = lm->boundingRectForGlyphRange(glyphs, container.get()).height();

            // 10.9 Drawn curved, or at the vertical alignment's y.
            double y = b.y();
            // With text 40 high in a box 100 high, y moves down by 30 when centred and by 60 at
            // the bottom. Text 140 high gives -20 when centred and so overflows evenly at both
            // ends.
            if (!_isCurved && standAlone && _verticalAlignment == 1)
                y = b.y() + (b.height() - h) / 2;
            else if (!_isCurved && standAlone && _verticalAlignment == 2)
                y = b.y() + b.height() - h;
            // The used rectangle is in container coordinates and has to be shifted to the drawing
            // position before it is compared with the box.
            if (glyphsAlone && !b.contains(lm->usedRectForTextContainer(container.get()).translated(x, y)))
                context->clipToRect(b);
            lm->drawBackgroundForGlyphRange(glyphs, b.topLeft(), *context->painter());
            if (_isCurved) {
                x = b.x();
                drawCurvedText(*lm, *container, glyphs, b);
            } else {
                lm->drawGlyphsForGlyphRange(glyphs, QPointF(x, y), *context->painter());
            }

            // 10.10 Where the block went, for the editor and the address height.
            _blockAlignmentDelta = QSizeF(x - b.x(), y - b.y());
            if (_textBoxType == DeliveryAddressBox)
                _recipientTextHeight = h;
        }
    }
    if (!_drawsBackgroundColor)
        stopShadow();
}

// Turns laid-out glyph positions into points on a circle or spiral about the centre of b, one
// placement for each location and in the same order. Both settings start at the top for a starting
// angle of 0, and a larger angle moves the start clockwise. Outside text then runs clockwise,
// inside text counterclockwise with its feet outwards.
std::vector<RBTextArea::CurvedGlyphPlacement> RBTextArea::curvedGlyphPlacements(
    const std::vector<QPointF>& glyphLocations, const QRectF& b, double usedHeight, bool inside, bool spiral,
    double spiralRate, qint64 startingAngle, qint64 firstGlyphIndex)
{
    std::vector<CurvedGlyphPlacement> placements;
    placements.reserve(glyphLocations.size());
    // Half the shorter side, so the base circle fits into a box that is not square.
    double radius = std::min(b.width(), b.height()) / 2;
    const QPointF centre(b.x() + b.width() / 2, b.y() + b.height() / 2);
    const qint64 count = static_cast<qint64>(glyphLocations.size());
    // The shrinkage per glyph. A radius of 50 with 10 glyphs and a rate of 1 gives 4.5, so the ten
    // steps use up 45 of the 50. Glyphs before the range count too, and the test keeps the divisor
    // above 0.
    const double step =
        spiral && firstGlyphIndex + count > 0 ? radius / double(firstGlyphIndex + count) * spiralRate * 0.9 : 0;
    // The sign of k turns the direction of travel round and, with a0, decides which way the glyphs
    // face.
    const double k = inside ? 1 : -1;
    // Outside text at starting angle 0 gets a full turn, inside text half a turn. With the
    // opposite signs of k, both end up straight above the centre.
    const double a0 = ((inside ? 180.0 : 360.0) - double(startingAngle)) / 360.0 * 2 * M_PI;
    for (const QPointF& g : glyphLocations) {
        // The distance from the centre for this glyph's line. With a used height of 20, a radius
        // of 50 and y = 15 it is 55, negative for outside text. Lines further down have a larger y
        // and lie closer to the centre.
        const double p = (usedHeight + radius - g.y()) * k;
        if (spiral)
            radius -= step;
        // A glyph exactly on the centre has no direction; it keeps the base angle.
        const double v = p != 0 ? a0 + g.x() / p : a0;
        // The angle offset x / p turns the distance along the line into an arc of the same length.
        // Outside text with p = -55 and a full turn lands 55 units above the centre, as y points
        // down.
        placements.push_back({QPointF(centre.x() + p * std::sin(v), centre.y() + p * std::cos(v)), v, p});
    }
    return placements;
}

// Lays the lines out unwrapped, asks curvedGlyphPlacements for their places and draws the glyphs
// one by one, each under its own transform.
void RBTextArea::drawCurvedText(LayoutManager& lm, TextContainer& container, Range glyphs, const QRectF& b)
{
    GraphicsContext* context = GraphicsContext::current();
    if (!context)
        return;
    // Wide enough that lines break only at their terminators. The size stays on the container
    // afterwards; drawTextBody sets it again each time before it uses the layout.
    container.setContainerSize(QSizeF(10000000, 10000000));
    // Asked for after the container has grown, because the height depends on how many lines there
    // are.
    const double used = lm.usedRectForTextContainer(&container).height();
    std::vector<QPointF> locations;
    locations.reserve(static_cast<size_t>(glyphs.length));
    // A glyph's location is relative to its line fragment, so the fragment's corner is added to
    // get a position within the container.
    for (qint64 i = glyphs.location; i < maxRange(glyphs); ++i)
        locations.push_back(lm.lineFragmentRectForGlyphAtIndex(i).topLeft() + lm.locationForGlyphAtIndex(i));
    const std::vector<CurvedGlyphPlacement> placed = curvedGlyphPlacements(
        locations, b, used, _drawsOnInsideOfCurve, _isSpiral, _spiralRate, _curveStartingAngle, glyphs.location);
    for (size_t n = 0; n < placed.size(); ++n) {
        const qint64 i = glyphs.location + static_cast<qint64>(n);
        // Glyphs that are not shown still have a placement, which keeps n and i in step; they are
        // only passed over when drawing.
        if (lm.notShownAttributeForGlyphAtIndex(i))
            continue;
        // One guard for each glyph, or the transforms would pile up from one glyph to the next.
        platform::GraphicsStateGuard guard(context);
        platform::AffineTransform t;
        t.translateXBy(placed[n].origin.x(), placed[n].origin.y());
        // The placement angle runs against the rotation of the y-down view, hence the minus. At
        // the right of the circle, outside text has 270 degrees, and turning by -270 makes the
        // glyph face outwards.
        t.rotateByRadians(-placed[n].angle);
        context->concatTransform(t);
        // Drawing at the negated layout position cancels it, so the glyph's own origin falls on
        // the transform's origin.
        lm.drawGlyphsForGlyphRange(Range{i, 1}, QPointF(-locations[n].x(), -locations[n].y()), *context->painter());
    }
}

// Works in two passes: the first collects each line's glyph runs and outline at their final place,
// the second clips to each line in turn and paints the picture or gradient through it.
void RBTextArea::drawFillImageForGlyphRange(
    Range glyphRange, LayoutManager& layoutManager, TextStorage& text, bool clipLinesToBox)
{
    GraphicsContext* context = GraphicsContext::current();
    if (!context || glyphRange.length <= 0)
        return;
    const QRectF b = bounds();

    // Each line as glyph runs at their place in the design and as their
    // outlines. The first line starts at the box's fill origin; the others
    // keep their place in the layout relative to it.
    std::vector<std::pair<QList<QGlyphRun>, BezierPath>> lines;
    std::optional<QPointF> firstOrigin;
    double firstBaseline = 0;
    for (qint64 glyph = glyphRange.location; glyph < maxRange(glyphRange);) {
        Range lineGlyphs;
        const QRectF fragment = layoutManager.lineFragmentRectForGlyphAtIndex(glyph, &lineGlyphs);
        // Trims the fragment to the requested range. The break on an empty result also keeps the
        // loop from standing still.
        lineGlyphs = platform::intersectionRange(lineGlyphs, Range { glyph, maxRange(glyphRange) - glyph });
        if (lineGlyphs.length <= 0)
            break;
        // Moved on before the skip of blank lines below, which would otherwise repeat the same
        // line for ever.
        glyph = maxRange(lineGlyphs);
        const Range chars = layoutManager.characterRangeForGlyphRange(lineGlyphs);
        AttributedString line = text.attributedSubstringFromRange(chars);
        // Terminators are stripped so that they add no glyphs. A line of nothing else becomes
        // empty and is skipped, so the first line with visible characters sets the origin.
        while (line.length() > 0) {
            const QChar last = line.string().back();
            if (last != u'\n' && last != u'\r' && last != QChar(0x2028) && last != QChar(0x2029))
                break;
            line.deleteCharactersInRange(Range { line.length() - 1, 1 });
        }
        if (line.length() == 0)
            continue;
        const QPointF origin
            = fragment.topLeft() + layoutManager.locationForGlyphAtIndex(lineGlyphs.location);
        if (!firstOrigin) {
            firstOrigin = origin;
            const platform::Font font = platform::Font::fontFromAttributeValue(
                text.attributeAtIndex(platform::FontAttributeName, chars.location));
            // Worked out above b.y because the result is mirrored about it below. With b.y = 100,
            // a line height of 14 and a descender of -3 this is 89, which mirrors to a baseline at
            // 111.
            firstBaseline = b.y() - layoutManager.defaultLineHeightForFont(font) - font.descender();
        }
        const QPointF offset = origin - *firstOrigin;
        // Set upright at the fill origin and mirrored about y = B.y: the runs
        // as laid out (y down) with their baseline at the mirrored origin.
        const QPointF baseline(b.x() + 5 + offset.x(), 2 * b.y() - (firstBaseline - offset.y()));
        QList<QGlyphRun> runs = platform::glyphRunsForAttributedString(line);
        for (QGlyphRun& run : runs) {
            QList<QPointF> positions = run.positions();
            for (QPointF& position : positions)
                position += baseline;
            run.setPositions(positions);
        }
        // Built after the runs have been moved, so that the outline and the runs used for clipping
        // lie in the same place.
        BezierPath path = platform::bezierPathForGlyphRuns(runs);
        lines.emplace_back(std::move(runs), std::move(path));
    }

    // Each line filled on its own, the gradient spread over its glyphs. A
    // line kept two device units inside the box needs no clip to it: a clip
    // that cuts nothing costs output. Turned boxes are always clipped.
    const QTransform toDevice = context->painter()->combinedTransform();
    // A turned or sheared transform always counts as reaching out, because mapRect() then gives
    // only an enclosing rectangle and the comparison would mean little.
    const auto reachesOutOfBox = [&](const BezierPath& path) {
        if (toDevice.type() > QTransform::TxScale)
            return true;
        return !toDevice.mapRect(b).adjusted(2, 2, -2, -2).contains(toDevice.mapRect(path.bounds()));
    };
    const QImage picture = imageOfType(0);
    for (const auto& [runs, path] : lines) {
        platform::GraphicsStateGuard guard(context);
        if (clipLinesToBox && reachesOutOfBox(path))
            context->clipToRect(b);
        // The solid underlay casts the shadow. It has to come before the clip to the glyphs, which
        // would cut off whatever falls outside them.
        if (shadowType() > 0)
            fillPath(path, Color::colorWithCalibratedWhite(1, graphicAlpha()));
        context->clipToGlyphRuns(runs, path);
        if (!picture.isNull()) {
            // The picture is laid over the whole box for each line, so the lines show parts of one
            // picture, whereas the gradient below starts afresh on each line.
            context->drawImage(picture, b, QRectF(), platform::CompositingOperation::SourceOver, 1.0);
        } else {
            RBGradientFill gradient;
            gradient.setGradientType(fillType(), gradientCenter(), gradientCenterSize(), gradientAngle());
            gradient.setStartColor(fillColor(), fillColor1());
            gradient.drawGradientInRect(path.bounds());
        }
    }
}

// ---- Text along a shape's outline ----

PathText RBTextArea::pathTextForString(const AttributedString& text)
{
    // The point size, colours and stroke are read from the first character and hold for the whole
    // text. Attributes it lacks leave the defaults of PathText.
    PathText result;
    if (text.length() == 0)
        return result;
    const QVariantMap first = text.attributesAtIndex(0);
    result.fontPointSize = platform::Font::fontFromAttributeValue(first.value(platform::FontAttributeName)).pointSize();
    if (const ColorRef c = first.value(platform::ForegroundColorAttributeName).value<ColorRef>())
        result.foregroundColor = c->toQColor();
    if (first.contains(platform::StrokeWidthAttributeName))
        result.strokeWidth = first.value(platform::StrokeWidthAttributeName).toDouble();
    if (const ColorRef c = first.value(platform::StrokeColorAttributeName).value<ColorRef>())
        result.strokeColor = c->toQColor();
    // Measured with the same arguments as in bezierPath(), so the size here agrees with the inset
    // used there.
    const QRectF whole = platform::boundingRectWithSize(text, QSizeF(0, 0), 8);
    result.size = whole.size();

    int lineIndex = 0;
    const std::vector<Range> lines = lineRanges(text.string());
    qint64 previousEnd = 0;
    for (const Range line : lines) {
        // Terminators between lines are kept, not shown.
        for (qint64 i = previousEnd; i < line.location; ++i)
            result.glyphs.push_back({BezierPath(), 0, false, lineIndex - 1 < 0 ? 0 : lineIndex - 1});
        const AttributedString part = text.attributedSubstringFromRange(line);
        const std::vector<platform::GlyphOutline> outlines = platform::glyphOutlinesForString(part);
        for (size_t n = 0; n < outlines.size(); ++n) {
            const platform::GlyphOutline& g = outlines[n];
            double advance = 0;
            // The distance to the next glyph includes any kerning: positions 0, 7 and 12 give
            // advances of 7 and 5. The last glyph has no neighbour, so the width of its own
            // characters is measured instead.
            if (n + 1 < outlines.size()) {
                advance = outlines[n + 1].position.x() - g.position.x();
            } else {
                const AttributedString cluster = part.attributedSubstringFromRange(g.characters);
                advance = platform::boundingRectWithSize(cluster, QSizeF(0, 0), 8).width();
            }
            // The outline stands around its origin, y down; glyphs on paths stand y up.
            BezierPath outline = g.path;
            platform::AffineTransform toGlyph;
            toGlyph.scaleXBy(1, -1);
            outline.transformUsingAffineTransform(toGlyph);
            result.glyphs.push_back({outline, advance, true, lineIndex});
        }
        previousEnd = maxRange(line);
        ++lineIndex;
    }
    return result;
}

// For a shape with text the result is the text's outline set along the shape, not the shape
// itself. Missing text or a missing shape gives an empty path rather than nullopt.
std::optional<BezierPath> RBTextArea::bezierPath() const
{
    if (!isShapeWithText())
        return shapeBezierPath();
    const std::shared_ptr<TextStorage> text = contents();
    if (!text || text->length() == 0)
        return BezierPath();
    const double h = platform::boundingRectWithSize(*text, QSizeF(0, 0), 8).height();
    // shapeBezierPath() works from the box's bounds, so these are shrunk by the text height for
    // the one call, leaving room for the text around the shape. With h = 12, a 100 by 80 box
    // becomes 76 by 56.
    auto* self = const_cast<RBTextArea*>(this);
    const QRectF b = bounds();
    self->setBoundsNoOtherChanges(b.adjusted(h, h, -h, -h));
    const std::optional<BezierPath> outline = shapeBezierPath();
    // Restored before the outline is tested, so that an early return cannot leave the box shrunken
    // in this const method.
    self->setBoundsNoOtherChanges(b);
    if (!outline)
        return BezierPath();
    return bezierPathWithTextOnPath(*outline, pathTextForString(*text), 0, false);
}

// ---- Address tab and marker ----

QRectF RBTextArea::textTabBounds() const
{
    // The null rectangle tells drawTab that there is nothing to draw.
    if (_textBoxType == PlainTextBox)
        return {};
    const platform::Font font = platform::Font::labelFontOfSize(9);
    const QSizeF size = platform::sizeWithAttributes(_addressTabStr, {{platform::FontAttributeName, font.attributeValue()}});
    const QRectF b = bounds();
    // The tab stands on the top edge of the box. A label of 60 by 11 on a box at (10, 50) gives a
    // tab at (14, 39) of 80 by 11; the 20 extra units hold the left margin and the triangle.
    return {b.x() + 4, b.y() - size.height(), size.width() + 20, size.height()};
}

void RBTextArea::drawTab()
{
    QPainter* painter = currentPainter();
    if (!painter)
        return;
    const QRectF t = textTabBounds();
    if (t.isNull())
        return;
    // The path runs up the left side, across and down the right, and is left open at the bottom,
    // so the stroke draws no line between tab and box.
    BezierPath tab;
    tab.moveToPoint(QPointF(t.x(), t.y() + t.height()));
    tab.lineToPoint(QPointF(t.x(), t.y() + 6));
    tab.appendBezierPathWithArcWithCenter(QPointF(t.x() + 6, t.y() + 6), 6, 180, 270);
    tab.lineToPoint(QPointF(t.right() - 6, t.y()));
    tab.appendBezierPathWithArcWithCenter(QPointF(t.right() - 6, t.y() + 6), 6, 270, 360);
    tab.lineToPoint(QPointF(t.right(), t.bottom()));
    tab.setLineWidth(0);
    // The delivery address is told apart by a green tint; other address boxes get grey.
    fillPath(tab, _textBoxType == DeliveryAddressBox ? Color::colorWithCalibratedRed(0.85, 1.0, 0.85, 0.9)
                                                     : Color::colorWithCalibratedRed(0.95, 0.95, 0.95, 0.9));
    strokePath(tab, Color::colorWithCalibratedRed(0.8, 0.8, 0.8, 1.0));
    // A small triangle pointing down, inside the 20 units that textTabBounds adds beside the
    // label.
    BezierPath triangle;
    triangle.moveToPoint(QPointF(t.right() - 10, t.y() + 4));
    triangle.lineToPoint(QPointF(t.right() - 7, t.y() + 9));
    triangle.lineToPoint(QPointF(t.right() - 4, t.y() + 4));
    triangle.closePath();
    fillPath(triangle, Color::darkGrayColor());
    const platform::Font font = platform::Font::labelFontOfSize(9);
    platform::drawStringAtPoint(_addressTabStr,
                                {{platform::FontAttributeName, font.attributeValue()},
                                 {platform::ForegroundColorAttributeName, QVariant::fromValue(Color::darkGrayColor())}},
                                QPointF(t.x() + 6, t.y()), *painter);
}

void RBTextArea::drawAddressPopup()
{
    GraphicsContext* context = GraphicsContext::current();
    if (!context)
        return;
    const QImage marker = platform::imageNamed(QStringLiteral("DynamicAddressPopup"));
    if (marker.isNull())
        return;
    const QRectF b = bounds();
    const QSizeF size = marker.deviceIndependentSize();
    // Width and height are limited separately, so the marker stays within a small box: a 20 by 20
    // marker in a box 12 wide and 30 high is drawn 12 by 20.
    context->drawImage(marker, QRectF(b.topLeft(), QSizeF(std::min(size.width(), b.width()), std::min(size.height(), b.height()))),
                       QRectF(), platform::CompositingOperation::SourceOver, 1.0);
}

// ---- Scaling ----

void RBTextArea::adjustFontSizeInString(AttributedString* string, double factor)
{
    if (!string || string->length() == 0)
        return;
    // A run without a font is drawn in the default font, which scales like any other.
    std::vector<std::pair<Range, QVariant>> runs;
    // The runs are collected first and changed afterwards, so that the string is not altered while
    // it is being enumerated.
    string->enumerateAttribute(platform::FontAttributeName, Range { 0, string->length() },
        [&runs](const QVariant& value, Range range, bool*) { runs.emplace_back(range, value); });
    for (const auto& [range, value] : runs) {
        const platform::Font font
            = value.isValid() ? platform::Font::fontFromAttributeValue(value) : platform::Font();
        // Each run keeps its own font and is scaled by itself, so mixed sizes keep their
        // proportions: 12 and 24 at a factor of 0.5 become 6 and 12.
        string->addAttribute(platform::FontAttributeName,
                             platform::Font::fontWithName(font.fontName(), font.pointSize() * factor).attributeValue(),
                             range);
    }
}

// Scales the spacing as adjustFontSizeInString scales the fonts. ignoreStandardKerning decides
// whether runs without a kerning attribute are left alone or given one.
void RBTextArea::adjustKerningInString(AttributedString* string, double factor, bool ignoreStandardKerning)
{
    if (!string || string->length() == 0)
        return;
    std::vector<std::pair<Range, QVariant>> runs;
    string->enumerateAttribute(platform::KernAttributeName, Range{0, string->length()},
                               [&runs](const QVariant& value, Range range, bool*) { runs.emplace_back(range, value); });
    for (const auto& [range, value] : runs) {
        if (value.isValid()) {
            const double v = value.toDouble();
            // A kerning of 0 cannot be scaled by multiplying, so it takes the factor itself: at
            // 1.5, a value of 2 becomes 3 and a value of 0 becomes 1.5.
            string->addAttribute(platform::KernAttributeName, v != 0 ? v * factor : factor, range);
        } else if (!ignoreStandardKerning) {
            string->addAttribute(platform::KernAttributeName, factor, range);
        }
    }
}

// ---- Fitting ----

namespace {

constexpr int MaximumStalledSteps = 10;

// Widths and factors that differ by less than this count as equal.
bool sameFittingValue(double a, double b)
{
    return std::abs(a - b) < 1e-6;
}

}  // namespace

double RBTextArea::lineWidth(const AttributedString& line)
{
    return platform::boundingRectWithSize(line, QSizeF(0, 0), 0).width();
}

// Scales the fonts until the line's width plus 10 fits boxWidth, and returns the product of the
// factors applied. A line that starts out narrower is enlarged by the same rule.
double RBTextArea::shrinkLineToFit(AttributedString* line, double boxWidth, const LineMeasure& measure)
{
    if (!line || line->length() == 0 || !measure)
        return 1;
    double w = measure(*line);
    // Written as a negation so that a NaN width is caught as well as zero and negative ones.
    if (!(w > 0) || !std::isfinite(w))
        return 1;
    double product = 1;
    // A width of 190 in a box of 100 gives 0.5. If the width follows exactly, 95 + 10 is still too
    // wide, and steps of 0.99 then bring it down to about 89.4.
    double f = boxWidth / (w + 10);
    bool overshot = false;
    int stalled = 0;
    for (int step = 0; !sameFittingValue(f, 1) && f > 0 && std::isfinite(f) && step < MaximumFittingSteps; ++step) {
        // The fonts stop at the smallest size; a box too narrow even for that ends here.
        const double smallest = smallestFontSize(*line);
        // The smallest run reaches the limit first and decides for the whole line. The factor is
        // cut back to land on the limit, and a line already at or below it is left unchanged.
        if (smallest * f < MinimumFittingFontSize) {
            f = MinimumFittingFontSize / smallest;
            if (f < 1) {
                adjustFontSizeInString(line, f);
                product *= f;
            }
            break;
        }
        adjustFontSizeInString(line, f);
        product *= f;
        const double before = w;
        w = measure(*line);
        // Measured widths can hold still over a small step; many such steps in a row end the loop.
        stalled = sameFittingValue(w, before) ? stalled + 1 : 0;
        if (stalled >= MaximumStalledSteps)
            break;
        // An exact fit reached by small steps is taken one step further, so the line ends just
        // inside the box.
        if (sameFittingValue(w + 10, boxWidth)) {
            if (overshot) {
                adjustFontSizeInString(line, f);
                product *= f;
            }
            break;
        }
        // Once the line has been too wide, only steps of one percent follow, and the first width
        // that fits ends the loop. This keeps it from swinging between too wide and too narrow.
        if (w + 10 > boxWidth) {
            overshot = true;
            f = 0.99;
        } else {
            if (overshot)
                break;
            f = boxWidth / (w + 10);
        }
    }
    return product;
}

// The counterpart that widens a line, by its fonts or by its kerning, until its width plus 15
// reaches boxWidth. It returns the product of the factors, whichever of the two they were applied
// to.
double RBTextArea::growLineToFill(AttributedString* line, double boxWidth, bool growFont, const LineMeasure& measure)
{
    if (!line || line->length() == 0 || !measure)
        return 1;
    double w = measure(*line);
    if (!(w > 0) || !std::isfinite(w))
        return 1;
    const auto scale = [&](double f) {
        if (growFont)
            adjustFontSizeInString(line, f);
        else
            adjustKerningInString(line, f, false);
    };
    double product = 1;
    // The first factor ignores the margin of 15 and so usually overshoots: 50 in a box of 200
    // gives 4, and a width of 200 then takes eight steps of 0.99 to come under 185.
    double f = boxWidth / w;
    bool overshot = false;
    int stalled = 0;
    for (int step = 0; !sameFittingValue(f, 1) && f > 0 && std::isfinite(f) && step < MaximumFittingSteps; ++step) {
        // Here a step that would go below the smallest size is not taken at all, unlike in
        // shrinkLineToFit, which goes down to the limit.
        if (growFont && f < 1 && smallestFontSize(*line) * f < MinimumFittingFontSize)
            break;
        scale(f);
        product *= f;
        const double before = w;
        w = measure(*line);
        // A line whose width does not follow its fonts or spacing (a picture alone) ends here.
        stalled = sameFittingValue(w, before) ? stalled + 1 : 0;
        // Before the first overshoot a single step without effect ends the loop. During the one
        // percent steps several may pass unnoticed in the measured width, so a longer run is
        // allowed.
        if (!(w > 0) || (stalled > 0 && !overshot) || stalled >= MaximumStalledSteps)
            break;
        if (overshot && sameFittingValue(w + 15, boxWidth)) {
            scale(f);
            product *= f;
            break;
        }
        if (w + 15 > boxWidth) {
            overshot = true;
            f = 0.99;
        } else if (!overshot) {
            // Kerning does not widen a line in proportion, so the factor is worked out again from
            // the new width until the line overshoots.
            f = boxWidth / w;
        } else {
            break;
        }
    }
    return product;
}

double RBTextArea::smallestFontSize(const AttributedString& line)
{
    // Starts at infinity so that any run replaces it. If no run does, or the size is not positive,
    // 12 is returned, which keeps the division by this value in shrinkLineToFit valid.
    double smallest = std::numeric_limits<double>::infinity();
    line.enumerateAttribute(platform::FontAttributeName, Range { 0, line.length() },
        [&smallest](const QVariant& value, Range, bool*) {
            const platform::Font font
                = value.isValid() ? platform::Font::fontFromAttributeValue(value) : platform::Font();
            smallest = std::min(smallest, font.pointSize());
        });
    return std::isfinite(smallest) && smallest > 0 ? smallest : 12;
}

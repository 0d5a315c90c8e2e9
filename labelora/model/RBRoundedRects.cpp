/*
 * Builds the outlines of rectangles whose corners are rounded or cut inwards. A request insets the
 * bounds by half the stroke width, takes the radius from modifier1 and the shorter side of that
 * inset rectangle, and traces the outline clockwise as seen on screen, with y growing downwards.
 * The single handle reads and writes the same modifier, so dragging it changes the next outline.
 * The subclasses share the handle code and differ in their outline and, for some, in the upper
 * limit of the modifier.
 */
#include "labelora/model/RBRoundedRects.h"

#include "labelora/model/RBOutlineSupport.h"

using platform::BezierPath;
using rboutline::Edges;

RBRoundedRect::RBRoundedRect()
{
    // The radius starts at a quarter of the shorter side, 10 points for an outline rectangle of
    // 100 by 40. The subclasses declare no constructor and start from the same value.
    initModifiers(0.25, 0);
}

std::shared_ptr<RBGraphic> RBRoundedRect::newInstance() const
{
    return std::make_shared<RBRoundedRect>();
}

std::shared_ptr<RBGraphic> RBReverseRoundedRect::newInstance() const
{
    return std::make_shared<RBReverseRoundedRect>();
}

std::shared_ptr<RBGraphic> RBOneRoundCorner::newInstance() const
{
    return std::make_shared<RBOneRoundCorner>();
}

std::shared_ptr<RBGraphic> RBTwoRoundCorner::newInstance() const
{
    return std::make_shared<RBTwoRoundCorner>();
}

std::shared_ptr<RBGraphic> RBTwoRoundCorner2::newInstance() const
{
    return std::make_shared<RBTwoRoundCorner2>();
}

std::shared_ptr<RBGraphic> RBThreeRoundCorner::newInstance() const
{
    return std::make_shared<RBThreeRoundCorner>();
}

std::shared_ptr<RBGraphic> RBReverseTwoRoundCorner::newInstance() const
{
    return std::make_shared<RBReverseTwoRoundCorner>();
}

void RBRoundedRect::setAlternateShape(qint64 variant)
{
    RBModifiedShape::setAlternateShape(variant);
    // Half the shorter side is the largest radius this class allows, so the shorter sides become
    // half circles. Other variants set no radius here.
    if (variant == 1)
        setModifier1(0.5);
}

QPointF RBRoundedRect::modifierKnob1Point() const
{
    const Edges b(bounds());
    // The handle runs along the full height, not the shorter side: on a shape 40 wide and 100
    // high, 0.25 puts it 25 points below the top while the radius is 10 without a stroke.
    return { b.maxX, b.minY + modifier1() * b.h };
}

int RBRoundedRect::moveModifierKnob(int knob, const QPointF& point, bool)
{
    const Edges b(bounds());
    // The inverse of modifierKnob1Point, so both must use the same scale. The horizontal position
    // plays no part, and a point above the top gives a negative fraction, which is not limited
    // here.
    setModifier1((point.y() - b.minY) / b.h);
    return knob;
}

std::optional<BezierPath> RBRoundedRect::bezierPathForStrokeWidth(double width) const
{
    const QRectF rect = outlineRect(width);
    const Edges e(rect);
    const double r = cornerRadius(rect);
    // The corners of this inner rectangle are the arc centres. With a 98 by 38 outline rectangle
    // and a modifier of 0.25, r is 9.5 and the top line is 79 long.
    const Edges i(rect.adjusted(r, r, -r, -r));
    BezierPath path;
    path.moveToPoint({ e.minX, e.minY + r });
    path.appendBezierPathWithArcWithCenter({ i.minX, i.minY }, r, 180, 270);
    // The relative lines start where the arc before them ended, so the order of arcs and lines
    // cannot change. At a modifier of 0.5 the lines along the shorter sides have length 0.
    path.relativeLineToPoint({ i.w, 0 });
    path.appendBezierPathWithArcWithCenter({ i.maxX, i.minY }, r, 270, 360);
    path.relativeLineToPoint({ 0, i.h });
    path.appendBezierPathWithArcWithCenter({ i.maxX, i.maxY }, r, 0, 90);
    path.relativeLineToPoint({ -i.w, 0 });
    path.appendBezierPathWithArcWithCenter({ i.minX, i.maxY }, r, 90, 180);
    path.closePath();
    // The inset follows the width passed in, but the path gets the graphic's own stroke width and
    // dash.
    applyStroke(path);
    return path;
}

std::optional<BezierPath> RBReverseRoundedRect::bezierPathForStrokeWidth(double width) const
{
    const QRectF rect = outlineRect(width);
    const Edges e(rect);
    const double r = cornerRadius(rect);
    const Edges i(rect.adjusted(r, r, -r, -r));
    BezierPath path;
    path.moveToPoint({ e.minX, e.minY + r });
    // The tangent lines meet at the inner point, r away from both edges, which puts the centre of
    // the arc on the outer corner and makes it bulge into the shape.
    path.appendBezierPathWithArcFromPoint({ e.minX + r, e.minY + r }, { e.minX + r, e.minY }, r);
    path.relativeLineToPoint({ i.w, 0 });
    path.appendBezierPathWithArcFromPoint({ e.maxX - r, e.minY + r }, { e.maxX, e.minY + r }, r);
    path.relativeLineToPoint({ 0, i.h });
    path.appendBezierPathWithArcFromPoint({ e.maxX - r, e.maxY - r }, { e.maxX - r, e.maxY }, r);
    path.relativeLineToPoint({ -i.w, 0 });
    path.appendBezierPathWithArcFromPoint({ e.minX + r, e.maxY - r }, { e.minX, e.maxY - r }, r);
    path.closePath();
    applyStroke(path);
    return path;
}

std::optional<BezierPath> RBOneRoundCorner::bezierPathForStrokeWidth(double width) const
{
    const QRectF rect = outlineRect(width);
    const Edges e(rect);
    const double r = cornerRadius(rect);
    BezierPath path;
    // No edge touches two rounded corners, so the radius may grow almost to the whole shorter
    // side.
    path.moveToPoint({ e.minX, e.minY });
    path.lineToPoint({ e.maxX - r, e.minY });
    path.appendBezierPathWithArcFromPoint({ e.maxX, e.minY }, { e.maxX, e.minY + r }, r);
    path.lineToPoint({ e.maxX, e.maxY });
    path.lineToPoint({ e.minX, e.maxY });
    path.closePath();
    applyStroke(path);
    return path;
}

std::optional<BezierPath> RBTwoRoundCorner::bezierPathForStrokeWidth(double width) const
{
    const QRectF rect = outlineRect(width);
    const Edges e(rect);
    const double r = cornerRadius(rect);
    BezierPath path;
    // Both arcs share the top edge, so the inherited limit of 0.5 keeps them from overlapping: 2r
    // is at most the width.
    path.moveToPoint({ e.minX, e.minY + r });
    path.appendBezierPathWithArcFromPoint({ e.minX, e.minY }, { e.minX + r, e.minY }, r);
    path.lineToPoint({ e.maxX - r, e.minY });
    path.appendBezierPathWithArcFromPoint({ e.maxX, e.minY }, { e.maxX, e.minY + r }, r);
    path.lineToPoint({ e.maxX, e.maxY });
    path.lineToPoint({ e.minX, e.maxY });
    path.closePath();
    applyStroke(path);
    return path;
}

std::optional<BezierPath> RBTwoRoundCorner2::bezierPathForStrokeWidth(double width) const
{
    const QRectF rect = outlineRect(width);
    const Edges e(rect);
    const double r = cornerRadius(rect);
    BezierPath path;
    path.moveToPoint({ e.minX, e.minY });
    path.lineToPoint({ e.maxX - r, e.minY });
    path.appendBezierPathWithArcFromPoint({ e.maxX, e.minY }, { e.maxX, e.minY + r }, r);
    path.lineToPoint({ e.maxX, e.maxY });
    path.lineToPoint({ e.minX + r, e.maxY });
    // Ends at minX, r above the bottom, and closePath draws the left edge up to the square
    // top-left corner.
    path.appendBezierPathWithArcFromPoint({ e.minX, e.maxY }, { e.minX, e.maxY - r }, r);
    path.closePath();
    applyStroke(path);
    return path;
}

std::optional<BezierPath> RBThreeRoundCorner::bezierPathForStrokeWidth(double width) const
{
    const QRectF rect = outlineRect(width);
    const Edges e(rect);
    const double r = cornerRadius(rect);
    BezierPath path;
    path.moveToPoint({ e.minX, e.minY });
    path.lineToPoint({ e.maxX - r, e.minY });
    path.appendBezierPathWithArcFromPoint({ e.maxX, e.minY }, { e.maxX, e.minY + r }, r);
    path.lineToPoint({ e.maxX, e.maxY - r });
    path.appendBezierPathWithArcFromPoint({ e.maxX, e.maxY }, { e.maxX - r, e.maxY }, r);
    path.lineToPoint({ e.minX + r, e.maxY });
    path.appendBezierPathWithArcFromPoint({ e.minX, e.maxY }, { e.minX, e.maxY - r }, r);
    path.closePath();
    applyStroke(path);
    return path;
}

std::optional<BezierPath> RBReverseTwoRoundCorner::bezierPathForStrokeWidth(double width) const
{
    const QRectF rect = outlineRect(width);
    const Edges e(rect);
    const double r = cornerRadius(rect);
    BezierPath path;
    path.moveToPoint({ e.minX, e.minY });
    path.lineToPoint({ e.maxX - r, e.minY });
    // The corner point given to the arc lies inside the shape, unlike in RBTwoRoundCorner2, which
    // turns the rounding into a cut.
    path.appendBezierPathWithArcFromPoint({ e.maxX - r, e.minY + r }, { e.maxX, e.minY + r }, r);
    path.lineToPoint({ e.maxX, e.maxY });
    path.lineToPoint({ e.minX + r, e.maxY });
    path.appendBezierPathWithArcFromPoint({ e.minX + r, e.maxY - r }, { e.minX, e.maxY - r }, r);
    path.closePath();
    applyStroke(path);
    return path;
}

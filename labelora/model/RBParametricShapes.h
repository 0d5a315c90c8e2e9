// The parametric shapes whose outlines follow their modifiers: polygon, star,
// gear, wedge, cross, trapezoid, arc-ended rectangle, arrow head and block
// arrow. Round shapes use P(t, r) = c + r (cos t, -sin t): t counter-clockwise
// on the page, pi/2 straight up.
#pragma once

#include "RBModifiedShape.h"

// A regular polygon inscribed in the ellipse of the bounds, its bottom edge
// horizontal; modifier 1 is the number of sides.
class RBPolygon : public RBModifiedShape {
public:
    RBPolygon();
    QString graphicType() const override { return QStringLiteral("RBPolygon"); }
    double minModifier1() const override { return 3; }
    double maxModifier1() const override { return 13; }
    QString modifier1Title() const override { return sliderTitle(QStringLiteral("Sides")); }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

// A star of modifier-1 points whose inner radius is modifier 2 times the
// outer diameter. Variant 1 is the regular five-pointed star.
class RBStarPolygon : public RBModifiedShape {
public:
    RBStarPolygon();
    QString graphicType() const override { return QStringLiteral("RBStarPolygon"); }
    double minModifier1() const override { return 3; }
    double maxModifier1() const override { return 25; }
    double minModifier2() const override { return 0.005; }
    double maxModifier2() const override { return 0.45; }
    QString modifier1Title() const override { return sliderTitle(QStringLiteral("Points")); }
    void setAlternateShape(qint64 variant) override;
    quint64 knobMask() const override { return 0x2FF; }
    // Where the last outline put its inner corner beside the top point.
    QPointF modifierKnob2Point() const override { return _modifierKnob2Point; }
    int moveModifierKnob(int knob, const QPointF& point, bool constrainProportions) override;
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;

private:
    mutable QPointF _modifierKnob2Point;
};

// A gear of modifier-1 teeth whose root radius is modifier 2 times the outer
// radius.
class RBGear : public RBModifiedShape {
public:
    RBGear();
    QString graphicType() const override { return QStringLiteral("RBGear"); }
    double minModifier1() const override { return 3; }
    double maxModifier1() const override { return 25; }
    double minModifier2() const override { return 0.01; }
    double maxModifier2() const override { return 0.95; }
    QString modifier1Title() const override { return sliderTitle(QStringLiteral("Sides")); }
    quint64 knobMask() const override { return 0x2FF; }
    QPointF modifierKnob2Point() const override { return _modifierKnob2Point; }
    int moveModifierKnob(int knob, const QPointF& point, bool constrainProportions) override;
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;

private:
    mutable QPointF _modifierKnob2Point;
};

// A pie wedge: modifier 1 turns it (degrees), modifier 2 is its sweep.
class RBWedge : public RBModifiedShape {
public:
    RBWedge();
    QString graphicType() const override { return QStringLiteral("RBWedge"); }
    double minModifier1() const override { return 90; }
    double maxModifier1() const override { return 450; }
    double minModifier2() const override { return 0; }
    double maxModifier2() const override { return 360; }
    quint64 knobMask() const override { return 0x3FF; }
    QPointF modifierKnob1Point() const override;
    QPointF modifierKnob2Point() const override;
    int moveModifierKnob(int knob, const QPointF& point, bool constrainProportions) override;
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;
    // Degrees clockwise from straight up of point seen from center; 0 on the centre.
    static double bearing(const QPointF& center, const QPointF& point);

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

// A cross whose arms are modifier 1 times the shorter side thick.
class RBCross : public RBModifiedShape {
public:
    RBCross();
    QString graphicType() const override { return QStringLiteral("RBCross"); }
    double minModifier1() const override { return 0.01; }
    double maxModifier1() const override { return 0.95; }
    quint64 knobMask() const override { return 0x1FF; }
    QPointF modifierKnob1Point() const override;
    int moveModifierKnob(int knob, const QPointF& point, bool constrainProportions) override;
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

// A trapezoid whose top corners are indented by modifier 1 times the width.
class RBIsocelesTrapezoid : public RBModifiedShape {
public:
    RBIsocelesTrapezoid();
    QString graphicType() const override { return QStringLiteral("RBIsocelesTrapezoid"); }
    double minModifier1() const override { return 0; }
    double maxModifier1() const override { return 0.5; }
    quint64 knobMask() const override { return 0x1FF; }
    QPointF modifierKnob1Point() const override;
    int moveModifierKnob(int knob, const QPointF& point, bool constrainProportions) override;
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

// A rectangle whose ends bulge by modifier 1 times the shorter side.
class RBArcEndRect : public RBModifiedShape {
public:
    RBArcEndRect();
    QString graphicType() const override { return QStringLiteral("RBArcEndRect"); }
    double minModifier1() const override { return 0.01; }
    double maxModifier1() const override { return 0.5; }
    quint64 knobMask() const override { return 0x1FF; }
    QPointF modifierKnob1Point() const override;
    int moveModifierKnob(int knob, const QPointF& point, bool constrainProportions) override;
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

// A notched arrow head pointing up (0), left (90), down (180) or right (270);
// modifier 1 is the depth of the notch as a fraction of the length.
class RBArrowHead : public RBModifiedShape {
public:
    RBArrowHead();
    QString graphicType() const override { return QStringLiteral("RBArrowHead"); }
    std::shared_ptr<RBGraphic> copy() const override;
    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap& dictionary) override;
    double minModifier1() const override { return 0; }
    double maxModifier1() const override { return 0.95; }
    quint64 knobMask() const override { return 0x1FF; }
    QPointF modifierKnob1Point() const override;
    int moveModifierKnob(int knob, const QPointF& point, bool constrainProportions) override;
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;
    void flipHorizontally() override;
    void flipVertically() override;

    // Stores only: no undo, no change notice.
    qint64 angle() const { return _angle; }
    void setAngle(qint64 angle) { _angle = angle; }

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;

private:
    qint64 _angle = 0;
};

// A block arrow pointing right; variant 1 has a head at both ends. Modifier 1
// places the head's base along the width, modifier 2 insets the shaft.
class RBArrow : public RBModifiedShape {
public:
    RBArrow();
    QString graphicType() const override { return QStringLiteral("RBArrow"); }
    // The double arrow keeps the right head's base right of the left one's.
    double minModifier1() const override { return alternateShape() != 0 ? 0.51 : 0.01; }
    double maxModifier1() const override { return 0.99; }
    double minModifier2() const override { return 0.01; }
    double maxModifier2() const override { return 0.49; }
    quint64 knobMask() const override { return 0x1FF; }
    QPointF modifierKnob1Point() const override;
    int moveModifierKnob(int knob, const QPointF& point, bool constrainProportions) override;
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

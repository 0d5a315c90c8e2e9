// The rounded-rectangle family: one modifier, the corner radius as a fraction
// of the shorter side, set by one handle on the right edge. The subclasses
// change which corners are rounded and whether they are cut inwards.
#pragma once

#include "RBModifiedShape.h"

class RBRoundedRect : public RBModifiedShape {
public:
    RBRoundedRect();
    QString graphicType() const override { return QStringLiteral("RBRoundedRect"); }
    double minModifier1() const override { return 0.01; }
    double maxModifier1() const override { return 0.5; }
    // Variant 1 is the fully rounded form, without a handle.
    void setAlternateShape(qint64 variant) override;
    quint64 knobMask() const override { return alternateShape() != 0 ? 0xFF : 0x1FF; }
    QPointF modifierKnob1Point() const override;
    int moveModifierKnob(int knob, const QPointF& point, bool constrainProportions) override;
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
    // The rectangle the outline is built in and the corner radius.
    QRectF outlineRect(double width) const { return insetBounds(width / 2); }
    double cornerRadius(const QRectF& r) const { return modifier1() * std::min(r.width(), r.height()); }
};

// All four corners cut inwards by quarter circles centred on them.
class RBReverseRoundedRect : public RBRoundedRect {
public:
    QString graphicType() const override { return QStringLiteral("RBReverseRoundedRect"); }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

// The top-right corner rounded.
class RBOneRoundCorner : public RBRoundedRect {
public:
    QString graphicType() const override { return QStringLiteral("RBOneRoundCorner"); }
    double maxModifier1() const override { return 0.99; }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

// The two top corners rounded.
class RBTwoRoundCorner : public RBRoundedRect {
public:
    QString graphicType() const override { return QStringLiteral("RBTwoRoundCorner"); }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

// The top-right and bottom-left corners rounded.
class RBTwoRoundCorner2 : public RBRoundedRect {
public:
    QString graphicType() const override { return QStringLiteral("RBTwoRoundCorner2"); }
    double maxModifier1() const override { return 0.99; }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

// Every corner but the top-left rounded.
class RBThreeRoundCorner : public RBRoundedRect {
public:
    QString graphicType() const override { return QStringLiteral("RBThreeRoundCorner"); }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

// The top-right and bottom-left corners cut inwards.
class RBReverseTwoRoundCorner : public RBRoundedRect {
public:
    QString graphicType() const override { return QStringLiteral("RBReverseTwoRoundCorner"); }
    double maxModifier1() const override { return 0.99; }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

// The shapes without modifier handles: each outline is built inside the
// bounds inset for the stroke (the triangle by the full stroke width).
#pragma once

#include "RBShape.h"

class RBRectangle : public RBShape {
public:
    QString graphicType() const override { return QStringLiteral("RBRectangle"); }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

class RBCircle : public RBShape {
public:
    QString graphicType() const override { return QStringLiteral("RBCircle"); }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;
    // The box of the turned oval, tighter than the turned frame.
    QRectF rotatedBounds() const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

class RBDiamond : public RBShape {
public:
    QString graphicType() const override { return QStringLiteral("RBDiamond"); }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

class RBSemiCircle : public RBShape {
public:
    QString graphicType() const override { return QStringLiteral("RBSemiCircle"); }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;
    // Height half the width, shrinking whichever side is too long.
    void makeNaturalSize() override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

class RBFlowDocument : public RBShape {
public:
    QString graphicType() const override { return QStringLiteral("RBFlowDocument"); }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

class RBStar : public RBShape {
public:
    QString graphicType() const override { return QStringLiteral("RBStar"); }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

class RBCloud : public RBShape {
public:
    QString graphicType() const override { return QStringLiteral("RBCloud"); }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

class RBSpeechBubble : public RBShape {
public:
    QString graphicType() const override { return QStringLiteral("RBSpeechBubble"); }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;
    // A bubble around r with a hooked tail at the right end of the bottom
    // edge (the top edge when flipped). Its corners and tail keep their size
    // in points whatever the size of r.
    static platform::BezierPath leftSpeechBubbleAroundRect(const QRectF& r, bool flipped);

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
};

// A shape turned in quarter turns by an angle kept as a plain value, which
// its archive dictionary holds under its own key.
class RBQuarterTurnShape : public RBShape {
public:
    std::shared_ptr<RBGraphic> copy() const override;
    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap& dictionary) override;

    // Stores only: no undo, no change notice.
    qint64 angle() const { return _angle; }
    void setAngle(qint64 angle) { _angle = angle; }

protected:
    virtual QString angleKey() const = 0;

    qint64 _angle = 0;
};

// A triangle whose apex points up (0), left (90), down (180) or right (270).
class RBTriangle : public RBQuarterTurnShape {
public:
    QString graphicType() const override { return QStringLiteral("RBTriangle"); }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;
    void flipHorizontally() override;
    void flipVertically() override;

protected:
    QString angleKey() const override { return QStringLiteral("TriangleAngle"); }
    std::shared_ptr<RBGraphic> newInstance() const override;
};

// A right triangle with its right angle at the bottom-right (0), top-right
// (90), bottom-left (180) or top-left (270) corner.
class RBRightTriangle : public RBQuarterTurnShape {
public:
    QString graphicType() const override { return QStringLiteral("RBRightTriangle"); }
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;
    void flipHorizontally() override;
    void flipVertically() override;

protected:
    QString angleKey() const override { return QStringLiteral("RightTriangleAngle"); }
    std::shared_ptr<RBGraphic> newInstance() const override;
};

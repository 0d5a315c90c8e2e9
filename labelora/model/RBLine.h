// The straight line of a design: it runs across its bounds horizontally,
// vertically or along a diagonal, and each end can carry an arrow head sized
// in proportion to the stroke width.
#pragma once

#include "RBShape.h"

class RBLine : public RBShape {
public:
    RBLine();
    QString graphicType() const override { return QStringLiteral("RBLine"); }
    std::shared_ptr<RBGraphic> copy() const override;
    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap& dictionary) override;

    // Which end of the direction's segment starts the line; a change notice, no undo.
    bool startsAtLowerLeft() const { return _startsAtLowerLeft; }
    void setStartsAtLowerLeft(bool starts);
    // 0, 45, 90 or 135 degrees; stores only.
    qint64 angle() const { return _angle; }
    void setAngle(qint64 angle) { _angle = angle; }
    // Head 1 sits at the end point, head 2 at the start point. The setters
    // are undoable; the caller names the step.
    qint64 arrow1Type() const override { return _arrow1Type; }
    qint64 arrow2Type() const override { return _arrow2Type; }
    double arrow1Size() const { return _arrow1Size; }
    double arrow2Size() const { return _arrow2Size; }
    void setArrow1Type(qint64 type);
    void setArrow2Type(qint64 type);
    void setArrow1Size(double size);
    void setArrow2Size(double size);

    void startPoint(QPointF* start, QPointF* end) const;
    // The head paths, each with the stroke width as line width; none for kind 0.
    virtual void arrow1Path(
        std::optional<platform::BezierPath>* arrow1, std::optional<platform::BezierPath>* arrow2) const;
    // A head of the given kind and size centred on point and pointing away
    // from relativeTo; none for kind 0. Kinds above 11 are bars like 11.
    static std::optional<platform::BezierPath> arrowPathForPoint(
        const QPointF& point, const QPointF& relativeTo, qint64 type, double size);

    std::optional<platform::BezierPath> shapeBezierPath() const override;
    void drawArrowsInView(RBGraphicView* view, bool drawShadow) override;
    QRectF drawingBounds() const override;
    QRectF shadowDrawingBoundsWithHandles(bool withHandles) const override;
    QRectF rotatedBounds() const override;
    bool hitTest(const QPointF& point, bool isSelected) const override;
    quint64 knobMask() const override;
    void flipHorizontally() override;
    void flipVertically() override;
    void scaleOtherSettingsByFactor(double factor) override;
    bool canDrawFill() const override { return false; }
    bool hasNaturalSize() const override { return false; }

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
    // The line path and both heads, turned with the graphic about the centre of the bounds.
    void turnedPaths(std::optional<platform::BezierPath>* line, std::optional<platform::BezierPath>* arrow1,
        std::optional<platform::BezierPath>* arrow2) const;

private:
    // What the heads add around the base areas.
    double arrowMargin() const;

    bool _startsAtLowerLeft = false;
    qint64 _angle = 0;
    qint64 _arrow1Type = 0;
    qint64 _arrow2Type = 0;
    double _arrow1Size = 1.0;
    double _arrow2Size = 1.0;
};

// The free-form curve of a design: cubic Bezier segments through control
// points, each with an incoming and an outgoing handle, open or closed, with
// the arrow heads of the line. Points and handles are kept as the strings a
// design holds, relative to the bounds (0..1 across them), so resizing the
// bounds scales the curve; moving a point recomputes the bounds around it.
#pragma once

#include "RBLine.h"

#include <QList>
#include <QStringList>

class RBCurvedLine : public RBLine {
public:
    RBCurvedLine();
    ~RBCurvedLine() override;
    QString graphicType() const override { return QStringLiteral("RBCurvedLine"); }
    std::shared_ptr<RBGraphic> copy() const override;
    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap& dictionary) override;

    bool isEditable() const override { return true; }
    bool canDrawFill() const override { return true; }
    // The resize knobs and the curve point knob.
    quint64 knobMask() const override { return 0x4FF; }

    qint64 numControlPoints() const { return _controlPoints.size(); }
    // In unit or view coordinates; the zero point for an index out of range.
    QPointF controlPointAtIndex(qint64 index, bool convertToViewCoordinates) const;
    // The handles as one rectangle: h1 in the origin, h2 in the size fields.
    QRectF modifierRectAtIndex(qint64 index, bool convertToViewCoordinates) const;
    const QStringList& controlPoints() const { return _controlPoints; }
    const QStringList& modifierRects() const { return _modifierRects; }
    void setControlPoints(const QStringList& points) { _controlPoints = points; }
    void setModifierRects(const QStringList& rects) { _modifierRects = rects; }

    // Editing; each is undoable, recomputes the bounds and posts a change
    // notice. An index out of range changes nothing.
    void addControlPointAndModifiersAtPoint(const QPointF& viewPoint);
    void insertControlPoint(const QPointF& unitPoint, const QRectF& unitModifierRect, qint64 index);
    void removeControlPointAndModifiersAtIndex(qint64 index);
    void moveControlPointAtIndex(qint64 index, const QPointF& viewPoint);
    void moveControlPointAtIndex(qint64 index, double dx, double dy);
    // Moves handle 0 (h1) or 1 (h2) and puts the other on the opposite side
    // of the point, at the same distance as the moved one or at its own.
    void moveModifier(int modifier, qint64 index, const QPointF& viewPoint, bool keepSameDistance);

    // Indexes under a view point; -1 for none (always for a grouped curve).
    qint64 controlPointUnderPoint(const QPointF& viewPoint) const;
    // Only the handles of selected points; isFirstModifier tells h1 from h2.
    qint64 modifierPointUnderPoint(bool* isFirstModifier, const QPointF& viewPoint) const;

    void selectControlPointAtIndex(qint64 index, bool clearSelection);
    const QList<qint64>& selectedControlPoints() const { return _selectedPoints; }

    bool closedPath() const { return _closedPath; }
    // Undoable; no change notice.
    void setClosedPath(bool closed);
    void setIncludeModifierRectsInBounds(bool include) { _includeModifierRectsInBounds = include; }
    void setMovingBezierPoint(bool moving) { _movingBezierPoint = moving; }

    void updateBounds();
    void updateAllPointsForNewBounds(const QRectF& newBounds);
    QRectF bezierPathBoundsWithModifierRects(bool withModifierRects) const;

    std::optional<platform::BezierPath> shapeBezierPath() const override;
    std::optional<platform::BezierPath> bezierPathForStrokeWidth(double width) const override;
    void arrow1Path(std::optional<platform::BezierPath>* arrow1,
        std::optional<platform::BezierPath>* arrow2) const override;
    QRectF rotatedDrawingBounds() const override;
    bool hitTest(const QPointF& point, bool isSelected) const override;
    // Done at once without selected points; otherwise the selection is
    // cleared and the flip follows shortly, after the canvas has redrawn.
    void flipHorizontally() override;
    void flipVertically() override;
    void doFlipHorizontally();
    void doFlipVertically();
    void drawHandlesInView(RBGraphicView* view) override;
    void drawControlAndModifierPointsInView(RBGraphicView* view);
    QImage copyToImageWithScale(
        double scale, double alphaScaleFactor, bool flipVertically, bool flippedImage) override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;

private:
    QPointF toView(const QPointF& unit, const QRectF& bounds) const;
    QPointF toUnit(const QPointF& view, const QRectF& bounds) const;
    // Both handles of a point in view coordinates.
    void handlesAtIndex(qint64 index, QPointF* h1, QPointF* h2) const;
    // Stores both handles given in view coordinates; undoable.
    void setHandlesAtIndex(qint64 index, const QPointF& h1, const QPointF& h2);
    bool isValidIndex(qint64 index) const { return index >= 0 && index < _controlPoints.size(); }
    // Mirrors every unit coordinate: x when horizontal, else y.
    void mirror(bool horizontal);
    void flipLater(bool horizontal);

    QStringList _controlPoints;
    QStringList _modifierRects;
    QList<qint64> _selectedPoints;
    bool _closedPath = false;
    bool _includeModifierRectsInBounds = true;
    bool _movingBezierPoint = false;
};

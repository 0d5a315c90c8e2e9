// The common base of every drawn form of a design. A shape is a text area
// whose outline is rebuilt from its bounds and parameters on every request;
// drawing, hit testing, highlighting and text along the outline all use it.
#pragma once

#include "RBTextArea.h"

class RBShape : public RBTextArea {
public:
    QString graphicType() const override { return QStringLiteral("RBShape"); }

    bool isTextBox() const override { return false; }
    bool isShape() const override { return true; }
    // A shape holding its own text storage (even an empty one) shows that
    // text along its outline.
    bool isShapeWithText() const override { return ownContents() != nullptr; }

    // The outline for the stroke in use: the graphic's width when it draws a
    // stroke, else 0.
    std::optional<platform::BezierPath> shapeBezierPath() const override;

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
    // The bounds inset by k on every side, not clamped.
    QRectF insetBounds(double k) const;
    // Gives a new outline the graphic's stroke width and dash.
    void applyStroke(platform::BezierPath& path) const;
};

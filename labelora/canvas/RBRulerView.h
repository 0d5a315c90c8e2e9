// The rulers of the design view: labelled ticks whose distance follows the
// zoom, nested finer ticks down to a minimum spacing, and fractions of an
// inch or centimetre labelled with fraction characters.
#pragma once

#include "platform/appkit/RulerView.h"

class RBRulerView : public platform::RulerView {
public:
    RBRulerView(platform::RulerScrollView* scrollView, Orientation orientation);

    // The horizontal ruler counts rightwards; the vertical one upwards, its
    // labels growing downwards from the zero.
    bool isFlipped() const override { return orientation() == HorizontalRuler; }

    double zoomFactor() const { return _zoomFactor; }
    void setZoomFactor(double zoom);
    // "Inches", "Centimeters"; any other name measures in points.
    void setMeasurementUnits(const QString& unitName) override;
    void calculateUnitSizeForUnitName(const QString& unitName);

    double unitSize() const { return _unitSize; }
    qint64 unitMultiplier() const { return _unitMultiplier; }
    qint64 unitDivider() const { return _unitDivider; }
    qint64 labelMultiplier() const { return _labelMultiplier; }
    // The text of labelled tick n (counted from the zero).
    QString labelForNumber(qint64 n) const;

    // No labels on a level given this start label.
    static constexpr qint64 noLabels = -9999;

protected:
    void drawHashMarksAndLabelsInRect(QPainter& painter, const QRectF& rect) override;
    // One tick level and, recursively, the finer ones between its ticks.
    void drawMarksInRect(QPainter& painter, const QRectF& rect, double tickSpacing, double rangeLocation,
        double rangeLength, double scrollPosition, qint64 startLabel);
    // Draws a label; at is its top-left corner on the horizontal ruler and its
    // bottom-left corner on the vertical one, in ruler coordinates.
    virtual void drawLabel(QPainter& painter, const QString& text, const QPointF& at);

private:
    double _zoomFactor = 1.0;
    double _unitSize = 72.0;
    qint64 _unitMultiplier = 1;
    qint64 _unitDivider = 1;
    qint64 _labelMultiplier = 1;
};

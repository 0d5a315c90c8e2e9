// A ruler beside the document of a ruler scroll view: a tick area next to the
// document, a marker area and an accessory area beyond it, a zero point given
// by the origin offset, markers of the client and ruler lines that follow a
// moving rectangle.
#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace platform {

class RulerScrollView;

// A mark the client places on the ruler, at a location in the ruler's coordinates.
struct RulerMarker {
    double markerLocation = 0;
    QImage image;
};

class RulerView : public QWidget {
public:
    enum Orientation { HorizontalRuler, VerticalRuler };

    RulerView(RulerScrollView* scrollView, Orientation orientation);

    RulerScrollView* scrollView() const { return _scrollView; }
    Orientation orientation() const { return _orientation; }

    // Unflipped coordinates grow away from the ruler's bottom (vertical: upwards),
    // as do the document coordinates the ruler measures in.
    virtual bool isFlipped() const { return true; }

    double ruleThickness() const { return _ruleThickness; }
    void setRuleThickness(double thickness);
    double reservedThicknessForMarkers() const { return _reservedThicknessForMarkers; }
    void setReservedThicknessForMarkers(double thickness);
    double reservedThicknessForAccessoryView() const { return _reservedThicknessForAccessoryView; }
    void setReservedThicknessForAccessoryView(double thickness);
    // The three areas together: the ruler's width or height in the scroll view.
    double requiredThickness() const;

    // Where the ruler's zero lies, measured from the document's origin.
    double originOffset() const { return _originOffset; }
    void setOriginOffset(double offset);

    // "Inches", "Centimeters", "Points", ...
    QString measurementUnits() const { return _measurementUnits; }
    virtual void setMeasurementUnits(const QString& unitName);

    const QList<RulerMarker>& markers() const { return _markers; }
    void setMarkers(const QList<RulerMarker>& markers);

    QWidget* clientView() const { return _clientView; }
    void setClientView(QWidget* client) { _clientView = client; }
    QWidget* accessoryView() const { return _accessoryView; }
    virtual void setAccessoryView(QWidget* view);

    // Ruler lines at locations along the ruler (ruler coordinates); -1 stands for no line.
    void moveRulerlineFromLocation(double oldLocation, double newLocation);
    const QList<double>& rulerlineLocations() const { return _rulerlineLocations; }

    // The document part shown in the scroll view, in the ruler's document
    // coordinates (unflipped for an unflipped vertical ruler).
    QRectF documentVisibleRect() const;
    // A rectangle of the document view's coordinates in the ruler's own.
    QRectF convertRectFromDocument(const QRectF& rect) const;

protected:
    // Draws the ticks and their labels of the part r (ruler coordinates) of the
    // tick area; the painter draws in widget coordinates (see widgetPoint).
    virtual void drawHashMarksAndLabelsInRect(QPainter& painter, const QRectF& rect);
    // A point of the ruler's coordinates in the widget's (which grow downwards).
    QPointF widgetPoint(const QPointF& rulerPoint) const;
    void paintEvent(QPaintEvent* event) override;

private:
    // The widget rectangle of the tick area.
    QRectF tickAreaWidgetRect() const;

    RulerScrollView* _scrollView;
    Orientation _orientation;
    double _ruleThickness = 16;
    double _reservedThicknessForMarkers = 0;
    double _reservedThicknessForAccessoryView = 0;
    double _originOffset = 0;
    QString _measurementUnits = QStringLiteral("Inches");
    QList<RulerMarker> _markers;
    QList<double> _rulerlineLocations;
    QPointer<QWidget> _clientView;
    QPointer<QWidget> _accessoryView;
};

} // namespace platform

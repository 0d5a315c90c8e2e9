// A view that fills itself with a gradient at an angle and draws a line along
// its top and one along its bottom edge.
#pragma once

#include <QColor>
#include <QGradientStops>
#include <QWidget>

class QKSimpleGradientView : public QWidget {
public:
    explicit QKSimpleGradientView(QWidget* parent = nullptr);

    void setGradient(const QGradientStops& stops);
    QGradientStops gradient() const { return _stops; }
    // Degrees: 270 runs from the top down.
    void setGradientDrawingAngle(double degrees);
    double gradientDrawingAngle() const { return _angle; }
    void setTopLineColor(const QColor& color);
    QColor topLineColor() const { return _topLineColor; }
    void setBottomLineColor(const QColor& color);
    QColor bottomLineColor() const { return _bottomLineColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QGradientStops _stops;
    double _angle = 270;
    QColor _topLineColor;
    QColor _bottomLineColor;
};

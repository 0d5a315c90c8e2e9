// The inspector's slider: a bar of three pieces, 5 points high, and a round
// knob that travels across the bar's stretched middle piece. Dragging the
// knob never moves the panel.
#pragma once

#include <QImage>
#include <QSlider>

class HUDSlider : public QSlider {
public:
    explicit HUDSlider(QWidget* parent = nullptr);

    static void getBarImage(QImage* left, QImage* right, QImage* center);
    static QImage knobImageHilited(bool hilited);

    // The knob's left edge; at the left end when the minimum equals the maximum.
    double knobX() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double barWidth() const;
};

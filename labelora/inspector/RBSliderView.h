// The backdrop of the zoom slider in the window's bottom bar: a rounded well
// with a small and a large mountain at its ends.
#pragma once

#include <QWidget>

class RBSliderView : public QWidget {
public:
    explicit RBSliderView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

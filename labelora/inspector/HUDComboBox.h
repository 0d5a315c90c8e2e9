// The inspector's combo box: three pieces behind white text; focus selects
// the whole text, and of the first click only one on the arrow piece (the
// right 20 points) opens the list.
#pragma once

#include <QComboBox>

class HUDComboBox : public QComboBox {
public:
    static constexpr double arrowZoneWidth = 20;

    explicit HUDComboBox(QWidget* parent = nullptr);

    static void getLeftImage(QImage* left, QImage* right, QImage* center, bool hilited);
    bool selectAllText() const { return _selectAllText; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool _selectAllText = false;
    bool _pressed = false;
};

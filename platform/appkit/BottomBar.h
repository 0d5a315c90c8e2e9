// The bar along the bottom of a window: a fixed height, its controls laid
// out from the left, a line along its top.
#pragma once

#include <QWidget>

class QHBoxLayout;

namespace platform {

class BottomBar : public QWidget {
public:
    static constexpr int defaultHeight = 22;

    explicit BottomBar(QWidget* parent = nullptr, int height = defaultHeight);

    // Takes the control into the bar after those added before.
    void addItem(QWidget* control);
    // What follows goes to the right end.
    void addFlexibleSpace();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* _layout;
};

} // namespace platform

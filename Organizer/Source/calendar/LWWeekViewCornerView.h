// The corner piece left of the week view's column titles: a light grey line
// along its bottom.
#pragma once

#include <QWidget>

class LWWeekViewCornerView : public QWidget {
public:
    explicit LWWeekViewCornerView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

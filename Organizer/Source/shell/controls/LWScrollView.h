// A scroll view where a click on the scroll view itself ends any editing in
// its window.
#pragma once

#include <QScrollArea>

class LWScrollView : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The year view's matrix of month cells. A click into an inactive window only
// activates the window.
#pragma once

#include "Organizer/Source/calendar/LWMiniCalendarCell.h"

#include <QWidget>

#include <vector>

class LWYearViewMatrix : public QWidget {
public:
    explicit LWYearViewMatrix(QWidget* parent = nullptr);

    bool acceptsFirstMouse() const { return false; }
    void renewRows(int rows, int columns);
    int numberOfRows() const { return _rows; }
    int numberOfColumns() const { return _columns; }
    LWMiniCalendarCell& cellAtRow(int row, int column);
    const LWMiniCalendarCell& cellAtRow(int row, int column) const;
    // Week numbers in every cell (and the cells made later).
    void setDrawsWeekInYearNumbers(bool draws);
    QRectF cellFrameAtRow(int row, int column) const;
    static QSizeF cellSize() { return LWMiniCalendarCell::cellSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int _rows = 0;
    int _columns = 0;
    std::vector<LWMiniCalendarCell> _cells;
    bool _drawsWeekInYearNumbers = false;
};

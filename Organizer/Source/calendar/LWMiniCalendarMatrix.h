// The sidebar's column of mini months with its back, today and forward
// buttons, blue while its window is main in the active application, grey
// otherwise.
#pragma once

#include "Organizer/Source/calendar/LWMiniCalendarCell.h"
#include "frameworks/QKAppKit/QKCompImageButton.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <vector>

class LWMiniCalendarMatrix : public QWidget {
    Q_OBJECT
public:
    explicit LWMiniCalendarMatrix(QWidget* parent = nullptr);

    // Makes that many cells, copies of the prototype, one below the other.
    void setPrototype(const LWMiniCalendarCell& prototype);
    void renewRows(int count);
    int numberOfRows() const { return int(_cells.size()); }
    LWMiniCalendarCell& cellAtRow(int row) { return _cells.at(size_t(row)); }
    // The rectangle of a row's cell.
    // Week numbers in every cell (and the cells made later).
    void setDrawsWeekInYearNumbers(bool draws);
    QRectF cellFrameAtRow(int row) const;

    void setBackButton(QKCompImageButton* button) { _lwBackButton = button; }
    void setTodayButton(QKCompImageButton* button) { _lwTodayButton = button; }
    void setForwardButton(QKCompImageButton* button) { _lwForwardButton = button; }

    // Takes the blue or grey look from the window and the application.
    void lwWindowChangedSomehow();
    bool hasActiveLook() const { return _active; }
    QColor backgroundColor() const { return _backgroundColor; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void track(const QPointF& point);

    LWMiniCalendarCell _prototype;
    std::vector<LWMiniCalendarCell> _cells;
    QPointer<QKCompImageButton> _lwBackButton;
    QPointer<QKCompImageButton> _lwTodayButton;
    QPointer<QKCompImageButton> _lwForwardButton;
    QColor _backgroundColor;
    bool _active = false;
};

// A control that hosts one mini calendar cell: 152 points high, drawing a
// white background unless told not to, redrawing when its window or the
// application changes between active and inactive.
#pragma once

#include "Organizer/Source/calendar/LWMiniCalendarCell.h"

#include <QColor>
#include <QWidget>

class LWMiniCalendarView : public QWidget {
    Q_OBJECT
public:
    explicit LWMiniCalendarView(QWidget* parent = nullptr);

    LWMiniCalendarCell& cell() { return _cell; }
    const LWMiniCalendarCell& cell() const { return _cell; }
    std::shared_ptr<icu::Calendar> calendar() const { return _cell.calendar(); }
    void setCalendar(std::shared_ptr<icu::Calendar> calendar) { _cell.setCalendar(std::move(calendar)); }
    QDateTime dateValue() const { return _cell.dateValue(); }
    void setDateValue(const QDateTime& date) { _cell.setDateValue(date); }
    bool isBezeled() const { return _cell.isBezeled(); }
    void setBezeled(bool bezeled) { _cell.setBezeled(bezeled); }
    bool isBordered() const { return _cell.isBordered(); }
    void setBordered(bool bordered) { _cell.setBordered(bordered); }
    // Sent on every mouse-down and drag over the control.
    void setAction(LWMiniCalendarCell::Action action) { _cell.setAction(std::move(action)); }
    void setEnabled(bool enabled);
    bool drawsBackground() const { return _lwmcvDrawsBackground; }
    void setDrawsBackground(bool draws);
    QSize sizeHint() const override { return LWMiniCalendarCell::cellSize().toSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    LWMiniCalendarCell _cell;
    bool _lwmcvDrawsBackground = true;
    QColor _lwmcvBackgroundColor = Qt::white;
};

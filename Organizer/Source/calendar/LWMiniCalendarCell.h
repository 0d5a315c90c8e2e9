// A small month: title, weekday names, six week rows with the neighbouring
// months' days greyed, an optional week-number column, today's mark and a
// selection of a day, a week or the whole month. Any view can host it; a
// click or drag on a day makes it the date and sends the action.
#pragma once

#include "frameworks/RUDazizodazi/CalendarMonthLayout.h"

#include <QDateTime>
#include <QFont>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QWidget>

#include <unicode/calendar.h>

#include <array>
#include <functional>
#include <memory>

class QPainter;

class LWMiniCalendarCell {
public:
    LWMiniCalendarCell();
    // The copy gets its own calendar; the control view is not copied.
    LWMiniCalendarCell(const LWMiniCalendarCell& other);
    LWMiniCalendarCell& operator=(const LWMiniCalendarCell& other);
    virtual ~LWMiniCalendarCell();

    // The setters of the calendar and the date redisplay unless given what they hold.
    std::shared_ptr<icu::Calendar> calendar() const { return _calendar; }
    void setCalendar(std::shared_ptr<icu::Calendar> calendar);
    QDateTime dateValue() const { return _date; }
    void setDateValue(const QDateTime& date);
    // 0 the day, 1 its week, 2 its month; other values highlight nothing.
    int stateGranularity() const { return _stateGranularity; }
    void setStateGranularity(int granularity);
    bool drawsWeekInYearNumbers() const { return _drawWeekNumbers; }
    // Only stores the flag; the owner redisplays.
    void setDrawsWeekInYearNumbers(bool draws) { _drawWeekNumbers = draws; }

    // The selection is drawn only while the state is on.
    bool state() const { return _state; }
    void setState(bool on) { _state = on; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isBezeled() const { return _bezeled; }
    void setBezeled(bool bezeled) { _bezeled = bezeled; }
    bool isBordered() const { return _bordered; }
    void setBordered(bool bordered) { _bordered = bordered; }
    QWidget* controlView() const { return _controlView; }
    void setControlView(QWidget* view) { _controlView = view; }
    // Sent with the control view as sender.
    using Action = std::function<void(QWidget* sender)>;
    void setAction(Action action) { _action = std::move(action); }
    const Action& action() const { return _action; }

    static QSizeF cellSize() { return { 120, 152 }; }

    // One mouse-down or drag event at the point (view coordinates): takes the
    // day under it as the date, sets the state on and sends the action.
    bool trackMouse(const QPointF& point, const QRectF& cellFrame, QWidget* view);
    void drawWithFrame(QPainter& painter, const QRectF& cellFrame, QWidget* view) const;

    // Geometry in the cell frame, in the view's top-down coordinates.
    double horizontalInsetPixelsForFrame(const QRectF& cellFrame) const;
    int numberOfColumns() const { return _drawWeekNumbers ? 8 : 7; }
    QSizeF unitSizeInRect(const QRectF& cellFrame) const;
    // Row 0 (bottom week) to 7 (title).
    QRectF frameForRow(int row, const QRectF& cellFrame) const;
    int rowWithPoint(const QPointF& point, const QRectF& cellFrame) const;
    int columnWithPoint(const QPointF& point, const QRectF& cellFrame) const;
    // The first instant of the day under the point, or invalid.
    QDateTime dateAtPoint(const QPointF& point, const QRectF& cellFrame) const;
    // The weekday names of the columns, as short as their places ask.
    QStringList weekdayNamesForFrame(const QRectF& cellFrame, bool printing) const;
    // The font of the weekday row.
    static QFont weekdayFont(bool printing);

    // What each of the 42 places shows: the day of the month, the day of a
    // neighbouring month (as a negative number) where the row is drawn, or 0
    // in a row left empty.
    static std::array<int, 42> placeNumbers(const MonthLayout& layout, int lengthOfPreviousMonth);

private:
    void redisplay() const;
    // The calendar used: the cell's own, else the user's.
    std::shared_ptr<icu::Calendar> effectiveCalendar() const;

    std::shared_ptr<icu::Calendar> _calendar;
    QDateTime _date;
    int _stateGranularity = 0;
    bool _drawWeekNumbers = false;
    bool _state = false;
    bool _enabled = true;
    bool _bezeled = false;
    bool _bordered = false;
    QPointer<QWidget> _controlView;
    Action _action;
};

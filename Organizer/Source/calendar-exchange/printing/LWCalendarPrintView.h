// What the month and the week-and-day print views share: a hosted calendar
// grid below a page header (title, three mini months, legend of the printed
// calendars), and the events and tasks of the chosen calendars for the grid.
#pragma once

#include "Organizer/Source/calendar-exchange/printing/LWPrintableView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKCalendarGridView.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"

#include <QColor>
#include <QFont>

#include <unicode/calendar.h>

class LWCalendarPrintView : public LWPrintableView {
    Q_OBJECT
public:
    // Header height when the legend is shown.
    static constexpr double headerWithLegend = 140;
    static constexpr double miniMonthScale = 0.6;
    static constexpr double miniMonthSlotWidth = 200;
    static constexpr double miniMonthSlotHeight = 152;
    static constexpr double legendColumnWidth = 150;
    static constexpr double legendLeftEdge = 40;

    explicit LWCalendarPrintView(const QRectF& frame, QWidget* parent = nullptr);

    virtual std::shared_ptr<icu::Calendar> calendar() const = 0;
    virtual void setCalendar(std::shared_ptr<icu::Calendar> calendar) = 0;

    const QList<QKDMCalendarRef>& QKDMCalendarsToDisplay() const { return _QKDMCalendars; }
    void setQKDMCalendarsToDisplay(const QList<QKDMCalendarRef>& calendars);
    bool showEvents() const { return _showEvents; }
    void setShowEvents(bool show);
    bool showTasks() const { return _showTasks; }
    void setShowTasks(bool show);
    bool showLegend() const { return _showLegend; }
    void setShowLegend(bool show);
    bool showMiniMonths() const { return _showMiniMonths; }
    void setShowMiniMonths(bool show);

    double headerHeight() const;
    void setFrame(const QRectF& frame) override;

    // The hosted grid's requests: every calendar's occurrences, in calendar
    // order, unfiltered; none while the kind is switched off.
    QKRecordList eventsInRange(const QDateTime& startDate, const QDateTime& endDate) const;
    QKRecordList tasksInRange(const QDateTime& startDate, const QDateTime& endDate) const;

    // The strip of mini months and the legend's lines, y-up in the frame.
    QRectF miniMonthStrip() const;
    struct LegendLine {
        QRectF frame;
        QString text;
        QColor color;
    };
    QList<LegendLine> legendLines(double titleY) const;
    // The title as drawn: its font shrunk until it takes one line.
    struct Title {
        QString text;
        QFont font;
        QColor color;
    };
    Title fittedTitle() const;

protected:
    virtual QKCalendarGridView* hostedView() const = 0;
    virtual Title title() const = 0;
    virtual QDateTime miniMonthReferenceDate() const = 0;
    virtual int miniMonthGranularity() const = 0;
    virtual bool miniMonthsDrawWeekNumbers() const { return false; }
    virtual QString zeroFrameWarning() const = 0;
    // The hosted grid's frame below the header, in the view's own coordinates.
    QRectF hostedFrame(double width) const;

    void paintEvent(QPaintEvent* event) override;

private:
    void headerFlagChanged(bool& flag, bool show);
    void drawMiniMonths(QPainter& painter) const;

    QList<QKDMCalendarRef> _QKDMCalendars;
    bool _showEvents = true;
    bool _showTasks = true;
    bool _showLegend = true;
    bool _showMiniMonths = true;
};

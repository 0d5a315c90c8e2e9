// Day and week pages: one day per page (day mode) or one seven-day week per
// page (week mode), in a hosted multi-day grid.
#pragma once

#include "Organizer/Source/calendar-exchange/printing/LWCalendarPrintView.h"
#include "Organizer/Source/calendar-exchange/printing/LWMonthPrintView.h"
#include "Organizer/Source/calendar/LWWeekViewHeaderCell.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayViewDataSource.h"

// Era, year, week of the year and weekday of the first printed day.
struct LWEraYearWeekday {
    int era = 0;
    int year = 0;
    int week = 0;
    int weekday = 0;
};

class LWWeekPrintView : public LWCalendarPrintView, public QKMultidayViewDataSource {
    Q_OBJECT
public:
    explicit LWWeekPrintView(const QRectF& frame, QWidget* parent = nullptr);

    // Day mode: numberOfDays days from the date. Throws std::invalid_argument
    // ("number must be at least 1") for 0, changing nothing.
    void setDate(const QDateTime& date, quint64 numberOfDays);
    // Week mode: weekRange.length weeks from week weekRange.location, each
    // starting on the weekday. Throws std::invalid_argument ("weekRange.location
    // can't be 0", "weekRange.length must be at least 1"), changing nothing.
    void setEra(int era, int year, LWUnitRange weekRange, int weekday);
    bool isDayMode() const { return _weekView->numberOfDays() == 1; }
    QKMultidayView* weekView() const { return _weekView; }

    std::shared_ptr<icu::Calendar> calendar() const override { return _weekView->calendar(); }
    void setCalendar(std::shared_ptr<icu::Calendar> calendar) override;

    int pageCount() const override;
    void beginPage(int index) override;
    void endDocument() override;
    QString printJobTitle() const override
    {
        return isDayMode() ? QStringLiteral("Daymora Day") : QStringLiteral("Daymora Week");
    }

    QKRecordList multidayViewEventsInRange(
        QKMultidayView* view, const QDateTime& startDate, const QDateTime& endDate) override;
    QKRecordList multidayViewTasksInRange(
        QKMultidayView* view, const QDateTime& startDate, const QDateTime& endDate) override;

protected:
    QKCalendarGridView* hostedView() const override { return _weekView; }
    Title title() const override;
    QDateTime miniMonthReferenceDate() const override { return _weekView->startDate(); }
    int miniMonthGranularity() const override { return 1; }
    QString zeroFrameWarning() const override
    {
        return QStringLiteral("Warning: Week print view frame is zero. Bizarre things are about to happen.");
    }

private:
    std::shared_ptr<icu::Calendar> effectiveCalendar() const;
    QDateTime firstDayOfWeekMode() const;
    void fitDayHoursToPage();

    QKMultidayView* _weekView = nullptr;
    LWWeekViewHeaderCell _headerCell;
    LWEraYearWeekday _startEraYearWeekday;
    LWUnitRange _weekRange;
    QDateTime _originalStartDate;
    quint64 _numberOfDays = 0;
};

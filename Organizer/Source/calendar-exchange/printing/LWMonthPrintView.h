// Month pages: one month per page, or runs of whole weeks laid out like a
// month (super month mode, up to six weeks per page), in a hosted month grid.
#pragma once

#include "Organizer/Source/calendar-exchange/printing/LWCalendarPrintView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthViewDataSource.h"

// A range of months or weeks: the first one's number and how many (for weeks:
// how many follow the first).
struct LWUnitRange {
    quint64 location = 0;
    quint64 length = 0;
};

class LWMonthPrintView : public LWCalendarPrintView, public QKMonthViewDataSource {
    Q_OBJECT
public:
    explicit LWMonthPrintView(const QRectF& frame, QWidget* parent = nullptr);

    // Month mode: months location .. location + length - 1 of the year, one per page.
    void setEra(int era, int year, LWUnitRange monthRange);
    // Super month mode: weeks location .. location + length of the year.
    void setEraWeekRange(int era, int year, LWUnitRange weekRange);
    bool usesSuperMonthMode() const { return _useSMVMode; }
    LWUnitRange monthRange() const { return _monthRange; }
    LWUnitRange weekRange() const { return _weekRange; }

    void setDrawsDayInYearNumbers(bool draws) { _monthView->setDrawsDayInYearNumbers(draws); }
    void setDrawsWeekInYearNumbers(bool draws) { _monthView->setDrawsWeekInYearNumbers(draws); }
    void setEventTimeFormat(int format) { _monthView->setEventTimeFormat(format); }
    QKMonthView* monthView() const { return _monthView; }

    std::shared_ptr<icu::Calendar> calendar() const override { return _monthView->calendar(); }
    void setCalendar(std::shared_ptr<icu::Calendar> calendar) override;

    int pageCount() const override;
    void beginPage(int index) override;
    void endDocument() override;
    QString printJobTitle() const override { return QStringLiteral("Daymora Month"); }

    QKRecordList monthViewEventsInRange(
        QKMonthView* view, const QDateTime& startDate, const QDateTime& endDate) override;
    QKRecordList monthViewTasksInRange(
        QKMonthView* view, const QDateTime& startDate, const QDateTime& endDate) override;

protected:
    QKCalendarGridView* hostedView() const override { return _monthView; }
    Title title() const override;
    QDateTime miniMonthReferenceDate() const override;
    int miniMonthGranularity() const override { return 2; }
    bool miniMonthsDrawWeekNumbers() const override { return _monthView->drawsWeekInYearNumbers(); }
    QString zeroFrameWarning() const override
    {
        return QStringLiteral("Warning: Month print view frame is zero. Bizarre things are about to happen.");
    }

private:
    // The first day of the month the page shows.
    QDateTime firstDayOfPageMonth() const;

    QKMonthView* _monthView = nullptr;
    QKEraYearMonthWeek _startEraYear;
    LWUnitRange _monthRange;
    LWUnitRange _weekRange;
    bool _useSMVMode = false;
};

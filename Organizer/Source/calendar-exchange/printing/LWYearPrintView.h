// Year pages: one year per page, a title with the year above the twelve
// months as small month calendars, without events or tasks.
#pragma once

#include "Organizer/Source/calendar-exchange/printing/LWPrintableView.h"
#include "Organizer/Source/calendar/LWMiniCalendarCell.h"

#include <array>

class LWYearPrintView : public LWPrintableView {
    Q_OBJECT
public:
    static constexpr double titleBand = 30;
    static constexpr int rows = 3;
    static constexpr int columns = 4;

    explicit LWYearPrintView(const QRectF& frame, QWidget* parent = nullptr);

    // A copy of the calendar.
    std::unique_ptr<icu::Calendar> calendar() const;
    // Recomputes the first year in the new calendar. Throws
    // std::invalid_argument ("newCalendar cannot be nil") for none.
    void setCalendar(std::shared_ptr<icu::Calendar> calendar);
    QDateTime dateWithStartingYear() const { return _dateWithStartingYear; }
    quint64 numberOfYears() const { return _numberOfYears; }
    // Keeps the first day of the date's year. Throws std::invalid_argument
    // ("date cannot be nil", "numberOfYears can't be 0"), changing nothing.
    void setDateWithStartingYear(const QDateTime& date, quint64 numberOfYears);
    // The month of cell (row, column), row by row.
    QDateTime cellDate(int row, int column) const;
    QString titleText() const;

    int pageCount() const override { return int(_numberOfYears); }
    void beginPage(int index) override;
    void endDocument() override;
    QString printJobTitle() const override { return QStringLiteral("Daymora Year"); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setCellDatesStartingWithMonth(int month, int year, int era);

    std::array<LWMiniCalendarCell, rows * columns> _miniMonthMatrix;
    std::shared_ptr<icu::Calendar> _calendar;
    QDateTime _dateWithStartingYear;
    quint64 _numberOfYears = 0;
};

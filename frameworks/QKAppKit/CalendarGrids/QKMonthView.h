// The month grid: the weeks of one month, or a run of whole weeks, with
// all-day bars cut at the week rows and timed events listed in their days.
#pragma once

#include "frameworks/QKAppKit/CalendarGrids/QKCalendarGridView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthViewDataSource.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMonthViewDelegate.h"

#include "frameworks/QKAppKit/CalendarGrids/QKMonthLayout.h"

#include <QImage>

#include <memory>

// A place in the calendar: era, year, month and week of year.
struct QKEraYearMonthWeek {
    int era = 0;
    int year = 0;
    int month = 0;
    int week = 0;
};

class QKMonthView : public QKCalendarGridView {
    Q_OBJECT
public:
    explicit QKMonthView(QWidget* parent = nullptr);
    ~QKMonthView() override;

    void setDataSource(QKMonthViewDataSource* dataSource) { _dataSource = dataSource; }
    QKMonthViewDataSource* dataSource() const { return _dataSource; }
    void setDelegate(QKMonthViewDelegate* delegate) { _delegate = delegate; }
    QKMonthViewDelegate* delegate() const { return _delegate; }

    void setDrawsTitleRegion(bool draws);
    bool drawsTitleRegion() const { return _drawsTitleRegion; }
    QKEraYearMonthWeek eraYearMonthWeek() const { return _place; }
    // Months are 1 to 12 as the calendar counts them.
    void setEra(int era, int year, int month);
    // A run of whole weeks from the given week of the year.
    void setEra(int era, int year, int firstWeek, int numberOfWeeks);
    int numberOfRows() const;
    int numberOfColumns() const;
    // The first instant of that day; invalid outside the grid.
    QDateTime dateAtRow(int row, int column) const;
    double titleRegionHeight() const;
    double weekdayRegionHeight() const;

    void reloadData() override;
    QRectF frameForEvent(const QKRecordRef& event) const override;
    QRectF frameForTask(const QKRecordRef& task) const override;

    // Theme settings.
    // 0 the start time before the title of a timed event, 1 no time, 2 start and end.
    void setEventTimeFormat(int format);
    int eventTimeFormat() const { return _eventTimeFormat; }
    void setDayLocation(int location);
    int dayLocation() const { return _dayLocation; }
    void setDrawsOnlyBusinessDays(bool draws);
    bool drawsOnlyBusinessDays() const { return _drawsOnlyBusinessDays; }
    void setDrawsDayInYearNumbers(bool draws);
    bool drawsDayInYearNumbers() const { return _drawsDayInYearNumbers; }
    void setDrawsWeekInYearNumbers(bool draws);
    bool drawsWeekInYearNumbers() const { return _drawsWeekInYearNumbers; }
    void setDrawsWeekdayRegion(bool draws);
    bool drawsWeekdayRegion() const { return _drawsWeekdayRegion; }
    // A null image draws none.
    void setBackgroundImage(const QImage& image);
    QImage backgroundImage() const { return _backgroundImage; }
    void setDayOfMonthColor(const QColor& color);
    void setDayOfMonthWithEventsColor(const QColor& color);
    void setDayOutsideMonthColor(const QColor& color);
    void setDayInYearNumbersColor(const QColor& color);
    void setWeekInYearColor(const QColor& color);
    void setTitleRegionColor(const QColor& color);
    void setWeekdayRegionColor(const QColor& color);
    void setMonthInSuperMonthViewColor(const QColor& color);
    void setDayTodayBackgroundColor(const QColor& color);
    void setDaySelectedDayBackgroundColor(const QColor& color);
    void setDayBusinessDayBackgroundColor(const QColor& color);
    void setDayNonBusinessDayBackgroundColor(const QColor& color);
    // 0 solid, 1 broken.
    void setHorizontalGridStyle(int style);
    void setVerticalGridStyle(int style);
    // 0 draws no line.
    void setGridHorizontalLineThickness(double thickness);
    void setGridVerticalLineThickness(double thickness);
    void setGridHorizontalGapInBrokenLineStyle(double gap);
    void setGridVerticalGapInBrokenLineStyle(double gap);
    void setTitleRegionFont(const QFont& font);
    void setWeekdayRegionFont(const QFont& font);
    void setDayNumbersFont(const QFont& font);
    void setMonthInSuperMonthViewFont(const QFont& font);
    void setWeekInYearFont(const QFont& font);
    void setLeftDayMargin(double margin);
    void setRightDayMargin(double margin);
    void setTopDayMargin(double margin);
    void setBottomDayMargin(double margin);

    // The colours, fonts and lengths as set.
    struct Look {
        QColor dayOfMonth = Qt::black;
        QColor dayOfMonthWithEvents = Qt::black;
        QColor dayOutsideMonth = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);
        QColor dayInYearNumbers = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);
        QColor weekInYear = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);
        QColor titleRegion = Qt::black;
        QColor weekdayRegion = QColor::fromRgbF(0.5, 0.5, 0.5);
        QColor monthInSuperMonthView = Qt::red;
        QColor todayBackground = QColor::fromRgbF(219 / 255.f, 230 / 255.f, 245 / 255.f, 0.5f);
        QColor selectedDayBackground = QColor::fromRgbF(0.93f, 0.93f, 0.93f, 0.5f);
        QColor businessDayBackground = QColor::fromRgbF(1, 1, 1, 0.5f);
        QColor nonBusinessDayBackground = QColor::fromRgbF(1, 1, 1, 0.5f);
        int horizontalGridStyle = 0;
        int verticalGridStyle = 0;
        double horizontalThickness = 1;
        double verticalThickness = 1;
        double horizontalGap = 5;
        double verticalGap = 5;
        QFont titleRegionFont;
        QFont weekdayRegionFont;
        QFont dayNumbersFont;
        QFont monthInSuperMonthViewFont;
        QFont weekInYearFont;
        double leftMargin = 0;
        double rightMargin = 0;
        double topMargin = 0;
        double bottomMargin = 0;
    };
    const Look& look() const { return _look; }

    // A run of weeks scrolls: the top of the rows shown, in points.
    double scrollOffset() const { return _scrollOffset; }
    void setScrollOffset(double offset);
    double rowHeight() const;
    double weekNumberWidth() const { return _drawsWeekInYearNumbers ? 24 : 0; }
    double columnWidth() const;
    // The rows in view, first and last.
    QPair<int, int> visibleRows() const;
    // The day under a point, or invalid.
    QDateTime dateAtPoint(const QPointF& point) const;
    // The "more" marks of days that cannot show all.
    QList<QPair<QRectF, int>> hiddenMarks() const;

protected:
    QDateTime rangeStart() const override;
    QDateTime rangeEnd() const override;
    void itemsDidChange() override;
    void calendarDidChange(const std::shared_ptr<icu::Calendar>& previous) override;
    QRectF titleFrameOfItem(qsizetype item, const QPointF& point) const override;
    bool ownerAllowsChangeOf(const Item& item) override;
    bool ownerTakesTitle(const Item& item, const QString& title) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void rebuildGrid();
    // Asks the data source for the rows in view not asked for yet.
    void fetchVisibleRows();
    void layOut();
    QKMonthLayout::Entry entryForItem(const Item& item) const;
    QString timeTextOfItem(const Item& item) const;
    QDate dayAt(int row, int column) const;
    QRectF viewFrame(const QRectF& frame) const { return frame.translated(0, -_scrollOffset); }
    double gridTop() const { return titleRegionHeight() + weekdayRegionHeight(); }
    int segmentAt(const QPointF& point) const;
    QRectF checkBoxRect(const QRectF& frame) const;
    void notifySelection(int clickCount);
    void selectItem(qsizetype item, bool extending, int clickCount);
    void moveItem(qsizetype item, int days, bool duplicate);
    void startDragOut(qsizetype item);
    void paintGridLines(QPainter& painter);

    // The weekday of each column (1 Sunday to 7).
    QList<int> _columnWeekdays;
    QDate _firstDay; // row 0, column 0 when all seven are shown
    int _rows = 6;
    double _scrollOffset = 0;
    QList<bool> _fetchedRows;
    int _fetchedFirst = -1;
    int _fetchedLast = -1;
    std::unique_ptr<QKMonthLayout> _layout;
    // The layout's entry of every item, and the record it was made from.
    QList<QKMonthLayout::Entry> _entries;
    QList<const QKCalendarActivity*> _entryRecords;
    QPointF _pressPoint;
    qsizetype _gestureItem = -1;
    bool _gestureItemWasSelected = false;
    bool _moving = false;
    QRectF _ghost;
    QKMonthViewDataSource* _dataSource = nullptr;
    QKMonthViewDelegate* _delegate = nullptr;
    QKEraYearMonthWeek _place;
    int _numberOfWeeks = 0; // 0: the whole month
    bool _drawsTitleRegion = true;
    int _eventTimeFormat = 0;
    int _dayLocation = 1;
    bool _drawsOnlyBusinessDays = false;
    bool _drawsDayInYearNumbers = false;
    bool _drawsWeekInYearNumbers = true;
    bool _drawsWeekdayRegion = true;
    QImage _backgroundImage;
    Look _look;
};

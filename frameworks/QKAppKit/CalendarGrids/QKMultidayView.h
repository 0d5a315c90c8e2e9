// The day and week grid: one column per calendar day of the process zone,
// an all-day area above the hours, timed events at their wall clock. Drawing
// and gestures are its own; what they mean is the delegate's.
#pragma once

#include "frameworks/QKAppKit/CalendarGrids/QKCalendarGridView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayViewDataSource.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayViewDelegate.h"

#include "frameworks/QKAppKit/CalendarGrids/QKMultidayLayout.h"

#include <QPointer>

#include <functional>

class QKMultidayView : public QKCalendarGridView {
    Q_OBJECT
    Q_PROPERTY(double zoomFactor READ zoomFactor WRITE setZoomFactor NOTIFY zoomFactorChanged)
public:
    explicit QKMultidayView(QWidget* parent = nullptr);
    ~QKMultidayView() override;

    void setDataSource(QKMultidayViewDataSource* dataSource) { _dataSource = dataSource; }
    QKMultidayViewDataSource* dataSource() const { return _dataSource; }
    void setDelegate(QKMultidayViewDelegate* delegate) { _delegate = delegate; }
    QKMultidayViewDelegate* delegate() const { return _delegate; }

    // The first day shown (its local midnight) and how many follow.
    QDateTime startDate() const { return _startDate; }
    void setStartDate(const QDateTime& date);
    int numberOfDays() const { return _numberOfDays; }
    void setNumberOfDays(int days);
    int numberOfColumns() const { return _numberOfDays; }
    // The first instant of the column's day; invalid outside the columns.
    QDateTime dateForColumn(int column) const;

    double zoomFactor() const { return _zoomFactor; }
    void setZoomFactor(double factor);
    // The part of the hours shown, in the hours' own coordinates.
    QRectF scrollRectOfTimeView() const;
    void setScrollRectOfTimeView(const QRectF& rect);
    void scrollHourToVisible(int hour);
    void setShowsCurrentTime(bool shows);
    bool showsCurrentTime() const { return _showsCurrentTime; }
    void setHeaderViewHidden(bool hidden);
    bool isHeaderViewHidden() const { return _headerViewHidden; }
    // Draws the column titles; the view keeps it.
    void setHeaderCell(std::function<void(QPainter&, const QRectF&, int column, bool selected)> cell);
    void setCornerView(QWidget* cornerView);
    QWidget* cornerView() const { return _cornerView; }
    void selectEvents(
        const QKRecordList& events, const QList<QDateTime>& startDates, bool extendingSelection);

    void reloadData() override;
    QRectF frameForEvent(const QKRecordRef& event) const override;
    QRectF frameForTask(const QKRecordRef& task) const override;

    // Theme settings.
    void setDayStartHour(int startHour, int endHour);
    int dayStartHour() const { return _dayStartHour; }
    int dayEndHour() const { return _dayEndHour; }
    void setDragIncrementInMinutes(int minutes);
    int dragIncrementInMinutes() const { return _dragIncrement; }
    void setSelectedDateColor(const QColor& color);
    QColor selectedDateColor() const { return _selectedDateColor; }
    void setTodaysColor(const QColor& color);
    QColor todaysColor() const { return _todaysColor; }
    void setDowntimeColor(const QColor& color);
    QColor downtimeColor() const { return _downtimeColor; }
    void setUptimeColor(const QColor& color);
    QColor uptimeColor() const { return _uptimeColor; }
    void setCurrentTimeColor(const QColor& color);
    QColor currentTimeColor() const { return _currentTimeColor; }

    // Geometry, for hit tests and probes: the left edge of the columns, the
    // top of the hours and the height of one hour.
    double timeGutterWidth() const { return 44; }
    double headerHeight() const { return _headerViewHidden ? 0 : 20; }
    double allDayAreaHeight() const;
    double timeAreaTop() const { return headerHeight() + allDayAreaHeight(); }
    double hourHeight() const { return 40 * _zoomFactor; }
    double columnWidth() const;
    // The column under an x, or -1; the moment under a point of the hours,
    // snapped to the drag increment.
    int columnAtX(double x) const;
    QDateTime dateAtPoint(const QPointF& point) const;
    // The "+N" marks of occurrences left out for want of width.
    QList<QPair<QRectF, int>> overflowMarks() const;

signals:
    void zoomFactorChanged(double factor);

protected:
    QDateTime rangeStart() const override { return dateForColumn(0); }
    QDateTime rangeEnd() const override { return _dayStarts.isEmpty() ? QDateTime() : _dayStarts.last(); }
    void itemsDidChange() override;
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
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class Gesture { None, Pending, Create, Move, Resize };

    void rebuildDays();
    void layOut();
    // The segment under the point (view coordinates), or -1.
    int segmentAt(const QPointF& point) const;
    QRectF viewFrame(const QKMultidayLayout::Segment& segment) const;
    QRectF checkBoxRect(const QRectF& frame) const;
    bool isInAllDayArea(const QPointF& point) const;
    QDateTime snappedDateAtPoint(const QPointF& point, bool allDay, bool nearest = false) const;
    void selectItem(qsizetype item, bool extending, int clickCount);
    void clearSelection(bool notify);
    void notifySelection(int clickCount);
    void finishGesture(const QPointF& point, Qt::KeyboardModifiers modifiers);
    QPair<QDateTime, QDateTime> movedDates(const Item& item, const QPointF& point) const;
    // Shows the delegate's accepted change on the item itself.
    void showChange(qsizetype item, const QDateTime& start, const QDateTime& end);
    void toggleTask(qsizetype item);
    void startDragOut(qsizetype item);
    QRectF ghostFrame(const QDateTime& start, const QDateTime& end, bool allDay) const;
    void paintEvents(QPainter& painter, bool printing);

    QList<QDateTime> _dayStarts;
    std::unique_ptr<QKMultidayLayout> _layout;
    QList<QKMultidayLayout::Segment> _segments;
    Gesture _gesture = Gesture::None;
    qsizetype _gestureItem = -1;
    bool _gestureItemWasSelected = false;
    bool _gestureAllDay = false;
    QPointF _pressPoint;
    QPointF _currentPoint;
    QRectF _ghost;
    QColor _ghostColor;
    QPointer<QWidget> _cornerView;
    QKMultidayViewDataSource* _dataSource = nullptr;
    QKMultidayViewDelegate* _delegate = nullptr;
    std::function<void(QPainter&, const QRectF&, int, bool)> _headerCell;
    QDateTime _startDate;
    int _numberOfDays = 7;
    double _zoomFactor = 1.0;
    double _scrollY = 0;
    bool _showsCurrentTime = true;
    bool _headerViewHidden = false;
    int _dayStartHour = 8;
    int _dayEndHour = 18;
    int _dragIncrement = 15;
    QColor _selectedDateColor = QColor::fromRgbF(0.93f, 0.93f, 0.93f, 0.5f);
    QColor _todaysColor = QColor::fromRgbF(219 / 255.f, 230 / 255.f, 245 / 255.f, 0.5f);
    QColor _downtimeColor = QColor::fromRgbF(0.9f, 0.9f, 0.9f, 0.5f);
    QColor _uptimeColor = Qt::transparent;
    QColor _currentTimeColor = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
};

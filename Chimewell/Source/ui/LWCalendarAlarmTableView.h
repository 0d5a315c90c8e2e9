// The fired-alarm list: one row per fired alarm with its text, a snooze
// pull-down, a show button and a close button. Rows are at least 32 points
// high and all as high as the tallest text needs; no row is ever selected.
#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QWidget>

class QMenu;
class LWCalendarAlarmTableView;

class LWCalendarAlarmTableDataSource {
public:
    virtual ~LWCalendarAlarmTableDataSource() = default;
    virtual int numberOfRowsInTableView(const LWCalendarAlarmTableView* tableView) const = 0;
    // An LWStyledText for the "alarm" column; nothing for the others.
    virtual QVariant tableViewObjectValue(
        const LWCalendarAlarmTableView* tableView, const QString& column, int row) const = 0;
    // A click in a button column, or the snooze value chosen in "repeat".
    virtual void tableViewSetObjectValue(
        LWCalendarAlarmTableView* tableView, const QVariant& value, const QString& column, int row)
        = 0;
};

class LWCalendarAlarmTableView : public QWidget {
public:
    explicit LWCalendarAlarmTableView(QWidget* parent = nullptr);

    void setDataSource(LWCalendarAlarmTableDataSource* dataSource) { _dataSource = dataSource; }
    // The pull-down of the "repeat" column; each item's data is its snooze value.
    void setSnoozeMenu(QMenu* menu) { _snoozeMenu = menu; }
    QMenu* snoozeMenu() const { return _snoozeMenu; }

    // Fits the row height to the texts and the view's height to the rows.
    void reloadData();
    double rowHeight() const { return _rowHeight; }
    int numberOfRows() const;
    // In the view's coordinates.
    QRectF frameOfCell(const QString& column, int row) const;
    // Where the mouse event being handled happened, in the window's coordinates.
    QPointF currentEventLocationInWindow() const { return _currentEventLocation; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString columnAt(double x) const;
    double fittedRowHeight() const;

    LWCalendarAlarmTableDataSource* _dataSource = nullptr;
    QMenu* _snoozeMenu = nullptr;
    double _rowHeight = 32;
    QPointF _currentEventLocation;
};

extern const QString LWCalendarAlarmColumn; // "alarm"
extern const QString LWCalendarRepeatColumn; // "repeat"
extern const QString LWCalendarCloseColumn; // "close"
extern const QString LWCalendarShowColumn; // "show"

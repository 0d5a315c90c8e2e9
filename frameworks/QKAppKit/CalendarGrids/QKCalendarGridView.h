// What the day, week and month grids share: the calendar they lay out in,
// the selected date, the occurrences they show (told apart by unique id and
// start), their selection, incremental updates, renaming a title in place and
// the settings a theme gives both.
#pragma once

#include "frameworks/QKAppKit/CalendarGrids/QKCalendarGridTitleEditor.h"
#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "platform/appkit/ProbedRows.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QStringList>
#include <QTimeZone>
#include <QWidget>

#include <unicode/calendar.h>

#include <memory>

class QMimeData;
class QTimer;

class QKCalendarGridView : public QWidget, public platform::ProbedRows {
    Q_OBJECT
public:
    explicit QKCalendarGridView(QWidget* parent = nullptr);
    ~QKCalendarGridView() override;

    // Each occurrence drawn, by its summary, for tests that drive the program.
    QList<platform::ProbedRow> probedRows() const override;

    // The calendar system and first weekday; none: the user's calendar. The
    // view lays itself out again in it.
    void setCalendar(std::shared_ptr<icu::Calendar> calendar);
    std::shared_ptr<icu::Calendar> calendar() const { return _calendar; }
    void setSelectedDate(const QDateTime& date);
    QDateTime selectedDate() const { return _selectedDate; }
    void registerForDraggedTypes(const QStringList& types);
    QStringList registeredDraggedTypes() const { return _draggedTypes; }

    // Asks the data source again for the range shown.
    virtual void reloadData() = 0;
    // Each takes the records of its kind out of a mixed list; a modification
    // replaces every shown occurrence of the record's unique id.
    void loadAdditionOfEvents(const QKRecordList& records);
    void loadAdditionOfTasks(const QKRecordList& records);
    void loadModificationOfEvents(const QKRecordList& records);
    void loadModificationOfTasks(const QKRecordList& records);
    void loadDeletionOfEvents(const QKRecordList& records);
    void loadDeletionOfTasks(const QKRecordList& records);

    QKRecordList selectedEvents() const;
    QKRecordList selectedTasks() const;
    // One start for each of selectedEvents, in the same order.
    QList<QDateTime> startDatesOfSelectedEvents() const;
    // The occurrence's rectangle in this view; empty for one not drawn.
    virtual QRectF frameForEvent(const QKRecordRef& event) const = 0;
    virtual QRectF frameForTask(const QKRecordRef& task) const = 0;
    qsizetype numberOfEvents() const;
    qsizetype numberOfTasks() const;

    // Weekday numbers 1 (Sunday) to 7.
    void setBusinessDays(const QSet<int>& days);
    QSet<int> businessDays() const { return _businessDays; }
    // 1 alarm, 2 attendees, 4 and 8 recurrence.
    void setShowSymbolsMask(int mask);
    int showSymbolsMask() const { return _showSymbolsMask; }
    void setGridColor(const QColor& color);
    QColor gridColor() const { return _gridColor; }
    void setEventCellFont(const QFont& font);
    QFont eventCellFont() const { return _eventCellFont; }
    void setDrawsLocationsOfEvents(bool draws);
    bool drawsLocationsOfEvents() const { return _drawsLocationsOfEvents; }
    void setDrawsTasksOnlyOnDueDates(bool draws);
    bool drawsTasksOnlyOnDueDates() const { return _drawsTasksOnlyOnDueDates; }

protected:
    // A drag of a registered type goes on as a move over the view.
    void dragEnterEvent(QDragEnterEvent* event) override;
    // Contacts dropped on a shown occurrence attend it; elsewhere they make a meeting.
    static bool carriesContacts(const QMimeData& data);
    // Return or Enter renames the one selected occurrence.
    void keyPressEvent(QKeyEvent* event) override;

    // One shown occurrence.
    struct Item {
        QKCalendarActivityRef record;
        bool isTask = false;
        QDateTime start;
        bool selected = false;
    };

    // The process zone as the view last looked it up: reading it costs a file
    // check, so layouts, reloads and paints take it once.
    const QTimeZone& processZone() const { return _zone; }
    void refreshProcessZone() { _zone = QTimeZone::systemTimeZone(); }

    QList<Item>& items() { return _items; }
    const QList<Item>& items() const { return _items; }
    // Replaces the occurrences shown by what the data source gave.
    void setItems(const QKRecordList& events, const QKRecordList& tasks);
    // Adds what the data source gave for more of the range, skipping those shown.
    void appendItems(const QKRecordList& events, const QKRecordList& tasks);
    // The index of the shown occurrence with that unique id and start, or -1.
    qsizetype indexOfItem(const QString& uniqueId, const QDateTime& start, bool isTask) const;
    qsizetype indexOfRecord(const QKRecordRef& record, bool isTask) const;
    static QDateTime startOfOccurrence(const QKCalendarActivity& occurrence, bool isTask);
    // The view rebuilds its layout after the items changed.
    virtual void itemsDidChange() { update(); }
    // The calendar changed from the previous one (none: the user's); the
    // view lays out and asks for its range again.
    virtual void calendarDidChange(const std::shared_ptr<icu::Calendar>& previous);
    // The range shown, for the occurrences of added and changed records.
    virtual QDateTime rangeStart() const = 0;
    virtual QDateTime rangeEnd() const = 0;

    // Renaming in place. A click on a selected occurrence's title opens the
    // field once the double-click interval has passed, so that a double click
    // opens the occurrence instead; a press, a double click or a scroll drops
    // a start not yet made.
    void scheduleRenaming(qsizetype item, const QPointF& point);
    void cancelScheduledRenaming();
    // Opens the field over the item's title at once, if the owner lets it
    // change; true when it opened.
    bool beginRenaming(qsizetype item, const QPointF& point);
    // An open field hands its text on, as when it loses focus.
    void finishRenaming();
    // Where the field goes: the title of the item's piece under the point, or
    // of its first piece in view; empty when none is drawn.
    virtual QRectF titleFrameOfItem(qsizetype item, const QPointF& point) const = 0;
    // Whether the owner lets the occurrence change.
    virtual bool ownerAllowsChangeOf(const Item& item) = 0;
    // Offers the owner a new title; true when it took it.
    virtual bool ownerTakesTitle(const Item& item, const QString& title) = 0;

private:
    void loadAddition(const QKRecordList& records, bool tasks);
    void loadModification(const QKRecordList& records, bool tasks);
    void loadDeletion(const QKRecordList& records, bool tasks);
    void startScheduledRenaming();
    void endRenaming(const QString& text, bool commit);

    // The occurrence a field is for, or about to be for.
    struct Renaming {
        QKCalendarActivityRef record;
        bool isTask = false;
        QDateTime start;
        QPointF point;
    };

    std::shared_ptr<icu::Calendar> _calendar;
    QDateTime _selectedDate;
    QStringList _draggedTypes;
    QList<Item> _items;
    QTimeZone _zone = QTimeZone::systemTimeZone();
    QList<QPair<QString, QDateTime>> _reloadSelection;
    QTimer* _renamingTimer = nullptr;
    Renaming _scheduledRenaming;
    Renaming _renaming;
    QPointer<QKCalendarGridTitleEditor> _titleEditor;
    QSet<int> _businessDays { 2, 3, 4, 5, 6 };
    int _showSymbolsMask = 15;
    QColor _gridColor = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);
    QFont _eventCellFont;
    bool _drawsLocationsOfEvents = false;
    bool _drawsTasksOnlyOnDueDates = false;
};

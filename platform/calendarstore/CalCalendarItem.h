// What events and tasks of the calendar store have in common: identifier,
// title, notes and address.
#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <memory>

namespace platform {

class CalCalendar;

class CalCalendarItem {
public:
    virtual ~CalCalendarItem() = default;

    // Unique within the store; a new item gets a fresh one.
    const QString& uid() const { return _uid; }

    const QString& title() const { return _title; }
    void setTitle(const QString& title) { _title = title; }
    const QString& notes() const { return _notes; }
    void setNotes(const QString& notes) { _notes = notes; }
    const QUrl& url() const { return _url; }
    void setUrl(const QUrl& url) { _url = url; }
    // The earliest alarm of the item (of the occurrence, for a recurring
    // event); invalid without alarm.
    const QDateTime& nextAlarmDate() const { return _nextAlarmDate; }
    void setNextAlarmDate(const QDateTime& date) { _nextAlarmDate = date; }
    // The calendar the item belongs to; null for an item of no calendar.
    const std::shared_ptr<CalCalendar>& calendar() const { return _calendar; }
    void setCalendar(const std::shared_ptr<CalCalendar>& calendar) { _calendar = calendar; }

protected:
    CalCalendarItem();
    explicit CalCalendarItem(QString uid);
    CalCalendarItem(const CalCalendarItem&) = default;
    CalCalendarItem& operator=(const CalCalendarItem&) = default;

private:
    QString _uid;
    QString _title;
    QString _notes;
    QUrl _url;
    QDateTime _nextAlarmDate;
    std::shared_ptr<CalCalendar> _calendar;
};

} // namespace platform

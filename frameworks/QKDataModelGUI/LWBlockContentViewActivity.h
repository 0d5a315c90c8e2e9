// The activity block, first in the activity window's stack: an event's
// location, all-day flag, start and end (wall clocks of the event's zone),
// status, priority and calendar. It also keeps the window's editing state:
// the sub-records being edited (copies of stored ones), those the user
// removed since the last save, the calendar chosen but not yet applied and
// whether the dates were changed.
#pragma once

#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarBlock.h"

#include <QDateTime>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFormLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

class LWBlockContentViewActivity : public LWBlockContentViewCalendarBlock {
    Q_OBJECT
public:
    explicit LWBlockContentViewActivity(QObject* parent = nullptr);

    void setRepresentedObject(const QKRecordRef& record) override;
    void loadRecordIntoView() override;
    bool hasContent() const override { return true; }
    // Shows the record's values again (after a change made elsewhere).
    void setupControls() { loadRecordIntoView(); }

    // The calendars the user may choose (the library's writable ones).
    void setCalendarChoices(const QKRecordList& calendars) { _calendarChoices = calendars; }
    // The calendar chosen in the pop-up when it is not the record's; null otherwise.
    QKRecordRef changedCalendarIfAny() const;
    bool userDidChangeDate() const { return _userDidChangeDate; }

    // The sub-records shown (stored ones as copies the save writes back).
    QKRecordList alarms() const { return _alarms; }
    QKRecordList attendees() const { return _attendees; }
    QKRecordList attachments() const { return _attachments; }
    // Adds a new alarm, attendee or attachment to the record.
    void addSubRecord(const QKRecordRef& record);
    // A stored sub-record goes to the trash list, a new one is dropped at once.
    void removeSubRecord(const QKRecordRef& record);
    // The removed stored sub-records, each once, until the save drains them.
    QKRecordList attributesToTrash() const { return _trash; }
    void drainAttributesToTrash() { _trash.clear(); }

    QLineEdit* locationField() const { return _location; }
    QCheckBox* allDayBox() const { return _allDay; }
    QDateTimeEdit* startField() const { return _start; }
    QDateTimeEdit* endField() const { return _end; }
    QComboBox* statusPopUp() const { return _status; }
    QSpinBox* priorityField() const { return _priority; }
    QComboBox* calendarPopUp() const { return _calendar; }
    QWidget* initialKeyView() override;

protected:
    void loadView(QWidget* view) override;
    void updateDependentControls() override;
    // The rows between the all-day flag and the status.
    virtual void addDateRows(QFormLayout* form, QWidget* view);
    virtual void loadDates();
    // The moment of a wall clock in the zone (or floating time) of the start.
    QDateTime atWallClock(const QDate& date, const QTime& time) const;
    // The start's zone, for the label under the dates; empty for floating times.
    QString zoneName() const;
    static QDateTime wallClock(const QDateTime& date);
    QDateTime zoned(const QDateTimeEdit* editor) const;
    void dateEdited() { _userDidChangeDate = true; }
    void startEdited();
    void reloadDates();
    // A new attendee list, alarm list or attachment list of the record.
    void loadSubRecords();

    QLineEdit* _location = nullptr;
    QCheckBox* _allDay = nullptr;
    QDateTimeEdit* _start = nullptr;
    QDateTimeEdit* _end = nullptr;
    QLabel* _zone = nullptr;
    QComboBox* _status = nullptr;
    QSpinBox* _priority = nullptr;
    QComboBox* _calendar = nullptr;

private:
    void loadCalendars();
    void endEdited();
    void allDayToggled(bool allDay);
    void calendarChosen();
    void postControlChanged();

    QKRecordList _calendarChoices;
    QKRecordList _alarms;
    QKRecordList _attendees;
    QKRecordList _attachments;
    QKRecordList _trash;
    QString _loadedRecordId;
    bool _userDidChangeDate = false;
};

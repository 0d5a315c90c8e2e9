// The alarms block: one row per alarm with its kind (message, sound, e-mail,
// open file), how long before or after the start (an event's: or its end) it
// fires and what it plays, mails or opens. A removed stored alarm goes to
// the activity block's trash.
#pragma once

#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarBlock.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;

class LWBlockContentViewCalendarAlarms : public LWBlockContentViewCalendarBlock {
    Q_OBJECT
public:
    enum Kind { Message = 0, Sound = 1, Email = 2, OpenFile = 3 };
    enum Unit { Minutes = 0, Hours = 1, Days = 2 };
    // The trigger pop-up; the end's choices are an event's only.
    enum When { Before = 0, After = 1, OnDate = 2, BeforeEnd = 3, AfterEnd = 4 };

    explicit LWBlockContentViewCalendarAlarms(QObject* parent = nullptr);

    void loadRecordIntoView() override;
    bool hasContent() const override;

    // A new message alarm 15 minutes before the start.
    void addAlarm();
    void removeAlarmAtRow(int row);
    // Replaces the alarm of the row by one of the kind, with the same trigger.
    void setKindAtRow(int row, int kind);
    // Minutes, hours or days; before (negative) or after the start, or an event's end.
    void setTriggerAtRow(int row, int amount, int unit, bool before, bool fromEnd = false);
    // A fixed moment instead.
    void setTriggerDateAtRow(int row, const QDateTime& date);
    // The sound, the addresses (comma-separated) or the file.
    void setDetailAtRow(int row, const QString& detail);
    int rowCount() const;
    QPushButton* addButton() const { return _add; }

    static int kindOfAlarm(const QKRecord& alarm);
    static QKRecordRef newAlarmOfKind(int kind);

protected:
    void loadView(QWidget* view) override;

private:
    struct Row {
        QComboBox* kind;
        QSpinBox* amount;
        QComboBox* unit;
        QComboBox* when;
        QDateTimeEdit* date;
        QLineEdit* detail;
    };
    void rebuildRows();
    void applyTrigger(int row);
    void showTriggerControls(const Row& row);
    QKRecordRef alarmAtRow(int row) const;

    QPushButton* _add = nullptr;
    QList<Row> _rows;
};

// The recurrence block: none, daily, weekly on chosen weekdays, monthly on a
// day of the month or on the nth weekday, yearly in chosen months; every n
// periods; ending never, after a number of times or on a date. Each change
// writes the rule to the record.
#pragma once

#include "frameworks/QKDataModel/QKCalendarRecurrenceRule.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarBlock.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QSpinBox;

class LWBlockContentViewCalendarRecurrence : public LWBlockContentViewCalendarBlock {
    Q_OBJECT
public:
    // The frequency pop-up: none, then the rule's frequencies one higher.
    enum Repeat { None = 0, Daily = 1, Weekly = 2, Monthly = 3, Yearly = 4 };

    explicit LWBlockContentViewCalendarRecurrence(QObject* parent = nullptr);

    void loadRecordIntoView() override;
    bool hasContent() const override;

    // The rule the controls describe (invalid for none), for a series starting then.
    QKCalendarRecurrenceRule ruleFromControls() const;

    QComboBox* repeatPopUp() const { return _repeat; }
    QSpinBox* intervalField() const { return _interval; }
    // Weekdays 1 (Sunday) to 7 (Saturday).
    QCheckBox* weekdayBox(int day) const { return _weekdays.value(day - 1); }
    QRadioButton* monthDayButton() const { return _byMonthDay; }
    QSpinBox* monthDayField() const { return _monthDay; }
    QRadioButton* nthWeekdayButton() const { return _byNthWeekday; }
    // First to fifth, then last.
    QComboBox* ordinalPopUp() const { return _ordinal; }
    // Sunday to Saturday.
    QComboBox* weekdayPopUp() const { return _weekday; }
    QCheckBox* monthBox(int month) const { return _months.value(month - 1); }
    // Never, after, on date.
    QComboBox* endPopUp() const { return _end; }
    QSpinBox* countField() const { return _count; }
    QDateEdit* untilField() const { return _until; }

protected:
    void loadView(QWidget* view) override;
    void updateDependentControls() override;

private:
    void controlsChanged();
    void repeatChosen();
    void loadRule(const QKCalendarRecurrenceRule& rule);
    QDateTime seriesStart() const;

    QComboBox* _repeat = nullptr;
    QSpinBox* _interval = nullptr;
    QLabel* _unit = nullptr;
    QWidget* _weeklyRow = nullptr;
    QList<QCheckBox*> _weekdays;
    QWidget* _monthlyRows = nullptr;
    QRadioButton* _byMonthDay = nullptr;
    QSpinBox* _monthDay = nullptr;
    QRadioButton* _byNthWeekday = nullptr;
    QComboBox* _ordinal = nullptr;
    QComboBox* _weekday = nullptr;
    QWidget* _yearlyRows = nullptr;
    QList<QCheckBox*> _months;
    QWidget* _intervalRow = nullptr;
    QWidget* _endRow = nullptr;
    QComboBox* _end = nullptr;
    QSpinBox* _count = nullptr;
    QDateEdit* _until = nullptr;
};

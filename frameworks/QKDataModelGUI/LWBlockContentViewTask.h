// The activity block of a task: its start, its due date (a day or a moment),
// its completion, status, priority and calendar.
#pragma once

#include "frameworks/QKDataModelGUI/LWBlockContentViewActivity.h"

class LWBlockContentViewTask : public LWBlockContentViewActivity {
    Q_OBJECT
public:
    explicit LWBlockContentViewTask(QObject* parent = nullptr);

    // The task is shown as one of a series.
    bool displaysRecurringStatusSymbol() const { return _displaysRecurringStatusSymbol; }
    void setDisplaysRecurringStatusSymbol(bool displays);

    QCheckBox* dueBox() const { return _hasDue; }
    QDateTimeEdit* dueField() const { return _end; }
    QCheckBox* dueTimeBox() const { return _dueTimed; }
    QCheckBox* completedBox() const { return _completed; }
    QDateTimeEdit* completionField() const { return _completion; }

protected:
    void addDateRows(QFormLayout* form, QWidget* view) override;
    void loadDates() override;
    void updateDependentControls() override;

private:
    void dueEdited();
    void completionEdited();

    QCheckBox* _hasDue = nullptr;
    QCheckBox* _dueTimed = nullptr;
    QCheckBox* _completed = nullptr;
    QDateTimeEdit* _completion = nullptr;
    QLabel* _recurringSymbol = nullptr;
    bool _displaysRecurringStatusSymbol = false;
};

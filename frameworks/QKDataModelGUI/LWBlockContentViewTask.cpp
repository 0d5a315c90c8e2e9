// The activity block of a task.
#include "frameworks/QKDataModelGUI/LWBlockContentViewTask.h"

#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// Adds the start, due and completion rows to an activity block and keeps them in step with the
// task. addDateRows builds and connects the controls, loadDates fills them from the record, and a
// change goes to startEdited, dueEdited or completionEdited. The last two leave if edits are not
// accepted or nothing differs from the record; otherwise they store the value, refresh the
// controls and report the property. The status number below marks a task as completed and is also
// its index in the status box.
const int lwTaskCompletedStatus = 3;

} // namespace

LWBlockContentViewTask::LWBlockContentViewTask(QObject* parent)
    : LWBlockContentViewActivity(parent)
{
}

void LWBlockContentViewTask::setDisplaysRecurringStatusSymbol(bool displays)
{
    _displaysRecurringStatusSymbol = displays;
    // Before addDateRows has run there is no symbol; the stored flag is then applied when the
    // label is made.
    if (_recurringSymbol)
        _recurringSymbol->setVisible(displays);
}

void LWBlockContentViewTask::addDateRows(QFormLayout* form, QWidget* view)
{
    _start = new QDateTimeEdit(view);
    _start->setObjectName(QStringLiteral("start"));
    _start->setCalendarPopup(true);
    _start->setDisplayFormat(QStringLiteral("ddd d MMM yyyy  HH:mm"));
    form->addRow(blockString(QStringLiteral("start")), _start);

    auto* dueRow = new QHBoxLayout();
    _hasDue = new QCheckBox(view);
    _hasDue->setObjectName(QStringLiteral("hasDue"));
    _end = new QDateTimeEdit(view);
    _end->setObjectName(QStringLiteral("due"));
    _end->setCalendarPopup(true);
    _dueTimed = new QCheckBox(blockString(QStringLiteral("at")), view);
    _dueTimed->setObjectName(QStringLiteral("dueTimed"));
    dueRow->addWidget(_hasDue);
    dueRow->addWidget(_end, 1);
    dueRow->addWidget(_dueTimed);
    form->addRow(blockString(QStringLiteral("due")), dueRow);

    auto* doneRow = new QHBoxLayout();
    _completed = new QCheckBox(view);
    _completed->setObjectName(QStringLiteral("completed"));
    _completion = new QDateTimeEdit(view);
    _completion->setObjectName(QStringLiteral("completion"));
    _completion->setCalendarPopup(true);
    _completion->setDisplayFormat(QStringLiteral("ddd d MMM yyyy  HH:mm"));
    doneRow->addWidget(_completed);
    doneRow->addWidget(_completion, 1);
    form->addRow(blockString(QStringLiteral("completed")), doneRow);

    _recurringSymbol = new QLabel(QStringLiteral("\u21BB"), view);
    _recurringSymbol->setObjectName(QStringLiteral("recurringSymbol"));
    _recurringSymbol->setToolTip(blockString(QStringLiteral("repeating")));
    _recurringSymbol->setVisible(_displaysRecurringStatusSymbol);
    form->addRow(QString(), _recurringSymbol);

    // toggled and dateTimeChanged are also sent when code sets a control, so filling the form
    // calls these handlers too; that is why dueEdited and completionEdited first ask acceptsEdits.
    connect(_start, &QDateTimeEdit::dateTimeChanged, this, [this] { startEdited(); });
    connect(_hasDue, &QCheckBox::toggled, this, [this] { dueEdited(); });
    connect(_dueTimed, &QCheckBox::toggled, this, [this] { dueEdited(); });
    connect(_end, &QDateTimeEdit::dateTimeChanged, this, [this] { dueEdited(); });
    connect(_completed, &QCheckBox::toggled, this, [this] { completionEdited(); });
    connect(_completion, &QDateTimeEdit::dateTimeChanged, this, [this] { completionEdited(); });
}

void LWBlockContentViewTask::loadDates()
{
    const auto task = qkRecordCast<QKDMCalendarTask>(representedObject());
    if (!task)
        return;
    // A task without a start shows the present moment, and one without a due date shows the start
    // in the due field. These are only display values: the due box stays unticked and nothing is
    // written here.
    const QDateTime start = task->startDate().isValid() ? task->startDate() : QDateTime::currentDateTime();
    _start->setDateTime(wallClock(start));
    const QDateTime due = task->dueDate();
    // A due date counts as timed only if it exists and is not marked as a whole day; this sets
    // both the time box and whether the field shows hours.
    const bool timed = due.isValid() && !task->dueDateIsDateOnly();
    _hasDue->setChecked(due.isValid());
    _dueTimed->setChecked(timed);
    _end->setDisplayFormat(
        timed ? QStringLiteral("ddd d MMM yyyy  HH:mm") : QStringLiteral("ddd d MMM yyyy"));
    _end->setDateTime(wallClock(due.isValid() ? due : start));
    const QDateTime done = task->completionDate();
    _completed->setChecked(done.isValid());
    _completion->setDateTime(wallClock(done.isValid() ? done : QDateTime::currentDateTime()));
    updateDependentControls();
}

void LWBlockContentViewTask::updateDependentControls()
{
    LWBlockContentViewActivity::updateDependentControls();
    // _hasDue stands for all the controls made in addDateRows; until they exist there is nothing
    // more to update.
    if (!_hasDue)
        return;
    const bool on = isEditable() && isEnabled();
    _end->setEnabled(on && _hasDue->isChecked());
    _dueTimed->setEnabled(on && _hasDue->isChecked());
    _completion->setEnabled(on && _completed->isChecked());
}

void LWBlockContentViewTask::dueEdited()
{
    if (!acceptsEdits())
        return;
    const auto task = qkRecordCast<QKDMCalendarTask>(representedObject());
    QDateTime due;
    bool dateOnly = false;
    // With the box unticked, due stays invalid and dateOnly false, which is how the due date is
    // cleared below.
    if (_hasDue->isChecked()) {
        dateOnly = !_dueTimed->isChecked();
        // A due day is kept as its midnight; a newly timed one starts at noon.
        QTime time = _end->time();
        // Ticking the time box on a whole-day task turns its stored 00:00 into 12:00. A task that
        // was already timed keeps 00:00 if the user sets it, since neither condition holds.
        if (dateOnly)
            time = QTime(0, 0);
        else if (task->dueDateIsDateOnly() || !task->dueDate().isValid())
            time = time == QTime(0, 0) ? QTime(12, 0) : time;
        due = atWallClock(_end->date(), time);
    }
    // Both the moment and the day flag are compared, because a timed due date at midnight and a
    // whole day can share the same moment.
    if (due == task->dueDate() && dateOnly == task->dueDateIsDateOnly())
        return;
    task->setDueDate(due);
    task->setDueDateIsDateOnly(due.isValid() && dateOnly);
    dateEdited();
    reloadDates();
    recordChanged(QKCalendarDueDateProperty);
}

void LWBlockContentViewTask::completionEdited()
{
    if (!acceptsEdits())
        return;
    const QKCalendarActivityRef task = activity();
    const bool wasDone = task->completionDate().isValid();
    QDateTime done;
    // Ticking the box takes the present moment, whatever the field shows; the field counts only
    // once the task has a completion date.
    if (_completed->isChecked())
        done = wasDone ? atWallClock(_completion->date(), _completion->time()) : QDateTime::currentDateTime();
    if (done == task->completionDate())
        return;
    // Ticking a task with status 1 sets 3, and unticking it gives 0, not the earlier 1. Moving the
    // date of a completed task leaves the status alone, as does unticking one whose status is no
    // longer 3.
    task->setCompletionDate(done);
    // The status follows the box.
    if (done.isValid() && !wasDone)
        task->setStatus(lwTaskCompletedStatus);
    else if (!done.isValid() && task->status() == lwTaskCompletedStatus)
        task->setStatus(0);
    // _loading is raised while code sets the controls, since their signals lead back into the edit
    // handlers, and lowered before the change is reported.
    _loading = true;
    loadDates();
    _status->setCurrentIndex(task->status());
    _loading = false;
    recordChanged(QKCalendarCompletionDateProperty);
}

// The alarms block.
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarAlarms.h"

#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKCalendarAudioAlarm.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"
#include "frameworks/QKDataModel/QKCalendarExecuteAlarm.h"
#include "frameworks/QKDataModel/QKCalendarMailAlarm.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewActivity.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// Shows the activity's alarms as rows of controls and writes what is changed there back to the
// alarm records. rebuildRows makes the rows from the activity block's list, and a row's handlers
// carry its index, with which alarmAtRow finds the record again. Trigger and detail edits change
// that record in place and end in recordChanged. Adding, removing or changing the kind alters the
// activity block's sub-records and ends in rebuildRows, because the captured indexes fit only the
// list they were built from. _loading is raised while code, not the user, fills the controls.
const qint64 lwAlarmUnitSeconds[] = { 60, 3600, 86400 };

// Null for a null record or one of another class, so a caller must test the result unless it knows
// the class.
QKCalendarAlarm* lwAlarm(const QKRecordRef& record)
{
    return dynamic_cast<QKCalendarAlarm*>(record.get());
}

bool lwAlarmIsRelatedToEnd(const QKCalendarAlarm& alarm)
{
    return alarm.valueForProperty(QKCalendarAlarmRelatedToEndProperty).toBool();
}

// Reads the one text a kind keeps; lwSetAlarmDetail is its counterpart, and the two must agree on
// the format. Recipients are joined with commas here and split at commas there.
QString lwAlarmDetail(const QKCalendarAlarm& alarm, int kind)
{
    switch (kind) {
    case LWBlockContentViewCalendarAlarms::Sound:
        return alarm.soundName();
    case LWBlockContentViewCalendarAlarms::Email:
        return alarm.recipients().join(QStringLiteral(", "));
    case LWBlockContentViewCalendarAlarms::OpenFile:
        // A local file is shown as a plain path, any other location as its whole URL.
        return alarm.file().isLocalFile() ? alarm.file().toLocalFile() : alarm.file().toString();
    default:
        return alarm.alarmDescription();
    }
}

// Stores the trimmed text in the one property that belongs to the kind. The caller passes the kind
// that matches the record's class.
void lwSetAlarmDetail(QKCalendarAlarm& alarm, int kind, const QString& detail)
{
    const QString text = detail.trimmed();
    switch (kind) {
    case LWBlockContentViewCalendarAlarms::Sound:
        alarm.setSoundName(text);
        break;
    case LWBlockContentViewCalendarAlarms::Email: {
        QStringList addresses;
        for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // Blank pieces are dropped, so "a, , b" gives the two recipients a and b, and a
            // trailing comma while typing adds none.
            if (!part.trimmed().isEmpty())
                addresses.append(part.trimmed());
        }
        alarm.setRecipients(addresses);
        break;
    }
    case LWBlockContentViewCalendarAlarms::OpenFile:
        // Empty text clears the file. fromUserInput turns an absolute path into a file URL, which
        // lwAlarmDetail shows as a path again.
        alarm.setFile(text.isEmpty() ? QUrl() : QUrl::fromUserInput(text));
        break;
    default:
        alarm.setAlarmDescription(text);
        break;
    }
}

} // namespace

LWBlockContentViewCalendarAlarms::LWBlockContentViewCalendarAlarms(QObject* parent)
    : LWBlockContentViewCalendarBlock(parent)
{
}

// Takes the position of the class name in classNames() as the Kind, so that list has to keep the
// order of the enum. A class that is not listed gives -1, which is raised to 0, Message.
int LWBlockContentViewCalendarAlarms::kindOfAlarm(const QKRecord& alarm)
{
    return std::max(0, int(QKCalendarAlarm::classNames().indexOf(alarm.className())));
}

// Any value outside the named kinds yields a display alarm, the class behind Message.
QKRecordRef LWBlockContentViewCalendarAlarms::newAlarmOfKind(int kind)
{
    switch (kind) {
    case Sound:
        return std::make_shared<QKCalendarAudioAlarm>();
    case Email:
        return std::make_shared<QKCalendarMailAlarm>();
    case OpenFile:
        return std::make_shared<QKCalendarExecuteAlarm>();
    default:
        return std::make_shared<QKCalendarDisplayAlarm>();
    }
}

void LWBlockContentViewCalendarAlarms::loadView(QWidget* view)
{
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    addRowsHolder(view, layout);
    _add = new QPushButton(blockString(QStringLiteral("Add Alarm")), view);
    _add->setObjectName(QStringLiteral("addAlarm"));
    layout->addWidget(_add, 0, Qt::AlignLeft);
    connect(_add, &QPushButton::clicked, this, &LWBlockContentViewCalendarAlarms::addAlarm);
}

void LWBlockContentViewCalendarAlarms::loadRecordIntoView()
{
    // The view comes first: rebuildRows fills the rows holder that loadView sets up.
    view();
    rebuildRows();
}

bool LWBlockContentViewCalendarAlarms::hasContent() const
{
    return activityBlock() && !activityBlock()->alarms().isEmpty();
}

int LWBlockContentViewCalendarAlarms::rowCount() const
{
    return int(_rows.size());
}

// Reads the activity block's current list on each call, not a copy kept with the rows. Null
// without an activity block or for a row out of range, which the editing methods take as a reason
// to do nothing.
QKRecordRef LWBlockContentViewCalendarAlarms::alarmAtRow(int row) const
{
    const LWBlockContentViewActivity* owner = activityBlock();
    const QKRecordList alarms = owner ? owner->alarms() : QKRecordList();
    return row >= 0 && row < alarms.size() ? alarms.at(row) : nullptr;
}

// Throws away the rows and builds them anew from the records. Each alarm takes three widgets below
// one another: kind with remove button, timing, and detail.
void LWBlockContentViewCalendarAlarms::rebuildRows()
{
    _loading = true;
    clearRows(_rowsLayout);
    _rows.clear();
    const LWBlockContentViewActivity* owner = activityBlock();
    const QKRecordList alarms = owner ? owner->alarms() : QKRecordList();
    for (int index = 0; index < alarms.size(); ++index) {
        const QKCalendarAlarm* alarm = lwAlarm(alarms.at(index));
        if (!alarm)
            continue;
        auto* line = new QWidget(_rowsHolder);
        auto* top = new QHBoxLayout(line);
        top->setContentsMargins(0, 0, 0, 0);
        Row row {};
        row.kind = new QComboBox(line);
        // The entries stand in the order of Kind, since the index of the pop-up is used as the
        // kind.
        for (const char* name : { "Message", "Sound", "Email", "Open file" })
            row.kind->addItem(blockString(QString::fromLatin1(name)));
        row.kind->setCurrentIndex(kindOfAlarm(*alarm));
        row.amount = new QSpinBox(line);
        // The amount is a magnitude without sign; before or after is told by the third control
        // alone.
        row.amount->setRange(0, 999);
        row.unit = new QComboBox(line);
        // The order is that of Unit, which also indexes lwAlarmUnitSeconds.
        for (const char* name : { "minutes", "hours", "days" })
            row.unit->addItem(blockString(QString::fromLatin1(name)));
        row.when = new QComboBox(line);
        row.when->addItem(blockString(QStringLiteral("before")));
        row.when->addItem(blockString(QStringLiteral("after")));
        row.when->addItem(blockString(QStringLiteral("on date")));
        // A task's pop-up ends after "on date", so the indexes BeforeEnd and AfterEnd exist for
        // events only.
        const bool event = !isTask();
        if (event) {
            row.when->addItem(blockString(QStringLiteral("before the end")));
            row.when->addItem(blockString(QStringLiteral("after the end")));
        }
        row.date = new QDateTimeEdit(line);
        row.date->setCalendarPopup(true);
        row.date->setDisplayFormat(QStringLiteral("d MMM yyyy  HH:mm"));
        const QDateTime fixed = alarm->triggerDate();
        const QKCalendarActivityRef owner = activity();
        // The date field needs a value even when it is hidden: the fixed trigger if there is one,
        // else the activity's start, else now. Switching to "on date" then begins at a sensible
        // moment.
        const QDateTime shown = fixed.isValid()     ? fixed
            : owner && owner->startDate().isValid() ? owner->startDate()
                                                    : QDateTime::currentDateTime();
        // Keeps the calendar date and clock time but drops the zone, so 09:00 in the activity's
        // zone is shown as 09:00. applyTrigger puts the zone back.
        row.date->setDateTime(QDateTime(shown.date(), shown.time()));
        const qint64 seconds = alarm->triggerDuration();
        int unit = Minutes;
        // Looks for the largest unit that divides the offset evenly, days before hours. -7200 is
        // no multiple of 86400 but is one of 3600, so it shows as 2 hours; 5400 fits neither and
        // shows as 90 minutes. Zero would divide by everything and is left at minutes.
        for (int candidate = Days; candidate > Minutes; --candidate) {
            if (seconds != 0 && std::llabs(seconds) % lwAlarmUnitSeconds[candidate] == 0) {
                unit = candidate;
                break;
            }
        }
        row.amount->setValue(int(std::llabs(seconds) / lwAlarmUnitSeconds[unit]));
        row.unit->setCurrentIndex(unit);
        // A task's alarm follows its start or due date, never an end of its own.
        const bool fromEnd = event && !fixed.isValid() && lwAlarmIsRelatedToEnd(*alarm);
        // A fixed date wins over any offset. The sign picks the side, and an offset of zero counts
        // as before.
        row.when->setCurrentIndex(fixed.isValid() ? OnDate
                : fromEnd                         ? (seconds > 0 ? AfterEnd : BeforeEnd)
                : seconds > 0                     ? After
                                                  : Before);
        QPushButton* remove = newRemoveButton(line);
        top->addWidget(row.kind, 1);
        top->addWidget(remove);
        auto* timing = new QWidget(_rowsHolder);
        auto* middle = new QHBoxLayout(timing);
        middle->setContentsMargins(0, 0, 0, 0);
        // These controls were created as children of the first line; they move to the timing line,
        // which did not exist yet.
        row.amount->setParent(timing);
        row.unit->setParent(timing);
        row.when->setParent(timing);
        middle->addWidget(row.amount);
        middle->addWidget(row.unit, 1);
        middle->addWidget(row.when, 1);
        row.date->setParent(timing);
        middle->addWidget(row.date, 2);
        row.detail = new QLineEdit(_rowsHolder);
        row.detail->setText(lwAlarmDetail(*alarm, row.kind->currentIndex()));
        row.detail->setPlaceholderText(
            blockString(QStringList { "Message", "Sound name", "E-mail addresses", "File to open" }.at(
                row.kind->currentIndex())));
        _rowsLayout->addWidget(line);
        _rowsLayout->addWidget(timing);
        _rowsLayout->addWidget(row.detail);
        // Qt does not show a widget by itself when it is added to a parent that is already
        // visible.
        for (QWidget* part : { line, timing, static_cast<QWidget*>(row.detail) })
            part->show();
        showTriggerControls(row);
        _rows.append(row);
        // The handlers are connected after the controls have their values, so the initial filling
        // does not reach them. The index is captured by value and holds until the next rebuild.
        connect(row.kind, &QComboBox::currentIndexChanged, this,
            [this, index](int kind) { setKindAtRow(index, kind); });
        const auto trigger = [this, index] { applyTrigger(index); };
        connect(row.amount, &QSpinBox::valueChanged, this, trigger);
        connect(row.unit, &QComboBox::currentIndexChanged, this, trigger);
        connect(row.when, &QComboBox::currentIndexChanged, this, trigger);
        connect(row.date, &QDateTimeEdit::dateTimeChanged, this, trigger);
        // textEdited reports only the user's typing, so the setText in setDetailAtRow does not
        // come back here.
        connect(row.detail, &QLineEdit::textEdited, this,
            [this, index](const QString& text) { setDetailAtRow(index, text); });
        connect(remove, &QPushButton::clicked, this, [this, index] { removeAlarmAtRow(index); });
    }
    // The new controls have to take on the block's present editable state.
    setEditable(isEditable());
    _loading = false;
    relayoutStack();
}

void LWBlockContentViewCalendarAlarms::addAlarm()
{
    LWBlockContentViewActivity* owner = activityBlock();
    if (!acceptsEdits() || !owner)
        return;
    QKRecordRef alarm = newAlarmOfKind(Message);
    // -900 seconds: the negative sign means before the start, and rebuildRows shows it as 15
    // minutes before.
    lwAlarm(alarm)->setTriggerInterval(-15 * 60);
    owner->addSubRecord(alarm);
    rebuildRows();
}

void LWBlockContentViewCalendarAlarms::removeAlarmAtRow(int row)
{
    LWBlockContentViewActivity* owner = activityBlock();
    const QKRecordRef alarm = alarmAtRow(row);
    if (!acceptsEdits() || !owner || !alarm)
        return;
    owner->removeSubRecord(alarm);
    rebuildRows();
}

// Only the trigger is carried over to the new record. The detail is left behind, as a sound name
// means nothing as a recipient or a file.
void LWBlockContentViewCalendarAlarms::setKindAtRow(int row, int kind)
{
    LWBlockContentViewActivity* owner = activityBlock();
    const QKRecordRef old = alarmAtRow(row);
    if (!acceptsEdits() || !owner || !old || kind == kindOfAlarm(*old) || kind < Message || kind > OpenFile)
        return;
    // The kind is the record's class: another kind is another record.
    const QKRecordRef replacement = newAlarmOfKind(kind);
    const QKCalendarAlarm* from = lwAlarm(old);
    QKCalendarAlarm* to = lwAlarm(replacement);
    // An alarm has either a fixed moment or an offset. The end mark goes along with the offset, or
    // an alarm before the end would turn into one before the start.
    if (from->triggerDate().isValid()) {
        to->setTriggerDate(from->triggerDate());
    } else {
        to->setTriggerInterval(from->triggerDuration());
        to->setValue(
            from->valueForProperty(QKCalendarAlarmRelatedToEndProperty), QKCalendarAlarmRelatedToEndProperty);
    }
    owner->removeSubRecord(old);
    owner->addSubRecord(replacement);
    rebuildRows();
}

// Sets the controls and lets applyTrigger compute the offset from them, so both ways of editing
// share one path. An amount outside 0 to 999 is limited by the spin box. An end-relative trigger
// is refused for a task, whose pop-up has no such entry.
void LWBlockContentViewCalendarAlarms::setTriggerAtRow(
    int row, int amount, int unit, bool before, bool fromEnd)
{
    if (row < 0 || row >= _rows.size() || (fromEnd && isTask()))
        return;
    _loading = true;
    _rows[row].amount->setValue(amount);
    _rows[row].unit->setCurrentIndex(std::clamp(unit, int(Minutes), int(Days)));
    _rows[row].when->setCurrentIndex(fromEnd ? (before ? BeforeEnd : AfterEnd) : before ? Before : After);
    // Lowered before applyTrigger, which reads all three controls together once they agree.
    _loading = false;
    applyTrigger(row);
}

void LWBlockContentViewCalendarAlarms::setTriggerDateAtRow(int row, const QDateTime& date)
{
    if (row < 0 || row >= _rows.size())
        return;
    _loading = true;
    _rows[row].when->setCurrentIndex(OnDate);
    // Only the date and clock time of the argument count; its zone is dropped and applyTrigger
    // uses that of the activity's start.
    _rows[row].date->setDateTime(QDateTime(date.date(), date.time()));
    _loading = false;
    applyTrigger(row);
}

void LWBlockContentViewCalendarAlarms::showTriggerControls(const Row& row)
{
    const bool fixed = row.when->currentIndex() == OnDate;
    row.amount->setVisible(!fixed);
    row.unit->setVisible(!fixed);
    row.date->setVisible(fixed);
}

// Turns the controls of a row into the record's trigger. Nothing is written or reported when the
// record already holds the same trigger.
void LWBlockContentViewCalendarAlarms::applyTrigger(int row)
{
    const QKRecordRef alarm = alarmAtRow(row);
    if (!acceptsEdits() || !alarm || row >= _rows.size())
        return;
    const Row& controls = _rows.at(row);
    showTriggerControls(controls);
    QKCalendarAlarm* target = lwAlarm(alarm);
    if (controls.when->currentIndex() == OnDate) {
        // The moment in the zone of the activity's start.
        const QKCalendarActivityRef owner = activity();
        const QDateTime start = owner ? owner->startDate() : QDateTime();
        // Without a start that has a named time zone, the typed moment is taken as local time.
        const QDateTime date = start.isValid() && start.timeSpec() == Qt::TimeZone
            ? QDateTime(controls.date->date(), controls.date->time(), start.timeZone())
            : QDateTime(controls.date->date(), controls.date->time());
        if (target->triggerDate() == date)
            return;
        target->setTriggerDate(date);
        // A fixed moment is relative to nothing, so the end mark goes.
        target->setValue(QVariant(), QKCalendarAlarmRelatedToEndProperty);
    } else {
        const int when = controls.when->currentIndex();
        const bool fromEnd = when == BeforeEnd || when == AfterEnd;
        // 2, hours and BeforeEnd give 2 * 3600 * -1 = -7200. The clamp turns an index of -1, a
        // pop-up without a selection, into minutes.
        const qint64 seconds = qint64(controls.amount->value())
            * lwAlarmUnitSeconds[std::clamp(controls.unit->currentIndex(), 0, 2)]
            * (when == After || when == AfterEnd ? 1 : -1);
        // The mark is compared too, as the same seconds before the start and before the end are
        // different triggers.
        if (target->triggerInterval().isValid() && target->triggerDuration() == seconds
            && lwAlarmIsRelatedToEnd(*target) == fromEnd)
            return;
        target->setTriggerInterval(seconds);
        // Only an end-relative alarm carries the mark.
        target->setValue(fromEnd ? QVariant(true) : QVariant(), QKCalendarAlarmRelatedToEndProperty);
    }
    recordChanged(alarm->className());
}

void LWBlockContentViewCalendarAlarms::setDetailAtRow(int row, const QString& detail)
{
    const QKRecordRef alarm = alarmAtRow(row);
    if (!acceptsEdits() || !alarm)
        return;
    // While the user types, the field already holds this text; setting it again would move the
    // cursor to the end.
    if (row < _rows.size() && _rows.at(row).detail->text() != detail) {
        _loading = true;
        _rows.at(row).detail->setText(detail);
        _loading = false;
    }
    // The field keeps the text as typed, while the record gets the trimmed form.
    lwSetAlarmDetail(*lwAlarm(alarm), kindOfAlarm(*alarm), detail);
    recordChanged(alarm->className());
}

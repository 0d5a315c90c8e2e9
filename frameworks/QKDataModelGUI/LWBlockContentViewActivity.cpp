// The activity block.
#include "frameworks/QKDataModelGUI/LWBlockContentViewActivity.h"

#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"

#include "platform/foundation/NotificationCenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// HH gives a 24-hour clock. loadDates switches both editors between this format and the next,
// which has no time sections and so hides the time of an all-day event.
const QString lwActivityDateTimeFormat = QStringLiteral("ddd d MMM yyyy  HH:mm");
const QString lwActivityDateFormat = QStringLiteral("ddd d MMM yyyy");

// Alarms come in several classes, so the test asks for the list of names, while attendees and
// attachments are each known by one class name.
bool lwActivityIsAlarm(const QKRecord& record)
{
    return QKCalendarAlarm::classNames().contains(record.className());
}

} // namespace

// loadView builds the controls, loadRecordIntoView fills them with _loading raised, and the
// handlers write user changes back to the record once acceptsEdits lets them. Dates take a detour:
// the editors hold bare wall clocks, which wallClock makes from the record's times and atWallClock
// turns back into moments of the event's zone.
LWBlockContentViewActivity::LWBlockContentViewActivity(QObject* parent)
    : LWBlockContentViewCalendarBlock(parent)
{
}

void LWBlockContentViewActivity::loadView(QWidget* view)
{
    auto* form = new QFormLayout(view);
    form->setContentsMargins(0, 0, 0, 0);
    _location = new QLineEdit(view);
    _location->setObjectName(QStringLiteral("location"));
    _location->setPlaceholderText(blockString(QStringLiteral("Location")));
    form->addRow(blockString(QStringLiteral("location")), _location);
    addDateRows(form, view);
    _status = new QComboBox(view);
    _status->setObjectName(QStringLiteral("status"));
    form->addRow(blockString(QStringLiteral("status")), _status);
    _priority = new QSpinBox(view);
    _priority->setObjectName(QStringLiteral("priority"));
    _priority->setRange(0, 9);
    // A spin box shows this text in place of its minimum, so priority 0 reads as "None".
    _priority->setSpecialValueText(blockString(QStringLiteral("None")));
    form->addRow(blockString(QStringLiteral("priority")), _priority);
    _calendar = new QComboBox(view);
    _calendar->setObjectName(QStringLiteral("calendar"));
    form->addRow(blockString(QStringLiteral("calendar")), _calendar);

    connect(_location, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!acceptsEdits())
            return;
        // An emptied field stores an invalid value, not an empty string. textEdited fires for
        // typing only, so the setText of a load does not come back here.
        setRecordValue(text.isEmpty() ? QVariant() : QVariant(text), QKCalendarLocationProperty);
    });
    connect(_status, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The row is the status number, because loadRecordIntoView adds the names in order. The
        // index is -1 while the box is empty, as after clear().
        if (!acceptsEdits() || index < 0 || index == activity()->status())
            return;
        activity()->setStatus(index);
        recordChanged(QKCalendarStatusProperty);
    });
    connect(_priority, &QSpinBox::valueChanged, this, [this](int value) {
        // valueChanged also fires when the program sets the value, so a value the record already
        // has is dropped.
        if (!acceptsEdits() || value == activity()->priority())
            return;
        activity()->setPriority(value);
        recordChanged(QKCalendarPriorityProperty);
    });
    // The row is not passed on: the choice stays in the pop-up until changedCalendarIfAny reads
    // it.
    connect(_calendar, &QComboBox::currentIndexChanged, this, [this] { calendarChosen(); });
}

void LWBlockContentViewActivity::addDateRows(QFormLayout* form, QWidget* view)
{
    _allDay = new QCheckBox(blockString(QStringLiteral("all-day")), view);
    _allDay->setObjectName(QStringLiteral("allDay"));
    form->addRow(QString(), _allDay);
    _start = new QDateTimeEdit(view);
    _start->setObjectName(QStringLiteral("start"));
    _start->setCalendarPopup(true);
    form->addRow(blockString(QStringLiteral("from")), _start);
    _end = new QDateTimeEdit(view);
    _end->setObjectName(QStringLiteral("end"));
    _end->setCalendarPopup(true);
    form->addRow(blockString(QStringLiteral("to")), _end);
    _zone = new QLabel(view);
    _zone->setObjectName(QStringLiteral("zone"));
    form->addRow(QString(), _zone);
    // These signals fire for changes made by the program too. Since each handler refreshes all the
    // date controls, it does so through reloadDates, which raises _loading meanwhile.
    connect(_allDay, &QCheckBox::toggled, this, &LWBlockContentViewActivity::allDayToggled);
    connect(_start, &QDateTimeEdit::dateTimeChanged, this, &LWBlockContentViewActivity::startEdited);
    connect(_end, &QDateTimeEdit::dateTimeChanged, this, &LWBlockContentViewActivity::endEdited);
}

void LWBlockContentViewActivity::setRepresentedObject(const QKRecordRef& record)
{
    // Compared before the base class takes the new record. Setting the same record again keeps the
    // trash list, the date flag and the edited copies, so a refresh loses no unsaved work.
    const bool other = record != representedObject();
    LWBlockContentViewCalendarBlock::setRepresentedObject(record);
    if (!other)
        return;
    _trash.clear();
    _userDidChangeDate = false;
    loadSubRecords();
}

void LWBlockContentViewActivity::loadSubRecords()
{
    // Cleared ahead of the null test, so that a block without a record lists nothing from the one
    // before.
    _alarms.clear();
    _attendees.clear();
    _attachments.clear();
    const QKCalendarActivityRef record = activity();
    if (!record)
        return;
    // Stored sub-records are edited as copies: the save writes them back.
    const auto editable = [](const QKRecordRef& child) { return child->library() ? child->copy() : child; };
    // A child without a library is listed itself, so an edit reaches the very object the activity
    // holds.
    for (const QKRecordRef& alarm : record->alarms())
        _alarms.append(editable(alarm));
    for (const QKRecordRef& attendee : record->attendees())
        _attendees.append(editable(attendee));
    for (const QKRecordRef& attachment : record->attachments())
        _attachments.append(editable(attachment));
}

void LWBlockContentViewActivity::addSubRecord(const QKRecordRef& record)
{
    const QKCalendarActivityRef owner = activity();
    if (!owner || !record)
        return;
    if (lwActivityIsAlarm(*record)) {
        owner->addAlarm(record);
        _alarms.append(record);
    } else if (record->className() == QLatin1String("QKCalendarAttendee")) {
        owner->addAttendee(record);
        _attendees.append(record);
    } else if (record->className() == QLatin1String("QKCalendarAttachment")) {
        // Attachments have no method of their own here and go in as plain children;
        // removeSubRecord takes them out with removeChild.
        owner->addChild(record);
        _attachments.append(record);
    } else {
        // A record of another class is ignored, and no change is reported.
        return;
    }
    recordChanged(record->className());
}

void LWBlockContentViewActivity::removeSubRecord(const QKRecordRef& record)
{
    const QKCalendarActivityRef owner = activity();
    if (!owner || !record)
        return;
    // removeAll gives the number of entries taken out, so the sum is nonzero when one of the three
    // lists held the record: 0 + 1 + 0 counts as listed.
    const bool listed
        = _alarms.removeAll(record) + _attendees.removeAll(record) + _attachments.removeAll(record);
    if (!listed)
        return;
    // A stored record leaves the shown list but stays with its owner; the trash list tells the
    // save to remove it. The contains test keeps it from being queued twice.
    if (record->library()) {
        if (!_trash.contains(record))
            _trash.append(record);
    } else if (lwActivityIsAlarm(*record)) {
        // The cast is unchecked, so it relies on the class test just before it.
        owner->removeAlarm(static_cast<QKCalendarAlarm*>(record.get()));
    } else {
        owner->removeChild(record);
    }
    recordChanged(record->className());
}

QDateTime LWBlockContentViewActivity::atWallClock(const QDate& date, const QTime& time) const
{
    // In the start's own kind of time: its zone, UTC, an offset, or floating.
    const QKCalendarActivityRef record = activity();
    const QDateTime start = record ? record->startDate() : QDateTime();
    // Without a valid start there is no zone to follow, and the time is taken as local.
    if (!start.isValid())
        return QDateTime(date, time);
    switch (start.timeSpec()) {
    case Qt::TimeZone:
        // The digits are read in the event's zone, not the computer's: 09:00 typed for an event in
        // another zone means 09:00 there.
        return QDateTime(date, time, start.timeZone());
    case Qt::UTC:
        return QDateTime(date, time, Qt::UTC);
    case Qt::OffsetFromUTC:
        return QDateTime(date, time, Qt::OffsetFromUTC, start.offsetFromUtc());
    default:
        return QDateTime(date, time);
    }
}

QString LWBlockContentViewActivity::zoneName() const
{
    const QKCalendarActivityRef record = activity();
    const QDateTime start = record ? record->startDate() : QDateTime();
    if (start.isValid() && start.timeSpec() == Qt::TimeZone)
        return QString::fromUtf8(start.timeZone().id());
    // Floating times and plain UTC offsets give an empty name, which makes loadDates hide the
    // label.
    return start.isValid() && start.timeSpec() == Qt::UTC ? QStringLiteral("UTC") : QString();
}

QDateTime LWBlockContentViewActivity::wallClock(const QDateTime& date)
{
    // Keeps the digits and drops the zone without converting. An event at 09:00 in a zone two
    // hours ahead still shows 09:00, not 07:00. zoned is the way back.
    return QDateTime(date.date(), date.time());
}

QDateTime LWBlockContentViewActivity::zoned(const QDateTimeEdit* editor) const
{
    return atWallClock(editor->date(), editor->time());
}

void LWBlockContentViewActivity::loadRecordIntoView()
{
    // Comes before any control is touched, because the control pointers are null until loadView
    // has run.
    view();
    const QKCalendarActivityRef record = activity();
    if (!record)
        return;
    // Raised for the whole fill, since setting a check box, combo box, spin box or date editor
    // emits the same signals as a user's change.
    _loading = true;
    _location->setText(record->valueForProperty(QKCalendarLocationProperty).toString());
    loadDates();
    _status->clear();
    // Tasks and events have different status lists. An empty name still gets a row, as "None", to
    // keep rows and status numbers in step.
    for (const QString& status : qkCalendarStatusNames(isTask()))
        _status->addItem(status.isEmpty() ? blockString(QStringLiteral("None")) : status.toLower());
    _status->setCurrentIndex(record->status());
    _priority->setValue(record->priority());
    loadCalendars();
    _loading = false;
    updateDependentControls();
}

void LWBlockContentViewActivity::loadDates()
{
    const QKCalendarActivityRef record = activity();
    const bool allDay = record->isAllDay();
    _allDay->setChecked(allDay);
    const QString format = allDay ? lwActivityDateFormat : lwActivityDateTimeFormat;
    _start->setDisplayFormat(format);
    _end->setDisplayFormat(format);
    // A missing start shows the present moment and a missing end shows the start. These are for
    // display only; nothing is written to the record.
    const QDateTime start
        = record->startDate().isValid() ? record->startDate() : QDateTime::currentDateTime();
    QDateTime end = record->endDate().isValid() ? record->endDate() : start;
    // An all-day event ends at the next midnight; the editor shows its last day.
    if (allDay && end > start)
        end = end.addDays(-1);
    _start->setDateTime(wallClock(start));
    // An all-day event from the 5th at 00:00 to the 8th at 00:00 shows the 5th and the 7th.
    // endEdited and allDayToggled add the day again before storing.
    _end->setDateTime(wallClock(end));
    _zone->setText(allDay ? QString() : zoneName());
    _zone->setVisible(!allDay && !_zone->text().isEmpty());
}

void LWBlockContentViewActivity::loadCalendars()
{
    const QKCalendarActivityRef record = activity();
    _calendar->clear();
    QKRecordRef own = record->calendar();
    if (!own) {
        // A new activity names its calendar before it has a library.
        for (const QKRecordRef& calendar : std::as_const(_calendarChoices)) {
            if (calendar->uniqueId().compare(record->ownerId(), Qt::CaseInsensitive) == 0)
                own = calendar;
        }
    }
    // A copy, so that adding the record's own calendar for display does not make it one of the
    // user's choices.
    QKRecordList calendars = _calendarChoices;
    // A calendar outside the choices is still shown for an activity that belongs to it.
    if (own && !calendars.contains(own))
        calendars.prepend(own);
    for (const QKRecordRef& calendar : std::as_const(calendars)) {
        const auto dm = qkRecordCast<QKDMCalendar>(calendar);
        // Each calendar gets a row, with an empty title if need be, because the selection below
        // relies on rows and list positions agreeing.
        _calendar->addItem(dm ? dm->title() : QString(), calendar->uniqueId());
    }
    // With no calendar known the first one is preselected, or none when the list is empty.
    _calendar->setCurrentIndex(own ? int(calendars.indexOf(own)) : (calendars.isEmpty() ? -1 : 0));
}

void LWBlockContentViewActivity::updateDependentControls()
{
    // The pop-up is null until loadView has run.
    if (!_calendar || !activity())
        return;
    // A spin-off's calendar is its series'.
    if (activity()->isDetachedOccurrence())
        _calendar->setEnabled(false);
}

QKRecordRef LWBlockContentViewActivity::changedCalendarIfAny() const
{
    if (!_calendar || _calendar->currentIndex() < 0 || !activity())
        return nullptr;
    const QString chosen = _calendar->currentData().toString();
    const QKRecordRef own = activity()->calendar();
    // Ids are compared without regard to case. When the record has no calendar yet, this test is
    // passed over and the one shown counts as changed, even if the user never touched the pop-up.
    if (own && own->uniqueId().compare(chosen, Qt::CaseInsensitive) == 0)
        return nullptr;
    for (const QKRecordRef& calendar : _calendarChoices) {
        if (calendar->uniqueId().compare(chosen, Qt::CaseInsensitive) == 0)
            return calendar;
    }
    return nullptr;
}

void LWBlockContentViewActivity::calendarChosen()
{
    if (!acceptsEdits())
        return;
    // The record is not altered here. Observers are told of the calendar first, then of a control
    // change in general.
    auto& center = platform::NotificationCenter::defaultCenter();
    center.postNotification(LWBlockContentViewCalendarWasUpdatedNotification, this);
    postControlChanged();
}

void LWBlockContentViewActivity::postControlChanged()
{
    platform::NotificationCenter::defaultCenter().postNotification(
        LWBlockContentViewControlChangedNotification, this);
}

void LWBlockContentViewActivity::startEdited()
{
    if (!acceptsEdits())
        return;
    const QKCalendarActivityRef record = activity();
    const bool allDay = record->isAllDay();
    QDateTime start = zoned(_start);
    // An all-day event starts at midnight in its own zone, whatever time the editor still holds.
    if (allDay)
        start = atWallClock(start.date(), QTime(0, 0));
    if (start == record->startDate())
        return;
    // The end moves with the start: the length stays.
    const QDateTime oldStart = record->startDate();
    // Both old dates must be read before setStartDate, or the length would be measured from the
    // new start.
    const QDateTime oldEnd = record->endDate();
    record->setStartDate(start);
    if (oldStart.isValid() && oldEnd.isValid()) {
        // All-day lengths are counted in days, so a daylight saving change cannot shift the end
        // off midnight: the 5th to the 7th, moved to the 10th, ends on the 12th. Timed lengths are
        // counted in seconds: 09:00 to 10:30 is 5400, so a start at 14:00 ends at 15:30.
        const QDateTime end = allDay ? start.addDays(oldStart.date().daysTo(oldEnd.date()))
                                     : start.addSecs(oldStart.secsTo(oldEnd));
        record->setEndDate(end);
    }
    // The flag is set and the editors are refreshed before the change is reported, so whoever
    // reacts to it finds both up to date.
    dateEdited();
    reloadDates();
    recordChanged(QKCalendarStartDateProperty);
}

void LWBlockContentViewActivity::endEdited()
{
    if (!acceptsEdits())
        return;
    const QKCalendarActivityRef record = activity();
    const bool allDay = record->isAllDay();
    QDateTime end = zoned(_end);
    // The editor shows the last day, the record stores the midnight after it: the 7th becomes the
    // 8th at 00:00.
    if (allDay)
        end = atWallClock(end.date().addDays(1), QTime(0, 0));
    // An end before the start is taken as the start.
    if (record->startDate().isValid() && end < record->startDate())
        end = allDay ? record->startDate().addDays(1) : record->startDate();
    if (end != record->endDate()) {
        record->setEndDate(end);
        dateEdited();
        recordChanged(QKCalendarEndDateProperty);
    }
    // Runs even when nothing was stored, to put a corrected end back in the editor. With start and
    // end both at 10:00, typing 09:00 changes nothing in the record, yet the field must return to
    // 10:00.
    reloadDates();
}

void LWBlockContentViewActivity::reloadDates()
{
    // Not for use inside another load, as it leaves _loading false at the end. That is why
    // loadRecordIntoView calls loadDates directly.
    _loading = true;
    loadDates();
    _loading = false;
}

void LWBlockContentViewActivity::allDayToggled(bool allDay)
{
    if (!acceptsEdits() || allDay == activity()->isAllDay())
        return;
    const QKCalendarActivityRef record = activity();
    // The days are taken from the editors, where the end is the last day shown, and an end before
    // the start counts as the start's day.
    const QDate first = _start->date();
    const QDate last = std::max(first, _end->date());
    record->setAllDay(allDay);
    const QDateTime dayStart = atWallClock(first, QTime(0, 0));
    // The 5th to the 7th gives the 5th at 00:00 to the 8th at 00:00.
    const QDateTime dayEnd = atWallClock(last.addDays(1), QTime(0, 0));
    if (allDay) {
        record->setStartDate(dayStart);
        record->setEndDate(dayEnd);
    } else {
        // A timed event made from a day lasts an hour.
        const QDateTime start = atWallClock(first, QTime(9, 0));
        // Only the first day is kept: an event of several days becomes 09:00 to 10:00 on that day.
        record->setStartDate(start);
        record->setEndDate(start.addSecs(3600));
    }
    dateEdited();
    reloadDates();
    recordChanged(QKCalendarIsAllDayProperty);
}

QWidget* LWBlockContentViewActivity::initialKeyView()
{
    // Null until loadView has run.
    return _location;
}

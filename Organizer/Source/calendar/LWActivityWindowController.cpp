#include "Organizer/Source/calendar/LWActivityWindowController.h"

#include "Organizer/Source/calendar/LWActivityGridChanger.h"
#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"
#include "Organizer/Source/calendar/LWActivityStrings.h"
#include "Organizer/Source/calendar/LWCORWCExtensions.h"
#include "Organizer/Source/calendar/LWModifyRecurringRecordSheetController.h"
#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

const QString activityWindowSizeKey = QStringLiteral("LWActivityWindowSize");

QHash<QString, LWActivityWindowController*>& openActivityWindows()
{
    static QHash<QString, LWActivityWindowController*> windows;
    return windows;
}

bool activityWindowIsTask(const QKRecord& record)
{
    return record.className() == QLatin1String("QKDMCalendarTask");
}

// A series' occurrences share an id: the occurrence's start tells them apart.
QString activityWindowKey(const QKRecordRef& record)
{
    const auto activity = qkRecordCast<QKCalendarActivity>(record);
    if (!activity || !activity->recurrenceRule().isValid())
        return record ? record->uniqueId().toUpper() : QString();
    const QDateTime start
        = activity->occurrenceStartDate().isValid() ? activity->occurrenceStartDate() : activity->startDate();
    return activity->uniqueId().toUpper() + QLatin1Char('|') + QString::number(start.toMSecsSinceEpoch());
}

QString activityWindowDescriptionProperty(const QKRecord& record)
{
    return activityWindowIsTask(record) ? QKCalendarTaskDescriptionProperty
                                        : QKCalendarEventDescriptionProperty;
}

// "{w, h}" as size strings are written; each side at least 100.
QSize storedActivityWindowSize()
{
    const QString text = platform::UserDefaults::standardUserDefaults().stringForKey(activityWindowSizeKey);
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("^\\{?\\s*([0-9.]+)\\s*,\\s*([0-9.]+)\\s*\\}?$")).match(text);
    if (!match.hasMatch())
        return QSize(360, 420);
    return QSize(
        std::max(100, int(match.captured(1).toDouble())), std::max(100, int(match.captured(2).toDouble())));
}

QString noCalendarMessage(QKLibrary* library)
{
    const bool local = !library || library == QKLibraryManager::sharedManager().localLibrary();
    const QString where = local
        ? activityString(QStringLiteral("your personal database"))
        : activityString(QStringLiteral("the database \\U201C%@\\U201D"), { library->name() });
    const QString how = activityString(
        QStringLiteral("You may create a calendar by clicking on the Add (+) button in any calendar view."));
    if (library && !library->calendars().isEmpty())
        return activityString(
            QStringLiteral(
                "There are calendars present in %@, but you do not have permission to read any of them. %@"),
            { where, how });
    return activityString(QStringLiteral("There are no calendars present in %@. %@"), { where, how });
}

} // namespace

LWActivityWindowController::LWActivityWindowController()
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildContent();
}

LWActivityWindowController::~LWActivityWindowController()
{
    openActivityWindows().remove(_tableKey);
}

LWActivityWindowController* LWActivityWindowController::activityWindowWithRecord(const QKRecordRef& record,
    const std::shared_ptr<QKPerson>& contact, bool isNewRecord, const QRect& recordRect,
    QWidget* parentWindow)
{
    return activityWindowWithRecord(record,
        contact ? QList<std::shared_ptr<QKPerson>> { contact } : QList<std::shared_ptr<QKPerson>> {},
        isNewRecord, recordRect, parentWindow);
}

LWActivityWindowController* LWActivityWindowController::openWindowForRecord(const QKRecordRef& record)
{
    return record ? openActivityWindows().value(activityWindowKey(record)) : nullptr;
}

LWActivityWindowController* LWActivityWindowController::activityWindowWithRecord(const QKRecordRef& record,
    const QList<std::shared_ptr<QKPerson>>& contacts, bool isNewRecord, const QRect& recordRect,
    QWidget* parentWindow)
{
    const auto activity = qkRecordCast<QKCalendarActivity>(record);
    if (!activity)
        return nullptr;
    if (LWActivityWindowController* open = openWindowForRecord(record)) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    QKLibrary* library = activity->library();
    if (isNewRecord && !contacts.isEmpty()) {
        for (const auto& contact : contacts) {
            auto attendee = std::make_shared<QKCalendarAttendee>();
            attendee->setLocalRecord(contact);
            activity->addAttendee(attendee);
        }
        if (contacts.first()->library())
            library = contacts.first()->library();
    }
    if (!library)
        library = QKLibraryManager::sharedManager().localLibrary();
    if (isNewRecord && (!library || writableCalendars(*library).isEmpty())) {
        platform::Alert alert;
        alert.setMessageText(activityString(QStringLiteral("You must first create a calendar.")));
        alert.setInformativeText(noCalendarMessage(library));
        alert.runModal();
        return nullptr;
    }
    auto* controller = new LWActivityWindowController();
    controller->setLibrary(library);
    if (!contacts.isEmpty())
        controller->setPersonsName(contacts.first()->fullName());
    controller->setRecord(activity, isNewRecord);
    controller->_tableKey = activityWindowKey(record);
    openActivityWindows().insert(controller->_tableKey, controller);
    controller->setRecordRect(recordRect, parentWindow);
    controller->show();
    controller->raise();
    controller->activateWindow();
    return controller;
}

void LWActivityWindowController::setRecord(const QKCalendarActivityRef& record, bool isNewRecord)
{
    if (!record || record == _record)
        return;
    _record = qkRecordCast<QKCalendarActivity>(record->copy());
    _isNew = isNewRecord;
    _recordIsRecurring = !isNewRecord && record->recurrenceRule().isValid();
    if (record->library())
        _library = record->library();
    if (isNewRecord && record->summary().isEmpty())
        _record->setSummary(activityWindowIsTask(*record) ? activityString(QStringLiteral("New Task"))
                                                          : activityString(QStringLiteral("New Event")));
    if (_recordIsRecurring)
        _recurringRecordOriginalStartDate
            = record->occurrenceStartDate().isValid() ? record->occurrenceStartDate() : record->startDate();
    loadRecordIntoFields();
    // A new record is an edit of its own: closing asks before it is dropped.
    makeWindowDirty(isNewRecord);
}

void LWActivityWindowController::setRecordRect(const QRect& recordRect, QWidget* parentWindow)
{
    if (parentWindow)
        setParent(parentWindow, Qt::Tool);
    resize(storedActivityWindowSize());
    if (recordRect.isValid())
        move(recordRect.right() + 8, recordRect.top());
}

void LWActivityWindowController::buildContent()
{
    auto* layout = new QVBoxLayout(this);
    _summaryTxt = new QLineEdit(this);
    QFont bold = _summaryTxt->font();
    bold.setBold(true);
    _summaryTxt->setFont(bold);
    layout->addWidget(_summaryTxt);
    auto* form = new QFormLayout();
    _locationTxt = new QLineEdit(this);
    _allDayBox = new QCheckBox(activityString(QStringLiteral("all-day")), this);
    _startDate = new QDateTimeEdit(this);
    _endDate = new QDateTimeEdit(this);
    _statusPopUp = new QComboBox(this);
    _priorityField = new QSpinBox(this);
    _priorityField->setRange(0, 9);
    _calendarPopUp = new QComboBox(this);
    _notesView = new QPlainTextEdit(this);
    form->addRow(activityString(QStringLiteral("location")), _locationTxt);
    form->addRow(QString(), _allDayBox);
    form->addRow(activityString(QStringLiteral("from")), _startDate);
    form->addRow(activityString(QStringLiteral("to")), _endDate);
    form->addRow(activityString(QStringLiteral("status")), _statusPopUp);
    form->addRow(activityString(QStringLiteral("priority")), _priorityField);
    form->addRow(activityString(QStringLiteral("calendar")), _calendarPopUp);
    form->addRow(activityString(QStringLiteral("notes")), _notesView);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout();
    _keepOpenBox = new QCheckBox(activityString(QStringLiteral("Keep open")), this);
    _cancelButton = new QPushButton(activityString(QStringLiteral("Cancel")), this);
    _doneButton = new QPushButton(activityString(QStringLiteral("Done")), this);
    _doneButton->setDefault(true);
    buttons->addWidget(_keepOpenBox);
    buttons->addStretch();
    buttons->addWidget(_cancelButton);
    buttons->addWidget(_doneButton);
    layout->addLayout(buttons);
    _cancelButton->hide();
    connect(_keepOpenBox, &QCheckBox::toggled, this, [this](bool on) { _keepWindowOpen = on; });
    connect(_cancelButton, &QPushButton::clicked, this, [this] { cancelOrSaveButtonAction(1); });
    connect(_doneButton, &QPushButton::clicked, this, [this] { cancelOrSaveButtonAction(0); });
    const auto edited = [this] {
        if (_loading)
            return;
        applyFieldsToRecord();
        updateWindowTitleWithSummary();
        makeWindowDirty(true);
    };
    connect(_summaryTxt, &QLineEdit::textEdited, this, edited);
    connect(_locationTxt, &QLineEdit::textEdited, this, edited);
    connect(_allDayBox, &QCheckBox::toggled, this, edited);
    connect(_startDate, &QDateTimeEdit::dateTimeChanged, this, edited);
    connect(_endDate, &QDateTimeEdit::dateTimeChanged, this, edited);
    connect(_statusPopUp, &QComboBox::currentIndexChanged, this, edited);
    connect(_priorityField, &QSpinBox::valueChanged, this, edited);
    connect(_calendarPopUp, &QComboBox::currentIndexChanged, this, edited);
    connect(_notesView, &QPlainTextEdit::textChanged, this, edited);
}

bool LWActivityWindowController::isEditable() const
{
    const auto calendar = _record ? _record->calendar() : nullptr;
    return !calendar || lwCalendarIsWritable(calendar);
}

void LWActivityWindowController::loadRecordIntoFields()
{
    if (!_record)
        return;
    _loading = true;
    const bool task = activityWindowIsTask(*_record);
    _summaryTxt->setText(_record->summary());
    _locationTxt->setText(_record->valueForProperty(QKCalendarLocationProperty).toString());
    _allDayBox->setChecked(_record->isAllDay());
    _allDayBox->setVisible(!task);
    // The editors show wall clocks of the record's own zone.
    const auto wallClock = [](const QDateTime& date) { return QDateTime(date.date(), date.time()); };
    const QDateTime start
        = _record->startDate().isValid() ? _record->startDate() : QDateTime::currentDateTime();
    _startDate->setDateTime(wallClock(start));
    const QDateTime end = task ? _record->dueDate() : _record->endDate();
    _endDate->setDateTime(wallClock(end.isValid() ? end : start));
    _statusPopUp->clear();
    for (const QString& status : qkCalendarStatusNames(task))
        _statusPopUp->addItem(status.isEmpty() ? activityString(QStringLiteral("None")) : status.toLower());
    _statusPopUp->setCurrentIndex(_record->status());
    _priorityField->setValue(_record->priority());
    _calendarPopUp->clear();
    const auto own = _record->calendar();
    QKRecordList calendars = _library ? writableCalendars(*_library) : QKRecordList();
    if (own && !calendars.contains(own))
        calendars.prepend(own);
    for (const QKRecordRef& calendar : calendars)
        _calendarPopUp->addItem(qkRecordCast<QKDMCalendar>(calendar)->title(), calendar->uniqueId());
    _calendarPopUp->setCurrentIndex(own ? int(calendars.indexOf(own)) : 0);
    // A spin-off's series is not edited through it.
    _calendarPopUp->setEnabled(!_record->isDetachedOccurrence());
    _notesView->setPlainText(
        _record->valueForProperty(activityWindowDescriptionProperty(*_record)).toString());
    const bool editable = isEditable();
    for (QWidget* field : std::initializer_list<QWidget*> { _summaryTxt, _locationTxt, _allDayBox, _startDate,
             _endDate, _statusPopUp, _priorityField, _notesView })
        field->setEnabled(editable);
    updateWindowTitleWithSummary();
    _loading = false;
}

void LWActivityWindowController::applyFieldsToRecord()
{
    // Only what differs is set: an occurrence copy saves its changes, not its times.
    const auto setIfChanged = [this](const QVariant& value, const QString& property) {
        const QVariant old = _record->valueForProperty(property);
        const bool empty
            = !value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
        if ((empty && !old.isValid()) || old == value)
            return;
        _record->setValue(empty ? QVariant() : value, property);
    };
    const bool task = activityWindowIsTask(*_record);
    setIfChanged(_summaryTxt->text(), QKCalendarSummaryProperty);
    setIfChanged(_locationTxt->text(), QKCalendarLocationProperty);
    setIfChanged(_notesView->toPlainText(), activityWindowDescriptionProperty(*_record));
    if (!task && _allDayBox->isChecked() != _record->isAllDay())
        _record->setAllDay(_allDayBox->isChecked());
    const QTimeZone zone
        = _record->startDate().isValid() ? _record->startDate().timeZone() : QTimeZone::systemTimeZone();
    const QDateTime start(_startDate->date(), _startDate->time(), zone);
    const QDateTime end(_endDate->date(), _endDate->time(), zone);
    if (start != _record->startDate())
        _record->setStartDate(start);
    if (task && end != _record->dueDate())
        _record->setDueDate(end);
    if (!task && end != _record->endDate())
        _record->setEndDate(end);
    if (_statusPopUp->currentIndex() >= 0 && _statusPopUp->currentIndex() != _record->status())
        _record->setStatus(_statusPopUp->currentIndex());
    if (_priorityField->value() != _record->priority())
        _record->setPriority(_priorityField->value());
}

void LWActivityWindowController::updateWindowTitleWithSummary()
{
    QString title = _record && !_record->summary().isEmpty() ? _record->summary()
                                                             : activityString(QStringLiteral("Untitled"));
    if (!isEditable())
        title += activityString(QStringLiteral(" (Read-Only)"));
    setWindowTitle(title);
}

void LWActivityWindowController::makeWindowDirty(bool dirty)
{
    if (dirty == isWindowModified())
        return;
    _cancelButton->setVisible(dirty);
    setWindowModified(dirty);
}

bool LWActivityWindowController::hasPendingSheet() const
{
    return platform::Sheet::attachedSheet(this) != nullptr;
}

QString LWActivityWindowController::localizedSaveChangesConfirmationString() const
{
    const bool task = _record && activityWindowIsTask(*_record);
    return activityString(task
            ? QStringLiteral("Do you want to save the changes you made to the task \\U201C%@\\U201D?")
            : QStringLiteral("Do you want to save the changes you made to the event \\U201C%@\\U201D?"),
        { _record ? _record->summary() : QString() });
}

bool LWActivityWindowController::saveDocument()
{
    if (!_record || hasPendingSheet() || !isEditable())
        return false;
    applyFieldsToRecord();
    if (!_library) {
        platform::Alert::presentError(platform::Error::withDescription(QStringLiteral("LWActivityWindow"), 1,
            activityString(QStringLiteral("The event or task belongs to no database."))));
        return false;
    }
    const int index = _calendarPopUp->currentIndex();
    const auto chosen = index >= 0
        ? qkRecordCast<QKDMCalendar>(_library->recordWithUniqueId(_calendarPopUp->itemData(index).toString()))
        : nullptr;
    if (_isNew) {
        if (!chosen) {
            platform::Alert::presentError(platform::Error::withDescription(QStringLiteral("LWActivityWindow"),
                2, activityString(QStringLiteral("Please select a calendar."))));
            return false;
        }
        activityWindowIsTask(*_record) ? chosen->addTask(_record) : chosen->addEvent(_record);
        _library->addRecordAndChildren(_record);
        const bool saved = LWActivityLibrarySaver::save(*_library, this);
        if (saved)
            _isNew = false;
        afterSave(saved);
        return saved;
    }
    const auto own = _record->calendar();
    if (chosen && own && chosen->uniqueId() != own->uniqueId() && !_record->isDetachedOccurrence())
        _record->setOwnerId(chosen->uniqueId());
    if (_recordIsRecurring) {
        LWModifyRecurringRecordSheetController::beginSheetWithRecord(
            _record, this, [this](QDialog*, qint64 answer) { recurringSaveDidEnd(answer); });
        return false;
    }
    const bool saved = saveChangedRecord();
    afterSave(saved);
    return saved;
}

bool LWActivityWindowController::saveChangedRecord()
{
    // Sub-records made in the window are new to the library.
    for (const QKRecordRef& child : _record->children()) {
        if (!_library->recordWithUniqueId(child->uniqueId()))
            _library->addRecordAndChildren(child);
    }
    _library->updateRecord(_record);
    return LWActivityLibrarySaver::save(*_library, this);
}

void LWActivityWindowController::recurringSaveDidEnd(qint64 answer)
{
    if (answer == LWModifyRecurringRecordSheetController::Cancelled) {
        _closeAfterSave = false;
        return;
    }
    LWActivityGridChanger::Change change;
    change.originalStartDate = _recurringRecordOriginalStartDate;
    const bool task = activityWindowIsTask(*_record);
    if (_record->startDate() != _recurringRecordOriginalStartDate)
        change.newStartDate = _record->startDate();
    change.endDate = task ? _record->dueDate() : _record->endDate();
    LWActivityGridChanger changer(this, nullptr);
    if (task)
        changer.recurringTaskAnswer(answer, _record, change, _record->startDate(), {});
    else
        changer.recurringEventAnswer(answer, _record, change, {});
    afterSave(!_library->hasStagedChanges());
}

void LWActivityWindowController::afterSave(bool saved)
{
    if (!saved) {
        _closeAfterSave = false;
        return;
    }
    makeWindowDirty(false);
    if (_closeAfterSave)
        closeWithoutAsking();
}

void LWActivityWindowController::cancelOrSaveButtonAction(int tag)
{
    if (hasPendingSheet())
        return;
    if (tag == 1) {
        closeWithoutAsking();
        return;
    }
    if (!isWindowModified()) {
        closeWithoutAsking();
        return;
    }
    _closeAfterSave = true;
    saveDocument();
}

void LWActivityWindowController::closeEvent(QCloseEvent* event)
{
    // An open question or error sheet is answered first.
    if (hasPendingSheet()) {
        event->ignore();
        return;
    }
    LWSaveableWindowController::closeEvent(event);
}

void LWActivityWindowController::windowWillClose()
{
    openActivityWindows().remove(_tableKey);
    platform::UserDefaults::standardUserDefaults().setObject(
        QStringLiteral("{%1, %2}").arg(width()).arg(height()), activityWindowSizeKey);
}

/*
 * Edits one event or task in its own window, on a copy of the record. activityWindowWithRecord
 * finds the open window in a process-wide table or makes one; setRecord takes the copy and
 * buildBlocks shows it. Edits mark the window dirty, and saveDocument carries the copy and its
 * sub-records into the library. For a stored series it only opens a sheet, and recurringSaveDidEnd
 * finishes once that is answered. _closeAfterSave carries the wish to close across the sheet, and
 * afterSave acts on it.
 */
#include "Organizer/Source/calendar/LWActivityWindowController.h"

#include "Organizer/Source/calendar/LWActivityGridChanger.h"
#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"
#include "Organizer/Source/calendar/LWActivityStrings.h"
#include "Organizer/Source/calendar/LWCORWCExtensions.h"
#include "Organizer/Source/calendar/LWDateTextInserter.h"
#include "Organizer/Source/calendar/LWModifyRecurringRecordSheetController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKDataModel/QKCalendarAlarm.h"
#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewActivity.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarNotes.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewTask.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderViewCalendarController.h"
#include "frameworks/QKDataModelGUI/LWBlockView.h"
#include "frameworks/QKDataModelGUI/LWRaisedTextView.h"
#include "frameworks/RUDazizodazi/CalendarDate.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/TextViewInsertion.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

// Shared by storedActivityWindowSize, which reads the size, and windowWillClose, which writes it.
const QString activityWindowSizeKey = QStringLiteral("LWActivityWindowSize");

// The table does not own its windows. They delete themselves on closing, so each must take its
// entry out or openWindowForRecord would return a dangling pointer.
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
    // Without a recurrence rule the id alone is the key, in capitals so that the case of an id
    // does not matter. A null record gives an empty key.
    if (!activity || !activity->recurrenceRule().isValid())
        return record ? record->uniqueId().toUpper() : QString();
    // A series record without an occurrence date stands for its first occurrence. Keys of
    // occurrences 24 hours apart end in numbers that differ by 86400000.
    const QDateTime start
        = activity->occurrenceStartDate().isValid() ? activity->occurrenceStartDate() : activity->startDate();
    return activity->uniqueId().toUpper() + QLatin1Char('|') + QString::number(start.toMSecsSinceEpoch());
}

// "{w, h}" as size strings are written; each side at least 100.
QSize storedActivityWindowSize()
{
    const QString text = platform::UserDefaults::standardUserDefaults().stringForKey(activityWindowSizeKey);
    // The braces are optional, so "{360, 420}" and "360,420" both match. Fractions are cut off,
    // and a side that cannot be read as a number counts as 0 and so becomes 100.
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("^\\{?\\s*([0-9.]+)\\s*,\\s*([0-9.]+)\\s*\\}?$")).match(text);
    if (!match.hasMatch())
        return QSize(360, 420);
    return QSize(
        std::max(100, int(match.captured(1).toDouble())), std::max(100, int(match.captured(2).toDouble())));
}

QString noCalendarMessage(QKLibrary* library)
{
    // No library at all is worded like the local one.
    const bool local = !library || library == QKLibraryManager::sharedManager().localLibrary();
    const QString where = local
        ? activityString(QStringLiteral("your personal database"))
        : activityString(QStringLiteral("the database \u201C%@\u201D"), { library->name() });
    const QString how = activityString(
        QStringLiteral("You may create a calendar by clicking on the Add (+) button in any calendar view."));
    // Used when no writable calendar was found. It separates a library that has calendars from one
    // that has none.
    if (library && !library->calendars().isEmpty())
        return activityString(
            QStringLiteral(
                "There are calendars present in %@, but you do not have permission to read any of them. %@"),
            { where, how });
    return activityString(QStringLiteral("There are no calendars present in %@. %@"), { where, how });
}

} // namespace

// Qt deletes the window when it closes, so it must be created with new, and a pointer to it must
// not be kept past that. The widgets are built before there is a record.
LWActivityWindowController::LWActivityWindowController()
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildContent();
}

// The observers capture this and must be gone before the window is. The table entry is removed
// here too, for a window that is destroyed without being closed.
LWActivityWindowController::~LWActivityWindowController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    openActivityWindows().remove(_tableKey);
}

// A null contact becomes an empty list rather than a list holding null.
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

// Returns null when the record is no event or task, or when a new one finds no writable calendar,
// so callers must check.
LWActivityWindowController* LWActivityWindowController::activityWindowWithRecord(const QKRecordRef& record,
    const QList<std::shared_ptr<QKPerson>>& contacts, bool isNewRecord, const QRect& recordRect,
    QWidget* parentWindow)
{
    const auto activity = qkRecordCast<QKCalendarActivity>(record);
    if (!activity)
        return nullptr;
    // An open window is brought forward as it is: contacts, the new mark and the rectangle are not
    // used, and edits in progress stay.
    if (LWActivityWindowController* open = openWindowForRecord(record)) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    QKLibrary* library = activity->library();
    // Attendees are put on the passed record itself. This has to come before setRecord, which
    // copies the record as it stands then.
    if (isNewRecord && !contacts.isEmpty()) {
        for (const auto& contact : contacts) {
            auto attendee = std::make_shared<QKCalendarAttendee>();
            attendee->setLocalRecord(contact);
            activity->addAttendee(attendee);
        }
        // The first contact's library is preferred here, but setRecord still switches to the
        // record's own library if it has one.
        if (contacts.first()->library())
            library = contacts.first()->library();
    }
    if (!library)
        library = QKLibraryManager::sharedManager().localLibrary();
    // Only a new record needs a writable calendar; an existing one can still be opened read-only.
    if (isNewRecord && (!library || writableCalendars(*library).isEmpty())) {
        platform::Alert alert;
        alert.setMessageText(activityString(QStringLiteral("You must first create a calendar.")));
        alert.setInformativeText(noCalendarMessage(library));
        alert.runModal();
        return nullptr;
    }
    auto* controller = new LWActivityWindowController();
    // The library goes in before the record, because setRecord builds the blocks and these need
    // the library's writable calendars.
    controller->setLibrary(library);
    if (!contacts.isEmpty())
        controller->setPersonsName(contacts.first()->fullName());
    controller->setRecord(activity, isNewRecord);
    // The key comes from the record as passed, not from the edited copy, so a start date changed
    // in the window does not change the entry to remove later.
    controller->_tableKey = activityWindowKey(record);
    openActivityWindows().insert(controller->_tableKey, controller);
    controller->setRecordRect(recordRect, parentWindow);
    controller->show();
    controller->raise();
    controller->activateWindow();
    return controller;
}

// Takes over a record for editing. Null or the copy already in use changes nothing.
void LWActivityWindowController::setRecord(const QKCalendarActivityRef& record, bool isNewRecord)
{
    if (!record || record == _record)
        return;
    // Editing a copy leaves the library's record untouched until a save, so Cancel only has to
    // close the window.
    _record = qkRecordCast<QKCalendarActivity>(record->copy());
    _isNew = isNewRecord;
    // A new record with a rule does not count as a series here: nothing is stored yet, so there
    // are no other occurrences to ask about.
    _recordIsRecurring = !isNewRecord && record->recurrenceRule().isValid();
    if (record->library())
        _library = record->library();
    // The default title goes on the copy only; the passed record keeps its empty summary.
    if (isNewRecord && record->summary().isEmpty())
        _record->setSummary(activityWindowIsTask(*record) ? activityString(QStringLiteral("New Task"))
                                                          : activityString(QStringLiteral("New Event")));
    // Kept from before any edit. recurringSaveDidEnd needs it to name the occurrence and to see
    // whether its start was moved.
    if (_recordIsRecurring)
        _recurringRecordOriginalStartDate
            = record->occurrenceStartDate().isValid() ? record->occurrenceStartDate() : record->startDate();
    buildBlocks();
    // The summary is the window's first field, all of it selected: what is
    // typed first replaces it.
    _summaryTxt->setFocus();
    _summaryTxt->selectAll();
    // A new record is an edit of its own: closing asks before it is dropped.
    makeWindowDirty(isNewRecord);
}

void LWActivityWindowController::setRecordRect(const QRect& recordRect, QWidget* parentWindow)
{
    // Setting a parent hides a widget in Qt, so this has to come before show.
    if (parentWindow)
        setParent(parentWindow, Qt::Tool);
    resize(storedActivityWindowSize());
    // Places the window to the right of the record, tops level. QRect's right edge is left plus
    // width minus one: left 100 and width 50 give 149, so the window starts at 157.
    if (recordRect.isValid())
        move(recordRect.right() + 8, recordRect.top());
}

// Runs once, before any record is set, which is why the handlers connected here check for one.
void LWActivityWindowController::buildContent()
{
    auto* layout = new QVBoxLayout(this);
    _summaryTxt = new QLineEdit(this);
    QFont bold = _summaryTxt->font();
    bold.setBold(true);
    _summaryTxt->setFont(bold);
    layout->addWidget(_summaryTxt);
    _blockHolderScrollViewView = new QScrollArea(this);
    // The stack sets its own height; its width follows the window.
    _blockHolderScrollViewView->setWidgetResizable(false);
    _blockHolderScrollViewView->setFrameShape(QFrame::NoFrame);
    _blockHolderScrollViewView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(_blockHolderScrollViewView, 1);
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
    // makeWindowDirty shows this button once there are changes to drop.
    _cancelButton->hide();
    connect(_keepOpenBox, &QCheckBox::toggled, this, [this](bool on) { _keepWindowOpen = on; });
    // The numbers are the tags cancelOrSaveButtonAction tells the buttons apart by: 1 cancels, 0
    // is Done.
    connect(_cancelButton, &QPushButton::clicked, this, [this] { cancelOrSaveButtonAction(1); });
    connect(_doneButton, &QPushButton::clicked, this, [this] { cancelOrSaveButtonAction(0); });
    // textEdited is sent for typing but not for setText, so filling the field in buildBlocks does
    // not mark the window as changed.
    connect(_summaryTxt, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!_record || !isEditable() || text == _record->summary())
            return;
        _record->setSummary(text);
        updateWindowTitleWithSummary();
        makeWindowDirty(true);
    });
    // validateUserInterfaceItem compares these same action names, so they have to be changed
    // together.
    platform::Responder::addAction(QStringLiteral("insertDate:"), [this](QObject*) { insertDate(); });
    platform::Responder::addAction(QStringLiteral("insertTime:"), [this](QObject*) { insertTime(); });
    auto& center = platform::NotificationCenter::defaultCenter();
    // Registered without a sender, as the block view does not exist yet and buildBlocks replaces
    // it. The handler compares with the current view so that edits in other windows are passed
    // over.
    center.addObserver(
        this, LWBlockViewRecordWasUpdatedNotification, nullptr, [this](const platform::Notification& note) {
            if (!_blockHolderView || note.object != _blockHolderView)
                return;
            updateWindowTitleWithSummary();
            makeWindowDirty(true);
        });
    // A control change in the activity block marks the window but leaves the title alone.
    center.addObserver(this, LWBlockContentViewControlChangedNotification, nullptr,
        [this](const platform::Notification& note) {
            if (_nonretainedRecordController && note.object == _nonretainedRecordController)
                makeWindowDirty(true);
        });
}

// Builds the block view afresh for _record. It runs after setRecord has set the record and
// library, and dereferences the record without a check.
void LWActivityWindowController::buildBlocks()
{
    // takeWidget gives the old view back to this code, so it is deleted once here and not again by
    // the scroll area. The pointers to its controllers are cleared with it.
    if (_blockHolderView) {
        _blockHolderScrollViewView->takeWidget();
        delete _blockHolderView;
        _blockHolderView = nullptr;
        _bhvController = nullptr;
        _nonretainedRecordController = nullptr;
    }
    // Made without a parent; the scroll area takes ownership in setWidget below.
    _blockHolderView = new LWBlockHolderView(nullptr, true);
    _bhvController = new LWBlockHolderViewCalendarController(_blockHolderView);
    _bhvController->setWritableCalendars(_library ? writableCalendars(*_library) : QKRecordList());
    _bhvController->setContinuousSpellCheckingEnabled(
        LWPreferences::sharedPreferences().continuousSpellCheckingEnabled());
    // The view gets its record first, then the blocks are set up, and loading comes last because
    // it fills them. The activity block is asked for only after the setup.
    _blockHolderView->setRecord(_record);
    _bhvController->setupBlockViewsWithLibrary(_library);
    _nonretainedRecordController = _bhvController->activityBlock();
    _blockHolderView->loadRecordIntoViews();
    _blockHolderScrollViewView->setWidget(_blockHolderView);
    const bool editable = isEditable();
    _blockHolderView->setEditable(editable);
    for (LWBlockView* block : _blockHolderView->blockViewArray())
        block->setEnabled(editable);
    _summaryTxt->setText(_record->summary());
    _summaryTxt->setReadOnly(!editable);
    _bhvController->layoutBlockViews();
    _blockHolderView->scrollPoint(QPoint(0, 0));
    // setTabOrder needs both widgets in the same window, so this follows setWidget. Tab then leads
    // from the title into the activity block.
    if (_nonretainedRecordController)
        setTabOrder(_summaryTxt, _nonretainedRecordController->initialKeyView());
    updateWindowTitleWithSummary();
}

// A record without a calendar is editable, as a new one has none until saveDocument puts it in the
// chosen calendar.
bool LWActivityWindowController::isEditable() const
{
    const auto calendar = _record ? _record->calendar() : nullptr;
    return !calendar || lwCalendarIsWritable(calendar);
}

// This and the four accessors below give null before the blocks are built or when there is no
// activity block.
QLineEdit* LWActivityWindowController::locationField() const
{
    return _nonretainedRecordController ? _nonretainedRecordController->locationField() : nullptr;
}

QDateTimeEdit* LWActivityWindowController::startField() const
{
    return _nonretainedRecordController ? _nonretainedRecordController->startField() : nullptr;
}

QDateTimeEdit* LWActivityWindowController::endField() const
{
    return _nonretainedRecordController ? _nonretainedRecordController->endField() : nullptr;
}

QCheckBox* LWActivityWindowController::allDayBox() const
{
    return _nonretainedRecordController ? _nonretainedRecordController->allDayBox() : nullptr;
}

QComboBox* LWActivityWindowController::calendarPopUp() const
{
    return _nonretainedRecordController ? _nonretainedRecordController->calendarPopUp() : nullptr;
}

QPlainTextEdit* LWActivityWindowController::notesView() const
{
    if (!_blockHolderView)
        return nullptr;
    // Notes sit in a block of their own, not in the activity block, so they are found by block id.
    // The first such block is used, and null is returned if its content is of another class.
    const QList<LWBlockView*> blocks = _blockHolderView->blockViewsWithBlockID(LWCalendarBlockID::Notes);
    const auto* notes = blocks.isEmpty()
        ? nullptr
        : qobject_cast<LWBlockContentViewCalendarNotes*>(blocks.first()->contentViewController());
    return notes ? notes->textView() : nullptr;
}

bool LWActivityWindowController::displaysRecurringStatusSymbol() const
{
    // For an event the cast gives null, so the answer is false and the setter below does nothing.
    const auto* task = qobject_cast<LWBlockContentViewTask*>(_nonretainedRecordController);
    return task && task->displaysRecurringStatusSymbol();
}

void LWActivityWindowController::setDisplaysRecurringStatusSymbol(bool displays)
{
    if (auto* task = qobject_cast<LWBlockContentViewTask*>(_nonretainedRecordController))
        task->setDisplaysRecurringStatusSymbol(displays);
}

// Null when the record, its calendar or the calendar's identifier is missing.
std::unique_ptr<icu::Calendar> LWActivityWindowController::recordCalendarSystem() const
{
    if (_record)
        if (const std::shared_ptr<QKDMCalendar> calendar = _record->calendar())
            if (const QString identifier = calendar->NSCalendar(); !identifier.isEmpty())
                return calendarWithCalendarIdentifier(identifier);
    return nullptr;
}

void LWActivityWindowController::insertDate()
{
    // The temporary calendar system lives until the call has returned, so the raw pointer is valid
    // throughout it.
    LWDateTextInserter::insertDate(focusWidget(), recordCalendarSystem().get(), platform::Clock::now());
}

void LWActivityWindowController::insertTime()
{
    LWDateTextInserter::insertTime(focusWidget(), recordCalendarSystem().get(), platform::Clock::now());
}

bool LWActivityWindowController::validateUserInterfaceItem(platform::ValidatedItem& item)
{
    const QString action = item.action();
    // Both insertions write at the focus, so they are enabled only while an editable text view has
    // it. Other items stay enabled.
    if (action == QLatin1String("insertDate:") || action == QLatin1String("insertTime:"))
        return platform::isEditableTextView(focusWidget());
    return true;
}

void LWActivityWindowController::updateWindowTitleWithSummary()
{
    QString title = _record && !_record->summary().isEmpty() ? _record->summary()
                                                             : activityString(QStringLiteral("Untitled"));
    if (!isEditable())
        title += activityString(QStringLiteral(" (Read-Only)"));
    // The placeholder is where an edited window shows its mark.
    setWindowTitle(title + QStringLiteral("[*]"));
}

void LWActivityWindowController::makeWindowDirty(bool dirty)
{
    if (dirty == isWindowModified())
        return;
    // A window without changes shows no Cancel button, since Done then just closes it.
    _cancelButton->setVisible(dirty);
    setWindowModified(dirty);
}

// Questions and save errors both open as sheets on this window. Saving, closing and the buttons
// check here first, so a second one is not started on top.
bool LWActivityWindowController::hasPendingSheet() const
{
    return platform::Sheet::attachedSheet(this) != nullptr;
}

QString LWActivityWindowController::localizedSaveChangesConfirmationString() const
{
    const QString summary = _record ? _record->summary() : QString();
    // With a contact's name the text names that person and does not say whether it is an event or
    // a task.
    if (!_personName.isEmpty())
        return activityString(
            QStringLiteral("Do you want to save changes to \u201C%@\u201D which is attached to %@?"),
            { summary, _personName });
    const bool task = _record && activityWindowIsTask(*_record);
    return activityString(task ? QStringLiteral("Do you want to save changes to the task \u201C%@\u201D?")
                               : QStringLiteral("Do you want to save changes to the event \u201C%@\u201D?"),
        { summary });
}

// True lets the window close now. With unsaved changes it tries to save first, and false keeps the
// window open for a sheet or after a failure.
bool LWActivityWindowController::windowShouldClose()
{
    if (!isWindowModified() || !_record)
        return true;
    if (hasPendingSheet())
        return false;
    // A calendar picked in the activity block counts even though the record does not belong to it
    // yet.
    const bool hasCalendar = _record->calendar()
        || (_nonretainedRecordController && _nonretainedRecordController->changedCalendarIfAny());
    if (!hasCalendar) {
        auto alert = std::make_shared<platform::Alert>();
        alert->setMessageText(activityString(
            QStringLiteral("The %@ cannot be saved, because it has not been assigned to a calendar. Are you "
                           "sure you want to close this window?"),
            { activityString(
                activityWindowIsTask(*_record) ? QStringLiteral("task") : QStringLiteral("event")) }));
        alert->setInformativeText(
            activityString(QStringLiteral("If you close this window, then all changes will be lost.")));
        alert->addButtonWithTitle(activityString(QStringLiteral("Close")));
        alert->addButtonWithTitle(activityString(QStringLiteral("Cancel")));
        // The window may be gone before the answer comes, and the guard is null then. The alert
        // captured beside it stays alive with the handler.
        QPointer<LWActivityWindowController> guard(this);
        alert->beginSheetModalForWindow(this, [guard, alert](qint64 code) {
            if (guard && code == platform::AlertFirstButtonReturn) {
                guard->makeWindowDirty(false);
                guard->closeWithoutAsking();
            }
        });
        return false;
    }
    // False can mean a failed save or a series that has just opened its question.
    // _recordIsRecurring tells that sheet from the error sheet of a plain save.
    if (saveDocument())
        return true;
    // A series asks how far the change reaches first; its answer closes the window.
    if (hasPendingSheet() && _recordIsRecurring)
        _closeAfterSave = true;
    return false;
}

// True means stored at once. False covers a refusal, a failure and a series whose answer is still
// to come, so callers must look for a sheet before taking it as a failure.
bool LWActivityWindowController::saveDocument()
{
    if (!_record || hasPendingSheet() || !isEditable())
        return false;
    // The field being typed in hands its text over first.
    if (QWidget* focus = focusWidget()) {
        focus->clearFocus();
        focus->setFocus();
    }
    if (!_library) {
        platform::Alert::presentError(platform::Error::withDescription(QStringLiteral("LWActivityWindow"), 1,
            activityString(QStringLiteral("The event or task belongs to no database."))));
        return false;
    }
    // Null unless another calendar was picked in the activity block; the record's own calendar is
    // not reported here.
    const auto chosen = qkRecordCast<QKDMCalendar>(
        _nonretainedRecordController ? _nonretainedRecordController->changedCalendarIfAny() : nullptr);
    if (_isNew) {
        if (!chosen) {
            platform::Alert::presentError(platform::Error::withDescription(QStringLiteral("LWActivityWindow"),
                2, activityString(QStringLiteral("Please select a calendar."))));
            return false;
        }
        // The record joins its calendar before the library gets it, and its sub-records follow.
        activityWindowIsTask(*_record) ? chosen->addTask(_record) : chosen->addEvent(_record);
        _library->addRecord(_record);
        // The chosen calendar came from the activity block, so the block surely exists here and
        // needs no check.
        for (const QKRecordList& list : { _nonretainedRecordController->alarms(),
                 _nonretainedRecordController->attendees(), _nonretainedRecordController->attachments() }) {
            for (const QKRecordRef& child : list)
                _library->addRecord(child);
        }
        // Takes along children the blocks do not list, such as those the record already had. An id
        // the library knows is skipped so that the ones just added do not go in twice.
        for (const QKRecordRef& child : _record->children()) {
            if (!_library->recordWithUniqueId(child->uniqueId()))
                _library->addRecordAndChildren(child);
        }
        const bool saved = LWActivityLibrarySaver::save(*_library, this);
        // Cleared only on success, so another try after a failure adds the record again instead of
        // updating one that was not stored. Later saves take the update path.
        if (saved)
            _isNew = false;
        afterSave(saved);
        return saved;
    }
    const auto own = _record->calendar();
    // A detached occurrence is not moved to another calendar by this path, even if one was chosen.
    const bool moved = chosen && own && !_record->isDetachedOccurrence();
    if (moved)
        _record->setOwnerId(chosen->uniqueId());
    // The owner is already set on the copy at this point, so a change of calendar goes along with
    // whatever the answer applies.
    if (_recordIsRecurring) {
        LWModifyRecurringRecordSheetController::beginSheetWithRecord(
            _record, this, [this](QDialog*, qint64 answer) { recurringSaveDidEnd(answer); });
        return false;
    }
    _library->updateRecord(_record);
    stageSubRecords();
    if (moved) {
        // The moved mark goes on the library's record, not on the window's copy. Both calendars
        // are updated, as one loses the record and the other gains it.
        if (const QKRecordRef stored = _library->recordWithUniqueId(_record->uniqueId()))
            stored->setRecordWasMoved(true);
        _library->updateRecord(own);
        _library->updateRecord(chosen);
    }
    const bool saved = LWActivityLibrarySaver::save(*_library, this);
    afterSave(saved);
    return saved;
}

// Sorts the sub-records by what the library must do with them. One without a library is added, a
// known one is updated, and one in the trash is left for the removal at the end.
void LWActivityWindowController::stageSubRecords()
{
    if (!_nonretainedRecordController)
        return;
    const QKRecordList trash = _nonretainedRecordController->attributesToTrash();
    for (const QKRecordList& list : { _nonretainedRecordController->alarms(),
             _nonretainedRecordController->attendees(), _nonretainedRecordController->attachments() }) {
        for (const QKRecordRef& child : list) {
            if (!child->library())
                _library->addRecord(child);
            else if (!trash.contains(child))
                _library->updateRecord(child);
        }
    }
    // Other sub-records made for the copy (none of the blocks') are new too.
    for (const QKRecordRef& child : _record->children()) {
        if (!child->library() && !_library->recordWithUniqueId(child->uniqueId()))
            _library->addRecordAndChildren(child);
    }
    // The list holds a share of each child, so the child outlives its removal from the record and
    // can still be passed to the library.
    for (const QKRecordRef& child : trash) {
        if (auto* alarm = dynamic_cast<QKCalendarAlarm*>(child.get()))
            _record->removeAlarm(alarm);
        else
            _record->removeChild(child);
        _library->removeRecord(child);
    }
    // Emptied so that a second save from the same window does not remove the same children again.
    _nonretainedRecordController->drainAttributesToTrash();
}

void LWActivityWindowController::recurringSaveDidEnd(qint64 answer)
{
    // The window stays open with its edits, and a wish to close made before the question is
    // dropped.
    if (answer == LWModifyRecurringRecordSheetController::Cancelled) {
        _closeAfterSave = false;
        return;
    }
    // Edits of the series' own sub-records change every occurrence (as does
    // "future" from the first one); a split-off occurrence or series takes
    // copies of the sub-records as edited, the series keeps its own.
    const auto stored = qkRecordCast<QKCalendarActivity>(_library->recordWithUniqueId(_record->uniqueId()));
    // From the first occurrence on, "future" is the whole series. If it starts on 1 March, editing
    // that occurrence gives true and editing the one on 8 March gives false.
    const bool fromFirst = answer == LWModifyRecurringRecordSheetController::AllFutureOccurrences && stored
        && stored->startDate().isValid() && _recurringRecordOriginalStartDate <= stored->startDate();
    // No value means that the sub-records were staged on the series itself. A list, even an empty
    // one, is what the split-off part is to carry.
    std::optional<QKRecordList> subRecords;
    if (answer == LWModifyRecurringRecordSheetController::AllOccurrences || fromFirst) {
        stageSubRecords();
    } else if (_nonretainedRecordController) {
        subRecords = _nonretainedRecordController->alarms() + _nonretainedRecordController->attendees()
            + _nonretainedRecordController->attachments();
        // The trash is emptied without removing anything from the library, because the series
        // still uses those children.
        _nonretainedRecordController->drainAttributesToTrash();
    }
    LWActivityGridChanger::Change change;
    change.originalStartDate = _recurringRecordOriginalStartDate;
    const bool task = activityWindowIsTask(*_record);
    // Left unset when the start was not moved, so the change tells an edited start from an
    // untouched one.
    if (_record->startDate() != _recurringRecordOriginalStartDate)
        change.newStartDate = _record->startDate();
    // A task ends with its due date, an event with its end date.
    change.endDate = task ? _record->dueDate() : _record->endDate();
    LWActivityGridChanger changer(this, nullptr);
    if (task)
        changer.recurringTaskAnswer(answer, _record, change, _record->startDate(), {}, subRecords);
    else
        changer.recurringEventAnswer(answer, _record, change, {}, subRecords);
    // The changer's calls hand no result to this method, so the outcome is read from the library:
    // staged changes that remain mean the save did not go through.
    afterSave(!_library->hasStagedChanges());
}

// The common end of the three save paths. A failure leaves the window dirty and open and forgets
// the wish to close, so a later successful save does not close it by surprise.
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

// Cancel closes without saving, and so does Done when nothing was changed. While a sheet is open
// both buttons are dead.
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
    // Set before the save, because a save without a question calls afterSave before it returns,
    // and that is where the window closes.
    _closeAfterSave = true;
    saveDocument();
}

void LWActivityWindowController::closeEvent(QCloseEvent* event)
{
    // An open question or error sheet is answered first.
    if (hasPendingSheet()) {
        // Ignoring the event is what makes Qt keep the window; the base class is not asked at all
        // in this case.
        event->ignore();
        return;
    }
    LWSaveableWindowController::closeEvent(event);
}

void LWActivityWindowController::windowWillClose()
{
    // Taken out on closing and not only in the destructor, so a window on its way out is no longer
    // handed to callers.
    openActivityWindows().remove(_tableKey);
    // Written in the form storedActivityWindowSize reads, for example "{360, 420}". The window
    // closed last sets the size for the next one opened.
    platform::UserDefaults::standardUserDefaults().setObject(
        QStringLiteral("{%1, %2}").arg(width()).arg(height()), activityWindowSizeKey);
}

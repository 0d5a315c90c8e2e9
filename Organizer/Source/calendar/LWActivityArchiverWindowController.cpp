// The archiver window.
#include "Organizer/Source/calendar/LWActivityArchiverWindowController.h"

#include "Organizer/Source/calendar/LWActivityArchiveGatherer.h"
#include "frameworks/QKAppKit/QKCalendarButton.h"
#include "frameworks/QKAppKit/QKProgressWindow.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/StringTable.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString archiverText(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), {});
}

// One chooser for all windows, empty unless a test sets it; archiveClicked shows the real panel
// only while it is empty.
LWActivityArchiverWindowController::FolderChooser& archiverFolderChooser()
{
    static LWActivityArchiverWindowController::FolderChooser chooser;
    return chooser;
}

// The order must match the header labels and the column count of 4 given in the constructor.
enum ArchiverColumn { ArchiverEnabledColumn, ArchiverTitleColumn, ArchiverEventsColumn, ArchiverTasksColumn };

} // namespace

// Hands back the chooser it replaces, so a test can put the earlier one back.
LWActivityArchiverWindowController::FolderChooser
LWActivityArchiverWindowController::setFolderChooserForTesting(FolderChooser chooser)
{
    return std::exchange(archiverFolderChooser(), std::move(chooser));
}

LWActivityArchiverWindowController::LWActivityArchiverWindowController(QWidget* parent)
    : QDialog(parent)
    , _datePicker(new QDateTimeEdit(QDateTime::currentDateTime(), this))
    , _dateButton(new QKCalendarButton(this))
    , _calendarTable(new QTableWidget(0, 4, this))
    , _includeEventsCbx(new QCheckBox(archiverText("Include events"), this))
    , _includeTasksCbx(new QCheckBox(archiverText("Include tasks"), this))
    , _deleteActivitiesCbx(new QCheckBox(archiverText("Delete archived events and tasks"), this))
    , _archiveButton(new QPushButton(archiverText("Archive"), this))
    , _gatheringThread(new LWActivityArchiveGatherer(this))
{
    setWindowTitle(archiverText("Archive Old Events and Tasks"));
    _datePicker->setCalendarPopup(false);
    _dateButton->setDateValue(_datePicker->date());
    _includeEventsCbx->setChecked(true);
    _includeTasksCbx->setChecked(true);
    _calendarTable->setHorizontalHeaderLabels(
        { QString(), archiverText("Calendar"), archiverText("Events"), archiverText("Tasks") });
    _calendarTable->verticalHeader()->hide();
    _calendarTable->horizontalHeader()->setSectionResizeMode(ArchiverTitleColumn, QHeaderView::Stretch);
    _calendarTable->setSelectionMode(QAbstractItemView::NoSelection);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(archiverText("Archive events and tasks that ended before:"), this));
    dateRow->addWidget(_datePicker);
    dateRow->addWidget(_dateButton);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(archiverText("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(_archiveButton);
    _archiveButton->setDefault(true);
    // Stays off until gotAllCandidates reports a finished count.
    _archiveButton->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dateRow);
    layout->addWidget(_calendarTable);
    layout->addWidget(_includeEventsCbx);
    layout->addWidget(_includeTasksCbx);
    layout->addWidget(_deleteActivitiesCbx);
    layout->addLayout(buttons);

    connect(_dateButton, &QKCalendarButton::dateValueChanged, this,
        &LWActivityArchiverWindowController::calendarButtonDateChanged);
    connect(
        _datePicker, &QDateTimeEdit::dateTimeChanged, this, &LWActivityArchiverWindowController::dateChanged);
    // The check boxes use clicked, which a setChecked from code does not raise, so only the user's
    // own clicks start a recount.
    connect(
        _includeEventsCbx, &QCheckBox::clicked, this, &LWActivityArchiverWindowController::includeChecked);
    connect(_includeTasksCbx, &QCheckBox::clicked, this, &LWActivityArchiverWindowController::includeChecked);
    connect(_archiveButton, &QPushButton::clicked, this, &LWActivityArchiverWindowController::archiveClicked);
    connect(cancel, &QPushButton::clicked, this, &LWActivityArchiverWindowController::cancelOperation);
    // reloadTable also changes items while filling the table. Without the _reloading test those
    // changes would reach setRowEnabled, which reloads the table again.
    connect(_calendarTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!_reloading && item->column() == ArchiverEnabledColumn)
            setRowEnabled(item->row(), item->checkState() == Qt::Checked);
    });
    connect(_gatheringThread, &LWActivityArchiveGatherer::gotCandidates, this,
        &LWActivityArchiverWindowController::gotCandidates);
    connect(_gatheringThread, &LWActivityArchiveGatherer::gotAllCandidates, this,
        &LWActivityArchiverWindowController::gotAllCandidates);
    connect(_gatheringThread, &LWActivityArchiveGatherer::failed, this,
        [](quint64, const QString& message) { qWarning("Archive candidates: %s", qPrintable(message)); });

    // The rows are filled from a zero timer, so a caller can still set another library or date
    // after construction and before the first count starts.
    setLibrary(QKLibraryManager::sharedManager().localLibrary());
}

LWActivityArchiverWindowController::~LWActivityArchiverWindowController()
{
    // Ends the background count before the rows and child widgets go away. The cancel comes first
    // so that the wait covers only the calendar being searched.
    _gatheringThread->cancel();
    _gatheringThread->wait();
}

QDateTime LWActivityArchiverWindowController::date() const
{
    return _datePicker->dateTime();
}

void LWActivityArchiverWindowController::setDate(const QDateTime& date)
{
    Q_ASSERT(date.isValid());
    // With the picker blocked, dateChanged does not run and no recount is scheduled. That is also
    // why the button has to be set by hand here.
    const QSignalBlocker blockPicker(_datePicker);
    _datePicker->setDateTime(date);
    _dateButton->setDateValue(date.date());
}

void LWActivityArchiverWindowController::setLibrary(QKLibrary* library)
{
    Q_ASSERT(library && (library->modelSupportMask() & QKCalendarsModelMask));
    // Where assertions are compiled out, a null library is ignored. Setting the library already
    // shown keeps the rows and their ticks.
    if (!library || library == _library)
        return;
    // Several calls before the timer fires share one reload. It reads _library only when it runs,
    // so the last library set wins.
    _library = library;
    if (_rowsScheduled)
        return;
    _rowsScheduled = true;
    QTimer::singleShot(0, this, [this] {
        _rowsScheduled = false;
        setLibraryPart2();
    });
}

void LWActivityArchiverWindowController::setLibraryPart2()
{
    _rows.clear();
    QHash<QString, QKRecordRef> byId;
    for (const QKRecordRef& calendar : _library->calendars())
        byId.insert(calendar->uniqueId(), calendar);
    // The rows follow the library's calendar order, not the order in which calendars() lists them.
    // An id without a matching calendar gives no row.
    for (const QString& id : _library->calendarOrder()) {
        Row row;
        row.calendar = qkRecordCast<QKDMCalendar>(byId.value(id));
        if (!row.calendar)
            continue;
        row.writable = LWActivityArchive::calendarIsWritable(*_library, row.calendar);
        // Writable calendars start ticked. Others start unticked, and setRowEnabled refuses to
        // tick them.
        row.enabled = row.writable;
        _rows.append(row);
    }
    // Called directly, as this already runs in a deferred pass of the event loop.
    recalculateCandidateActivities();
}

void LWActivityArchiverWindowController::scheduleRecalculation()
{
    // Changes made in one pass of the event loop end in a single recount: three date steps before
    // the timer fires raise the generation by one, not three.
    if (_recalculationScheduled)
        return;
    _recalculationScheduled = true;
    QTimer::singleShot(0, this, [this] {
        _recalculationScheduled = false;
        recalculateCandidateActivities();
    });
}

void LWActivityArchiverWindowController::recalculateCandidateActivities()
{
    _gatheringThread->cancel();
    // Results of earlier runs still on their way carry an older generation.
    const quint64 generation = ++_generation;
    const bool includeEvents = _includeEventsCbx->isChecked();
    const bool includeTasks = _includeTasksCbx->isChecked();
    const QDateTime cutoff = date();
    QStringList ids;
    QSet<QString> writable;
    // Every row goes back to pending and loses its old counts before the new run starts, so no
    // figure from another cut-off stays on show. The ticks are kept for now; gotCandidates takes
    // away those of rows that turn out empty.
    for (Row& row : _rows) {
        ids.append(row.calendar->uniqueId());
        if (row.writable)
            writable.insert(row.calendar->uniqueId());
        row.pending = true;
        row.candidateEvents.clear();
        row.candidateTasks.clear();
    }
    _archiveButton->setEnabled(false);
    reloadTable();
    if (!_library)
        return;
    // A library kept in a file can be opened a second time by the thread. For any other, the same
    // search runs on this thread and ends in the same two receivers, so both ways leave the rows
    // in the same state.
    if (QFileInfo(_library->path()).isFile()) {
        _gatheringThread->start(
            generation, _library->path(), ids, writable, includeEvents, includeTasks, cutoff);
        return;
    }
    // A library without a file of its own is counted here.
    for (const Row& row : QList<Row>(_rows)) {
        const LWArchiveCandidates found
            = LWActivityArchive::candidates(row.calendar, row.writable, includeEvents, includeTasks, cutoff);
        QStringList events;
        QStringList tasks;
        for (const QKRecordRef& record : found.events)
            events.append(record->uniqueId());
        for (const QKRecordRef& record : found.tasks)
            tasks.append(record->uniqueId());
        // This call edits _rows while the loop is running, which is why the loop walks a copy of
        // the list.
        gotCandidates(generation, row.calendar->uniqueId(), events, tasks);
    }
    gotAllCandidates(generation);
}

void LWActivityArchiverWindowController::gotCandidates(
    quint64 generation, const QString& calendarId, const QStringList& eventIds, const QStringList& taskIds)
{
    // A result queued before its run was cancelled can still arrive; its older number stops it
    // from overwriting the rows of the current run.
    if (generation != _generation || !_library)
        return;
    for (Row& row : _rows) {
        if (row.calendar->uniqueId().compare(calendarId, Qt::CaseInsensitive) != 0)
            continue;
        // The ids are turned into records of the window's own library, the ones that archiving
        // later writes and may remove.
        row.candidateEvents = _library->recordsWithUniqueIDs(eventIds);
        row.candidateTasks = _library->recordsWithUniqueIDs(taskIds);
        row.pending = false;
        // A count can take a tick away but never set one. A ticked row with 0 events and 0 tasks
        // becomes unticked, while a row the user had unticked stays so even when 3 events are
        // found.
        row.enabled = row.enabled && (row.candidateEvents.size() + row.candidateTasks.size()) > 0;
        break;
    }
    reloadTable();
}

void LWActivityArchiverWindowController::gotAllCandidates(quint64 generation)
{
    if (generation != _generation)
        return;
    // Switched on even when nothing was found; archiveClicked then shows an alert instead of
    // asking for a folder.
    _archiveButton->setEnabled(true);
}

bool LWActivityArchiverWindowController::isArchiveEnabled() const
{
    return _archiveButton->isEnabled();
}

void LWActivityArchiverWindowController::setRowEnabled(int row, bool enabled)
{
    if (row < 0 || row >= _rows.size())
        return;
    Row& r = _rows[row];
    // While a writable row is still being counted it may be ticked, since its total is unknown.
    // Once counted it needs at least one candidate.
    const bool allowed = r.writable && (r.pending || r.candidateEvents.size() + r.candidateTasks.size() > 0);
    r.enabled = enabled && allowed;
    // Also needed when the tick was refused: the table already shows the user's click, and the
    // reload sets the box back to the row's real state.
    reloadTable();
}

void LWActivityArchiverWindowController::reloadTable()
{
    // Held for the whole fill so that the itemChanged handler ignores the cells being set.
    _reloading = true;
    _calendarTable->setRowCount(int(_rows.size()));
    for (int i = 0; i < _rows.size(); ++i) {
        const Row& row = _rows[i];
        auto* check = new QTableWidgetItem;
        check->setCheckState(row.enabled ? Qt::Checked : Qt::Unchecked);
        // The same condition as in setRowEnabled. The two must stay in step, or a box could be
        // clickable and yet refuse its tick.
        const bool checkable
            = row.writable && (row.pending || row.candidateEvents.size() + row.candidateTasks.size() > 0);
        check->setFlags(checkable ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled : Qt::NoItemFlags);
        // The table takes ownership of the item and deletes the one it replaces, so building new
        // items on each reload leaks nothing.
        _calendarTable->setItem(i, ArchiverEnabledColumn, check);
        auto* title = new QTableWidgetItem(row.calendar->title());
        title->setFlags(Qt::ItemIsEnabled);
        _calendarTable->setItem(i, ArchiverTitleColumn, title);
        for (const auto& [column, count] :
            { std::pair { int(ArchiverEventsColumn), row.candidateEvents.size() },
                std::pair { int(ArchiverTasksColumn), row.candidateTasks.size() } }) {
            // Takes away the spinner of an earlier pass, which would otherwise cover the number.
            _calendarTable->removeCellWidget(i, column);
            auto* item = new QTableWidgetItem(row.pending ? QString() : QString::number(count));
            item->setFlags(Qt::ItemIsEnabled);
            _calendarTable->setItem(i, column, item);
            if (row.pending) {
                auto* spinner = new QProgressBar;
                // An empty range makes the bar show a busy animation instead of a percentage.
                spinner->setRange(0, 0);
                spinner->setTextVisible(false);
                _calendarTable->setCellWidget(i, column, spinner);
            }
        }
    }
    _reloading = false;
}

void LWActivityArchiverWindowController::calendarButtonDateChanged()
{
    // Blocked so that the change does not come back through dateChanged; the recount is scheduled
    // here instead. Only the date is replaced and the picker's time stays: 3 May 14:30 with 1
    // March chosen becomes 1 March 14:30.
    const QSignalBlocker blockPicker(_datePicker);
    _datePicker->setDate(_dateButton->dateValue());
    scheduleRecalculation();
}

void LWActivityArchiverWindowController::dateChanged()
{
    _dateButton->setDateValue(_datePicker->date());
    scheduleRecalculation();
}

void LWActivityArchiverWindowController::includeChecked()
{
    // Runs at once, without the timer that gathers date changes; the count under way is cancelled
    // and its late results are ignored.
    recalculateCandidateActivities();
}

void LWActivityArchiverWindowController::archiveClicked()
{
    QString proposed = platform::fillPlaceholders(archiverText("Archived Calendars Prior to %@"),
        { QLocale().toString(date().date(), QLocale::ShortFormat) });
    // A short date such as 3/5/2024 would read as nested folders in a path; it becomes 3-5-2024.
    proposed.replace(QLatin1Char('/'), QLatin1Char('-'));
    int chosen = 0;
    for (const Row& row : _rows) {
        // Counts the rows that would really give records: ticked, fully counted and not empty.
        if (row.enabled && !row.pending && row.candidateEvents.size() + row.candidateTasks.size() > 0)
            ++chosen;
    }
    if (chosen == 0) {
        // Held in a member because the sheet stays open after this method returns. The next alert
        // replaces it.
        _alert = std::make_unique<platform::Alert>();
        platform::Alert* const alert = _alert.get();
        alert->setMessageText(archiverText("There are no events or tasks to archive."));
        alert->setInformativeText(
            archiverText("There aren\u2019t any events or tasks to archive. Please change the "
                         "cut-off date, selected calendars, etc. and try again."));
        alert->beginSheetModalForWindow(this, nullptr);
        return;
    }
    if (archiverFolderChooser()) {
        savePanelDidEnd(archiverFolderChooser()(proposed));
        return;
    }
    auto* panel = new QFileDialog(this);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    panel->setLabelText(QFileDialog::FileName, archiverText("Folder:"));
    panel->setWindowTitle(
        archiverText("Please enter a new folder name.\nAn ICS file for each calendar of events "
                     "and/or tasks\nbeing archived will be saved in this folder."));
    panel->selectFile(proposed);
    platform::Sheet::beginSheet(panel, this, [this, panel](qint64 code) {
        // Cancelling, or accepting without a selection, gives an empty path, which savePanelDidEnd
        // takes as no choice made.
        const QString folder = code == platform::ModalResponseOK && !panel->selectedFiles().isEmpty()
            ? panel->selectedFiles().first()
            : QString();
        panel->deleteLater();
        savePanelDidEnd(folder);
    });
}

void LWActivityArchiverWindowController::savePanelDidEnd(const QString& folder)
{
    // After a cancelled panel the window stays open with its settings, ready for another try. With
    // a folder it closes once the archiving has returned, whether or not that succeeded; an error
    // with a description has been shown by then.
    if (folder.isEmpty())
        return;
    archiveToNewFolder(folder);
    finish(platform::ModalResponseStop);
}

void LWActivityArchiverWindowController::archiveToNewFolder(const QString& folder)
{
    if (!_library)
        return;
    QList<LWArchiveEntry> entries;
    for (const Row& row : _rows) {
        // Uses the candidates already counted, without searching again. Events come before tasks,
        // the order LWArchiveEntry asks for.
        if (row.enabled && !row.pending)
            entries.append({ row.calendar, row.candidateEvents + row.candidateTasks });
    }
    QKProgressWindow progress;
    progress.setMaxValue(1.0);
    progress.setIndeterminate(true);
    progress.beginSheet(this);
    platform::Error error;
    // The callback holds the progress window by reference, and that window lives on this stack
    // frame, so the callback must not be kept beyond the call.
    const bool archived = LWActivityArchive::archiveToNewFolder(
        *_library, folder, entries, _includeEventsCbx->isChecked(), _includeTasksCbx->isChecked(),
        _deleteActivitiesCbx->isChecked(),
        [&progress](const QString& message, double value, bool indeterminate) {
            // An empty message leaves the last text standing while the bar moves on.
            if (!message.isEmpty())
                progress.setMessage(message);
            progress.setIndeterminate(indeterminate);
            progress.setValue(value);
        },
        nullptr, &error);
    // The sheet is closed before any error is presented. A failure without a description ends
    // quietly.
    progress.endSheet();
    if (!archived && !error.localizedDescription().isEmpty())
        platform::Alert::presentError(error);
}

void LWActivityArchiverWindowController::cancelOperation()
{
    finish(platform::ModalResponseAbort);
}

void LWActivityArchiverWindowController::finish(qint64 code)
{
    // Under a modal session the code becomes that session's result. Shown any other way, the
    // window is only hidden, and the code goes unused.
    if (platform::ModalWindow::modalWindow() == this)
        platform::ModalWindow::stopModalWithCode(code);
    else
        hide();
}

/*
 * Keeps one flat list of shown occurrences, events and tasks together, and lets a concrete grid
 * draw and place them. The list is filled whole from the data source or patched record by record;
 * either way itemsDidChange follows a change, and that is where a grid rebuilds its layout.
 * Positions in the list do not last across such changes, so whatever has to outlive one holds the
 * unique id, start and kind and looks the index up again. Renaming works this way: a click or key
 * leads to a field, the field's signal to endRenaming, and from there the title is offered to the
 * owner before the grid shows it.
 */
#include "frameworks/QKAppKit/CalendarGrids/QKCalendarGridView.h"

#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "platform/appkit/PasteboardTypes.h"

#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QSet>
#include <QStyleHints>
#include <QTimer>

#include <algorithm>
#include <utility>

QKCalendarGridView::QKCalendarGridView(QWidget* parent)
    : QWidget(parent)
    , _renamingTimer(new QTimer(this))
{
    _renamingTimer->setObjectName(QStringLiteral("QKCalendarGridRenamingTimer"));
    // One start opens at most one field; starting the timer again while it runs replaces the
    // earlier start.
    _renamingTimer->setSingleShot(true);
    connect(_renamingTimer, &QTimer::timeout, this, &QKCalendarGridView::startScheduledRenaming);
}

QKCalendarGridView::~QKCalendarGridView()
{
    // An open field goes while this part of the view stands, so that focus
    // leaving it later cannot hand its text to a view half gone.
    delete _titleEditor;
}

// Stores the new calendar before calling the hook, so an override reads the new one from
// calendar() and the old one from its argument. Equal calendars are not filtered out: setting the
// same one again still reloads.
void QKCalendarGridView::setCalendar(std::shared_ptr<icu::Calendar> calendar)
{
    const std::shared_ptr<icu::Calendar> previous = std::exchange(_calendar, std::move(calendar));
    calendarDidChange(previous);
}

void QKCalendarGridView::calendarDidChange(const std::shared_ptr<icu::Calendar>&)
{
    reloadData();
}

void QKCalendarGridView::setSelectedDate(const QDateTime& date)
{
    _selectedDate = date;
    update();
}

void QKCalendarGridView::registerForDraggedTypes(const QStringList& types)
{
    _draggedTypes = types;
    // An empty list turns drops off for the whole widget, so no drag events arrive then.
    setAcceptDrops(!types.isEmpty());
}

void QKCalendarGridView::dragEnterEvent(QDragEnterEvent* event)
{
    const QStringList formats = event->mimeData()->formats();
    // A registered type counts as present under its own name or under the MIME type it maps to.
    // The first match settles it.
    for (const QString& type : registeredDraggedTypes())
        if (formats.contains(type) || formats.contains(platform::mimeTypeForPasteboardType(type))) {
            // QDragEnterEvent derives from QDragMoveEvent, so the move handler can take it as it
            // is. That handler decides whether the drag is accepted at this position.
            dragMoveEvent(event);
            return;
        }
    event->ignore();
}

QList<platform::ProbedRow> QKCalendarGridView::probedRows() const
{
    QList<platform::ProbedRow> rows;
    for (const Item& item : _items) {
        // The frame is asked from the concrete grid. An occurrence without one, or scrolled wholly
        // out of the widget, gives no row.
        const QRectF frame = item.isTask ? frameForTask(item.record) : frameForEvent(item.record);
        if (!frame.isEmpty() && rect().intersects(frame.toRect()))
            rows.append({ item.record->summary(), frame.toRect(), item.selected });
    }
    return rows;
}

bool QKCalendarGridView::carriesContacts(const QMimeData& data)
{
    return data.hasFormat(platform::mimeTypeForPasteboardType(QKPersonPboardType));
}

void QKCalendarGridView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Ends as the index of the selected item when there is exactly one, otherwise as -1. With
        // items 2 and 5 selected it becomes 2, then falls back to -1 at item 5; the break keeps a
        // third selected item from setting it again.
        qsizetype only = -1;
        for (qsizetype i = 0; i < _items.size(); ++i) {
            if (!_items[i].selected)
                continue;
            if (only >= 0) {
                only = -1;
                break;
            }
            only = i;
        }
        // A key press has no position, so the point lies outside the view and the field goes to
        // the first piece in view. If renaming is refused, the key goes on to QWidget like any
        // other.
        if (only >= 0 && beginRenaming(only, QPointF(-1, -1))) {
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// The index must be valid here; it is not checked. The occurrence is remembered by record and
// start, not by index, because the items may be replaced before the timer fires.
void QKCalendarGridView::scheduleRenaming(qsizetype index, const QPointF& point)
{
    const Item& item = _items[index];
    _scheduledRenaming = { item.record, item.isTask, item.start, point };
    _renamingTimer->start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

void QKCalendarGridView::cancelScheduledRenaming()
{
    _renamingTimer->stop();
    _scheduledRenaming = {};
}

void QKCalendarGridView::startScheduledRenaming()
{
    // Takes the request out before acting on it. beginRenaming clears the member as well, so the
    // point has to come from this local copy.
    const Renaming scheduled = std::exchange(_scheduledRenaming, {});
    if (!scheduled.record)
        return;
    // During the wait the occurrence may have gone, moved to another start or lost its selection;
    // in each case no field opens.
    const qsizetype index = indexOfItem(scheduled.record->uniqueId(), scheduled.start, scheduled.isTask);
    if (index >= 0 && _items[index].selected)
        beginRenaming(index, scheduled.point);
}

bool QKCalendarGridView::beginRenaming(qsizetype index, const QPointF& point)
{
    // Without this, a start still waiting could fire later and replace the field opened now.
    cancelScheduledRenaming();
    if (index < 0 || index >= _items.size())
        return false;
    // A copy, not a reference: finishRenaming may replace the list, and the copy is what finds the
    // occurrence again afterwards.
    const Item chosen = _items[index];
    // One field at a time; ending the last one may change what is shown.
    finishRenaming();
    index = indexOfItem(chosen.record->uniqueId(), chosen.start, chosen.isTask);
    if (index < 0 || !ownerAllowsChangeOf(_items[index]))
        return false;
    // Rounded outwards to whole pixels and cut to the view. An empty result means there is nothing
    // visible to lay the field over.
    const QRect frame = titleFrameOfItem(index, point).toAlignedRect().intersected(rect());
    if (frame.isEmpty())
        return false;
    const Item& item = _items[index];
    auto* editor = new QKCalendarGridTitleEditor(this);
    editor->setFont(_eventCellFont);
    editor->setText(item.record->summary());
    // A month day's line may be lower than the font needs.
    const int height = std::max(std::min(frame.height(), 18), QFontMetrics(_eventCellFont).height() + 2);
    editor->setGeometry(QRect(frame.left(), frame.top(), frame.width(), height).intersected(rect()));
    editor->selectAll();
    // Set before the field is shown and focused, so that an end of editing arriving from then on
    // finds both the field and its occurrence.
    _renaming = { item.record, item.isTask, item.start, point };
    _titleEditor = editor;
    connect(editor, &QKCalendarGridTitleEditor::committed, this,
        [this](const QString& text) { endRenaming(text, true); });
    connect(editor, &QKCalendarGridTitleEditor::cancelled, this, [this]() { endRenaming({}, false); });
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    return true;
}

void QKCalendarGridView::finishRenaming()
{
    if (_titleEditor)
        _titleEditor->commit();
}

// Both ways of ending arrive here from the field's signals. The field is put away first in either
// case; the text is looked at only for a commit.
void QKCalendarGridView::endRenaming(const QString& text, bool commit)
{
    QKCalendarGridTitleEditor* editor = _titleEditor;
    // Cleared before focus moves or the owner is called. Either may lead back into finishRenaming,
    // which then finds no open field and does nothing.
    _titleEditor = nullptr;
    const Renaming renaming = std::exchange(_renaming, {});
    if (editor) {
        // The keys go back to the grid.
        if (editor->hasFocus())
            setFocus(Qt::OtherFocusReason);
        editor->hide();
        // This runs inside a signal of the field itself, so deleting it at once would destroy the
        // object while its own code is still on the stack.
        editor->deleteLater();
    }
    // An emptied title is taken back rather than saved as none.
    if (!commit || !renaming.record || text.trimmed().isEmpty())
        return;
    const QString uniqueId = renaming.record->uniqueId();
    qsizetype index = indexOfItem(uniqueId, renaming.start, renaming.isTask);
    // What a reload left out is still renamed.
    const Item item = index >= 0 ? _items[index] : Item { renaming.record, renaming.isTask, renaming.start };
    // An unchanged title does not reach the owner, and a refused one leaves the grid as it was.
    // Trimming served the test for emptiness alone: the owner gets the text with its spaces.
    if (text == item.record->summary() || !ownerTakesTitle(item, text))
        return;
    // The owner may have shown the change already, or reloaded.
    index = indexOfItem(uniqueId, renaming.start, renaming.isTask);
    if (index < 0 || _items[index].record->summary() == text)
        return;
    // The title is set on a copy that then takes the place of the shown record, so the record the
    // grid was given stays unchanged.
    const auto shown = qkRecordCast<QKCalendarActivity>(_items[index].record->copy());
    if (!shown)
        return;
    shown->setSummary(text);
    _items[index].record = shown;
    itemsDidChange();
}

void QKCalendarGridView::loadAdditionOfEvents(const QKRecordList& records)
{
    loadAddition(records, false);
}
void QKCalendarGridView::loadAdditionOfTasks(const QKRecordList& records)
{
    loadAddition(records, true);
}
void QKCalendarGridView::loadModificationOfEvents(const QKRecordList& records)
{
    loadModification(records, false);
}
void QKCalendarGridView::loadModificationOfTasks(const QKRecordList& records)
{
    loadModification(records, true);
}
void QKCalendarGridView::loadDeletionOfEvents(const QKRecordList& records)
{
    loadDeletion(records, false);
}
void QKCalendarGridView::loadDeletionOfTasks(const QKRecordList& records)
{
    loadDeletion(records, true);
}

namespace {

// A null record is of neither kind, since casting a null pointer gives null again.
bool gridRecordIsOfKind(const QKRecordRef& record, bool tasks)
{
    return tasks ? bool(std::dynamic_pointer_cast<QKDMCalendarTask>(record))
                 : bool(std::dynamic_pointer_cast<QKDMCalendarEvent>(record));
}

} // namespace

// A task without a start stands at its due date. Stored items and lookups both use this rule; if
// they differed, indexOfRecord would miss items that are shown.
QDateTime QKCalendarGridView::startOfOccurrence(const QKCalendarActivity& occurrence, bool isTask)
{
    if (isTask && !occurrence.startDate().isValid())
        return occurrence.dueDate();
    return occurrence.startDate();
}

qsizetype QKCalendarGridView::indexOfItem(const QString& uniqueId, const QDateTime& start, bool isTask) const
{
    for (qsizetype i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        // QDateTime compares moments, so the same instant given in another time zone still
        // matches.
        if (item.isTask == isTask && item.record->uniqueId() == uniqueId && item.start == start)
            return i;
    }
    return -1;
}

qsizetype QKCalendarGridView::indexOfRecord(const QKRecordRef& record, bool isTask) const
{
    const auto activity = qkRecordCast<QKCalendarActivity>(record);
    if (!activity)
        return -1;
    return indexOfItem(activity->uniqueId(), startOfOccurrence(*activity, isTask), isTask);
}

void QKCalendarGridView::setItems(const QKRecordList& events, const QKRecordList& tasks)
{
    // The selection survives a reload where its occurrences do.
    _reloadSelection.clear();
    // Collected before the list is cleared and handed to appendItems through the member. It is
    // emptied again afterwards, so that occurrences appended later do not pick up an old
    // selection.
    for (const Item& item : std::as_const(_items))
        if (item.selected)
            _reloadSelection.append({ item.record->uniqueId(), item.start });
    _items.clear();
    appendItems(events, tasks);
    _reloadSelection.clear();
}

void QKCalendarGridView::appendItems(const QKRecordList& events, const QKRecordList& tasks)
{
    // Occurrences are told apart by unique id and start.
    const auto key = [](const QString& uniqueId, const QDateTime& start, bool isTask) {
        // Id, kind and start in one string: event "A" starting 1000 ms after the epoch gives
        // "Ae1000". A missing start is written as -1.
        return uniqueId + QChar(isTask ? u't' : u'e')
            + QString::number(start.isValid() ? start.toMSecsSinceEpoch() : -1);
    };
    QSet<QString> shown;
    for (const Item& item : std::as_const(_items))
        shown.insert(key(item.record->uniqueId(), item.start, item.isTask));
    // Pass 0 takes the events and pass 1 the tasks; the number also serves as the isTask flag.
    for (int kind = 0; kind < 2; ++kind) {
        for (const QKRecordRef& record : kind ? tasks : events) {
            const auto activity = qkRecordCast<QKCalendarActivity>(record);
            if (!activity || !gridRecordIsOfKind(record, kind))
                continue;
            const QDateTime start = startOfOccurrence(*activity, kind);
            const QString itemKey = key(activity->uniqueId(), start, kind);
            if (shown.contains(itemKey))
                continue;
            // Recorded at once, so a duplicate within the given lists is skipped like one already
            // shown.
            shown.insert(itemKey);
            Item item { activity, bool(kind), start };
            item.selected = _reloadSelection.contains({ activity->uniqueId(), item.start });
            _items.append(item);
        }
    }
    itemsDidChange();
}

void QKCalendarGridView::loadAddition(const QKRecordList& records, bool tasks)
{
    for (const QKRecordRef& record : records) {
        const auto activity = qkRecordCast<QKCalendarActivity>(record);
        if (!activity || !gridRecordIsOfKind(record, tasks))
            continue;
        // A record stands for all its occurrences, so it is expanded over the range shown. Those
        // already in the list are skipped, which also covers a record given twice.
        for (const QKRecordRef& occurrenceRecord : activity->occurrencesBetween(rangeStart(), rangeEnd())) {
            const auto occurrence = qkRecordCast<QKCalendarActivity>(occurrenceRecord);
            if (occurrence && indexOfRecord(occurrence, tasks) < 0)
                _items.append({ occurrence, tasks, startOfOccurrence(*occurrence, tasks) });
        }
    }
    itemsDidChange();
}

// Removes everything shown for the records first and adds their occurrences in a second pass. In a
// single pass, a record owned by series S could be added and then removed again when S itself came
// up, because removal also matches the owner id.
void QKCalendarGridView::loadModification(const QKRecordList& records, bool tasks)
{
    QKRecordList ofKind;
    for (const QKRecordRef& record : records)
        if (gridRecordIsOfKind(record, tasks))
            ofKind.append(record);
    if (ofKind.isEmpty())
        return;
    QList<QPair<QString, QDateTime>> selected;
    for (const QKRecordRef& record : ofKind) {
        const QString& id = record->uniqueId();
        _items.removeIf([&](const Item& item) {
            const bool same
                = item.isTask == tasks && (item.record->uniqueId() == id || item.record->ownerId() == id);
            if (same && item.selected)
                selected.append({ item.record->uniqueId(), item.start });
            return same;
        });
    }
    for (const QKRecordRef& record : ofKind) {
        const auto activity = qkRecordCast<QKCalendarActivity>(record);
        for (const QKRecordRef& occurrenceRecord : activity->occurrencesBetween(rangeStart(), rangeEnd())) {
            const auto occurrence = qkRecordCast<QKCalendarActivity>(occurrenceRecord);
            if (!occurrence || indexOfRecord(occurrence, tasks) >= 0)
                continue;
            Item item { occurrence, tasks, startOfOccurrence(*occurrence, tasks) };
            // Selection comes back by id and start, so an occurrence moved to another time returns
            // unselected.
            item.selected = selected.contains({ occurrence->uniqueId(), item.start });
            _items.append(item);
        }
    }
    itemsDidChange();
}

void QKCalendarGridView::loadDeletion(const QKRecordList& records, bool tasks)
{
    for (const QKRecordRef& record : records) {
        if (!record || !gridRecordIsOfKind(record, tasks))
            continue;
        const QString& id = record->uniqueId();
        // Matching the owner id as well takes out occurrences stored as records of their own when
        // the record that owns them is deleted.
        _items.removeIf([&](const Item& item) {
            return item.isTask == tasks && (item.record->uniqueId() == id || item.record->ownerId() == id);
        });
    }
    itemsDidChange();
}

QKRecordList QKCalendarGridView::selectedEvents() const
{
    QKRecordList result;
    for (const Item& item : _items)
        if (item.selected && !item.isTask)
            result.append(item.record);
    return result;
}

QKRecordList QKCalendarGridView::selectedTasks() const
{
    QKRecordList result;
    for (const Item& item : _items)
        if (item.selected && item.isTask)
            result.append(item.record);
    return result;
}

QList<QDateTime> QKCalendarGridView::startDatesOfSelectedEvents() const
{
    QList<QDateTime> result;
    for (const Item& item : _items)
        if (item.selected && !item.isTask)
            result.append(item.start);
    return result;
}

qsizetype QKCalendarGridView::numberOfEvents() const
{
    return std::count_if(_items.begin(), _items.end(), [](const Item& item) { return !item.isTask; });
}

qsizetype QKCalendarGridView::numberOfTasks() const
{
    return std::count_if(_items.begin(), _items.end(), [](const Item& item) { return item.isTask; });
}

void QKCalendarGridView::setBusinessDays(const QSet<int>& days)
{
    _businessDays = days;
    update();
}

void QKCalendarGridView::setShowSymbolsMask(int mask)
{
    _showSymbolsMask = mask;
    update();
}

void QKCalendarGridView::setGridColor(const QColor& color)
{
    _gridColor = color;
    update();
}

// A font can change the height a title needs, so this goes through itemsDidChange instead of a
// plain repaint.
void QKCalendarGridView::setEventCellFont(const QFont& font)
{
    _eventCellFont = font;
    itemsDidChange();
}

void QKCalendarGridView::setDrawsLocationsOfEvents(bool draws)
{
    _drawsLocationsOfEvents = draws;
    itemsDidChange();
}

void QKCalendarGridView::setDrawsTasksOnlyOnDueDates(bool draws)
{
    _drawsTasksOnlyOnDueDates = draws;
    // Goes back to the data source, while the other drawing settings only repaint or announce
    // changed items.
    reloadData();
}

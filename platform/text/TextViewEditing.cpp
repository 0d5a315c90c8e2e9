// The text view's editing: replacements with their undo, keys, the clipboard
// and attribute changes.
#include "platform/text/TextView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/Font.h"
#include "platform/text/Kerning.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/PasteboardText.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextViewDelegate.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBoundaryFinder>

#include <utility>

namespace platform {

namespace {

// Deletions use this name too, so undoing a Backspace is shown as undoing typing.
const QString TypingActionName = QStringLiteral("Typing");
const QString PasteActionName = QStringLiteral("Paste");
const QString CutActionName = QStringLiteral("Cut");

// U+2029 counts as well as the two ASCII terminators. In "\r\n" both characters answer true, so
// callers that step over terminators must loop.
bool isParagraphSeparator(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
}

} // namespace

// One undoable replacement: the characters now in range were oldText. A
// run of typing extends the record instead of registering new ones.
struct TextView::UndoRecord {
    // Weak, so a step waiting on the undo stack does not keep a discarded text alive.
    std::weak_ptr<TextStorage> storage;
    // Becomes null when the widget is deleted. The step can then still be undone on the storage
    // alone.
    QPointer<TextView> view;
    // A plain pointer, reached only from actions that this same manager runs.
    UndoManager* undoManager = nullptr;
    // Where the new characters stand now, which is what undo takes out. Typing lengthens it after
    // the step is registered.
    Range range;
    // What undo puts back, with its attributes. It is empty when the change was a pure insertion.
    AttributedString oldText;
    // Set once the step has been undone, so that later typing does not extend it.
    bool done = false;
};

// Allowed changes are noted here and become undo steps when didChangeText
// announces them, so a change that is offered and then not made leaves none.
bool TextView::shouldChangeTextInRange(Range range, const std::optional<QString>& replacement)
{
    // The view's own conditions come before the delegate, which is not asked about a read-only
    // view or one without storage.
    TextStorage* storage = textStorage();
    if (!_editable || !storage)
        return false;
    range = clampedRange(range);
    if (_delegate && !_delegate->shouldChangeTextInRange(*this, range, replacement))
        return false;
    // Without a replacement only attributes change, so the length stays. In a text of 10,
    // replacing { 2, 3 } with 5 characters notes the new range { 2, 5 } and expects a length of 10
    // - 3 + 5 = 12. The old text is copied now because it is gone once the storage is edited.
    const qint64 newLength = replacement ? replacement->size() : range.length;
    _pendingChange = PendingChange { { range.location, newLength },
        storage->attributedSubstringFromRange(range), storage->length() - range.length + newLength };
    return true;
}

// A noted change whose length the text does not have now was never made.
void TextView::didChangeText()
{
    // Taking the change out means a second announcement cannot register the same step twice.
    const std::optional<PendingChange> change = std::exchange(_pendingChange, std::nullopt);
    if (change && textStorage() && textStorage()->length() == change->expectedLength)
        registerUndo(change->newRange, change->oldText);
    // The undo step is registered before anyone is told, so observers and the delegate find it
    // already in place.
    NotificationCenter::defaultCenter().postNotification(TextDidChangeNotification, this);
    if (_delegate)
        _delegate->textDidChange(*this);
    sizeToFit();
}

// The common path of typing, deleting, pasting and dropping. It asks permission, edits the
// storage, puts the caret after the new text and then announces the change, which registers the
// undo step. It returns false with the text untouched when the change is refused.
bool TextView::replaceCharacters(
    Range range, const AttributedString& replacement, const QString& actionName, bool typing)
{
    TextStorage* storage = textStorage();
    range = clampedRange(range);
    if (!storage || !shouldChangeTextInRange(range, replacement.string()))
        return false;
    // The flag is up only around the storage edit and is down again before the selection moves.
    _changingText = true;
    storage->replaceCharactersInRange(range, replacement);
    _changingText = false;
    // The record is put back after changeSelection, so the caret's own move past the typed text
    // cannot end a run of typing.
    const auto record = _typingRecord;
    // Replacing { 3, 2 } with four characters puts the caret at 7.
    changeSelection({ range.location + replacement.length(), 0 }, range.location + replacement.length());
    _typingRecord = record;
    // registerUndo reads the name and the typing flag from inside didChangeText, so both must be
    // set before that call.
    _undoActionName = actionName;
    _typing = typing;
    didChangeText();
    // Both are cleared here because didChangeText may skip registerUndo, and a later change from
    // elsewhere must not inherit them.
    _undoActionName.clear();
    _typing = false;
    return true;
}

// A run of typing extends its record instead of registering a new step.
void TextView::registerUndo(Range newRange, const AttributedString& oldText)
{
    TextStorage* storage = textStorage();
    // The flag is used up even when no undo is kept, so it holds for one change only.
    const bool typing = std::exchange(_typing, false);
    if (!_allowsUndo || !_undoManager || !storage) {
        // Without undo there is no registered step to extend, so the run ends here.
        _typingRecord.reset();
        return;
    }
    // Only a pure insertion directly after the run joins it. With a record at { 5, 3 }, a
    // character typed at 8 makes it { 5, 4 }. Typing over a selection has old text and starts a
    // new record, which the next characters then extend.
    if (typing && _typingRecord && !_typingRecord->done && oldText.length() == 0
        && newRange.location == maxRange(_typingRecord->range)) {
        // The registered action shares this record, so growing the range here changes what that
        // undo will remove.
        _typingRecord->range.length += newRange.length;
        return;
    }
    auto record = std::make_shared<UndoRecord>();
    record->storage = storage->weak_from_this();
    record->view = this;
    record->undoManager = _undoManager;
    record->range = newRange;
    record->oldText = oldText;
    // The action is registered for the storage, not the view, so it can outlive the view.
    _undoManager->registerUndo(storage, [record] { undoReplacement(record); });
    if (!_undoActionName.isEmpty())
        _undoManager->setActionName(_undoActionName);
    // Any change that is not typing ends the run, and the next typed character opens a new step.
    _typingRecord = typing ? record : nullptr;
}

// Puts the old text back and registers the opposite replacement (the redo).
void TextView::undoReplacement(const std::shared_ptr<UndoRecord>& record)
{
    // Set first, so that typing cannot extend a step that has left the undo stack.
    record->done = true;
    // The view's path also restores the selection and announces the change. It needs the view to
    // exist and still show this storage, otherwise the text is put back in the storage directly.
    if (record->view && record->view->textStorage() == record->storage.lock().get()) {
        record->view->restoreReplacement(record);
        return;
    }
    const auto storage = record->storage.lock();
    if (!storage)
        return;
    const Range range { record->range.location,
        std::min(record->range.length, storage->length() - record->range.location) };
    auto inverse = std::make_shared<UndoRecord>(*record);
    // The copy took over the flag just set, but the inverse has not been undone yet.
    inverse->done = false;
    // Once put back, the old text fills its own length from the same location. That is the range
    // the redo has to replace.
    inverse->range = { range.location, record->oldText.length() };
    // Read before the edit below, which removes these characters.
    inverse->oldText = storage->attributedSubstringFromRange(range);
    record->undoManager->registerUndo(storage.get(), [inverse] { undoReplacement(inverse); });
    storage->replaceCharactersInRange(range, record->oldText);
}

// Undo and redo through the view. The delegate is not asked beforehand, but it hears of the result
// through didChangeText.
void TextView::restoreReplacement(const std::shared_ptr<UndoRecord>& record)
{
    TextStorage* storage = textStorage();
    const Range range = clampedRange(record->range);
    auto inverse = std::make_shared<UndoRecord>(*record);
    inverse->done = false;
    // Undoing an insertion has an empty old text, so this is an empty range at the place where the
    // inserted text began.
    inverse->range = { range.location, record->oldText.length() };
    inverse->oldText = storage->attributedSubstringFromRange(range);
    record->undoManager->registerUndo(storage, [inverse] { undoReplacement(inverse); });
    _changingText = true;
    storage->replaceCharactersInRange(range, record->oldText);
    _changingText = false;
    // Typing after an undo must open a new step.
    _typingRecord.reset();
    // The inverse is already registered. A change still noted here could make didChangeText
    // register another step.
    _pendingChange.reset();
    // Selects the text that came back, or leaves a caret where nothing did.
    changeSelection(inverse->range, inverse->range.location);
    didChangeText();
}

// Typed text takes the typing attributes; when they are those of the text
// before it, it simply continues that run (dictionary values included).
AttributedString TextView::typedString(const QString& text) const
{
    TextStorage* storage = textStorage();
    // Only a caret with a character before it can continue a run. Text typed over a selection or
    // at the start takes the typing attributes directly.
    if (storage && _selection.length == 0 && _selection.location > 0) {
        const AttributeSet& before = storage->attributeSetAtIndex(_selection.location - 1);
        if (AttributeSet::fromDictionary(_typingAttributes, 0).sameValues(before)) {
            // The new text is built from a copy of the preceding character instead of from equal
            // attributes, because two values that look equal can still form separate runs.
            // Replacing that one character hands its attributes to the text.
            AttributedString typed = storage->attributedSubstringFromRange({ _selection.location - 1, 1 });
            typed.replaceCharactersInRange({ 0, 1 }, text);
            return typed;
        }
    }
    return AttributedString(text, _typingAttributes);
}

void TextView::insertText(const QString& text)
{
    // An empty string would otherwise delete the selection.
    if (!text.isEmpty())
        replaceCharacters(_selection, typedString(text), TypingActionName, true);
}

// The text keeps its own attributes and forms an undo step of its own. Unlike the plain version,
// an empty text here deletes the selection.
void TextView::insertText(const AttributedString& text)
{
    replaceCharacters(_selection, text, TypingActionName, false);
}

void TextView::insertNewline()
{
    // Goes in as typed text, so a line break can join the current run and be undone with it.
    insertText(QStringLiteral("\n"));
}

void TextView::insertTab()
{
    insertText(QStringLiteral("\t"));
}

void TextView::deleteBackward()
{
    // A selection is deleted whole, whatever its last character is.
    if (_selection.length > 0) {
        replaceCharacters(_selection, AttributedString(), TypingActionName, false);
        return;
    }
    if (_selection.location == 0)
        return;
    // Steps by grapheme, so an "e" with a combining accent or a surrogate pair goes in one press.
    // With such a pair before a caret at 2, the range is { 0, 2 }.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, string());
    finder.setPosition(static_cast<int>(_selection.location));
    // The finder answers -1 when it has no earlier boundary.
    const qint64 start = std::max<qint64>(finder.toPreviousBoundary(), 0);
    // Not passed as typing, so each press is its own undo step.
    replaceCharacters({ start, _selection.location - start }, AttributedString(), TypingActionName, false);
}

void TextView::deleteForward()
{
    if (_selection.length > 0) {
        replaceCharacters(_selection, AttributedString(), TypingActionName, false);
        return;
    }
    const QString text = string();
    // Nothing follows the caret at the end of the text.
    if (_selection.location >= text.size())
        return;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(static_cast<int>(_selection.location));
    const qint64 end = finder.toNextBoundary();
    // A negative boundary means none was found, and the deletion then runs to the end of the text.
    replaceCharacters({ _selection.location, (end < 0 ? text.size() : end) - _selection.location },
        AttributedString(), TypingActionName, false);
}

void TextView::selectAll()
{
    // Anchored at the start, so extending afterwards moves the end.
    changeSelection({ 0, string().size() }, 0);
}

// The end of the selection that moves while extending, opposite the anchor. For { 3, 4 } it is 7
// when the anchor is 3, and 3 when the anchor is 7.
qint64 TextView::freeEnd() const
{
    return _anchor == _selection.location ? maxRange(_selection) : _selection.location;
}

void TextView::moveLeft(bool extend)
{
    // A horizontal move gives up the column kept for moving up and down.
    _goalX.reset();
    // Without extending, a selection collapses to its near edge and the caret goes no further: {
    // 3, 4 } becomes a caret at 3, or at 7 in moveRight.
    if (!extend && _selection.length > 0) {
        changeSelection({ _selection.location, 0 }, _selection.location);
        return;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, string());
    finder.setPosition(static_cast<int>(extend ? freeEnd() : _selection.location));
    extendSelectionTo(std::max<qint64>(finder.toPreviousBoundary(), 0), extend);
}

void TextView::moveRight(bool extend)
{
    _goalX.reset();
    if (!extend && _selection.length > 0) {
        changeSelection({ maxRange(_selection), 0 }, maxRange(_selection));
        return;
    }
    const QString text = string();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(static_cast<int>(extend ? freeEnd() : _selection.location));
    const qint64 next = finder.toNextBoundary();
    // At the end of the text the finder has no next boundary, so the caret stays at the end.
    extendSelectionTo(next < 0 ? text.size() : next, extend);
}

// The insertion index one line above (-1) or below (+1), at the goal x.
qint64 TextView::verticalNeighbour(qint64 index, int direction)
{
    LayoutManager* manager = layoutManager();
    TextContainer* container = nullptr;
    const QRectF caret = manager->insertionPointRectForCharacterIndex(index, &container);
    // An index laid out in another container has no neighbour here and comes back unchanged.
    if (container != _container.get())
        return index;
    // Taken from the first vertical move and then kept, so passing through a short line does not
    // lose the column.
    if (!_goalX)
        _goalX = caret.x();
    // Up from the top line goes to the start of the container's text.
    if (direction < 0 && caret.top() <= 0)
        return manager->glyphRangeForTextContainer(_container.get()).location;
    // One unit beyond the caret's edge falls in the adjoining line.
    const double y = direction < 0 ? caret.top() - 1 : caret.bottom() + 1;
    const qint64 target = manager->characterIndexForInsertionAtPoint(QPointF(*_goalX, y), _container.get());
    // When the point below gives no later index there is no line to move to, so the caret goes to
    // the end of the container's text.
    if (direction > 0 && target <= index)
        return maxRange(manager->glyphRangeForTextContainer(_container.get()));
    return target;
}

void TextView::moveVertically(int direction, bool extend)
{
    if (!layoutManager())
        return;
    // Without extending, up leaves from the start of the selection and down from its end.
    const qint64 from = extend ? freeEnd() : (direction < 0 ? _selection.location : maxRange(_selection));
    const auto goal = _goalX;
    const qint64 to = verticalNeighbour(from, direction);
    const auto kept = _goalX;
    extendSelectionTo(to, extend);
    // Put back after the selection has changed. A goal from an earlier vertical move wins over the
    // one verticalNeighbour has just chosen.
    _goalX = goal ? goal : kept;
}

void TextView::moveUp(bool extend)
{
    moveVertically(-1, extend);
}

void TextView::moveDown(bool extend)
{
    moveVertically(1, extend);
}

// The line fragment's characters around an insertion index; an index after
// a final terminator is on the empty last line.
Range TextView::lineAroundIndex(qint64 index) const
{
    const QString text = string();
    // In "ab\n" index 3 is on the empty last line and gives { 3, 0 }.
    if (!layoutManager() || (index >= text.size() && (text.isEmpty() || isParagraphSeparator(text.back()))))
        return { text.size(), 0 };
    Range line;
    // The end of a text without a final terminator has no character of its own, so the last one
    // stands in. In "ab\ncd" index 5 looks up 4.
    layoutManager()->lineFragmentRectForGlyphAtIndex(std::min<qint64>(index, text.size() - 1), &line);
    return line;
}

void TextView::moveToBeginningOfLine(bool extend)
{
    _goalX.reset();
    extendSelectionTo(lineAroundIndex(extend ? freeEnd() : _selection.location).location, extend);
}

void TextView::moveToEndOfLine(bool extend)
{
    _goalX.reset();
    const QString text = string();
    const Range line = lineAroundIndex(extend ? freeEnd() : maxRange(_selection));
    qint64 end = maxRange(line);
    // The caret must stop before the terminator or it would land on the next line. In "ab\r\n" the
    // end steps from 4 back to 2, and on an empty line it stops at the line's start.
    while (end > line.location && isParagraphSeparator(text.at(end - 1)))
        --end;
    extendSelectionTo(end, extend);
}

void TextView::setFont(const Font& font)
{
    // Applies to the whole text and to what is typed next. It does not go through
    // shouldChangeTextInRange, so the delegate is not asked and no undo step is noted.
    _typingAttributes.insert(FontAttributeName, font.attributeValue());
    if (TextStorage* storage = textStorage())
        storage->addAttribute(FontAttributeName, font.attributeValue(), { 0, storage->length() });
    sizeToFit();
}

void TextView::setFont(const Font& font, Range range)
{
    // Leaves the typing attributes as they are.
    if (TextStorage* storage = textStorage())
        storage->addAttribute(FontAttributeName, font.attributeValue(), clampedRange(range));
}

void TextView::setAlignment(TextAlignment alignment, Range range)
{
    TextStorage* storage = textStorage();
    if (!storage)
        return;
    const Range part = clampedRange(range);
    // Groups the changes to the separate runs into one edit of the storage.
    storage->beginEditing();
    storage->enumerateAttribute(
        ParagraphStyleAttributeName, part, [&](const QVariant& value, Range run, bool*) {
            // Each run starts from its own style, so its other paragraph settings survive. A run
            // without a style gets a default one.
            ParagraphStyle style
                = value.canConvert<ParagraphStyle>() ? value.value<ParagraphStyle>() : ParagraphStyle();
            style.setAlignment(alignment);
            storage->addAttribute(ParagraphStyleAttributeName, QVariant::fromValue(style), run);
        });
    storage->endEditing();
    // Text typed next follows the same alignment.
    ParagraphStyle typing = _typingAttributes.value(ParagraphStyleAttributeName).value<ParagraphStyle>();
    typing.setAlignment(alignment);
    _typingAttributes.insert(ParagraphStyleAttributeName, QVariant::fromValue(typing));
}

Range TextView::rangeForUserCharacterAttributeChange() const
{
    // NotFound tells callers that nothing may change. An empty selection is a valid answer, which
    // they apply to the typing attributes alone.
    if (!_editable || !textStorage())
        return { NotFound, 0 };
    return _selection;
}

Range TextView::rangeForUserParagraphAttributeChange() const
{
    if (!_editable || !textStorage())
        return { NotFound, 0 };
    // Widens the selection to whole paragraphs, final terminator included. In "ab\ncd\nef" a caret
    // at 4 gives { 3, 3 }.
    const QString text = string();
    qint64 start = _selection.location;
    while (start > 0 && !isParagraphSeparator(text.at(start - 1)))
        --start;
    qint64 end = maxRange(_selection);
    while (end < text.size() && !isParagraphSeparator(text.at(end)))
        ++end;
    // The last paragraph may have no terminator, so the end is held to the text's length.
    end = std::min<qint64>(end + 1, text.size());
    return { start, end - start };
}

void TextView::changeColor(const ColorRef& color)
{
    const QVariant value = QVariant::fromValue(color);
    // Set before the checks, so text typed next has the colour even when there is no selection to
    // recolour.
    _typingAttributes.insert(ForegroundColorAttributeName, value);
    const Range range = rangeForUserCharacterAttributeChange();
    if (range.location == NotFound || range.length == 0 || !shouldChangeTextInRange(range, std::nullopt))
        return;
    // The length does not change, so didChangeText registers the step with the old attributes.
    textStorage()->addAttribute(ForegroundColorAttributeName, value, range);
    didChangeText();
}

void TextView::tightenKerning()
{
    stepKerning(-1);
}

void TextView::loosenKerning()
{
    stepKerning(1);
}

void TextView::stepKerning(int direction)
{
    const Range range = rangeForUserCharacterAttributeChange();
    if (range.location == NotFound)
        return;
    // With only a caret, the step goes to the typing attributes and no undo step is made. An
    // absent kern counts as 0.
    if (range.length == 0) {
        const QVariant kern = _typingAttributes.value(KernAttributeName);
        _typingAttributes.insert(KernAttributeName,
            steppedKern(kern.isValid() ? kern.toDouble() : 0, font().pointSize(), direction));
        return;
    }
    if (!shouldChangeTextInRange(range, std::nullopt))
        return;
    adjustKerning(*textStorage(), range, direction);
    didChangeText();
}

void TextView::useStandardKerning()
{
    // The attribute is removed rather than set to 0, since a kern of 0 is a value of its own.
    _typingAttributes.remove(KernAttributeName);
    const Range range = rangeForUserCharacterAttributeChange();
    if (range.location == NotFound || range.length == 0 || !shouldChangeTextInRange(range, std::nullopt))
        return;
    textStorage()->removeAttribute(KernAttributeName, range);
    didChangeText();
}

void TextView::copy()
{
    TextStorage* storage = textStorage();
    // An empty selection leaves the clipboard's contents alone.
    if (!storage || _selection.length == 0)
        return;
    // The clipboard takes ownership of the data.
    QGuiApplication::clipboard()->setMimeData(mimeDataForSelection().release());
}

void TextView::cut()
{
    if (_selection.length == 0)
        return;
    // Must come before the replacement, which empties the selection. On a read-only view the copy
    // is still made and the removal is then refused.
    copy();
    replaceCharacters(_selection, AttributedString(), CutActionName, false);
}

void TextView::paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    if (const auto text = attributedStringFromMimeData(*data, _typingAttributes))
        replaceCharacters(_selection, *text, PasteActionName, false);
}

void TextView::pasteAndMatchStyle()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Takes only the plain text and gives it the typing attributes. Empty text is passed over, as
    // it would delete the selection.
    if (data && data->hasText() && !data->text().isEmpty())
        replaceCharacters(
            _selection, AttributedString(data->text(), _typingAttributes), PasteActionName, false);
}

bool TextView::replaceCharactersInRange(
    Range range, const AttributedString& replacement, const QString& actionName)
{
    // For callers outside the typing path: the change is always a step of its own under their
    // name.
    return replaceCharacters(range, replacement, actionName, false);
}

void TextView::undo()
{
    if (_undoManager)
        _undoManager->undo();
}

void TextView::redo()
{
    if (_undoManager)
        _undoManager->redo();
}

void TextView::keyPressEvent(QKeyEvent* event)
{
    keyDown(event);
}

void TextView::keyDown(QKeyEvent* event)
{
    // Shortcuts come first, so their keys are never inserted as text. Editing keys must also
    // precede the text below, because Return and Backspace carry control characters.
    if (handleShortcut(event) || handleMovementKey(event) || handleEditingKey(event))
        return;
    const QString text = event->text();
    if (_editable && !text.isEmpty() && text.at(0).isPrint())
        insertText(text);
    else
        event->ignore();
}

bool TextView::handleShortcut(QKeyEvent* event)
{
    // Matching standard keys follows the platform's own bindings. A match counts as handled even
    // when the action has nothing to do, such as Copy without a selection.
    const std::pair<QKeySequence::StandardKey, void (TextView::*)()> shortcuts[] = {
        { QKeySequence::SelectAll, &TextView::selectAll },
        { QKeySequence::Copy, &TextView::copy },
        { QKeySequence::Cut, &TextView::cut },
        { QKeySequence::Paste, &TextView::paste },
        { QKeySequence::Undo, &TextView::undo },
        { QKeySequence::Redo, &TextView::redo },
    };
    for (const auto& [key, action] : shortcuts) {
        if (event->matches(key)) {
            (this->*action)();
            return true;
        }
    }
    return false;
}

bool TextView::handleMovementKey(QKeyEvent* event)
{
    // Shift is the only modifier looked at here.
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        moveLeft(extend);
        return true;
    case Qt::Key_Right:
        moveRight(extend);
        return true;
    case Qt::Key_Up:
        moveUp(extend);
        return true;
    case Qt::Key_Down:
        moveDown(extend);
        return true;
    case Qt::Key_Home:
        moveToBeginningOfLine(extend);
        return true;
    case Qt::Key_End:
        moveToEndOfLine(extend);
        return true;
    default:
        return false;
    }
}

bool TextView::handleEditingKey(QKeyEvent* event)
{
    // These keys count as handled even on a read-only view, where replaceCharacters refuses the
    // change.
    switch (event->key()) {
    case Qt::Key_Backspace:
        deleteBackward();
        return true;
    case Qt::Key_Delete:
        deleteForward();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        insertNewline();
        return true;
    case Qt::Key_Tab:
        insertTab();
        return true;
    default:
        return false;
    }
}

void TextView::inputMethodEvent(QInputMethodEvent* event)
{
    // Only committed text is inserted, and it joins a run of typing like text from the keyboard.
    if (!event->commitString().isEmpty())
        insertText(event->commitString());
    event->accept();
}

void TextView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    setNeedsDisplay();
}

void TextView::focusOutEvent(QFocusEvent* event)
{
    // Typing after the focus returns starts a new undo step.
    _typingRecord.reset();
    QWidget::focusOutEvent(event);
    setNeedsDisplay();
}

} // namespace platform

// Spelling checked while typing in a Qt text view.
#include "platform/text/ContinuousSpellChecker.h"

#include "platform/text/SpellCheckHighlighter.h"
#include "platform/text/SpellChecker.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <memory>

namespace platform {

namespace {

constexpr int continuousSpellCheckerSuggestionLimit = 5;

} // namespace

// The view is the parent, so Qt deletes this object together with it, and the highlighter is in
// turn a child of this object. Each constructor sets one of the two typed pointers and leaves the
// other null, and the methods below tell the kinds of view apart by that.
ContinuousSpellChecker::ContinuousSpellChecker(QTextEdit* view, SpellChecker& checker)
    : QObject(view)
    , _textEdit(view)
    , _view(view)
    , _checker(checker)
    , _highlighter(new SpellCheckHighlighter(checker, this))
{
    // A scroll area receives its context menu events on the viewport, so the filter sits there and
    // not on the view. eventFilter() compares the watched object with the same viewport.
    view->viewport()->installEventFilter(this);
}

ContinuousSpellChecker::ContinuousSpellChecker(QPlainTextEdit* view, SpellChecker& checker)
    : QObject(view)
    , _plainTextEdit(view)
    , _view(view)
    , _checker(checker)
    , _highlighter(new SpellCheckHighlighter(checker, this))
{
    view->viewport()->installEventFilter(this);
}

ContinuousSpellChecker::~ContinuousSpellChecker() = default;

SpellChecker& ContinuousSpellChecker::defaultChecker()
{
    return SpellChecker::sharedSpellChecker();
}

QTextDocument* ContinuousSpellChecker::document() const
{
    if (_textEdit)
        return _textEdit->document();
    return _plainTextEdit ? _plainTextEdit->document() : nullptr;
}

void ContinuousSpellChecker::setEnabled(bool enabled)
{
    if (enabled == _enabled)
        return;
    // The flag changes before the timer runs, and attachHighlighter() reads it again, so turning
    // checking off in between cancels the pending attachment.
    _enabled = enabled;
    if (!enabled) {
        // Formats change, not text: the view must not report an edit.
        const QSignalBlocker quiet(_view);
        // Detaching makes QSyntaxHighlighter clear the formats it laid over the document, which is
        // what removes the underlines at once.
        _highlighter->setDocument(nullptr);
        return;
    }
    // The dictionary loads on the next turn of the event loop, not while views are built.
    QTimer::singleShot(0, this, [this] { attachHighlighter(); });
}

void ContinuousSpellChecker::attachHighlighter()
{
    // On, off and on again within one turn queues two timers: the first attaches and the second
    // stops here because the highlighter has a document. Without a dictionary nothing is attached,
    // although isEnabled() stays true.
    if (!_enabled || _highlighter->document() || !_checker.hasDictionary())
        return;
    const QSignalBlocker quiet(_view);
    _highlighter->setDocument(document());
    // setDocument() leaves the first highlighting to a later turn, when the blocker is gone.
    // Running it here keeps the pass under the blocker.
    _highlighter->rehighlight();
}

QTextCursor ContinuousSpellChecker::cursorForPosition(const QPoint& viewportPosition) const
{
    if (_textEdit)
        return _textEdit->cursorForPosition(viewportPosition);
    return _plainTextEdit->cursorForPosition(viewportPosition);
}

QMenu* ContinuousSpellChecker::standardContextMenu(const QPoint& viewportPosition) const
{
    if (_textEdit)
        return _textEdit->createStandardContextMenu(viewportPosition);
    return _plainTextEdit->createStandardContextMenu(viewportPosition);
}

QTextCursor ContinuousSpellChecker::misspelledWordAt(const QTextCursor& cursor) const
{
    const QTextBlock block = cursor.block();
    // Misspelled ranges count from the start of the block, cursor positions from the start of the
    // document. With a block at 40 and a cursor at 47 the offset is 7, a range of 4 characters at
    // 5 contains it, and the selection runs from 45 to 49.
    const qint64 offset = cursor.position() - block.position();
    for (const Range& range : _checker.misspelledRanges(block.text())) {
        // The pointer may rest just after the word's last letter.
        if (offset >= range.location && offset <= maxRange(range)) {
            QTextCursor word(block);
            word.setPosition(block.position() + int(range.location));
            // The first setPosition() moved anchor and position together; keeping the anchor here
            // is what selects the word.
            word.setPosition(block.position() + int(maxRange(range)), QTextCursor::KeepAnchor);
            return word;
        }
    }
    return {};
}

QMenu* ContinuousSpellChecker::contextMenuForPosition(const QPoint& viewportPosition)
{
    QMenu* menu = standardContextMenu(viewportPosition);
    if (!_enabled || !_checker.hasDictionary())
        return menu;
    const QTextCursor word = misspelledWordAt(cursorForPosition(viewportPosition));
    if (word.isNull())
        return menu;
    // Taken before anything is inserted, so that each insertion goes ahead of the same action and
    // the suggestions keep their order at the top. It is null for an empty menu, where
    // insertAction() appends.
    QAction* first = menu->actions().value(0);
    const QStringList suggestions
        = _checker.suggestionsForWord(word.selectedText(), continuousSpellCheckerSuggestionLimit);
    const bool readOnly = _textEdit ? _textEdit->isReadOnly() : _plainTextEdit->isReadOnly();
    for (const QString& suggestion : suggestions) {
        auto* action = new QAction(suggestion, menu);
        action->setEnabled(!readOnly);
        // The cursor is captured by value and Qt adjusts it as the document changes. Its selection
        // makes insertText() replace the word, and the edit block makes that one undo step.
        connect(action, &QAction::triggered, this, [word, suggestion] {
            QTextCursor replace = word;
            replace.beginEditBlock();
            replace.insertText(suggestion);
            replace.endEditBlock();
        });
        menu->insertAction(first, action);
    }
    if (suggestions.isEmpty()) {
        auto* none = new QAction(tr("No Guesses Found"), menu);
        none->setEnabled(false);
        menu->insertAction(first, none);
    }
    if (first)
        menu->insertSeparator(first);
    return menu;
}

bool ContinuousSpellChecker::eventFilter(QObject* watched, QEvent* event)
{
    // Events are left to the view when it has another context menu policy, so a menu of its own is
    // not replaced.
    if (event->type() != QEvent::ContextMenu || !_enabled || watched != _view->viewport()
        || _view->contextMenuPolicy() != Qt::DefaultContextMenu)
        return QObject::eventFilter(watched, event);
    auto* contextEvent = static_cast<QContextMenuEvent*>(event);
    std::unique_ptr<QMenu> menu(contextMenuForPosition(contextEvent->pos()));
    // exec() returns once the menu is closed, and the unique_ptr then deletes the menu with the
    // actions parented to it. Returning true keeps the view from opening a second menu.
    menu->exec(contextEvent->globalPos());
    return true;
}

} // namespace platform

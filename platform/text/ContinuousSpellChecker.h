// Spelling checked while typing in a QTextEdit or QPlainTextEdit: misspelled
// words are underlined while the checker is on, and the view's context menu
// offers replacements for the misspelled word under the pointer.
#pragma once

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QMenu;
class QPlainTextEdit;
class QPoint;
class QTextCursor;
class QTextDocument;
class QTextEdit;

namespace platform {

class SpellCheckHighlighter;
class SpellChecker;

class ContinuousSpellChecker : public QObject {
    Q_OBJECT
public:
    // Belongs to the view; off until turned on.
    explicit ContinuousSpellChecker(QTextEdit* view, SpellChecker& checker = defaultChecker());
    explicit ContinuousSpellChecker(QPlainTextEdit* view, SpellChecker& checker = defaultChecker());
    ~ContinuousSpellChecker() override;

    bool isEnabled() const { return _enabled; }
    // Underlines appear once the event loop turns; off removes them at once.
    // Neither way edits the text.
    void setEnabled(bool enabled);

    // The view's standard context menu at a point of its viewport, led by at
    // most five replacements when the word there is misspelled. The caller
    // owns the menu.
    QMenu* contextMenuForPosition(const QPoint& viewportPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static SpellChecker& defaultChecker();
    QTextDocument* document() const;
    void attachHighlighter();
    QTextCursor cursorForPosition(const QPoint& viewportPosition) const;
    QMenu* standardContextMenu(const QPoint& viewportPosition) const;
    // The misspelled word around the cursor, selected; a null cursor when there is none.
    QTextCursor misspelledWordAt(const QTextCursor& cursor) const;

    QPointer<QTextEdit> _textEdit;
    QPointer<QPlainTextEdit> _plainTextEdit;
    QAbstractScrollArea* _view;
    SpellChecker& _checker;
    SpellCheckHighlighter* _highlighter;
    bool _enabled = false;
};

} // namespace platform

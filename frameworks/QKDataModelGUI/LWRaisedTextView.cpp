// The card's text editor.
#include "frameworks/QKDataModelGUI/LWRaisedTextView.h"

#include "platform/text/ContinuousSpellChecker.h"

#include <QTextCursor>

LWRaisedTextView::LWRaisedTextView(QWidget* parent)
    : QPlainTextEdit(parent)
    , _spellChecker(new platform::ContinuousSpellChecker(this))
{
    // Tab moves on to the next field instead of being typed into the text.
    setTabChangesFocus(true);
}

LWRaisedTextView::~LWRaisedTextView() = default;

QStringList LWRaisedTextView::completionsForPartialWord() const
{
    if (!isAutocompleting())
        return {};
    // textCursor() returns a copy, so selecting here does not change what the user sees selected.
    // With the cursor after "Joh" in "John" the partial word is "Joh"; when it is empty the source
    // is not asked.
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::StartOfWord, QTextCursor::KeepAnchor);
    const QString partial = cursor.selectedText();
    return partial.isEmpty() ? QStringList() : _source(partial);
}

bool LWRaisedTextView::isContinuousSpellCheckingEnabled() const
{
    return _spellChecker->isEnabled();
}

void LWRaisedTextView::setContinuousSpellCheckingEnabled(bool enabled)
{
    _spellChecker->setEnabled(enabled);
}

void LWRaisedTextView::setDrawsBackground(bool draws)
{
    _drawsBackground = draws;
    // The viewport paints the Base colour set by setBackgroundColor(); with filling off, what lies
    // behind the editor shows through.
    viewport()->setAutoFillBackground(draws);
}

void LWRaisedTextView::setBackgroundColor(const QColor& color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Base, color);
    setPalette(colors);
}

void LWRaisedTextView::setFontColor(const QColor& color)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Text, color);
    setPalette(colors);
}

// Draws a red wavy underline under each misspelled word.
#include "platform/text/SpellCheckHighlighter.h"

#include "platform/text/SpellChecker.h"

namespace platform {

// Keeps only a reference to the checker, which must outlive the highlighter.
SpellCheckHighlighter::SpellCheckHighlighter(SpellChecker& checker, QObject* parent)
    : QSyntaxHighlighter(parent)
    , _checker(checker)
{
}

QTextCharFormat SpellCheckHighlighter::misspelledFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

void SpellCheckHighlighter::highlightBlock(const QString& text)
{
    const QTextCharFormat format = misspelledFormat();
    // Qt calls this with the text of one block. The ranges count from the start of that text, as
    // setFormat expects, so they need no shift.
    for (const Range& range : _checker.misspelledRanges(text))
        setFormat(int(range.location), int(range.length), format);
}

} // namespace platform

// Draws a red wavy underline under each misspelled word of a text document.
#pragma once

#include <QSyntaxHighlighter>

namespace platform {

class SpellChecker;

class SpellCheckHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    // Highlights no document until one is set.
    SpellCheckHighlighter(SpellChecker& checker, QObject* parent);

    SpellChecker& spellChecker() const { return _checker; }
    // The format of a misspelled word.
    static QTextCharFormat misspelledFormat();

protected:
    void highlightBlock(const QString& text) override;

private:
    SpellChecker& _checker;
};

} // namespace platform

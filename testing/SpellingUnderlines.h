// The words a spelling highlighter underlined in a laid-out document, for the
// tests of the views that check spelling.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace testing_support {

struct SpellingUnderline {
    int position = 0; // in the document
    int length = 0;
    QString word;
};

inline QList<SpellingUnderline> spellingUnderlines(const QTextDocument& document)
{
    QList<SpellingUnderline> underlines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                underlines.append({ block.position() + range.start, range.length,
                    block.text().mid(range.start, range.length) });
    return underlines;
}

inline QStringList spellingUnderlinedWords(const QTextDocument& document)
{
    QStringList words;
    for (const SpellingUnderline& underline : spellingUnderlines(document))
        words.append(underline.word);
    return words;
}

} // namespace testing_support

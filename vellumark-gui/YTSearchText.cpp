/*
 * Turns the text of a search field into search words, either one quoted phrase or separate pieces,
 * and in a picture search takes a colour name out of them.
 */
#include "vellumark-gui/YTSearchText.h"

#include <QRegularExpression>

namespace {

// Brings typed text into the form of the colour names, so "bLUE" and "BLUE" both match "Blue". An
// empty piece stays empty.
QString capitalized(const QString& piece)
{
    return piece.left(1).toUpper() + piece.mid(1).toLower();
}

} // namespace

YTSearchTerms searchTermsFromText(const QString& text, bool pictureSearch, const QStringList& colorNames)
{
    YTSearchTerms terms;
    // A lone quote goes on to the splitting below and becomes a word itself. An empty pair of
    // quotes gives no word, and text after the closing quote is dropped.
    if (text.startsWith(QLatin1Char('"')) && text.size() > 1) {
        const qsizetype closing = text.indexOf(QLatin1Char('"'), 1);
        const QString phrase = closing < 0 ? text.mid(1) : text.mid(1, closing - 1);
        if (!phrase.isEmpty())
            terms.words.append(phrase);
    } else {
        static const QRegularExpression separators(QStringLiteral("[ ,]"));
        for (const QString& piece : text.split(separators, Qt::SkipEmptyParts)) {
            if (pictureSearch && colorNames.contains(capitalized(piece))) {
                // The first colour wins. A later one is neither stored nor searched for as a word.
                if (terms.color.isEmpty())
                    terms.color = capitalized(piece);
                continue;
            }
            terms.words.append(piece);
        }
    }
    // "Letter b" would otherwise be two words. The case is kept as typed.
    if (terms.words.size() == 2
        && terms.words.at(0).compare(QStringLiteral("letter"), Qt::CaseInsensitive) == 0
        && terms.words.at(1).size() == 1)
        terms.words = QStringList { terms.words.join(QLatin1Char(' ')) };
    return terms;
}

// Reading the text of a search field: the words to search for, and in a
// picture search a colour name typed among them.
#pragma once

#include <QString>
#include <QStringList>

struct YTSearchTerms {
    QStringList words;
    // The first piece that names one of the browser's colours (picture search only).
    QString color;
};

// A text that begins with a double quote (and is longer than one character)
// is one phrase up to the closing quote, or to the end without one. Any
// other text is split at blanks and commas; in a picture search a piece whose
// capitalized form is one of the colour names is no word. "letter" followed
// by one character becomes the one word of both joined by a blank.
YTSearchTerms searchTermsFromText(const QString& text, bool pictureSearch, const QStringList& colorNames);

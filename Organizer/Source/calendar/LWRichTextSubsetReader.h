// Reads the text of the application's own rich-text resources: groups,
// control words (\par and \line break lines, \tab, \'hh and \uN escapes),
// ignorable destinations (font and colour tables, \*). Formatting is dropped.
// A ".rtfd" package is read through its "TXT.rtf".
#pragma once

#include <QByteArray>
#include <QString>

class LWRichTextSubsetReader {
public:
    static QString plainText(const QByteArray& rtf);
    // The text of the file or package at the path; empty when unreadable.
    static QString plainTextOfFile(const QString& path);
};

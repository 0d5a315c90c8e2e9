// The plain characters of an RTF document: text runs, paragraph and line
// breaks, tabs, hex and Unicode escapes; the font, colour and style tables,
// pictures and other ignorable destinations give nothing.
#pragma once

#include <QByteArray>
#include <QString>

class RBRTFPlainText {
public:
    // Whether the bytes begin as an RTF document ("{\rtf").
    static bool isRTF(const QByteArray& bytes);
    static QString plainText(const QByteArray& rtf);
};

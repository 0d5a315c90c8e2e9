/*
 * Turns rich text into plain text in one forward pass over the bytes, without building a document
 * tree. A stack holds one skip flag for each open group, and output is added only while the top
 * flag is false. Control words add a break, tab or character, mark the group as skipped, or
 * vanish. The file entry point resolves a package to its inner file and hands the bytes to the
 * same pass.
 */
#include "Organizer/Source/calendar/LWRichTextSubsetReader.h"

#include "platform/foundation/FileOperations.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <cctype>

QString LWRichTextSubsetReader::plainText(const QByteArray& rtf)
{
    QString text;
    // Per group: whether its text is skipped.
    QList<bool> skipping { false };
    int skipAfterUnicode = 0;
    const qsizetype size = rtf.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = rtf[i];
        if (c == '{') {
            // A nested group starts with its parent's flag, so everything inside a skipped
            // destination stays skipped until that destination closes.
            skipping.append(skipping.last());
        } else if (c == '}') {
            // The bottom entry is never removed, so last() stays valid even when the input has
            // more closing than opening braces.
            if (skipping.size() > 1)
                skipping.removeLast();
        } else if (c == '\\' && i + 1 < size) {
            const char next = rtf[i + 1];
            if (next == '\\' || next == '{' || next == '}') {
                if (!skipping.last())
                    text += QLatin1Char(next);
                ++i;
            } else if (next == '\'' && i + 3 < size) {
                bool ok = false;
                const int code = rtf.mid(i + 2, 2).toInt(&ok, 16);
                if (ok && !skipping.last() && skipAfterUnicode == 0)
                    text += QChar(code);
                skipAfterUnicode = qMax(0, skipAfterUnicode - 1);
                // With the loop's own step this passes all four characters of the escape.
                i += 3;
            } else if (next == '*') {
                skipping.last() = true;
                ++i;
            } else if (next == '\n' || next == '\r') {
                if (!skipping.last())
                    text += QLatin1Char('\n');
                ++i;
            } else {
                qsizetype j = i + 1;
                while (j < size && std::isalpha(static_cast<unsigned char>(rtf[j])))
                    ++j;
                const QByteArray word = rtf.mid(i + 1, j - i - 1);
                qsizetype k = j;
                // The number may carry a minus sign; without one, toInt() on the empty slice gives
                // 0.
                if (k < size && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) {
                    ++k;
                    while (k < size && std::isdigit(static_cast<unsigned char>(rtf[k])))
                        ++k;
                }
                const int parameter = rtf.mid(j, k - j).toInt();
                // One space after a control word is its delimiter, not text: "\par Next" gives a
                // line break and "Next".
                if (k < size && rtf[k] == ' ')
                    ++k;
                if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info"
                    || word == "expandedcolortbl" || word == "NeXTGraphic")
                    skipping.last() = true;
                else if (!skipping.last() && (word == "par" || word == "line"))
                    text += QLatin1Char('\n');
                else if (!skipping.last() && word == "tab")
                    text += QLatin1Char('\t');
                else if (!skipping.last() && word == "u") {
                    // The parameter is a signed 16-bit number, so codes above 32767 arrive
                    // negative: -3913 + 65536 = 61623.
                    text += QChar(char16_t(parameter < 0 ? parameter + 65536 : parameter));
                    skipAfterUnicode = 1;
                }
                // Steps back one because the loop's ++i then lands on the first character after
                // the control word.
                i = k - 1;
            }
        } else if (c == '\n' || c == '\r') {
            // Raw line ends merely wrap the source; line breaks in the text come from control
            // words or an escaped line end.
            continue;
        } else if (!skipping.last()) {
            if (skipAfterUnicode > 0)
                --skipAfterUnicode;
            else
                text += QLatin1Char(c);
        }
    }
    // Also drops the breaks that a leading or trailing \par left.
    return text.trimmed();
}

QString LWRichTextSubsetReader::plainTextOfFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty())
        return {};
    // Our note resources are a few kilobytes.
    constexpr qint64 maximumSize = 16 * 1024 * 1024;
    // A directory is taken as a package and its inner file is read instead.
    const auto data = platform::readRegularFile(
        info.isDir() ? QDir(path).filePath(QStringLiteral("TXT.rtf")) : path, maximumSize);
    return data ? plainText(*data) : QString();
}

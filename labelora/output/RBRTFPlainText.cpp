/*
 * Pulls readable text out of RTF bytes in a single forward pass, without building a document tree.
 * A stack of group states decides whether characters count: an opening brace copies the current
 * state, a closing brace drops it, and a skipped destination silences its group and the groups
 * inside it. Literal characters and symbols go through one put function, while hex escapes collect
 * as bytes and are decoded when the next character is put or the input ends, which keeps the two
 * in order. Control words that are not recognised give no text.
 */
#include "labelora/output/RBRTFPlainText.h"

#include "frameworks/RUDazizodazi/RBTextFileDecoder.h"

#include <QList>
#include <QSet>

#include <algorithm>

namespace {

// Groups nest at most this deep; deeper ones are read as skipped.
constexpr qsizetype maximumDepth = 256;

// What a group inherits from the one around it and gives back at its closing brace.
struct GroupState {
    bool skipped = false;
    int unicodeSkip = 1;
};

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The lookup compares the whole control word and its case, so "header" matches and "headery" does
// not.
const QSet<QByteArray>& skippedDestinations()
{
    static const QSet<QByteArray> names { "fonttbl", "colortbl", "stylesheet", "info", "pict", "header",
        "footer", "headerl", "headerr", "footerl", "footerr", "footnote", "listtable", "listoverridetable",
        "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping", "latentstyles",
        "datastore", "object", "fldinst" };
    return names;
}

} // namespace

bool RBRTFPlainText::isRTF(const QByteArray& bytes)
{
    return bytes.startsWith("{\\rtf");
}

QString RBRTFPlainText::plainText(const QByteArray& rtf)
{
    QString text;
    QByteArray pendingBytes; // hex escapes, decoded together as Windows-1252
    // The bottom entry stands for text outside the braces and is never removed, so groups.last()
    // is valid throughout.
    QList<GroupState> groups { GroupState {} };
    int charactersToSkip = 0;

    auto flushBytes = [&] {
        if (!pendingBytes.isEmpty())
            text += RBTextFileDecoder::decodeWindows1252(pendingBytes);
        pendingBytes.clear();
    };
    auto put = [&](const QString& characters) {
        if (groups.last().skipped)
            return;
        if (charactersToSkip > 0) {
            --charactersToSkip;
            return;
        }
        flushBytes();
        text += characters;
    };

    const qsizetype length = rtf.size();
    for (qsizetype i = 0; i < length; ++i) {
        const char c = rtf[i];
        if (c == '{') {
            GroupState inner = groups.last();
            // A group that is too deep is still pushed, as skipped, so that its closing brace
            // removes its own entry and not its parent's.
            if (groups.size() >= maximumDepth)
                inner.skipped = true;
            groups.append(inner);
            continue;
        }
        if (c == '}') {
            // Surplus closing braces are ignored and leave the bottom entry in place.
            if (groups.size() > 1)
                groups.removeLast();
            continue;
        }
        // Raw line ends in the source are layout of the file, not text; breaks come from control
        // words such as \par.
        if (c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            put(QString(QChar::fromLatin1(c)));
            continue;
        }
        if (++i >= length)
            break;
        const char next = rtf[i];
        if (next == '\'') {
            // A digit beyond the end of the input counts as invalid, so a cut-off escape adds no
            // byte.
            const int high = i + 1 < length ? hexValue(rtf[i + 1]) : -1;
            const int low = i + 2 < length ? hexValue(rtf[i + 2]) : -1;
            if (high < 0 || low < 0)
                continue;
            i += 2;
            if (groups.last().skipped)
                continue;
            if (charactersToSkip > 0) {
                --charactersToSkip;
                continue;
            }
            // The two digits make one byte: \'e9 gives 14 * 16 + 9 = 233. It waits here for its
            // neighbours and is decoded with them.
            pendingBytes.append(char(high * 16 + low));
            continue;
        }
        if (next == '*') {
            // Marks the enclosing group as an ignorable destination; it stays silent up to its
            // closing brace, even if the word that follows is one handled below.
            groups.last().skipped = true;
            continue;
        }
        if (!isLetter(next)) {
            if (next == '~')
                put(QString(QChar(0x00A0)));
            else if (next == '_')
                put(QString(QChar(0x2011)));
            else if (next == '\\' || next == '{' || next == '}')
                put(QString(QChar::fromLatin1(next)));
            continue;
        }
        qsizetype end = i;
        while (end < length && isLetter(rtf[end]))
            ++end;
        const QByteArray word = rtf.mid(i, end - i);
        bool hasParameter = false;
        qint64 parameter = 0;
        bool negative = false;
        // A minus belongs to the control word only when a digit follows; otherwise it is left to
        // be read as text.
        if (end < length && rtf[end] == '-' && end + 1 < length && isDigit(rtf[end + 1])) {
            negative = true;
            ++end;
        }
        while (end < length && isDigit(rtf[end])) {
            hasParameter = true;
            // Further digits are consumed but no longer added once the value reaches a million, so
            // a long run of digits cannot overflow.
            if (parameter < 1000000)
                parameter = parameter * 10 + (rtf[end] - '0');
            ++end;
        }
        if (negative)
            parameter = -parameter;
        // A blank ends the control word and belongs to it.
        if (end < length && rtf[end] == ' ')
            ++end;
        // The loop's own ++i then lands on the first character after the control word.
        i = end - 1;

        if (skippedDestinations().contains(word)) {
            groups.last().skipped = true;
        } else if (word == "par" || word == "line" || word == "sect" || word == "page") {
            put(QStringLiteral("\n"));
        } else if (word == "tab") {
            put(QStringLiteral("\t"));
        } else if (word == "uc" && hasParameter) {
            // The count belongs to the current group and ends with it; the clamp keeps a damaged
            // file from swallowing long stretches of text.
            groups.last().unicodeSkip = int(std::clamp<qint64>(parameter, 0, 16));
        } else if (word == "u" && hasParameter) {
            const char16_t unit = char16_t(parameter < 0 ? parameter + 65536 : parameter);
            put(QString(QChar(unit)));
            // Set after the put, so that the escaped character itself is not taken for one of its
            // own fallbacks.
            charactersToSkip = groups.last().unicodeSkip;
        } else if (word == "emdash") {
            put(QString(QChar(0x2014)));
        } else if (word == "endash") {
            put(QString(QChar(0x2013)));
        } else if (word == "lquote") {
            put(QString(QChar(0x2018)));
        } else if (word == "rquote") {
            put(QString(QChar(0x2019)));
        } else if (word == "ldblquote") {
            put(QString(QChar(0x201C)));
        } else if (word == "rdblquote") {
            put(QString(QChar(0x201D)));
        } else if (word == "bullet") {
            put(QString(QChar(0x2022)));
        }
    }
    // Hex escapes at the very end have no later character to flush them.
    flushBytes();
    return text;
}

// vCard reading.
#include "platform/addressbook/VCardReader.h"

#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
#include <iterator>
#include <vector>

namespace platform {

// Turns the bytes of a vCard file into a list of cards. Physical lines are first joined into
// logical ones, each logical line is parsed into a property with its value already decoded, and a
// loop then sorts the properties into cards by their BEGIN and END lines. Trouble has two levels:
// a line that cannot be parsed, or that lies outside a card, costs only itself and a warning,
// while broken nesting or an exceeded card or line limit gives up the whole read, cards already
// finished included.
const QString VCardErrorDomain = QStringLiteral("VCardErrorDomain");

namespace {

constexpr qsizetype maximumCards = 100000;
// Far beyond any real card; a card past it is refused with the file.
constexpr qsizetype maximumLinesPerCard = 10000;
// A line with more parameters is skipped.
constexpr qsizetype maximumParameters = 100;

// One logical line. The number is that of its first physical line, counted from 1, so messages
// about a folded line point at its start. The bytes may only borrow from the input and must not
// outlive it.
struct RawLine {
    int number;
    QByteArray bytes;
};

// Works on the raw line, because unfolding must know the encoding before the line can be parsed.
// Only the part before the first colon counts, so a value that mentions the encoding does not
// match.
bool isQuotedPrintable(const QByteArray& line)
{
    const qsizetype colon = line.indexOf(':');
    const QByteArray head = (colon < 0 ? line : line.left(colon)).toUpper();
    return head.contains("QUOTED-PRINTABLE");
}

// An empty line counts as blank too, since all_of holds for an empty range. The range from tab to
// carriage return also takes in line feed, vertical tab and form feed.
bool isBlankVCardLine(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Unfolds lines: a leading space or tab continues the line before; in 2.1
// quoted-printable values a trailing '=' is a soft line break. Lines that are
// not folded share the bytes of `data`, which outlives them.
std::vector<RawLine> unfold(const QByteArray& data)
{
    std::vector<RawLine> lines;
    int number = 0;
    bool softBreak = false;
    // The bound includes data.size() so that a last line without a newline is handled like the
    // others; after a final newline it gives one empty line, which is dropped as blank.
    for (qsizetype start = 0; start <= data.size();) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        QByteArrayView raw(data.constData() + start, end - start);
        start = end + 1;
        ++number;
        if (raw.endsWith('\r'))
            raw.chop(1);
        // Tested before folding: after a soft break the next line belongs to the value whole, its
        // leading space included. The '=' is removed first, so "caf=" followed by "e" gives
        // "cafe".
        if (softBreak && !lines.empty()) {
            lines.back().bytes.chop(1);
            lines.back().bytes.append(raw);
        } else if (!lines.empty() && !raw.isEmpty() && (raw[0] == ' ' || raw[0] == '\t')) {
            lines.back().bytes.append(raw.sliced(1));
        } else if (!isBlankVCardLine(raw)) {
            // Borrows the bytes without copying. A later chop or append on this line makes its own
            // copy first, so the input is never written to.
            lines.push_back({ number, QByteArray::fromRawData(raw.data(), raw.size()) });
        } else {
            softBreak = false;
            continue;
        }
        // Both tests are needed: base64 data may also end in '=' as padding, and must not swallow
        // the next line. Recomputed after each join, so a value can run over many soft breaks.
        softBreak = lines.back().bytes.endsWith('=') && isQuotedPrintable(lines.back().bytes);
    }
    return lines;
}

// Yields bytes, not text, because one character may span several escapes: "=C3=A9" becomes two
// bytes that are a single letter in UTF-8. An '=' not followed by two hex digits is kept as it
// stands.
QByteArray decodeQuotedPrintable(QByteArrayView text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size()) {
            bool ok = false;
            const int byte = text.sliced(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(byte));
                i += 2;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

QString decodeText(QByteArrayView bytes, const QString& charset)
{
    if (charset.isEmpty() || charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0)
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(charset.toUtf8().constData());
    // With a character set Qt does not know, Latin-1 still maps each byte to some character, so
    // the value is kept rather than dropped.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

std::optional<VCardProperty> parseLine(const QByteArray& line)
{
    // Finds the colon that ends the head, passing over those in quotes: in ADR;LABEL="a:b":x it is
    // the second one. A quote left open hides the later colons, and the line is then refused.
    const qsizetype colon = [&] {
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] == '"')
                quoted = !quoted;
            else if (line[i] == ':' && !quoted)
                return i;
        }
        return qsizetype(-1);
    }();
    if (colon <= 0)
        return std::nullopt;
    const QString head = QString::fromUtf8(QByteArrayView(line).first(colon));
    const QByteArrayView rawValue = QByteArrayView(line).sliced(colon + 1);
    VCardProperty property;
    // Parts between unquoted semicolons, their quotes taken out. They are
    // views of the head, or of `unquoted` where the head holds quotes.
    const bool hasQuotes = head.contains(QLatin1Char('"'));
    QStringList unquoted;
    QVarLengthArray<QStringView, 8> parts;
    bool quoted = false;
    qsizetype start = 0;
    // Runs one step past the end so that the last part is stored as well. There is thus at least
    // one part, which the use of front() and the size minus one below rely on.
    for (qsizetype i = 0; i <= head.size(); ++i) {
        if (i < head.size() && head.at(i) == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (i == head.size() || (head.at(i) == QLatin1Char(';') && !quoted)) {
            if (hasQuotes)
                unquoted.append(head.mid(start, i - start).remove(QLatin1Char('"')));
            else
                parts.append(QStringView(head).sliced(start, i - start));
            start = i + 1;
        }
    }
    for (const QString& part : std::as_const(unquoted))
        parts.append(part);
    // The extra one is the name: 101 parts are a name and 100 parameters and pass, 102 do not.
    if (parts.size() > maximumParameters + 1)
        return std::nullopt;
    QStringView name = parts.front().trimmed();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // "item1.TEL" gives the group "item1" and the name "TEL". Only the first dot splits, so
    // "a.b.TEL" leaves "b.TEL", which the character check below refuses.
    if (dot >= 0) {
        property.group = name.first(dot).toString();
        name = name.sliced(dot + 1);
    }
    if (name.isEmpty())
        return std::nullopt;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('-')))
            return std::nullopt;
    }
    // A head that is just the name (most lines) gives its text as it is.
    property.name = name.data() == head.constData() && name.size() == head.size() ? head.toUpper()
                                                                                  : name.toString().toUpper();
    property.parameters.reserve(parts.size() - 1);
    for (qsizetype at = 1; at < parts.size(); ++at) {
        const QStringView part = parts[at];
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals < 0) {
            // A parameter without '=' is stored as a type, so "TEL;HOME" reads like
            // "TEL;TYPE=HOME". A bare encoding lands there too, which is why the encoding tests
            // below also ask hasType.
            property.parameters.append({ QStringLiteral("TYPE"), part.trimmed().toString() });
            continue;
        }
        const QStringView key = part.first(equals).trimmed();
        // Keys are stored in upper case so that lookups need one spelling; values keep their case.
        property.parameters.append(
            { key == QLatin1String("TYPE") || key == QLatin1String("type") ? QStringLiteral("TYPE")
                                                                           : key.toString().toUpper(),
                part.sliced(equals + 1).trimmed().toString() });
    }
    // Most lines have no parameters, and so no encoding or character set.
    QString charset;
    bool quotedPrintable = false;
    bool base64 = false;
    if (!property.parameters.isEmpty()) {
        const QStringList encodings = property.parameterValues(QStringLiteral("ENCODING"));
        const QString encoding = encodings.isEmpty() ? QString() : encodings.first().toUpper();
        const QStringList charsets = property.parameterValues(QStringLiteral("CHARSET"));
        charset = charsets.isEmpty() ? QString() : charsets.first();
        quotedPrintable = encoding == QLatin1String("QUOTED-PRINTABLE")
            || property.hasType(QStringLiteral("QUOTED-PRINTABLE"));
        base64 = !quotedPrintable
            && (encoding == QLatin1String("B") || encoding == QLatin1String("BASE64")
                || property.hasType(QStringLiteral("BASE64")));
    }
    if (quotedPrintable) {
        property.value = decodeText(decodeQuotedPrintable(rawValue), charset);
    } else if (base64) {
        // Unfolding removes just one leading space per continuation line, so deeper indentation is
        // still in the data and is taken out here.
        property.binary = QByteArray::fromBase64(rawValue.toByteArray().replace(' ', QByteArray()));
    } else if (rawValue.startsWith("data:")) {
        // "data:image/jpeg;base64,AAEC" becomes the bytes 0, 1, 2 in binary and leaves value
        // empty; the media type is not kept. Other data addresses stay in value as text.
        const qsizetype comma = rawValue.indexOf(',');
        if (comma > 0 && rawValue.first(comma).endsWith(";base64"))
            property.binary = QByteArray::fromBase64(rawValue.sliced(comma + 1).toByteArray());
        else
            property.value = QString::fromUtf8(rawValue);
    } else {
        // Only the character set is decoded here; backslash escapes and semicolons inside the
        // value are left for the caller to interpret.
        property.value = decodeText(rawValue, charset);
    }
    return property;
}

// "Line N" of text, "<file>: line N" of a file.
QString vCardLinePlace(const QString& fileName, int line)
{
    if (fileName.isEmpty())
        return QStringLiteral("Line %1").arg(line);
    return QStringLiteral("%1: line %2").arg(fileName).arg(line);
}

} // namespace

// Text without any card gives an empty list, which is a success; nullopt means the text was
// refused.
std::optional<QList<VCard>> readVCards(
    const QByteArray& text, QStringList* warnings, Error* error, const QString& fileName)
{
    const auto lineError = [&fileName](int line, const QString& what) {
        return Error::withDescription(
            VCardErrorDomain, 1, vCardLinePlace(fileName, line) + QStringLiteral(": ") + what);
    };
    QList<VCard> cards;
    std::optional<VCard> open;
    // The lines of the open card, gathered here and moved into it at its end,
    // so that its list is allocated once at its size.
    std::vector<VCardProperty> lines;
    lines.reserve(16);
    int openedAt = 0;
    // The lines may borrow from text, so it has to stay unchanged until the loop ends.
    for (const RawLine& line : unfold(text)) {
        std::optional<VCardProperty> property = parseLine(line.bytes);
        if (!property) {
            if (warnings)
                warnings->append(vCardLinePlace(fileName, line.number)
                    + QStringLiteral(" cannot be read and is skipped."));
            continue;
        }
        const bool isCard
            = property->value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0;
        if (property->name == QLatin1String("BEGIN")) {
            // Cards cannot nest, and BEGIN of anything but VCARD is refused even between cards.
            if (open || !isCard) {
                setError(error,
                    lineError(
                        line.number, QStringLiteral("BEGIN:%1 cannot begin here.").arg(property->value)));
                return std::nullopt;
            }
            open = VCard();
            // Drops the moved-from properties of the card before but keeps the capacity for reuse.
            lines.clear();
            openedAt = line.number;
        } else if (property->name == QLatin1String("END")) {
            if (!open || !isCard) {
                setError(error,
                    lineError(line.number, QStringLiteral("END:%1 without its BEGIN.").arg(property->value)));
                return std::nullopt;
            }
            open->properties.reserve(qsizetype(lines.size()));
            std::move(lines.begin(), lines.end(), std::back_inserter(open->properties));
            cards.append(std::move(*open));
            open.reset();
            // Checked after appending, so exactly 100000 cards pass and the next one refuses the
            // file.
            if (cards.size() > maximumCards) {
                setError(error,
                    lineError(line.number,
                        QStringLiteral("more than %1 cards; the file is refused.").arg(maximumCards)));
                return std::nullopt;
            }
        } else if (!open) {
            if (warnings)
                warnings->append(vCardLinePlace(fileName, line.number)
                    + QStringLiteral(" lies outside any card and is skipped."));
        } else if (property->name == QLatin1String("VERSION")) {
            // Kept apart from the properties and not counted against the line limit; if repeated,
            // the last one wins.
            open->version = property->value.trimmed();
        } else if (qsizetype(lines.size()) >= maximumLinesPerCard) {
            setError(error,
                lineError(line.number,
                    QStringLiteral("a card of more than %1 lines; the file is refused.")
                        .arg(maximumLinesPerCard)));
            return std::nullopt;
        } else {
            lines.push_back(std::move(*property));
        }
    }
    // Input that stops inside a card is refused, and the error names the line of its BEGIN, not
    // the end of the text.
    if (open) {
        setError(error, lineError(openedAt, QStringLiteral("BEGIN:VCARD is never ended.")));
        return std::nullopt;
    }
    return cards;
}

} // namespace platform

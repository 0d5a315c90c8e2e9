// The old-style text form: { key = value; }, ( a, b ), "strings", <0a0b> data,
// with comments; and string tables, whose top-level braces may be left out.
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/PropertyListInternal.h"

#include <QStringDecoder>

#include <algorithm>

namespace platform {

namespace {

// Converts between old-style text and trees of QVariant values. Reading decodes the bytes to a
// string, then a recursive reader moves one cursor over its UTF-16 units; a step that returns an
// invalid QVariant has failed, and the first failure recorded is reported with its line. Writing
// walks the tree, appends to one buffer and gives up at the first value that cannot be written.
// Both directions share this test of bare characters, so text written without quotes reads back as
// one string.
bool isUnquotedChar(char16_t c)
{
    // A slash belongs to the set, so a//b is one string; a comment is recognised only where
    // skipSpace runs, between tokens.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
        || c == u'$' || c == u'+' || c == u'/' || c == u':' || c == u'.' || c == u'-';
}

bool isSpaceChar(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

// Gives 0 to 15, or -1 for anything else; readData and readUnicodeEscape test the sign to find
// where the digits stop.
int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

QString describeChar(char16_t c)
{
    // Space is left out of the quoted form and shown by its code like control characters: a tab
    // gives U+0009.
    if (c > 0x20 && c < 0x7F)
        return QStringLiteral("'%1'").arg(QChar(c));
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

// The line of the first undecodable byte of UTF-8 text.
int lineOfInvalidUtf8(const QByteArray& data)
{
    // A newline byte never occurs inside a multi-byte UTF-8 sequence, so each line can be decoded
    // on its own.
    const QList<QByteArray> lines = data.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Stateless makes a sequence cut off by the end of the line an error of that line instead
        // of waiting for more bytes.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString decoded = decoder.decode(lines.at(i));
        if (decoder.hasError())
            return int(i + 1);
    }
    return int(lines.size());
}

// Decodes UTF-16 with a byte-order mark, or UTF-8 (with or without one).
bool decodeText(const QByteArray& data, QString* text, Error* error)
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    qsizetype skip = 0;
    if (data.startsWith("\xFE\xFF") || data.startsWith("\xFF\xFE")) {
        encoding = data.startsWith("\xFE\xFF") ? QStringConverter::Utf16BE : QStringConverter::Utf16LE;
        skip = 2;
    } else if (data.startsWith("\xEF\xBB\xBF")) {
        skip = 3;
    }
    // The mark is already cut off through skip, so ConvertInitialBom keeps a further U+FEFF in the
    // text instead of having the decoder drop it.
    QStringDecoder decoder(
        encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    *text = decoder.decode(QByteArrayView(data).sliced(skip));
    if (!decoder.hasError())
        return true;
    const int line
        = encoding == QStringConverter::Utf8 ? lineOfInvalidUtf8(data) : int(text->count(u'\n') + 1);
    setError(error,
        plist::readError(QStringLiteral("line %1").arg(line),
            encoding == QStringConverter::Utf8 ? QStringLiteral("the text is not UTF-8")
                                               : QStringLiteral("the text is not UTF-16")));
    text->clear();
    return false;
}

// Walks text it does not own: the three pointers lead into the QString given to the constructor,
// which must stay alive and unchanged meanwhile. A reader serves one read, as neither the cursor
// nor a recorded failure is ever reset.
class OpenStepReader {
public:
    explicit OpenStepReader(const QString& text)
        : _begin(reinterpret_cast<const char16_t*>(text.constData()))
        , _p(_begin)
        , _end(_begin + text.size())
    {
    }

    QVariant readPropertyList(Error* error);
    QVariant readStringsTable(Error* error);

private:
    bool skipSpace();
    bool atEnd() const { return _p == _end; }
    QVariant fail(const QString& what);
    QVariant failUnexpected();
    QVariant finish(QVariant value, Error* error);

    QVariant readValue(int depth);
    QVariant readDictionary(int depth);
    bool readEntries(QVariantMap* map, bool bracesOmitted, int depth);
    bool readEntry(QVariantMap* map, bool bracesOmitted, int depth);
    QVariant readArray(int depth);
    QVariant readData();
    QVariant readString();
    QVariant readQuoted();
    QVariant readUnquoted();
    bool readEscape(QString* out);
    bool readUnicodeEscape(QString* out);
    void readOctalEscape(QString* out);

    const char16_t* _begin;
    const char16_t* _p;
    const char16_t* _end;
    // Empty means that nothing has failed, so every message given to fail() must hold some text.
    QString _error;
    // Where the cursor stood at the first failure; set together with _error and used by finish()
    // to count lines.
    const char16_t* _errorAt = nullptr;
};

// Keeps only the first failure, so nothing recorded while the calls unwind replaces its message or
// place. The invalid QVariant it returns lets a value reader fail and return in one statement.
QVariant OpenStepReader::fail(const QString& what)
{
    if (_error.isEmpty()) {
        _error = what;
        _errorAt = _p;
    }
    return {};
}

QVariant OpenStepReader::failUnexpected()
{
    // The end comes first because _p then equals _end and must not be read.
    if (atEnd())
        return fail(QStringLiteral("unexpected end of text"));
    return fail(QStringLiteral("unexpected character %1").arg(describeChar(*_p)));
}

QVariant OpenStepReader::finish(QVariant value, Error* error)
{
    // Trailing text matters only after a good value. When skipSpace meets an unclosed comment here
    // it records the failure itself, and the value is dropped below.
    if (value.isValid() && skipSpace() && !atEnd())
        value
            = fail(QStringLiteral("unexpected character %1 after the property list").arg(describeChar(*_p)));
    if (!_error.isEmpty()) {
        const int line = int(std::count(_begin, _errorAt, u'\n') + 1);
        setError(error, plist::readError(QStringLiteral("line %1").arg(line), _error));
        return {};
    }
    return value;
}

QVariant OpenStepReader::readPropertyList(Error* error)
{
    QVariant value;
    if (skipSpace()) {
        // Text of nothing but whitespace and comments is an error here, while readStringsTable
        // takes it as an empty table.
        if (atEnd())
            fail(QStringLiteral("the text holds no property list"));
        else
            value = readValue(0);
    }
    return finish(value, error);
}

QVariant OpenStepReader::readStringsTable(Error* error)
{
    if (!skipSpace())
        return finish({}, error);
    // An opening brace cannot begin a key, so this one character decides between the two layouts.
    if (!atEnd() && *_p == u'{') {
        const QVariant value = readValue(0);
        return finish(value, error);
    }
    QVariantMap map;
    // The depth is 0 because no container has been entered; the values of the table are then read
    // as if they stood at the top level.
    if (!readEntries(&map, true, 0))
        return finish({}, error);
    return finish(map, error);
}

// Skips whitespace and comments; false when a comment is not closed.
bool OpenStepReader::skipSpace()
{
    // A slash that begins no comment ends the loop, as it may be the first character of a bare
    // string.
    while (_p != _end) {
        if (isSpaceChar(*_p)) {
            ++_p;
        } else if (*_p == u'/' && _end - _p > 1 && _p[1] == u'/') {
            // The line end itself is left for the next round, which passes it as whitespace.
            while (_p != _end && *_p != u'\n' && *_p != u'\r')
                ++_p;
        } else if (*_p == u'/' && _end - _p > 1 && _p[1] == u'*') {
            const char16_t* start = _p;
            for (_p += 2; _end - _p > 1 && !(_p[0] == u'*' && _p[1] == u'/'); ++_p) { }
            if (_end - _p < 2) {
                // Going back to the start makes the error name the line where the comment opens,
                // not the last line of the text.
                _p = start;
                fail(QStringLiteral("a comment is not closed"));
                return false;
            }
            _p += 2;
        } else {
            break;
        }
    }
    return true;
}

QVariant OpenStepReader::readValue(int depth)
{
    // The depth is the number of containers around this value, and the check bounds the recursion.
    // With a limit of 3, a string inside two arrays would pass and one inside three would fail.
    if (depth >= plist::MaxNestingDepth)
        return fail(QStringLiteral("the property list is nested too deeply"));
    if (atEnd())
        return failUnexpected();
    switch (*_p) {
    case u'{':
        return readDictionary(depth + 1);
    case u'(':
        return readArray(depth + 1);
    case u'<':
        return readData();
    // Characters that begin no value, such as a stray ')' or ';', also go this way; readString
    // reports them.
    default:
        return readString();
    }
}

QVariant OpenStepReader::readDictionary(int depth)
{
    ++_p;
    QVariantMap map;
    if (!readEntries(&map, false, depth))
        return {};
    // After success the cursor stands on the closing brace, which readEntries leaves in place.
    ++_p;
    return map;
}

// Reads key = value; entries up to the closing brace (left in place) or, with
// the braces omitted, up to the end of the text.
bool OpenStepReader::readEntries(QVariantMap* map, bool bracesOmitted, int depth)
{
    for (;;) {
        if (!skipSpace())
            return false;
        // Inside braces the end of the text is no way out: readEntry then fails with "unexpected
        // end of text". Without braces a '}' is no end either and is refused as a key.
        if (bracesOmitted ? atEnd() : (!atEnd() && *_p == u'}'))
            return true;
        if (!readEntry(map, bracesOmitted, depth))
            return false;
    }
}

bool OpenStepReader::readEntry(QVariantMap* map, bool bracesOmitted, int depth)
{
    const QVariant key = readString();
    // An empty quoted key still gives a valid QVariant, so isValid() tells failure from emptiness.
    if (!key.isValid() || !skipSpace())
        return false;
    QVariant value;
    // In a table without braces, a key followed directly by ';' has itself as its value. Inside
    // braces the '=' is required.
    if (bracesOmitted && !atEnd() && *_p == u';') {
        value = key;
    } else {
        if (atEnd() || *_p != u'=') {
            fail(QStringLiteral("expected '=' after a dictionary key"));
            return false;
        }
        ++_p;
        if (!skipSpace())
            return false;
        value = readValue(depth);
        if (!value.isValid() || !skipSpace())
            return false;
    }
    // The semicolon is required after the last entry too.
    if (atEnd() || *_p != u';') {
        fail(QStringLiteral("expected ';' after a dictionary value"));
        return false;
    }
    ++_p;
    // A repeated key replaces the earlier one: a = 1; a = 2; leaves a with the text 2.
    map->insert(key.toString(), value);
    return true;
}

QVariant OpenStepReader::readArray(int depth)
{
    ++_p;
    QVariantList list;
    for (;;) {
        if (!skipSpace())
            return {};
        // Tested before each item, so both () and a comma after the last item, as in (a, b, ), are
        // accepted. In (a,,b) the second comma reaches readValue and fails.
        if (!atEnd() && *_p == u')')
            break;
        QVariant item = readValue(depth);
        if (!item.isValid() || !skipSpace())
            return {};
        list.append(std::move(item));
        // A ')' is left in place here and ends the loop at the top of the next round.
        if (!atEnd() && *_p == u',') {
            ++_p;
        } else if (atEnd() || *_p != u')') {
            return fail(QStringLiteral("expected ',' or ')' after an array item"));
        }
    }
    ++_p;
    return list;
}

QVariant OpenStepReader::readData()
{
    // Finding the close first bounds the loop below, and a failure is placed at the opening '<'
    // because the cursor has not moved.
    const char16_t* close = std::find(_p, _end, u'>');
    if (close == _end)
        return fail(QStringLiteral("data is not closed by '>'"));
    // An upper bound, two digits to a byte: for <0a0b> the distance is 5, giving 2 bytes.
    // Whitespace makes it larger than needed, and the truncation at the end cuts the unwritten
    // bytes off.
    QByteArray bytes((close - _p) / 2, Qt::Uninitialized);
    char* out = bytes.data();
    // The first digit of a pair, or -1 between pairs. It survives whitespace, so <0 a> is the
    // single byte 0x0a.
    int high = -1;
    for (++_p; _p != close; ++_p) {
        if (isSpaceChar(*_p))
            continue;
        const int nibble = hexValue(*_p);
        if (nibble < 0)
            return fail(QStringLiteral("unexpected character %1 in data").arg(describeChar(*_p)));
        if (high < 0) {
            high = nibble;
        } else {
            *out++ = char(high << 4 | nibble);
            high = -1;
        }
    }
    if (high >= 0)
        return fail(QStringLiteral("data has an odd number of hexadecimal digits"));
    ++_p;
    bytes.truncate(out - bytes.constData());
    return bytes;
}

QVariant OpenStepReader::readString()
{
    if (!atEnd() && (*_p == u'"' || *_p == u'\''))
        return readQuoted();
    if (!atEnd() && isUnquotedChar(*_p))
        return readUnquoted();
    return failUnexpected();
}

// The caller has seen at least one bare character, so the result is not empty. Digits get no
// special treatment: 12 becomes the string "12".
QVariant OpenStepReader::readUnquoted()
{
    const char16_t* start = _p;
    while (_p != _end && isUnquotedChar(*_p))
        ++_p;
    return QString(reinterpret_cast<const QChar*>(start), _p - start);
}

QVariant OpenStepReader::readQuoted()
{
    const char16_t* start = _p;
    // Either quote may open the string and only the same one closes it, so the other kind can
    // stand inside without a backslash.
    const char16_t quote = *_p++;
    QString text;
    for (;;) {
        // Stretches without a backslash are appended in one piece; only escapes are handled one at
        // a time.
        const char16_t* run = _p;
        while (_p != _end && *_p != quote && *_p != u'\\')
            ++_p;
        text.append(reinterpret_cast<const QChar*>(run), _p - run);
        if (atEnd()) {
            // Back to the opening quote, so that the error names the line where the string begins.
            _p = start;
            return fail(QStringLiteral("a quoted string is not closed"));
        }
        if (*_p == quote)
            break;
        ++_p;
        if (!readEscape(&text))
            return {};
    }
    ++_p;
    return text;
}

// Reads what follows a backslash.
bool OpenStepReader::readEscape(QString* out)
{
    if (atEnd())
        return true; // the unclosed quote is reported by the caller
    const char16_t c = *_p;
    static constexpr char16_t named[][2]
        = { { u'a', 7 }, { u'b', 8 }, { u'f', 12 }, { u'n', 10 }, { u'r', 13 }, { u't', 9 }, { u'v', 11 } };
    for (const auto& pair : named) {
        if (c == pair[0]) {
            out->append(QChar(pair[1]));
            ++_p;
            return true;
        }
    }
    if (c == u'U')
        return readUnicodeEscape(out);
    if (c >= u'0' && c <= u'7') {
        readOctalEscape(out);
        return true;
    }
    out->append(QChar(c)); // \" \\ \' and any other character stand for themselves
    ++_p;
    return true;
}

// \U and one to four hexadecimal digits: one UTF-16 unit.
bool OpenStepReader::readUnicodeEscape(QString* out)
{
    ++_p;
    uint unit = 0;
    int digits = 0;
    // Stops after four digits: \U00411 is 'A' followed by '1'. Fewer digits do when another
    // character follows, so \U41; is 'A' and ';'.
    for (; digits < 4 && _p != _end && hexValue(*_p) >= 0; ++digits, ++_p)
        unit = unit << 4 | uint(hexValue(*_p));
    if (digits == 0) {
        fail(QStringLiteral("\\U is not followed by hexadecimal digits"));
        return false;
    }
    // Surrogates are appended as they come, so two escapes in a row such as \UD83D\UDE00 form one
    // character.
    out->append(QChar(char16_t(unit)));
    return true;
}

// One to three octal digits: the character of that code.
void OpenStepReader::readOctalEscape(QString* out)
{
    // For \101 the code goes 1, 8, 65, which is 'A'. The largest, \777, is 511 and fits one unit;
    // readEscape has already seen the first digit, so there is at least one.
    uint code = 0;
    for (int digits = 0; digits < 3 && _p != _end && *_p >= u'0' && *_p <= u'7'; ++digits, ++_p)
        code = code << 3 | uint(*_p - u'0');
    out->append(QChar(char16_t(code)));
}

// Writes the text form, tab-indented, one entry per line, pure ASCII.
class OpenStepWriter {
public:
    QByteArray write(const QVariant& plist, Error* error);

private:
    bool writeValue(const QVariant& value, int depth);
    bool writeDictionary(const QVariantMap& map, int depth);
    bool writeArray(const QVariantList& list, int depth);
    void writeData(const QByteArray& bytes);
    void writeString(const QString& text);
    void writeQuoted(const QString& text);
    void indent(int depth) { _out.append(QByteArray(depth, '\t')); }

    QByteArray _out;
    Error _error;
};

// The buffer is not cleared at the start, so each call needs a new writer. After a failure the
// part already written stays behind in _out and an empty array is returned.
QByteArray OpenStepWriter::write(const QVariant& plist, Error* error)
{
    if (!writeValue(plist, 0)) {
        setError(error, _error);
        return {};
    }
    _out.append('\n');
    return _out;
}

bool OpenStepWriter::writeValue(const QVariant& value, int depth)
{
    using plist::Kind;
    // The depth is the number of containers around the value; it also sets the indentation.
    if (depth > plist::MaxNestingDepth) {
        _error = plist::nestingWriteError();
        return false;
    }
    switch (plist::kindOf(value)) {
    case Kind::Dictionary:
        return writeDictionary(value.toMap(), depth);
    case Kind::Array:
        return writeArray(value.toList(), depth);
    case Kind::String:
        writeString(value.toString());
        return true;
    case Kind::Data:
        writeData(value.toByteArray());
        return true;
    case Kind::Date:
        // This reader has no date syntax, so a date is written as UTC text. Its spaces make
        // writeString quote it, and it reads back as a string.
        writeString(value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000")));
        return true;
    case Kind::Bool:
        // Booleans become the digits 1 and 0, which read back as strings.
        _out.append(value.toBool() ? '1' : '0');
        return true;
    case Kind::Integer:
        _out.append(plist::integerText(value).toLatin1());
        return true;
    case Kind::Real:
        // The shortest digits that give the same double again. Signs, point and exponent are all
        // bare characters, so 1.5 needs no quotes.
        writeString(QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
        return true;
    case Kind::Unsupported:
        break;
    }
    _error = plist::unsupportedValueError(value);
    return false;
}

bool OpenStepWriter::writeDictionary(const QVariantMap& map, int depth)
{
    if (map.isEmpty()) {
        _out.append("{}");
        return true;
    }
    _out.append("{\n");
    // A QVariantMap runs in key order, so equal dictionaries give equal text.
    for (auto i = map.cbegin(); i != map.cend(); ++i) {
        indent(depth + 1);
        writeString(i.key());
        _out.append(" = ");
        if (!writeValue(i.value(), depth + 1))
            return false;
        _out.append(";\n");
    }
    indent(depth);
    _out.append('}');
    return true;
}

bool OpenStepWriter::writeArray(const QVariantList& list, int depth)
{
    if (list.isEmpty()) {
        _out.append("()");
        return true;
    }
    _out.append("(\n");
    for (qsizetype i = 0; i < list.size(); ++i) {
        indent(depth + 1);
        if (!writeValue(list.at(i), depth + 1))
            return false;
        // Commas stand only between items, whereas a dictionary ends every entry with ';' as
        // readEntry demands.
        _out.append(i + 1 < list.size() ? ",\n" : "\n");
    }
    indent(depth);
    _out.append(')');
    return true;
}

void OpenStepWriter::writeData(const QByteArray& bytes)
{
    static const char digits[] = "0123456789abcdef";
    _out.append('<');
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A space goes before every fourth byte but the first, so five bytes give <01020304 05>;
        // readData passes over it.
        if (i > 0 && i % 4 == 0)
            _out.append(' ');
        // char may be signed; without the cast a byte from 0x80 up could give a negative index.
        const uchar byte = uchar(bytes.at(i));
        _out.append(digits[byte >> 4]).append(digits[byte & 0xF]);
    }
    _out.append('>');
}

// Unquoted when every character allows it and the text cannot be taken for a comment.
void OpenStepWriter::writeString(const QString& text)
{
    const bool plain = !text.isEmpty() && !text.startsWith(QLatin1String("//"))
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return isUnquotedChar(c.unicode()); });
    if (plain)
        _out.append(text.toLatin1());
    else
        writeQuoted(text);
}

void OpenStepWriter::writeQuoted(const QString& text)
{
    static const char digits[] = "0123456789abcdef";
    _out.append('"');
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        // Tested before the printable range, which also holds the quote and the backslash.
        if (c == u'"' || c == u'\\') {
            _out.append('\\').append(char(c));
        } else if (c >= 0x20 && c < 0x7F) {
            _out.append(char(c));
        } else if (c >= 7 && c <= 13) {
            // The letters follow the codes 7 to 13 in order: a newline, 10, takes index 3, which
            // is n.
            _out.append('\\').append("abtnvfr"[c - 7]);
        } else if (c < 0x80) {
            // Always three digits, so that a digit following in the text is not read as part of
            // the escape: 0x1B becomes \033.
            _out.append('\\')
                .append(char('0' + (c >> 6)))
                .append(char('0' + ((c >> 3) & 7)))
                .append(char('0' + (c & 7)));
        } else {
            // Always four digits, for the same reason: U+00E9 becomes \U00e9. A character beyond
            // U+FFFF takes two escapes, one for each surrogate.
            _out.append("\\U");
            for (int shift = 12; shift >= 0; shift -= 4)
                _out.append(digits[(c >> shift) & 0xF]);
        }
    }
    _out.append('"');
}

} // namespace

QVariant propertyListFromOpenStepData(const QByteArray& data, Error* error)
{
    QString text;
    if (!decodeText(data, &text, error))
        return {};
    // The reader points into text, so the string is a local variable that lives until the read is
    // done.
    return OpenStepReader(text).readPropertyList(error);
}

QVariantMap stringsDictionaryFromData(const QByteArray& data, Error* error)
{
    QString text;
    if (!decodeText(data, &text, error))
        return {};
    // A separate error makes the test below independent of whatever the caller's error already
    // holds.
    Error readError;
    const QVariant table = OpenStepReader(text).readStringsTable(&readError);
    if (!readError.isNull()) {
        setError(error, readError);
        return {};
    }
    if (table.isValid() && table.typeId() != QMetaType::QVariantMap) {
        setError(error,
            plist::readError(
                QStringLiteral("line 1"), QStringLiteral("a string table must be a dictionary")));
        return {};
    }
    return table.toMap();
}

namespace plist {

QByteArray openStepDataFromPropertyList(const QVariant& plist, Error* error)
{
    return OpenStepWriter().write(plist, error);
}

} // namespace plist

} // namespace platform

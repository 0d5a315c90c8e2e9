// The XML scanner: a pull reader over the bytes that builds the values as it
// goes and gives up, answering nothing, at the first thing it does not read.
#include "platform/foundation/PropertyListXMLScanner.h"

#include "platform/foundation/PropertyListInternal.h"
#include "platform/foundation/PropertyListXMLText.h"

#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <array>
#include <map>

namespace platform::plist {

namespace {

// Bytes of text that stand for themselves: ASCII but markup, references,
// ']' (which may begin "]]>"), carriage returns and other control characters.
constexpr std::array<bool, 256> xmlScannerPlainBytes = [] {
    // Everything starts as false, so bytes from 0x80 up stay out and readText checks them as UTF-8
    // sequences.
    std::array<bool, 256> plain {};
    for (int c = 0x20; c < 0x80; ++c)
        plain[c] = c != '<' && c != '&' && c != ']';
    plain['\t'] = plain['\n'] = true;
    return plain;
}();

bool isXmlScannerNameStart(char c)
{
    // The colon is missing on purpose: a prefixed name stops at it, and the tag readers then give
    // up because nothing they accept follows.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isXmlScannerNameByte(char c)
{
    return isXmlScannerNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isXmlScannerCodePoint(char32_t c)
{
    // Surrogates, U+FFFE, U+FFFF and the control characters other than tab, newline and carriage
    // return are refused.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The length of the well-formed UTF-8 sequence of one XML character at `at`; 0 for none.
int xmlScannerCharacterLength(const char* at, const char* end)
{
    const auto byte = [at](int i) { return uchar(at[i]); };
    const auto continues = [&](int count) {
        // The length is tested before any continuation byte is read, so a sequence cut off by the
        // end of the data is not followed past it.
        if (end - at < count)
            return false;
        for (int i = 1; i < count; ++i) {
            if ((byte(i) & 0xC0) != 0x80)
                return false;
        }
        return true;
    };
    const uchar c = byte(0);
    if (c < 0x80)
        return isXmlScannerCodePoint(c) ? 1 : 0;
    // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only begin an overlong one.
    if (c < 0xC2)
        return 0;
    // Two bytes from 0xC2 up give U+0080 to U+07FF, all allowed in XML, so the code need not be
    // worked out.
    if (c < 0xE0)
        return continues(2) ? 2 : 0;
    if (c < 0xF0) {
        if (!continues(3))
            return 0;
        const char32_t code = (char32_t(c & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        // Codes below 0x800 would be overlong. For E2 82 AC the parts 0x2000, 0x80 and 0x2C add up
        // to U+20AC, which passes.
        return code >= 0x800 && isXmlScannerCodePoint(code) ? 3 : 0;
    }
    if (c < 0xF5 && continues(4)) {
        const char32_t code = (char32_t(c & 0x07) << 18) | (char32_t(byte(1) & 0x3F) << 12)
            | (char32_t(byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
        // The lower limit refuses overlong forms, the upper one sequences such as F4 90 80 80 that
        // lie beyond Unicode.
        return code >= 0x10000 && code <= 0x10FFFF ? 4 : 0;
    }
    return 0;
}

// Identifiers of a document type: letters, digits and the given punctuation.
bool isXmlScannerIdentifier(QByteArrayView identifier, QByteArrayView punctuation)
{
    // An empty identifier passes, as there is no character to refuse.
    return std::all_of(identifier.begin(), identifier.end(),
        [punctuation](char c) { return isXmlScannerNameByte(c) || punctuation.contains(c); });
}

// The code is not checked here; readReference has done so. U+00E9 becomes C3 A9: 0xC0 with the top
// bits 3, then 0x80 with the low bits 0x29.
void appendXmlScannerUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6))).append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)))
            .append(char(0x80 | ((c >> 6) & 0x3F)))
            .append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)))
            .append(char(0x80 | ((c >> 12) & 0x3F)))
            .append(char(0x80 | ((c >> 6) & 0x3F)))
            .append(char(0x80 | (c & 0x3F)));
    }
}

} // namespace

// Keeps pointers into the data and copies nothing, so the bytes must outlive the scanner; tag
// names and most texts are views into them as well.
XmlScanner::XmlScanner(QByteArrayView data)
    : _at(data.data())
    , _end(data.data() + data.size())
{
}

// The value may be partly built when a step fails, so it is handed out only after the whole
// document has been read. The cursor is not rewound: one scanner reads one document.
std::optional<QVariant> XmlScanner::read()
{
    QVariant value;
    if (!readDocument(&value))
        return std::nullopt;
    return value;
}

bool XmlScanner::startsWith(QByteArrayView prefix) const
{
    // The length is compared first, so a prefix longer than the rest of the data is never read
    // past its end.
    return _end - _at >= prefix.size() && std::equal(prefix.begin(), prefix.end(), _at);
}

// Tells whether anything was passed, for the places where XML requires a space, such as before an
// attribute.
bool XmlScanner::skipSpace()
{
    const char* start = _at;
    while (_at < _end && (*_at == ' ' || *_at == '\n' || *_at == '\t' || *_at == '\r'))
        ++_at;
    return _at != start;
}

bool XmlScanner::readDocument(QVariant* value)
{
    // Whitespace before the declaration is passed over, as the full reader does.
    skipSpace();
    if (startsWith("<?xml") && !readDeclaration())
        return false;
    bool doctype = false;
    for (;;) {
        skipSpace();
        if (startsWith("<!--")) {
            if (!skipComment())
                return false;
        } else if (startsWith("<!DOCTYPE")) {
            // One document type at most; comments may stand before and after it.
            if (doctype || !skipDoctype())
                return false;
            doctype = true;
        } else {
            break;
        }
    }
    Tag root;
    Tag tag;
    // The steps run in document order and the first that fails ends the scan. Each relies on the
    // cursor the one before it left: readValue, for one, starts just behind the tag that was read
    // into tag.
    if (!readStartTag(&root) || root.name != "plist" || root.empty || !skipMisc() || startsWith("</")
        || !readStartTag(&tag) || !readValue(tag, 0, value) || !skipMisc() || !readEndTag("plist")
        || !skipMisc())
        return false;
    // Anything left over, such as a processing instruction or a second root, makes the scanner
    // give up.
    return _at == _end;
}

// version="1.0", then optionally encoding="UTF-8" and standalone="yes" or "no".
bool XmlScanner::readDeclaration()
{
    _at += 5;
    const auto pseudoAttribute = [this](QByteArrayView name, QByteArrayView* value) {
        if (!startsWith(name))
            return false;
        _at += name.size();
        skipSpace();
        if (_at == _end || *_at != '=')
            return false;
        ++_at;
        skipSpace();
        return readQuoted(value);
    };
    QByteArrayView value;
    if (!skipSpace() || !pseudoAttribute("version", &value) || value != "1.0")
        return false;
    // Remembers whether a space came before the next part, since one may follow only after a
    // space. If it is missing, the test for ?> below fails.
    bool spaced = skipSpace();
    if (spaced && startsWith("encoding")) {
        // The bytes are read as UTF-8 throughout, so any other declared encoding goes to the full
        // reader.
        if (!pseudoAttribute("encoding", &value) || value.compare("UTF-8", Qt::CaseInsensitive) != 0)
            return false;
        spaced = skipSpace();
    }
    if (spaced && startsWith("standalone")) {
        if (!pseudoAttribute("standalone", &value) || (value != "yes" && value != "no"))
            return false;
        skipSpace();
    }
    if (!startsWith("?>"))
        return false;
    _at += 2;
    return true;
}

// <!DOCTYPE name>, with a SYSTEM or PUBLIC identifier; an internal subset is left to the full reader.
bool XmlScanner::skipDoctype()
{
    _at += 9;
    QByteArrayView name;
    if (!skipSpace() || !readName(&name))
        return false;
    static constexpr QByteArrayView uriBytes = "-._~:/?#@!$()*+,;=";
    const bool spaced = skipSpace();
    QByteArrayView identifier;
    // The name of the document type is read but not compared with anything.
    if (spaced && startsWith("PUBLIC")) {
        _at += 6;
        if (!skipSpace() || !readQuoted(&identifier))
            return false;
        // The variable holds the public identifier first and is then reused for the system one,
        // each checked against its own set of characters.
        if (!isXmlScannerIdentifier(identifier, " \r\n-()+,./:=?;!*#@$_%") || !skipSpace()
            || !readQuoted(&identifier) || !isXmlScannerIdentifier(identifier, uriBytes))
            return false;
        skipSpace();
    } else if (spaced && startsWith("SYSTEM")) {
        _at += 6;
        if (!skipSpace() || !readQuoted(&identifier) || !isXmlScannerIdentifier(identifier, uriBytes))
            return false;
        skipSpace();
    }
    if (_at == _end || *_at != '>')
        return false;
    ++_at;
    return true;
}

bool XmlScanner::skipComment()
{
    _at += 4;
    while (_at < _end) {
        // XML allows two hyphens in a comment only as part of its end, so <!-- a -- b --> is given
        // up.
        if (*_at == '-' && _end - _at > 1 && _at[1] == '-') {
            if (_end - _at < 3 || _at[2] != '>')
                return false;
            _at += 3;
            return true;
        }
        // Moves by whole characters, so bad UTF-8 or a forbidden control character is not passed
        // over just because it stands in a comment.
        const int length = xmlScannerCharacterLength(_at, _end);
        if (!length)
            return false;
        _at += length;
    }
    return false;
}

// False only when a comment cannot be read. Processing instructions are not passed; the caller's
// next step fails on them.
bool XmlScanner::skipMisc()
{
    for (;;) {
        skipSpace();
        if (!startsWith("<!--"))
            return true;
        if (!skipComment())
            return false;
    }
}

// ASCII names without a namespace prefix: the only ones a property list uses.
bool XmlScanner::readName(QByteArrayView* name)
{
    const char* start = _at;
    if (_at == _end || !isXmlScannerNameStart(*_at))
        return false;
    while (_at < _end && isXmlScannerNameByte(*_at))
        ++_at;
    *name = QByteArrayView(start, _at - start);
    return true;
}

bool XmlScanner::readQuoted(QByteArrayView* text)
{
    if (_at == _end || (*_at != '"' && *_at != '\''))
        return false;
    const char quote = *_at++;
    const char* start = _at;
    while (_at < _end && *_at != quote) {
        // Stepping by whole characters checks the text on the way; no byte of a multi-byte
        // character can be equal to a quote.
        const int length = xmlScannerCharacterLength(_at, _end);
        if (!length)
            return false;
        _at += length;
    }
    if (_at == _end)
        return false;
    *text = QByteArrayView(start, _at - start);
    ++_at;
    return true;
}

// Attributes are read and passed over; those with references, namespaces or
// the reserved "xml" names are left to the full reader.
bool XmlScanner::readStartTag(Tag* tag)
{
    if (_at == _end || *_at != '<')
        return false;
    ++_at;
    if (!readName(&tag->name))
        return false;
    // Only the names are kept, to find repeats; a ninth attribute leaves the document to the full
    // reader.
    std::array<QByteArrayView, 8> attributes;
    size_t count = 0;
    for (;;) {
        const bool spaced = skipSpace();
        if (_at == _end)
            return false;
        if (*_at == '>') {
            ++_at;
            tag->empty = false;
            return true;
        }
        if (*_at == '/') {
            if (_end - _at < 2 || _at[1] != '>')
                return false;
            _at += 2;
            // No end tag follows such an element, so the readers of content must look at this flag
            // before they look for one.
            tag->empty = true;
            return true;
        }
        QByteArrayView name;
        QByteArrayView value;
        // A space is needed before each attribute, so a="1"b="2" is refused.
        if (!spaced || !readName(&name) || name.startsWith("xml") || name.startsWith("XML")
            || count == attributes.size())
            return false;
        // Repeated attribute names are not well-formed XML.
        if (std::find(attributes.begin(), attributes.begin() + count, name) != attributes.begin() + count)
            return false;
        attributes[count++] = name;
        skipSpace();
        if (_at == _end || *_at != '=')
            return false;
        ++_at;
        skipSpace();
        if (!readQuoted(&value) || value.contains('<') || value.contains('&'))
            return false;
    }
}

bool XmlScanner::readEndTag(QByteArrayView name)
{
    QByteArrayView found;
    if (!startsWith("</"))
        return false;
    _at += 2;
    // readName takes the longest name it can, so </dictx> does not pass for </dict>.
    if (!readName(&found) || found != name)
        return false;
    skipSpace();
    if (_at == _end || *_at != '>')
        return false;
    ++_at;
    return true;
}

bool XmlScanner::readValue(const Tag& tag, int depth, QVariant* value)
{
    // Depth is counted as in XmlReader, so both readers stop at the same nesting.
    if (depth >= MaxNestingDepth)
        return false;
    if (tag.name == "dict")
        return readDictionary(tag, depth + 1, value);
    if (tag.name == "array")
        return readArray(tag, depth + 1, value);
    for (const XmlScalarElement& element : XmlScalarElements) {
        if (tag.name != element.name)
            continue;
        QByteArrayView text;
        // Stays true while the text is pure ASCII, where Latin-1 and UTF-8 agree and the simpler
        // conversion gives the same string.
        bool ascii = true;
        if (!readText(tag, &text, &ascii))
            return false;
        // readText has already checked every character, so a string needs no further test and is
        // converted directly.
        if (element.scalar == XmlScalar::String)
            *value = ascii ? QString::fromLatin1(text) : QString::fromUtf8(text);
        else if (element.scalar == XmlScalar::Data && ascii)
            *value = xmlDataValue(text);
        else
            *value
                = xmlScalarValue(element.scalar, ascii ? QString::fromLatin1(text) : QString::fromUtf8(text));
        // An invalid value is no error yet; the full reader goes over the document again and words
        // the message.
        return value->isValid();
    }
    return false;
}

bool XmlScanner::readDictionary(const Tag& tag, int depth, QVariant* value)
{
    std::map<QString, QVariant> map;
    // An empty tag such as <dict/> skips the loop and leaves an empty map.
    while (!tag.empty) {
        if (!skipMisc())
            return false;
        if (startsWith("</")) {
            if (!readEndTag("dict"))
                return false;
            break;
        }
        Tag keyTag;
        QByteArrayView keyText;
        bool ascii = true;
        if (!readStartTag(&keyTag) || keyTag.name != "key" || !readText(keyTag, &keyText, &ascii))
            return false;
        // Converted before the value is read, because keyText may be a view of _text, which the
        // next readText can overwrite.
        QString key = ascii ? QString::fromLatin1(keyText) : QString::fromUtf8(keyText);
        Tag valueTag;
        QVariant item;
        if (!skipMisc() || startsWith("</") || !readStartTag(&valueTag) || !readValue(valueTag, depth, &item))
            return false;
        // Keys come sorted from most writers; a repeated key keeps its last value.
        if (map.empty() || map.rbegin()->first < key)
            map.emplace_hint(map.end(), std::move(key), std::move(item));
        else
            map.insert_or_assign(std::move(key), std::move(item));
    }
    *value = QVariantMap(std::move(map));
    return true;
}

bool XmlScanner::readArray(const Tag& tag, int depth, QVariant* value)
{
    QVariantList list;
    while (!tag.empty) {
        if (!skipMisc())
            return false;
        if (startsWith("</")) {
            if (!readEndTag("array"))
                return false;
            break;
        }
        Tag itemTag;
        QVariant item;
        if (!readStartTag(&itemTag) || !readValue(itemTag, depth, &item))
            return false;
        list.append(std::move(item));
    }
    *value = std::move(list);
    return true;
}

bool XmlScanner::readText(const Tag& tag, QByteArrayView* text, bool* ascii)
{
    *text = {};
    if (tag.empty)
        return true;
    const char* run = _at;
    // While nothing has to be changed, the result is a view into the input and no bytes are
    // copied. The first reference, carriage return, comment or CDATA section switches to _text for
    // the rest of this text.
    bool rewritten = false;
    // From here the text goes into _text: what was scanned so far first.
    const auto rewrite = [&] {
        // Only the first call clears the buffer, which may still hold the text of an earlier
        // element.
        if (!rewritten)
            _text.clear();
        rewritten = true;
        _text.append(run, _at - run);
    };
    for (;;) {
        while (_at < _end && xmlScannerPlainBytes[uchar(*_at)])
            ++_at;
        if (_at == _end)
            return false;
        const char c = *_at;
        if (uchar(c) >= 0x80) {
            const int length = xmlScannerCharacterLength(_at, _end);
            if (!length)
                return false;
            *ascii = false;
            _at += length;
        } else if (c == ']') {
            // XML forbids this sequence in plain text; a single ']' is ordinary.
            if (startsWith("]]>"))
                return false;
            ++_at;
        } else if (c == '&') {
            // For a&amp;b this appends a, the reference adds &, run moves on to b, and the end tag
            // appends that: a&b.
            rewrite();
            char32_t code = 0;
            if (!readReference(&code))
                return false;
            appendXmlScannerUtf8(_text, code);
            *ascii = *ascii && code < 0x80;
            run = _at;
        } else if (c == '\r') {
            // A carriage return, alone or followed by a newline, becomes one newline, as XML
            // demands.
            rewrite();
            _text.append('\n');
            ++_at;
            if (_at < _end && *_at == '\n')
                ++_at;
            run = _at;
        } else if (c != '<') {
            return false;
        } else if (startsWith("</")) {
            // Noted before readEndTag moves the cursor, so the tag itself stays out of the text.
            const char* textEnd = _at;
            if (!readEndTag(tag.name))
                return false;
            if (!rewritten) {
                *text = QByteArrayView(run, textEnd - run);
                return true;
            }
            _text.append(run, textEnd - run);
            *text = _text;
            return true;
        } else if (startsWith("<!--")) {
            // The comment drops out and the text on both sides is joined.
            rewrite();
            if (!skipComment())
                return false;
            run = _at;
        } else if (startsWith("<![CDATA[")) {
            rewrite();
            _at += 9;
            const char* content = _at;
            while (!startsWith("]]>")) {
                // A carriage return here is given up, not rewritten. The end of the data also
                // yields 0, so an unclosed section cannot run past it.
                const int length = _at < _end && *_at != '\r' ? xmlScannerCharacterLength(_at, _end) : 0;
                if (!length)
                    return false;
                *ascii = *ascii && length == 1;
                _at += length;
            }
            // The content is copied as it stands: & and < have no meaning inside such a section.
            _text.append(content, _at - content);
            _at += 3;
            run = _at;
        } else {
            return false;
        }
    }
}

// The five predefined entities and character references.
bool XmlScanner::readReference(char32_t* code)
{
    static constexpr std::pair<QByteArrayView, char> entities[]
        = { { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' }, { "&quot;", '"' }, { "&apos;", '\'' } };
    for (const auto& [entity, character] : entities) {
        // The semicolon is part of each entry, so &amp without it does not match.
        if (startsWith(entity)) {
            _at += entity.size();
            *code = char32_t(character);
            return true;
        }
    }
    if (!startsWith("&#"))
        return false;
    _at += 2;
    const bool hex = _at < _end && *_at == 'x';
    if (hex)
        ++_at;
    char32_t value = 0;
    int digits = 0;
    for (; _at < _end && *_at != ';'; ++_at, ++digits) {
        const char c = *_at;
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        // At most eight digits: eight hexadecimal ones just fill 32 bits, so the value cannot
        // overflow before its range is checked.
        if (digit < 0 || digits == 8)
            return false;
        // For &#xE9; this gives 14 and then 14 * 16 + 9 = 233.
        value = value * (hex ? 16 : 10) + char32_t(digit);
    }
    // Refuses a reference without ';' or without digits, and one such as &#0; whose character XML
    // does not allow.
    if (_at == _end || digits == 0 || !isXmlScannerCodePoint(value))
        return false;
    ++_at;
    *code = value;
    return true;
}

} // namespace platform::plist

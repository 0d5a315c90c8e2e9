// Writing the XML form: UTF-8, one element a line, indented by tabs, straight
// into one buffer with the text escaped and checked as it is copied.
#include "platform/foundation/PropertyListInternal.h"
#include "platform/foundation/PropertyListXMLText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::plist {

namespace {

// ASCII that text carries as it is; the rest is escaped or refused.
constexpr std::array<bool, 128> xmlWriterPlainBytes = [] {
    std::array<bool, 128> plain {};
    for (int c = 0x20; c < 0x80; ++c)
        plain[c] = c != '<' && c != '>' && c != '&' && c != '"';
    plain['\t'] = plain['\n'] = true;
    return plain;
}();

// Bytes kept past every room asked for, so that runs of text and indents can
// be stored sixteen bytes at a time.
constexpr qsizetype xmlWriterSlack = 16;

// Pairs of base64 digits for each 12 bits.
constexpr auto xmlWriterBase64Pairs = [] {
    constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::array<std::array<char, 2>, 4096> pairs {};
    for (int i = 0; i < 4096; ++i)
        pairs[i] = { digits[i >> 6], digits[i & 0x3F] };
    return pairs;
}();

class XmlWriter {
public:
    QByteArray write(const QVariant& plist, Error* error);

private:
    bool writeValue(const QVariant& value, int depth);
    bool writeDictionary(const QVariantMap& map, int depth);
    bool writeArray(const QVariantList& list, int depth);
    // Writes <element>text</element>, or fails when XML cannot carry the text.
    bool writeText(QByteArrayView element, const QString& text, int depth);
    // Copies the run of plain ASCII starting at c to out and answers where it ends.
    static const char16_t* copyPlainRun(const char16_t* c, const char16_t* end, char*& out);
    void writeAscii(QByteArrayView element, QByteArrayView text, int depth);
    void writeData(const QByteArray& data, int depth);
    void writeEmpty(QByteArrayView element, int depth);
    // The indent and <element>, and a line feed when the element holds lines.
    void writeOpenTag(QByteArrayView element, int depth, bool lineFeed);
    // </element> and the line feed, after an indent when the element held lines.
    void writeCloseTag(QByteArrayView element, int depth, bool indented);
    static char* indentAt(char* out, int depth);
    void put(QByteArrayView bytes);
    // Room for `bytes` more bytes at the end of what is written.
    char* room(qsizetype bytes);

    // _out is kept larger than what is written, the first _used bytes.
    QByteArray _out;
    qsizetype _used = 0;
    Error _error;
};

QByteArray XmlWriter::write(const QVariant& plist, Error* error)
{
    put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n");
    if (!writeValue(plist, 0)) {
        setError(error, _error);
        return {};
    }
    put("</plist>\n");
    _out.truncate(_used);
    return std::move(_out);
}

char* XmlWriter::room(qsizetype bytes)
{
    if (_used + bytes + xmlWriterSlack > _out.size())
        _out.resize(std::max({ 2 * _out.size(), _used + bytes + xmlWriterSlack, qsizetype(64 * 1024) }));
    return _out.data() + _used;
}

void XmlWriter::put(QByteArrayView bytes)
{
    std::copy_n(bytes.data(), bytes.size(), room(bytes.size()));
    _used += bytes.size();
}

char* XmlWriter::indentAt(char* out, int depth)
{
    if (depth >= int(xmlWriterSlack))
        return std::fill_n(out, depth + 1, '\t');
    std::memcpy(out, "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t", xmlWriterSlack);
    return out + depth + 1;
}

void XmlWriter::writeOpenTag(QByteArrayView element, int depth, bool lineFeed)
{
    char* out = indentAt(room(depth + element.size() + 4), depth);
    *out++ = '<';
    out = std::copy_n(element.data(), element.size(), out);
    *out++ = '>';
    if (lineFeed)
        *out++ = '\n';
    _used = out - _out.constData();
}

void XmlWriter::writeCloseTag(QByteArrayView element, int depth, bool indented)
{
    char* out = room(depth + element.size() + 5);
    if (indented)
        out = indentAt(out, depth);
    *out++ = '<';
    *out++ = '/';
    out = std::copy_n(element.data(), element.size(), out);
    *out++ = '>';
    *out++ = '\n';
    _used = out - _out.constData();
}

void XmlWriter::writeEmpty(QByteArrayView element, int depth)
{
    char* out = indentAt(room(depth + element.size() + 5), depth);
    *out++ = '<';
    out = std::copy_n(element.data(), element.size(), out);
    out = std::copy_n("/>\n", 3, out);
    _used = out - _out.constData();
}

bool XmlWriter::writeValue(const QVariant& value, int depth)
{
    if (depth > MaxNestingDepth) {
        _error = nestingWriteError();
        return false;
    }
    // The common types straight from their storage, the rest by their kind.
    switch (value.typeId()) {
    case QMetaType::QString:
        return writeText("string", *static_cast<const QString*>(value.constData()), depth);
    case QMetaType::QVariantMap:
        return writeDictionary(*static_cast<const QVariantMap*>(value.constData()), depth);
    case QMetaType::QVariantList:
        return writeArray(*static_cast<const QVariantList*>(value.constData()), depth);
    case QMetaType::QByteArray:
        writeData(*static_cast<const QByteArray*>(value.constData()), depth);
        return true;
    default:
        break;
    }
    switch (kindOf(value)) {
    case Kind::Dictionary:
        return writeDictionary(value.toMap(), depth);
    case Kind::Array:
        return writeArray(value.toList(), depth);
    case Kind::String:
        return writeText("string", value.toString(), depth);
    case Kind::Data:
        writeData(value.toByteArray(), depth);
        return true;
    case Kind::Date:
        if (!isDateInTextRange(value.toDateTime()))
            break;
        writeAscii("date", xmlDateText(value.toDateTime()).toLatin1(), depth);
        return true;
    case Kind::Bool:
        writeEmpty(value.toBool() ? "true" : "false", depth);
        return true;
    case Kind::Integer:
        writeAscii("integer", integerText(value).toLatin1(), depth);
        return true;
    case Kind::Real:
        writeAscii(
            "real", QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest).toLatin1(), depth);
        return true;
    case Kind::Unsupported:
        _error = unsupportedValueError(value);
        return false;
    }
    _error = writeError(QStringLiteral("the date %1 is outside the years 1 to 9999")
                            .arg(value.toDateTime().toUTC().toString(Qt::ISODate)));
    return false;
}

bool XmlWriter::writeDictionary(const QVariantMap& map, int depth)
{
    if (map.isEmpty()) {
        writeEmpty("dict", depth);
        return true;
    }
    writeOpenTag("dict", depth, true);
    for (auto i = map.cbegin(); i != map.cend(); ++i) {
        if (!writeText("key", i.key(), depth + 1) || !writeValue(i.value(), depth + 1))
            return false;
    }
    writeCloseTag("dict", depth, true);
    return true;
}

bool XmlWriter::writeArray(const QVariantList& list, int depth)
{
    if (list.isEmpty()) {
        writeEmpty("array", depth);
        return true;
    }
    writeOpenTag("array", depth, true);
    for (const QVariant& item : list) {
        if (!writeValue(item, depth + 1))
            return false;
    }
    writeCloseTag("array", depth, true);
    return true;
}

void XmlWriter::writeAscii(QByteArrayView element, QByteArrayView text, int depth)
{
    writeOpenTag(element, depth, false);
    put(text);
    writeCloseTag(element, depth, false);
}

// Base64 on one line.
void XmlWriter::writeData(const QByteArray& data, int depth)
{
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    writeOpenTag("data", depth, false);
    char* out = room((data.size() + 2) / 3 * 4);
    const auto* in = reinterpret_cast<const uchar*>(data.constData());
    const uchar* const end = in + data.size() - data.size() % 3;
    for (; in < end; in += 3) {
        const uint triple = (uint(in[0]) << 16) | (uint(in[1]) << 8) | in[2];
        out = std::copy_n(xmlWriterBase64Pairs[triple >> 12].data(), 2, out);
        out = std::copy_n(xmlWriterBase64Pairs[triple & 0xFFF].data(), 2, out);
    }
    if (data.size() % 3) {
        const bool two = data.size() % 3 == 2;
        const uint triple = (uint(in[0]) << 16) | (two ? uint(in[1]) << 8 : 0);
        *out++ = digits[triple >> 18];
        *out++ = digits[(triple >> 12) & 0x3F];
        *out++ = two ? digits[(triple >> 6) & 0x3F] : '=';
        *out++ = '=';
    }
    _used = out - _out.constData();
    writeCloseTag("data", depth, false);
}

#if defined(__SSE2__)
// Units packed to bytes with saturation: units from 0x80 up become 0x80 to 0xFF
// or 0, so one signed comparison finds them with the control characters;
// (b | 2) == '>' finds '<' and '>', (b | 4) == '&' finds '&' and '"'. Tabs and
// line feeds are marked too and go the scalar way.
__m128i xmlWriterSpecialBytes(__m128i bytes)
{
    return _mm_or_si128(_mm_cmpgt_epi8(_mm_set1_epi8(0x20), bytes),
        _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(2)), _mm_set1_epi8('>')),
            _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(4)), _mm_set1_epi8('&'))));
}

// Stores the first `lanes` of the packed units and moves past the plain ones;
// true when all of them are plain.
bool xmlWriterStorePlain(__m128i bytes, int lanes, const char16_t*& c, char*& out)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    const unsigned mask = unsigned(_mm_movemask_epi8(xmlWriterSpecialBytes(bytes))) | (1u << lanes);
    const int plain = std::countr_zero(mask);
    out += plain;
    c += plain;
    return plain == lanes;
}

// Sixteen units at a time, then eight and four. The stores may pass the run:
// the caller keeps room for the whole text and the slack beyond it.
const char16_t* XmlWriter::copyPlainRun(const char16_t* c, const char16_t* end, char*& out)
{
    while (end - c >= 16) {
        const __m128i bytes = _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + 8)));
        if (!xmlWriterStorePlain(bytes, 16, c, out))
            return c;
    }
    if (end - c >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
        if (!xmlWriterStorePlain(_mm_packus_epi16(units, units), 8, c, out))
            return c;
    }
    if (end - c >= 4) {
        const __m128i units = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c));
        if (!xmlWriterStorePlain(_mm_packus_epi16(units, units), 4, c, out))
            return c;
    }
    while (c < end && *c < 0x80 && xmlWriterPlainBytes[*c])
        *out++ = char(*c++);
    return c;
}
#else
const char16_t* XmlWriter::copyPlainRun(const char16_t* c, const char16_t* end, char*& out)
{
    while (c < end && *c < 0x80 && xmlWriterPlainBytes[*c])
        *out++ = char(*c++);
    return c;
}
#endif

// Carriage returns go out as character references, since XML readers turn raw
// ones into line feeds.
bool XmlWriter::writeText(QByteArrayView element, const QString& text, int depth)
{
    // The line at once: at most six bytes for a UTF-16 unit ("&quot;"), three
    // for one in UTF-8.
    char* out = room(depth + 1 + 2 * element.size() + 6 + 6 * text.size());
    out = indentAt(out, depth);
    *out++ = '<';
    out = std::copy_n(element.data(), element.size(), out);
    *out++ = '>';
    const auto* c = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = c + text.size();
    bool valid = true;
    const auto entity
        = [&out](QByteArrayView reference) { out = std::copy_n(reference.data(), reference.size(), out); };
    while ((c = copyPlainRun(c, end, out)) < end) {
        const char16_t u = *c++;
        if (u < 0x80) {
            switch (u) {
            case u'\t':
            case u'\n':
                *out++ = char(u);
                break;
            case u'<':
                entity("&lt;");
                break;
            case u'>':
                entity("&gt;");
                break;
            case u'&':
                entity("&amp;");
                break;
            case u'"':
                entity("&quot;");
                break;
            case u'\r':
                entity("&#13;");
                break;
            default:
                valid = false;
                break;
            }
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && c < end && QChar::isLowSurrogate(*c)) {
            const char32_t code = QChar::surrogateToUcs4(u, *c++);
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        } else {
            if (QChar::isSurrogate(u) || u == 0xFFFE || u == 0xFFFF)
                valid = false;
            *out++ = char(0xE0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        }
    }
    if (!valid) {
        _used = out - _out.constData();
        _error = writeError(QStringLiteral("the text \u201c%1\u201d holds a character that XML cannot carry")
                                .arg(text.left(40)));
        return false;
    }
    *out++ = '<';
    *out++ = '/';
    out = std::copy_n(element.data(), element.size(), out);
    *out++ = '>';
    *out++ = '\n';
    _used = out - _out.constData();
    return true;
}

} // namespace

QByteArray xmlDataFromPropertyList(const QVariant& plist, Error* error)
{
    return XmlWriter().write(plist, error);
}

} // namespace platform::plist

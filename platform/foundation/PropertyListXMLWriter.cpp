// Writing the XML form: UTF-8, one element a line, indented by tabs, straight
// into one buffer with the text escaped and checked as it is copied.
#include "platform/foundation/PropertyListInternal.h"
#include "platform/foundation/PropertyListXMLText.h"

#include <algorithm>
#include <array>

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

class XmlWriter {
public:
    QByteArray write(const QVariant& plist, Error* error);

private:
    bool writeValue(const QVariant& value, int depth);
    bool writeDictionary(const QVariantMap& map, int depth);
    bool writeArray(const QVariantList& list, int depth);
    // Writes <element>text</element>, or fails when XML cannot carry the text.
    bool writeText(QByteArrayView element, const QString& text, int depth);
    void writeAscii(QByteArrayView element, QByteArrayView text, int depth);
    void writeData(const QByteArray& data, int depth);
    void writeEmpty(QByteArrayView element, int depth);
    void writeTag(QByteArrayView element, int depth, bool end);
    void indent(int depth);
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
    if (_used + bytes > _out.size())
        _out.resize(std::max({ 2 * _out.size(), _used + bytes, qsizetype(64 * 1024) }));
    return _out.data() + _used;
}

void XmlWriter::put(QByteArrayView bytes)
{
    std::copy_n(bytes.data(), bytes.size(), room(bytes.size()));
    _used += bytes.size();
}

void XmlWriter::indent(int depth)
{
    std::fill_n(room(depth + 1), depth + 1, '\t');
    _used += depth + 1;
}

// <element> or, at the end, </element> and the line feed.
void XmlWriter::writeTag(QByteArrayView element, int depth, bool end)
{
    if (!end)
        indent(depth);
    char* out = room(element.size() + 4);
    *out++ = '<';
    if (end)
        *out++ = '/';
    out = std::copy_n(element.data(), element.size(), out);
    *out++ = '>';
    if (end)
        *out++ = '\n';
    _used = out - _out.constData();
}

void XmlWriter::writeEmpty(QByteArrayView element, int depth)
{
    indent(depth);
    char* out = room(element.size() + 4);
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
    switch (kindOf(value)) {
    case Kind::Dictionary:
        if (value.typeId() == QMetaType::QVariantMap)
            return writeDictionary(*static_cast<const QVariantMap*>(value.constData()), depth);
        return writeDictionary(value.toMap(), depth);
    case Kind::Array:
        if (value.typeId() == QMetaType::QVariantList)
            return writeArray(*static_cast<const QVariantList*>(value.constData()), depth);
        return writeArray(value.toList(), depth);
    case Kind::String:
        return writeText("string", *static_cast<const QString*>(value.constData()), depth);
    case Kind::Data:
        writeData(*static_cast<const QByteArray*>(value.constData()), depth);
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
    writeTag("dict", depth, false);
    put("\n");
    for (auto i = map.cbegin(); i != map.cend(); ++i) {
        if (!writeText("key", i.key(), depth + 1) || !writeValue(i.value(), depth + 1))
            return false;
    }
    indent(depth);
    writeTag("dict", depth, true);
    return true;
}

bool XmlWriter::writeArray(const QVariantList& list, int depth)
{
    if (list.isEmpty()) {
        writeEmpty("array", depth);
        return true;
    }
    writeTag("array", depth, false);
    put("\n");
    for (const QVariant& item : list) {
        if (!writeValue(item, depth + 1))
            return false;
    }
    indent(depth);
    writeTag("array", depth, true);
    return true;
}

void XmlWriter::writeAscii(QByteArrayView element, QByteArrayView text, int depth)
{
    writeTag(element, depth, false);
    put(text);
    writeTag(element, depth, true);
}

// Base64 on one line.
void XmlWriter::writeData(const QByteArray& data, int depth)
{
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    writeTag("data", depth, false);
    char* out = room((data.size() + 2) / 3 * 4);
    const auto* in = reinterpret_cast<const uchar*>(data.constData());
    const uchar* const end = in + data.size() - data.size() % 3;
    for (; in < end; in += 3) {
        const uint triple = (uint(in[0]) << 16) | (uint(in[1]) << 8) | in[2];
        *out++ = digits[triple >> 18];
        *out++ = digits[(triple >> 12) & 0x3F];
        *out++ = digits[(triple >> 6) & 0x3F];
        *out++ = digits[triple & 0x3F];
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
    writeTag("data", depth, true);
}

// Carriage returns go out as character references, since XML readers turn raw
// ones into line feeds.
bool XmlWriter::writeText(QByteArrayView element, const QString& text, int depth)
{
    writeTag(element, depth, false);
    // At most six bytes for a UTF-16 unit ("&quot;"), three for one in UTF-8.
    char* out = room(6 * text.size());
    const auto* c = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* const end = c + text.size();
    bool valid = true;
    const auto entity
        = [&out](QByteArrayView reference) { out = std::copy_n(reference.data(), reference.size(), out); };
    for (; c < end; ++c) {
        const char16_t u = *c;
        if (u < 0x80) {
            if (xmlWriterPlainBytes[u]) {
                *out++ = char(u);
                continue;
            }
            switch (u) {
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
        } else if (QChar::isHighSurrogate(u) && c + 1 < end && QChar::isLowSurrogate(c[1])) {
            const char32_t code = QChar::surrogateToUcs4(u, c[1]);
            ++c;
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
    _used = out - _out.constData();
    if (!valid) {
        _error = writeError(QStringLiteral("the text \u201c%1\u201d holds a character that XML cannot carry")
                                .arg(text.left(40)));
        return false;
    }
    writeTag(element, depth, true);
    return true;
}

} // namespace

QByteArray xmlDataFromPropertyList(const QVariant& plist, Error* error)
{
    return XmlWriter().write(plist, error);
}

} // namespace platform::plist

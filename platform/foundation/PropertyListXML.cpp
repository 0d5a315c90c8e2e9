// The XML form: <plist> holding dict/key, array, string, data (base64),
// date (ISO 8601, UTC), integer, real, true and false.
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/PropertyListInternal.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <limits>

namespace platform {

namespace {

// yyyy-MM-ddTHH:mm:ss, optional fraction, Z or an offset.
QDateTime parseDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d+))?(?:(Z)|([+-])(\d{2}):?(\d{2}))$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    const auto number = [&m](int group) { return m.capturedView(group).toInt(); };
    const int msecs
        = m.capturedView(7).isEmpty() ? 0 : (m.captured(7) + QStringLiteral("00")).left(3).toInt();
    const QDate date(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6), msecs);
    if (!date.isValid() || !time.isValid())
        return {};
    int offset = 0;
    if (m.capturedView(8).isEmpty()) {
        if (number(10) > 23 || number(11) > 59)
            return {};
        offset = (number(10) * 3600 + number(11) * 60) * (m.capturedView(9) == u"-" ? -1 : 1);
    }
    const QDateTime utc = QDateTime(date, time, Qt::UTC).addSecs(-offset);
    return plist::isDateInTextRange(utc) ? utc : QDateTime();
}

QString formatDate(const QDateTime& date)
{
    const QDateTime utc = date.toUTC();
    const QString format = utc.time().msec() ? QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")
                                             : QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'");
    return utc.toString(format);
}

bool parseReal(const QString& text, double* value)
{
    const QString lower = text.toLower();
    if (lower == u"inf" || lower == u"+inf" || lower == u"infinity" || lower == u"+infinity") {
        *value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (lower == u"-inf" || lower == u"-infinity") {
        *value = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (lower == u"nan") {
        *value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    bool ok = false;
    *value = text.toDouble(&ok);
    return ok && std::isfinite(*value);
}

// Characters that XML 1.0 text can carry.
bool isXmlText(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size()
            && QChar::isLowSurrogate(text.at(i + 1).unicode()))
            ++i;
        else if (QChar::isSurrogate(c))
            return false;
    }
    return true;
}

QVariant parseBool(const QString& text, bool value)
{
    return text.trimmed().isEmpty() ? QVariant(value) : QVariant();
}

// Integers beyond qint64 up to 2^64 - 1 are read as quint64, as other writers make them.
QVariant parseInteger(const QString& text)
{
    const QString digits = text.trimmed();
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok, 10);
    if (ok)
        return value;
    const quint64 large = digits.startsWith(u'-') ? 0 : digits.toULongLong(&ok, 10);
    return ok ? QVariant(large) : QVariant();
}

QVariant parseData(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    const auto decoded
        = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? QVariant(decoded.decoded) : QVariant();
}

// The elements holding text, each with the parser of its text (an invalid QVariant when malformed).
struct Scalar {
    const char16_t* name;
    QVariant (*parse)(const QString& text);
};

const Scalar Scalars[] = {
    { u"string", [](const QString& text) { return QVariant(text); } },
    { u"integer", parseInteger },
    { u"real",
        [](const QString& text) {
            double value = 0;
            return parseReal(text.trimmed(), &value) ? QVariant(value) : QVariant();
        } },
    { u"true", [](const QString& text) { return parseBool(text, true); } },
    { u"false", [](const QString& text) { return parseBool(text, false); } },
    { u"date",
        [](const QString& text) {
            const QDateTime date = parseDate(text.trimmed());
            return date.isValid() ? QVariant(date) : QVariant();
        } },
    { u"data", [](const QString& text) { return parseData(text); } },
};

class XmlReader {
public:
    explicit XmlReader(const QByteArray& data);
    QVariant read(Error* error);

private:
    bool fail(const QString& what);
    bool nextTag();
    bool checkDtd();
    bool readToEnd();
    QVariant readValue(int depth);
    QVariant readDictionary(int depth);
    QVariant readArray(int depth);
    bool readText(QString* text);
    QVariant readScalar(const Scalar& scalar);

    QXmlStreamReader _xml;
    qint64 _skippedLines = 0;
};

// Whitespace before the XML declaration is passed over, though XML forbids it.
XmlReader::XmlReader(const QByteArray& data)
{
    qsizetype start = 0;
    while (start < data.size() && QByteArrayView(" \t\r\n").contains(data.at(start)))
        ++start;
    if (start > 0 && QByteArrayView(data).sliced(start).startsWith("<?xml")) {
        _skippedLines = data.left(start).count('\n');
        _xml.addData(data.mid(start));
    } else {
        _xml.addData(data);
    }
}

bool XmlReader::fail(const QString& what)
{
    if (!_xml.hasError())
        _xml.raiseError(what);
    return false;
}

// Moves to the next start or end tag, passing whitespace, comments and processing instructions.
bool XmlReader::nextTag()
{
    for (;;) {
        switch (_xml.readNext()) {
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::Characters:
            if (!_xml.isWhitespace())
                return fail(QStringLiteral("text outside a value element"));
            break;
        case QXmlStreamReader::DTD:
            if (!checkDtd())
                return false;
            break;
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("an entity cannot be resolved"));
        case QXmlStreamReader::EndDocument:
            return fail(QStringLiteral("the document ends early"));
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
    }
}

// Entities from outside the document are never loaded.
bool XmlReader::checkDtd()
{
    for (const QXmlStreamEntityDeclaration& entity : _xml.entityDeclarations()) {
        if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty())
            return fail(QStringLiteral("external entity \u201c%1\u201d is not allowed").arg(entity.name()));
    }
    return true;
}

QVariant XmlReader::read(Error* error)
{
    QVariant value;
    if (nextTag()) {
        if (!_xml.isStartElement() || _xml.name() != u"plist")
            fail(QStringLiteral("the root element is not <plist>"));
        else if (nextTag() && !_xml.isStartElement())
            fail(QStringLiteral("<plist> holds no value"));
        else if (!_xml.hasError())
            value = readValue(0);
    }
    if (value.isValid() && nextTag() && !_xml.isEndElement())
        fail(QStringLiteral("<plist> holds more than one value"));
    if (value.isValid())
        readToEnd();
    if (_xml.hasError()) {
        setError(error,
            plist::readError(QStringLiteral("line %1, column %2")
                                 .arg(_xml.lineNumber() + _skippedLines)
                                 .arg(_xml.columnNumber()),
                _xml.errorString()));
        return {};
    }
    return value;
}

// After the root only comments, processing instructions and whitespace may follow.
bool XmlReader::readToEnd()
{
    while (!_xml.atEnd()) {
        const QXmlStreamReader::TokenType token = _xml.readNext();
        if (token == QXmlStreamReader::Characters && !_xml.isWhitespace())
            return fail(QStringLiteral("text after the property list"));
    }
    return !_xml.hasError();
}

QVariant XmlReader::readValue(int depth)
{
    if (depth >= plist::MaxNestingDepth) {
        fail(QStringLiteral("the property list is nested too deeply"));
        return {};
    }
    const QStringView name = _xml.name();
    if (name == u"dict")
        return readDictionary(depth + 1);
    if (name == u"array")
        return readArray(depth + 1);
    for (const Scalar& scalar : Scalars) {
        if (name == scalar.name)
            return readScalar(scalar);
    }
    fail(QStringLiteral("unknown element <%1>").arg(name));
    return {};
}

QVariant XmlReader::readDictionary(int depth)
{
    QVariantMap map;
    while (nextTag() && _xml.isStartElement()) {
        if (_xml.name() != u"key") {
            fail(QStringLiteral("<%1> where a <key> was expected").arg(_xml.name()));
            return {};
        }
        QString key;
        if (!readText(&key) || !nextTag())
            return {};
        if (!_xml.isStartElement()) {
            fail(QStringLiteral("the key \u201c%1\u201d has no value").arg(key));
            return {};
        }
        QVariant value = readValue(depth);
        if (!value.isValid())
            return {};
        map.insert(key, std::move(value));
    }
    return _xml.hasError() ? QVariant() : QVariant(map);
}

QVariant XmlReader::readArray(int depth)
{
    QVariantList list;
    while (nextTag() && _xml.isStartElement()) {
        QVariant value = readValue(depth);
        if (!value.isValid())
            return {};
        list.append(std::move(value));
    }
    return _xml.hasError() ? QVariant() : QVariant(list);
}

// The text of the current element up to its end tag; elements inside are refused.
bool XmlReader::readText(QString* text)
{
    for (;;) {
        switch (_xml.readNext()) {
        case QXmlStreamReader::Characters:
            text->append(_xml.text());
            break;
        case QXmlStreamReader::EndElement:
            return isXmlText(*text)
                || fail(QStringLiteral("the text holds a character that XML cannot carry"));
        case QXmlStreamReader::StartElement:
            return fail(QStringLiteral("element <%1> inside a text value").arg(_xml.name()));
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("an entity cannot be resolved"));
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
    }
}

QVariant XmlReader::readScalar(const Scalar& scalar)
{
    QString text;
    if (!readText(&text))
        return {};
    QVariant value = scalar.parse(text);
    if (!value.isValid())
        fail(QStringLiteral("the content of <%1> is not valid").arg(QStringView(scalar.name)));
    return value;
}

class XmlWriter {
public:
    QByteArray write(const QVariant& plist, Error* error);

private:
    bool writeValue(const QVariant& value, int depth);
    bool writeDictionary(const QVariantMap& map, int depth);
    bool writeArray(const QVariantList& list, int depth);
    bool writeText(const QString& element, const QString& text);

    QByteArray _out;
    QXmlStreamWriter _xml { &_out };
    Error _error;
};

QByteArray XmlWriter::write(const QVariant& plist, Error* error)
{
    _xml.setAutoFormatting(true);
    _xml.setAutoFormattingIndent(-1);
    _xml.writeStartDocument();
    _xml.writeStartElement(QStringLiteral("plist"));
    _xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    if (!writeValue(plist, 0)) {
        setError(error, _error);
        return {};
    }
    _xml.writeEndDocument();
    return _out;
}

bool XmlWriter::writeValue(const QVariant& value, int depth)
{
    using plist::Kind;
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
        return writeText(QStringLiteral("string"), value.toString());
    case Kind::Data:
        return writeText(QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64()));
    case Kind::Date:
        if (!plist::isDateInTextRange(value.toDateTime()))
            break;
        return writeText(QStringLiteral("date"), formatDate(value.toDateTime()));
    case Kind::Bool:
        _xml.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        return true;
    case Kind::Integer:
        return writeText(QStringLiteral("integer"), plist::integerText(value));
    case Kind::Real:
        return writeText(
            QStringLiteral("real"), QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
    case Kind::Unsupported:
        _error = plist::unsupportedValueError(value);
        return false;
    }
    _error = plist::writeError(QStringLiteral("the date %1 is outside the years 1 to 9999")
                                   .arg(value.toDateTime().toUTC().toString(Qt::ISODate)));
    return false;
}

bool XmlWriter::writeDictionary(const QVariantMap& map, int depth)
{
    _xml.writeStartElement(QStringLiteral("dict"));
    for (auto i = map.cbegin(); i != map.cend(); ++i) {
        if (!writeText(QStringLiteral("key"), i.key()) || !writeValue(i.value(), depth + 1))
            return false;
    }
    _xml.writeEndElement();
    return true;
}

bool XmlWriter::writeArray(const QVariantList& list, int depth)
{
    _xml.writeStartElement(QStringLiteral("array"));
    for (const QVariant& item : list) {
        if (!writeValue(item, depth + 1))
            return false;
    }
    _xml.writeEndElement();
    return true;
}

// Carriage returns go out as character references, since XML readers turn raw ones into line feeds.
bool XmlWriter::writeText(const QString& element, const QString& text)
{
    if (!isXmlText(text)) {
        _error = plist::writeError(
            QStringLiteral("the text \u201c%1\u201d holds a character that XML cannot carry")
                .arg(text.left(40)));
        return false;
    }
    _xml.writeStartElement(element);
    qsizetype start = 0;
    for (qsizetype cr = text.indexOf(u'\r'); cr >= 0; start = cr + 1, cr = text.indexOf(u'\r', start)) {
        _xml.writeCharacters(text.mid(start, cr - start));
        _xml.writeEntityReference(QStringLiteral("#13"));
    }
    _xml.writeCharacters(start ? text.mid(start) : text);
    _xml.writeEndElement();
    return true;
}

} // namespace

QVariant propertyListFromXMLData(const QByteArray& data, Error* error)
{
    return XmlReader(data).read(error);
}

namespace plist {

QByteArray xmlDataFromPropertyList(const QVariant& plist, Error* error)
{
    return XmlWriter().write(plist, error);
}

} // namespace plist

} // namespace platform

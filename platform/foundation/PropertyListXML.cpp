// Reading the XML form: <plist> holding dict/key, array, string, data
// (base64), date (ISO 8601, UTC), integer, real, true and false.
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/PropertyListInternal.h"
#include "platform/foundation/PropertyListXMLScanner.h"
#include "platform/foundation/PropertyListXMLText.h"

#include <QXmlStreamReader>

namespace platform {

namespace {

// Reads an XML property list through QXmlStreamReader, for documents the faster scanner has given
// up on. The root is checked first, then the value is read by recursion through dictionaries and
// arrays; each value reader starts on a start tag and, on success, ends on the matching end tag,
// from where nextTag moves on. The stream's own error state carries the failures of the checks
// here as well as the parser's. An invalid QVariant is therefore just the signal to unwind, and
// read() turns the stream's error into the caller's.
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
    QVariant readScalar(const plist::XmlScalarElement& element);

    QXmlStreamReader _xml;
    // Newlines cut off before the declaration; read() adds them so that the reported line counts
    // from the start of the data.
    qint64 _skippedLines = 0;
};

// Whitespace before the XML declaration is passed over, though XML forbids it.
XmlReader::XmlReader(const QByteArray& data)
{
    qsizetype start = 0;
    while (start < data.size() && QByteArrayView(" \t\r\n").contains(data.at(start)))
        ++start;
    // Only whitespace in front of a declaration is cut off. Without a declaration it is legal and
    // stays, which keeps the stream's positions right.
    if (start > 0 && QByteArrayView(data).sliced(start).startsWith("<?xml")) {
        _skippedLines = data.left(start).count('\n');
        _xml.addData(data.mid(start));
    } else {
        _xml.addData(data);
    }
}

bool XmlReader::fail(const QString& what)
{
    // An earlier error keeps its message, so callers may call fail() on the way out without hiding
    // the cause.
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
            // Indentation between elements arrives as characters too, so only other text is
            // refused.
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
        // The parser has already set its own error, so nothing is raised here.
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
    // Moves off the value's end tag; the next tag must be </plist>, and another start tag means a
    // second value.
    if (value.isValid() && nextTag() && !_xml.isEndElement())
        fail(QStringLiteral("<plist> holds more than one value"));
    // Reading on to the end also finds malformed markup after the root, which would otherwise go
    // unnoticed.
    if (value.isValid())
        readToEnd();
    // Tested last and regardless of value, because a good value may be followed by a failure.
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
    // atEnd() is also true after an error, so the loop stops on broken input.
    while (!_xml.atEnd()) {
        const QXmlStreamReader::TokenType token = _xml.readNext();
        if (token == QXmlStreamReader::Characters && !_xml.isWhitespace())
            return fail(QStringLiteral("text after the property list"));
    }
    return !_xml.hasError();
}

QVariant XmlReader::readValue(int depth)
{
    // Each container passes on its depth plus one, so this bounds the recursion on deeply nested
    // input.
    if (depth >= plist::MaxNestingDepth) {
        fail(QStringLiteral("the property list is nested too deeply"));
        return {};
    }
    // A view into the stream reader's data, so it is used only before the next token is read.
    const QStringView name = _xml.name();
    if (name == u"dict")
        return readDictionary(depth + 1);
    if (name == u"array")
        return readArray(depth + 1);
    for (const plist::XmlScalarElement& element : plist::XmlScalarElements) {
        if (name == QLatin1StringView(element.name))
            return readScalar(element);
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
        // An end tag here closes the dictionary right after a key.
        if (!_xml.isStartElement()) {
            fail(QStringLiteral("the key \u201c%1\u201d has no value").arg(key));
            return {};
        }
        QVariant value = readValue(depth);
        if (!value.isValid())
            return {};
        // A repeated key keeps its last value.
        map.insert(key, std::move(value));
    }
    // The loop ends both at the end tag and on a failure; the error state tells them apart, so a
    // partly read map is not returned.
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
            // The text may come in several pieces, for instance around a comment, so they are
            // joined and checked as a whole at the end tag.
            text->append(_xml.text());
            break;
        case QXmlStreamReader::EndElement:
            return plist::isXmlText(*text)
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

QVariant XmlReader::readScalar(const plist::XmlScalarElement& element)
{
    QString text;
    if (!readText(&text))
        return {};
    QVariant value = plist::xmlScalarValue(element.scalar, text);
    if (!value.isValid())
        fail(QStringLiteral("the content of <%1> is not valid").arg(QLatin1StringView(element.name)));
    return value;
}

} // namespace

// The scanner reads the common documents; whatever it leaves, errors included,
// goes to the full XML reader.
QVariant propertyListFromXMLData(const QByteArray& data, Error* error)
{
    // An empty answer is not an error in itself: the document is read again from its first byte.
    // When the scanner succeeds, error is left untouched.
    if (std::optional<QVariant> value = plist::XmlScanner(data).read())
        return std::move(*value);
    return XmlReader(data).read(error);
}

} // namespace platform

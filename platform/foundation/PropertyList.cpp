// Form detection, dispatch to the readers and writers of each form, files and
// value comparison.
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/PropertyListInternal.h"

#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <cmath>
#include <limits>

namespace platform {

const QString PropertyListErrorDomain = QStringLiteral("PropertyListErrorDomain");

namespace plist {

// Classifies by the stored type alone, never by what the value could convert to: the string "1" is
// a String, not an Integer. Comparison relies on this to tell apart values that QVariant would
// readily convert into each other. An invalid variant falls to the default and is Unsupported.
Kind kindOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return Kind::Dictionary;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return Kind::Array;
    case QMetaType::QString:
        return Kind::String;
    case QMetaType::QByteArray:
        return Kind::Data;
    case QMetaType::QDateTime:
        // A null or impossible date has no moment to write, so it is refused here like an unknown
        // type.
        return value.toDateTime().isValid() ? Kind::Date : Kind::Unsupported;
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return Kind::Integer;
    case QMetaType::Float:
    case QMetaType::Double:
        return Kind::Real;
    default:
        return Kind::Unsupported;
    }
}

bool isLargeUnsigned(const QVariant& value)
{
    // Only the 64-bit unsigned types can exceed 9223372036854775807. Read as signed,
    // 9223372036854775808 would turn into -9223372036854775808, so such values need the unsigned
    // path.
    return (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong)
        && value.toULongLong() > quint64(std::numeric_limits<qint64>::max());
}

QString integerText(const QVariant& value)
{
    return isLargeUnsigned(value) ? QString::number(value.toULongLong())
                                  : QString::number(value.toLongLong());
}

Error readError(const QString& where, const QString& what)
{
    // The sentence below supplies its own full stop, so one at the end of the reason is dropped.
    const QString reason = what.endsWith(u'.') ? what.chopped(1) : what;
    return Error::withDescription(PropertyListErrorDomain, PropertyListReadCorruptError,
        QStringLiteral("The property list is malformed at %1: %2.").arg(where, reason));
}

Error writeError(const QString& what)
{
    return Error::withDescription(PropertyListErrorDomain, PropertyListWriteInvalidError,
        QStringLiteral("The property list cannot be written: %1.").arg(what));
}

Error unsupportedValueError(const QVariant& value)
{
    // The type name is null for an invalid variant.
    const char* name = value.metaType().name();
    return writeError(QStringLiteral("a value of type %1 has no property-list form")
                          .arg(QString::fromLatin1(name ? name : "invalid")));
}

Error nestingWriteError()
{
    return writeError(QStringLiteral("it is nested more than %1 levels deep").arg(MaxNestingDepth));
}

bool isDateInTextRange(const QDateTime& date)
{
    // The year is taken in UTC, so the local zone can tip a date over the edge: 9999-12-31 23:30
    // at one hour behind UTC is already year 10000 and out of range. An invalid date has year 0
    // and fails too.
    const int year = date.toUTC().date().year();
    return year >= 1 && year <= 9999;
}

} // namespace plist

namespace {

// The first characters of the data as text, decoded as its byte-order mark says.
QString leadingText(const QByteArray& data)
{
    // A short head is enough to tell the forms apart and keeps the cost independent of the file's
    // size. Its even length does not split a UTF-16 code unit.
    const QByteArray head = data.left(256);
    if (head.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(head.mid(2));
    if (head.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(head.mid(2));
    // The markers looked for are plain ASCII, so Latin-1 serves for UTF-8 as well: other bytes
    // come out as wrong characters, but they cannot produce a false match.
    if (head.startsWith("\xEF\xBB\xBF"))
        return QString::fromLatin1(head.mid(3));
    return QString::fromLatin1(head);
}

// Never fails: whatever is neither binary nor recognisably XML, empty data included, is called
// OpenStep, and that form's reader decides whether it is valid.
PropertyListFormat detectFormat(const QByteArray& data)
{
    // Text never starts so: a binary list cut short, or of a later version, is refused as binary.
    if (data.startsWith("bplist"))
        return PropertyListFormat::Binary;
    const QString text = leadingText(data);
    // White space may precede the XML opening, so it is skipped first; a head of nothing but white
    // space leaves an empty rest.
    qsizetype start = 0;
    while (start < text.size() && QStringView(u" \t\r\n\f\v").contains(text.at(start)))
        ++start;
    const QStringView rest = QStringView(text).mid(start);
    if (rest.startsWith(u"<?xml") || rest.startsWith(u"<!DOCTYPE plist") || rest.startsWith(u"<plist"))
        return PropertyListFormat::XML;
    return PropertyListFormat::OpenStep;
}

bool realsEqual(double a, double b)
{
    // NaN differs from itself under ==, which would make a list holding one unequal to its own
    // copy.
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool dictionariesEqual(const QVariantMap& a, const QVariantMap& b)
{
    if (a.size() != b.size())
        return false;
    // QVariantMap iterates in key order, so equal maps meet the same key at each step and no
    // lookup is needed. The equal sizes checked above keep j within its map.
    for (auto i = a.cbegin(), j = b.cbegin(); i != a.cend(); ++i, ++j) {
        if (i.key() != j.key() || !propertyListsEqual(i.value(), j.value()))
            return false;
    }
    return true;
}

bool arraysEqual(const QVariantList& a, const QVariantList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!propertyListsEqual(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

Error fileError(qint64 code, const QString& path, const QString& reason)
{
    return Error(PropertyListErrorDomain, code,
        { { LocalizedDescriptionKey, QStringLiteral("The file \u201c%1\u201d: %2.").arg(path, reason) },
            { FilePathErrorKey, path } });
}

} // namespace

// The detected form picks the one reader that runs; there is no second attempt with another form,
// so the error is always that reader's own.
QVariant propertyListFromData(const QByteArray& data, PropertyListFormat* format, Error* error)
{
    const PropertyListFormat found = detectFormat(data);
    QVariant plist;
    switch (found) {
    case PropertyListFormat::Binary:
        plist = propertyListFromBinaryData(data, error);
        break;
    case PropertyListFormat::XML:
        plist = propertyListFromXMLData(data, error);
        break;
    case PropertyListFormat::OpenStep:
        plist = propertyListFromOpenStepData(data, error);
        break;
    }
    // An invalid variant means failure, and the caller's format then keeps its previous value.
    if (plist.isValid() && format)
        *format = found;
    return plist;
}

QByteArray dataFromPropertyList(const QVariant& plist, PropertyListFormat format, Error* error)
{
    switch (format) {
    case PropertyListFormat::OpenStep:
        return plist::openStepDataFromPropertyList(plist, error);
    case PropertyListFormat::XML:
        return plist::xmlDataFromPropertyList(plist, error);
    case PropertyListFormat::Binary:
        return plist::binaryDataFromPropertyList(plist, error);
    }
    // Reached only by a value outside the enumeration.
    return {};
}

QVariant propertyListFromFile(const QString& path, PropertyListFormat* format, Error* error)
{
    Error readError;
    const std::optional<QByteArray> data = readRegularFile(path, MaximumPropertyListFileSize, &readError);
    if (!data) {
        // A missing file gets a code of its own, so that callers can treat it differently from one
        // that exists but cannot be read. Either way the error is reissued in this domain, with
        // the original description and the path.
        const qint64 code
            = readError.code() == ENOENT ? PropertyListFileNoSuchFileError : PropertyListFileReadError;
        setError(error,
            Error(PropertyListErrorDomain, code,
                { { LocalizedDescriptionKey, readError.localizedDescription() },
                    { FilePathErrorKey, path } }));
        return {};
    }
    // Parsing works from bytes and knows no path, so its error is collected here and given the
    // path before it goes to the caller.
    Error parseError;
    QVariant plist = propertyListFromData(*data, format, &parseError);
    if (!plist.isValid()) {
        parseError.userInfo().insert(FilePathErrorKey, path);
        setError(error, parseError);
    }
    return plist;
}

bool writePropertyListToFile(
    const QVariant& plist, const QString& path, PropertyListFormat format, Error* error)
{
    Error writeError;
    const QByteArray data = dataFromPropertyList(plist, format, &writeError);
    // Failure is judged by the error, not by whether the data came back empty. The file is not
    // touched until the whole list has been converted.
    if (!writeError.isNull()) {
        setError(error, writeError);
        return false;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place only on commit. A failed open,
    // short write or failed commit therefore leaves an existing file with its old contents.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        setError(error, fileError(PropertyListFileWriteError, path, file.errorString()));
        return false;
    }
    return true;
}

bool propertyListsEqual(const QVariant& a, const QVariant& b)
{
    using plist::Kind;
    const Kind kind = plist::kindOf(a);
    // Kinds must agree before values are compared: Integer 1, Real 1.0 and Bool true all differ,
    // while an int 1 equals an unsigned 64-bit 1 because both are Integers.
    if (kind != plist::kindOf(b))
        return false;
    switch (kind) {
    case Kind::Dictionary:
        // A hash is converted to a sorted map here, so it can equal a map with the same entries;
        // the values inside come back through this function.
        return dictionariesEqual(a.toMap(), b.toMap());
    case Kind::Array:
        return arraysEqual(a.toList(), b.toList());
    case Kind::String:
        return a.toString() == b.toString();
    case Kind::Data:
        return a.toByteArray() == b.toByteArray();
    case Kind::Date:
        // QDateTime compares moments, so 12:00 UTC equals 13:00 at one hour ahead.
        return a.toDateTime() == b.toDateTime();
    case Kind::Bool:
        return a.toBool() == b.toBool();
    case Kind::Integer:
        // As unsigned, -1 and 18446744073709551615 have the same 64 bits. Only the second is a
        // large unsigned value, so this test separates them before the bits are compared.
        if (plist::isLargeUnsigned(a) != plist::isLargeUnsigned(b))
            return false;
        return a.toULongLong() == b.toULongLong();
    case Kind::Real:
        return realsEqual(a.toDouble(), b.toDouble());
    case Kind::Unsupported:
        // Values without a property-list form equal nothing, so even two invalid variants compare
        // as different.
        return false;
    }
    return false;
}

} // namespace platform

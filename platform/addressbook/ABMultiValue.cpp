// Multi-value entries and the type of their values.
#include "platform/addressbook/ABMultiValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QRandomGenerator>
#include <QUuid>
#include <QVariantMap>

#include <array>
#include <cstring>

namespace platform {

namespace {

// A random (version 4) identifier for an entry. Entries' identifiers only
// tell entries apart while the program runs, and a book makes one for each
// value it reads: they come from the global generator rather than the system's.
QUuid multiValueEntryIdentifier()
{
    // Four 32-bit words make the 16 bytes of a UUID.
    std::array<quint32, 4> words {};
    QRandomGenerator::global()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    std::array<char, sizeof words> bytes {};
    std::memcpy(bytes.data(), words.data(), sizeof words);
    // The high half of byte 6 holds the version: 0xAB becomes 0x4B, keeping the random low half.
    bytes[6] = char((bytes[6] & 0x0f) | 0x40);
    // The top two bits of byte 8 hold the variant, binary 10: 0xFF becomes 0xBF and 0x12 becomes
    // 0x92.
    bytes[8] = char((bytes[8] & 0x3f) | 0x80);
    return QUuid::fromRfc4122(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

// The identifier in upper case without braces: "8-4-4-4-12" hexadecimal digits.
QString multiValueIdentifierText(const QUuid& identifier)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // The bytes in their RFC 4122 order, the first three fields big-endian.
    const std::array<uchar, 16> bytes { uchar(identifier.data1 >> 24), uchar(identifier.data1 >> 16),
        uchar(identifier.data1 >> 8), uchar(identifier.data1), uchar(identifier.data2 >> 8),
        uchar(identifier.data2), uchar(identifier.data3 >> 8), uchar(identifier.data3), identifier.data4[0],
        identifier.data4[1], identifier.data4[2], identifier.data4[3], identifier.data4[4],
        identifier.data4[5], identifier.data4[6], identifier.data4[7] };
    // 32 digits and 4 hyphens. The text starts uninitialized, so the loop has to write exactly 36
    // characters.
    QString text(36, Qt::Uninitialized);
    QChar* out = text.data();
    for (int i = 0; i < 16; ++i) {
        // Counts bytes, not characters: hyphens before bytes 4, 6, 8 and 10 give groups of 8, 4,
        // 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *out++ = QLatin1Char('-');
        *out++ = QLatin1Char(digits[bytes[i] >> 4]);
        *out++ = QLatin1Char(digits[bytes[i] & 0x0F]);
    }
    return text;
}

} // namespace

QVariant ABMultiValue::valueAtIndex(int index) const
{
    return isValidIndex(index) ? _entries[index].value : QVariant();
}

QString ABMultiValue::labelAtIndex(int index) const
{
    return isValidIndex(index) ? _entries[index].label : QString();
}

QString ABMultiValue::identifierAtIndex(int index) const
{
    return isValidIndex(index) ? multiValueIdentifierText(_entries[index].identifier) : QString();
}

int ABMultiValue::indexForUuid(const QUuid& identifier) const
{
    for (int i = 0; i < count(); ++i) {
        if (_entries[i].identifier == identifier)
            return i;
    }
    return -1;
}

// Only the text identifierAtIndex gives names an entry.
int ABMultiValue::indexForIdentifier(const QString& identifier) const
{
    const QUuid uuid = QUuid::fromString(identifier);
    // QUuid also parses braces and lower case, so the text is written out again and compared to
    // reject those spellings.
    if (uuid.isNull() || multiValueIdentifierText(uuid) != identifier)
        return -1;
    return indexForUuid(uuid);
}

QString ABMultiValue::primaryIdentifier() const
{
    // Removing an entry doesn't reset the stored primary, so it counts only while an entry still
    // has it. Otherwise the first entry stands in, and an empty list gives an empty string.
    if (!_primaryIdentifier.isNull() && indexForUuid(_primaryIdentifier) >= 0)
        return multiValueIdentifierText(_primaryIdentifier);
    return identifierAtIndex(0);
}

bool ABMultiValue::setPrimaryIdentifier(const QString& identifier)
{
    // An unknown identifier leaves the earlier primary in place.
    const int index = indexForIdentifier(identifier);
    if (index < 0)
        return false;
    _primaryIdentifier = _entries[index].identifier;
    return true;
}

ABPropertyType ABMultiValue::propertyType() const
{
    if (_entries.isEmpty())
        return kABErrorInProperty;
    // The first value sets the type the others must share: a string beside an integer makes the
    // whole an error.
    const ABPropertyType type = propertyTypeOfValue(_entries.first().value);
    for (const Entry& entry : _entries) {
        if (propertyTypeOfValue(entry.value) != type)
            return kABErrorInProperty;
    }
    // The error value is returned as it is, without the mask, so callers can compare it directly.
    return type == kABErrorInProperty ? kABErrorInProperty : ABPropertyType(type | kABMultiValueMask);
}

QString ABMultiValue::addValue(const QVariant& value, const QString& label)
{
    return insertValue(value, label, count());
}

QString ABMultiValue::insertValue(const QVariant& value, const QString& label, int index)
{
    // An index equal to count is allowed and appends, which is how addValue uses it.
    if (index < 0 || index > count())
        return {};
    // Each insertion gets a new identifier, even for a value and label already present.
    Entry entry { multiValueEntryIdentifier(), label, value };
    _entries.insert(index, entry);
    return multiValueIdentifierText(entry.identifier);
}

bool ABMultiValue::removeValueAndLabelAtIndex(int index)
{
    if (!isValidIndex(index))
        return false;
    // Later entries move down by one index but keep their identifiers, so identifiers are the
    // lasting way to refer to an entry.
    _entries.removeAt(index);
    return true;
}

bool ABMultiValue::replaceValueAtIndex(int index, const QVariant& value)
{
    if (!isValidIndex(index))
        return false;
    // Label and identifier stay, so a primary entry remains primary with its new value.
    _entries[index].value = value;
    return true;
}

bool ABMultiValue::replaceLabelAtIndex(int index, const QString& label)
{
    if (!isValidIndex(index))
        return false;
    _entries[index].label = label;
    return true;
}

ABPropertyType propertyTypeOfValue(const QVariant& value)
{
    // Tests the exact stored type and converts nothing: a string "12" is a string, not an integer.
    switch (value.typeId()) {
    case QMetaType::QString:
        return kABStringProperty;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // All these widths and signs fold into one type, so an Int and a LongLong can share a
        // multi-value.
        return kABIntegerProperty;
    case QMetaType::Double:
    case QMetaType::Float:
        return kABRealProperty;
    case QMetaType::QDateTime:
        return kABDateProperty;
    // A QStringList has its own type id and doesn't count as an array here.
    case QMetaType::QVariantList:
        return kABArrayProperty;
    case QMetaType::QVariantMap:
        return kABDictionaryProperty;
    case QMetaType::QByteArray:
        return kABDataProperty;
    // Booleans, a QDate without time and an invalid QVariant end here, which makes propertyType
    // report an error for a list holding one.
    default:
        return kABErrorInProperty;
    }
}

} // namespace platform

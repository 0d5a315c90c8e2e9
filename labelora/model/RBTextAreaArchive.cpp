// RBTextArea's archive keys: the text, colours and record arrays as non-keyed
// archive data, the rest in the value forms of graphic dictionaries.
#include "labelora/model/RBTextArea.h"

#include "labelora/model/RBValueForms.h"

#include "platform/foundation/Archive.h"
#include "platform/foundation/PropertyListValues.h"
#include "platform/text/TextArchiving.h"
#include "platform/text/TextStorage.h"

#include <optional>

using platform::ArchiveKind;
using platform::AttributedString;

namespace {

// A value of the wrong form reads as 0.
std::optional<qint64> readInteger(const QVariantMap& d, const QString& key)
{
    // An absent key gives nullopt, so the loader can tell a key that was not stored from a stored
    // 0 and leave the member as it stands.
    return d.contains(key) ? std::optional(rbvalues::integerValue(d.value(key))) : std::nullopt;
}

using rbvalues::readData;
using rbvalues::readFlag;

// A failed decode is not reported: the error stays in the local variable, and callers judge the
// result by the type of the variant they get back.
QVariant unarchive(const QByteArray& data)
{
    // Registered on each call here and in archive(), so neither direction relies on the other
    // having run first.
    platform::registerTextArchiveCodecs();
    platform::Error error;
    return platform::unarchiveObjectWithData(data, ArchiveKind::NonKeyed, &error);
}

QByteArray archive(const QVariant& value)
{
    platform::registerTextArchiveCodecs();
    return platform::archivedDataWithRootObject(value, ArchiveKind::NonKeyed);
}

// Only dictionaries are records; anything else in the array is dropped.
RBTextArea::RecordArray readRecords(const QVariantMap& d, const QString& key)
{
    // A null result means there is no usable array under the key; the loader then keeps the array
    // it already has.
    const std::optional<QByteArray> data = readData(d, key);
    if (!data)
        return nullptr;
    const QVariant value = unarchive(*data);
    // An archive whose root is not a list counts as no array. A list without dictionaries still
    // gives an empty, non-null array, which does replace the current one; a list of record,
    // string, record gives two records.
    if (value.typeId() != QMetaType::QVariantList)
        return nullptr;
    auto records = std::make_shared<QVariantList>();
    for (const QVariant& item : value.toList())
        if (item.typeId() == QMetaType::QVariantMap)
            records->append(item);
    return records;
}

}  // namespace

// Adds to the keys of the base class. The text, the background colour and the two record arrays
// are written only when the box has them; the other keys are written unconditionally.
QVariantMap RBTextArea::propertyListRepresentation() const
{
    QVariantMap d = RBGraphic::propertyListRepresentation();
    // The storage is archived as a plain AttributedString, the exact type that loading tests for.
    if (const std::shared_ptr<platform::TextStorage> text = contents())
        d.insert(QStringLiteral("Text"), archive(QVariant::fromValue(AttributedString(*text))));
    d.insert(QStringLiteral("TextResizeMask"), QString::number(static_cast<int>(_textResizeMask)));
    // Integers go out as decimal strings by way of int: an index of -1 is stored as "-1" and read
    // back as -1.
    d.insert(QStringLiteral("MultitextContainerIndex"), QString::number(static_cast<int>(_multitextContainerIndex)));
    if (_backgroundColor)
        d.insert(QStringLiteral("TextBackgroundColor"), archive(QVariant::fromValue(_backgroundColor)));
    d.insert(QStringLiteral("DrawsBackgroundColor"), rbvalues::flagString(_drawsBackgroundColor));
    d.insert(QStringLiteral("HorizontalAlignment"), QString::number(static_cast<int>(_horizontalAlignment)));
    d.insert(QStringLiteral("VerticalAlignment"), QString::number(static_cast<int>(_verticalAlignment)));
    d.insert(QStringLiteral("TextBoxType"), QString::number(static_cast<int>(_textBoxType)));
    if (_editedTextArray)
        d.insert(QStringLiteral("EditedTextArray"), archive(*_editedTextArray));
    if (_addressIndexArray)
        d.insert(QStringLiteral("AddressIndexArray"), archive(*_addressIndexArray));
    d.insert(QStringLiteral("TextIsCurved"), rbvalues::flagString(_isCurved));
    d.insert(QStringLiteral("TextIsSpiral"), rbvalues::flagString(_isSpiral));
    d.insert(QStringLiteral("TextDrawsOnInsideOfCurve"), rbvalues::flagString(_drawsOnInsideOfCurve));
    d.insert(QStringLiteral("TextCurveStartingAngle"), QString::number(static_cast<int>(_curveStartingAngle)));
    // Fixed notation with six decimals, so 1.5 is stored as "1.500000" and not in exponent form.
    d.insert(QStringLiteral("TextSpiralRate"), QString::number(_spiralRate, 'f', 6));
    return d;
}

// Works as an overlay on the current state: a missing key leaves its member untouched, so only
// what the dictionary holds changes the box.
void RBTextArea::loadPropertyListRepresentation(const QVariantMap& d)
{
    RBGraphic::loadPropertyListRepresentation(d);

    // The text goes into the box's own storage, before the flow index is read.
    if (const std::optional<QByteArray> data = readData(d, QStringLiteral("Text"))) {
        // Two stored forms are accepted, an attributed string or a plain string; any other result
        // leaves the contents alone. The userType() test asks for the exact type, because
        // canConvert() alone would also let through types that are merely convertible.
        const QVariant value = unarchive(*data);
        if (value.canConvert<AttributedString>() && value.userType() == qMetaTypeId<AttributedString>())
            setContents(value.value<AttributedString>());
        else if (platform::isString(value))
            setContents(value.toString());
    }
    if (const auto mask = readInteger(d, QStringLiteral("TextResizeMask")))
        setTextResizeMask(static_cast<quint64>(*mask));
    // Any negative index becomes -1: a stored -5 loads as -1, while 0 and 3 stay as they are.
    if (const auto index = readInteger(d, QStringLiteral("MultitextContainerIndex")))
        _multitextContainerIndex = *index < 0 ? -1 : *index;
    // A colour that cannot be decoded leaves the current background in place.
    if (const std::optional<QByteArray> data = readData(d, QStringLiteral("TextBackgroundColor")))
        if (const platform::ColorRef color = platform::unarchiveColor(*data, ArchiveKind::NonKeyed))
            setBackgroundColor(color);
    if (const auto flag = readFlag(d, QStringLiteral("DrawsBackgroundColor")))
        setDrawsBackgroundColor(*flag);
    if (const auto value = readInteger(d, QStringLiteral("HorizontalAlignment")))
        _horizontalAlignment = *value;
    if (const auto value = readInteger(d, QStringLiteral("VerticalAlignment")))
        _verticalAlignment = *value;
    if (const auto value = readInteger(d, QStringLiteral("TextBoxType")))
        setTextBoxType(*value);
    // A null array is skipped rather than assigned, so a damaged entry does not clear the records
    // the box holds.
    if (RecordArray records = readRecords(d, QStringLiteral("EditedTextArray")))
        _editedTextArray = std::move(records);
    if (RecordArray records = readRecords(d, QStringLiteral("AddressIndexArray")))
        _addressIndexArray = std::move(records);
    if (const auto flag = readFlag(d, QStringLiteral("TextIsCurved")))
        setIsCurved(*flag);
    if (const auto flag = readFlag(d, QStringLiteral("TextIsSpiral")))
        setIsSpiral(*flag);
    if (const auto flag = readFlag(d, QStringLiteral("TextDrawsOnInsideOfCurve")))
        setDrawsOnInsideOfCurve(*flag);
    if (const auto value = readInteger(d, QStringLiteral("TextCurveStartingAngle")))
        _curveStartingAngle = *value;
    // The contains() test does here what nullopt does for the integer and flag keys.
    if (d.contains(QStringLiteral("TextSpiralRate")))
        _spiralRate = rbvalues::floatValue(d.value(QStringLiteral("TextSpiralRate")));
}

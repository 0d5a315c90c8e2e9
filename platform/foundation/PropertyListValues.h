// The kinds of property-list values held in a QVariant. A property list's
// boolean is a kind of its own, never a number, whatever QVariant converts.
#pragma once

#include <QMetaType>
#include <QVariant>

namespace platform {

// An integer or a real, signed or unsigned.
inline bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

inline bool isBoolean(const QVariant& value)
{
    return value.typeId() == QMetaType::Bool;
}

inline bool isString(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

inline bool isData(const QVariant& value)
{
    return value.typeId() == QMetaType::QByteArray;
}

// An array; code may build one as a string list.
inline bool isList(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

// A dictionary.
inline bool isMap(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantMap;
}

} // namespace platform

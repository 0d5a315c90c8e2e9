// Archives: values that have no property-list form (colours, fonts, styled
// text, print info) stored as data inside property lists.
//
// An archive is a property list in binary form: {"$archiver": kind,
// "$version": 1, "$top": <value>}. Strings, numbers, flags and data are
// stored as themselves, arrays as arrays; every other value is a dictionary
// {"$class": <class name>, <field>: <value>...}, whose class must be in the
// codec registry when it is read. Dictionaries of values are the class
// "NSDictionary" with "keys" and "values", null is "NSNull".
//
// A plain colour (white, RGB or CMYK, calibrated or device) archived on its
// own takes a compact form instead, since designs store many of them:
// "SCol", the kind ('N' or 'K'), the space, then the components, alpha last,
// either one byte n each when every component is exactly n / 255, or as
// big-endian IEEE doubles. Both read back to the same space and components.
//
// Reading is for untrusted data: every type is checked, nesting is limited,
// and an unknown class is an error. Nothing is ever created by a class name
// found in the data other than through a codec registered in code.
#pragma once

#include "platform/foundation/Color.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/FontDescriptor.h"

#include <QByteArray>
#include <QMetaType>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace platform {

// A value held by an archive: QString, qint64 (any integer type on writing),
// double, bool, QByteArray, QVariantList, QVariantMap (string keys),
// QVariant(nullptr) for null, ColorRef, FontDescriptor, or a value of a type
// whose codec is registered.
using ArchiveValue = QVariant;

// The two tags of the format; a reader accepts only the one it asks for.
enum class ArchiveKind { NonKeyed, Keyed };

extern const QString ArchiveErrorDomain; // "ArchiveErrorDomain"

enum ArchiveErrorCode : qint64 {
    ArchiveReadCorruptError = 4864, // not an archive, or a malformed value
    ArchiveKindMismatchError = 4865, // an archive of the other kind
    ArchiveUnknownClassError = 4866, // a class with no codec
    ArchiveTooDeepError = 4867, // nesting beyond the limit
    ArchiveWriteInvalidError = 4868, // a value that cannot be archived
};

// Deepest nesting of arrays, dictionaries and objects that is read or written.
inline constexpr int ArchiveMaximumDepth = 64;

QByteArray archivedDataWithRootObject(const ArchiveValue& root, ArchiveKind kind, Error* error = nullptr);
// The root value, or an invalid QVariant and an error.
ArchiveValue unarchiveObjectWithData(const QByteArray& data, ArchiveKind kind, Error* error = nullptr);

// The archived colour, or nullptr when the data holds no colour.
ColorRef unarchiveColor(const QByteArray& data, ArchiveKind kind, Error* error = nullptr);

// The fields of one object. On writing, a codec returns them with values that
// are themselves archive values (nested objects are archived in turn); on
// reading, a codec receives them with nested values already read. Field names
// must not start with "$".
using ArchiveFields = QVariantMap;
using ArchiveEncodeFunction = std::function<ArchiveFields(const ArchiveValue& value)>;
// Returns the value, or an invalid QVariant after filling the error.
using ArchiveDecodeFunction = std::function<ArchiveValue(const ArchiveFields& fields, Error* error)>;

// The fixed table of archivable classes. Modules register their codecs from
// code at start-up; colours ("NSColor") and fonts ("NSFont") are built in.
class ArchiveCodecRegistry {
public:
    // Writes values of the given type as className; a second registration of
    // the same class or type replaces the first.
    static void registerCodec(
        const QString& className, QMetaType type, ArchiveEncodeFunction encode, ArchiveDecodeFunction decode);
    template <typename T>
    static void registerCodec(
        const QString& className, ArchiveEncodeFunction encode, ArchiveDecodeFunction decode)
    {
        registerCodec(className, QMetaType::fromType<T>(), std::move(encode), std::move(decode));
    }

    static bool hasCodec(const QString& className);
};

// Typed reading of decoded fields for codecs; nullopt when the field is
// missing or of another type. Numbers accept integers and reals alike.
std::optional<QString> archiveStringField(const ArchiveFields& fields, const QString& key);
std::optional<double> archiveNumberField(const ArchiveFields& fields, const QString& key);
std::optional<qint64> archiveIntegerField(const ArchiveFields& fields, const QString& key);
std::optional<bool> archiveBoolField(const ArchiveFields& fields, const QString& key);

// The error a codec reports for fields it cannot use.
Error archiveCorruptError(const QString& description);

} // namespace platform

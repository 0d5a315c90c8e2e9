// Archives as typed binary property lists, read with every type checked.
#include "platform/foundation/Archive.h"

#include "platform/foundation/PropertyList.h"

#include <QStringList>
#include <QtEndian>

#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace platform {

const QString ArchiveErrorDomain = QStringLiteral("ArchiveErrorDomain");

namespace {

// Names starting with "$" are reserved for the format itself. Encoder and Decoder both refuse them
// as field names, so a codec's field cannot overwrite the class entry.
const QString ArchiverKey = QStringLiteral("$archiver");
const QString VersionKey = QStringLiteral("$version");
const QString TopKey = QStringLiteral("$top");
const QString ClassKey = QStringLiteral("$class");
const QString DictionaryClass = QStringLiteral("NSDictionary");
const QString NullClass = QStringLiteral("NSNull");
const QString ColorClass = QStringLiteral("NSColor");
const QString FontClass = QStringLiteral("NSFont");
const QString KeysField = QStringLiteral("keys");
const QString ValuesField = QStringLiteral("values");
// The reader accepts exactly this number, so raising it makes archives already stored unreadable
// unless the check in unarchiveObjectWithData is widened too.
constexpr qint64 ArchiveVersion = 1;

QString archiverName(ArchiveKind kind)
{
    // These strings are stored in the data and compared on reading; changing one cuts off the
    // archives written with it.
    return kind == ArchiveKind::Keyed ? QStringLiteral("SuiteKeyed") : QStringLiteral("SuiteNonKeyed");
}

Error archiveError(ArchiveErrorCode code, const QString& description)
{
    return Error::withDescription(ArchiveErrorDomain, code, description);
}

// One archivable class. Writing finds it by type and reading by className, so both must be unique
// in the registry.
struct Codec {
    QString className;
    QMetaType type;
    ArchiveEncodeFunction encode;
    ArchiveDecodeFunction decode;
};

// The compact form of a plain colour.
const QByteArray CompactColorTag = QByteArrayLiteral("SCol");
// Four bytes of tag, one for the kind and one for the space; the components start at offset 6.
constexpr qsizetype CompactColorHeaderSize = 6;
// The space byte marks components of one byte each with this bit.
constexpr uchar CompactColorByteComponents = 0x80;

char compactKindByte(ArchiveKind kind)
{
    return kind == ArchiveKind::Keyed ? 'K' : 'N';
}

// The spaces of the compact form, by their number (from 1).
const std::array<const QString*, 5>& compactColorSpaces()
{
    // The order is part of the format, because the position plus one is what gets stored. New
    // spaces may only go at the end, and numbers must stay below 128, where the component flag
    // begins.
    static const std::array<const QString*, 5> spaces { &CalibratedWhiteColorSpace, &CalibratedRGBColorSpace,
        &DeviceWhiteColorSpace, &DeviceRGBColorSpace, &DeviceCMYKColorSpace };
    return spaces;
}

// Returns 0 for a space outside the table, such as a named colour's, which sends the colour to the
// general form.
int compactColorSpaceNumber(const QString& space)
{
    const auto& spaces = compactColorSpaces();
    for (size_t i = 0; i < spaces.size(); ++i) {
        if (*spaces[i] == space)
            return int(i) + 1;
    }
    return 0;
}

// The byte n when the component is exactly n / 255 (negative zero is not).
std::optional<uchar> componentByte(double component)
{
    // Written as a negation so that NaN, which fails both comparisons, is refused as well.
    // Negative zero passes them and needs the sign test, since a byte 0 would read back as
    // positive zero.
    if (!(component >= 0 && component <= 1) || std::signbit(component))
        return std::nullopt;
    // For example, 0.2 gives 51, and 51 / 255 is again 0.2, so the byte is exact. 0.5 gives 127.5,
    // rounded to 128, and 128 / 255 is about 0.502, so there is no byte for it.
    const double n = std::round(component * 255);
    if (n / 255 != component)
        return std::nullopt;
    return uchar(n);
}

// Returns nullopt for whatever the compact form cannot hold, including a null colour, and the
// caller then goes on to Encoder. That is no failure, so no error is involved.
std::optional<QByteArray> compactColor(const QVariant& value, ArchiveKind kind)
{
    if (value.metaType() != QMetaType::fromType<ColorRef>())
        return std::nullopt;
    const ColorRef color = value.value<ColorRef>();
    const int space = color ? compactColorSpaceNumber(color->colorSpaceName()) : 0;
    if (space == 0)
        return std::nullopt;
    QByteArray bytes;
    for (const double component : color->components()) {
        const std::optional<uchar> byte = componentByte(component);
        if (!byte)
            break;
        bytes.append(char(*byte));
    }
    QByteArray data = CompactColorTag;
    data.append(compactKindByte(kind));
    // The loop stops at the first component without an exact byte, which leaves bytes short and
    // selects the doubles for all components. Opaque calibrated RGB red, keyed, is "SCol", 'K',
    // 0x82 and FF 00 00 FF: 10 bytes, against 38 with doubles.
    if (bytes.size() == color->numberOfComponents()) {
        data.append(char(space | CompactColorByteComponents));
        return data + bytes;
    }
    data.append(char(space));
    for (const double component : color->components()) {
        char big[8];
        // The bit pattern is stored, not a rounded number, so each double reads back identical on
        // machines of either byte order.
        qToBigEndian(std::bit_cast<quint64>(component), big);
        data.append(big, 8);
    }
    return data;
}

// Reads what compactColor writes. The caller has already matched the tag, so only the bytes after
// it are checked here.
QVariant readCompactColor(const QByteArray& data, ArchiveKind kind, Error* error)
{
    const auto corrupt = [&](const QString& description) {
        setError(error, archiveError(ArchiveReadCorruptError, description));
        return QVariant();
    };
    if (data.size() < CompactColorHeaderSize)
        return corrupt(QStringLiteral("The archived colour is cut short."));
    // A valid letter of the other kind gets its own error, as in the property-list form; any other
    // byte means the data is no archive.
    if (data[4] != compactKindByte(kind)) {
        if (data[4] != 'K' && data[4] != 'N')
            return corrupt(QStringLiteral("The data is not an archive."));
        setError(error,
            archiveError(
                ArchiveKindMismatchError, QStringLiteral("The data is an archive of another kind.")));
        return {};
    }
    // Unsigned, because char may be signed and a byte with the top bit set would turn negative.
    // 0x84 splits into byte components and number 4, device RGB.
    const uchar space = uchar(data[5]);
    const bool byteComponents = space & CompactColorByteComponents;
    const size_t number = space & ~CompactColorByteComponents;
    // Checked before the table is indexed with number - 1; a 0 would wrap around to a huge index.
    if (number < 1 || number > compactColorSpaces().size())
        return corrupt(QStringLiteral("The archived colour has an unknown colour space."));
    const qsizetype unit = byteComponents ? 1 : 8;
    const qsizetype length = data.size() - CompactColorHeaderSize;
    // Only whole components are accepted here: 32 bytes of doubles make four, while 31 are cut
    // short. Whether their count suits the space is left to Color, whose null result becomes the
    // error below.
    if (length % unit != 0)
        return corrupt(QStringLiteral("The archived colour is cut short."));
    QList<double> components;
    const char* p = data.constData() + CompactColorHeaderSize;
    for (qsizetype i = 0; i < length / unit; ++i) {
        if (byteComponents)
            components.append(uchar(p[i]) / 255.0);
        else
            components.append(std::bit_cast<double>(qFromBigEndian<quint64>(p + i * 8)));
    }
    const ColorRef color = Color::colorWithColorSpaceName(*compactColorSpaces()[number - 1], components);
    if (!color)
        return corrupt(QStringLiteral("The archived colour is not valid."));
    return QVariant::fromValue(color);
}

// True when the value fits a qint64, the one integer type archives use. Bool is left out on
// purpose of the format: flags stay flags and do not pass as numbers.
bool isInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // A larger unsigned value would turn negative in toLongLong(), so it does not count as an
        // integer and Encoder refuses it instead.
        return value.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
    default:
        return false;
    }
}

bool isReal(const QVariant& value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// Integers are accepted for reals, so a size stored as 12 reads as 12.0. Beyond 2^53 the double
// may be a rounded value.
std::optional<double> numberValue(const QVariant& value)
{
    if (!isInteger(value) && !isReal(value))
        return std::nullopt;
    return value.toDouble();
}

// Used for colours inside other values and for those compactColor turns down. The colour must not
// be null; Encoder writes null colours as NSNull before it gets here.
ArchiveFields encodeColor(const ArchiveValue& value)
{
    const ColorRef color = value.value<ColorRef>();
    ArchiveFields fields { { QStringLiteral("space"), color->colorSpaceName() } };
    // A named colour is stored by its catalogue and name, not by components, and decodeColor
    // chooses its branch by the same test.
    if (color->colorSpaceName() == NamedColorSpace) {
        fields.insert(QStringLiteral("catalog"), color->catalogNameComponent());
        fields.insert(QStringLiteral("name"), color->colorNameComponent());
    } else {
        QVariantList components;
        for (double component : color->components())
            components.append(component);
        fields.insert(QStringLiteral("components"), components);
    }
    return fields;
}

ArchiveValue decodeColor(const ArchiveFields& fields, Error* error)
{
    const auto space = archiveStringField(fields, QStringLiteral("space"));
    ColorRef color;
    // A missing space is nullopt, which equals no string; both branches are then skipped and the
    // colour stays null, which is reported below.
    if (space == NamedColorSpace) {
        const auto catalog = archiveStringField(fields, QStringLiteral("catalog"));
        const auto name = archiveStringField(fields, QStringLiteral("name"));
        if (catalog && name)
            color = Color::colorWithCatalogName(*catalog, *name);
    } else if (space) {
        const QVariantList list = fields.value(QStringLiteral("components")).toList();
        QList<double> components;
        for (const QVariant& item : list) {
            const auto number = numberValue(item);
            if (!number)
                break;
            components.append(*number);
        }
        // An item that is not a number ends the loop early, so the sizes differ and the colour is
        // refused rather than built from the items before it.
        if (components.size() == list.size())
            color = Color::colorWithColorSpaceName(*space, components);
    }
    if (!color) {
        setError(error, archiveCorruptError(QStringLiteral("The archived colour is not valid.")));
        return {};
    }
    return QVariant::fromValue(color);
}

ArchiveFields encodeFont(const ArchiveValue& value)
{
    const auto font = value.value<FontDescriptor>();
    return { { QStringLiteral("name"), font.name }, { QStringLiteral("size"), font.pointSize } };
}

ArchiveValue decodeFont(const ArchiveFields& fields, Error* error)
{
    const auto name = archiveStringField(fields, QStringLiteral("name"));
    const auto size = archiveNumberField(fields, QStringLiteral("size"));
    if (!name || !size) {
        setError(error, archiveCorruptError(QStringLiteral("The archived font is not valid.")));
        return {};
    }
    return QVariant::fromValue(FontDescriptor { *name, *size });
}

// Holds the codecs for both directions, with colours and fonts added on first use, before any
// other registration can arrive. Lookups return pointers into the list, which are good only until
// the next add().
class Registry {
public:
    static Registry& shared()
    {
        static Registry registry;
        return registry;
    }

    void add(Codec codec)
    {
        const auto same
            = [&](const Codec& c) { return c.className == codec.className || c.type == codec.type; };
        // Drops a match on either the name or the type. Registering ColorRef under a new name thus
        // removes "NSColor", and archives holding that class no longer read. The removal must
        // precede the move, since the test still looks at codec.
        _codecs.removeIf(same);
        _codecs.append(std::move(codec));
    }
    const Codec* byName(const QString& className) const
    {
        for (const Codec& codec : _codecs) {
            if (codec.className == className)
                return &codec;
        }
        return nullptr;
    }
    const Codec* byType(QMetaType type) const
    {
        for (const Codec& codec : _codecs) {
            if (codec.type == type)
                return &codec;
        }
        return nullptr;
    }

private:
    Registry()
    {
        add({ ColorClass, QMetaType::fromType<ColorRef>(), encodeColor, decodeColor });
        add({ FontClass, QMetaType::fromType<FontDescriptor>(), encodeFont, decodeFont });
    }

    QList<Codec> _codecs;
};

// Turns a value into the tree of property-list types. An invalid QVariant means failure at every
// level: the place that finds the problem sets the error, and the callers above just pass the
// invalid value on, so the first message survives.
class Encoder {
public:
    explicit Encoder(Error* error)
        : _error(error)
    {
    }

    QVariant encode(const QVariant& value, int depth)
    {
        // The root has depth 0, so a string inside 64 nested lists is still written and one inside
        // 65 is not. Decoder counts the same way, so nesting accepted here is accepted on reading.
        if (depth > ArchiveMaximumDepth)
            return fail(ArchiveTooDeepError, QStringLiteral("The value is nested too deeply to archive."));
        switch (value.typeId()) {
        case QMetaType::QString:
        case QMetaType::Bool:
        case QMetaType::QByteArray:
            return value;
        case QMetaType::Nullptr:
            // Null needs a valid value of its own, because an invalid QVariant already means
            // failure.
            return QVariantMap { { ClassKey, NullClass } };
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            return encodeList(value.toList(), depth);
        case QMetaType::QVariantMap:
            return encodeDictionary(value.toMap(), depth);
        default:
            break;
        }
        // All integer widths become qint64 and float becomes double, so the type read back can
        // differ from the one written.
        if (isInteger(value))
            return value.toLongLong();
        if (isReal(value))
            return value.toDouble();
        // Must come before encodeObject, since encodeColor dereferences the colour. It reads back
        // as a plain null, not as a null ColorRef.
        if (value.metaType() == QMetaType::fromType<ColorRef>() && !value.value<ColorRef>())
            return QVariantMap { { ClassKey, NullClass } };
        return encodeObject(value, depth);
    }

private:
    QVariant fail(ArchiveErrorCode code, const QString& description)
    {
        setError(_error, archiveError(code, description));
        return {};
    }

    QVariant encodeList(const QVariantList& list, int depth)
    {
        QVariantList encoded;
        for (const QVariant& item : list) {
            QVariant value = encode(item, depth + 1);
            if (!value.isValid())
                return {};
            encoded.append(std::move(value));
        }
        return encoded;
    }

    // Keys and values go into two parallel lists, so {"a": 1} becomes keys ["a"] and values [1].
    // Keys are thereby data, and one such as "$class" does no harm to the entries of the format.
    QVariant encodeDictionary(const QVariantMap& map, int depth)
    {
        QVariantList keys;
        QVariantList values;
        for (auto it = map.begin(); it != map.end(); ++it) {
            keys.append(it.key());
            const QVariant& item = it.value();
            QVariant value = encode(item, depth + 1);
            if (!value.isValid())
                return {};
            values.append(std::move(value));
        }
        return QVariantMap { { ClassKey, DictionaryClass }, { KeysField, keys }, { ValuesField, values } };
    }

    // The codec supplies the fields, and each goes through encode() in turn, so a field may hold a
    // list, a colour or another registered type.
    QVariant encodeObject(const QVariant& value, int depth)
    {
        const Codec* codec = Registry::shared().byType(value.metaType());
        if (!codec) {
            return fail(ArchiveWriteInvalidError,
                QStringLiteral("A value of type %1 cannot be archived.")
                    .arg(QString::fromLatin1(value.typeName())));
        }
        QVariantMap object { { ClassKey, codec->className } };
        const ArchiveFields fields = codec->encode(value);
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (it.key().startsWith(QLatin1Char('$')))
                return fail(ArchiveWriteInvalidError, QStringLiteral("Field names may not start with $."));
            QVariant encoded = encode(it.value(), depth + 1);
            if (!encoded.isValid())
                return {};
            object.insert(it.key(), std::move(encoded));
        }
        return object;
    }

    Error* _error;
};

// The binary property-list reader bounds how far shared objects may expand
// the tree, so walking the tree read is bounded by the size of the data.
class Decoder {
public:
    explicit Decoder(Error* error)
        : _error(error)
    {
    }

    QVariant decode(const QVariant& value, int depth)
    {
        if (depth > ArchiveMaximumDepth)
            return fail(ArchiveTooDeepError, QStringLiteral("The archive is nested too deeply."));
        switch (value.typeId()) {
        case QMetaType::QString:
        case QMetaType::Bool:
        case QMetaType::QByteArray:
        case QMetaType::Double:
            return value;
        case QMetaType::QVariantList:
            return decodeList(value.toList(), depth);
        case QMetaType::QVariantMap:
            return decodeObject(value.toMap(), depth);
        default:
            break;
        }
        if (isInteger(value))
            return value.toLongLong();
        // Reached by property-list types that Encoder does not write, such as dates, and by
        // integers beyond qint64.
        return corrupt(QStringLiteral("The archive holds a value of an unexpected type."));
    }

private:
    QVariant fail(ArchiveErrorCode code, const QString& description)
    {
        setError(_error, archiveError(code, description));
        return {};
    }
    QVariant corrupt(const QString& description) { return fail(ArchiveReadCorruptError, description); }

    QVariant decodeList(const QVariantList& list, int depth)
    {
        QVariantList decoded;
        decoded.reserve(list.size());
        for (const QVariant& item : list) {
            QVariant value = decode(item, depth + 1);
            if (!value.isValid())
                return {};
            decoded.append(std::move(value));
        }
        return decoded;
    }

    // Each dictionary in the tree must name its class. Null and dictionaries are handled here
    // directly; other names are looked up in the registry, and nested fields are decoded before
    // the codec sees them.
    QVariant decodeObject(const QVariantMap& object, int depth)
    {
        const QVariant classValue = object.value(ClassKey);
        if (classValue.typeId() != QMetaType::QString)
            return corrupt(QStringLiteral("An archived object has no class."));
        const QString className = classValue.toString();
        if (className == NullClass)
            return object.size() == 1 ? QVariant::fromValue(nullptr)
                                      : corrupt(QStringLiteral("A malformed null."));
        if (className == DictionaryClass)
            return decodeDictionary(object, depth);
        const Codec* codec = Registry::shared().byName(className);
        if (!codec)
            return fail(ArchiveUnknownClassError,
                QStringLiteral("The archive holds an object of the unknown class \"%1\".").arg(className));
        ArchiveFields fields;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.key() == ClassKey)
                continue;
            if (it.key().startsWith(QLatin1Char('$')))
                return corrupt(
                    QStringLiteral("An archived object has the reserved field \"%1\".").arg(it.key()));
            QVariant value = decode(it.value(), depth + 1);
            if (!value.isValid())
                return {};
            fields.insert(it.key(), std::move(value));
        }
        // The codec gets an error of its own, so that a codec failing without a message can be
        // told apart and given a general one, whatever the caller's error held before.
        Error codecError;
        QVariant result = codec->decode(fields, &codecError);
        if (!result.isValid()) {
            setError(_error,
                codecError.isNull()
                    ? archiveCorruptError(QStringLiteral("The archived %1 is not valid.").arg(className))
                    : codecError);
        }
        return result;
    }

    QVariant decodeDictionary(const QVariantMap& object, int depth)
    {
        const QVariant keys = object.value(KeysField);
        const QVariant values = object.value(ValuesField);
        // The three entries are the class, the keys and the values; anything extra makes the
        // dictionary malformed.
        if (object.size() != 3 || keys.typeId() != QMetaType::QVariantList
            || values.typeId() != QMetaType::QVariantList)
            return corrupt(QStringLiteral("A malformed archived dictionary."));
        const QVariantList keyList = keys.toList();
        const QVariantList valueList = values.toList();
        if (keyList.size() != valueList.size())
            return corrupt(QStringLiteral("An archived dictionary has as many keys as values."));
        QVariantMap decoded;
        for (qsizetype i = 0; i < keyList.size(); ++i) {
            if (keyList[i].typeId() != QMetaType::QString)
                return corrupt(QStringLiteral("An archived dictionary has a key that is not a string."));
            QVariant value = decode(valueList[i], depth + 1);
            if (!value.isValid())
                return {};
            // If a key occurs twice, the later value replaces the earlier one.
            decoded.insert(keyList[i].toString(), std::move(value));
        }
        return decoded;
    }

    Error* _error;
};

} // namespace

QByteArray archivedDataWithRootObject(const ArchiveValue& root, ArchiveKind kind, Error* error)
{
    // Only an invalid QVariant is refused; QVariant(nullptr) is valid and is written as NSNull.
    if (!root.isValid()) {
        setError(
            error, archiveError(ArchiveWriteInvalidError, QStringLiteral("There is no value to archive.")));
        return {};
    }
    // Tried for the root alone, so a colour inside a list or dictionary takes the general form
    // from encodeColor.
    if (std::optional<QByteArray> compact = compactColor(root, kind))
        return *compact;
    const QVariant top = Encoder(error).encode(root, 0);
    if (!top.isValid())
        return {};
    const QVariantMap archive { { ArchiverKey, archiverName(kind) }, { VersionKey, ArchiveVersion },
        { TopKey, top } };
    Error plistError;
    // A binary property list has a header and is never empty, so empty data means the writer
    // failed; its message is passed on under this file's error domain.
    const QByteArray data = dataFromPropertyList(archive, PropertyListFormat::Binary, &plistError);
    if (data.isEmpty())
        setError(error, archiveError(ArchiveWriteInvalidError, plistError.localizedDescription()));
    return data;
}

ArchiveValue unarchiveObjectWithData(const QByteArray& data, ArchiveKind kind, Error* error)
{
    const auto corrupt = [&](const QString& description) {
        setError(error, archiveError(ArchiveReadCorruptError, description));
        return QVariant();
    };
    // No conflict with the other form: a binary property list begins with "bplist".
    if (data.startsWith(CompactColorTag))
        return readCompactColor(data, kind, error);
    const QVariant plist = propertyListFromBinaryData(data);
    if (plist.typeId() != QMetaType::QVariantMap)
        return corrupt(QStringLiteral("The data is not an archive."));
    const QVariantMap archive = plist.toMap();
    const QVariant archiver = archive.value(ArchiverKey);
    const QString otherName
        = archiverName(kind == ArchiveKind::Keyed ? ArchiveKind::NonKeyed : ArchiveKind::Keyed);
    // Tested before the general check, so that asking for the wrong kind gives
    // ArchiveKindMismatchError rather than a report of corrupt data.
    if (archiver.typeId() == QMetaType::QString && archiver.toString() == otherName) {
        setError(error,
            archiveError(ArchiveKindMismatchError,
                QStringLiteral("The data is an archive of another kind (%1).").arg(otherName)));
        return {};
    }
    if (archiver.typeId() != QMetaType::QString || archiver.toString() != archiverName(kind))
        return corrupt(QStringLiteral("The data is not an archive."));
    const QVariant version = archive.value(VersionKey);
    if (!isInteger(version) || version.toLongLong() != ArchiveVersion)
        return corrupt(QStringLiteral("The archive has an unknown version."));
    // Exactly the three entries that archivedDataWithRootObject writes; an extra one is refused,
    // not ignored.
    if (archive.size() != 3 || !archive.contains(TopKey))
        return corrupt(QStringLiteral("The archive is malformed."));
    return Decoder(error).decode(archive.value(TopKey), 0);
}

ColorRef unarchiveColor(const QByteArray& data, ArchiveKind kind, Error* error)
{
    const ArchiveValue value = unarchiveObjectWithData(data, kind, error);
    if (!value.isValid())
        return nullptr;
    // Reached by archives that are sound but hold something else, including a null colour, which
    // comes back as a plain null.
    if (value.metaType() != QMetaType::fromType<ColorRef>()) {
        setError(error, archiveCorruptError(QStringLiteral("The archive holds no colour.")));
        return nullptr;
    }
    return value.value<ColorRef>();
}

void ArchiveCodecRegistry::registerCodec(
    const QString& className, QMetaType type, ArchiveEncodeFunction encode, ArchiveDecodeFunction decode)
{
    Registry::shared().add({ className, type, std::move(encode), std::move(decode) });
}

bool ArchiveCodecRegistry::hasCodec(const QString& className)
{
    return Registry::shared().byName(className) != nullptr;
}

std::optional<QString> archiveStringField(const ArchiveFields& fields, const QString& key)
{
    const QVariant value = fields.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// Takes integers and reals but not flags; a missing field is an invalid QVariant, which is neither
// and so gives nullopt.
std::optional<double> archiveNumberField(const ArchiveFields& fields, const QString& key)
{
    return numberValue(fields.value(key));
}

// Stricter than archiveNumberField: a real is refused even when it is whole, so 3.0 gives nullopt.
std::optional<qint64> archiveIntegerField(const ArchiveFields& fields, const QString& key)
{
    const QVariant value = fields.value(key);
    if (!isInteger(value))
        return std::nullopt;
    return value.toLongLong();
}

std::optional<bool> archiveBoolField(const ArchiveFields& fields, const QString& key)
{
    const QVariant value = fields.value(key);
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

Error archiveCorruptError(const QString& description)
{
    return archiveError(ArchiveReadCorruptError, description);
}

} // namespace platform

// The binary form "bplist00": objects, an offset table and a trailer naming the
// sizes, the object count, the top object and the table's offset. The reader
// takes hostile input: every offset, count and reference is checked against
// the file before it is used.
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/PropertyListInternal.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace platform {

namespace {

// Decodes a bplist00 byte array into a QVariant tree and encodes such a tree back into bytes. The
// reader checks the trailer first, since the later steps rely on its sizes. It then counts how
// often each object is referenced, and finally descends from the top object through readObject,
// with readChild adding up size and height on the way back. The writer walks the value twice: one
// pass validates and counts, which fixes the reference width, and the next emits objects and
// records their offsets for the table and trailer. Reader and writer objects hold the state of one
// run.
constexpr qint64 HeaderSize = 8;
constexpr qint64 TrailerSize = 32;
// Dates are seconds since 2001-01-01 00:00:00 UTC.
constexpr qint64 ReferenceDateMSecs = 978307200000;
// Dates whose milliseconds a double holds exactly (about 285,000 years).
constexpr double MaxDateSeconds = 9.0e12;
// Shared containers may not expand the value beyond this many values per byte of the file.
constexpr quint64 ExpansionPerByte = 8;

// The high nibble is the type and the low nibble holds a size or count, so 0xA3 is an array of
// three. False, True and Date are whole marker bytes instead, which is why the reader masks Date
// before it compares type nibbles.
enum Marker : uchar {
    False = 0x08,
    True = 0x09,
    Int = 0x10,
    Real = 0x20,
    Date = 0x33,
    Data = 0x40,
    Ascii = 0x50,
    Utf16 = 0x60,
    Uid = 0x80,
    Array = 0xA0,
    Set = 0xC0,
    Dict = 0xD0,
};

quint64 readBigEndian(const uchar* p, int size)
{
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | p[i];
    return value;
}

// These are the widths accepted for table entries and references. A width of 0 must be refused
// because the checks that follow divide by it.
bool isValidIntSize(int size)
{
    return size == 1 || size == 2 || size == 4 || size == 8;
}

// An object as read, with the size and height of its expanded tree.
struct Node {
    // A copied Node shares the value's data through Qt's implicit sharing, so a shared object
    // costs little memory. Its weight is still added once per reference, because code that walks
    // the result meets it each time.
    QVariant value;
    quint64 weight = 1; // values in the tree
    int height = 0; // levels of containers below the object
};

class BinaryReader {
public:
    // Only a pointer into the array is kept, so the caller's data must outlive the reader and stay
    // unmodified while it reads.
    explicit BinaryReader(const QByteArray& data)
        : _data(reinterpret_cast<const uchar*>(data.constData()))
        , _size(data.size())
    {
    }
    QVariant read(Error* error);

private:
    bool fail(qint64 offset, const QString& what);
    bool readTrailer();
    void countUses();
    bool objectOffset(quint64 index, qint64* offset);
    bool readObject(quint64 index, int depth, Node* node);
    bool readObjectAt(qint64 offset, int depth, Node* node);
    bool readCount(qint64 offset, uchar info, quint64* count, qint64* start);
    bool checkSpan(qint64 offset, qint64 start, quint64 count, quint64 unit);
    bool readInteger(qint64 offset, uchar info, QVariant* value);
    bool readReal(qint64 offset, uchar info, QVariant* value);
    bool readDate(qint64 offset, uchar info, QVariant* value);
    bool readBytes(qint64 offset, uchar marker, QVariant* value);
    bool readReferences(qint64 offset, qint64 start, quint64 count, std::vector<quint64>* refs);
    bool readArray(qint64 offset, uchar info, int depth, Node* node);
    bool readDictionary(qint64 offset, uchar info, int depth, Node* node);
    bool readChild(qint64 offset, quint64 index, int depth, Node* parent, QVariant* value);

    const uchar* _data;
    qint64 _size;
    int _offsetSize = 0;
    int _refSize = 0;
    quint64 _objectCount = 0;
    quint64 _topObject = 0;
    // This is also the end of the object data: checkSpan and objectOffset measure against it, so
    // no object can reach into the table or the trailer.
    qint64 _tableOffset = 0;
    quint64 _maxWeight = 0;
    // References to each object (0, 1, or 2 for more); only objects referenced
    // more than once are kept once read, so memory stays linear in the file.
    std::vector<uchar> _uses;
    std::vector<bool> _reading; // objects being read, to find cycles
    QHash<quint64, Node> _shared;
    QString _error;
    qint64 _errorOffset = 0;
};

// Keeps the first failure only, so the innermost and most exact message survives while callers
// unwind and may report again. It returns false so that a check can fail in one statement.
bool BinaryReader::fail(qint64 offset, const QString& what)
{
    if (_error.isEmpty()) {
        _error = what;
        _errorOffset = offset;
    }
    return false;
}

// A failure anywhere below discards the partly filled root, so the caller gets either the whole
// value or an invalid QVariant.
QVariant BinaryReader::read(Error* error)
{
    Node root;
    if (readTrailer()) {
        countUses();
        readObject(_topObject, 0, &root);
    }
    if (!_error.isEmpty()) {
        setError(error, plist::readError(QStringLiteral("byte offset %1").arg(_errorOffset), _error));
        return {};
    }
    return root.value;
}

bool BinaryReader::readTrailer()
{
    // The least size is 41 bytes: header, one object byte and trailer. The size is tested first,
    // so memcmp and the trailer reads below stay inside the data.
    if (_size < HeaderSize + 1 + TrailerSize || std::memcmp(_data, "bplist00", HeaderSize) != 0)
        return fail(0, QStringLiteral("the data is too short or lacks the \u201cbplist00\u201d header"));
    const qint64 trailer = _size - TrailerSize;
    const uchar* t = _data + trailer;
    _offsetSize = t[6];
    _refSize = t[7];
    _objectCount = readBigEndian(t + 8, 8);
    _topObject = readBigEndian(t + 16, 8);
    const quint64 tableOffset = readBigEndian(t + 24, 8);
    if (!isValidIntSize(_offsetSize) || !isValidIntSize(_refSize))
        return fail(trailer, QStringLiteral("the trailer gives an invalid offset or reference size"));
    // A table offset of at least 9 leaves room for one object byte after the header; one equal to
    // the trailer's position passes here but then fails the object count check.
    if (tableOffset < quint64(HeaderSize + 1) || tableOffset > quint64(trailer))
        return fail(trailer, QStringLiteral("the offset table lies outside the data"));
    _tableOffset = qint64(tableOffset);
    // Dividing the space avoids the overflow that multiplying a huge count could cause. With the
    // table at 50, the trailer at 60 and 2-byte entries, at most 5 objects fit. Later table
    // lookups and the sizes of the per-object vectors rely on this bound.
    if (_objectCount == 0 || _objectCount > quint64(trailer - _tableOffset) / quint64(_offsetSize))
        return fail(trailer, QStringLiteral("the object count does not fit the data"));
    if (_topObject >= _objectCount)
        return fail(trailer, QStringLiteral("the top object is not in the offset table"));
    // The limit grows with the file: 100 bytes may expand to 800 values. Without it, a short chain
    // of arrays that each name the next one twice would double the tree at every level.
    _maxWeight = quint64(_size) * ExpansionPerByte;
    return true;
}

// Objects that do not parse here are no error yet: only those that the top
// object reaches must be sound, and reading them reports the fault.
void BinaryReader::countUses()
{
    _uses.assign(size_t(_objectCount), 0);
    _reading.assign(size_t(_objectCount), false);
    std::vector<quint64> refs;
    for (quint64 index = 0; index < _objectCount; ++index) {
        qint64 offset = 0;
        if (!objectOffset(index, &offset))
            continue;
        const uchar type = _data[offset] & 0xF0;
        if (type != Array && type != Set && type != Dict)
            continue;
        quint64 count = 0;
        qint64 start = 0;
        if (!readCount(offset, _data[offset] & 0x0F, &count, &start))
            continue;
        // Doubling a count of 2^63 would wrap to 0 and pass as an empty dictionary, so such counts
        // are skipped before the multiplication.
        if (type == Dict && count > std::numeric_limits<quint64>::max() / 2)
            continue;
        if (!readReferences(offset, start, type == Dict ? count * 2 : count, &refs))
            continue;
        // The count stops at 2, since readObject asks only whether an object has more than one
        // reference; a plain increment of a uchar would wrap to 0 after 255.
        for (const quint64 ref : refs)
            _uses[ref] = uchar(std::min(2, _uses[ref] + 1));
    }
    // Failures met while scanning went through fail and would otherwise make read reject a sound
    // top object.
    _error.clear();
}

// The index must be below the object count; readTrailer and readReferences see to that. Success
// means that the marker byte at the offset can be read, but not yet that the rest of the object
// fits.
bool BinaryReader::objectOffset(quint64 index, qint64* offset)
{
    const qint64 entry = _tableOffset + qint64(index) * _offsetSize;
    const quint64 value = readBigEndian(_data + entry, _offsetSize);
    if (value < quint64(HeaderSize) || value >= quint64(_tableOffset))
        return fail(entry, QStringLiteral("object %1 has an offset outside the object data").arg(index));
    *offset = qint64(value);
    return true;
}

// Reads an object once; later references to a shared object share the value read.
bool BinaryReader::readObject(quint64 index, int depth, Node* node)
{
    const qint64 entry = _tableOffset + qint64(index) * _offsetSize;
    // The flag is set from just before an object's members are read until they are done, so
    // meeting it again means the object is its own ancestor. A second reference from a sibling
    // finds it cleared and is allowed.
    if (_reading[index])
        return fail(entry, QStringLiteral("object %1 contains itself").arg(index));
    const auto found = _shared.constFind(index);
    if (found != _shared.cend())
        *node = *found;
    // A kept object may be referenced again at a deeper place than where it was first read, so its
    // own height counts too. One of height 10 is fine at depth 1, but at depth 505 it would reach
    // 515 and pass the limit of 512. For an object not yet kept the height is still 0.
    if (depth + node->height > plist::MaxNestingDepth)
        return fail(entry, QStringLiteral("the objects are nested too deeply"));
    if (found != _shared.cend())
        return true;
    qint64 offset = 0;
    if (!objectOffset(index, &offset))
        return false;
    _reading[index] = true;
    if (!readObjectAt(offset, depth, node))
        return false;
    _reading[index] = false;
    // The stored node has its final weight and height, which later references take over without
    // reading the object again.
    if (_uses[index] > 1)
        _shared.insert(index, *node);
    return true;
}

bool BinaryReader::readObjectAt(qint64 offset, int depth, Node* node)
{
    const uchar marker = _data[offset];
    const uchar info = marker & 0x0F;
    QVariant* value = &node->value;
    switch (marker & 0xF0) {
    case 0x00:
        if (marker == False || marker == True) {
            *value = marker == True;
            return true;
        }
        return fail(offset, QStringLiteral("null and fill objects are not supported"));
    case Int:
        return readInteger(offset, info, value);
    case Real:
        return readReal(offset, info, value);
    case Date & 0xF0:
        return readDate(offset, info, value);
    case Data:
    case Ascii:
    case Utf16:
        return readBytes(offset, marker, value);
    case Uid:
        return fail(offset, QStringLiteral("uid objects are not supported"));
    case Array:
    case Set: // read as an array
        return readArray(offset, info, depth, node);
    case Dict:
        return readDictionary(offset, info, depth, node);
    default:
        return fail(offset, QStringLiteral("unknown object type 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
    }
}

// True when count units of the given size starting at start end before the offset table.
bool BinaryReader::checkSpan(qint64 offset, qint64 start, quint64 count, quint64 unit)
{
    // The division keeps a hostile count from overflowing. With the table at 100, start at 90 and
    // units of 2 bytes, a count of 5 passes and 6 fails.
    if (start > _tableOffset || count > quint64(_tableOffset - start) / unit)
        return fail(offset, QStringLiteral("the object runs past the object data"));
    return true;
}

// The count in the marker's low nibble, or in an integer object after it.
bool BinaryReader::readCount(qint64 offset, uchar info, quint64* count, qint64* start)
{
    // A nibble of 15 means that an integer object follows the marker. The bytes AF 10 14 thus give
    // an array of 20 whose references start 3 bytes after the marker.
    if (info != 0x0F) {
        *count = info;
        *start = offset + 1;
        return true;
    }
    if (!checkSpan(offset, offset + 1, 1, 1))
        return false;
    const uchar marker = _data[offset + 1];
    const int size = 1 << (marker & 0x0F);
    // The low nibble is a power of two, so 0x13 means 8 bytes; wider counts are refused because
    // they would not fit the quint64 result.
    if ((marker & 0xF0) != Int || size > 8)
        return fail(offset, QStringLiteral("the object's count is not an integer"));
    if (!checkSpan(offset, offset + 2, quint64(size), 1))
        return false;
    *count = readBigEndian(_data + offset + 2, size);
    *start = offset + 2 + size;
    return true;
}

// Integers of 1, 2 and 4 bytes are unsigned, of 8 bytes signed; 16-byte ones
// must fit 8 bytes, signed or (as other writers store 2^63 to 2^64 - 1) unsigned.
bool BinaryReader::readInteger(qint64 offset, uchar info, QVariant* value)
{
    if (info > 4)
        return fail(offset, QStringLiteral("an integer has an invalid size"));
    const int size = 1 << info;
    if (!checkSpan(offset, offset + 1, quint64(size), 1))
        return false;
    const uchar* p = _data + offset + 1;
    if (size == 16) {
        const quint64 high = readBigEndian(p, 8);
        const quint64 low = readBigEndian(p + 8, 8);
        // With a zero upper half and the top bit of the lower half set, the number is 2^63 or
        // more, so it stays a quint64 instead of turning negative.
        if (high == 0 && qint64(low) < 0) {
            *value = low;
            return true;
        }
        // What remains must be a plain sign extension: the upper half is all ones for a negative
        // lower half and zero otherwise. All ones in both halves gives -1, while all ones above a
        // 5 is refused.
        if (high != (qint64(low) < 0 ? ~quint64(0) : 0))
            return fail(offset, QStringLiteral("an integer does not fit 64 bits"));
        *value = qint64(low);
        return true;
    }
    *value = qint64(readBigEndian(p, size));
    return true;
}

bool BinaryReader::readReal(qint64 offset, uchar info, QVariant* value)
{
    if (info != 2 && info != 3)
        return fail(offset, QStringLiteral("a real has an invalid size"));
    const int size = 1 << info;
    if (!checkSpan(offset, offset + 1, quint64(size), 1))
        return false;
    const quint64 bits = readBigEndian(_data + offset + 1, size);
    *value = size == 4 ? double(std::bit_cast<float>(quint32(bits))) : std::bit_cast<double>(bits);
    return true;
}

bool BinaryReader::readDate(qint64 offset, uchar info, QVariant* value)
{
    // If the span check fails, its message is the one reported, since fail ignores the second.
    if (info != 3 || !checkSpan(offset, offset + 1, 8, 1))
        return fail(offset, QStringLiteral("a date is not an 8-byte real"));
    const double seconds = std::bit_cast<double>(readBigEndian(_data + offset + 1, 8));
    // NaN compares false with any limit, so it needs its own test. The range also keeps the
    // product below under 2^53 and well within qint64, as llround has no defined result for values
    // that do not fit.
    if (!std::isfinite(seconds) || std::abs(seconds) > MaxDateSeconds)
        return fail(offset, QStringLiteral("a date is out of range"));
    const qint64 msecs = std::llround(seconds * 1000.0) + ReferenceDateMSecs;
    *value = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    return true;
}

// Data, ASCII strings and UTF-16 (big-endian) strings.
bool BinaryReader::readBytes(qint64 offset, uchar marker, QVariant* value)
{
    quint64 count = 0;
    qint64 start = 0;
    // For UTF-16 the count is in 16-bit units, not bytes, so a character outside the basic plane
    // counts as two.
    const quint64 unit = (marker & 0xF0) == Utf16 ? 2 : 1;
    if (!readCount(offset, marker & 0x0F, &count, &start) || !checkSpan(offset, start, count, unit))
        return false;
    const char* p = reinterpret_cast<const char*>(_data + start);
    switch (marker & 0xF0) {
    case Data:
        *value = QByteArray(p, qsizetype(count));
        break;
    case Ascii: // bytes beyond ASCII are taken as Latin-1
        *value = QString::fromLatin1(p, qsizetype(count));
        break;
    default: {
        QString text(qsizetype(count), Qt::Uninitialized);
        qFromBigEndian<char16_t>(p, qsizetype(count), text.data());
        *value = text;
    }
    }
    return true;
}

bool BinaryReader::readReferences(qint64 offset, qint64 start, quint64 count, std::vector<quint64>* refs)
{
    // The span is checked before the resize, so a forged count cannot ask for more memory than the
    // object data justifies.
    if (!checkSpan(offset, start, count, quint64(_refSize)))
        return false;
    refs->resize(count);
    for (quint64 i = 0; i < count; ++i) {
        (*refs)[i] = readBigEndian(_data + start + qint64(i) * _refSize, _refSize);
        if ((*refs)[i] >= _objectCount)
            return fail(offset, QStringLiteral("a reference points past the object table"));
    }
    return true;
}

// Reads a member of a container and adds its tree to the container's.
bool BinaryReader::readChild(qint64 offset, quint64 index, int depth, Node* parent, QVariant* value)
{
    Node child;
    if (!readObject(index, depth + 1, &child))
        return false;
    // Neither addend exceeds _maxWeight when the sum is made, so it cannot wrap before the
    // comparison.
    parent->weight += child.weight;
    parent->height = std::max(parent->height, child.height + 1);
    if (parent->weight > _maxWeight)
        return fail(offset, QStringLiteral("shared objects expand beyond a sound size"));
    *value = std::move(child.value);
    return true;
}

bool BinaryReader::readArray(qint64 offset, uchar info, int depth, Node* node)
{
    quint64 count = 0;
    qint64 start = 0;
    std::vector<quint64> refs;
    if (!readCount(offset, info, &count, &start) || !readReferences(offset, start, count, &refs))
        return false;
    // The result reaches the node only after the last member was read; readChild updates the
    // node's weight and height as it goes.
    QVariantList list;
    list.reserve(qsizetype(count));
    for (const quint64 ref : refs) {
        QVariant item;
        if (!readChild(offset, ref, depth, node, &item))
            return false;
        list.append(std::move(item));
    }
    node->value = list;
    return true;
}

bool BinaryReader::readDictionary(qint64 offset, uchar info, int depth, Node* node)
{
    quint64 count = 0;
    qint64 start = 0;
    std::vector<quint64> refs;
    if (!readCount(offset, info, &count, &start))
        return false;
    if (count > std::numeric_limits<quint64>::max() / 2)
        return fail(offset, QStringLiteral("the object runs past the object data"));
    if (!readReferences(offset, start, count * 2, &refs))
        return false;
    // The references hold all keys first and then all values, so entry i pairs refs[i] with
    // refs[count + i]. With 3 entries, key 1 belongs to the value at position 4. If a key occurs
    // twice, the later value replaces the earlier one.
    QVariantMap map;
    for (quint64 i = 0; i < count; ++i) {
        QVariant key;
        QVariant item;
        if (!readChild(offset, refs[i], depth, node, &key))
            return false;
        if (key.typeId() != QMetaType::QString)
            return fail(offset, QStringLiteral("a dictionary key is not a string"));
        if (!readChild(offset, refs[count + i], depth, node, &item))
            return false;
        map.insert(key.toString(), std::move(item));
    }
    node->value = map;
    return true;
}

// Rounds up to a width that the reader accepts: 255 takes 1 byte, 256 takes 2, and a value needing
// 3 bytes takes 4.
int intSizeFor(quint64 value)
{
    if (value <= 0xFF)
        return 1;
    if (value <= 0xFFFF)
        return 2;
    if (value <= 0xFFFFFFFF)
        return 4;
    return 8;
}

// Starts with the highest byte and lets the cast to char drop the rest: 0x1234 in 2 bytes shifts
// by 8 for 0x12, then by 0 for 0x34. Bytes above the given size are lost, so the caller must
// choose a size that fits.
void appendBigEndian(QByteArray* out, quint64 value, int size)
{
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        out->append(char(value >> shift));
}

// Writes children before their container; equal strings are written once.
class BinaryWriter {
public:
    QByteArray write(const QVariant& plist, Error* error);

private:
    bool countObjects(const QVariant& value, int depth, quint64* count);
    quint64 addObject(const QVariant& value);
    quint64 addString(const QString& text);
    quint64 addDictionary(const QVariantMap& map);
    quint64 addArray(const QVariantList& list);
    quint64 beginObject();
    void appendMarker(uchar type, quint64 count);
    void appendInteger(const QVariant& value);
    void appendReferences(const std::vector<quint64>& refs);
    void appendTrailer(quint64 top);

    QByteArray _out { "bplist00" };
    std::vector<quint64> _offsets;
    // Maps text to its object index. Dictionary keys and string values share this table, so a key
    // that equals a value is stored once.
    QHash<QString, quint64> _strings;
    int _refSize = 1;
    Error _error;
};

// A dictionary with "a" for the key "a" counts as 3 objects, so references take 1 byte. The string
// goes to offset 8 as 51 61, and the dictionary to offset 10 as D1 00 00, both references naming
// object 0. The table then starts at 13 with the entries 08 and 0A, and the top object is 1.
QByteArray BinaryWriter::write(const QVariant& plist, Error* error)
{
    quint64 count = 0;
    if (!countObjects(plist, 0, &count)) {
        setError(error, _error);
        return {};
    }
    // The width must be settled before the first container is written, because references have one
    // width throughout and the trailer states it once. Sharing strings only lowers the number of
    // objects, so the indexes still fit.
    _refSize = intSizeFor(count);
    appendTrailer(addObject(plist));
    return _out;
}

// Checks that every value can be written and counts the objects (an upper bound, before sharing).
bool BinaryWriter::countObjects(const QVariant& value, int depth, quint64* count)
{
    using plist::Kind;
    if (depth > plist::MaxNestingDepth) {
        _error = plist::nestingWriteError();
        return false;
    }
    ++*count;
    switch (plist::kindOf(value)) {
    case Kind::Dictionary: {
        const QVariantMap map = value.toMap();
        *count += quint64(map.size());
        for (const QVariant& item : map) {
            if (!countObjects(item, depth + 1, count))
                return false;
        }
        return true;
    }
    case Kind::Array:
        for (const QVariant& item : value.toList()) {
            if (!countObjects(item, depth + 1, count))
                return false;
        }
        return true;
    case Kind::Unsupported:
        _error = plist::unsupportedValueError(value);
        return false;
    default:
        return true;
    }
}

// Records the current end of the output as the object's offset, so the marker must be appended
// next, with no other object in between.
quint64 BinaryWriter::beginObject()
{
    _offsets.push_back(quint64(_out.size()));
    return _offsets.size() - 1;
}

// A count of 3 fits the marker itself, as in 0xA3. From 15 on the nibble is 0x0F and an integer
// object follows, its nibble being the base-two logarithm of its size: 300 items give AF 11 01 2C.
void BinaryWriter::appendMarker(uchar type, quint64 count)
{
    if (count < 15) {
        _out.append(char(type | count));
        return;
    }
    _out.append(char(type | 0x0F));
    const int size = intSizeFor(count);
    _out.append(char(Int | std::countr_zero(unsigned(size))));
    appendBigEndian(&_out, count, size);
}

// Non-negative values take the smallest unsigned size, negative ones 8 signed
// bytes, and unsigned ones beyond qint64 16 bytes whose upper half is zero.
void BinaryWriter::appendInteger(const QVariant& integer)
{
    if (plist::isLargeUnsigned(integer)) {
        _out.append(char(Int | 4));
        appendBigEndian(&_out, 0, 8);
        appendBigEndian(&_out, integer.toULongLong(), 8);
        return;
    }
    const qint64 value = integer.toLongLong();
    const int size = value < 0 ? 8 : intSizeFor(quint64(value));
    _out.append(char(Int | std::countr_zero(unsigned(size))));
    appendBigEndian(&_out, quint64(value), size);
}

void BinaryWriter::appendReferences(const std::vector<quint64>& refs)
{
    for (const quint64 ref : refs)
        appendBigEndian(&_out, ref, _refSize);
}

quint64 BinaryWriter::addObject(const QVariant& value)
{
    using plist::Kind;
    switch (plist::kindOf(value)) {
    case Kind::Dictionary:
        return addDictionary(value.toMap());
    case Kind::Array:
        return addArray(value.toList());
    case Kind::String:
        return addString(value.toString());
    default:
        break;
    }
    // Containers and strings have returned above because they begin their own objects. Beginning
    // one earlier would record an offset where a container's first child is written, or add a
    // second entry for a shared string.
    const quint64 index = beginObject();
    switch (plist::kindOf(value)) {
    case Kind::Data: {
        const QByteArray bytes = value.toByteArray();
        appendMarker(Data, quint64(bytes.size()));
        _out.append(bytes);
        break;
    }
    case Kind::Date: {
        const double seconds = double(value.toDateTime().toMSecsSinceEpoch() - ReferenceDateMSecs) / 1000.0;
        _out.append(char(Date));
        appendBigEndian(&_out, std::bit_cast<quint64>(seconds), 8);
        break;
    }
    case Kind::Bool:
        _out.append(char(value.toBool() ? True : False));
        break;
    case Kind::Integer:
        appendInteger(value);
        break;
    // Only reals arrive here, since countObjects has refused unsupported values. They are written
    // as 8 bytes, so a double keeps its exact bits.
    default:
        _out.append(char(Real | 3));
        appendBigEndian(&_out, std::bit_cast<quint64>(value.toDouble()), 8);
        break;
    }
    return index;
}

quint64 BinaryWriter::addString(const QString& text)
{
    const auto found = _strings.constFind(text);
    if (found != _strings.cend())
        return *found;
    const quint64 index = beginObject();
    // An empty string counts as ASCII and becomes the single byte 0x50. One character beyond ASCII
    // switches the whole string to UTF-16.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        appendMarker(Ascii, quint64(text.size()));
        _out.append(text.toLatin1());
    } else {
        appendMarker(Utf16, quint64(text.size()));
        const qsizetype start = _out.size();
        _out.resize(start + text.size() * 2);
        qToBigEndian<char16_t>(text.utf16(), text.size(), _out.data() + start);
    }
    _strings.insert(text, index);
    return index;
}

// Keys are added before values, and both before the dictionary, because its references need their
// final indexes. Both loops run over the same sorted map, so key i and value i stay in step.
quint64 BinaryWriter::addDictionary(const QVariantMap& map)
{
    std::vector<quint64> refs;
    refs.reserve(size_t(map.size()) * 2);
    for (auto i = map.cbegin(); i != map.cend(); ++i)
        refs.push_back(addString(i.key()));
    for (const QVariant& item : map)
        refs.push_back(addObject(item));
    const quint64 index = beginObject();
    appendMarker(Dict, quint64(map.size()));
    appendReferences(refs);
    return index;
}

quint64 BinaryWriter::addArray(const QVariantList& list)
{
    std::vector<quint64> refs;
    refs.reserve(size_t(list.size()));
    for (const QVariant& item : list)
        refs.push_back(addObject(item));
    // Nested arrays have appended their own bytes by now, so the offset taken here is that of this
    // array's marker.
    const quint64 index = beginObject();
    appendMarker(Array, quint64(list.size()));
    appendReferences(refs);
    return index;
}

void BinaryWriter::appendTrailer(quint64 top)
{
    // The end of the objects must be taken before the table is appended. Each object starts below
    // it, so a width that holds this number also holds the table's entries.
    const quint64 tableOffset = quint64(_out.size());
    const int offsetSize = intSizeFor(tableOffset);
    for (const quint64 offset : _offsets)
        appendBigEndian(&_out, offset, offsetSize);
    // Six zero bytes, two size bytes and three 8-byte numbers make up the 32 bytes that the reader
    // expects, with the sizes at positions 6 and 7.
    _out.append(QByteArray(6, '\0'));
    _out.append(char(offsetSize));
    _out.append(char(_refSize));
    appendBigEndian(&_out, _offsets.size(), 8);
    appendBigEndian(&_out, top, 8);
    appendBigEndian(&_out, tableOffset, 8);
}

} // namespace

QVariant propertyListFromBinaryData(const QByteArray& data, Error* error)
{
    return BinaryReader(data).read(error);
}

namespace plist {

QByteArray binaryDataFromPropertyList(const QVariant& plist, Error* error)
{
    // Each call takes a new writer, because output, offsets and the string table grow during a run
    // and are not reset.
    return BinaryWriter().write(plist, error);
}

} // namespace plist

} // namespace platform

/*
 * Feeds the binary property list reader with files put together byte by byte, so that it meets
 * encodings the writer does not produce and damage of many kinds. The helpers build single
 * objects, binary() lays them out behind the header and adds the offset table and trailer, and a
 * Trailer passed in overrides single fields to make a file wrong. Malformed input has to give an
 * invalid value and a corrupt-file error that names a byte offset. Other tests go through the
 * writer to check its integer width, its sharing of equal strings and the refusal of truncated
 * output.
 */
#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <bit>

using namespace platform;

namespace {

// Gives the lowest size bytes of value, the most significant first, and drops higher bits:
// bigEndian(0x7000, 2) is 70 00.
QByteArray bigEndian(quint64 value, int size)
{
    QByteArray out;
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        out.append(char(value >> shift));
    return out;
}

// A count or tableOffset of 0 means that binary() fills in the real value, so a literal 0 cannot
// be asked for through these two fields.
struct Trailer {
    int offsetSize = 2;
    int refSize = 2;
    quint64 count = 0;
    quint64 top = 0;
    quint64 tableOffset = 0;
};

// Always 32 bytes: 6 of padding, 2 sizes and three numbers of 8 bytes. The reader finds the
// trailer by counting back from the end of the file.
QByteArray trailerBytes(const Trailer& t)
{
    return QByteArray(6, '\0') + char(t.offsetSize) + char(t.refSize) + bigEndian(t.count, 8)
        + bigEndian(t.top, 8) + bigEndian(t.tableOffset, 8);
}

// A file of the given objects (references inside them are 2 bytes), object 0 on top.
QByteArray binary(const QList<QByteArray>& objects, Trailer trailer = {})
{
    QByteArray out = "bplist00";
    QByteArray table;
    for (const QByteArray& object : objects) {
        // The offset is taken before the object is appended, so it points at the object's first
        // byte; object 0 lies at 8, right behind the header.
        table += bigEndian(quint64(out.size()), trailer.offsetSize);
        out += object;
    }
    if (trailer.count == 0)
        trailer.count = quint64(objects.size());
    if (trailer.tableOffset == 0)
        trailer.tableOffset = quint64(out.size());
    return out + table + trailerBytes(trailer);
}

QByteArray ref(quint64 index)
{
    return bigEndian(index, 2);
}

QByteArray array(const QList<quint64>& refs)
{
    // The count sits in the low four bits of the marker, where 15 announces a separate count, so
    // this works for at most 14 references.
    QByteArray out(1, char(0xA0 | refs.size()));
    for (const quint64 r : refs)
        out += ref(r);
    return out;
}

QList<QByteArray> chain(int length)
{
    // Object i holds only object i + 1, and the string "x" ends the chain: chain(2) gives [1],
    // [2], "x". The length is therefore the nesting depth of the arrays.
    QList<QByteArray> objects;
    for (int i = 0; i < length; ++i)
        objects.append(array({ quint64(i + 1) }));
    objects.append("\x51x");
    return objects;
}

// Each level is an array holding the next level twice.
QList<QByteArray> doublingChain(int length)
{
    // The objects grow by one per level but the expanded tree doubles: 40 levels take 41 objects
    // and stand for 2^40 strings.
    QList<QByteArray> objects;
    for (int i = 0; i < length; ++i)
        objects.append(array({ quint64(i + 1), quint64(i + 1) }));
    objects.append("\x51x");
    return objects;
}

QByteArray withTableOffset(QByteArray data, quint64 offset)
{
    data.replace(data.size() - 8, 8, bigEndian(offset, 8));
    return data;
}

} // namespace

TEST(PropertyListBinary, ReadsEncodingsTheWriterDoesNotUse)
{
    float real = 1.5f;
    // The top object has the set marker 0xC and still reads as a list. The 0x14 integers are 16
    // bytes wide: an upper half of ones carries the sign of -2, while an upper half of zeros
    // leaves the lower half unsigned. The 0x63 string counts three UTF-16 units, two of which form
    // one surrogate pair.
    const QByteArray data = binary({
        QByteArray("\xC6") + ref(1) + ref(2) + ref(3) + ref(4) + ref(5) + ref(6),
        "\x22" + bigEndian(std::bit_cast<quint32>(real), 4),
        "\x14" + bigEndian(~quint64(0), 8) + bigEndian(quint64(-2), 8),
        "\x5F\x10\x03"
        "abc",
        QByteArray("\x63\x00\xe9\xd8\x3d\xde\x00", 7),
        "\x13" + bigEndian(quint64(-5), 8),
        "\x14" + bigEndian(0, 8) + bigEndian(~quint64(0), 8),
    });
    Error error;
    const QVariant value = propertyListFromBinaryData(data, &error);
    ASSERT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
    EXPECT_TRUE(propertyListsEqual(value,
        QVariantList { 1.5, qint64(-2), "abc", QString::fromUtf16(u"\u00e9\U0001F600"), qint64(-5),
            std::numeric_limits<quint64>::max() }));
}

TEST(PropertyListBinary, UnsignedIntegersBeyondQint64TakeSixteenBytes)
{
    const QByteArray data
        = dataFromPropertyList(QVariant(std::numeric_limits<quint64>::max()), PropertyListFormat::Binary);
    EXPECT_EQ(data.mid(8, 17), "\x14" + bigEndian(0, 8) + bigEndian(~quint64(0), 8));
    const QVariant back = propertyListFromBinaryData(data);
    EXPECT_EQ(back.typeId(), QMetaType::ULongLong);
    EXPECT_EQ(back.toULongLong(), std::numeric_limits<quint64>::max());
}

TEST(PropertyListBinary, WriterSharesEqualStrings)
{
    // 500 maps use the text twice each, and one copy takes 400 bytes as UTF-16. Written out every
    // time that would be about 400000 bytes, far above the limit below.
    const QString text(200, QChar(u'\u00e9'));
    QVariantList list;
    for (int i = 0; i < 500; ++i)
        list.append(QVariantMap { { text, text } });
    const QByteArray data = dataFromPropertyList(list, PropertyListFormat::Binary);
    EXPECT_LT(data.size(), 10000);
    EXPECT_TRUE(propertyListsEqual(propertyListFromBinaryData(data), list));
}

TEST(PropertyListBinary, EveryTruncationIsRefused)
{
    const QVariantMap value { { "list",
                                  QVariantList { "a", qint64(1) << 40, 2.5, true, QByteArray(20, 'd') } },
        { "date", QDateTime(QDate(2020, 1, 2), QTime(3, 4), Qt::UTC) } };
    const QByteArray data = dataFromPropertyList(value, PropertyListFormat::Binary);
    ASSERT_TRUE(propertyListFromBinaryData(data).isValid());
    // Starts at 0, so empty input is refused as well, and stops one byte short of the whole file,
    // which was just shown to be readable.
    for (qsizetype size = 0; size < data.size(); ++size) {
        Error error;
        EXPECT_FALSE(propertyListFromBinaryData(data.left(size), &error).isValid()) << size;
        EXPECT_EQ(error.code(), PropertyListReadCorruptError) << size;
    }
}

TEST(PropertyListBinary, MalformedFilesGiveAnErrorWithTheByteOffset)
{
    // The array takes bytes 8 to 10, the string 11 and 12, the offset table starts at 13, and the
    // file is 49 bytes long. The cases below move that table to 149 or to 3.
    const QByteArray good = binary({ array({ 1 }), "\x51x" });
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        { "header only", "bplist00" },
        { "zero trailer", "bplist00\x08" + QByteArray(32, '\0') },
        { "wrong header", "bplist01" + good.mid(8) },
        { "offset table past the end", withTableOffset(good, quint64(good.size()) + 100) },
        { "offset table inside the header", withTableOffset(good, 3) },
        { "object offset past the table", binary({ "\x09" }).replace(9, 2, bigEndian(0x7000, 2)) },
        { "object count beyond the file", binary({ "\x09" }, { .count = quint64(1) << 60 }) },
        { "top object beyond the count", binary({ "\x09" }, { .top = 1 }) },
        { "offset size 3", binary({ "\x09" }, { .offsetSize = 3 }) },
        { "reference size 0", binary({ "\x09" }, { .refSize = 0 }) },
        { "reference out of range", binary({ array({ 7 }) }) },
        { "array containing itself", binary({ array({ 0 }) }) },
        { "two arrays containing each other", binary({ array({ 1 }), array({ 0 }) }) },
        { "dictionary key not a string", binary({ "\xD1" + ref(1) + ref(1), "\x10\x05" }) },
        { "uid", binary({ "\x80\x01" }) },
        { "null", binary({ QByteArray(1, '\0') }) },
        { "integer of 32 bytes", binary({ "\x15" + QByteArray(32, '\1') }) },
        { "integer beyond 64 bits", binary({ "\x14" + bigEndian(1, 8) + bigEndian(0, 8) }) },
        { "real of 2 bytes", binary({ "\x21\x00\x00" }) },
        { "date not a number", binary({ "\x33" + bigEndian(0x7FF8000000000000ULL, 8) }) },
        { "date out of range", binary({ "\x33" + bigEndian(std::bit_cast<quint64>(1e300), 8) }) },
        { "string longer than the file",
            binary({ "\x5F\x10\xFF"
                     "abc" }) },
        { "huge count", binary({ "\x4F\x13" + bigEndian(~quint64(0) >> 1, 8) }) },
        { "count that is not an integer", binary({ "\x5F\x50" }) },
        { "array longer than the file", binary({ "\xAF\x12" + bigEndian(0x40000000, 4) }) },
        { "unknown object type", binary({ "\x70" }) },
        { "nested too deeply", binary(chain(600)) },
        { "shared arrays expanding exponentially", binary(doublingChain(40)) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Error error;
        EXPECT_FALSE(propertyListFromBinaryData(c.data, &error).isValid());
        EXPECT_EQ(error.domain(), PropertyListErrorDomain);
        EXPECT_EQ(error.code(), PropertyListReadCorruptError);
        EXPECT_TRUE(error.localizedDescription().contains(QRegularExpression("byte offset \\d+")))
            << error.localizedDescription().toStdString();
    }
}

TEST(PropertyListBinary, SharedObjectsAreReadOnce)
{
    const QVariant value = propertyListFromBinaryData(binary(doublingChain(6)));
    // Follows the second reference at each level, so an object that was already read through the
    // first one must come out complete again.
    QVariant level = value;
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(level.toList().size(), 2);
        level = level.toList().at(1);
    }
    EXPECT_EQ(level, "x");
    // 500 nested arrays are still accepted, while the 600 of the malformed cases are too deep.
    EXPECT_TRUE(propertyListFromBinaryData(binary(chain(500))).isValid());
}

/*
 * Checks that values written by archivedDataWithRootObject read back through
 * unarchiveObjectWithData and unarchiveColor, and that damaged or foreign data is refused with the
 * expected error code. The parameterised tests run once for each archive kind. The refusal tests
 * mostly build their input by hand, as compact colour bytes or as property lists wrapped by
 * rawArchive, and hand it to readErrorCode. The last test adds a codec to the shared registry and
 * does not remove it, so later tests in the same process would find it there.
 */
#include "platform/foundation/Archive.h"

#include "platform/foundation/PropertyList.h"

#include <QDateTime>
#include <QPointF>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

using namespace platform;

namespace {

// An archive whose top value is given as the stored property list.
QByteArray rawArchive(const QVariant& top, const QString& archiver = "SuiteNonKeyed")
{
    // Builds the envelope directly instead of through the archiver, so that tests can store
    // objects the writer would not produce. The archiver string decides which kind the reader
    // takes the data for.
    return dataFromPropertyList(
        QVariantMap { { "$archiver", archiver }, { "$version", qint64(1) }, { "$top", top } },
        PropertyListFormat::Binary);
}

// Expects the read to fail with an invalid value and an error in the archive domain, then returns
// the code for the caller to compare. The checks do not stop the test, so a read that wrongly
// succeeds still returns a code.
qint64 readErrorCode(const QByteArray& data, ArchiveKind kind = ArchiveKind::NonKeyed)
{
    Error error;
    const ArchiveValue value = unarchiveObjectWithData(data, kind, &error);
    EXPECT_FALSE(value.isValid());
    EXPECT_EQ(error.domain(), "ArchiveErrorDomain");
    return error.code();
}

// A type foreign to the archive code, which gets its codec in RegisteredCodecsArchiveTheirType.
struct Margins {
    double left = 0;
    double right = 0;
};

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, after the unnamed
// namespace is closed.
Q_DECLARE_METATYPE(Margins)

class ArchiveKinds : public testing::TestWithParam<ArchiveKind> { };

TEST_P(ArchiveKinds, NestedValuesRoundTrip)
{
    const ColorRef red = Color::colorWithCalibratedRed(1, 0, 0, 0.5);
    // The nested dictionary has a key of its own called $class, the name the archive uses to mark
    // objects. It must come back as an ordinary entry and not be taken for a class name.
    const QVariantMap root {
        { "colors",
            QVariantList { QVariant::fromValue(red), QVariant::fromValue(Color::selectedControlColor()),
                QVariant::fromValue(Color::colorWithDeviceCyan(0.1, 0.2, 0.3, 0.4, 1)) } },
        { "font", QVariant::fromValue(FontDescriptor { "Helvetica-Bold", 12.5 }) },
        { "nested",
            QVariantMap { { "$class", "not a class" },
                { "list", QVariantList { qint64(-7), 2.25, true, QVariantList {} } } } },
        { "data", QByteArray("\0\1\2", 3) },
        { "nothing", QVariant::fromValue(nullptr) },
        { "small", 3 },
    };
    Error error;
    const QByteArray data = archivedDataWithRootObject(root, GetParam(), &error);
    ASSERT_FALSE(data.isEmpty()) << qPrintable(error.localizedDescription());

    // A failed read gives an empty map here, so the size check below catches it and prints the
    // reason before any entry is used.
    const QVariantMap back = unarchiveObjectWithData(data, GetParam(), &error).toMap();
    ASSERT_EQ(back.size(), root.size()) << qPrintable(error.localizedDescription());
    const QVariantList colors = back["colors"].toList();
    ASSERT_EQ(colors.size(), 3);
    EXPECT_TRUE(Color::isEqual(colors[0].value<ColorRef>(), red));
    // A named colour must come back as the shared object itself, while colours made of components
    // need only be equal.
    EXPECT_TRUE(Color::isSameObject(colors[1].value<ColorRef>(), Color::selectedControlColor()));
    EXPECT_TRUE(
        Color::isEqual(colors[2].value<ColorRef>(), Color::colorWithDeviceCyan(0.1, 0.2, 0.3, 0.4, 1)));
    EXPECT_EQ(back["font"].value<FontDescriptor>(), (FontDescriptor { "Helvetica-Bold", 12.5 }));
    EXPECT_EQ(back["nested"], root["nested"]);
    EXPECT_EQ(back["data"].toByteArray(), QByteArray("\0\1\2", 3));
    // A stored null stays a null pointer value. An invalid QVariant in its place would look the
    // same as a missing key.
    EXPECT_EQ(back["nothing"].typeId(), QMetaType::Nullptr);
    // Integers widen: the 3 went in as an int and comes back as a 64-bit integer, so callers must
    // not rely on the original width.
    EXPECT_EQ(back["small"].typeId(), QMetaType::LongLong);
    EXPECT_EQ(back["small"].toLongLong(), 3);
}

// Reading with the wrong kind gives a mismatch error rather than a corruption error, and
// unarchiveColor, which is given no error here, shows the refusal as a null colour.
TEST_P(ArchiveKinds, TheOtherKindIsRefused)
{
    const ArchiveKind other = GetParam() == ArchiveKind::Keyed ? ArchiveKind::NonKeyed : ArchiveKind::Keyed;
    const QByteArray data = archivedDataWithRootObject(QVariant::fromValue(Color::blackColor()), GetParam());
    EXPECT_EQ(readErrorCode(data, other), ArchiveKindMismatchError);
    EXPECT_TRUE(Color::isEqual(unarchiveColor(data, GetParam()), Color::blackColor()));
    EXPECT_FALSE(unarchiveColor(data, other));
}

TEST_P(ArchiveKinds, PlainColoursTakeTheCompactFormAndReadBackExactly)
{
    const double nan = std::nan("");
    struct Case {
        const char* what;
        ColorRef color;
        qsizetype size;
    };
    // The expected sizes are six bytes of header plus the components, alpha included. A component
    // takes one byte if all of them are whole multiples of 1/255, otherwise each takes an
    // eight-byte double. For example 0.2, 0.4, 0.8 and 1 are 51, 102, 204 and 255, giving 6 + 4 =
    // 10 bytes, while a white of 0 with alpha 0.5 would need 127.5 and so takes 6 + 2 * 8 = 22.
    // Negative zero needs doubles as well, since a byte would lose its sign.
    const Case cases[] = {
        { "eighths of 255", Color::colorWithCalibratedRed(0.2, 0.4, 0.8, 1), 10 },
        { "calibrated white", Color::colorWithCalibratedWhite(0, 0.5), 6 + 16 },
        { "device white", Color::colorWithDeviceWhite(1, 1), 8 },
        { "device RGB", Color::colorWithDeviceRed(0.1, 0.25, 1.0 / 3.0, 1), 6 + 32 },
        { "device CMYK", Color::colorWithDeviceCyan(0, 0.2, 0.4, 0.6, 0.8), 11 },
        { "out of range", Color::colorWithCalibratedRed(-0.5, 2, 0, 1), 6 + 32 },
        { "negative zero", Color::colorWithCalibratedWhite(-0.0, 1), 6 + 16 },
        { "not a number", Color::colorWithCalibratedRed(nan, 0, 0, 1), 6 + 32 },
        { "tiny", Color::colorWithCalibratedRed(5e-324, 1e-300, 0.999999999, 1), 6 + 32 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray data = archivedDataWithRootObject(QVariant::fromValue(c.color), GetParam());
        EXPECT_TRUE(data.startsWith("SCol"));
        EXPECT_EQ(data.size(), c.size);
        const ColorRef back = unarchiveColor(data, GetParam());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->colorSpaceName(), c.color->colorSpaceName());
        ASSERT_EQ(back->numberOfComponents(), c.color->numberOfComponents());
        // Compares bit patterns, because NaN never equals itself and -0.0 equals 0.0: a plain
        // comparison would fail the first case and miss a lost sign in the second.
        for (qsizetype i = 0; i < back->numberOfComponents(); ++i)
            EXPECT_EQ(std::bit_cast<quint64>(back->components()[i]),
                std::bit_cast<quint64>(c.color->components()[i]))
                << i;
    }
}

TEST_P(ArchiveKinds, NamedColoursAndTheEarlierFormStillRead)
{
    // A named colour is not packed into the SCol form; it is stored in a binary property list,
    // whose signature is bplist00.
    const QByteArray named
        = archivedDataWithRootObject(QVariant::fromValue(Color::selectedControlColor()), GetParam());
    EXPECT_TRUE(named.startsWith("bplist00"));
    EXPECT_TRUE(Color::isSameObject(unarchiveColor(named, GetParam()), Color::selectedControlColor()));

    // The same kind of colour spelled out as a dictionary of class, space and components. Archives
    // in this form must stay readable although plain colours are now written compactly.
    const QByteArray earlier
        = rawArchive(QVariantMap { { "$class", "NSColor" }, { "space", "NSCalibratedRGBColorSpace" },
                         { "components", QVariantList { 0.1, 0.2, 0.3, 1.0 } } },
            GetParam() == ArchiveKind::Keyed ? "SuiteKeyed" : "SuiteNonKeyed");
    EXPECT_TRUE(
        Color::isEqual(unarchiveColor(earlier, GetParam()), Color::colorWithCalibratedRed(0.1, 0.2, 0.3, 1)));
}

INSTANTIATE_TEST_SUITE_P(Archive, ArchiveKinds, testing::Values(ArchiveKind::NonKeyed, ArchiveKind::Keyed));

TEST(Archive, MalformedCompactColoursAreRefused)
{
    // The record that the cases below vary: a four-letter tag, the kind letter, a space byte and
    // one byte for each component. The explicit length keeps the zero byte inside the data, where
    // a C string would end. It is first shown to read, so that a refusal below comes from the
    // change made to it.
    const QByteArray rgb("SColN\x82\x00\x10\x20\xFF", 10);
    ASSERT_TRUE(unarchiveColor(rgb, ArchiveKind::NonKeyed));
    // Only the case with the other kind letter is a mismatch; the rest count as corrupt. The half
    // double has four bytes left after the header, too few for even one eight-byte component.
    const struct {
        const char* what;
        QByteArray data;
        qint64 code;
    } cases[] = {
        { "tag alone", "SCol", ArchiveReadCorruptError },
        { "no space", "SColN", ArchiveReadCorruptError },
        { "unknown kind", QByteArray("SColX\x82\x00\x10\x20\xFF", 10), ArchiveReadCorruptError },
        { "other kind", QByteArray("SColK\x82\x00\x10\x20\xFF", 10), ArchiveKindMismatchError },
        { "space 0", QByteArray("SColN\x80\x00\x10\x20\xFF", 10), ArchiveReadCorruptError },
        { "space 6", QByteArray("SColN\x86\x00\x10\x20\xFF", 10), ArchiveReadCorruptError },
        { "named space", QByteArray("SColN\x07\x00\x10\x20\xFF", 10), ArchiveReadCorruptError },
        { "a component short", rgb.chopped(1), ArchiveReadCorruptError },
        { "a component more", rgb + '\x01', ArchiveReadCorruptError },
        { "half a double", QByteArray("SColN\x01\x00\x00\x00\x00", 10), ArchiveReadCorruptError },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readErrorCode(c.data), c.code);
    }
}

TEST(Archive, UnknownAndMalformedObjectsAreRefused)
{
    struct Case {
        const char* what;
        QVariant top;
        qint64 code;
    };
    const QVariantMap colorFields { { "space", "NSCalibratedRGBColorSpace" } };
    // Copies the shared fields for each case, so one case's components never reach another.
    const auto withComponents = [&](const QVariantList& components) {
        QVariantMap map = colorFields;
        map.insert("$class", "NSColor");
        map.insert("components", components);
        return map;
    };
    // The codes separate an object whose class has no codec from one whose class is missing or
    // whose fields are wrong. A component given as the string "0" is refused rather than
    // converted, and a font is refused for a field starting with a dollar sign even though its
    // name and size are present. The last case puts the unknown class two lists down, to show that
    // its code reaches the caller unchanged.
    const Case cases[] = {
        { "unknown class", QVariantMap { { "$class", "NSWindow" } }, ArchiveUnknownClassError },
        { "no class", QVariantMap { { "space", "x" } }, ArchiveReadCorruptError },
        { "class not a string", QVariantMap { { "$class", qint64(1) } }, ArchiveReadCorruptError },
        { "colour with too few components", withComponents({ 1.0, 0.0 }), ArchiveReadCorruptError },
        { "colour with a string component", withComponents({ 1.0, 0.0, "0", 1.0 }), ArchiveReadCorruptError },
        { "unknown named colour",
            QVariantMap { { "$class", "NSColor" }, { "space", "NSNamedColorSpace" }, { "catalog", "System" },
                { "name", "x" } },
            ArchiveReadCorruptError },
        { "font without size", QVariantMap { { "$class", "NSFont" }, { "name", "Courier" } },
            ArchiveReadCorruptError },
        { "reserved field",
            QVariantMap { { "$class", "NSFont" }, { "name", "C" }, { "size", 1.0 }, { "$x", 1.0 } },
            ArchiveReadCorruptError },
        { "dictionary keys and values differ",
            QVariantMap { { "$class", "NSDictionary" }, { "keys", QVariantList { "a" } },
                { "values", QVariantList {} } },
            ArchiveReadCorruptError },
        { "dictionary key not a string",
            QVariantMap { { "$class", "NSDictionary" }, { "keys", QVariantList { 1.0 } },
                { "values", QVariantList { 1.0 } } },
            ArchiveReadCorruptError },
        { "unknown class deep inside",
            QVariantList { QVariantList { QVariantMap { { "$class", "NSTask" } } } },
            ArchiveUnknownClassError },
    };
    for (const Case& c : cases)
        EXPECT_EQ(readErrorCode(rawArchive(c.top)), c.code) << c.what;
}

TEST(Archive, DataThatIsNoArchiveIsRefused)
{
    const QByteArray good = archivedDataWithRootObject(
        QVariantList { "a", QVariant::fromValue(Color::redColor()) }, ArchiveKind::NonKeyed);
    // Cuts a good archive at several lengths, from no data at all to a loss of just the final
    // byte. Eight bytes is the length of the bplist00 signature.
    for (qsizetype length : { qsizetype(0), qsizetype(1), qsizetype(8), good.size() / 2, good.size() - 1 })
        EXPECT_EQ(readErrorCode(good.left(length)), ArchiveReadCorruptError) << length;
    EXPECT_EQ(readErrorCode("garbage that is not a property list"), ArchiveReadCorruptError);
    // A well-formed property list is not enough: the root must be the envelope dictionary, not an
    // array.
    EXPECT_EQ(readErrorCode(dataFromPropertyList(QVariantList {}, PropertyListFormat::Binary)),
        ArchiveReadCorruptError);
    EXPECT_EQ(readErrorCode(rawArchive("x", "SomeoneElse")), ArchiveReadCorruptError);
    // The archiver name and the top value are acceptable here, so the refusal rests on the version
    // being 2 instead of 1.
    EXPECT_EQ(readErrorCode(dataFromPropertyList(QVariantMap { { "$archiver", "SuiteNonKeyed" },
                                                     { "$version", qint64(2) }, { "$top", "x" } },
                  PropertyListFormat::Binary)),
        ArchiveReadCorruptError);
    // Dates are a property list type, but an archive does not accept one as a stored value.
    EXPECT_EQ(readErrorCode(rawArchive(QDateTime::fromSecsSinceEpoch(0, Qt::UTC))), ArchiveReadCorruptError);
}

TEST(Archive, NestingIsLimited)
{
    QVariant deep = "leaf";
    // Wraps the leaf in two more lists than ArchiveMaximumDepth, enough to pass the limit.
    for (int i = 0; i < ArchiveMaximumDepth + 2; ++i)
        deep = QVariantList { deep };
    Error error;
    EXPECT_TRUE(archivedDataWithRootObject(deep, ArchiveKind::Keyed, &error).isEmpty());
    EXPECT_EQ(error.code(), ArchiveTooDeepError);
    // The writer has just refused this value, so rawArchive is used to get it into a file and show
    // that the reader enforces the limit by itself. The property list code must accept this depth,
    // or the error would be corruption instead.
    EXPECT_EQ(readErrorCode(rawArchive(deep)), ArchiveTooDeepError);
}

TEST(Archive, ValuesWithoutCodecCannotBeWritten)
{
    // An invalid QVariant is refused, unlike the null pointer value that NestedValuesRoundTrip
    // stores. The last value shows that one unsupported element makes the whole list fail.
    for (const QVariant& value :
        { QVariant(), QVariant(QPointF(1, 2)), QVariant(QVariantList { QDate(2020, 1, 1) }) }) {
        Error error;
        EXPECT_TRUE(archivedDataWithRootObject(value, ArchiveKind::NonKeyed, &error).isEmpty());
        EXPECT_EQ(error.code(), ArchiveWriteInvalidError);
    }
}

TEST(Archive, RegisteredCodecsArchiveTheirType)
{
    // The encoder returns a colour among its fields without encoding it, and the decoder gets it
    // back as a ColorRef, so objects nested in fields pass through their own codecs.
    ArchiveCodecRegistry::registerCodec<Margins>(
        "TestMargins",
        [](const ArchiveValue& value) {
            const auto m = value.value<Margins>();
            return ArchiveFields { { "left", m.left }, { "right", m.right },
                { "tint", QVariant::fromValue(Color::redColor()) } };
        },
        [](const ArchiveFields& fields, Error* error) -> ArchiveValue {
            const auto left = archiveNumberField(fields, "left");
            const auto right = archiveNumberField(fields, "right");
            // All three fields are checked before the two numbers are dereferenced, as any of them
            // may be missing from the data or have another type.
            if (!left || !right || fields.value("tint").value<ColorRef>() == nullptr) {
                setError(error, archiveCorruptError("bad margins"));
                return {};
            }
            return QVariant::fromValue(Margins { *left, *right });
        });
    EXPECT_TRUE(ArchiveCodecRegistry::hasCodec("TestMargins"));
    const QByteArray data = archivedDataWithRootObject(
        QVariantList { QVariant::fromValue(Margins { 1.5, 2 }) }, ArchiveKind::Keyed);
    // The value sits inside a list, so the codec must also be found for elements below the root.
    const QVariantList back = unarchiveObjectWithData(data, ArchiveKind::Keyed).toList();
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].value<Margins>().right, 2);

    Error error;
    // With the right margin and the tint left out, the decoder fails, and its own message must
    // reach the caller unchanged.
    unarchiveObjectWithData(rawArchive(QVariantMap { { "$class", "TestMargins" }, { "left", 1.0 } }),
        ArchiveKind::NonKeyed, &error);
    EXPECT_EQ(error.localizedDescription(), "bad margins");
}

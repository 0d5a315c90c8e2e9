/*
 * Checks how pasteboard types map to MIME types, how data is declared, written and read back, and
 * how the general pasteboard follows the system clipboard. A type has to be declared before data
 * can be written for it, and each declaration empties the pasteboard and raises its change count.
 * Data can also come from an owner that is asked when a type is first read. Copies as Qt MIME data
 * are checked too, as used for drags.
 */
#include "platform/appkit/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

#include <gmock/gmock.h>

using platform::Pasteboard;
using testing::ElementsAre;

namespace {

struct TypeCase {
    QString type;
    QString mimeType;
};

TEST(PasteboardTypes, MapToTheirMimeTypesAndBack)
{
    // Well-known types have a standard MIME type. Others go behind a private prefix with their
    // special characters percent-encoded as UTF-8, so "/" becomes %2F and "é" becomes %C3%A9. Each
    // pair has to be unique both ways, because the loop checks the mapping in both directions.
    const TypeCase cases[] = {
        { platform::FilenamesPboardType, "text/uri-list" },
        { platform::StringPboardType, "text/plain" },
        { platform::TIFFPboardType, "image/tiff" },
        { platform::PNGPboardType, "image/png" },
        { platform::JPEGPboardType, "image/jpeg" },
        { platform::PDFPboardType, "application/pdf" },
        { platform::PostScriptPboardType, "application/postscript" },
        { "QUOM Print Line", "application/x-quom-print-line" },
        { "QUOM Print Line 1", "application/x-quom-print-line-1" },
        { "NSColor pasteboard type", "application/x-color" },
        { "NeXT RTFD pasteboard type", "application/x-attributed-string-archive" },
        { "Apple HTML pasteboard type", "text/html" },
        { "Apple PICT pasteboard type", "image/x-pict" },
        { "RBLayerPboardType", "application/x-varimel-pasteboard.RBLayerPboardType" },
        { QString::fromUtf8("Type/é;x=1"), "application/x-varimel-pasteboard.Type%2F%C3%A9%3Bx%3D1" },
    };
    for (const TypeCase& c : cases) {
        EXPECT_EQ(platform::mimeTypeForPasteboardType(c.type), c.mimeType) << c.type.toStdString();
        EXPECT_EQ(platform::pasteboardTypeForMimeType(c.mimeType), c.type) << c.mimeType.toStdString();
    }
}

TEST(PasteboardTypes, ForeignAndMisspelledMimeTypesNameNoType)
{
    // A private name counts only in the exact form the encoder would write. A raw space should
    // have been escaped, and %41 is an escaped "A", which needs no escape. Accepting these would
    // give one type several MIME types.
    for (const char* mime : { "text/rtf", "image/gif", "application/x-varimel-pasteboard.a b",
             "application/x-varimel-pasteboard.%41",
             "application/x-varimel-pasteboard.NSFilenamesPboardType" })
        EXPECT_TRUE(platform::pasteboardTypeForMimeType(mime).isEmpty()) << mime;
}

TEST(Pasteboard, WritesOnlyDeclaredTypesAndADeclarationEmptiesIt)
{
    Pasteboard pasteboard;
    // Nothing has been declared yet, so the write is refused.
    EXPECT_FALSE(pasteboard.setData("x", platform::PNGPboardType));
    // The declaration returns the new change count, which starts at 0 on a fresh pasteboard.
    EXPECT_EQ(pasteboard.declareTypes({ platform::PNGPboardType, "QUOM Print Line 1" }), 1);
    EXPECT_TRUE(pasteboard.setData("png bytes", platform::PNGPboardType));
    EXPECT_FALSE(pasteboard.setData("tiff", platform::TIFFPboardType));
    // The text has letters outside ASCII, so it would come back altered if writing and reading
    // used different encodings.
    EXPECT_TRUE(pasteboard.setString(QString::fromUtf8("Grüße"), "QUOM Print Line 1"));
    EXPECT_THAT(pasteboard.types(), ElementsAre(platform::PNGPboardType, "QUOM Print Line 1"));
    EXPECT_EQ(pasteboard.dataForType(platform::PNGPboardType), "png bytes");
    EXPECT_EQ(pasteboard.stringForType("QUOM Print Line 1"), QString::fromUtf8("Grüße"));
    EXPECT_TRUE(pasteboard.dataForType(platform::TIFFPboardType).isEmpty());

    EXPECT_EQ(pasteboard.declareTypes({ platform::TIFFPboardType }), 2);
    EXPECT_EQ(pasteboard.changeCount(), 2);
    // The bytes written under the first declaration are gone, and PNG is no longer listed either.
    EXPECT_TRUE(pasteboard.dataForType(platform::PNGPboardType).isEmpty());
    EXPECT_THAT(pasteboard.types(), ElementsAre(platform::TIFFPboardType));
    // The candidates are tried in order. PNG is not on the pasteboard, so the second one is
    // returned.
    EXPECT_EQ(pasteboard.availableTypeFromArray({ platform::PNGPboardType, platform::TIFFPboardType }),
        platform::TIFFPboardType);
    EXPECT_TRUE(pasteboard.availableTypeFromArray({ platform::PNGPboardType }).isEmpty());
}

TEST(Pasteboard, PropertyListsTravelByTypeAndBadDataReadsAsNothing)
{
    Pasteboard pasteboard;
    pasteboard.declareTypes({ "QUOM Print Line 1", "Broken" });
    const QVariantMap plist { { "GraphicsList",
        QVariantList { QVariantMap { { "Class", "RBImageGraphic" } } } } };
    ASSERT_TRUE(pasteboard.setPropertyList(plist, "QUOM Print Line 1"));
    EXPECT_EQ(pasteboard.propertyListForType("QUOM Print Line 1"), plist);
    // The XML breaks off in the middle of a key. The bytes are stored as they are, and only
    // reading them as a property list fails, with an invalid variant.
    pasteboard.setData("<plist><dict><key>", "Broken");
    EXPECT_FALSE(pasteboard.propertyListForType("Broken").isValid());
    EXPECT_FALSE(pasteboard.propertyListForType("Absent").isValid());
}

TEST(Pasteboard, FileNamesAreAUriListOfLocalFiles)
{
    Pasteboard pasteboard;
    pasteboard.declareTypes({ platform::FilenamesPboardType });
    // The space, the "#" and the "é" all need escaping in a URL. An unescaped "#" would cut the
    // path off at "a", since it starts a fragment.
    const QVariantList paths { "/tmp/Kit One.vellumark/Images/a#1.png", QString::fromUtf8("/tmp/é/b.jpg") };
    ASSERT_TRUE(pasteboard.setPropertyList(paths, platform::FilenamesPboardType));
    const std::unique_ptr<QMimeData> data = pasteboard.copyMimeData();
    EXPECT_THAT(data->formats(), ElementsAre("text/uri-list"));
    EXPECT_EQ(data->urls(),
        (QList<QUrl> { QUrl::fromLocalFile(paths[0].toString()), QUrl::fromLocalFile(paths[1].toString()) }));
    EXPECT_EQ(pasteboard.propertyListForType(platform::FilenamesPboardType), paths);

    QMimeData dropped;
    // A web address and a local file are dropped together. The type is file names, so only the
    // local path comes through, and the RTF data adds no type because it maps to none.
    dropped.setUrls({ QUrl("https://example.org/x.png"), QUrl::fromLocalFile("/tmp/c.pdf") });
    dropped.setData("text/rtf", "{\\rtf1 x}");
    const Pasteboard drop(dropped);
    EXPECT_THAT(drop.types(), ElementsAre(platform::FilenamesPboardType));
    EXPECT_EQ(drop.propertyListForType(platform::FilenamesPboardType), QVariantList { "/tmp/c.pdf" });
}

TEST(Pasteboard, ColoursReadInQtsFormAndAsFourSixteenBitChannels)
{
    Pasteboard ours;
    ours.declareTypes({ platform::ColorPboardType });
    ASSERT_TRUE(ours.setColor(QColor(10, 20, 30), platform::ColorPboardType));
    EXPECT_EQ(ours.colorForType(platform::ColorPboardType), QColor(10, 20, 30));
    // Only the RGB values are compared, as a QColor that has been through MIME data need not be
    // equal in its internal form.
    EXPECT_EQ(Pasteboard(*ours.copyMimeData()).colorForType(platform::ColorPboardType).rgb(),
        QColor(10, 20, 30).rgb())
        << "a copy for a drag keeps the colour";

    QMimeData other;
    // Red, green, blue and alpha as 16-bit numbers in the machine's byte order. Full green,
    // 0xFFFF, becomes 255, and 0x8000 of 0xFFFF gives an alpha of about 0.5.
    const quint16 channels[4] = { 0, 0xFFFF, 0, 0x8000 };
    other.setData(
        "application/x-color", QByteArray(reinterpret_cast<const char*>(channels), sizeof channels));
    const QColor green = Pasteboard(other).colorForType(platform::ColorPboardType);
    EXPECT_EQ(green.rgb(), QColor(0, 255, 0).rgb());
    EXPECT_NEAR(green.alphaF(), 0.5, 0.01);

    QMimeData junk;
    // These 12 bytes are not the 8 that four channels take, so the colour reads as invalid.
    junk.setData("application/x-color", "not a colour");
    EXPECT_FALSE(Pasteboard(junk).colorForType(platform::ColorPboardType).isValid());
    EXPECT_FALSE(Pasteboard().colorForType(platform::ColorPboardType).isValid());
}

TEST(Pasteboard, TheGeneralPasteboardIsTheClipboardAndCountsOutsideChanges)
{
    Pasteboard& general = Pasteboard::generalPasteboard();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The general pasteboard is shared by the whole process, so its count may have been raised
    // before. The checks below compare with this value and not with a fixed number.
    const qint64 count = general.declareTypes({ platform::JPEGPboardType, platform::FilenamesPboardType });
    general.setData("jpeg bytes", platform::JPEGPboardType);
    general.setPropertyList(QVariantList { "/tmp/a.jpg" }, platform::FilenamesPboardType);
    EXPECT_EQ(general.changeCount(), count) << "our own writes after the declaration are one change";
    ASSERT_NE(clipboard->mimeData(), nullptr);
    EXPECT_EQ(clipboard->mimeData()->data("image/jpeg"), "jpeg bytes");
    EXPECT_EQ(clipboard->mimeData()->urls(), QList<QUrl> { QUrl::fromLocalFile("/tmp/a.jpg") });

    // The clipboard takes ownership of this object, so the test must not delete it.
    auto* outside = new QMimeData;
    outside->setText("from another program");
    outside->setData("image/png", "png");
    clipboard->setMimeData(outside);
    EXPECT_EQ(general.changeCount(), count + 1);
    EXPECT_THAT(general.types(), ElementsAre(platform::StringPboardType, platform::PNGPboardType));
    EXPECT_EQ(general.stringForType(platform::StringPboardType), "from another program");
    EXPECT_FALSE(general.setData("x", platform::JPEGPboardType))
        << "nothing is declared after an outside change";
    // The refused write must leave the other program's data in place.
    EXPECT_EQ(clipboard->mimeData()->data("image/png"), "png");

    // The outside change was counted once, so our next declaration is the second after the
    // starting count.
    EXPECT_EQ(general.declareTypes({ "QUOM Print Line 1" }), count + 2);
    EXPECT_THAT(general.types(), ElementsAre("QUOM Print Line 1"));
}

} // namespace

namespace {

// Provides each type by writing the type's own name as its data, and keeps the order in which it
// was asked.
struct CountingPasteboardOwner : platform::PasteboardOwner {
    void pasteboardProvideDataForType(platform::Pasteboard& pasteboard, const QString& type) override
    {
        asked.append(type);
        // Writes back into the pasteboard while that pasteboard is in the middle of a read, so
        // setData has to work from inside this callback.
        pasteboard.setData(type.toUtf8(), type);
    }
    QStringList asked;
};

} // namespace

TEST(Pasteboard, AnOwnerMakesEachTypeOnceWhenFirstAsked)
{
    platform::Pasteboard pasteboard;
    auto owner = std::make_shared<CountingPasteboardOwner>();
    pasteboard.declareTypes({ "A", "B", "C" }, owner);
    // Declaring alone asks for nothing.
    EXPECT_TRUE(owner->asked.isEmpty());
    EXPECT_EQ(pasteboard.dataForType("B"), "B");
    EXPECT_EQ(pasteboard.dataForType("B"), "B");
    // The second read was served from the bytes stored by the first.
    EXPECT_EQ(owner->asked, QStringList { "B" });
    // A copy for a drag holds everything.
    const std::unique_ptr<QMimeData> copy = pasteboard.copyMimeData();
    // B is already there, so the copy asks just for the missing types, in the order they were
    // declared.
    EXPECT_EQ(owner->asked, (QStringList { "B", "A", "C" }));
    // A new declaration forgets the owner.
    pasteboard.declareTypes({ "A" });
    // The type is declared again, but without an owner there is no one left to fill it.
    EXPECT_TRUE(pasteboard.dataForType("A").isEmpty());
    EXPECT_EQ(owner->asked.size(), 3);
}

TEST(Pasteboard, AGoneOwnerProvidesNothing)
{
    platform::Pasteboard pasteboard;
    {
        // The block holds the only strong reference. The pasteboard must not keep the owner alive,
        // and a later read has to find it gone and give empty data.
        auto owner = std::make_shared<CountingPasteboardOwner>();
        pasteboard.declareTypes({ "A" }, owner);
    }
    EXPECT_TRUE(pasteboard.dataForType("A").isEmpty());
}

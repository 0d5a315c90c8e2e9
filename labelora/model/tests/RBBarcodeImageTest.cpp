// The barcode graphic: every symbology drawn through the graphic reads back
// as its data, the data setter step by step, undo of a data change, copies,
// field names, the archive keys and vector output.
#include "labelora/model/RBBarcodeImage.h"

#include "labelora/model/RBGraphicFactory.h"
#include "labelora/model/tests/RBGraphicTestSupport.h"

#include "frameworks/QKBarcode/testing/BarcodeReading.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPdfWriter>

using barcode_testing::readBarcode;
using platform::GraphicsContext;

namespace {

constexpr double Scale = 3;

// The graphic at natural size, drawn three times enlarged with a white margin.
// Sizing it is no step of the document's undo.
QImage drawn(
    RBBarcodeImage& g, GraphicsContext::Destination destination = GraphicsContext::Destination::Output)
{
    RBGraphicOwner* const document = g.document();
    g.setDocument(nullptr);
    const QSizeF size = g.barcodeImageSize();
    g.setBounds(QRectF(QPointF(10, 10), size));
    g.setDocument(document);
    return graphic_test::render(
        QSize(qCeil(size.width()) + 20, qCeil(size.height()) + 20), [&] { g.drawInView(nullptr, false); },
        Qt::white, Scale, destination);
}

std::optional<QString> readBack(RBBarcodeImage& g)
{
    return readBarcode(drawn(g), g.barcodeType());
}

TEST(RBBarcodeImageTest, EverySymbologyDrawnThroughTheGraphicReadsAsItsSampleData)
{
    struct {
        int type;
        const char* data; // null: the sample data
        const char* read; // with check digits, padding or guards
    } const cases[] = {
        { 0, nullptr, "666205110038" },
        { 1, nullptr, "ABC123" },
        { 2, nullptr, "ABC123" },
        { 3, nullptr, "012345" },
        { 4, nullptr, "12345" },
        { 5, nullptr, "123456789012" },
        { 6, nullptr, "01234565" },
        { 7, nullptr, "1234567890128" },
        { 8, nullptr, "12345670" },
        { 9, nullptr, "12345" },
        { 9, "12345-6789", "123456789" },
        { 10, nullptr, "12345" },
        { 11, nullptr, "12345" },
        { 12, nullptr, "A12345A" },
        { 13, nullptr, "ABC123" },
        { 14, nullptr, "12345678901" },
        { 15, nullptr, "1234567" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << (c.data ? c.data : "sample"));
        RBBarcodeImage g(c.type);
        if (c.data)
            g.setBarcodeDataString(QString::fromLatin1(c.data));
        ASSERT_TRUE(g.isValidBarcode());
        const std::optional<QString> read = readBack(g);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->toStdString(), c.read);
    }
}

TEST(RBBarcodeImageTest, NewBarcodesStartWithTheirSampleData)
{
    RBBarcodeImage g(RBBarcodeImage::EAN13);
    EXPECT_EQ(g.specialImageType(), RBImage::BarcodeImage);
    EXPECT_EQ(g.barcodeDataSource(), RBBarcodeImage::TypedDataSource);
    EXPECT_EQ(g.barcodeDataString(), "123456789012");
    EXPECT_EQ(g.dummyDataString(), "123456789012");
    EXPECT_FALSE(g.drawsStroke());
    EXPECT_TRUE(g.constrainProportions());
    EXPECT_EQ(RBBarcodeImage::dummyDataString(16), std::nullopt);
    EXPECT_EQ(RBBarcodeImage::dummyDataString(-1), std::nullopt);
    // The natural size is the picture's.
    g.makeNaturalSize();
    EXPECT_EQ(g.bounds().size(), g.barcodeImageSize());
    EXPECT_GT(g.barcodeImageSize().width(), 90);
    // The factory makes one to load, without data.
    const auto made
        = std::dynamic_pointer_cast<RBBarcodeImage>(RBGraphicFactory::makeGraphic("RBBarcodeImage"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->barcodeDataString(), std::nullopt);
    EXPECT_EQ(made->barcodeImageSize(), QSizeF());
    EXPECT_FALSE(made->isValidBarcode());
}

TEST(RBBarcodeImageTest, PostnetKeepsTheDigitsAlone)
{
    RBBarcodeImage g(RBBarcodeImage::POSTNET);
    EXPECT_EQ(g.setBarcodeDataString(QStringLiteral("12345-6789")), "123456789");
    EXPECT_EQ(g.barcodeDataString(), "123456789");
    // Nothing but non-digits is the empty string, which encodes to no picture:
    // after valid data that clears the barcode, as first data it is kept.
    EXPECT_EQ(g.setBarcodeDataString(QStringLiteral("ZIP-")), std::nullopt);
    RBBarcodeImage fresh;
    fresh.setBarcodeType(RBBarcodeImage::POSTNET);
    EXPECT_EQ(fresh.setBarcodeDataString(QStringLiteral("ZIP-")), "");
    EXPECT_EQ(fresh.barcodeDataString(), "");
    // Other symbologies keep what they are given.
    RBBarcodeImage code128(RBBarcodeImage::Code128);
    EXPECT_EQ(code128.setBarcodeDataString(QStringLiteral("12345-6789")), "12345-6789");
}

TEST(RBBarcodeImageTest, InvalidDataAfterValidDataClearDataBarcodeAndPicture)
{
    RBBarcodeImage g(RBBarcodeImage::UPCA);
    ASSERT_FALSE(g.imageOfType(0).isNull());
    EXPECT_EQ(g.setBarcodeDataString(QStringLiteral("letters")), std::nullopt);
    EXPECT_EQ(g.barcodeDataString(), std::nullopt);
    EXPECT_FALSE(g.isValidBarcode());
    EXPECT_TRUE(g.imageOfType(0).isNull());
    EXPECT_FALSE(g.picture());
    EXPECT_EQ(g.barcodeImageSize(), QSizeF());
    // Valid data again make a new barcode.
    EXPECT_EQ(g.setBarcodeDataString(QStringLiteral("03600029145")), "03600029145");
    EXPECT_EQ(readBack(g), "036000291452");
}

TEST(RBBarcodeImageTest, TheFirstInvalidDataKeepStringAndBarcodeWithoutPicture)
{
    RBBarcodeImage g;
    g.setBarcodeType(RBBarcodeImage::UPCA);
    EXPECT_EQ(g.setBarcodeDataString(QStringLiteral("letters")), "letters");
    EXPECT_EQ(g.barcodeDataString(), "letters");
    EXPECT_FALSE(g.isValidBarcode());
    EXPECT_TRUE(g.imageOfType(0).isNull());
    // A barcode object but no picture: its size is zero.
    EXPECT_EQ(g.barcodeImageSize(), QSizeF());
}

TEST(RBBarcodeImageTest, NoDataClearsTheStringButKeepsBarcodeAndPicture)
{
    RBBarcodeImage g(RBBarcodeImage::Code128);
    const qint64 picture = g.imageOfType(0).cacheKey();
    EXPECT_EQ(g.setBarcodeDataString(std::nullopt), std::nullopt);
    EXPECT_EQ(g.barcodeDataString(), std::nullopt);
    EXPECT_TRUE(g.isValidBarcode());
    EXPECT_EQ(g.imageOfType(0).cacheKey(), picture);
    EXPECT_EQ(readBack(g), "ABC123");
}

TEST(RBBarcodeImageTest, TheSameDataAgainRenewThePicture)
{
    graphic_test::CountingDocument doc;
    RBBarcodeImage g(RBBarcodeImage::Code128);
    g.setDocument(&doc.document);
    EXPECT_EQ(g.setBarcodeDataString(g.barcodeDataString()), "ABC123");
    EXPECT_GT(doc.redraws, 0);
    EXPECT_EQ(readBack(g), "ABC123");
}

TEST(RBBarcodeImageTest, ANewTypeShowsAtTheNextDataChange)
{
    RBBarcodeImage g(RBBarcodeImage::Code128);
    g.setBarcodeDataString(QStringLiteral("ABC12"));
    const QSizeF code128 = g.barcodeImageSize();
    // Interleaved 2 of 5 cannot encode letters: its barcode has no picture, the old one stays.
    g.setBarcodeType(RBBarcodeImage::Interleaved2of5);
    EXPECT_FALSE(g.isValidBarcode());
    EXPECT_EQ(g.barcodeImageSize(), code128);
    EXPECT_EQ(readBarcode(drawn(g), RBBarcodeImage::Code128), "ABC12");
    g.setBarcodeDataString(QStringLiteral("12345"));
    EXPECT_EQ(readBack(g), "012345");
}

TEST(RBBarcodeImageTest, UndoOfADataChangeRestoresTheDataWithThePicture)
{
    graphic_test::CountingDocument doc;
    const auto g = std::make_shared<RBBarcodeImage>(RBBarcodeImage::Code128);
    g->setDocument(&doc.document);
    platform::UndoManager& undo = *doc.document.undoManager();

    g->setBarcodeDataString(QStringLiteral("XYZ789"));
    undo.closeAutomaticGroup();
    EXPECT_GT(doc.redraws, 0);
    undo.undo();
    EXPECT_EQ(g->barcodeDataString(), "ABC123");
    EXPECT_EQ(readBack(*g), "ABC123");
    // What a save would store is what the picture shows.
    const auto reloaded = std::static_pointer_cast<RBBarcodeImage>(
        RBGraphic::graphicWithPropertyListRepresentation(g->propertyListRepresentation()));
    EXPECT_EQ(readBack(*reloaded), "ABC123");
    undo.redo();
    EXPECT_EQ(g->barcodeDataString(), "XYZ789");
    EXPECT_EQ(readBack(*g), "XYZ789");

    // Invalid data cleared everything; undo brings data, barcode and picture back.
    g->setBarcodeType(RBBarcodeImage::EAN8);
    g->setBarcodeDataString(QStringLiteral("1234567"));
    undo.closeAutomaticGroup();
    g->setBarcodeDataString(QStringLiteral("AB"));
    undo.closeAutomaticGroup();
    ASSERT_FALSE(g->isValidBarcode());
    undo.undo();
    EXPECT_EQ(g->barcodeDataString(), "1234567");
    EXPECT_TRUE(g->isValidBarcode());
    EXPECT_EQ(readBack(*g), "12345670");
    // The type the picture was made with comes back with it.
    undo.undo();
    EXPECT_EQ(g->barcodeType(), RBBarcodeImage::Code128);
    EXPECT_EQ(g->barcodeDataString(), "XYZ789");
    EXPECT_EQ(readBack(*g), "XYZ789");
}

TEST(RBBarcodeImageTest, ACopyHasItsOwnBarcode)
{
    RBBarcodeImage g(RBBarcodeImage::Codabar);
    g.setBarcodeDataSource(RBBarcodeImage::ImportFieldDataSource);
    g.setImportFieldIndex(7);
    g.setAddressBookFieldIndex(3);
    g.setBarcodeDataString(QStringLiteral("31117013206375"));
    const auto copy = std::dynamic_pointer_cast<RBBarcodeImage>(g.copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->barcodeType(), RBBarcodeImage::Codabar);
    EXPECT_EQ(copy->barcodeDataSource(), RBBarcodeImage::ImportFieldDataSource);
    EXPECT_EQ(copy->barcodeDataString(), "31117013206375");
    EXPECT_EQ(copy->importFieldIndex(), 7);
    EXPECT_EQ(copy->addressBookFieldIndex(), 3);
    EXPECT_EQ(copy->specialImageType(), RBImage::BarcodeImage);
    // The pictures are taken over, not drawn again.
    EXPECT_EQ(copy->imageOfType(0).cacheKey(), g.imageOfType(0).cacheKey());
    g.setBarcodeDataString(QStringLiteral("999"));
    EXPECT_EQ(readBack(*copy), "A31117013206375A");
    copy->setBarcodeDataString(QStringLiteral("42"));
    EXPECT_EQ(readBack(*copy), "A42A");
    EXPECT_EQ(readBack(g), "A999A");
}

// A copy that is only drawn makes no raster of its data, yet draws the same
// barcode at the same size as a copy that does.
TEST(RBBarcodeImageTest, ADrawnOnlyCopyDrawsItsDataWithoutARaster)
{
    RBBarcodeImage g(RBBarcodeImage::Code39);
    const auto kept = std::dynamic_pointer_cast<RBBarcodeImage>(g.copy());
    const auto drawnOnly = std::dynamic_pointer_cast<RBBarcodeImage>(g.copy());
    ASSERT_TRUE(kept && drawnOnly);
    drawnOnly->setDrawnOnly(true);
    for (const auto& copy : { kept, drawnOnly })
        copy->setBarcodeDataString(QStringLiteral("LABEL42"));
    EXPECT_LE(drawnOnly->imageOfType(0).width(), 1);
    EXPECT_GT(kept->imageOfType(0).width(), 1);
    EXPECT_EQ(drawnOnly->barcodeImageSize(), kept->barcodeImageSize());
    const QImage expected = drawn(*kept);
    EXPECT_EQ(drawn(*drawnOnly), expected);
    EXPECT_EQ(readBack(*drawnOnly), "LABEL42");
}

TEST(RBBarcodeImageTest, FieldNamesComeFromTheFieldTable)
{
    RBBarcodeImage g(RBBarcodeImage::POSTNET);
    // Without the table each key answers itself.
    const std::pair<qint64, const char*> imports[]
        = { { 0, "Import.1" }, { 5, "Import.6" }, { 19, "Import.20" }, { 20, "" }, { -1, "" } };
    for (const auto& [index, name] : imports) {
        g.setImportFieldIndex(index);
        EXPECT_EQ(g.importFieldStr(), name) << index;
    }
    const std::pair<qint64, const char*> fields[] = { { 0, "Code" }, { 1, "Code.1" }, { 2, "Code.2" },
        { 3, "Code.home" }, { 4, "Code.work" }, { 5, "" } };
    for (const auto& [index, name] : fields) {
        g.setAddressBookFieldIndex(index);
        EXPECT_EQ(g.addressBookFieldStr(), name) << index;
    }
    // The application's table names them.
    const platform::Bundle saved = platform::Bundle::mainBundle();
    platform::Bundle::setMainBundle(platform::Bundle::withPath(graphic_test::resourceFolder()));
    g.setAddressBookFieldIndex(3);
    g.setImportFieldIndex(1);
    EXPECT_EQ(g.addressBookFieldStr(), "Home ZIP Code");
    EXPECT_EQ(g.importFieldStr(), "Import Field 2");
    platform::Bundle::setMainBundle(saved);
}

TEST(RBBarcodeImageTest, ArchiveKeepsNumbersAndReadsTheTypeFirst)
{
    RBBarcodeImage g(RBBarcodeImage::POSTNET);
    g.setBarcodeDataSource(RBBarcodeImage::AddressBookFieldDataSource);
    g.setAddressBookFieldIndex(4);
    g.setImportFieldIndex(12);
    const QVariantMap d = g.propertyListRepresentation();
    EXPECT_EQ(d.value("Class"), "RBBarcodeImage");
    EXPECT_EQ(d.value("ImageType"), "5");
    EXPECT_EQ(d.value("BarcodeType").typeId(), QMetaType::LongLong);
    EXPECT_EQ(d.value("BarcodeType").toLongLong(), 9);
    EXPECT_EQ(d.value("BarcodeDataSource").toLongLong(), 2);
    EXPECT_EQ(d.value("BarcodeDataString"), "12345");
    EXPECT_EQ(d.value("BarcodeABFieldIndex").toLongLong(), 4);
    EXPECT_EQ(d.value("BarcodeImportFieldIndex").toLongLong(), 12);

    // Decimal text loads like numbers; the data are encoded for the type read before them.
    QVariantMap text = d;
    for (const char* key :
        { "BarcodeType", "BarcodeDataSource", "BarcodeABFieldIndex", "BarcodeImportFieldIndex" })
        text.insert(key, text.value(key).toString());
    text.insert("BarcodeDataString", "98765-4321");
    for (const QVariantMap& form : { d, text }) {
        const auto loaded = std::dynamic_pointer_cast<RBBarcodeImage>(
            RBGraphic::graphicWithPropertyListRepresentation(form));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->barcodeType(), RBBarcodeImage::POSTNET);
        EXPECT_EQ(loaded->barcodeDataSource(), RBBarcodeImage::AddressBookFieldDataSource);
        EXPECT_EQ(loaded->addressBookFieldIndex(), 4);
        EXPECT_EQ(loaded->importFieldIndex(), 12);
        EXPECT_EQ(readBack(*loaded), loaded->barcodeDataString());
    }

    // Without data: no barcode; data the type cannot encode are kept without a picture.
    QVariantMap bare = d;
    bare.remove("BarcodeDataString");
    bare.remove("FillImage");
    const auto empty
        = std::static_pointer_cast<RBBarcodeImage>(RBGraphic::graphicWithPropertyListRepresentation(bare));
    EXPECT_EQ(empty->barcodeDataString(), std::nullopt);
    EXPECT_FALSE(empty->isValidBarcode());
    bare.insert("BarcodeType", 5);
    bare.insert("BarcodeDataString", "letters");
    const auto invalid
        = std::static_pointer_cast<RBBarcodeImage>(RBGraphic::graphicWithPropertyListRepresentation(bare));
    EXPECT_EQ(invalid->barcodeDataString(), "letters");
    EXPECT_FALSE(invalid->isValidBarcode());
    EXPECT_TRUE(invalid->imageOfType(0).isNull());
}

// PDF output of the graphic, in a page just large enough.
QByteArray pdfOf(RBGraphic& g)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(300, 200), QPageSize::Point));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        GraphicsContext context(painter, GraphicsContext::Destination::Output);
        g.drawInView(nullptr, false);
    }
    return data;
}

TEST(RBBarcodeImageTest, BarcodesStayVectorInOutputAndAreSharpOnTheScreen)
{
    RBBarcodeImage g(RBBarcodeImage::EAN13);
    g.setBounds(QRectF(QPointF(10, 10), g.barcodeImageSize()));
    EXPECT_FALSE(pdfOf(g).contains("/Subtype /Image"));
    // A picture graphic with the same picture as a bitmap prints an image.
    RBImage bitmap;
    bitmap.setImage(g.imageOfType(0), 0);
    bitmap.setBounds(g.bounds());
    EXPECT_TRUE(pdfOf(bitmap).contains("/Subtype /Image"));
    // On the screen the bars are drawn at the device's pixels, so an enlarged barcode still reads.
    EXPECT_EQ(readBarcode(drawn(g, GraphicsContext::Destination::Screen), g.barcodeType()), "1234567890128");
}

} // namespace

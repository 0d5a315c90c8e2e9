// Graphics data: pure ASCII text that round-trips graphics in both list forms,
// picture paths named where the files lie and followed only to picture files,
// data that does not parse, and the TIFF picture of copied graphics.
#include "labelora/model/RBGraphicsPasteboardData.h"

#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBPlainShapes.h"
#include "labelora/model/tests/RBDocumentTestSupport.h"

#include "platform/foundation/Color.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QFile>

using document_test::DocumentFolderTest;
using platform::Color;

namespace {

// Graphics built in memory are turned into pasteboard data and read back, or the written text is
// parsed as a property list when the stored keys themselves matter. The path tests add real files
// in a fixture folder and compare what is written or accepted with where those files lie. Log
// output is captured by an object that swaps the global log handler, so its place in a test
// decides which lines count. The shapes are solid and have no stroke, which keeps bounds and pixel
// checks free of outline effects.
RBGraphicRef rectangle(const QRectF& bounds, const platform::ColorRef& fill)
{
    auto r = std::make_shared<RBRectangle>();
    r->setBounds(bounds);
    r->setFillType(RBGraphic::SolidFill);
    r->setFillColor(fill);
    r->setDrawsStroke(false);
    return r;
}

// Collects the log lines written while it lives.
class LogLines {
public:
    // Installing the handler returns the one it replaces, which is kept for the destructor. The
    // lambda captures this, so the object must stay where it was built, and lines are not passed
    // on to the earlier handler.
    LogLines()
        : _saved(platform::setLogHandler([this](platform::LogLevel, const QString& text) { lines << text; }))
    {
    }
    // Nested collectors must end in reverse order of creation, as scopes ensure, or an outdated
    // handler would be put back.
    ~LogLines() { platform::setLogHandler(_saved); }
    // Declared before _saved because members are built in this order: the list has to exist before
    // the initialiser of _saved installs a handler that appends to it.
    QStringList lines;

private:
    platform::LogHandler _saved;
};

TEST(RBGraphicsPasteboardDataTest, TypesAreTheSystemsOwn)
{
    EXPECT_EQ(RBGraphicsPboardType, "QUOM Print Line");
    EXPECT_EQ(RBOldGraphicsPboardType, "QUOM Print Line 1");
}

TEST(RBGraphicsPasteboardDataTest, DataArePureASCIIAndKeepNonASCIIText)
{
    auto barcode = std::make_shared<RBBarcodeImage>(RBBarcodeImage::Code128);
    // The literal is split after \x9F because the following e is a hex digit and would otherwise
    // become part of the escape. The euro sign lies outside Latin-1, so an encoding limited to
    // that range would fail here.
    const QString data = QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                           "e \xE2\x82\xAC 1");
    barcode->setBarcodeDataString(data);
    const QByteArray text = RBGraphicsPasteboardData::dataForGraphics(RBLayer { barcode });
    ASSERT_FALSE(text.isEmpty());
    // Where char is signed, a byte such as 0xC3 is negative and would pass a plain comparison with
    // 0x80, hence the cast.
    for (const char c : text)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << text.toStdString();
    // Old-style text holding the one key.
    const QVariant plist = platform::propertyListFromOpenStepData(text);
    ASSERT_EQ(plist.toMap().keys(), QStringList { "GraphicsList" });
    const RBGraphicsList back = RBGraphicsPasteboardData::graphicsForData(text);
    ASSERT_TRUE(back.isFlat);
    ASSERT_EQ(back.graphics.size(), 1);
    const auto read = std::dynamic_pointer_cast<RBBarcodeImage>(back.graphics[0]);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->barcodeDataString(), data);
}

TEST(RBGraphicsPasteboardDataTest, PagesOfLayersStayPages)
{
    // Page one has layers of one and two rectangles, page two has two empty layers. The uneven
    // counts would reveal merged or reordered layers.
    const RBGraphicsStore pages { { { rectangle({ 0, 0, 10, 10 }, Color::redColor()) },
                                      { rectangle({ 5, 5, 10, 10 }, Color::blueColor()),
                                          rectangle({ 6, 6, 10, 10 }, Color::blueColor()) } },
        { {}, {} } };
    const RBGraphicsList back
        = RBGraphicsPasteboardData::graphicsForData(RBGraphicsPasteboardData::dataForGraphics(pages));
    EXPECT_FALSE(back.isFlat);
    ASSERT_EQ(back.pages.size(), 2);
    ASSERT_EQ(back.pages[0].size(), 2);
    EXPECT_EQ(back.pages[0][0].size(), 1);
    ASSERT_EQ(back.pages[0][1].size(), 2);
    EXPECT_EQ(back.pages[0][1][1]->bounds(), QRectF(6, 6, 10, 10));
    // Empty layers count too: dropping them on writing or reading would change the page's
    // structure.
    EXPECT_EQ(back.pages[1].size(), 2);
}

TEST(RBGraphicsPasteboardDataTest, DataThatDoNotParseGiveNoGraphicsAndALogLine)
{
    // The logged flag separates data that cannot be parsed, or name a class that cannot be made,
    // from well-formed text that merely holds no graphics. The noise case passes its length
    // explicitly: 8 characters of the header plus 3 bytes make 11.
    struct {
        const char* name;
        QByteArray data;
        bool logged;
    } const cases[] = {
        { "empty", QByteArray(), true },
        { "broken text", QByteArray("{ GraphicsList = ( { Class = RBRectangle; "), true },
        { "not a dictionary", QByteArray("( a, b )"), true },
        { "binary noise", QByteArray("bplist00\xff\x01\x02", 11), true },
        { "no graphics list", QByteArray("{ Other = ( ); }"), false },
        { "a list of strings", QByteArray("{ GraphicsList = ( a, b ); }"), false },
        { "unknown classes", QByteArray("{ GraphicsList = ( { Class = NoSuchGraphic; } ); }"), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so lines from one case cannot satisfy the next.
        LogLines log;
        const RBGraphicsList back = RBGraphicsPasteboardData::graphicsForData(c.data);
        EXPECT_TRUE(back.graphics.isEmpty());
        EXPECT_TRUE(back.pages.isEmpty());
        EXPECT_EQ(!log.lines.isEmpty(), c.logged);
    }
}

class RBGraphicsPasteboardPathsTest : public DocumentFolderTest {
protected:
    QString writeFile(const QString& name, const QByteArray& data)
    {
        // The file object closes when the helper returns, so the bytes are written out before a
        // caller uses the path.
        QFile file(path(name));
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path(name);
    }
    QString writePicture(const QString& name)
    {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::green);
        EXPECT_TRUE(picture.save(path(name), "PNG"));
        return path(name);
    }
    // Going through the property list puts any path into the graphic without a picture behind it.
    // This way of reading keeps even the path of a missing file, unlike graphicsForData, and the
    // tests below depend on that.
    static RBGraphicRef withFillPath(const QString& filePath)
    {
        QVariantMap d = rectangle({ 10, 10, 20, 20 }, Color::redColor())->propertyListRepresentation();
        d.insert("FillImageFilePath", filePath);
        return RBGraphic::graphicWithPropertyListRepresentation(d);
    }
};

TEST_F(RBGraphicsPasteboardPathsTest, PicturePathsAreFollowedOnlyToPictureFiles)
{
    const QString picture = writePicture("photo.png");
    QDir().mkdir(path("folder"));
    QFile::link(picture, path("link.png"));
    // The text and empty files are named .png, so a check of the extension alone would fail. The
    // relative name matches a real picture in the test folder but is still refused. /dev/zero
    // never reaches an end, so it has to be refused without reading it through.
    struct {
        const char* name;
        QString value;
        bool kept;
    } const cases[] = {
        { "a picture file", picture, true },
        { "a link to a picture file", path("link.png"), true },
        { "a text file", writeFile("notes.png", "not a picture"), false },
        { "an empty file", writeFile("empty.png", {}), false },
        { "a folder", path("folder"), false },
        { "a device", QStringLiteral("/dev/zero"), false },
        { "a missing file", path("missing.png"), false },
        { "a relative path", QStringLiteral("photo.png"), false },
        { "the empty path", QString(""), false },
    };
    // All four keys receive the same value, so the test proves that each path is checked, not
    // which key feeds which image type.
    const QStringList keys { "FillImageFilePath", "ObjectMaskFilePath", "ImageMaskFilePath",
        "LazyImagePathKey" };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap image = RBImage().propertyListRepresentation();
        for (const QString& key : keys)
            image.insert(key, c.value);
        // Written directly instead of through dataForGraphics, so that the reader meets the paths
        // exactly as the table gives them.
        const QByteArray data
            = platform::dataFromPropertyList(QVariantMap { { "GraphicsList", QVariantList { image } } },
                platform::PropertyListFormat::OpenStep);
        LogLines log;
        const RBGraphicsList back = RBGraphicsPasteboardData::graphicsForData(data);
        // A refused path costs only the path; the graphic itself is still read.
        ASSERT_EQ(back.graphics.size(), 1);
        const auto read = std::dynamic_pointer_cast<RBImage>(back.graphics[0]);
        ASSERT_TRUE(read);
        const QString expected = c.kept ? c.value : QString();
        EXPECT_EQ(read->imageFilePathOfType(0), expected);
        EXPECT_EQ(read->imageFilePathOfType(1), expected);
        EXPECT_EQ(read->imageFilePathOfType(2), expected);
        EXPECT_EQ(read->lazyImagePath(), expected);
        if (c.kept) {
            EXPECT_TRUE(log.lines.isEmpty());
        } else {
            // Four refused paths give four lines, and each key has to be named in them.
            ASSERT_EQ(log.lines.size(), keys.size());
            for (qsizetype i = 0; i < keys.size(); ++i)
                EXPECT_TRUE(log.lines.join('\n').contains(keys[i])) << keys[i].toStdString();
        }
    }
}

TEST_F(RBGraphicsPasteboardPathsTest, PicturePathsNameTheFilesWhereTheyLie)
{
    const QString outside = writePicture("photo.png");
    RBDocument document;
    const RBGraphicRef graphic = withFillPath(outside);
    document.insertGraphic(graphic, 0, 0, 0);
    const RBGraphicRef elsewhere = withFillPath(QStringLiteral("/no/such/place/other.png"));
    document.insertGraphic(elsewhere, 0, 0, 0);
    platform::Error error;
    ASSERT_TRUE(document.saveDocumentAs(path("design.quomlb"), {}, &error))
        << error.localizedDescription().toStdString();
    // With the original gone, the stored path can only lead to a file if it points at the copy
    // made by saving.
    QFile::remove(outside);

    // The text is parsed as a plain property list because graphicsForData would drop the path of
    // the missing file, which is checked here.
    const QVariantList list = platform::propertyListFromOpenStepData(
        RBGraphicsPasteboardData::dataForGraphics(RBLayer { graphic, elsewhere }))
                                  .toMap()
                                  .value("GraphicsList")
                                  .toList();
    ASSERT_EQ(list.size(), 2);
    // The picture now lies in the package; a file the package lacks keeps its path.
    const QString stored = list[0].toMap().value("FillImageFilePath").toString();
    EXPECT_EQ(QFileInfo(stored).path(), path("design.quomlb"));
    EXPECT_TRUE(QFileInfo(stored).isFile()) << stored.toStdString();
    EXPECT_EQ(list[1].toMap().value("FillImageFilePath"), "/no/such/place/other.png");
    // Graphics without a document keep their paths.
    const QVariantList alone = platform::propertyListFromOpenStepData(
        RBGraphicsPasteboardData::dataForGraphics(RBLayer { withFillPath(outside) }))
                                   .toMap()
                                   .value("GraphicsList")
                                   .toList();
    EXPECT_EQ(alone.value(0).toMap().value("FillImageFilePath"), outside);
}

TEST_F(RBGraphicsPasteboardPathsTest, AnUntitledDesignsPicturesLieInItsAutoRecoverCopy)
{
    const QString outside = writePicture("photo.png");
    // Keeps lines logged during the test away from the previous handler; their content is not
    // checked.
    LogLines log;
    platform::UserDefaults::standardUserDefaults().setInteger(5, "AutoRecover Save Interval");
    RBDocument document;
    document.createTemporaryFilePath();
    document.createTempFileTimer();
    const RBGraphicRef graphic = withFillPath(outside);
    document.insertGraphic(graphic, 0, 0, 0);
    const RBGraphicRef missing = withFillPath(path("gone.png"));
    document.insertGraphic(missing, 0, 0, 0);
    // Saves at once, so the test need not wait for the timer.
    document.forceSaveTemporaryFile();
    // The setting is shared by the whole process, so it is removed before the first fatal
    // assertion, which could otherwise leave the test early and keep it set for later ones.
    platform::UserDefaults::standardUserDefaults().removeObjectForKey("AutoRecover Save Interval");
    document.killTempFileTimer();
    ASSERT_TRUE(document.temporaryFileExists());

    const QVariantList list = platform::propertyListFromOpenStepData(
        RBGraphicsPasteboardData::dataForGraphics(RBLayer { graphic, missing }))
                                  .toMap()
                                  .value("GraphicsList")
                                  .toList();
    ASSERT_EQ(list.size(), 2);
    const QString stored = list[0].toMap().value("FillImageFilePath").toString();
    // The picture lies directly inside the temporary path, so the recovery copy is a folder like a
    // saved design.
    EXPECT_EQ(QFileInfo(stored).path(), document.temporaryFilePath());
    EXPECT_TRUE(QFileInfo(stored).isFile()) << stored.toStdString();
    // A picture the copy does not hold keeps the path it has.
    EXPECT_EQ(list[1].toMap().value("FillImageFilePath"), path("gone.png"));
    document.deleteTemporaryFile();
}

TEST(RBGraphicsPasteboardDataTest, TheTIFFDrawsTheFirstGraphicOnTopInsideItsArea)
{
    EXPECT_TRUE(RBGraphicsPasteboardData::TIFFRepresentationForGraphics({}).isEmpty());

    // Front covers x 120-160, y 220-260 and back x 100-140, y 200-240. Point (130, 230) is in both
    // and must show the front's red, (110, 210) is in the back only, and (150, 205) is in neither
    // though within their common bounds.
    const RBGraphicRef front = rectangle({ 120, 220, 40, 40 }, Color::redColor());
    const RBGraphicRef back = rectangle({ 100, 200, 40, 40 }, Color::blueColor());
    const QByteArray tiff = RBGraphicsPasteboardData::TIFFRepresentationForGraphics({ front, back });
    // A TIFF file starts with II for little-endian or MM for big-endian data; either order will
    // do.
    ASSERT_TRUE(tiff.startsWith("II*") || tiff.startsWith("MM"));
    const QImage image = QImage::fromData(tiff, "TIFF");
    ASSERT_FALSE(image.isNull());
    const QRectF area = RBDocument::drawingBoundsForGraphics({ front, back });
    EXPECT_EQ(image.size(), QSize(qCeil(area.width()), qCeil(area.height())));
    // Moves a document point into the image by subtracting the area's origin, so the checks can
    // use the coordinates of the rectangles.
    const auto at
        = [&](double x, double y) { return image.pixelColor(int(x - area.x()), int(y - area.y())); };
    EXPECT_EQ(at(130, 230), QColor(Qt::red));
    EXPECT_EQ(at(110, 210), QColor(Qt::blue));
    // Outside every graphic the ground is clear.
    EXPECT_EQ(at(150, 205).alpha(), 0);
}

} // namespace

// Picture files of a design: EPS and Photoshop fill pictures converted inside
// an opened package in the background, conversions that fail or hang, PDF
// pictures printed as vectors, files that are no pictures, and downsampling
// to the current image resolution.
#include "RBDocumentTestSupport.h"

#include "labelora/model/RBPlainShapes.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageConverters.h"

#include "testing/PDFPages.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

using namespace document_test;

namespace {

// Solid blue over a bounding box of 20 by 10 points, so a good conversion is blue at whichever
// pixel a test samples.
const QByteArray EPS = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 20 10\n"
                       "0 0 1 setrgbcolor 0 0 20 10 rectfill showpage\n";

// A file that cannot be opened reads as empty data, so a startsWith() check on a missing file
// fails instead of crashing.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and took every byte; a short write counts as a failure. The QFile
// closes the file as it goes out of scope, so the data can be read back after the call.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A page of 30 by 20 points covered by one vector rectangle. It holds no image, which lets the
// printing check below tell vectors from bitmaps.
QByteArray pdfData()
{
    return testing_support::pdfPage(
        { 30, 20 }, [](QPainter& painter) { painter.fillRect(QRectF(0, 0, 30, 20), Qt::blue); });
}

// A rectangle filled with the picture file.
QVariantMap fillGraphic(const QString& file, double x)
{
    // The rectangle supplies a complete property list, and only the picture path is added to it.
    // Tests pass a bare name for a file inside a package and a full path for one outside. The
    // bounds are 20 by 10 points at y 10, so x alone sets the graphics apart.
    RBRectangle rectangle;
    rectangle.setBounds(QRectF(x, 10, 20, 10));
    QVariantMap d = rectangle.propertyListRepresentation();
    d.insert("FillImageFilePath", file);
    return d;
}

// Builds packages on disk by hand, opens them, and lets a test replace the converter programs by
// shell scripts. Opening only queues the conversions, so a test can still change the programs
// between open() and the first runPendingCalls().
class RBDocumentPicturesTest : public DocumentFolderTest {
protected:
    void TearDown() override
    {
        // The programs are set for the whole process and not for one document, so a test's scripts
        // would otherwise stay in force for the next test.
        platform::setConverterProgramsForTesting({}, {});
        DocumentFolderTest::TearDown();
    }

    // A package of three graphics filled with an EPS, a PDF and a Photoshop picture.
    QString packageWithPictures(const QString& name = QStringLiteral("pictures"))
    {
        const QString package = path(name + ".quomlb");
        // EXPECT and not ASSERT throughout this helper: a failing ASSERT returns without a value,
        // which does not compile in a function that returns a string.
        EXPECT_TRUE(QDir().mkpath(package));
        // The tests rely on this order: index 0 is the EPS picture, 1 the PDF and 2 the Photoshop
        // one.
        const QVariantList layer { fillGraphic("logo.eps", 10), fillGraphic("page.pdf", 40),
            fillGraphic("photo.psd", 70) };
        // A page is a list of layers, and a layer a list of graphics. The explicit QVariant makes
        // the layer one element of the page; bare braces around a list could be taken as a copy of
        // it, which would lose a level.
        const QVariantList page { QVariant(layer) };
        EXPECT_TRUE(writeFile(package + "/Contents.quomd",
            platform::dataFromPropertyList(
                QVariantMap { { "GraphicsList", QVariantList { QVariant(page) } } },
                platform::PropertyListFormat::OpenStep)));
        EXPECT_TRUE(writeFile(package + "/logo.eps", EPS));
        EXPECT_TRUE(writeFile(package + "/page.pdf", pdfData()));
        EXPECT_TRUE(writeFile(package + "/photo.psd", readFile(SUITE_TEST_DATA_DIR "/pictures/blue.psd")));
        return package;
    }

    // Gives null when the package cannot be read, so callers assert on the result before they use
    // it. Conversions are queued by then but have not started.
    std::unique_ptr<RBDocument> open(const QString& package)
    {
        auto document = std::make_unique<RBDocument>();
        if (!document->initWithContentsOfFile(package, {}, nullptr))
            return nullptr;
        return document;
    }

    // The first layer of the first page, as a reference into the document: it must not be used
    // once that document is reset or replaced.
    static const RBLayer& layer(RBDocument& document) { return (*document.graphicsOnPage(0))[0]; }

    // The conversion queued by opening runs in the background; the save after it on a later turn.
    static void finishConversions(RBDocument& document)
    {
        // Starts the queued conversion. Without this turn isConvertingPictures() could still be
        // false, and the wait below would end before anything had run.
        runPendingCalls();
        EXPECT_TRUE(platform::runUntil([&document] { return !document.isConvertingPictures(); }, 60));
        runPendingCalls();
    }

    // A converter script of the folder.
    QString converter(const QString& name, const QByteArray& script)
    {
        // Written into the test's folder and made executable for its owner, since the script is
        // started as a program by its path.
        const QString file = path(name);
        EXPECT_TRUE(writeFile(file, script));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return file;
    }
};

// The graphics drawn for output into a PDF, as a print job draws them.
QByteArray printed(const std::vector<RBGraphicRef>& graphics)
{
    // The page of 120 by 40 points has room for all three graphics of the package, the last of
    // which ends at x 90. The Output destination is what makes this drawing for print rather than
    // for the screen.
    return testing_support::pdfPage({ 120, 40 }, [&graphics](QPainter& painter) {
        platform::GraphicsContext context(painter, platform::GraphicsContext::Destination::Output);
        for (const RBGraphicRef& g : graphics)
            g->drawInView(nullptr, false);
    });
}

} // namespace

// Follows the package through conversion, the save that comes after it, reopening and printing.
// The originals are replaced in the package, so the graphics must point at the new files both in
// memory and in the saved contents.
TEST_F(RBDocumentPicturesTest, EPSAndPhotoshopPicturesBecomePDFAndPNGFilesOfThePackage)
{
    const QString package = packageWithPictures();
    std::unique_ptr<RBDocument> document = open(package);
    ASSERT_TRUE(document);
    finishConversions(*document);
    for (const RBGraphicRef& g : layer(*document)) {
        // Asserted before the pixel is read, because a null image has no pixel to compare. Image
        // type 0 is the fill picture, the one that fillGraphic() sets.
        ASSERT_FALSE(g->imageOfType(0).isNull()) << g->imageFilePathOfType(0).toStdString();
        EXPECT_EQ(g->imageOfType(0).pixelColor(2, 2), QColor(Qt::blue))
            << g->imageFilePathOfType(0).toStdString();
    }
    EXPECT_EQ(layer(*document)[0]->imageOfType(0).size(), QSize(20, 10))
        << "one pixel a point of the bounding box";
    EXPECT_FALSE(QFile::exists(package + "/logo.eps"));
    EXPECT_FALSE(QFile::exists(package + "/photo.psd"));
    EXPECT_TRUE(readFile(package + "/logo.pdf").startsWith("%PDF"));
    EXPECT_TRUE(readFile(package + "/photo.png").startsWith("\x89PNG"));
    EXPECT_EQ(layer(*document)[0]->imageFilePathOfType(0), package + "/logo.pdf");

    // Saved with the new names, and read back from them.
    document.reset();
    // The first document is gone by now, so the names and pictures checked from here on come from
    // disk alone.
    document = open(package);
    ASSERT_TRUE(document);
    EXPECT_EQ(QFileInfo(layer(*document)[0]->imageFilePathOfType(0)).fileName(), "logo.pdf");
    EXPECT_EQ(QFileInfo(layer(*document)[1]->imageFilePathOfType(0)).fileName(), "page.pdf");
    EXPECT_EQ(QFileInfo(layer(*document)[2]->imageFilePathOfType(0)).fileName(), "photo.png");
    for (const RBGraphicRef& g : layer(*document))
        EXPECT_EQ(g->imageOfType(0).pixelColor(2, 2), QColor(Qt::blue));

    // The PDF picture and the one converted from EPS print as vectors: no image in the
    // printed page, yet their blue where the graphics stand.
    const QByteArray pdf = printed({ layer(*document)[0], layer(*document)[1] });
    // The same search finds the bitmap of the Photoshop picture at the end of this test, which
    // shows that the text would be there if an image had been written.
    EXPECT_FALSE(pdf.contains("/Subtype /Image")) << "a picture was rasterised";
    const std::unique_ptr<Poppler::Document> read = Poppler::Document::loadFromData(pdf);
    ASSERT_TRUE(read && read->numPages() == 1);
    // At 144 dpi a point is two pixels. The graphics span x 10 to 30 and 40 to 60 at y 10 to 20,
    // so x 20 and 50 with y 15 are their centres: pixels (40, 30) and (100, 30).
    const QImage page = read->page(0)->renderToImage(144, 144);
    for (const double x : { 20.0, 50.0 })
        EXPECT_EQ(page.pixelColor(int(x * 2), 15 * 2), QColor(Qt::blue)) << x;
    // x 100 lies to the right of both graphics, so white here shows that the blue is not simply
    // filling the page.
    EXPECT_EQ(page.pixelColor(100 * 2, 15 * 2), QColor(Qt::white));
    // The Photoshop picture is a bitmap and prints as one.
    EXPECT_TRUE(printed({ layer(*document)[2] }).contains("/Subtype /Image"));
}

// A converter that never ends blocks nothing: the design opens at once with
// placeholders, and the pictures come when their conversions end.
TEST_F(RBDocumentPicturesTest, ADesignOpensAtOnceWhileItsPicturesConvert)
{
    const QString package = packageWithPictures();
    // Sleeps first and then hands its arguments to Ghostscript, so this conversion succeeds, but
    // not before two seconds have passed.
    const QString slow = converter("slow", "#!/bin/sh\nsleep 2\nexec gs \"$@\"\n");
    const QString hanging = converter("hanging", "#!/bin/sh\nexec sleep 60\n");
    // The first program converts EPS and the second Photoshop files. Four seconds is long enough
    // for the slow script to sleep two and convert, and short enough to end the hanging one long
    // before its 60 seconds are up.
    platform::setConverterProgramsForTesting(slow, hanging, { .seconds = 4 });
    QElapsedTimer opening;
    opening.start();
    std::unique_ptr<RBDocument> document = open(package);
    ASSERT_TRUE(document);
    runPendingCalls();
    // The bound lies below the two seconds that even the quicker script sleeps, so an opening that
    // waited for either of them would exceed it.
    EXPECT_LT(opening.elapsed(), 1500) << "opening waited for a converter";
    EXPECT_TRUE(document->isConvertingPictures());
    const RBLayer& graphics = layer(*document);
    // The EPS and Photoshop graphics. Each has an image already, but not yet the blue one.
    for (const qsizetype waiting : { 0, 2 }) {
        ASSERT_FALSE(graphics[waiting]->imageOfType(0).isNull()) << "a placeholder shows";
        EXPECT_NE(graphics[waiting]->imageOfType(0).pixelColor(2, 2), QColor(Qt::blue));
    }
    EXPECT_EQ(graphics[1]->imageOfType(0).pixelColor(2, 2), QColor(Qt::blue)) << "a PDF needs no converter";
    finishConversions(*document);
    // The EPS picture comes; the Photoshop one, whose converter hung, keeps its placeholder and file.
    EXPECT_EQ(graphics[0]->imageOfType(0).pixelColor(2, 2), QColor(Qt::blue));
    EXPECT_EQ(QFileInfo(graphics[0]->imageFilePathOfType(0)).fileName(), "logo.pdf");
    // A conversion that was cut off changes neither the path nor the file, so the design still
    // names a picture that exists.
    EXPECT_EQ(graphics[2]->imageFilePathOfType(0), package + "/photo.psd");
    EXPECT_TRUE(QFile::exists(package + "/photo.psd"));
}

// While a slow conversion runs, the design is closed, or saved elsewhere so that no graphic
// shows the package's EPS file any more: that package is left as it was.
TEST_F(RBDocumentPicturesTest, APackageLeftDuringAConversionIsLeftAlone)
{
    // Both ways of leaving the package run through the same steps, each with a package name of its
    // own so that the second turn finds no files of the first.
    for (const bool close : { true, false }) {
        SCOPED_TRACE(close ? "closed" : "saved elsewhere");
        // The slow script of the first turn is still set when the second begins, so it is cleared
        // before the next package is opened.
        platform::setConverterProgramsForTesting({}, {});
        const QString package = packageWithPictures(close ? "closed" : "saved");
        std::unique_ptr<RBDocument> document = open(package);
        ASSERT_TRUE(document);
        const QString slow = converter("slow", "#!/bin/sh\nsleep 1\nexec gs \"$@\"\n");
        // Set after opening but before the pending calls run, so the queued conversion picks up
        // the slow script.
        platform::setConverterProgramsForTesting(slow, {});
        runPendingCalls();
        // Without a conversion under way at this point the checks below would pass without proving
        // anything.
        ASSERT_TRUE(document->isConvertingPictures());
        if (close) {
            document->close();
            document.reset();
            // Longer than the script's one second of sleep, which gives a late result time to
            // arrive and show whether it touches the closed package.
            platform::runUntil(3);
        } else {
            // Saving elsewhere moves the graphics' paths to the new package, so the finished
            // conversion finds no graphic that still shows the old EPS file. The entry stays
            // logo.eps there.
            ASSERT_TRUE(document->saveDocumentAs(path("elsewhere.quomlb"), {}, nullptr));
            finishConversions(*document);
            EXPECT_EQ(QFileInfo(layer(*document)[0]->imageFilePathOfType(0)).fileName(), "logo.eps");
        }
        EXPECT_TRUE(QFile::exists(package + "/logo.eps"));
        EXPECT_FALSE(QFile::exists(package + "/logo.pdf"));
    }
}

// Converters that fail, crash or hang (until a time limit of a second kills them).
TEST_F(RBDocumentPicturesTest, APictureThatCannotBeConvertedKeepsItsFileAndPathAndNothingIsSaved)
{
    struct Case {
        const char* name;
        QByteArray script;
        // The time limit handed to the converters. The first two scripts end by themselves, so 60
        // never comes into play; the hanging one is killed after 1.
        int seconds;
    };
    for (const Case& c : { Case { "failing", "#!/bin/sh\nexit 3\n", 60 },
             Case { "crashing", "#!/bin/sh\nkill -SEGV $$\n", 60 },
             Case { "hanging", "#!/bin/sh\nexec sleep 60\n", 1 } }) {
        SCOPED_TRACE(c.name);
        platform::setConverterProgramsForTesting({}, {});
        const QString package = packageWithPictures(c.name);
        // The exact bytes before anything goes wrong, compared at the end: even a save that
        // changed nothing of substance would probably show, and a new picture name certainly
        // would.
        const QByteArray contents = readFile(package + "/Contents.quomd");
        const std::unique_ptr<RBDocument> document = open(package);
        ASSERT_TRUE(document);
        // The converters go wrong from now on.
        const QString program = converter(c.name, c.script);
        // One script stands in for both programs, so the EPS and the Photoshop conversion go wrong
        // together.
        platform::setConverterProgramsForTesting(program, program, { .seconds = c.seconds });
        runPendingCalls();
        // Only the hanging script is sure to be running still. The other two may have ended
        // already, so nothing is claimed about them here.
        if (c.seconds == 1)
            EXPECT_TRUE(document->isConvertingPictures()) << "the conversion runs in the background";
        finishConversions(*document);
        EXPECT_TRUE(QFile::exists(package + "/logo.eps"));
        EXPECT_TRUE(QFile::exists(package + "/photo.psd"));
        EXPECT_FALSE(QFile::exists(package + "/logo.pdf"));
        EXPECT_EQ(layer(*document)[0]->imageFilePathOfType(0), package + "/logo.eps");
        EXPECT_EQ(layer(*document)[2]->imageFilePathOfType(0), package + "/photo.psd");
        EXPECT_EQ(readFile(package + "/Contents.quomd"), contents) << "no save was queued";
        EXPECT_FALSE(document->isDocumentEdited());
    }
}

// The text file is readable, so being able to open a file is not enough to have it copied; the EPS
// file used as a mask is copied by the same save.
TEST_F(RBDocumentPicturesTest, OnlyFilesThatReadAsPicturesAreCopiedIntoAPackage)
{
    ASSERT_TRUE(writeFile(path("notes.txt"), "not a picture, but readable"));
    ASSERT_TRUE(writeFile(path("logo.eps"), EPS));
    RBDocument document;
    QVariantMap copied = fillGraphic(path("notes.txt"), 10);
    copied.insert("ObjectMaskFilePath", path("logo.eps"));
    document.insertGraphic(RBGraphic::graphicWithPropertyListRepresentation(copied), 0, 0, 0);
    ASSERT_TRUE(document.saveDocumentAs(path("a.quomlb"), {}, nullptr));
    EXPECT_TRUE(QDir(path("a.quomlb")).entryList({ "*.txt" }).isEmpty());
    // Looked up by extension, since the save may give the entry another name than logo.eps. The
    // bytes must match because the picture is copied as it is.
    const QStringList eps = QDir(path("a.quomlb")).entryList({ "*.eps" });
    ASSERT_EQ(eps.size(), 1);
    EXPECT_EQ(readFile(path("a.quomlb/") + eps[0]), EPS);
}

TEST_F(RBDocumentPicturesTest, PicturesAreDownsampledToTheCurrentResolution)
{
    // The resolution is a global that other tests read too, so its value is put back on the last
    // line.
    const qint64 saved = RBCurrentImageDPI;
    // At 150 dpi, 300 points need 300 / 72 * 150 = 625 pixels, and 200 points need 416.67, rounded
    // to 417.
    RBCurrentImageDPI = 150;
    // 3000 x 2000 at 300 x 200 points: 720 dpi, 4.8 times too sharp; 625 x 417 pixels.
    EXPECT_EQ(RBDocument::downsampleImage(QImage(3000, 2000, QImage::Format_RGB32), QSizeF(300, 200)).size(),
        QSize(625, 417));
    // 660 dpi against 600: exactly 1.1, kept.
    RBCurrentImageDPI = 600;
    // Shown at 72 by 72 points, which is one inch, the 660 pixels are 660 dpi. An equal cacheKey()
    // means that the very same image came back, not a scaled or copied one of equal size.
    const QImage sharp(660, 660, QImage::Format_RGB32);
    EXPECT_EQ(RBDocument::downsampleImage(sharp, QSizeF(72, 72)).cacheKey(), sharp.cacheKey());

    // A change of image quality reads the full picture again and downsamples it for the new resolution.
    QImage photo(600, 400, QImage::Format_RGB32);
    photo.fill(Qt::red);
    ASSERT_TRUE(photo.save(path("photo.png")));
    RBDocument document;
    QVariantMap d = fillGraphic(path("photo.png"), 10);
    // Replaces the 20 by 10 points of fillGraphic(). At 120 by 80 points the 600 by 400 pixels are
    // 360 dpi, well above both resolutions tried below.
    d.insert("Bounds", "{{0, 0}, {120, 80}}");
    const RBGraphicRef g = RBGraphic::graphicWithPropertyListRepresentation(d);
    g->setImage(photo, 0);
    document.insertGraphic(g, 0, 0, 0);
    // At 72 dpi a point is one pixel, so the picture shrinks to 120 by 80. At 144 dpi it needs 240
    // by 160, more than that copy holds.
    RBCurrentImageDPI = 72;
    document.imageQualityChanged(false);
    EXPECT_EQ(g->imageOfType(0).size(), QSize(120, 80));
    EXPECT_TRUE(g->imageWasDownsampled());
    RBCurrentImageDPI = 144;
    document.imageQualityChanged(false);
    EXPECT_EQ(g->imageOfType(0).size(), QSize(240, 160)) << "from the full file, not the smaller copy";
    EXPECT_EQ(document.downsampledImageDPI(), 144);
    RBCurrentImageDPI = saved;
}

TEST_F(RBDocumentPicturesTest, ADownsampledFillPictureIsSavedWithACopyThatOpeningUses)
{
    const qint64 saved = RBCurrentImageDPI;
    // Unlike the test before, the image is never handed to the graphic: it is read from the JPEG
    // file that the property list names.
    QImage photo(600, 400, QImage::Format_RGB32);
    photo.fill(Qt::green);
    ASSERT_TRUE(photo.save(path("photo.jpg"), "JPG"));
    RBDocument document;
    QVariantMap d = fillGraphic(path("photo.jpg"), 10);
    d.insert("Bounds", "{{0, 0}, {120, 80}}");
    const RBGraphicRef g = RBGraphic::graphicWithPropertyListRepresentation(d);
    document.insertGraphic(g, 0, 0, 0);
    RBCurrentImageDPI = 72;
    document.imageQualityChanged(false);
    ASSERT_TRUE(g->imageWasDownsampled());
    ASSERT_TRUE(document.saveDocumentAs(path("a.quomlb"), {}, nullptr));
    // The save may rename the entry, so its name is taken from the graphic, whose path now points
    // into the package.
    const QString name = QFileInfo(g->imageFilePathOfType(0)).fileName();
    EXPECT_TRUE(name.endsWith(".jpg")) << name.toStdString();
    EXPECT_EQ(QImage(path("a.quomlb/") + name).size(), QSize(600, 400));
    // The reduced copy lies beside the full-size file under the same name with a "D" in front.
    const QByteArray copy = readFile(path("a.quomlb/D") + name);
    EXPECT_TRUE(copy.startsWith("\xFF\xD8\xFF")) << "JPEG for a JPEG original";
    EXPECT_EQ(QImage::fromData(copy).size(), QSize(120, 80));

    const std::unique_ptr<RBDocument> reopened = open(path("a.quomlb"));
    ASSERT_TRUE(reopened);
    const RBGraphicRef& back = layer(*reopened)[0];
    // The resolution is still 72 here, which is what the saved copy was made for. The graphic
    // counts as downsampled although the reduction took place before the save.
    EXPECT_EQ(back->imageOfType(0).size(), QSize(120, 80));
    EXPECT_TRUE(back->imageWasDownsampled());
    EXPECT_EQ(back->imageFilePathOfType(0), path("a.quomlb/") + name) << "the path names the full-size file";
    RBCurrentImageDPI = saved;
}

TEST_F(RBDocumentPicturesTest, AFullSizePictureWithoutACopyIsDownsampledWhenOpenedAndSavedWithOne)
{
    const qint64 saved = RBCurrentImageDPI;
    // Set before the package is opened, because opening itself compares the pictures with the
    // current resolution.
    RBCurrentImageDPI = 72;
    // A 600 x 400 picture shown at 120 x 80 points: 360 dpi, five times too sharp.
    const QString package = path("large.quomlb");
    ASSERT_TRUE(QDir().mkpath(package));
    QVariantMap d = fillGraphic("photo.png", 10);
    d.insert("Bounds", "{{0, 0}, {120, 80}}");
    const QVariantList page { QVariant(QVariantList { d }) };
    ASSERT_TRUE(writeFile(package + "/Contents.quomd",
        platform::dataFromPropertyList(QVariantMap { { "GraphicsList", QVariantList { QVariant(page) } } },
            platform::PropertyListFormat::OpenStep)));
    QImage photo(600, 400, QImage::Format_RGB32);
    photo.fill(Qt::green);
    // Only the full-size file is put in the package, with no "Dphoto.png" beside it, so the
    // smaller image can come only from downsampling.
    ASSERT_TRUE(photo.save(package + "/photo.png", "PNG"));

    std::unique_ptr<RBDocument> document = open(package);
    ASSERT_TRUE(document);
    const RBGraphicRef& g = layer(*document)[0];
    EXPECT_EQ(g->imageOfType(0).size(), QSize(120, 80));
    EXPECT_TRUE(g->imageWasDownsampled());
    ASSERT_TRUE(document->saveDocumentAs(path("b.quomlb"), {}, nullptr));
    EXPECT_EQ(QImage(path("b.quomlb/photo.png")).size(), QSize(600, 400)) << "the full-size file stays";
    // The entry came from a package and keeps its name, so the copy's name is known in advance:
    // "D" and "photo.png".
    EXPECT_EQ(QImage(path("b.quomlb/Dphoto.png")).size(), QSize(120, 80));
    RBCurrentImageDPI = saved;
}

TEST_F(RBDocumentPicturesTest, FilesOfOneNameFromTwoFoldersKeepTheirOwnEntries)
{
    // Two different pictures, both called "photo.png".
    ASSERT_TRUE(QDir().mkpath(path("red")) && QDir().mkpath(path("blue")));
    for (const auto& [folder, colour] : { std::pair { "red", Qt::red }, std::pair { "blue", Qt::blue } }) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(path(QString(folder) + "/photo.png")));
    }
    RBDocument document;
    document.insertGraphic(
        RBGraphic::graphicWithPropertyListRepresentation(fillGraphic(path("red/photo.png"), 10)), 0, 0, 0);
    // The first number is the place in the layer, so red is graphic 0 and blue graphic 1 from here
    // on.
    document.insertGraphic(
        RBGraphic::graphicWithPropertyListRepresentation(fillGraphic(path("blue/photo.png"), 40)), 1, 0, 0);
    ASSERT_TRUE(document.saveDocumentAs(path("a.quomlb"), {}, nullptr));
    const QString red = QFileInfo(layer(document)[0]->imageFilePathOfType(0)).fileName();
    const QString blue = QFileInfo(layer(document)[1]->imageFilePathOfType(0)).fileName();
    // If both were stored as one entry, the second picture would replace the first and both
    // graphics would reopen in one colour.
    EXPECT_NE(red, blue);
    EXPECT_EQ(layer(document)[0]->imageFilePathOfType(0), path("a.quomlb/") + red)
        << "a saved picture names its entry";
    EXPECT_TRUE(QFile::exists(path("red/photo.png"))) << "the user's files stay where they are";

    std::unique_ptr<RBDocument> reopened = open(path("a.quomlb"));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(layer(*reopened)[0]->imageOfType(0).pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(layer(*reopened)[1]->imageOfType(0).pixelColor(2, 2), QColor(Qt::blue));

    // Saved again, the entries keep their names.
    reopened->updateChangeCount(platform::ChangeDone);
    ASSERT_TRUE(reopened->saveDocument(nullptr));
    reopened = open(path("a.quomlb"));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(QFileInfo(layer(*reopened)[0]->imageFilePathOfType(0)).fileName(), red);
    EXPECT_EQ(QFileInfo(layer(*reopened)[1]->imageFilePathOfType(0)).fileName(), blue);
    EXPECT_EQ(layer(*reopened)[1]->imageOfType(0).pixelColor(2, 2), QColor(Qt::blue));
}

// Saving to a file writes a copy and leaves the document where it was, whereas saving as another
// file moves the graphics' paths into the new package.
TEST_F(RBDocumentPicturesTest, ACopySavedAsideLeavesTheGraphicsWithTheirOwnFiles)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(path("photo.png")));
    RBDocument document;
    document.insertGraphic(
        RBGraphic::graphicWithPropertyListRepresentation(fillGraphic(path("photo.png"), 10)), 0, 0, 0);
    ASSERT_TRUE(document.saveDocumentTo(path("copy.quomlb"), {}, nullptr));
    EXPECT_EQ(layer(document)[0]->imageFilePathOfType(0), path("photo.png"));
    // The graphic does not tell the name of the entry, as its path still names the original, so
    // the entry is found by its extension.
    const QStringList entries = QDir(path("copy.quomlb")).entryList({ "*.png" });
    ASSERT_EQ(entries.size(), 1);
    // Named by a UUID with the picture's extension.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.png$")
                    .match(entries[0])
                    .hasMatch())
        << entries[0].toStdString();
    EXPECT_EQ(QImage(path("copy.quomlb/") + entries[0]).pixelColor(2, 2), QColor(Qt::green));
}

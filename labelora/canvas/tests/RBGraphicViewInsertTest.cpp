/*
 * Checks what happens when graphics, picture files, kit art and pasteboard data are inserted
 * through the view: where they land, which files are made, and which alerts or questions appear.
 * The fixtures build on each other. The first gives a page with snapping off, the second adds
 * temporary folders and an alert responder, and the third answers the questions about papers and
 * quick pages. The alert responder and the kept answers are shared by the whole process, so the
 * fixtures put them back or clear them.
 */
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "labelora/model/RBCurvedLine.h"
#include "labelora/model/RBGraphicsPasteboardData.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBPlainShapes.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/PDFPages.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps the curve mode in a plain member, so a test can see that the view switched it on.
class Controller : public canvas_test::Controller {
public:
    using canvas_test::Controller::Controller;
    bool bezierMode() const override { return curveMode; }
    void setBezierMode(bool on) override { curveMode = on; }
    bool curveMode = false;
};

class InsertTest : public ::testing::Test, public canvas_test::CanvasScene<Controller> {
protected:
    // The tests expect the page centre at (200, 200). Snapping is off because it could move
    // graphics away from the exact positions compared here.
    InsertTest()
        : canvas_test::CanvasScene<Controller>(400)
    {
        view.setSnapsToGrid(false);
    }
    static RBGraphicRef rectangle(const QRectF& bounds)
    {
        auto shape = std::make_shared<RBRectangle>();
        shape->setBounds(bounds);
        return shape;
    }
    // Returns a copy, so a layer fetched before an insertion still shows the old state afterwards.
    RBLayer layer() const { return document.graphicsOnPage(0)->at(0); }
};

// Together the two rectangles cover 120 by 80. Centred on (200, 200) they reach from (140, 160) to
// (260, 240), with the second still 100 right of the first and 60 below it.
TEST_F(InsertTest, AListCentredOnThePageKeepsItsArrangement)
{
    const RBLayer graphics { rectangle(QRectF(0, 0, 40, 20)), rectangle(QRectF(100, 60, 20, 20)) };
    const QRectF before = RBDocument::shadowBoundsForGraphics(graphics);
    ASSERT_GT(before.width(), 120) << "shadows and handles reach past the graphics";
    // Declared before the observer, whose callback writes to it, so it is destroyed after the
    // observer.
    std::vector<const void*> inserted;
    platform::ScopedObserver observer;
    observer.observe(RBGraphicView::RBInsertGraphicNotification, nullptr,
        [&](const platform::Notification& n) { inserted.push_back(n.object); });

    // The point (-1, -1) stands for no point given, which means the centre of the page.
    view.insertGraphics(graphics, QPointF(-1, -1), false);
    ASSERT_EQ(layer().size(), 2);
    // The graphics themselves are centred, not their shadows and handles.
    const QRectF bounds = graphics[0]->bounds().united(graphics[1]->bounds());
    EXPECT_DOUBLE_EQ(bounds.center().x(), 200);
    EXPECT_DOUBLE_EQ(bounds.center().y(), 200);
    EXPECT_EQ(graphics[1]->bounds().topLeft() - graphics[0]->bounds().topLeft(), QPointF(100, 60));
    EXPECT_EQ(RBDocument::shadowBoundsForGraphics(graphics).size(), before.size());
    // One notification is sent for each graphic, not one for the list.
    EXPECT_EQ(inserted.size(), 2u);
    EXPECT_EQ(view.selectedGraphics(true).size(), 2);
    // The front-most stays in front.
    EXPECT_EQ(layer().front(), graphics.front());
}

TEST_F(InsertTest, OneGraphicInsertedWithoutAPointLandsAtTheCentre)
{
    const RBGraphicRef shape = rectangle(QRectF(0, 0, 40, 20));
    // The shadow must not shift the result: the shape alone is centred, at (400 - 40) / 2 = 180
    // and (400 - 20) / 2 = 190.
    shape->setShadowInfo(1, 6, 4, 135, 0, platform::Color::blackColor());
    view.insertGraphics({ shape }, QPointF(-1, -1), false);
    EXPECT_EQ(shape->bounds(), QRectF(180, 190, 40, 20));
}

// Y grows downwards, so a bottom edge at 100 and a height of 20 put the top at 80.
TEST_F(InsertTest, OneGraphicAtAPointHasItsBottomLeftCornerThere)
{
    const RBGraphicRef shape = rectangle(QRectF(0, 0, 40, 20));
    view.insertGraphics({ shape }, QPointF(50, 100), false);
    EXPECT_EQ(shape->bounds(), QRectF(50, 80, 40, 20));
    EXPECT_TRUE(view.graphicIsSelected(shape.get()));
}

// The width of 800 shrinks to 80 percent of 400, which is 320. The same factor of 0.4 takes the
// height from 200 to 80. Around (200, 200) that gives a top left corner of (40, 160).
TEST_F(InsertTest, AGraphicLargerThanThePageShrinksToEightyPercentAboutItsCentre)
{
    const RBGraphicRef shape = rectangle(QRectF(0, 0, 800, 200));
    view.insertGraphic(shape, QPointF(-1, -1), false, 0);
    // Centred on (200, 200) before the fit, and after it.
    EXPECT_EQ(shape->bounds(), QRectF(40, 160, 320, 80));
}

TEST_F(InsertTest, LibraryGroupsStayGroups)
{
    // A group of two as the libraries carry it: the parent first, then its child.
    auto parent = rectangle(QRectF(0, 0, 40, 20));
    auto child = rectangle(QRectF(50, 0, 40, 20));
    document.insertGraphic(parent, 0, 0, 0);
    document.insertGraphic(child, 1, 0, 0);
    view.selectGraphic(parent);
    view.selectGraphic(child);
    view.group();
    // A copy of the layer, so it still holds just the two originals when the offsets are compared
    // at the end.
    RBLayer grouped = layer();
    ASSERT_EQ(grouped.size(), 2);
    ASSERT_NE(grouped[0]->groupedChildrenCount(), 0);
    // Parent and child are copied in layer order, since the child has to follow its parent
    // directly for the two to remain a group.
    const RBLayer copies { grouped[0]->copy(), grouped[1]->copy() };
    view.clearSelection();

    view.insertGraphics(copies, QPointF(100, 300), true);
    const RBLayer after = layer();
    ASSERT_EQ(after.size(), 4);
    // The copies go in front of the originals, still parent first and side by side.
    EXPECT_EQ(after[0], copies[0]);
    EXPECT_EQ(after[1], copies[1]);
    EXPECT_EQ(copies[1]->bounds().topLeft() - copies[0]->bounds().topLeft(),
        grouped[1]->bounds().topLeft() - grouped[0]->bounds().topLeft());
    EXPECT_TRUE(view.graphicIsSelected(copies[0].get()));
    EXPECT_TRUE(view.graphicIsSelected(copies[1].get()));
}

// With a single control point the curve is only begun. Instead of being selected it becomes the
// graphic being edited, and the controller is put into curve mode.
TEST_F(InsertTest, AOnePointCurveStartsCurveMaking)
{
    auto curve = std::make_shared<RBCurvedLine>();
    curve->addControlPointAndModifiersAtPoint(QPointF(10, 10));
    view.insertGraphics({ curve }, QPointF(60, 60), true);
    EXPECT_TRUE(controller.curveMode);
    EXPECT_EQ(view.editingBezierGraphic(), curve.get());
    EXPECT_FALSE(view.graphicIsSelected(curve.get()));
    // Ends the editing before the scene is taken down.
    view.setEditingBezierGraphic(nullptr);
}

// ---- Picture files ----

// A version 1 PICT of 2 x 2 pixels: black on the diagonal.
QByteArray pictData()
{
    return QByteArray::fromHex("0000"
                               "0000000000020002"
                               "1101"
                               "90"
                               "0002"
                               "0000000000020002"
                               "0000000000020002"
                               "0000000000020002"
                               "0000"
                               "8000"
                               "4000"
                               "ff");
}

// Adds a folder for the files the program makes, another for the test's own input, and a responder
// that records alerts instead of showing them.
class PictureInsertTest : public InsertTest {
protected:
    PictureInsertTest()
    {
        // QTemporaryDir gives its path without a closing slash, so one is added.
        RBDocument::setAutoRecoverFolder(recover.path() + QLatin1Char('/'));
        // The previous responder is kept because the setting is shared by all tests in the
        // process.
        previous = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alerts.push_back(alert.informativeText());
            return qint64(1000);
        });
    }
    // The responder holds this, so it must be replaced before the fixture is gone.
    ~PictureInsertTest() override { platform::Alert::setResponderForTesting(previous); }
    QString write(const QString& name, const QByteArray& data)
    {
        const QString path = files.filePath(name);
        testing_support::writeBytes(path, data);
        return path;
    }
    // Gives bare file names; a test joins them to the recover folder when it needs a path.
    QStringList recovered() const { return QDir(recover.path()).entryList(QDir::Files); }

    QTemporaryDir recover;
    QTemporaryDir files;
    std::vector<QString> alerts;
    platform::Alert::Responder previous;
};

// The image must refer to the new .tif in the recover folder and not to the PICT file. Reading
// that file back shows whether the pixels came through: black at (0, 0) and white beside it.
TEST_F(PictureInsertTest, APICTFileBecomesATIFFFileOfItsOwnBeforeItIsPlaced)
{
    const QString path = write(QStringLiteral("old.PICT"), pictData());
    // A size of (0, 0) asks for no particular size.
    ASSERT_TRUE(view.makeNewImageFromContentsOfFile(path, QPointF(-1, -1), QSizeF(0, 0)));
    ASSERT_EQ(layer().size(), 1);
    ASSERT_EQ(recovered().size(), 1);
    const QString tiff = recover.filePath(recovered().front());
    EXPECT_TRUE(tiff.endsWith(QStringLiteral(".tif")));
    EXPECT_EQ(layer().front()->imageFilePathOfType(0), tiff);
    const QImage picture(tiff);
    ASSERT_EQ(picture.size(), QSize(2, 2));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(1, 0), qRgb(255, 255, 255));

    // A PICT that gives no picture inserts nothing and leaves no file behind.
    const QString broken = write(QStringLiteral("broken.pict"), pictData().left(20));
    EXPECT_FALSE(view.makeNewImageFromContentsOfFile(broken, QPointF(-1, -1), QSizeF(0, 0)));
    EXPECT_EQ(layer().size(), 1);
    EXPECT_EQ(recovered().size(), 1);

    // From a pasteboard, the same conversion.
    platform::Pasteboard pasteboard;
    pasteboard.declareTypes({ platform::PICTPboardType });
    pasteboard.setData(pictData(), platform::PICTPboardType);
    EXPECT_TRUE(view.makeNewImageFromPasteboard(pasteboard));
    EXPECT_EQ(layer().size(), 2);
}

// The picture is centred on the given point: (100 - 30, 100 - 15) is (70, 85). This differs from
// insertGraphics, which puts the bottom left corner there. No conversion is needed, so the image
// keeps the path of the original file.
TEST_F(PictureInsertTest, APDFFileIsPlacedWithItsVectorsAtItsSizeInPoints)
{
    const QString path = write(QStringLiteral("art.pdf"),
        testing_support::pdfPage(
            { 60, 30 }, [](QPainter& painter) { painter.fillRect(QRectF(0, 0, 60, 30), Qt::blue); }));
    ASSERT_TRUE(view.makeNewImageFromContentsOfFile(path, QPointF(100, 100), QSizeF(0, 0)));
    ASSERT_EQ(layer().size(), 1);
    const RBGraphicRef image = layer().front();
    ASSERT_TRUE(image->pictureOfType(0));
    EXPECT_TRUE(image->pictureOfType(0)->isVector()) << "output draws the vectors, not the bitmap";
    EXPECT_EQ(image->bounds(), QRectF(70, 85, 60, 30));
    EXPECT_EQ(image->imageFilePathOfType(0), path);
}

// A lazy path names a file that belongs to the kit. Inserting copies it into the recover folder,
// points the image at the copy and empties the lazy path, so the document no longer depends on the
// kit's file.
TEST_F(PictureInsertTest, AKitPictureIsCopiedIntoANewFileAndTheKitKeepsItsOwn)
{
    QImage bitmap(8, 4, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    const QString kitPath = files.filePath(QStringLiteral("kit.png"));
    ASSERT_TRUE(bitmap.save(kitPath, "PNG"));
    auto image = std::make_shared<RBImage>();
    image->setBounds(QRectF(0, 0, 8, 4));
    image->setLazyImagePath(kitPath);
    view.insertGraphic(image, QPointF(-1, -1), false, 1);

    ASSERT_EQ(layer().size(), 1);
    ASSERT_EQ(recovered().size(), 1);
    EXPECT_EQ(image->imageFilePathOfType(0), recover.filePath(recovered().front()));
    EXPECT_TRUE(image->lazyImagePath().isEmpty());
    EXPECT_TRUE(QFile::exists(kitPath));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(PictureInsertTest, AKitPathToNoPictureInsertsNothingAndOneAlertNamesIt)
{
    const QString notPicture = write(QStringLiteral("notes.png"), "words");
    // Three ways to be no picture: a file of plain words, a folder, and a path where nothing
    // exists. Each gives one alert, with the file name as its informative text.
    for (const QString& path : { notPicture, files.path(), files.filePath(QStringLiteral("missing.png")) }) {
        auto image = std::make_shared<RBImage>();
        image->setBounds(QRectF(0, 0, 8, 4));
        image->setLazyImagePath(path);
        view.insertGraphic(image, QPointF(-1, -1), false, 1);
    }
    EXPECT_EQ(layer().size(), 0);
    EXPECT_TRUE(recovered().isEmpty()) << "no copy is left behind";
    EXPECT_EQ(alerts.size(), 3u);
    EXPECT_EQ(alerts.front(), QStringLiteral("notes.png"));
}

// The mask is found by name: the picture's own folder is swapped for its neighbour Masks, so
// Art/Flowers/rose.png leads to Art/Masks/rose.png. Type 0 is the picture and type 1 the mask.
TEST_F(PictureInsertTest, APictureFileBringsTheMaskBesideItsFolder)
{
    ASSERT_TRUE(QDir(files.path()).mkpath(QStringLiteral("Art/Flowers")));
    ASSERT_TRUE(QDir(files.path()).mkpath(QStringLiteral("Art/Masks")));
    QImage bitmap(4, 4, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    const QString rose = files.filePath(QStringLiteral("Art/Flowers/rose.png"));
    const QString mask = files.filePath(QStringLiteral("Art/Masks/rose.png"));
    ASSERT_TRUE(bitmap.save(rose, "PNG"));
    QImage holes(4, 4, QImage::Format_RGB32);
    holes.fill(Qt::black);
    ASSERT_TRUE(holes.save(mask, "PNG"));

    ASSERT_TRUE(view.makeNewImageFromContentsOfFile(rose, QPointF(-1, -1), QSizeF(0, 0)));
    ASSERT_EQ(layer().size(), 1);
    EXPECT_EQ(layer().front()->imageFilePathOfType(0), rose);
    EXPECT_EQ(layer().front()->imageFilePathOfType(1), mask);
    EXPECT_FALSE(layer().front()->imageOfType(1).isNull());

    // A graphic from graphics data loads its file and finds the mask the same way.
    auto image = std::make_shared<RBImage>();
    image->setBounds(QRectF(0, 0, 8, 4));
    // Here only the file name is set and no pixels are loaded, so the insertion itself has to read
    // the picture and look for the mask.
    image->updateImageFileName(rose, 0);
    view.insertGraphic(image, QPointF(-1, -1), false, 0);
    ASSERT_EQ(layer().size(), 2);
    EXPECT_FALSE(image->imageOfType(0).isNull());
    EXPECT_EQ(image->imageFilePathOfType(1), mask);
}

// Kit papers and quick pages: the question, its answers and the kept answer.
class SpecialInsertTest : public PictureInsertTest {
protected:
    SpecialInsertTest()
    {
        // Kept answers are stored in the standard user defaults, which outlast a test. One left
        // over from before would suppress the question the tests wait for.
        clearKeptAnswers();
        // Replaces the responder set by the base fixture. The returned one is not needed, because
        // previous already holds the one from before both and the base destructor restores it.
        platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            questions.push_back(alert.messageText());
            // Suppress and answer are read when the alert appears, so a test can change them
            // between two insertions.
            alert.setSuppressionButtonState(suppress);
            return answer;
        });
        QImage bitmap(8, 4, QImage::Format_RGB32);
        bitmap.fill(Qt::green);
        kitPath = files.filePath(QStringLiteral("paper.png"));
        EXPECT_TRUE(bitmap.save(kitPath, "PNG"));
    }
    ~SpecialInsertTest() override { clearKeptAnswers(); }
    static void clearKeptAnswers()
    {
        platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
        for (const char* key : { "DisablePaperConfirmation", "AutoPaperConformation",
                 "DisableQuickPageConfirmation", "AutoQuickPageConformation" })
            defaults.removeObjectForKey(QString::fromLatin1(key));
    }
    // Reads kitPath at the time of the call, so a test may point it at another file first.
    std::shared_ptr<RBImage> special(qint64 role) const
    {
        auto image = std::make_shared<RBImage>();
        image->setBounds(QRectF(0, 0, 8, 4));
        image->setLazyImagePath(kitPath);
        image->setSpecialImageType(role);
        return image;
    }

    qint64 answer = 1000;
    bool suppress = false;
    std::vector<QString> questions;
    QString kitPath;
};

// Both kinds ask one question. For a paper, 1000 makes it the background and 1001 keeps it as a
// graphic; for a quick page the answer chooses between the new layer role and the current layer
// role.
TEST_F(SpecialInsertTest, EachAnswerGivesTheSpecialGraphicItsRole)
{
    struct Case {
        qint64 role;
        qint64 answer;
        qint64 result; // the role given, or -1 when the paper became the background
    };
    const Case cases[] = {
        { RBImage::KitPaperImage, 1000, -1 },
        { RBImage::KitPaperImage, 1001, RBImage::PaperAsGraphicImage },
        { RBImage::QuickPageImage, 1000, RBImage::QuickPageOnNewLayerImage },
        { RBImage::QuickPageImage, 1001, RBImage::QuickPageOnCurrentLayerImage },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "role " << c.role << " answer " << c.answer);
        // Cleared for each case, or the paper set by the first one would still be there when later
        // cases expect no background.
        document.setBackgroundImagePath(QString(), false);
        // The layer is not emptied between cases, so sizes are compared with the one before this
        // insertion.
        const qsizetype before = layer().size();
        answer = c.answer;
        questions.clear();
        const auto image = special(c.role);
        view.insertGraphic(image, QPointF(-1, -1), false, 0);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions.front(),
            c.role == RBImage::KitPaperImage
                ? QStringLiteral("Do you want to use this paper as the background image?")
                : QStringLiteral(
                    "Do you want to insert the Quick Page on a new layer above all other graphics?"));
        if (c.result < 0) {
            EXPECT_EQ(document.backgroundImagePath(), kitPath);
            EXPECT_EQ(document.backgroundImageScaling(), 3);
            EXPECT_EQ(layer().size(), before) << "the paper itself is not inserted";
        } else {
            EXPECT_EQ(image->specialImageType(), c.result);
            ASSERT_EQ(layer().size(), before + 1);
            EXPECT_EQ(layer().front(), image);
            EXPECT_FALSE(image->imageOfType(0).isNull());
            EXPECT_TRUE(document.backgroundImagePath().isEmpty());
        }
        // Closes the undo group of this case, so the next insertion starts one of its own and the
        // name read here belongs to this case.
        document.undoManager()->closeAutomaticGroup();
        EXPECT_EQ(document.undoManager()->undoActionName(),
            c.result < 0 ? QStringLiteral("Set Background Image") : QStringLiteral("Insert Graphic"));
    }
    EXPECT_TRUE(alerts.empty());
}

// The first paper is answered with 1001 and the answer is kept. The responder would then say 1000,
// which makes a background, so a second paper that still becomes a graphic proves that the kept
// answer was used.
TEST_F(SpecialInsertTest, AKeptAnswerIsUsedWithoutTheQuestion)
{
    answer = 1001;
    suppress = true;
    view.insertGraphic(special(RBImage::KitPaperImage), QPointF(-1, -1), false, 0);
    ASSERT_EQ(questions.size(), 1u);
    suppress = false;
    answer = 1000;
    const auto later = special(RBImage::KitPaperImage);
    view.insertGraphic(later, QPointF(-1, -1), false, 0);
    EXPECT_EQ(questions.size(), 1u) << "asked no more";
    EXPECT_EQ(later->specialImageType(), RBImage::PaperAsGraphicImage);
    EXPECT_EQ(layer().size(), 2);
    // Quick pages keep their own answer.
    view.insertGraphic(special(RBImage::QuickPageImage), QPointF(-1, -1), false, 0);
    // The count goes from 1 to 2: the answer kept for papers does not silence the question about
    // quick pages.
    EXPECT_EQ(questions.size(), 2u);
}

// The placeholder already settles where the paper goes, so nothing is asked. Placeholder and
// background colour are both switched on first, to show that taking the paper switches them off.
TEST_F(SpecialInsertTest, ABackgroundPlaceholderTakesThePaperWithoutAQuestion)
{
    document.setHasBackgroundPlaceholder(true);
    document.setDrawBackgroundColor(true);
    view.insertGraphic(special(RBImage::KitPaperImage), QPointF(-1, -1), false, 0);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(document.backgroundImagePath(), kitPath);
    EXPECT_FALSE(document.hasBackgroundPlaceholder());
    EXPECT_FALSE(document.drawBackgroundColor());
    EXPECT_EQ(layer().size(), 0);
}

TEST_F(SpecialInsertTest, ABackgroundPaperThatIsNoPictureChangesNothing)
{
    // Writes words under the same name as the fixture's picture, so the path is good but the
    // content cannot be read as an image.
    kitPath = write(QStringLiteral("paper.png"), "words");
    view.insertGraphic(special(RBImage::PaperAsBackgroundImage), QPointF(-1, -1), false, 0);
    EXPECT_TRUE(document.backgroundImagePath().isEmpty());
    EXPECT_EQ(layer().size(), 0);
    // This role already says background, so no question comes. The one entry is the alert, since
    // the responder records every alert in questions.
    EXPECT_EQ(questions.size(), 1u) << "one alert names the file";
}

// The special role and the kit path must survive being written to graphics data and read back, as
// the question and the resulting background depend on them. The drop point has no effect here,
// because the paper does not become a graphic.
TEST_F(SpecialInsertTest, APaperDroppedAsGraphicsDataIsAskedAbout)
{
    platform::Pasteboard pasteboard;
    pasteboard.declareTypes({ RBGraphicsPboardType });
    pasteboard.setData(
        RBDocument::dataForGraphics(RBLayer { special(RBImage::KitPaperImage) }), RBGraphicsPboardType);
    view.makeNewGraphicsFromPasteboard(pasteboard, QPointF(50, 50), true);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(document.backgroundImagePath(), kitPath);
    EXPECT_EQ(layer().size(), 0);
}

} // namespace

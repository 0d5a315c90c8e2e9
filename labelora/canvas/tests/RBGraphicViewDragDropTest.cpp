/*
 * Drags graphics, fields, pictures, colours, text and files onto canvases and checks what is
 * inserted, moved, taken back and undone. Drags that start on a canvas run from a tracked mouse
 * gesture through a drag session, while drops of other programs are Qt events sent straight to the
 * view. Each canvas has its own document and undo manager, so a drag between the two crosses
 * documents. The alert responder and the drag runner are replaced for a time and must be put back.
 * New graphics enter a layer at the front, so front() is the latest one.
 */
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "labelora/model/RBGraphicsPasteboardData.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBPlainShapes.h"
#include "labelora/model/RBTextArea.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/DragSession.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/text/TextStorage.h"
#include "testing/MouseGestures.h"
#include "testing/TestFiles.h"

#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QByteArray encoded(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    return testing_support::encodedImage(image, format);
}

// A canvas of its own document, placed in the test's window.
struct Canvas {
    RBDocument document;
    // Built with the document's address, so it has to stay declared after the document.
    canvas_test::Controller controller { &document };
    // Null until place() runs; after that the window passed there is its parent and deletes it.
    RBGraphicView* view = nullptr;

    void place(QWidget* window, const QRect& frame)
    {
        document.setSelectedLayerIndex(0);
        view = new RBGraphicView(window);
        view->setWindowController(&controller);
        view->setGeometry(frame);
        view->setNumSubpages(1, 1);
        // The page is as large as the frame, so a point in the view and the same point on the page
        // have equal coordinates throughout these tests.
        view->setVisiblePageRect(QRectF(0, 0, frame.width(), frame.height()));
        view->setSnapsToGrid(false);
    }
    RBLayer layer() const { return document.graphicsOnPage(0)->at(0); }
    std::shared_ptr<RBRectangle> add(const QRectF& bounds)
    {
        return canvas_test::addRectangle(document, bounds);
    }
    // The automatic group is closed first, so that the steps of the last action are complete and
    // carry their name. It also ends the grouping: whatever is recorded next is a separate undo
    // step.
    QString undoName()
    {
        document.undoManager()->closeAutomaticGroup();
        return document.undoManager()->undoActionName();
    }
};

// The favourites library of a drawer: it takes graphics data and says so.
class Favourites : public QWidget {
public:
    explicit Favourites(QWidget* parent)
        : QWidget(parent)
    {
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override
    {
        event->acceptProposedAction();
        // Posted from within the drop, so it goes out before the drag returns to the canvas that
        // started it.
        platform::NotificationCenter::defaultCenter().postNotification(
            RBGraphicView::RBGraphicAddedToFavorites, this);
    }
};

// Two canvases side by side, 300 units each, and a favourites area below the first.
class DragDropTest : public ::testing::Test {
protected:
    DragDropTest()
    {
        // Guides would pull dragged graphics off the exact positions the tests expect.
        platform::UserDefaults::standardUserDefaults().setBool(false, QStringLiteral("Draw Dynamic Guides"));
        RBDocument::setAutoRecoverFolder(folder.path() + QLatin1Char('/'));
        left.place(&window, QRect(0, 0, 300, 300));
        right.place(&window, QRect(300, 0, 300, 300));
        favourites = new Favourites(&window);
        favourites->setGeometry(0, 300, 300, 100);
        window.resize(600, 400);
        window.show();
        // Answers each alert at once and keeps its text, so no test waits for a button and the
        // tests can count the alerts.
        previousResponder = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alerts.push_back(alert.informativeText());
            return qint64(1000);
        });
    }
    // The responder captures this fixture, so it must not outlive it.
    ~DragDropTest() override { platform::Alert::setResponderForTesting(previousResponder); }

    // Closing the open group before clearing keeps the test's set-up out of the undo stack; the
    // next step recorded is then the test's own.
    void startFresh(Canvas& canvas)
    {
        canvas.document.undoManager()->closeAutomaticGroup();
        canvas.document.undoManager()->removeAllActions();
    }

    // A drag from another program: enter, move, drop at the point; answers whether it was taken.
    bool dropFromElsewhere(
        Canvas& canvas, const QMimeData& data, const QPointF& at, Qt::DropActions actions = Qt::CopyAction)
    {
        // Follows the order in which Qt delivers a drag. The left button is down on enter and move
        // and released on the drop, and the default offers copying only.
        QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas.view, &enter);
        QDragMoveEvent move(at.toPoint(), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas.view, &move);
        // A refused move ends the drag here, as no drop would follow it; the caller gets the same
        // false as for a drop that was refused.
        if (!move.isAccepted())
            return false;
        QDropEvent drop(at, actions, &data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas.view, &drop);
        return drop.isAccepted();
    }
    // The operation a drag from elsewhere is answered with over the point.
    platform::DragOperations operationOver(Canvas& canvas, const QMimeData& data, const QPointF& at)
    {
        // Offers copy, move and link together, so the answer is the view's own choice and is not
        // narrowed by the offer. The view is asked directly, without sending it the event.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data,
            Qt::LeftButton, Qt::NoModifier);
        return canvas.view->dragOperationForDraggingInfo(platform::DraggingInfo(canvas.view, enter));
    }
    QString writeFile(const QString& name, const QByteArray& data)
    {
        const QString path = folder.filePath(name);
        testing_support::writeBytes(path, data);
        return path;
    }

    QTemporaryDir folder;
    Canvas left;
    Canvas right;
    // Declared after both canvases and so destroyed before them: the views, its children, go while
    // their controllers and documents still exist.
    QWidget window;
    Favourites* favourites = nullptr;
    std::vector<QString> alerts;
    platform::Alert::Responder previousResponder;
};

// ---- Our own drags ----

TEST_F(DragDropTest, ADragOntoASecondCanvasInsertsCopiesThereAndTheOriginalsKeepTheirLastPlace)
{
    auto box = left.add(QRectF(20, 20, 40, 40));
    left.view->selectGraphic(box);
    // Over the first canvas the box moves with the pointer, then it leaves for the second.
    testing_support::dragTrackedFromFirstMove(
        left.view, { { 40, 40 }, { 50, 40 }, { 120, 40 }, { 350, 60 }, { 360, 70 } });

    ASSERT_EQ(left.layer().size(), 1);
    // The last point on the first canvas is (120, 40), 80 to the right of the press at (40, 40),
    // so the box went from x 20 to 100. The later points, beyond x 300, belong to the second
    // canvas and do not move it.
    EXPECT_EQ(box->bounds(), QRectF(100, 20, 40, 40)) << "the last place reached on the first canvas";
    ASSERT_EQ(right.layer().size(), 1);
    const RBGraphicRef copy = right.layer().front();
    EXPECT_NE(copy.get(), box.get());
    // The drag image's bottom-left corner: the pointer (60, 70) less the hot spot (20, 20), 41 high.
    EXPECT_EQ(copy->bounds(), QRectF(40, 51, 40, 40));
    EXPECT_EQ(copy->document(), &right.document);
    EXPECT_TRUE(right.view->graphicIsSelected(copy.get()));
    EXPECT_EQ(right.undoName(), QStringLiteral("Insert Graphic"));
    EXPECT_TRUE(left.view->horizontalDynamicGuides().isEmpty());
}

class CopyDragTest : public DragDropTest, public ::testing::WithParamInterface<Qt::KeyboardModifier> { };

TEST_P(CopyDragTest, OptionOrCtrlDragMovesNewCopiesAndLeavesTheDraggedGraphicsInPlace)
{
    auto box = left.add(QRectF(20, 20, 40, 40));
    left.view->selectGraphic(box);
    // Removes the insertion of the box from the undo stack, so that the undo below can only
    // concern the drag.
    startFresh(left);
    testing_support::dragTrackedFromFirstMove(
        left.view, { { 40, 40 }, { 50, 40 }, { 90, 80 } }, { GetParam() });

    ASSERT_EQ(left.layer().size(), 2);
    EXPECT_EQ(box->bounds(), QRectF(20, 20, 40, 40));
    const RBGraphicRef copy = left.layer().front();
    EXPECT_NE(copy.get(), box.get());
    // The pointer went from (40, 40) to (90, 80), so the copy lies 50 right of and 40 below the
    // original.
    EXPECT_EQ(copy->bounds(), QRectF(70, 60, 40, 40));
    EXPECT_TRUE(left.view->graphicIsSelected(copy.get()));
    // The selection passes to the copy, so what the user drags on with is the new graphic.
    EXPECT_FALSE(left.view->graphicIsSelected(box.get()));
    EXPECT_EQ(left.undoName(), QStringLiteral("Move"));
    left.document.undoManager()->undo();
    EXPECT_EQ(left.layer().size(), 1) << "one undo step takes the copy away";
}

INSTANTIATE_TEST_SUITE_P(Modifiers, CopyDragTest, testing::Values(Qt::AltModifier, Qt::ControlModifier));

TEST_F(DragDropTest, GraphicsTakenByTheFavouritesGoBackAndTheirCopiesGo)
{
    auto box = left.add(QRectF(20, 20, 40, 40));
    left.view->selectGraphic(box);
    testing_support::dragTrackedFromFirstMove(
        left.view, { { 40, 40 }, { 50, 40 }, { 120, 60 }, { 100, 350 } });
    // Before leaving the canvas the box had followed the pointer by (80, 20) to (100, 40). The
    // drop at y 350 lies below the canvas, in the favourites area that starts at 300.
    EXPECT_EQ(box->bounds(), QRectF(20, 20, 40, 40)) << "the move of this drag is taken back";
    EXPECT_EQ(left.layer().size(), 1);

    // Presses at (40, 40) again, which hits the box only because the first drag put it back.
    testing_support::dragTrackedFromFirstMove(
        left.view, { { 40, 40 }, { 50, 40 }, { 120, 60 }, { 100, 350 } }, { Qt::AltModifier });
    EXPECT_EQ(left.layer().size(), 1) << "the copies the drag made are gone";
    EXPECT_EQ(box->bounds(), QRectF(20, 20, 40, 40));
    EXPECT_TRUE(left.view->graphicIsSelected(box.get()));
}

TEST_F(DragDropTest, OwnDragsAreMovesAndOthersCopies)
{
    auto box = left.add(QRectF(20, 20, 40, 40));
    left.view->selectGraphic(box);
    std::vector<platform::DragOperations> leftAnswers;
    std::vector<platform::DragOperations> rightAnswers;
    // The runner stands in for the system's drag loop: the test sends the events itself and
    // decides the result. setRunner() hands back the one it replaces, which has to be set again
    // after the gesture.
    const platform::DragSession::Runner previous
        = platform::DragSession::setRunner([&](platform::DragSession& session) {
              const QPointF overLeft = left.view->mapToGlobal(QPointF(60, 60));
              const QPointF overRight = right.view->mapToGlobal(QPointF(60, 60));
              leftAnswers.push_back(session.sendDragEvents(overLeft, Qt::NoModifier, false));
              rightAnswers.push_back(session.sendDragEvents(overRight, Qt::NoModifier, false));
              // Tells the canvas last dragged over that the drag is gone, since this session ends
              // without a drop.
              session.sendDragLeave();
              return platform::DragOperations(platform::DragOperationNone);
          });
    testing_support::dragTrackedFromFirstMove(left.view, { { 40, 40 }, { 50, 40 } });
    platform::DragSession::setRunner(previous);
    // One entry also proves that the gesture started exactly one session. The same drag is a move
    // over its own canvas and a copy over the other one.
    EXPECT_EQ(leftAnswers, std::vector<platform::DragOperations> { platform::DragOperationMove });
    EXPECT_EQ(rightAnswers, std::vector<platform::DragOperations> { platform::DragOperationCopy });
    EXPECT_EQ(right.layer().size(), 0);
}

TEST_F(DragDropTest, ADraggedMergeFieldBecomesATextBoxCoveringItsPictureWithTheField)
{
    // The fields drawer drags a field's name with its field over a 60 x 20 picture.
    platform::Pasteboard pasteboard;
    pasteboard.declareTypes({ platform::StringPboardType, RBGraphicView::ABSFieldPboardType });
    pasteboard.setString(QStringLiteral("First"), platform::StringPboardType);
    const QVariantMap field { { QStringLiteral("RBFieldNameKey"), QStringLiteral("First") } };
    // Ranges are written as location and length. "{0, 5}" covers the whole of "First"; "{3, 9}"
    // would end at 12, past the 5 characters there are.
    const QVariantList fields { QVariantMap { { QStringLiteral("RBFieldRangeKey"), QStringLiteral("{0, 5}") },
                                    { QStringLiteral("RBFieldDictKey"), field } },
        // Outside the text: left out.
        QVariantMap { { QStringLiteral("RBFieldRangeKey"), QStringLiteral("{3, 9}") },
            { QStringLiteral("RBFieldDictKey"), field } } };
    pasteboard.setData(platform::dataFromPropertyList(fields, platform::PropertyListFormat::XML),
        RBGraphicView::ABSFieldPboardType);
    QWidget drawer;
    drawer.resize(100, 100);
    platform::DragSession session(&drawer, pasteboard);
    QImage picture(60, 20, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::gray);
    // The hot spot (30, 10) is the middle of the 60 x 20 picture, so the picture's top-left corner
    // is at (70, 90) when the pointer is at (100, 100).
    session.setImage(picture, QPointF(0, 0), QPointF(30, 10));
    const platform::DragSession::Runner previous
        = platform::DragSession::setRunner([&](platform::DragSession& s) {
              const QPointF at = right.view->mapToGlobal(QPointF(100, 100));
              // A plain move comes first and only the second call, with its last argument true,
              // drops; its answer becomes the result of the session.
              s.sendDragEvents(at, Qt::NoModifier, false);
              return s.sendDragEvents(at, Qt::NoModifier, true);
          });
    const platform::DragOperations taken = session.exec();
    platform::DragSession::setRunner(previous);

    EXPECT_EQ(taken, platform::DragOperations(platform::DragOperationCopy));
    ASSERT_EQ(right.layer().size(), 1);
    auto* box = dynamic_cast<RBTextArea*>(right.layer().front().get());
    ASSERT_NE(box, nullptr);
    // Works out as (66, 91): the box starts 4 left of the picture's corner and 1 below it.
    EXPECT_EQ(box->bounds().topLeft(), QPointF(100 - 30 - 4, 100 - 10 + 1));
    EXPECT_EQ(box->contents()->string(), QStringLiteral("First"));
    platform::Range run;
    EXPECT_EQ(box->contents()->attributeAtIndex(ABSFieldAttributeName, 0, &run), QVariant(field));
    // The run must be exactly the field's five characters, so neither the rejected second entry
    // nor any other text extends it.
    EXPECT_EQ(run, platform::makeRange(0, 5));
    // Merged values are longer than the field's name: the box lets its text shrink to fit.
    EXPECT_EQ(box->textResizeMask(), quint64(RBTextArea::ShrinkFont));
}

// A field whose drag picture has no size is centred on the pointer, and a
// box dropped near the page's edge stays on the page.
TEST_F(DragDropTest, ADroppedFieldLandsOnThePage)
{
    platform::Pasteboard pasteboard;
    pasteboard.declareTypes({ platform::StringPboardType, RBGraphicView::ABSFieldPboardType });
    pasteboard.setString(QStringLiteral("First Last"), platform::StringPboardType);
    const QVariantMap field { { QStringLiteral("RBFieldNameKey"), QStringLiteral("First Last") } };
    pasteboard.setData(
        platform::dataFromPropertyList(
            QVariantList { QVariantMap { { QStringLiteral("RBFieldRangeKey"), QStringLiteral("{0, 10}") },
                { QStringLiteral("RBFieldDictKey"), field } } },
            platform::PropertyListFormat::XML),
        RBGraphicView::ABSFieldPboardType);
    // The first point is in the middle of the page; the second is 5 units from its lower right
    // corner, where a centred box would stick out.
    for (const QPointF& at : { QPointF(150, 150), QPointF(295, 295) }) {
        QWidget drawer;
        platform::DragSession session(&drawer, pasteboard);
        const platform::DragSession::Runner previous
            = platform::DragSession::setRunner([&](platform::DragSession& s) {
                  const QPointF global = right.view->mapToGlobal(at);
                  s.sendDragEvents(global, Qt::NoModifier, false);
                  return s.sendDragEvents(global, Qt::NoModifier, true);
              });
        session.exec();
        platform::DragSession::setRunner(previous);
        // Nothing is removed between the two passes, so the front graphic is the box of the
        // current one. The check stops the test before front() is read from an empty layer.
        ASSERT_FALSE(right.layer().isEmpty());
        const QRectF box = right.layer().front()->bounds();
        EXPECT_TRUE(QRectF(0, 0, 300, 300).contains(box)) << at.x() << " " << box.x() << "," << box.y();
        // Centring is checked for the middle point only, since near the corner staying on the page
        // takes precedence over it.
        if (at.x() < 200)
            EXPECT_NEAR(box.center().x(), at.x(), 1);
    }
}

// ---- Drops from other programs ----

TEST_F(DragDropTest, PicturesOfOtherProgramsBecomeImagesOnThePage)
{
    for (const char* format : { "PNG", "JPEG" }) {
        SCOPED_TRACE(format);
        QMimeData data;
        // The type follows from the format's name: "image/png" and "image/jpeg".
        data.setData(
            QStringLiteral("image/") + QString::fromLatin1(format).toLower(), encoded(30, 20, format));
        const qsizetype before = left.layer().size();
        EXPECT_TRUE(dropFromElsewhere(left, data, QPointF(100, 100)));
        ASSERT_EQ(left.layer().size(), before + 1);
        EXPECT_NE(dynamic_cast<RBImage*>(left.layer().front().get()), nullptr);
        // Picture data lands in the middle of the visible page, (150, 150), and not at the drop
        // point (100, 100), unlike dropped files.
        EXPECT_EQ(left.layer().front()->bounds().center(), left.view->visiblePageRect().center());
        EXPECT_EQ(left.undoName(), QStringLiteral("Paste"));
    }
}

TEST_F(DragDropTest, DroppedFilesBecomeImagesCentredOnThePointEachTenUnitsFurther)
{
    const QString a = writeFile(QStringLiteral("a.png"), encoded(20, 20, "PNG"));
    const QString b = writeFile(QStringLiteral("b.png"), encoded(20, 20, "PNG"));
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(a), QUrl::fromLocalFile(b) });
    EXPECT_TRUE(dropFromElsewhere(left, data, QPointF(100, 100)));
    ASSERT_EQ(left.layer().size(), 2);
    // The file listed first is at index 1, because the second one was inserted in front of it. A
    // 20 x 20 image centred on (100, 100) starts at (90, 90); the next is moved by 10 both ways.
    EXPECT_EQ(left.layer().at(1)->bounds(), QRectF(90, 90, 20, 20));
    EXPECT_EQ(left.layer().at(0)->bounds(), QRectF(100, 100, 20, 20));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(DragDropTest, APictureDroppedOnAPhotoPlaceholderFillsItAndOneUndoTakesTheDropBack)
{
    const auto shape = left.add(QRectF(50, 50, 100, 100));
    shape->setIsPlaceholder(true);
    shape->setDrawPlaceholderText(true);
    shape->setPlaceholderTypeString(QStringLiteral("Photo"));
    // Leaves the undo stack empty, so that canUndo() at the end of a pass can show that the whole
    // drop was a single step.
    startFresh(left);
    const QString file = writeFile(QStringLiteral("photo.png"), encoded(40, 80, "PNG"));
    struct Case {
        const char* name;
        bool asFile;
    };
    // Both passes use the same placeholder, so the second one depends on the undo that ends the
    // first having emptied it again.
    for (const Case c : { Case { "file", true }, Case { "picture data", false } }) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        if (c.asFile)
            data.setUrls({ QUrl::fromLocalFile(file) });
        else
            data.setData(QStringLiteral("image/png"), encoded(40, 80, "PNG"));
        EXPECT_TRUE(dropFromElsewhere(left, data, QPointF(100, 100)));
        // The crop tools open on the filled placeholder.
        ASSERT_NE(left.view->croppingImage(), nullptr);
        EXPECT_EQ(left.view->croppingShape(), shape.get());
        EXPECT_FALSE(shape->drawsPlaceholderText());
        // Cropping ends before the undo group is closed, so filling and cropping are undone
        // together.
        left.view->finishCroppingImage();
        // The placeholder is filled, not joined by a new image.
        EXPECT_EQ(left.layer().size(), 1);
        EXPECT_TRUE(shape->isImageCrop());
        EXPECT_FALSE(shape->imageOfType(0).isNull());

        left.document.undoManager()->closeAutomaticGroup();
        ASSERT_TRUE(left.document.undoManager()->undo());
        EXPECT_TRUE(shape->imageOfType(0).isNull());
        EXPECT_TRUE(shape->drawsPlaceholderText());
        EXPECT_EQ(left.layer().size(), 1);
        EXPECT_FALSE(left.document.undoManager()->canUndo());
    }
}

TEST_F(DragDropTest, ADropThatChangesNothingAnswersFailure)
{
    // The name says PNG but the content cannot be read as a picture, so the failure comes from
    // reading the file and not from its type.
    const QString notPicture = writeFile(QStringLiteral("notes.png"), "not a picture");
    QMimeData unreadable;
    unreadable.setUrls({ QUrl::fromLocalFile(notPicture) });
    EXPECT_FALSE(dropFromElsewhere(left, unreadable, QPointF(100, 100)));
    EXPECT_EQ(alerts, std::vector<QString> { QStringLiteral("notes.png") }) << "one alert names the file";

    QMimeData colour;
    colour.setColorData(QColor(Qt::blue));
    EXPECT_FALSE(dropFromElsewhere(left, colour, QPointF(100, 100))) << "a colour over no graphic";

    QMimeData web;
    web.setUrls({ QUrl(QStringLiteral("https://example.org/a.png")) });
    EXPECT_FALSE(dropFromElsewhere(left, web, QPointF(100, 100))) << "no URL is fetched";
    EXPECT_EQ(left.layer().size(), 0);
}

TEST_F(DragDropTest, AColourDroppedOnAGraphicBecomesItsOpaqueFillColour)
{
    auto box = left.add(QRectF(50, 50, 100, 100));
    startFresh(left);
    QMimeData data;
    data.setColorData(QColor(0, 0, 255, 100));
    // The colour has alpha 100, yet the fill is expected with 255: only red, green and blue are
    // taken over.
    EXPECT_TRUE(dropFromElsewhere(left, data, QPointF(100, 100), Qt::CopyAction | Qt::LinkAction));
    const QColor fill = box->fillColor()->toQColor();
    EXPECT_EQ(fill.rgb(), QColor(Qt::blue).rgb());
    EXPECT_EQ(fill.alpha(), 255);
    EXPECT_EQ(left.undoName(), QStringLiteral("Set Fill Color"));

    // Another toolkit's form: four 16-bit channels.
    QMimeData raw;
    // Red, green, blue and alpha in that order, 8 bytes in all, in the byte order of the machine;
    // these values are an opaque red.
    const quint16 channels[4] = { 0xFFFF, 0, 0, 0xFFFF };
    raw.setData(QStringLiteral("application/x-color"),
        QByteArray(reinterpret_cast<const char*>(channels), sizeof channels));
    EXPECT_TRUE(dropFromElsewhere(left, raw, QPointF(100, 100)));
    EXPECT_EQ(box->fillColor()->toQColor().rgb(), QColor(Qt::red).rgb());
}

TEST_F(DragDropTest, PlainAndHTMLTextBecomeATextBoxOneAndAHalfTimesAsWideAsItsLine)
{
    QMimeData plain;
    plain.setText(QStringLiteral("Hello"));
    EXPECT_TRUE(dropFromElsewhere(left, plain, QPointF(50, 80)));
    QMimeData html;
    html.setHtml(QStringLiteral("<b>Bold</b> words"));
    EXPECT_TRUE(dropFromElsewhere(left, html, QPointF(50, 200)));

    ASSERT_EQ(left.layer().size(), 2);
    // The plain text was dropped first, so the later HTML box lies in front of it at index 0.
    auto* hello = dynamic_cast<RBTextArea*>(left.layer().at(1).get());
    auto* bold = dynamic_cast<RBTextArea*>(left.layer().at(0).get());
    ASSERT_TRUE(hello && bold);
    EXPECT_EQ(hello->contents()->string(), QStringLiteral("Hello"));
    EXPECT_EQ(bold->contents()->string(), QStringLiteral("Bold words"));
    // The limit is far wider than the text, so this measures it as one unwrapped line, the width
    // that the factor 1.5 applies to.
    const QSizeF line = hello->requiredSize(1000000);
    EXPECT_DOUBLE_EQ(hello->bounds().width(), 1.5 * line.width());
    EXPECT_EQ(hello->bounds().topLeft(), QPointF(50, 80))
        << "no field picture: the box starts at the pointer";
    EXPECT_EQ(hello->textResizeMask(), 0u) << "plain text keeps its size";
}

struct OperationCase {
    const char* what;
    // A function that fills the data, because QMimeData is a QObject and cannot be copied into a
    // table of parameters.
    std::function<void(QMimeData&)> fill;
    bool overGraphic;
    platform::DragOperations expected;
};

class OperationTest : public DragDropTest, public ::testing::WithParamInterface<OperationCase> { };

TEST_P(OperationTest, TheOperationFollowsWhatIsDraggedAndWhatIsUnderThePointer)
{
    left.add(QRectF(50, 50, 100, 100));
    QMimeData data;
    GetParam().fill(data);
    // The graphic covers 50 to 150 both ways, so (100, 100) is on it and (250, 250) is over the
    // empty page.
    const QPointF at = GetParam().overGraphic ? QPointF(100, 100) : QPointF(250, 250);
    EXPECT_EQ(operationOver(left, data, at), GetParam().expected) << GetParam().what;
}

// The answer depends on the type of the data and not on its content: the bytes "png" are no
// picture and still give a copy. Only for a colour does this table show the place mattering,
// generic over a graphic and none beside it.
INSTANTIATE_TEST_SUITE_P(Table, OperationTest,
    testing::Values(
        OperationCase { "graphics from another canvas",
            [](QMimeData& d) { d.setData(QStringLiteral("application/x-quom-print-line"), "()"); }, false,
            platform::DragOperationCopy },
        OperationCase { "colour over a graphic", [](QMimeData& d) { d.setColorData(QColor(Qt::red)); }, true,
            platform::DragOperationGeneric },
        OperationCase { "colour over nothing", [](QMimeData& d) { d.setColorData(QColor(Qt::red)); }, false,
            platform::DragOperationNone },
        OperationCase { "plain text", [](QMimeData& d) { d.setText(QStringLiteral("x")); }, false,
            platform::DragOperationCopy },
        OperationCase { "a PNG", [](QMimeData& d) { d.setData(QStringLiteral("image/png"), "png"); }, false,
            platform::DragOperationCopy },
        OperationCase { "nothing we read",
            [](QMimeData& d) { d.setData(QStringLiteral("x-unknown/x"), "?"); }, true,
            platform::DragOperationNone }));

} // namespace

/*
 * Checks what copying and cutting put on the clipboard and what pasting makes of graphics, text,
 * picture data and files. The tests put content there either through the view or as a QMimeData
 * set straight on the Qt clipboard, as another program would do. They then paste and compare the
 * layer, the bounds and the undo name. The clipboard is shared by the whole process, so each test
 * fills it before pasting. Pasted pictures are expected to be centred on a page 400 points wide
 * and high.
 */
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "labelora/model/RBGraphicsPasteboardData.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBPlainShapes.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/UndoManager.h"

#include "testing/TestFiles.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace {

QByteArray pngOfSize(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return testing_support::encodedImage(image, "PNG");
}

class ClipboardTest : public ::testing::Test, public canvas_test::CanvasScene<> {
protected:
    ClipboardTest()
        : canvas_test::CanvasScene<>(400)
    {
        // Files made for pasted pictures land in a temporary folder that goes away with the
        // fixture. The folder member is already constructed when this body runs.
        RBDocument::setAutoRecoverFolder(folder.path());
    }
    std::shared_ptr<RBRectangle> add(const QRectF& bounds)
    {
        auto shape = std::make_shared<RBRectangle>();
        shape->setBounds(bounds);
        // Inserted at index 0, so the shape added last is the frontmost.
        document.insertGraphic(shape, 0, 0, 0);
        shape->setDocument(&document);
        return shape;
    }
    RBLayer layer() const { return document.graphicsOnPage(0)->at(0); }
    QString undoName()
    {
        // Closes the running step, so the name read is that of the finished command and the next
        // command starts another.
        undo().closeAutomaticGroup();
        return undo().undoActionName();
    }
    platform::Pasteboard& pasteboard() { return platform::Pasteboard::generalPasteboard(); }
    // Another program takes the clipboard.
    void otherProgramSets(QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data); }

    QTemporaryDir folder;
};

TEST_F(ClipboardTest, CopyOffersTheGraphicsAndTheirPicture)
{
    auto a = add(QRectF(10, 10, 40, 30));
    auto b = add(QRectF(100, 100, 20, 20));
    view.selectGraphic(a);
    view.selectGraphic(b);
    view.copy();
    // The list is compared in order: the program's own form comes first, then the pictures for
    // other programs.
    EXPECT_EQ(pasteboard().types(),
        (QStringList { RBGraphicsPboardType, platform::PNGPboardType, platform::TIFFPboardType }));
    EXPECT_EQ(RBDocument::graphicsForData(pasteboard().dataForType(RBGraphicsPboardType)).graphics.size(), 2);
    const QImage png = QImage::fromData(pasteboard().dataForType(platform::PNGPboardType), "PNG");
    EXPECT_FALSE(png.isNull());
    EXPECT_FALSE(QImage::fromData(pasteboard().dataForType(platform::TIFFPboardType), "TIFF").isNull());
    // Copying changes nothing of the design.
    EXPECT_EQ(undoName(), QString());
}

TEST_F(ClipboardTest, PastesCascadeAfterACopyAndStartInPlaceAfterACut)
{
    auto a = add(QRectF(10, 10, 40, 30));
    view.selectGraphic(a);
    view.copy();
    // Each paste lies 10 further right and down than the one before: 20, 30, then 40. The newest
    // is in front and is the sole selection.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        startFresh();
        view.paste();
        ASSERT_EQ(layer().size(), 1 + i);
        EXPECT_EQ(layer().front()->bounds(), QRectF(10 + 10 * i, 10 + 10 * i, 40, 30));
        EXPECT_EQ(view.selectedGraphics(true), QList<RBGraphicRef> { layer().front() });
        EXPECT_EQ(undoName(), QStringLiteral("Paste"));
    }

    // The third paste, at (40, 40), is still selected and gets cut, leaving three graphics. The
    // first paste after a cut returns it to (40, 40), and the cascade starts with the second.
    view.cut();
    EXPECT_EQ(undoName(), QStringLiteral("Cut"));
    ASSERT_EQ(layer().size(), 3);
    view.paste();
    EXPECT_EQ(layer().front()->bounds(), QRectF(40, 40, 40, 30));
    view.paste();
    EXPECT_EQ(layer().front()->bounds(), QRectF(50, 50, 40, 30));
}

TEST_F(ClipboardTest, PasteKeepsTheFrontToBackOrder)
{
    auto back = add(QRectF(10, 10, 40, 30));
    auto front = add(QRectF(20, 20, 40, 30));
    // Selected back first, so a paste that followed the selection would reverse the pair.
    view.selectGraphic(back);
    view.selectGraphic(front);
    view.copy();
    view.paste();
    const RBLayer after = layer();
    ASSERT_EQ(after.size(), 4);
    // Both move by 10: the front copy from 20 to 30, the back one from 10 to 20.
    EXPECT_EQ(after[0]->bounds().topLeft(), QPointF(30, 30));
    EXPECT_EQ(after[1]->bounds().topLeft(), QPointF(20, 20));
}

TEST_F(ClipboardTest, ContentFromAnotherProgram)
{
    auto a = add(QRectF(10, 10, 40, 30));
    view.selectGraphic(a);
    view.copy();

    // Plain text: nothing.
    auto* text = new QMimeData;
    text->setText(QStringLiteral("hello"));
    // The clipboard takes ownership of the QMimeData, so the test doesn't delete it.
    otherProgramSets(text);
    startFresh();
    view.paste();
    // The graphic copied earlier must not be pasted either, since the text has replaced it on the
    // clipboard.
    EXPECT_EQ(layer().size(), 1);
    EXPECT_EQ(undoName(), QString());

    // A PNG: an image graphic at its size, centred on the page.
    auto* picture = new QMimeData;
    picture->setData(QStringLiteral("image/png"), pngOfSize(60, 40));
    otherProgramSets(picture);
    view.paste();
    ASSERT_EQ(layer().size(), 2);
    auto image = std::dynamic_pointer_cast<RBImage>(layer().front());
    ASSERT_NE(image, nullptr);
    // Centred: (400 - 60) / 2 = 170 and (400 - 40) / 2 = 180.
    EXPECT_EQ(image->bounds(), QRectF(170, 180, 60, 40));
    EXPECT_EQ(undoName(), QStringLiteral("Paste"));
    // Pasting the picture left one file in the auto-recover folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);

    // A web page's link beside a picture: the picture pastes.
    auto* browser = new QMimeData;
    browser->setUrls({ QUrl(QStringLiteral("https://example.com/a.png")) });
    browser->setData(QStringLiteral("image/png"), pngOfSize(20, 20));
    otherProgramSets(browser);
    view.paste();
    EXPECT_EQ(layer().size(), 3);
}

TEST_F(ClipboardTest, PastedFilesBecomeImagesAndUnreadableOnesNothing)
{
    // The capital extension checks that it is accepted in either case.
    const QString picture = folder.filePath(QStringLiteral("big.PNG"));
    {
        // The inner block destroys the QFile, which flushes and closes it before the paste reads
        // it.
        QFile file(picture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pngOfSize(800, 200));
    }
    // Has a picture's extension but no picture inside, so the name passes and reading fails.
    const QString notPicture = folder.filePath(QStringLiteral("notes.png"));
    {
        QFile file(notPicture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    auto* files = new QMimeData;
    files->setUrls({ QUrl::fromLocalFile(picture) });
    otherProgramSets(files);
    view.paste();
    // 800 points shrink to 320, and the height by the same factor from 200 to 80. That leaves 40
    // at each side and 160 above and below.
    ASSERT_EQ(layer().size(), 1);
    // Wider than the page: 80 % of the page's width, centred.
    EXPECT_EQ(layer().front()->bounds(), QRectF(40, 160, 320, 80));
    EXPECT_EQ(undoName(), QStringLiteral("Paste"));

    auto* both = new QMimeData;
    // The good file stands between two bad ones, so a failure must neither stop the rest nor undo
    // what was pasted.
    both->setUrls(
        { QUrl::fromLocalFile(notPicture), QUrl::fromLocalFile(picture), QUrl::fromLocalFile(notPicture) });
    otherProgramSets(both);
    startFresh();
    std::vector<QString> alerts;
    // Answers the alert in place of a user and collects its text.
    const platform::Alert::Responder previous
        = platform::Alert::setResponderForTesting([&](platform::Alert& alert) {
              alerts.push_back(alert.informativeText());
              return qint64(1000);
          });
    view.paste();
    // The responder refers to the local list of alerts, so the previous one goes back before that
    // list is gone.
    platform::Alert::setResponderForTesting(previous);
    EXPECT_EQ(layer().size(), 2);
    // One alert names both unreadable entries.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts.front(), QStringLiteral("notes.png\nnotes.png"));
    // The last file gave no image: the step is not named a paste.
    EXPECT_NE(undoName(), QStringLiteral("Paste"));
}

} // namespace

// The image well: files dropped in, the picture dragged out and away.
#include "labelora/inspector/RBDragImageView.h"

#include "platform/appkit/DragSession.h"
#include "platform/appkit/VanishAnimation.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives each test a well of 120 by 80, a count of its actions and a temporary folder holding one
// real picture and one text file. The folder is deleted with the fixture, so paths into it are
// good only during the test.
class DragImageViewTest : public ::testing::Test {
protected:
    DragImageViewTest()
    {
        well.resize(120, 80);
        well.setAction([this] { ++actions; });
        QImage picture(40, 20, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        picture.save(folder.filePath("logo.png"));
        // The file object closes at the end of the constructor, which flushes the text to disk
        // before a test body runs.
        QFile text(folder.filePath("notes.txt"));
        text.open(QIODevice::WriteOnly);
        text.write("not a picture");
    }

    QTemporaryDir folder;
    RBDragImageView well;
    int actions = 0;
};

TEST_F(DragImageViewTest, ADroppedPictureFileFillsTheWellAndAnotherFileLeavesItAsItWas)
{
    ASSERT_TRUE(well.takeDroppedFile(folder.filePath("logo.png")));
    ASSERT_NE(well.image(), nullptr);
    EXPECT_EQ(well.imageFilePath(), folder.filePath("logo.png"));
    EXPECT_TRUE(well.containsImage());
    EXPECT_EQ(actions, 1);

    // A file that is no picture and a file that does not exist are both refused without side
    // effects: picture, path and action count stay as the first drop left them.
    EXPECT_FALSE(well.takeDroppedFile(folder.filePath("notes.txt")));
    EXPECT_FALSE(well.takeDroppedFile(folder.filePath("missing.png")));
    EXPECT_NE(well.image(), nullptr);
    EXPECT_EQ(well.imageFilePath(), folder.filePath("logo.png"));
    EXPECT_EQ(actions, 1);

    // An image set by code has no file.
    well.setImage(well.image());
    // Even setting the very same image again clears the path, so a path is kept only for a picture
    // that came from a file.
    EXPECT_TRUE(well.imageFilePath().isEmpty());
}

// The vanish animations on the screen.
QList<platform::VanishAnimation*> puffs()
{
    QList<platform::VanishAnimation*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // topLevelWidgets() also returns hidden windows, so finished animations that have not been
        // deleted yet are filtered out by visibility.
        if (auto* puff = dynamic_cast<platform::VanishAnimation*>(window); puff && puff->isVisible())
            found.append(puff);
    }
    return found;
}

TEST_F(DragImageViewTest, ThePictureDroppedAwayVanishesAndOnTheWellStays)
{
    well.move(0, 0);
    ASSERT_TRUE(well.takeDroppedFile(folder.filePath("logo.png")));
    // dragEndedAt() takes screen coordinates, so the points below are built from the well's corner
    // on the screen.
    const QPointF corner = well.mapToGlobal(QPointF(0, 0));
    // Back on the well, its edges included.
    well.dragEndedAt(corner + QPointF(120, 80));
    EXPECT_NE(well.image(), nullptr);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(puffs().isEmpty()) << "no vanishing back on the well";
    // One point past the right edge of the 120-point well, which is enough to count as dropped
    // away.
    well.dragEndedAt(corner + QPointF(121, 40));
    const QList<platform::VanishAnimation*> shown = puffs();
    ASSERT_EQ(shown.size(), 1) << "the picture vanishes where it was dropped";
    // Converted to QRectF first because QRect::center() rounds to whole points.
    EXPECT_EQ(QRectF(shown.front()->geometry()).center(), corner + QPointF(121, 40));
    EXPECT_EQ(well.image(), nullptr);
    EXPECT_TRUE(well.imageFilePath().isEmpty());
    EXPECT_EQ(actions, 2);
    EXPECT_TRUE(well.containsImage()) << "the owner clears the flag";
}

TEST_F(DragImageViewTest, OnlyAWellThatMayGiveItsPictureStartsOneHalfTransparentCentredDrag)
{
    // Counts drags through a replacement runner that records the session and returns at once
    // instead of starting a real drag. The runner refers to these locals, so the previous one must
    // be put back before they go out of scope.
    int drags = 0;
    QImage dragged;
    QPointF placed;
    const platform::DragSession::Runner previous = platform::DragSession::setRunner([&](platform::DragSession& session) {
        ++drags;
        dragged = session.image();
        placed = session.imageLocation();
        return platform::DragOperations(platform::DragOperationNone);
    });
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    well.setImage(platform::Image::imageWithBitmap(picture));
    QTest::mousePress(&well, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(&well, QPoint(30, 30));
    EXPECT_EQ(drags, 0) << "the owner has not said the well holds an image";

    // setImage() alone does not raise this flag, unlike a dropped file, which is why the first
    // press started nothing.
    well.setContainsImage(true);
    QTest::mousePress(&well, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(&well, QPoint(30, 30));
    // A further move under the same press, to show that it does not start a second drag.
    QTest::mouseMove(&well, QPoint(40, 40));
    platform::DragSession::setRunner(previous);
    EXPECT_EQ(drags, 1) << "one press, one drag";
    // The 40 by 20 picture is centred in the 120 by 80 well: (120 - 40) / 2 = 40 and (80 - 20) / 2
    // = 30.
    EXPECT_EQ(placed, QPointF(40, 30));
    ASSERT_EQ(dragged.size(), QSize(40, 20));
    EXPECT_NEAR(dragged.pixelColor(10, 10).alphaF(), 0.5, 0.02);
}

} // namespace

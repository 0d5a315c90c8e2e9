/*
 * Starts one drag with platform::dragImage while a lambda set through setDragHandler stands in for
 * a real one, and checks what that lambda received and that its answer comes back as the drag's
 * result. The pasteboard and the hook are both cleared before the first check on the captured
 * values, so those must stand on their own.
 */
#include "platform/appkit/Drag.h"

#include <QWidget>

#include <gmock/gmock.h>

using platform::Pasteboard;

namespace {

TEST(Drag, TheHookCapturesTheImageTheOffsetAndACopyOfThePasteboard)
{
    QWidget source;
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    Pasteboard pasteboard;
    pasteboard.declareTypes({ platform::PNGPboardType, platform::FilenamesPboardType });
    pasteboard.setData("png bytes", platform::PNGPboardType);
    pasteboard.setPropertyList(QVariantList { "/tmp/a.png" }, platform::FilenamesPboardType);

    int calls = 0;
    QImage capturedImage;
    QPointF capturedLocation;
    QPointF capturedMouse;
    QSizeF capturedOffset;
    std::unique_ptr<QMimeData> capturedData;
    Qt::DropActions capturedActions;
    bool capturedSlideBack = false;
    QWidget* capturedSource = nullptr;
    const platform::DragHandler previous = platform::setDragHandler([&](platform::DragRequest& request) {
        ++calls;
        capturedSource = request.source;
        capturedImage = request.image;
        capturedLocation = request.imageLocation;
        capturedMouse = request.mouseLocation;
        capturedOffset = request.offset;
        capturedActions = request.actions;
        capturedSlideBack = request.slideBack;
        // Moving the data out makes the test its owner, so it can still be read after the request
        // is gone.
        capturedData = std::move(request.data);
        return Qt::CopyAction;
    });
    // The setter returns the handler it replaces, and an empty one shows that no hook was left
    // installed before this test.
    EXPECT_FALSE(previous);

    const Qt::DropAction action = platform::dragImage(
        &source, image, QPointF(10, 5), QPointF(30, 20), QSizeF(0, 0), pasteboard, true);
    // Emptying the pasteboard here is what lets the later checks tell a copy from a view of the
    // same data.
    pasteboard.declareTypes({});
    // The lambda refers to locals of this test, so it must be gone before they are, also when the
    // ASSERT below returns early.
    platform::setDragHandler({});

    EXPECT_EQ(action, Qt::CopyAction);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(capturedSource, &source);
    EXPECT_EQ(capturedImage, image);
    EXPECT_EQ(capturedLocation, QPointF(10, 5));
    EXPECT_EQ(capturedMouse, QPointF(30, 20));
    EXPECT_EQ(capturedOffset, QSizeF(0, 0));
    EXPECT_EQ(capturedActions, Qt::DropActions(Qt::CopyAction)) << "copy only unless asked";
    EXPECT_TRUE(capturedSlideBack);
    ASSERT_TRUE(capturedData);
    const Pasteboard dropped(*capturedData);
    EXPECT_THAT(dropped.types(),
        testing::UnorderedElementsAre(platform::PNGPboardType, platform::FilenamesPboardType));
    EXPECT_EQ(dropped.dataForType(platform::PNGPboardType), "png bytes") << "the drag keeps its own copy";
    EXPECT_EQ(dropped.propertyListForType(platform::FilenamesPboardType), QVariantList { "/tmp/a.png" });
}

} // namespace

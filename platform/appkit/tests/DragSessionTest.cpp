/*
 * Checks drags from both ends: what a session offers and what a view under the pointer learns and
 * answers. A runner put in by a test can take the place of the real drag and look at the session.
 * Without one, the offscreen session follows mouse events sent by the test and delivers enter,
 * move, leave and drop to the views. Small source and target widgets record what they get, and the
 * rest checks the mapping between drag operations and Qt's drop actions, and the scrolling near an
 * edge.
 */
#include "platform/appkit/DragSession.h"
#include "platform/appkit/Drag.h"
#include "testing/MouseGestures.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <gmock/gmock.h>

#include <optional>
#include <vector>

using platform::DraggingInfo;
using platform::DragOperation;
using platform::DragOperations;
using platform::DragSession;
using platform::Pasteboard;

namespace {

TEST(DragSession, TheRunnerSeesTheImageTheHotSpotTheOperationsAndTheDraggedContent)
{
    QWidget source;
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    Pasteboard pasteboard;
    pasteboard.declareTypes({ platform::PNGPboardType, platform::FilenamesPboardType });
    pasteboard.setData("png bytes", platform::PNGPboardType);
    pasteboard.setPropertyList(QVariantList { "/tmp/a.png" }, platform::FilenamesPboardType);

    int calls = 0;
    std::optional<Pasteboard> dropped;
    // The runner gets the session in place of a real drag, and its return value becomes the
    // result. The session is the current one just while this runs.
    const DragSession::Runner previous = DragSession::setRunner([&](DragSession& session) {
        ++calls;
        EXPECT_EQ(DragSession::current(), &session);
        EXPECT_EQ(session.source(), &source);
        EXPECT_EQ(session.image(), image);
        EXPECT_EQ(session.imageLocation(), QPointF(10, 5));
        // The pointer measured from the image's corner: (30, 20) - (10, 5) = (20, 15).
        EXPECT_EQ(session.hotSpot(), QPointF(20, 15));
        EXPECT_EQ(session.operations(), DragOperations(platform::DragOperationCopy))
            << "copy only unless asked";
        EXPECT_TRUE(session.slideBack());
        // Takes the contents out while the session is alive, for the checks after it has ended.
        dropped.emplace(session.mimeData());
        return DragOperations(platform::DragOperationCopy);
    });
    EXPECT_FALSE(previous);

    const Qt::DropAction action = platform::dragImage(
        &source, image, QPointF(10, 5), QPointF(30, 20), QSizeF(0, 0), pasteboard, true);
    // Empties the source pasteboard before the checks, so contents that still hung on it would be
    // missed.
    pasteboard.declareTypes({});
    // The runner refers to local variables of this test and must be gone before they are.
    DragSession::setRunner({});

    EXPECT_EQ(action, Qt::CopyAction);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(DragSession::current(), nullptr);
    ASSERT_TRUE(dropped);
    EXPECT_THAT(dropped->types(),
        testing::UnorderedElementsAre(platform::PNGPboardType, platform::FilenamesPboardType));
    EXPECT_EQ(dropped->dataForType(platform::PNGPboardType), "png bytes") << "the drag keeps its own copy";
    EXPECT_EQ(dropped->propertyListForType(platform::FilenamesPboardType), QVariantList { "/tmp/a.png" });
}

// A view that takes drops, answering one operation and noting what it heard.
class Target : public QWidget {
public:
    explicit Target(DragOperations answer)
        : answer(answer)
    {
        // Qt sends drag events just to widgets that accept drops.
        setAcceptDrops(true);
    }
    DragOperations answer;
    std::vector<QString> heard;
    std::optional<DraggingInfo> lastInfo;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { note("enter", *event); }
    void dragMoveEvent(QDragMoveEvent* event) override { note("move", *event); }
    // A leave event carries no position or data, so there is nothing to keep and nothing to
    // answer.
    void dragLeaveEvent(QDragLeaveEvent*) override { heard.push_back("leave"); }
    void dropEvent(QDropEvent* event) override { note("drop", *event); }

private:
    void note(const QString& what, QDropEvent& event)
    {
        heard.push_back(what);
        // Built before the answer changes the event, and kept so that the test can look at it
        // after the drag.
        lastInfo.emplace(this, event);
        platform::answerDragEvent(event, answer);
    }
};

// Starts a session from its press: a 20 x 10 image whose top-left corner is 5, 4 from the press.
class Source : public QWidget {
public:
    // No test expects this value, so a session that did not run cannot pass for one that ended
    // with no operation.
    DragOperations result = 99;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        Pasteboard pasteboard;
        pasteboard.declareTypes({ platform::StringPboardType });
        pasteboard.setString("dragged", platform::StringPboardType);
        DragSession session(this, pasteboard);
        QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::blue);
        // The image's corner and the pointer are both given in this view's coordinates; their
        // difference of (5, 4) is the hot spot.
        session.setImage(image, event->position() - QPointF(5, 4), event->position());
        session.setOperations(platform::DragOperationCopy | platform::DragOperationMove);
        result = session.exec();
    }
};

// Three views of 100 x 100 side by side: the source at x 0, the targets at 100 and 200. The window
// owns them through its layout.
struct Row {
    Row(DragOperations left, DragOperations right)
        : leftTarget(new Target(left))
        , rightTarget(new Target(right))
    {
        auto* layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(source);
        layout->addWidget(leftTarget);
        layout->addWidget(rightTarget);
        window.resize(300, 100);
        window.show();
        source->setFixedSize(100, 100);
        leftTarget->setFixedSize(100, 100);
        rightTarget->setFixedSize(100, 100);
        // Places the views now, since the drag starts without waiting for the layout's own event.
        layout->activate();
    }
    QWidget window;
    Source* source = new Source;
    Target* leftTarget;
    Target* rightTarget;
};

TEST(DragSession, OffscreenTheSessionFollowsTheMouseAndSendsTheDragEventsToTheViewsUnderIt)
{
    Row row(platform::DragOperationCopy, platform::DragOperationMove);
    // The points are in the source's coordinates: 150 and 160 lie over the left target and 250
    // over the right one, where the button goes up.
    testing_support::drag(row.source, { { 50, 50 }, { 150, 50 }, { 160, 55 }, { 250, 60 } });

    // As with Qt, a move follows every enter.
    EXPECT_EQ(row.leftTarget->heard, (std::vector<QString> { "enter", "move", "move", "leave" }));
    EXPECT_EQ(row.rightTarget->heard, (std::vector<QString> { "enter", "move", "drop" }));
    EXPECT_EQ(row.source->result, DragOperations(platform::DragOperationMove));
    ASSERT_TRUE(row.rightTarget->lastInfo);
    const DraggingInfo& info = *row.rightTarget->lastInfo;
    // In the target's own coordinates: 250 - 200 = 50. The image's corner below is (50 - 5, 60 -
    // 4) = (45, 56).
    EXPECT_EQ(info.draggingLocation(), QPointF(50, 60));
    EXPECT_EQ(info.draggingSource(), row.source);
    EXPECT_EQ(info.draggingSourceOperationMask(), platform::DragOperationCopy | platform::DragOperationMove);
    EXPECT_EQ(info.draggedImageRect(), QRectF(45, 56, 20, 10))
        << "the image keeps its place under the pointer";
    EXPECT_EQ(info.draggingPasteboard().stringForType(platform::StringPboardType), "dragged");
}

TEST(DragSession, AViewThatRefusesTheDragHearsNoMoreAndTheDragEndsWithNone)
{
    Row row(platform::DragOperationNone, platform::DragOperationCopy);
    // The last point is still over the view that refused, yet it brings neither a move nor a
    // leave, and the release brings no drop.
    testing_support::drag(row.source, { { 50, 50 }, { 150, 50 }, { 160, 50 } });
    EXPECT_EQ(row.leftTarget->heard, std::vector<QString> { "enter" })
        << "as Qt does: nothing after a refusal";
    EXPECT_TRUE(row.rightTarget->heard.empty());
    EXPECT_EQ(row.source->result, DragOperations(platform::DragOperationNone));
}

TEST(DragSession, ADragFromAnotherProgramHasNoSourceAndNoImage)
{
    Target target(platform::DragOperationCopy);
    QMimeData data;
    data.setText("from elsewhere");
    // Made by hand with no session running, as a drag from outside would arrive. The image rect
    // then shrinks to the pointer's position, and Qt's link action is read as the generic
    // operation.
    QDragMoveEvent event(
        QPoint(12, 7), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::AltModifier);
    const DraggingInfo info(&target, event);
    EXPECT_EQ(info.draggingSource(), nullptr);
    EXPECT_EQ(info.draggingLocation(), QPointF(12, 7));
    EXPECT_EQ(info.draggedImageRect(), QRectF(12, 7, 0, 0));
    EXPECT_EQ(
        info.draggingSourceOperationMask(), platform::DragOperationCopy | platform::DragOperationGeneric);
    EXPECT_EQ(info.modifiers(), Qt::AltModifier);
    EXPECT_EQ(info.draggingPasteboard().stringForType(platform::StringPboardType), "from elsewhere");
}

struct AnswerCase {
    DragOperations operation;
    Qt::DropActions possible;
    bool accepted;
    Qt::DropAction action;
};

class AnswerTest : public ::testing::TestWithParam<AnswerCase> { };

TEST_P(AnswerTest, TheOperationBecomesTheEventsAction)
{
    const AnswerCase& c = GetParam();
    QMimeData data;
    QDragMoveEvent event(QPoint(1, 1), c.possible, &data, Qt::LeftButton, Qt::NoModifier);
    // Starts out refused, so an accepted event can only come from the answer.
    event.ignore();
    platform::answerDragEvent(event, c.operation);
    EXPECT_EQ(event.isAccepted(), c.accepted);
    // The action of a refused event is not compared; the one in the first row of the table is just
    // a filler.
    if (c.accepted)
        EXPECT_EQ(event.dropAction(), c.action);
}

INSTANTIATE_TEST_SUITE_P(Table, AnswerTest,
    testing::Values(AnswerCase { platform::DragOperationNone, Qt::CopyAction, false, Qt::IgnoreAction },
        AnswerCase { platform::DragOperationCopy, Qt::CopyAction | Qt::MoveAction, true, Qt::CopyAction },
        AnswerCase { platform::DragOperationMove, Qt::CopyAction | Qt::MoveAction, true, Qt::MoveAction },
        AnswerCase { platform::DragOperationGeneric, Qt::CopyAction | Qt::LinkAction, true, Qt::LinkAction },
        // Another program that offers copy only: generic is taken as copy.
        AnswerCase { platform::DragOperationGeneric, Qt::CopyAction, true, Qt::CopyAction }));

TEST(DragSession, AutoscrollScrollsTowardsTheEdgeThePointerIsNear)
{
    QScrollArea area;
    area.resize(200, 200);
    auto* view = new QWidget;
    view->resize(1000, 1000);
    area.setWidget(view);
    area.show();
    // Four pixels inside the right edge and halfway down, so scrolling is due sideways and not up
    // or down. The point is handed over in the coordinates of the scrolled view.
    const QPointF nearRight
        = view->mapFromGlobal(area.viewport()->mapToGlobal(QPointF(area.viewport()->width() - 4, 100)));
    EXPECT_TRUE(platform::autoscrollForDrag(view, nearRight));
    EXPECT_GT(area.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(area.verticalScrollBar()->value(), 0);
    const int scrolled = area.horizontalScrollBar()->value();
    // Mapped afresh, because the scrolling above has moved the view under the same spot of the
    // viewport.
    const QPointF middle = view->mapFromGlobal(area.viewport()->mapToGlobal(QPointF(100, 100)));
    EXPECT_FALSE(platform::autoscrollForDrag(view, middle));
    EXPECT_EQ(area.horizontalScrollBar()->value(), scrolled);
    EXPECT_FALSE(platform::autoscrollForDrag(&area, QPointF(1, 1)))
        << "outside a scroll area nothing scrolls";
}

} // namespace

// Pages, matching pages and the linked text flow of the design editor: the
// range queries, disconnect and reconnect with their undo, page insertion and
// removal with the flow's container indexes, and boxes joining and leaving
// the flow on matching pages.
#include "labelora/canvas/RBEditController.h"

#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBEditorTestSupport.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"

#include "platform/foundation/UndoManager.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <gtest/gtest.h>

namespace {

using editor_test::Box;
using editor_test::EditorScene;
using PageRange = RBEditController::PageRange;

// The layer used for the insertions and lookups below; it is also the index into the list that
// graphicsOnPage() returns.
constexpr qint64 Layer = 1;

// Four pages with one parent and one shared box, unless told otherwise.
struct PagesScene : EditorScene {
    // A page's parent is the first page of its group: { 0, 0, 2, 2 } makes the groups 0 to 1 and 2
    // to 3. Pages without an entry in the list get parent 0.
    explicit PagesScene(qint64 pages, const QList<qint64>& parents = {})
        : EditorScene(pages)
    {
        for (qint64 i = 0; i < pages; ++i)
            document.setParentPageNum(parents.value(i, 0), i);
        shared->setBoundsNoOtherChanges(QRectF(10, 10, 50, 50));
        // One and the same object goes on every page, even when the parents describe two groups. A
        // test that needs different graphics in each group has to replace them itself.
        for (qint64 i = 0; i < pages; ++i)
            document.insertGraphic(shared, 0, Layer, i);
        forgetUndo();
    }
    // The open group is closed first, so that changes still being gathered are dropped together
    // with the finished steps.
    void forgetUndo()
    {
        document.undoManager()->closeAutomaticGroup();
        document.undoManager()->removeAllActions();
    }
    // Forgets the undo steps afterwards, so that a test's first command starts from an empty undo
    // stack.
    void select(qint64 page)
    {
        editor.selectGraphicView(canvas(page));
        forgetUndo();
    }
    // A failed ASSERT leaves only this helper. The calling test goes on and its later checks will
    // fail too.
    void undo()
    {
        document.undoManager()->closeAutomaticGroup();
        ASSERT_TRUE(document.undoManager()->undo());
    }
    QList<qint64> parents() const
    {
        QList<qint64> list;
        for (qint64 i = 0; i < document.numPages(); ++i)
            list.append(document.parentPageNumForPage(i));
        return list;
    }
    // Gives null when the layer has no graphic at the index, but the layer itself must exist.
    // Comparisons with the result compare identity, not content.
    RBGraphicRef graphicAt(qint64 page, qint64 index = 0) const
    {
        return document.graphicsOnPage(page)->at(Layer).value(index);
    }

    // Although declared last, it is initialised before the constructor's body runs, which is why
    // the body can insert it.
    std::shared_ptr<Box> shared = std::make_shared<Box>();
};

// A range is a first page and a count. Disconnecting runs from the selected page to the end of its
// group and is valid unless that page heads the group: page 2 of one group of four gives { 2, 2 }.
// Reconnecting names the whole group and is valid only when its head is selected and is not page
// 0.
TEST(RBEditControllerPagesTest, RangeQueriesDisconnectAndReconnect)
{
    struct Case {
        const char* name;
        QList<qint64> parents;
        qint64 selected;
        PageRange disconnect;
        bool disconnectValid;
        PageRange reconnect;
        bool reconnectValid;
    } const cases[] = {
        { "one group, page 2", { 0, 0, 0, 0 }, 2, { 2, 2 }, true, { 0, 4 }, false },
        { "first page", { 0, 0, 0, 0 }, 0, { 0, 4 }, false, { 0, 4 }, false },
        { "second group begins", { 0, 0, 2, 2 }, 2, { 2, 2 }, false, { 2, 2 }, true },
        { "inside the second group", { 0, 0, 2, 2 }, 3, { 3, 1 }, true, { 2, 2 }, false },
    };
    for (const Case& c : cases) {
        PagesScene scene(4, c.parents);
        scene.select(c.selected);
        // Shared by both queries, so it is checked after each call, before the next one overwrites
        // it.
        bool valid = false;
        EXPECT_EQ(scene.editor.pageRangeForDisconnectIsValid(&valid), c.disconnect) << c.name;
        EXPECT_EQ(valid, c.disconnectValid) << c.name;
        EXPECT_EQ(scene.editor.pageRangeForReconnectIsValid(&valid), c.reconnect) << c.name;
        EXPECT_EQ(valid, c.reconnectValid) << c.name;
    }
}

// A disconnected page becomes its own parent. With one page, page 3 stays in group 0 and keeps the
// shared box; with the range, page 3 follows page 2 into the new group.
TEST(RBEditControllerPagesTest, DisconnectingOnePageOrTheRangeGivesNewCopies)
{
    {
        PagesScene scene(4);
        scene.select(2);
        scene.editor.disconnectOnePage();
        EXPECT_EQ(scene.parents(), (QList<qint64> { 0, 0, 2, 0 }));
        // Comparing the pointers shows that page 2 got a copy, while page 3 still holds the very
        // same object as page 0.
        EXPECT_NE(scene.graphicAt(2), scene.shared);
        EXPECT_EQ(scene.graphicAt(3), scene.shared);
        EXPECT_EQ(scene.document.undoManager()->undoActionName(), QStringLiteral("Disconnect Page"));
    }
    {
        PagesScene scene(4);
        scene.select(2);
        scene.editor.disconnectPageRange();
        EXPECT_EQ(scene.parents(), (QList<qint64> { 0, 0, 2, 2 }));
        EXPECT_NE(scene.graphicAt(2), scene.shared);
        EXPECT_EQ(scene.graphicAt(3), scene.graphicAt(2)) << "the pages of the range share one set of copies";
    }
}

// The group of pages 2 and 3 joins the group before it and takes over its graphics. Undo has to
// bring back the parents and separate graphics.
TEST(RBEditControllerPagesTest, ReconnectingRebuildsTheRangeFromThePageBeforeAndUndoDisconnectsIt)
{
    PagesScene scene(4, { 0, 0, 2, 2 });
    const auto own = std::make_shared<Box>();
    // The constructor put the shared box on these pages too. It is replaced here, so that finding
    // it there again proves the reconnect did it.
    for (qint64 page : { 2, 3 }) {
        scene.document.removeGraphicAtIndex(0, Layer, page);
        scene.document.insertGraphic(own, 0, Layer, page);
    }
    scene.select(2);
    scene.editor.reconnectPageRange();
    EXPECT_EQ(scene.parents(), (QList<qint64> { 0, 0, 0, 0 }));
    EXPECT_EQ(scene.graphicAt(2), scene.shared);
    EXPECT_EQ(scene.graphicAt(3), scene.shared);
    EXPECT_EQ(scene.editor.numberOfPages(), 4);
    // Every canvas must still carry the number of the page it stands for after the pages were
    // rebuilt.
    for (qint64 i = 0; i < 4; ++i)
        EXPECT_EQ(scene.canvas(i)->multitextPageNum(), i);

    scene.undo();
    EXPECT_EQ(scene.parents(), (QList<qint64> { 0, 0, 2, 2 }));
    // Only a box other than the shared one is asked for, not the object that was there before the
    // reconnect.
    EXPECT_NE(scene.graphicAt(2), scene.shared);
}

TEST(RBEditControllerPagesTest, AddingAPageGivesItItsOwnCopiesAndParent)
{
    PagesScene scene(1);
    scene.editor.addPage();
    EXPECT_EQ(scene.document.numPages(), 2);
    EXPECT_EQ(scene.editor.numberOfPages(), 2);
    EXPECT_EQ(scene.parents(), (QList<qint64> { 0, 1 }));
    // A missing graphic would be null and would pass the comparison below, so its presence is
    // checked first.
    ASSERT_TRUE(scene.graphicAt(1));
    EXPECT_NE(scene.graphicAt(1), scene.shared);
}

// Index 0 is not a valid place to insert, and the page goes to the end. Unlike the page made by
// addPage(), this one joins group 0 and holds the shared box itself.
TEST(RBEditControllerPagesTest, InsertingAtPageZeroBeepsAndAppends)
{
    PagesScene scene(2);
    scene.editor.multitextInsertPageAtIndex(0, false);
    EXPECT_EQ(scene.document.numPages(), 3);
    EXPECT_EQ(scene.graphicAt(2), scene.shared);
    EXPECT_EQ(scene.parents(), (QList<qint64> { 0, 0, 0 }));
}

// A flow box on the page at index 0 of the layer, with its container index.
std::shared_ptr<RBTextArea> flowBox(RBDocument& document, qint64 page, qint64 index, qint64 at = 0)
{
    // The argument at is both the index in the layer and the row on the page: row 1 starts at y =
    // 80 and row 2 at 140, so boxes 40 high do not overlap. The document's flow storage has to be
    // created before this is called.
    auto box = std::make_shared<RBTextArea>();
    box->setBoundsNoOtherChanges(QRectF(20, 20 + 60 * at, 100, 40));
    document.insertGraphic(box, at, Layer, page);
    box->setMultitextContainerIndex(index, true);
    return box;
}

// The cast is unchecked: the graphic must be an RBTextArea and not null, so this cannot be used on
// the shared box.
qint64 indexOf(const RBGraphicRef& graphic)
{
    return static_cast<const RBTextArea&>(*graphic).multitextContainerIndex();
}

// Reads through the layout manager, so it may only be called while the document has a text flow.
qint64 containers(const RBDocument& document)
{
    return qint64(document.multitextLayoutManager()->textContainers().size());
}

// Page 1 holds containers 1 and 2. Removing it leaves two of four, and the box behind them moves
// from index 3 to 1.
TEST(RBEditControllerPagesTest, RemovingAPageTakesItsContainersAndRenumbersTheLaterBoxes)
{
    PagesScene scene(3);
    scene.document.createMultitextStorage();
    // Inserted at index 0, which pushes the shared box to index 1 on this page. On the other pages
    // the flow boxes come after it.
    flowBox(scene.document, 0, 0);
    flowBox(scene.document, 1, 1, 1);
    flowBox(scene.document, 1, 2, 2);
    const auto last = flowBox(scene.document, 2, 3, 1);
    scene.forgetUndo();

    scene.select(1);
    scene.editor.removePage();
    EXPECT_EQ(scene.document.numPages(), 2);
    EXPECT_EQ(scene.editor.numberOfPages(), 2);
    EXPECT_EQ(containers(scene.document), 2);
    EXPECT_EQ(last->multitextContainerIndex(), 1);
    EXPECT_EQ(scene.editor.selectedPageNum(), 0);

    // Remove Page is undone in one step, flow boxes included.
    EXPECT_EQ(scene.document.undoManager()->undoActionName(), QStringLiteral("Remove Page"));
    scene.undo();
    EXPECT_EQ(scene.document.numPages(), 3);
    EXPECT_EQ(scene.editor.numberOfPages(), 3);
    // One undo has to restore the page, its two containers and the old number of the box on the
    // page after it.
    EXPECT_EQ(containers(scene.document), 4);
    EXPECT_EQ(last->multitextContainerIndex(), 3);
    EXPECT_EQ(indexOf(scene.graphicAt(1, 1)), 1);
    EXPECT_EQ(indexOf(scene.graphicAt(1, 2)), 2);

    // Removals for flow underflow register nothing.
    scene.forgetUndo();
    // Called with -1 in place of a page number. The page goes, but there must be nothing to undo
    // afterwards.
    scene.editor.multitextRemovePageAtIndex(-1);
    EXPECT_EQ(scene.document.numPages(), 2);
    scene.document.undoManager()->closeAutomaticGroup();
    EXPECT_FALSE(scene.document.undoManager()->canUndo());
}

// When page 2 goes, the old page 3 moves up to number 2 and heads what is left of the group, so
// its parent is its own new number: { 0, 0, 2 }.
TEST(RBEditControllerPagesTest, RemovingAGroupHeadHandsTheGroupToItsNextPage)
{
    PagesScene scene(4, { 0, 0, 2, 2 });
    scene.select(2);
    scene.editor.removePage();
    EXPECT_EQ(scene.parents(), (QList<qint64> { 0, 0, 2 }));
}

// A box in the flow has one container, so matching pages cannot share it and each gets its own
// copy. Containers are numbered page by page, and within a page in the order of the boxes.
TEST(RBEditControllerPagesTest, JoiningTheFlowOnMatchingPagesNumbersTheCopiesInPageOrder)
{
    PagesScene scene(2);
    const auto first = std::make_shared<RBTextArea>();
    first->setContents(QStringLiteral("one"));
    const auto second = std::make_shared<RBTextArea>();
    second->setContents(QStringLiteral("two"));
    for (qint64 page : { 0, 1 }) {
        scene.document.insertGraphic(first, 0, Layer, page);
        scene.document.insertGraphic(second, 1, Layer, page);
    }
    scene.select(0);

    // The first join also creates the flow. The two copies get indexes 0 and 1, but the text "one"
    // goes into the storage only once.
    scene.editor.insertInTextFlow(first);
    EXPECT_EQ(scene.document.undoManager()->undoActionName(), QStringLiteral("Create Text Flow"));
    EXPECT_EQ(indexOf(scene.graphicAt(0, 0)), 0);
    EXPECT_EQ(indexOf(scene.graphicAt(1, 0)), 1);
    EXPECT_EQ(scene.document.multitextStorage()->string(), QStringLiteral("one"));
    // A reference, so that at(2) further down reads the list as it stands after the second join.
    // The container itself is kept by value, to be found again at its new place.
    const auto& list = scene.document.multitextLayoutManager()->textContainers();
    const auto pageOneFirst = list.at(1);
    scene.forgetUndo();

    // The order becomes first and second on page 0, then first and second on page 1. The first box
    // of page 1 therefore moves from index 1 to 2, and its container has to move with it.
    scene.editor.insertInTextFlow(second);
    EXPECT_EQ(scene.document.undoManager()->undoActionName(), QStringLiteral("Insert In Text Flow"));
    EXPECT_EQ(indexOf(scene.graphicAt(0, 1)), 1);
    EXPECT_EQ(indexOf(scene.graphicAt(1, 0)), 2);
    EXPECT_EQ(indexOf(scene.graphicAt(1, 1)), 3);
    ASSERT_EQ(containers(scene.document), 4);
    EXPECT_EQ(list.at(2), pageOneFirst) << "each container sits at its box's index in the list";

    // A selected flow box, and a plain one after it leaves with its copies.
    scene.canvas(0)->selectGraphic(scene.graphicAt(0, 1));
    EXPECT_EQ(scene.editor.multitextTypeOfSelectedObject(), 1);
    // Both copies of the second box leave together: four containers become two, and the first box
    // on page 1 goes back from 2 to 1.
    scene.editor.toggleTextFlow();
    EXPECT_EQ(containers(scene.document), 2);
    EXPECT_EQ(indexOf(scene.graphicAt(1, 0)), 1);
    EXPECT_FALSE(dynamic_cast<RBTextArea&>(*scene.graphicAt(0, 1)).isInTextFlow());
    // Outside the flow the pages can share one object again, so the separate copies are replaced
    // by a single one.
    EXPECT_EQ(scene.graphicAt(0, 1), scene.graphicAt(1, 1)) << "one plain copy on every matching page";
}

TEST(RBEditControllerPagesTest, TheLastBoxLeavingTheFlowDeletesItsStorage)
{
    PagesScene scene(1);
    const auto box = std::make_shared<RBTextArea>();
    box->setContents(QStringLiteral("alone"));
    scene.document.insertGraphic(box, 0, Layer, 0);
    scene.select(0);
    scene.editor.insertInTextFlow(box);
    // Read back from the page, since joining the flow may have put another object in the box's
    // place.
    const RBGraphicRef joined = scene.graphicAt(0);
    const RBGraphicRef plain = scene.editor.removeFromTextFlow(joined);
    // The flow ends with its last box: no empty storage stays behind in the document.
    EXPECT_EQ(scene.document.multitextStorage(), nullptr);
    scene.canvas(0)->clearSelection();
    scene.canvas(0)->selectGraphic(plain);
    EXPECT_EQ(scene.editor.multitextTypeOfSelectedObject(), 0);
    // Unlike the selection above, this one is made without clearing first. The type is 1 for a
    // flow box, 0 for a plain text box and -1 here, with the shared box selected.
    scene.canvas(0)->selectGraphic(scene.shared);
    EXPECT_EQ(scene.editor.multitextTypeOfSelectedObject(), -1);
}

// Flow boxes on pages 0 and 1 of the pages, and a text that the first one takes whole.
struct OverflowScene : PagesScene {
    // The boxes and the text must be in place before the last line, because whether a page is
    // added depends on where the text ends. The first box takes all of it, so the one on page 1
    // stays empty.
    explicit OverflowScene(qint64 pages)
        : PagesScene(pages)
    {
        document.createMultitextStorage();
        flowBox(document, 0, 0);
        flowBox(document, 1, 1, 1);
        document.multitextStorage()->replaceCharactersInRange({ 0, 0 }, QStringLiteral("text"));
        select(pages - 1);
        // Passes -1 and true, the overflow form of the call, where the test above passes a page
        // index and false.
        editor.multitextInsertPageAtIndex(-1, true);
    }
};

// Page 2 has no flow box, so page 1 is the one copied. The new page 3 gets container 2 at the same
// layer index, and is its own parent.
TEST(RBEditControllerPagesTest, OverflowCopiesTheLastPageWithFlowBoxesAndDisconnectsIt)
{
    OverflowScene scene(3);
    ASSERT_EQ(scene.document.numPages(), 4);
    EXPECT_EQ(indexOf(scene.graphicAt(3, 1)), 2);
    EXPECT_EQ(containers(scene.document), 3);
    EXPECT_EQ(scene.parents().at(3), 3);
}

// With two pages, the last one holds the empty flow box. There is still room for text there, so
// the page count and the two containers stay as they are.
TEST(RBEditControllerPagesTest, OverflowAddsNoPageAfterALastPageThatTookNoText)
{
    OverflowScene scene(2);
    EXPECT_EQ(scene.document.numPages(), 2);
    EXPECT_EQ(containers(scene.document), 2);
}

} // namespace

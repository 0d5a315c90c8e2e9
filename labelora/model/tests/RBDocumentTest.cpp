/*
 * Checks how a design document stores pages, layers and graphics, and how it tracks changes. The
 * first fixture holds a document and three graphics; its tests edit the document by graphic,
 * index, layer and page, then compare the layer's pointers with the expected order. Edits gather
 * in the undo manager's automatic group until endStep closes it, so where a test calls endStep
 * decides what one undo takes back. The second fixture builds on the first with named steps, to
 * check the edited flag, saving, menu items and closing.
 */
#include "RBDocumentTestSupport.h"

#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"

using namespace document_test;

namespace {

// The layer as a list of graphic identities, for comparisons.
std::vector<const RBGraphic*> identities(const RBLayer& layer)
{
    std::vector<const RBGraphic*> result;
    for (const RBGraphicRef& graphic : layer)
        result.push_back(graphic.get());
    return result;
}

class RBDocumentStoreTest : public DocumentFolderTest {
protected:
    RBDocument document;
    // Each graphic is 20 wide and 10 high from y 10, so a covers x 0 to 20, b 30 to 50 and c 60 to
    // 80. They do not overlap, and their bounds tell them apart.
    RBGraphicRef a = graphicAt(0), b = graphicAt(30), c = graphicAt(60);

    // insertGraphic takes the graphic, its index in the layer, the layer and the page. The three
    // inserts share one step, so a single undo empties the layer again.
    void fillLayer1()
    {
        document.insertGraphic(a, 0, 1, 0);
        document.insertGraphic(b, 1, 1, 0);
        document.insertGraphic(c, 2, 1, 0);
        endStep();
    }
    // The page must exist, since graphicsOnPage gives null for a missing one and the result is
    // dereferenced here. A test that needs the state before an edit copies the layer.
    const RBLayer& layer(qint64 index, qint64 page = 0) { return (*document.graphicsOnPage(page))[index]; }
    void endStep() { document.undoManager()->closeAutomaticGroup(); }
};

TEST_F(RBDocumentStoreTest, ANewDocumentHasOnePageOfTwoVisibleLayers)
{
    EXPECT_EQ(document.numPages(), 1);
    ASSERT_EQ(document.graphicsOnPage(0)->size(), 2);
    EXPECT_EQ(document.graphicsOnPage(1), nullptr);
    EXPECT_EQ(document.layerCount(), 2);
    EXPECT_EQ(document.layerNameAtIndex(0), "Background");
    EXPECT_EQ(document.layerNameAtIndex(1), "Foreground");
    EXPECT_EQ(document.selectedLayerIndex(), 1);
    EXPECT_TRUE(document.layerAtIndexIsVisible(0));
    EXPECT_TRUE(document.layerAtIndexIsVisible(1));
    EXPECT_FALSE(document.isDocumentEdited());
}

TEST_F(RBDocumentStoreTest, InsertAndRemoveAreUndone)
{
    fillLayer1();
    EXPECT_EQ(a->document(), &document);
    EXPECT_EQ(identities(layer(1)), (std::vector<const RBGraphic*> { a.get(), b.get(), c.get() }));

    document.removeGraphic(b, 1, 0);
    endStep();
    EXPECT_EQ(identities(layer(1)), (std::vector<const RBGraphic*> { a.get(), c.get() }));
    document.undoManager()->undo();
    EXPECT_EQ(identities(layer(1)), (std::vector<const RBGraphic*> { a.get(), b.get(), c.get() }));
    document.undoManager()->redo();
    EXPECT_EQ(identities(layer(1)), (std::vector<const RBGraphic*> { a.get(), c.get() }));

    document.undoManager()->undo();
    document.undoManager()->undo();
    EXPECT_TRUE(layer(1).isEmpty());
    document.undoManager()->redo();
    EXPECT_EQ(layer(1).size(), 3);
}

TEST_F(RBDocumentStoreTest, MovingInsideALayerAndBack)
{
    struct Case {
        int graphic; // index into a, b, c
        // Gaps are counted while the graphic is still in the layer: 0 lies before a and 3 after c.
        // Moving a to gap 2 puts it between b and c, where it ends at index 1, not 2.
        qint64 gap;
        std::vector<int> order;
    };
    const std::vector<Case> cases {
        { 0, 2, { 1, 0, 2 } }, { 2, 0, { 2, 0, 1 } }, { 0, 3, { 1, 2, 0 } },
        { 1, 2, { 0, 1, 2 } }, // its own place: nothing happens
    };
    fillLayer1();
    const RBLayer original = layer(1);
    for (const Case& test : cases) {
        document.moveGraphic(original[test.graphic], test.gap, 1, 0);
        endStep();
        RBLayer expected;
        for (int i : test.order)
            expected.append(original[i]);
        EXPECT_EQ(identities(layer(1)), identities(expected)) << "gap " << test.gap;
        // A move to its own place records no step. An undo after it would take back the step of
        // fillLayer1 and empty the layer.
        if (expected != original)
            document.undoManager()->undo();
        EXPECT_EQ(identities(layer(1)), identities(original)) << "undo of gap " << test.gap;
    }
}

TEST_F(RBDocumentStoreTest, OutOfRangePlacesBeepAndChangeNothing)
{
    fillLayer1();
    BeepCounter counter;
    const RBGraphicRef d = graphicAt(90);
    document.insertGraphic(d, 0, 1, 1);
    document.insertGraphic(d, 0, 2, 0);
    // Inserting at the count appends, so in a layer of three index 3 would do and 4 is the first
    // refused. For removal 3 is already too high.
    document.insertGraphic(d, 4, 1, 0);
    document.insertGraphic(d, -1, 1, 0);
    document.removeGraphicAtIndex(3, 1, 0);
    document.removeGraphicAtIndex(0, 1, -1);
    document.removeGraphic(a, 5, 0);
    document.moveGraphic(a, 4, 1, 0);
    document.moveGraphic(a, 0, 1, 7);
    document.setGraphics({}, 1);
    document.replaceLayerNameAtIndex(2, "x");
    document.showLayerAtIndex(2, false);
    document.deleteLayerAtIndex(2);
    document.moveLayerAtIndex(0, 2);
    document.insertLayerWithName("x", 3);
    EXPECT_EQ(counter.beeps, 15);
    EXPECT_EQ(document.layerCount(), 2);
    EXPECT_EQ(identities(layer(1)), (std::vector<const RBGraphic*> { a.get(), b.get(), c.get() }));
    EXPECT_EQ(d->document(), nullptr);
    // A graphic that is not there is no error: nothing happens, silently.
    document.removeGraphic(d, 1, 0);
    document.moveGraphic(d, 0, 1, 0);
    EXPECT_EQ(counter.beeps, 15);
}

TEST_F(RBDocumentStoreTest, SetGraphicsReplacesThePageAndKeepsSurplusLayers)
{
    document.insertLayerWithName("Top", 2);
    document.insertGraphic(a, 0, 2, 0);
    // Two layers are given for a page of three: b and c land on layers 0 and 1, while layer 2
    // stays and loses a.
    document.setGraphics({ RBLayer { b }, RBLayer { c } }, 0);
    endStep();
    ASSERT_EQ(document.graphicsOnPage(0)->size(), 3);
    EXPECT_EQ(identities(layer(0)), std::vector<const RBGraphic*> { b.get() });
    EXPECT_EQ(identities(layer(1)), std::vector<const RBGraphic*> { c.get() });
    EXPECT_TRUE(layer(2).isEmpty());
    // endStep was not called after the insert, so this one undo takes back both it and the
    // replacement. Layer 2 itself is still there to be read.
    document.undoManager()->undo();
    EXPECT_TRUE(layer(0).isEmpty());
    EXPECT_TRUE(layer(1).isEmpty());
    EXPECT_TRUE(layer(2).isEmpty()) << "insert and replace were one step";
}

TEST_F(RBDocumentStoreTest, MovingLayersCarriesNamesAndFlags)
{
    struct Case {
        // Unlike the gap of a moved graphic, to is the index the layer has afterwards: moving 0 to
        // 2 turns L0, L1, L2 into L1, L2, L0.
        qint64 from, to;
        QStringList names;
    };
    for (const Case& test : { Case { 0, 2, { "L1", "L2", "L0" } }, Case { 2, 0, { "L2", "L0", "L1" } } }) {
        RBDocument layered;
        layered.replaceLayerNameAtIndex(0, "L0");
        layered.replaceLayerNameAtIndex(1, "L1");
        layered.insertLayerWithName("L2", 2);
        layered.showLayerAtIndex(test.from, false);
        const RBGraphicRef marker = graphicAt(0);
        layered.insertGraphic(marker, 0, test.from, 0);

        layered.moveLayerAtIndex(test.from, test.to);
        QStringList names;
        for (qint64 i = 0; i < layered.layerCount(); ++i)
            names << layered.layerNameAtIndex(i);
        EXPECT_EQ(names, test.names);
        EXPECT_FALSE(layered.layerAtIndexIsVisible(test.to));
        EXPECT_EQ((*layered.graphicsOnPage(0))[test.to].first(), marker);
    }
}

TEST_F(RBDocumentStoreTest, MovingAndDuplicatingGraphicsBetweenLayersKeepsTheirOrder)
{
    fillLayer1();
    // The copy goes right above its source with the same name. Its graphics are new objects with
    // equal bounds, which is why bounds and pointers are compared separately.
    document.duplicateLayerAtIndex(1);
    ASSERT_EQ(document.layerCount(), 3);
    EXPECT_EQ(document.layerNameAtIndex(2), "Foreground");
    ASSERT_EQ(layer(2).size(), 3);
    EXPECT_EQ(layer(2)[0]->bounds(), a->bounds());
    EXPECT_EQ(layer(2)[2]->bounds(), c->bounds());
    EXPECT_NE(layer(2)[0], a);

    document.moveGraphics(RBLayer { a, c }, 1, 0);
    EXPECT_EQ(identities(layer(0)), (std::vector<const RBGraphic*> { a.get(), c.get() }));
    EXPECT_EQ(identities(layer(1)), std::vector<const RBGraphic*> { b.get() });
    // Without a list the whole layer moves. The newcomers go in front of what the target holds, so
    // layer 1 reads a, c, b.
    document.moveGraphics(std::nullopt, 0, 1);
    EXPECT_EQ(identities(layer(1)), (std::vector<const RBGraphic*> { a.get(), c.get(), b.get() }));

    document.deleteGraphicsOnLayer(1);
    EXPECT_TRUE(layer(1).isEmpty());
    endStep();
    document.undoManager()->undo();
    EXPECT_EQ(layer(1).size(), 3);
}

TEST_F(RBDocumentStoreTest, AskingForAMissingLayerAddsExactlyOne)
{
    // Asking about a layer that does not exist changes the document: one layer is added at the
    // end, giving three rather than the six that index 5 would need.
    EXPECT_TRUE(document.layerAtIndexIsVisible(5));
    EXPECT_EQ(document.layerCount(), 3);
    EXPECT_EQ(document.layerNameAtIndex(2), "New Layer");
}

TEST_F(RBDocumentStoreTest, WindowsRedrawChangedGraphicsAndCurveMakingEndsOnRemoval)
{
    WindowLog log;
    document.addWindowController(std::make_unique<RecordingWindow>(&log));
    document.addPageWithGraphics({ RBLayer(), RBLayer() });
    document.insertGraphic(a, 0, 1, 1);
    ASSERT_FALSE(log.invalidated.empty());
    EXPECT_EQ(log.invalidated.back(), std::make_pair<const RBGraphic*>(a.get(), qint64(1)));

    log.invalidated.clear();
    // The change is made on the graphic alone; it has to reach the window through the document,
    // with page 1 found for it.
    a->setRotation(30);
    ASSERT_FALSE(log.invalidated.empty());
    EXPECT_EQ(log.invalidated.back().second, 1);

    log.bezierMode = true;
    document.removeGraphicAtIndex(0, 1, 1);
    EXPECT_FALSE(log.bezierMode);
}

TEST_F(RBDocumentStoreTest, BoundsOfAListAreTheUnionOfTheGraphics)
{
    EXPECT_EQ(RBDocument::boundsForGraphics({}), QRectF());
    EXPECT_EQ(RBDocument::boundsForGraphics({ a, c }), QRectF(0, 10, 80, 10));
    const QRectF drawing = RBDocument::drawingBoundsForGraphics({ a, c });
    EXPECT_TRUE(drawing.contains(QRectF(0, 10, 80, 10)));
    EXPECT_TRUE(RBDocument::shadowBoundsForGraphics({ a, c }).contains(drawing));
}

// Change tracking.

class RBDocumentChangeTest : public RBDocumentStoreTest {
protected:
    void recordStep(const QString& name)
    {
        document.insertGraphic(graphicAt(0), 0, 1, 0);
        // The name has to be set while the group is open, so that it belongs to the step endStep
        // closes.
        document.undoManager()->setActionName(name);
        endStep();
    }
};

TEST_F(RBDocumentChangeTest, ASelectionChangeNeverMarksTheDesignEdited)
{
    WindowLog log;
    document.addWindowController(std::make_unique<RecordingWindow>(&log));
    // The step inserts a graphic like any other, so it is the action name alone that keeps it from
    // counting as an edit.
    recordStep("Selection Change");
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_FALSE(log.edited);

    recordStep("Move");
    EXPECT_TRUE(document.isDocumentEdited());
    EXPECT_TRUE(log.edited);
}

TEST_F(RBDocumentChangeTest, TheChangeCountFollowsUndo)
{
    recordStep("Move");
    recordStep("Resize");
    EXPECT_TRUE(document.isDocumentEdited());
    document.undoManager()->undo();
    EXPECT_TRUE(document.isDocumentEdited());
    document.undoManager()->undo();
    EXPECT_FALSE(document.isDocumentEdited());
    document.undoManager()->redo();
    EXPECT_TRUE(document.isDocumentEdited());
}

TEST_F(RBDocumentChangeTest, SavingEndsTheUndoHistory)
{
    recordStep("Move");
    ASSERT_TRUE(document.saveDocumentAs(path("a.quomlb"), {}, nullptr));
    EXPECT_FALSE(document.isDocumentEdited());
    EXPECT_FALSE(document.undoManager()->canUndo());

    // Clearing then marking a change edits the design again.
    document.resetThenSetChangeCount();
    EXPECT_TRUE(document.isDocumentEdited());
}

TEST_F(RBDocumentChangeTest, SaveAndRevertAreOfferedAsTheStateAllows)
{
    EXPECT_TRUE(document.validateMenuItem("saveDocument:"));
    // An untitled design can be saved but has no file to go back to. After saving neither is
    // offered, and the next edit offers both.
    EXPECT_FALSE(document.validateMenuItem("revertDocumentToSaved:"));
    ASSERT_TRUE(document.saveDocumentAs(path("a.quomlb"), {}, nullptr));
    EXPECT_FALSE(document.validateMenuItem("saveDocument:"));
    EXPECT_FALSE(document.validateMenuItem("revertDocumentToSaved:"));
    recordStep("Move");
    EXPECT_TRUE(document.validateMenuItem("saveDocument:"));
    EXPECT_TRUE(document.validateMenuItem("revertDocumentToSaved:"));
    EXPECT_TRUE(document.validateMenuItem("print:"));
}

TEST_F(RBDocumentChangeTest, ClosingStopsObservingAndDropsTheDocumentsUndoActions)
{
    recordStep("Move");
    document.close();
    EXPECT_FALSE(document.undoManager()->canUndo());
}

} // namespace

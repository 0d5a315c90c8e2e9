// The linked text flow of a document: its page bookkeeping and the page
// additions and removals that the flow's layout asks of the window.
#include "RBDocumentTestSupport.h"

#include "labelora/model/RBTextArea.h"

#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextContainer.h"

using namespace document_test;
using platform::LayoutManager;
using platform::TextContainer;

namespace {

// A window whose design editor adds and removes flow pages as the real one
// does: a new page carries one flow box continuing the flow of the last page.
class FlowWindow : public RBDocumentWindowDelegate {
public:
    FlowWindow(RBDocument& document, QStringList& log, QSizeF boxSize)
        : _document(document)
        , _log(log)
        , _boxSize(boxSize)
    {
    }
    qint64 mode() const override { return windowMode; }
    void multitextAddPage() override
    {
        _log.append(QStringLiteral("add"));
        if (!editorChangesPages)
            return;
        // The count before the addition is the index of the new page: with three pages it becomes
        // page 3. It takes over the parent of the page before it, which keeps it in the same flow.
        const qint64 page = _document.numPages();
        _document.addPageWithGraphics(RBPage { RBLayer(), RBLayer() });
        _document.setParentPageNum(_document.parentPageNumForPage(page - 1), page);
        addFlowBox(_document, page, _boxSize);
    }
    void multitextRemovePageAtIndex(qint64 page) override
    {
        _log.append(QStringLiteral("remove %1").arg(page));
        if (!editorChangesPages)
            return;
        // The containers go first, then later boxes are renumbered, and the page goes last,
        // because both earlier steps read the pages by their old numbers.
        std::vector<qint64> indices;
        for (const RBLayer& layer : *_document.graphicsOnPage(page)) {
            for (const RBGraphicRef& graphic : layer) {
                if (auto* box = dynamic_cast<RBTextArea*>(graphic.get()); box && box->isInTextFlow())
                    indices.push_back(box->multitextContainerIndex());
            }
        }
        // Highest index first, since each removal moves the containers behind it down by one.
        // Removing 2 and then 3 would take away what was container 4.
        std::sort(indices.rbegin(), indices.rend());
        for (qint64 index : indices)
            _document.multitextLayoutManager()->removeTextContainerAtIndex(static_cast<int>(index));
        // The containers of later pages follow the removed ones and have moved down, so their
        // boxes are renumbered by as many: with one container removed, the box of container 2 now
        // names 1. Passing false only renumbers and adds no container.
        for (qint64 later = page + 1; later < _document.numPages(); ++later) {
            for (const RBLayer& layer : *_document.graphicsOnPage(later)) {
                for (const RBGraphicRef& graphic : layer) {
                    if (auto* box = dynamic_cast<RBTextArea*>(graphic.get()); box && box->isInTextFlow())
                        box->setMultitextContainerIndex(
                            box->multitextContainerIndex() - static_cast<qint64>(indices.size()), false);
                }
            }
        }
        _document.removePageAtIndex(page);
    }
    void setTextOverflow(bool overflow) override { _log.append(QStringLiteral("overflow %1").arg(overflow)); }
    void setTextUnderflow(bool underflow) override
    {
        _log.append(QStringLiteral("underflow %1").arg(underflow));
    }

    // A flow box with the next container of the flow.
    static std::shared_ptr<RBTextArea> addFlowBox(RBDocument& document, qint64 page, QSizeF size)
    {
        auto box = std::make_shared<RBTextArea>();
        box->setBounds(QRectF(QPointF(10, 10), size));
        document.insertGraphic(box, 0, 1, page);
        // The current count becomes the index of the new container: 0 for the first box.
        // containers is a reference, so after the call with true its back() is the container just
        // added.
        const auto& containers = document.multitextLayoutManager()->textContainers();
        box->setMultitextContainerIndex(static_cast<qint64>(containers.size()), true);
        containers.back()->setContainerSize(size);
        return box;
    }

    qint64 windowMode = DesignMode;
    // When false the window only logs, so the cause of a request stays in place.
    bool editorChangesPages = true;

private:
    RBDocument& _document;
    QStringList& _log;
    QSizeF _boxSize;
};

class RBDocumentTextFlowTest : public DocumentFolderTest {
protected:
    RBDocument document;
    QStringList log;
    std::string calls() const { return log.join(", ").toStdString(); }
    FlowWindow* window = nullptr;
    // Each box holds one line of the flow text.
    double lineHeight = 0;
    QSizeF boxSize;

    void SetUp() override
    {
        DocumentFolderTest::SetUp();
        document.createMultitextStorage();
        lineHeight = layoutManager().defaultLineHeightForFont(platform::Font());
        // Room for one line and a half, so the first line fits and a second does not; the number
        // of lines equals the number of boxes the text needs.
        boxSize = QSizeF(300, lineHeight * 1.5);
        auto owned = std::make_unique<FlowWindow>(document, log, boxSize);
        window = owned.get();
        document.addWindowController(std::move(owned));
    }

    LayoutManager& layoutManager() { return *document.multitextLayoutManager(); }
    qint64 containers() { return static_cast<qint64>(layoutManager().textContainers().size()); }

    // One page per box, all of one flow.
    void makeFlowPages(qint64 count)
    {
        // A new document already has page 0, so only the pages after it are added. The boxes are
        // put in directly, which keeps this set-up out of the log.
        for (qint64 page = 0; page < count; ++page) {
            if (page > 0) {
                document.addPageWithGraphics(RBPage { RBLayer(), RBLayer() });
                document.setParentPageNum(0, page);
            }
            FlowWindow::addFlowBox(document, page, boxSize);
        }
    }

    void setLines(int count)
    {
        QStringList lines;
        for (int line = 1; line <= count; ++line)
            lines.append(QStringLiteral("Line %1").arg(line));
        platform::TextStorage& text = *document.multitextStorage();
        // The attributes come after the text because their range needs the new length. The font is
        // the one lineHeight was measured with, or the one-line boxes would no longer hold.
        text.replaceCharactersInRange({ 0, text.length() }, lines.join(QLatin1Char('\n')));
        text.setAttributes(
            { { platform::FontAttributeName, platform::Font().attributeValue() } }, { 0, text.length() });
    }

    // Runs layout and the deferred page changes until nothing more happens.
    void settle()
    {
        // A page change alters the containers, so the next layout can ask for another change. The
        // number of turns is fixed, which also gives unwanted calls time to show up in tests that
        // expect none.
        for (int turn = 0; turn < 20; ++turn) {
            layoutManager().ensureLayoutForAllText();
            runPendingCalls();
        }
    }
};

TEST_F(RBDocumentTextFlowTest, TextOverflowingThreePagesGetsAPageAndGivesTheEmptyOneBack)
{
    makeFlowPages(3);
    setLines(4);
    layoutManager().ensureLayoutForAllText();
    // Deferred to a later turn of the run loop.
    EXPECT_EQ(calls(), "");
    EXPECT_TRUE(document.multitextAddPagePending());

    settle();
    EXPECT_EQ(calls(), "add");
    EXPECT_EQ(document.numPages(), 4);
    EXPECT_EQ(containers(), 4);
    EXPECT_EQ(document.parentPageNumForPage(3), 0);
    EXPECT_EQ(document.numMultitextContainersOnPage(3), 1);

    log.clear();
    setLines(3);
    settle();
    EXPECT_EQ(calls(), "remove 3");
    EXPECT_EQ(document.numPages(), 3);
    EXPECT_EQ(containers(), 3);
    EXPECT_FALSE(document.multitextRemovePagePending());
}

TEST_F(RBDocumentTextFlowTest, ShrunkTextRemovesTheTrailingPagesLastFirst)
{
    makeFlowPages(4);
    setLines(2);
    settle();
    EXPECT_EQ(calls(), "remove 3, remove 2");
    EXPECT_EQ(document.numPages(), 2);
}

TEST_F(RBDocumentTextFlowTest, APageStartingItsOwnFlowIsNeverRemoved)
{
    makeFlowPages(3);
    // The parent comes first, then the page: page 2 is made its own parent. Being last it also
    // shields page 1, which holds no text either but is not at the end.
    document.setParentPageNum(2, 2);
    setLines(1);
    settle();
    EXPECT_EQ(calls(), "");
    EXPECT_EQ(document.numPages(), 3);
}

TEST_F(RBDocumentTextFlowTest, ManyOverflowReportsQueueOneAddition)
{
    makeFlowPages(1);
    window->editorChangesPages = false;
    setLines(3);
    layoutManager().ensureLayoutForAllText();
    TextContainer* last = layoutManager().textContainers().back().get();
    // Six further reports, half with the last container and half with none, come before the run
    // loop turns, and all must end in one request. The pending flag is cleared afterwards though
    // no page came.
    for (int report = 0; report < 3; ++report) {
        document.layoutManagerDidCompleteLayoutForTextContainer(layoutManager(), last, false);
        document.layoutManagerDidCompleteLayoutForTextContainer(layoutManager(), nullptr, false);
    }
    runPendingCalls();
    EXPECT_EQ(calls(), "add");
    EXPECT_FALSE(document.multitextAddPagePending());
}

TEST_F(RBDocumentTextFlowTest, ClosingTheDocumentCancelsThePendingPageChanges)
{
    makeFlowPages(2);
    setLines(3);
    layoutManager().ensureLayoutForAllText();
    ASSERT_TRUE(document.multitextAddPagePending());
    document.close();
    runPendingCalls();
    EXPECT_EQ(calls(), "");
    EXPECT_EQ(document.numPages(), 2);
}

TEST_F(RBDocumentTextFlowTest, PreviewModeOnlyTellsTheRenderer)
{
    makeFlowPages(2);
    window->windowMode = RBDocumentWindowDelegate::PreviewMode;
    // Every report of the layout is passed on; the window controller keeps the flag.
    const auto onlyReports = [this](const QString& report) {
        // all_of is true for an empty list, so the log must hold an entry as well. The number of
        // reports is left open.
        return !log.empty()
            && std::all_of(log.begin(), log.end(), [&](const QString& entry) { return entry == report; });
    };
    setLines(3);
    settle();
    EXPECT_TRUE(onlyReports("overflow 1"));

    log.clear();
    setLines(1);
    settle();
    EXPECT_TRUE(onlyReports("underflow 1"));
    EXPECT_EQ(document.numPages(), 2);
    EXPECT_FALSE(document.multitextAddPagePending());
    EXPECT_FALSE(document.multitextRemovePagePending());
}

TEST_F(RBDocumentTextFlowTest, TrailingPagesWithoutBoxesAreSteppedOverDownToTheFirstPage)
{
    makeFlowPages(1);
    document.addPageWithGraphics(RBPage { RBLayer(), RBLayer() });
    document.addPageWithGraphics(RBPage { RBLayer(), RBLayer() });
    // Containers a renderer made for boxes that are not on the pages.
    layoutManager().addTextContainer(std::make_shared<TextContainer>(boxSize));
    layoutManager().addTextContainer(std::make_shared<TextContainer>(boxSize));
    // One line leaves two containers unused, but pages 1 and 2 have no box to remove, and the
    // search ends at page 0, which stays.
    setLines(1);
    settle();
    EXPECT_EQ(calls(), "");
    EXPECT_EQ(document.numPages(), 3);
    EXPECT_FALSE(document.multitextRemovePagePending());
}

TEST_F(RBDocumentTextFlowTest, TheRemovalKeepsThePageWhereTheTextEnds)
{
    // Pages 0 to 3 hold a box each, page 4 none; the text ends in the box of page 1.
    makeFlowPages(4);
    document.addPageWithGraphics(RBPage { RBLayer(), RBLayer() });
    // Kept to show that page 1 survives with its own box, since a page count alone would not tell
    // which pages went. The former page 4 becomes page 2.
    const RBGraphicRef textEnd = (*document.graphicsOnPage(1))[1].front();
    setLines(2);
    settle();
    EXPECT_EQ(calls(), "remove 3, remove 2");
    ASSERT_EQ(document.numPages(), 3);
    EXPECT_EQ((*document.graphicsOnPage(1))[1].front(), textEnd);
    EXPECT_EQ(containers(), 2);
}

TEST_F(RBDocumentTextFlowTest, ResetTrimsContainersAndParentPagesToTheOwnPages)
{
    makeFlowPages(2);
    layoutManager().addTextContainer(std::make_shared<TextContainer>(boxSize));
    document.setParentPageNum(0, 2);
    // Pages 2 and 3 do not exist, so their entries are surplus like the third container. After the
    // reset a page beyond the list reads as parent 0.
    document.setParentPageNum(7, 3);
    document.resetTextContainers();
    EXPECT_EQ(containers(), 2);
    EXPECT_EQ(document.parentPageNumForPage(3), 0);
    document.setParentPageNum(5, 4);
    // The list had two entries again, so the number lands on the third.
    EXPECT_EQ(document.parentPageNumForPage(2), 5);
}

TEST_F(RBDocumentTextFlowTest, ContainersForARendererCoverTheBoxesOfItsPages)
{
    makeFlowPages(2);
    FlowWindow::addFlowBox(document, 0, boxSize);
    // The array has one page, and page 0 of the document holds two boxes, hence two containers
    // even though the page passed in has no layers. The box on page 1 is not covered.
    document.createMultitextContainersForArray(RBGraphicsStore { RBPage() });
    ASSERT_EQ(containers(), 2);
    for (const auto& container : layoutManager().textContainers()) {
        EXPECT_EQ(container->containerSize(), QSizeF(1000000, 1000000));
        EXPECT_FALSE(container->widthTracksTextView());
        EXPECT_FALSE(container->heightTracksTextView());
    }
}

TEST_F(RBDocumentTextFlowTest, FlowBoxesShowTheFlowTextAndFollowANewStorage)
{
    makeFlowPages(1);
    const auto box = std::dynamic_pointer_cast<RBTextArea>((*document.graphicsOnPage(0))[1].front());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->contents(), document.multitextStorage());

    // Held so that the check below can show the layout manager stays and only its storage is
    // exchanged.
    const std::shared_ptr<LayoutManager> layout = document.multitextLayoutManager();
    auto merged = std::make_shared<platform::TextStorage>(QStringLiteral("Merged"));
    document.setMultitextStorage(merged);
    EXPECT_EQ(document.multitextLayoutManager(), layout);
    EXPECT_EQ(layout->textStorage(), merged.get());
    EXPECT_EQ(box->contents(), merged);
    EXPECT_EQ(containers(), 1);

    document.deleteMultitextStorage();
    EXPECT_EQ(document.multitextStorage(), nullptr);
    EXPECT_EQ(box->contents(), nullptr);
}

TEST_F(RBDocumentTextFlowTest, BoxesAreCountedOverAllLayers)
{
    makeFlowPages(1);
    auto background = std::make_shared<RBTextArea>();
    document.insertGraphic(background, 0, 0, 0);
    // Index 1 puts the box in the flow without adding a container. The next box gets no index, so
    // of three boxes on the page two are counted.
    background->setMultitextContainerIndex(1, false);
    document.insertGraphic(std::make_shared<RBTextArea>(), 0, 1, 0);
    EXPECT_EQ(document.numMultitextContainersOnPage(0), 2);
    EXPECT_EQ(document.numMultitextContainersOnPage(1), 0);
}

} // namespace

// In-place editing of text areas, against a canvas and text views that
// record what the text area asks of them.
#include "RBDocumentTestSupport.h"

#include "labelora/model/RBTextArea.h"

#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextContainer.h"
#include "platform/text/TextStorage.h"

#include <QMouseEvent>

using platform::LayoutManager;
using platform::Range;
using platform::TextContainer;
using platform::TextStorage;

namespace {

using Editor = RBTextArea::TextEditor;

// Stands in for a text view by storing what it is told. Only the mouse click and the removal go
// into the log, which is shared with the host, so the order of events across views, canvas and
// notifications can be compared as one string.
struct FakeEditor : Editor {
    // The container hands out only a plain pointer to its layout manager, so the editor takes a
    // shared one and keeps the manager alive for as long as the view exists. A container without a
    // manager leaves it null.
    explicit FakeEditor(std::shared_ptr<TextContainer> textContainer, QStringList& events)
        : container(std::move(textContainer))
        , keptLayoutManager(
              container->layoutManager() ? container->layoutManager()->shared_from_this() : nullptr)
        , log(events)
    {
    }
    // Asks the container each time instead of returning the kept pointer, so a container moved to
    // another manager would show up in the tests.
    LayoutManager* layoutManager() const override { return container->layoutManager(); }
    TextContainer* textContainer() const override { return container.get(); }
    void setDelegate(RBTextArea* area) override { delegate = area; }
    void setTextContainerInset(const QSizeF& size) override { inset = size; }
    void setDrawsBackground(bool draws) override { drawsBackground = draws; }
    void setAllowsUndo(bool allows) override { allowsUndo = allows; }
    void setImportsGraphics(bool imports) override { importsGraphics = imports; }
    void setAutoresizingMask(quint64 mask) override { autoresizingMask = mask; }
    bool isHorizontallyResizable() const override { return horizontallyResizable; }
    void setHorizontallyResizable(bool resizable) override { horizontallyResizable = resizable; }
    void setVerticallyResizable(bool resizable) override { verticallyResizable = resizable; }
    void setMinSize(const QSizeF& size) override { minSize = size; }
    void setMaxSize(const QSizeF& size) override { maxSize = size; }
    void setFrame(const QRectF& rect) override { frame = rect; }
    // Moves the frame without changing its size, so an origin set after the frame leaves width and
    // height as they were.
    void setFrameOrigin(const QPointF& origin) override { frame.moveTopLeft(origin); }
    double frameRotation() const override { return rotation; }
    // Only records the angle. The frame does not turn with it, so the tests can check angle and
    // origin apart from each other.
    void setFrameRotation(double degrees) override { rotation = degrees; }
    void setSelectedRange(Range range) override { selection = range; }
    void setFont(const QVariant& value) override { font = value; }
    void mouseDown(const QMouseEvent*) override { log.append(QStringLiteral("mouseDown")); }
    // Leaves the canvas but is not destroyed. That is a separate step, freeTextEditor in the host,
    // which lets the shared editor be removed and used again.
    void removeFromSuperview() override
    {
        inCanvas = false;
        log.append(QStringLiteral("removed"));
    }

    // Has to stay above keptLayoutManager: members are initialised in the order of their
    // declaration, and the constructor reads the manager from this container after the argument
    // has been moved into it.
    std::shared_ptr<TextContainer> container;
    std::shared_ptr<LayoutManager> keptLayoutManager;
    QStringList& log;
    RBTextArea* delegate = nullptr;
    // The starting values from here on mostly differ from what an edit is expected to set, such as
    // an inset of -1 or a drawn background, so that a call that was never made does not look like
    // a correct one.
    QSizeF inset { -1, -1 };
    bool drawsBackground = true;
    bool allowsUndo = false;
    bool importsGraphics = false;
    quint64 autoresizingMask = 0;
    bool horizontallyResizable = false;
    bool verticallyResizable = false;
    QSizeF minSize, maxSize;
    QRectF frame;
    double rotation = 0;
    Range selection { -1, -1 };
    QVariant font;
    bool inCanvas = false;
};

// One canvas; it keeps every text view made until it is freed.
class FakeHost : public RBTextArea::EditingHost {
public:
    // The host owns the editor and hands out a plain pointer. It stays valid while the list grows,
    // because the list holds pointers to the editors and not the editors themselves.
    Editor* makeTextEditor(const QRectF& frame, const std::shared_ptr<TextContainer>& container) override
    {
        editors.push_back(std::make_unique<FakeEditor>(container, log));
        editors.back()->frame = frame;
        return editors.back().get();
    }
    void freeTextEditor(Editor* editor) override
    {
        log.append(QStringLiteral("freed"));
        // Matches by address and destroys the editor, so every pointer to it is dead from here on.
        std::erase_if(editors, [editor](const auto& made) { return made.get() == editor; });
    }
    // This is how a flow box finds its view. Null for a container that has none, and the box is
    // then not edited.
    Editor* textEditorForContainer(const TextContainer* container) const override
    {
        for (const auto& editor : editors) {
            if (editor->container.get() == container)
                return editor.get();
        }
        return nullptr;
    }
    // Sets a flag but logs nothing, so the event strings in the tests do not mention it.
    void addSubview(RBGraphicView*, Editor* editor) override { fake(editor)->inCanvas = true; }
    void makeFirstResponder(RBGraphicView*, Editor*) override
    {
        log.append(QStringLiteral("firstResponder"));
    }
    // The view argument is ignored here and in the next two methods, as there is only one canvas
    // and so one edited graphic.
    RBGraphic* editingGraphic(RBGraphicView*) const override { return graphic; }
    Editor* editorView(RBGraphicView*) const override { return editor; }
    // Also called to end an edit: the tests expect the graphic to be null afterwards.
    void setEditingGraphic(RBGraphicView*, RBGraphic* edited, Editor* view) override
    {
        graphic = edited;
        editor = view;
    }
    // An invalid value stands for no chosen font, which is the state at the start of every test.
    QVariant selectedFont() const override { return font; }
    void centerWindowUnderSelectedGraphics() override { ++recentred; }

    // The cast holds because every editor of this host comes from makeTextEditor, which creates
    // nothing but FakeEditor.
    static FakeEditor* fake(Editor* editor) { return static_cast<FakeEditor*>(editor); }

    // Declared before the editors and so destroyed after them, as they hold a reference to it.
    QStringList log;
    std::vector<std::unique_ptr<FakeEditor>> editors;
    RBGraphic* graphic = nullptr;
    Editor* editor = nullptr;
    QVariant font;
    int recentred = 0;
};

class RBTextAreaEditingTest : public ::testing::Test {
protected:
    FakeHost host;
    // Never looked into: the canvas is only passed on.
    char canvasToken = 0;
    RBGraphicView* const canvas = reinterpret_cast<RBGraphicView*>(&canvasToken);
    // Declared after the host, so it is destroyed before the log that its handler writes to.
    platform::ScopedObserver observer;

    // The names of the four notifications go into the same log as the calls to host and editors,
    // which lets a test check where in the sequence each one is sent.
    void SetUp() override
    {
        RBTextArea::setEditingHost(&host);
        for (const QString& name :
            { RBTextArea::RBStartEditingMultitextNotification, RBTextArea::RBStartEditingText,
                RBTextArea::RBEndEditingTextNotification, RBTextArea::RBEndEditingMultitextNotification })
            observer.observe(name, nullptr,
                [this](const platform::Notification& notice) { host.log.append(notice.name); });
    }
    // The host is set for the whole class and not for one area, while the fixture's host ends with
    // the test, so the pointer has to be cleared each time.
    void TearDown() override { RBTextArea::setEditingHost(nullptr); }

    // Without text, setContents is not called at all. That gives a box that has never had
    // contents, which is a different case from one holding an empty string.
    static std::shared_ptr<RBTextArea> box(const QRectF& bounds, const QString& text = {})
    {
        auto area = std::make_shared<RBTextArea>();
        area->setBounds(bounds);
        if (!text.isEmpty())
            area->setContents(text);
        return area;
    }
    std::string events() const { return host.log.join(", ").toStdString(); }
    // Null when the area is not being edited, as casting a null pointer gives null again.
    FakeEditor* editorOf(const RBTextArea& area) const { return FakeHost::fake(area.textEditor()); }
};

TEST_F(RBTextAreaEditingTest, AStandAloneBoxIsEditedByTheSharedEditorOverIt)
{
    const auto area = box(QRectF(20, 30, 120, 40), QStringLiteral("Hello"));
    area->startEditingWithEvent(nullptr, canvas, false);
    FakeEditor* editor = editorOf(*area);
    ASSERT_NE(editor, nullptr);
    // The editor takes the keyboard before the start of the edit is announced, so observers find
    // it ready.
    EXPECT_EQ(events(), "firstResponder, RBStartEditingText");
    EXPECT_EQ(area->textEditor(), RBTextArea::sharedTextEditor());
    EXPECT_TRUE(RBTextArea::sharedTextEditorInUse());

    EXPECT_EQ(editor->frame, area->bounds());
    // The container keeps the width of the box and is practically endless downwards, so text wraps
    // as in the box while the editor can grow in height.
    EXPECT_EQ(editor->container->containerSize(), QSizeF(120, 1000000));
    EXPECT_FALSE(editor->horizontallyResizable);
    EXPECT_TRUE(editor->verticallyResizable);
    EXPECT_EQ(editor->minSize, QSizeF(1, 1));
    EXPECT_EQ(editor->maxSize, QSizeF(1000000, 1000000));
    EXPECT_EQ(editor->inset, QSizeF(0, 0));
    EXPECT_FALSE(editor->drawsBackground);
    EXPECT_TRUE(editor->allowsUndo);
    EXPECT_TRUE(editor->importsGraphics);
    EXPECT_EQ(editor->autoresizingMask, 45u);
    // Without an event or a request to select all, the insertion point goes to the start of the
    // text.
    EXPECT_EQ(editor->selection, (Range { 0, 0 }));
    EXPECT_EQ(editor->delegate, area.get());
    EXPECT_TRUE(editor->inCanvas);
    EXPECT_EQ(host.graphic, area.get());
    // The editor works on the area's own storage and not on a copy, so typed text is in the area
    // at once.
    EXPECT_EQ(editor->layoutManager()->textStorage(), area->contents().get());

    host.log.clear();
    area->endEditingInView(canvas);
    // The end is announced while the editor is still in the canvas. There is no freed entry,
    // because this is the shared editor and it is kept.
    EXPECT_EQ(events(), "RBEndEditingTextNotification, removed");
    EXPECT_FALSE(RBTextArea::sharedTextEditorInUse());
    EXPECT_EQ(editor->delegate, nullptr);
    // The shared editor must let go of both the area and its text, or the next box would start out
    // connected to this one.
    EXPECT_EQ(editor->layoutManager()->textStorage(), nullptr);
    EXPECT_EQ(host.graphic, nullptr);
    EXPECT_EQ(area->textEditor(), nullptr);
    EXPECT_EQ(host.editors.size(), 1u);
}

// Two edits run at the same time. The shared editor is taken by the first box, so the second has
// to get one made for it, and only that one is destroyed at the end.
TEST_F(RBTextAreaEditingTest, ASecondBoxGetsAnEditorOfItsOwnThatIsFreedAfterwards)
{
    const auto first = box(QRectF(0, 0, 50, 20), QStringLiteral("One"));
    const auto second = box(QRectF(0, 40, 50, 20), QStringLiteral("Two"));
    first->startEditingWithEvent(nullptr, canvas, false);
    second->startEditingWithEvent(nullptr, canvas, false);
    ASSERT_NE(second->textEditor(), nullptr);
    EXPECT_NE(second->textEditor(), RBTextArea::sharedTextEditor());
    EXPECT_EQ(host.editors.size(), 2u);

    host.log.clear();
    second->endEditingInView(canvas);
    EXPECT_EQ(events(), "RBEndEditingTextNotification, removed, freed");
    EXPECT_EQ(host.editors.size(), 1u);
    // Ending the second edit must leave the first box with its hold on the shared editor.
    EXPECT_TRUE(RBTextArea::sharedTextEditorInUse());
}

TEST_F(RBTextAreaEditingTest, TheClickGoesToTheEditorAndSelectAllTakesTheWholeText)
{
    const auto area = box(QRectF(0, 0, 80, 20), QStringLiteral("Select me"));
    const QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    area->startEditingWithEvent(&click, canvas, true);
    // The click is passed on after the editor has become first responder and before the start is
    // announced. With a null event, as in the other tests, there is no such entry.
    EXPECT_EQ(events(), "firstResponder, mouseDown, RBStartEditingText");
    // The whole text of 9 characters is selected even though a click was passed on as well.
    EXPECT_EQ(editorOf(*area)->selection, (Range { 0, 9 }));
}

TEST_F(RBTextAreaEditingTest, TheFontPanelsFontIsTakenOnlyByAnEmptyBox)
{
    host.font = platform::Font::fontWithName(QStringLiteral("Courier"), 20).attributeValue();
    const auto empty = box(QRectF(0, 0, 1, 1));
    empty->startEditingWithEvent(nullptr, canvas, false);
    EXPECT_EQ(editorOf(*empty)->font, host.font);
    // This box was made without contents, so starting the edit has to give it a storage for the
    // editor to work on.
    ASSERT_NE(empty->contents(), nullptr);
    empty->endEditingInView(canvas);
    // The shared editor serves the next box too.
    FakeHost::fake(RBTextArea::sharedTextEditor())->font = QVariant();

    const auto written = box(QRectF(0, 0, 40, 20), QStringLiteral("Text"));
    written->startEditingWithEvent(nullptr, canvas, false);
    // Still invalid, so a box with text is not given the panel's font, which would overwrite the
    // fonts already in it.
    EXPECT_FALSE(editorOf(*written)->font.isValid());
}

TEST_F(RBTextAreaEditingTest, EditorsTurnOnlyWithQuarterTurns)
{
    struct Case {
        double rotation, groupRotation, editorRotation;
    };
    // The angles of box and group are added: 45 + 45 makes a quarter turn, 45 alone does not and
    // the editor stays upright. The sum is taken over as it is, so -180 is not turned into 180,
    // while a full turn of 360 counts as none.
    for (const Case& c : { Case { 90, 0, 90 }, Case { 45, 45, 90 }, Case { -180, 0, -180 },
             Case { 270, 0, 270 }, Case { 45, 0, 0 }, Case { 360, 0, 0 } }) {
        SCOPED_TRACE(c.rotation);
        const auto area = box(QRectF(100, 100, 60, 20), QStringLiteral("Turned"));
        area->setRotation(c.rotation);
        area->setGroupRotation(c.groupRotation);
        area->startEditingWithEvent(nullptr, canvas, false);
        FakeEditor* editor = editorOf(*area);
        EXPECT_EQ(editor->rotation, c.editorRotation);
        // A turned editor has to start where the rotation puts the box's corner. An upright one
        // starts at the corner of the unturned box, even when the box itself stands at 45 degrees.
        const QPointF expectedOrigin = c.editorRotation != 0
            ? area->rotatedPoint(area->bounds().topLeft(), false)
            : area->bounds().topLeft();
        EXPECT_EQ(editor->frame.topLeft(), expectedOrigin);
        area->endEditingInView(canvas);
        // The shared editor serves the next case too, so both angle and origin have to be put back
        // when the edit ends.
        EXPECT_EQ(editor->rotation, 0);
        EXPECT_EQ(editor->frame.topLeft(), area->bounds().topLeft());
    }
}

TEST_F(RBTextAreaEditingTest, TypingGrowsAStandAloneBoxButNeverShrinksIt)
{
    const QString longLine = QStringLiteral("A line long enough to need more room than this");
    struct Case {
        const char* name;
        QSizeF size;
        bool widens, heightens;
    };
    // The same line of text meets three boxes: one 2 points wide that has to widen, one 60 wide
    // and only 5 high where the text wraps and needs height, and one with room to spare.
    for (const Case& c : { Case { "narrow box widens", { 2, 20 }, true, false },
             Case { "wide box grows downwards", { 60, 5 }, false, true },
             Case { "big box stays", { 1000, 500 }, false, false } }) {
        SCOPED_TRACE(c.name);
        const auto area = box(QRectF(QPointF(0, 0), c.size));
        area->startEditingWithEvent(nullptr, canvas, false);
        // Changes the storage directly, as the recording editor does not type. The area learns of
        // it only through the textDidChange call that follows.
        area->contents()->replaceCharactersInRange({ 0, 0 }, longLine);
        const int recentred = host.recentred;
        area->textDidChange(*area->textEditor());
        EXPECT_EQ(area->bounds().width() > c.size.width(), c.widens);
        EXPECT_EQ(area->bounds().height() > c.size.height(), c.heightens);
        EXPECT_GE(area->bounds().width(), c.size.width());
        EXPECT_GE(area->bounds().height(), c.size.height());
        // The window is centred again exactly when the box has changed its size, so typing in a
        // box that is large enough does not make the canvas jump.
        EXPECT_EQ(host.recentred > recentred, c.widens || c.heightens);
        area->endEditingInView(canvas);
    }
}

TEST_F(RBTextAreaEditingTest, ARegularTextPlaceholderKeepsItsTextSelectedUntilTyping)
{
    const auto area = box(QRectF(0, 0, 100, 20), QStringLiteral("Your text"));
    area->setPlaceholderTypeString(RBTextArea::RegularTextPlaceholderType);
    area->setIsPlaceholder(true);
    area->startEditingWithEvent(nullptr, canvas, false);
    Editor& editor = *area->textEditor();

    // The proposed insertion point at 3 is replaced by the full range of 9 characters, so the
    // first key typed replaces the whole prompt.
    EXPECT_EQ(area->shouldChangeSelection(editor, { 0, 0 }, { 3, 0 }), (Range { 0, 9 }));
    // Accepting the first change ends the placeholder state, and from then on a proposed selection
    // passes through unchanged.
    EXPECT_TRUE(area->shouldChangeTextInRange(editor, { 0, 9 }, QStringLiteral("N")));
    EXPECT_FALSE(area->isPlaceholder());
    EXPECT_EQ(area->shouldChangeSelection(editor, { 0, 0 }, { 3, 0 }), (Range { 3, 0 }));
}

TEST_F(RBTextAreaEditingTest, OtherPlaceholdersStayWhileTheirTextIsEdited)
{
    const auto area = box(QRectF(0, 0, 100, 20), QStringLiteral("Logo"));
    area->setPlaceholderTypeString(QStringLiteral("Image"));
    area->setIsPlaceholder(true);
    area->startEditingWithEvent(nullptr, canvas, false);
    Editor& editor = *area->textEditor();
    // For this type the selection is taken as proposed, and the change below is accepted without
    // ending the placeholder state.
    EXPECT_EQ(area->shouldChangeSelection(editor, { 0, 0 }, { 2, 1 }), (Range { 2, 1 }));
    EXPECT_TRUE(area->shouldChangeTextInRange(editor, { 0, 1 }, QStringLiteral("x")));
    EXPECT_TRUE(area->isPlaceholder());
}

TEST_F(RBTextAreaEditingTest, EndingAnEditThatIsNotTheCanvassOnlyForgetsTheEditor)
{
    const auto edited = box(QRectF(0, 0, 50, 20), QStringLiteral("Edited"));
    const auto other = box(QRectF(0, 40, 50, 20), QStringLiteral("Other"));
    edited->startEditingWithEvent(nullptr, canvas, false);
    host.log.clear();
    // The canvas still names the first box as its graphic, so ending the other one must not
    // notify, remove anything or release the shared editor.
    other->endEditingInView(canvas);
    EXPECT_EQ(events(), "");
    EXPECT_EQ(host.graphic, edited.get());
    EXPECT_TRUE(RBTextArea::sharedTextEditorInUse());
}

// Both starting and ending have to do nothing without a host, and must not leave the area with an
// editor.
TEST_F(RBTextAreaEditingTest, WithoutACanvasSideNothingIsEdited)
{
    RBTextArea::setEditingHost(nullptr);
    const auto area = box(QRectF(0, 0, 50, 20), QStringLiteral("Text"));
    area->startEditingWithEvent(nullptr, canvas, true);
    EXPECT_EQ(area->textEditor(), nullptr);
    area->endEditingInView(canvas);
    EXPECT_EQ(events(), "");
}

// ---- Boxes of the linked flow ----

class RBTextAreaFlowEditingTest : public RBTextAreaEditingTest {
protected:
    RBDocument document;
    std::shared_ptr<RBTextArea> flowBox;

    // Runs the base setup first, since the host has to be in place before a box can ask for a
    // view. The box is turned by 90 degrees on purpose, so that the tests can show that a flow
    // view does not follow the rotation.
    void SetUp() override
    {
        RBTextAreaEditingTest::SetUp();
        document.createMultitextStorage();
        document.multitextStorage()->replaceCharactersInRange({ 0, 0 }, QStringLiteral("Flow text"));
        flowBox = box(QRectF(10, 10, 150, 60));
        flowBox->setRotation(90);
        document.insertGraphic(flowBox, 0, 1, 0);
    }
};

TEST_F(RBTextAreaFlowEditingTest, AFlowBoxEditsThroughTheViewOfItsContainer)
{
    // With the canvas passed in, the box gets its view at once and before any edit starts, unlike
    // a stand-alone box.
    flowBox->setMultitextContainerIndex(0, true, true, canvas);
    ASSERT_EQ(host.editors.size(), 1u);
    FakeEditor* view = host.editors.front().get();
    EXPECT_EQ(view->container, flowBox->flowTextContainer());
    EXPECT_EQ(view->container->containerSize(), QSizeF(150, 60));
    // The view keeps the fixed size of its box: text that does not fit belongs to the next
    // container of the flow and must not stretch this one.
    EXPECT_FALSE(view->verticallyResizable);
    EXPECT_EQ(view->frame, flowBox->bounds());
    EXPECT_EQ(view->rotation, 0);
    EXPECT_EQ(view->inset, QSizeF(0, 0));
    EXPECT_EQ(view->delegate, flowBox.get());

    host.log.clear();
    flowBox->startEditingWithEvent(nullptr, canvas, true);
    // The start for the whole flow is announced first, before the view takes the keyboard. The
    // usual notification for a single box follows at the end.
    EXPECT_EQ(events(), "RBStartEditingMultitextNotification, firstResponder, RBStartEditingText");
    EXPECT_EQ(flowBox->textEditor(), view);
    EXPECT_EQ(view->selection, (Range { 0, 9 }));
    // The box uses its own view, which leaves the shared editor free for a stand-alone box.
    EXPECT_FALSE(RBTextArea::sharedTextEditorInUse());

    const QRectF before = flowBox->bounds();
    document.multitextStorage()->replaceCharactersInRange({ 9, 0 }, QString(400, QLatin1Char('x')));
    flowBox->textDidChange(*view);
    // The 400 added characters need far more room than the box has, yet a flow box must not grow.
    EXPECT_EQ(flowBox->bounds(), before);

    host.log.clear();
    flowBox->endEditingInView(canvas);
    // There is no removal and no freeing: the view belongs to the box for as long as it shows the
    // flow, not just for one edit.
    EXPECT_EQ(events(), "RBEndEditingMultitextNotification");
    EXPECT_EQ(host.editors.size(), 1u);
    EXPECT_TRUE(view->inCanvas);
    EXPECT_EQ(host.graphic, nullptr);
    // A stand-alone edit takes the storage away from the layout manager when it ends. Here that
    // would cut off the text of every box in the flow.
    EXPECT_EQ(document.multitextLayoutManager()->textStorage(), document.multitextStorage().get());
}

TEST_F(RBTextAreaFlowEditingTest, AFlowBoxWithoutAViewIsNotEdited)
{
    // Called without a canvas, so no view is made for the container, and the start below finds
    // nothing to edit through.
    flowBox->setMultitextContainerIndex(0, true);
    flowBox->startEditingWithEvent(nullptr, canvas, false);
    EXPECT_EQ(events(), "");
    EXPECT_EQ(flowBox->textEditor(), nullptr);
}

// ---- Merge-field hover areas ----

QVariantMap dateField()
{
    return { { QStringLiteral("Property"), QStringLiteral("Birthday") },
        { QStringLiteral("RBDateFormatIndex"), 2 } };
}

TEST_F(RBTextAreaEditingTest, OnlyFieldsWithFormatOptionsGetHoverAreas)
{
    const auto area = box(QRectF(0, 0, 400, 40), QStringLiteral("Born Birthday, called Name"));
    // Characters 5 to 12 are Birthday and 22 to 25 are Name. Only the first field has a format, so
    // one record is expected from the two.
    area->contents()->addAttribute(ABSFieldAttributeName, dateField(), { 5, 8 });
    area->contents()->addAttribute(ABSFieldAttributeName,
        QVariantMap { { QStringLiteral("Property"), QStringLiteral("Name") } }, { 22, 4 });
    const std::optional<QVariantList> records = area->fieldRolloverArray();
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1);
    const QVariantMap record = records->front().toMap();
    EXPECT_EQ(record.value("RBFieldRange").toString(), platform::stringFromRange({ 5, 8 }));
    EXPECT_EQ(record.value("RBFieldDictionary").toMap(), dateField());
    // The box is wide enough for the whole text on one line, so the field needs a single
    // rectangle.
    const QVariantList rects = record.value("RBRolloverRectArray").toList();
    ASSERT_EQ(rects.size(), 1);
    const QRectF rect = platform::rectFromString(rects.front().toString());
    EXPECT_GT(rect.width(), 0);
    EXPECT_GT(rect.height(), 0);
}

TEST_F(RBTextAreaEditingTest, AFieldWrappedOverTwoLinesHasTwoHoverAreas)
{
    // As wide as "aaaa bb" needs, so "aaaa bbbb" breaks after its first word.
    const QSizeF needed = box(QRectF(0, 0, 10, 10), QStringLiteral("aaaa bb"))->requiredSize(1000000);
    // The width of the shorter text lets the first word stay and pushes the second down, and the
    // height of 100 leaves room for that second line.
    const auto area = box(QRectF(QPointF(0, 0), QSizeF(needed.width(), 100)), QStringLiteral("aaaa bbbb"));
    area->contents()->addAttribute(ABSFieldAttributeName, dateField(), { 0, 9 });
    const std::optional<QVariantList> records = area->fieldRolloverArray();
    ASSERT_TRUE(records);
    // One field gives one record however many lines it covers. The rectangles are listed inside
    // it, one for each line.
    ASSERT_EQ(records->size(), 1);
    EXPECT_EQ(records->front().toMap().value("RBRolloverRectArray").toList().size(), 2);
}

TEST_F(RBTextAreaEditingTest, HoverAreasAreCachedUntilTheBoxChanges)
{
    // A box that never had contents gives no list at all, which is not the same as the empty list
    // expected at the end of this test.
    EXPECT_FALSE(box(QRectF(0, 0, 50, 20))->fieldRolloverArray());

    const auto area = box(QRectF(0, 0, 400, 40), QStringLiteral("Birthday"));
    area->contents()->addAttribute(ABSFieldAttributeName, dateField(), { 0, 8 });
    ASSERT_EQ(area->fieldRolloverArray()->size(), 1);
    area->contents()->removeAttribute(ABSFieldAttributeName, { 0, 8 });
    // The attribute was taken out of the storage directly, without telling the area, so the cached
    // record is still returned.
    EXPECT_EQ(area->fieldRolloverArray()->size(), 1);
    // A change of the bounds drops the cache, and the new search finds no field any more.
    area->setBounds(QRectF(0, 0, 300, 40));
    EXPECT_EQ(area->fieldRolloverArray()->size(), 0);
}

TEST_F(RBTextAreaFlowEditingTest, AFlowBoxMeasuresItsFieldsInItsOwnContainer)
{
    document.multitextStorage()->addAttribute(ABSFieldAttributeName, dateField(), { 5, 4 });
    flowBox->setMultitextContainerIndex(0, true);
    // Set by hand, because the call above was made without a canvas and so created no view for
    // this container.
    flowBox->flowTextContainer()->setContainerSize(QSizeF(150, 60));
    const std::optional<QVariantList> records = flowBox->fieldRolloverArray();
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1);
    EXPECT_EQ(records->front().toMap().value("RBFieldRange").toString(), platform::stringFromRange({ 5, 4 }));
    EXPECT_EQ(records->front().toMap().value("RBRolloverRectArray").toList().size(), 1);
    // Measuring must leave the flow's layout manager connected to the shared text, as the other
    // boxes of the flow depend on it.
    EXPECT_EQ(document.multitextLayoutManager()->textStorage(), document.multitextStorage().get());
}

} // namespace

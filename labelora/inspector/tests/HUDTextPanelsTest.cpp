/*
 * Drives the inspector's text panels against real text areas and checks the resulting text, the
 * controls and the undo steps. A TextScene builds a canvas, a document and an inspector; its
 * show() selects areas and refreshes one panel, after which a test works a control and reads the
 * result back from the area's contents. EditedText puts a live text view in front of the selected
 * areas, so that panel commands go to its selection. Undo checks rely on closing the automatic
 * group after an edit, before its name is read or it is undone. The scenario tests need the DejaVu
 * fonts installed, and scenes share the image resources, the font manager and the list of
 * stand-alone inspectors.
 */
#include "labelora/inspector/HUDWindowController.h"

#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"
#include "labelora/inspector/HUDCheckbox.h"
#include "labelora/inspector/HUDComboBox.h"
#include "labelora/inspector/HUDContactFieldPanel.h"
#include "labelora/inspector/HUDCurvedTextPanel.h"
#include "labelora/inspector/HUDFontPanel.h"
#include "labelora/inspector/HUDFontPreviewPanel.h"
#include "labelora/inspector/HUDLabel.h"
#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/HUDStepper.h"
#include "labelora/inspector/HUDTextAlignmentButtons.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/HUDTypographyPanel.h"
#include "labelora/inspector/JQCircularSlider.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"

#include "frameworks/VARureru/QKFontPreviewViewController.h"

#include "platform/appkit/ColorWell.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/ImageResources.h"
#include "platform/text/FontManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextView.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

using platform::AttributedString;
using platform::Font;
using platform::Range;

namespace {

// Sets the font attribute and nothing else. Several tests rely on this, since they expect colour,
// kerning or paragraph style to be missing again after an undo.
QVariantMap fontAttributes(const char* name, double size)
{
    return { { platform::FontAttributeName,
        Font::fontWithName(QString::fromLatin1(name), size).attributeValue() } };
}

// A text of runs, each a piece of text in a font and size.
struct Piece {
    // Read as UTF-8, so a piece may hold characters such as the German sharp s.
    const char* text;
    // The font's own name, such as "DejaVuSans-Bold", not the family name "DejaVu Sans" that the
    // family box shows.
    const char* font;
    double size;
};

// Indices run on across the pieces: in "small " followed by "large", the first piece takes 0 to 5
// and index 7 lies inside the second.
AttributedString textOf(std::initializer_list<Piece> pieces)
{
    AttributedString text;
    for (const Piece& piece : pieces)
        text.appendAttributedString(
            AttributedString(QString::fromUtf8(piece.text), fontAttributes(piece.font, piece.size)));
    return text;
}

// Turns the stored attribute value back into a font, the reverse of fontAttributes, so that names
// can be compared as plain strings.
QString fontNameAt(const platform::AttributedString& text, qint64 index)
{
    return Font::fontFromAttributeValue(text.attributeAtIndex(platform::FontAttributeName, index)).fontName();
}

double sizeAt(const platform::AttributedString& text, qint64 index)
{
    return Font::fontFromAttributeValue(text.attributeAtIndex(platform::FontAttributeName, index))
        .pointSize();
}

// Reads the highlight from the name of the image the button is showing, so it depends on
// highlighted images having "Middle1" in their names.
bool highlighted(const RBCompImageButton* button)
{
    return button->componentImageString().contains(QStringLiteral("Middle1"));
}

// Text areas on a real canvas, followed by a stand-alone inspector.
struct TextScene {
    // The resource folder is a shared setting that outlives the scene. The members are already
    // built when this body runs, but the folder is set before show() first refreshes a panel.
    TextScene()
    {
        platform::ImageResources::sharedResources().setResourceFolder(
            QDir::cleanPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../resources")));
    }
    // The list is global, so it must be emptied for the next test. This body runs before the
    // members are destroyed, so the inspector still exists while the list is cleared.
    ~TextScene() { RBStandaloneInspectors.clear(); }

    // Puts a new area in the document without selecting it; show() does that. The scene also keeps
    // the area in its list, so tests can reach it as areas[0].
    std::shared_ptr<RBTextArea> add(const AttributedString& text)
    {
        auto area = std::make_shared<RBTextArea>();
        // The size is read before the area is added to the list, so the first area starts at x =
        // 20, the second at 30 and the third at 40.
        area->setBounds(QRectF(20 + 10 * areas.size(), 20, 200, 80));
        area->setContents(text);
        document.insertGraphic(area, 0, 0, 0);
        areas.push_back(area);
        return area;
    }
    // Selects the areas and shows the panel of the tag.
    void show(qint64 tag, const std::vector<std::shared_ptr<RBTextArea>>& selected)
    {
        // Without this, areas from an earlier show() would stay selected and count towards the
        // common values the panel displays.
        canvas->clearSelection();
        for (const auto& area : selected)
            canvas->selectGraphic(area);
        // The inspector takes in the selection first, then the panel is chosen by its tag, and
        // then that panel's controls are refreshed from the selection.
        inspector.updateFromGraphicView(canvas);
        inspector.selectToolsWithTag(tag);
        inspector.updateSelectedTools();
        // Ends the group holding whatever was recorded during the set-up, so that a later undo()
        // takes back the test's own edit and not the insertion of the areas as well.
        undo()->closeAutomaticGroup();
    }
    platform::UndoManager* undo() { return document.undoManager(); }
    HUDFontPanel& fonts() { return *inspector.fontPanel(); }
    HUDTypographyPanel& typography() { return *inspector.typographyPanel(); }

    // Must stay first: members are initialised in declaration order, and the two below refer into
    // this one. The inspector comes later, so it is destroyed before the canvas.
    canvas_test::CanvasScene<> canvasScene { 600 };
    RBDocument& document = canvasScene.document;
    RBGraphicView* canvas = &canvasScene.view;
    HUDWindowController inspector { HUDWindowController::StandaloneMode };
    std::vector<std::shared_ptr<RBTextArea>> areas;
};

// A text view with its own text, edited as on the canvas.
struct EditedText {
    // Hands the view's address to the inspector, and from then on panel edits act on this view
    // instead of the areas selected on the canvas. Create it after show(), then refresh the panel
    // if the test reads its controls.
    explicit EditedText(TextScene& scene, const AttributedString& text)
        : view(QRectF(0, 0, 300, 100))
    {
        // The text is filled in before the undo manager is attached, so the initial content comes
        // ahead of anything the view can record.
        view.textStorage()->setAttributedString(text);
        // Shares the document's undo manager, so edits in the view and edits of areas land on one
        // undo stack.
        view.setUndoManager(scene.undo());
        view.setAllowsUndo(true);
        scene.inspector.addTextView(&view);
    }
    platform::TextView view;
};

} // namespace

// ---- Font panel ----

TEST(HUDFontPanelTest, TwoSizesOfOneFamilyShowTheFamilyAndNoSizeAndGiveThePreviewNoFont)
{
    TextScene scene;
    auto a = scene.add(textOf({ { "twelve", "DejaVuSans", 12 } }));
    auto b = scene.add(textOf({ { "fourteen", "DejaVuSans", 14 } }));
    scene.show(HUDWindowController::FontToolTag, { a, b });
    HUDFontPanel& fonts = scene.fonts();
    EXPECT_EQ(fonts.textFontBox()->currentText(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(fonts.fontFamilyArray().value(fonts.selectedFontFamilyIndex()), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(fonts.textFaceBox()->currentText(), QStringLiteral("Book"));
    EXPECT_EQ(fonts.textSizeBox()->currentText(), QString());
    // Unlike the box, the stepper has to hold some number. With 12 in the first area and 14 in the
    // second it holds 12.
    EXPECT_EQ(fonts.textSizeStepper()->doubleValue(), 12);
    // A mixed selection has no single font to hand on, so the state carries none, even though the
    // family is common to both areas.
    EXPECT_FALSE(fonts.selectedFontState().font);

    // Mixed in family, one size: no family, no face, the size.
    auto c = scene.add(textOf({ { "serif", "DejaVuSerif", 14 } }));
    scene.show(HUDWindowController::FontToolTag, { b, c });
    EXPECT_EQ(fonts.textFontBox()->currentText(), QString());
    EXPECT_EQ(fonts.selectedFontFamilyIndex(), -1);
    // The list of faces belongs to a family, so with no common family it is empty, not merely
    // without a choice.
    EXPECT_EQ(fonts.textFaceBox()->count(), 0);
    EXPECT_EQ(fonts.textSizeBox()->currentText(), QStringLiteral("14"));

    // A design font that is not installed shows its name with no item chosen.
    auto missing = scene.add(textOf({ { "odd", "Zapfino-Bold", 12 } }));
    scene.show(HUDWindowController::FontToolTag, { missing });
    // The displayed name is the part of "Zapfino-Bold" before the hyphen. The case needs a machine
    // on which that font is not installed.
    EXPECT_EQ(fonts.textFontBox()->currentText(), QStringLiteral("Zapfino"));
    EXPECT_EQ(fonts.textFontBox()->currentIndex(), -1);
    EXPECT_EQ(fonts.selectedFontFamilyIndex(), -1);
}

TEST(HUDFontPanelTest, FamiliesAreSortedAndCompleteAnchoredWithoutCase)
{
    TextScene scene;
    scene.show(HUDWindowController::FontToolTag, { scene.add(textOf({ { "x", "DejaVuSans", 12 } })) });
    HUDFontPanel& fonts = scene.fonts();
    const QStringList& families = fonts.fontFamilyArray();
    // Uses the panel's own comparison function, so the check follows whatever order the panel
    // defines instead of plain string order.
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end(), HUDFontPanel::compareFontFamilyNames));

    HUDComboBox* box = fonts.textFontBox();
    box->lineEdit()->setFocus();
    // Return on the family as shown applies nothing.
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    scene.undo()->closeAutomaticGroup();
    // Earlier steps may still be on the undo stack, so the test rules out the name "Set Font"
    // instead of expecting an empty stack.
    EXPECT_NE(scene.undo()->undoActionName(), QStringLiteral("Set Font"));
    box->lineEdit()->clear();
    // Typed key by key, so completion runs on each letter. "dejavu s" still fits both Sans and
    // Serif; the final "e" decides, and the completed text takes the family's own spelling.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("dejavu se"));
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(families.value(fonts.selectedFontFamilyIndex()), QStringLiteral("DejaVu Serif"));
    // The family has been picked by completion but not yet applied to the text; this flag marks
    // the choice as pending.
    EXPECT_TRUE(fonts.fontFamilyIsDirty());
    EXPECT_EQ(fonts.textFaceBox()->itemText(0), QStringLiteral("Book"));

    // The down arrow moves to the next family; return applies it.
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("DejaVu Sans"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Down);
    // Worked out from the list, because which family follows "DejaVu Sans" depends on the fonts
    // installed.
    const QString next = families.value(families.indexOf(QStringLiteral("DejaVu Sans")) + 1);
    EXPECT_EQ(box->lineEdit()->text(), next);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    // The next family's font names can't be known in advance, so the test looks up the family of
    // the applied font and compares that.
    EXPECT_EQ(platform::FontManager::sharedFontManager().familyNameOfFont(Font::fontFromAttributeValue(
                  scene.areas[0]->contents()->attributeAtIndex(platform::FontAttributeName, 0))),
        next);
    scene.undo()->closeAutomaticGroup();
    // Puts DejaVuSans back, which the last part of the test needs as its starting point.
    ASSERT_TRUE(scene.undo()->undo());

    // "avu" begins no family: the text stays as typed and return applies nothing.
    box->lineEdit()->clear();
    // These letters occur inside "DejaVu", so a search anywhere in the name would find a family.
    // Matching only from the start finds none.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("avu"));
    EXPECT_EQ(box->lineEdit()->text(), QStringLiteral("avu"));
    EXPECT_EQ(fonts.selectedFontFamilyIndex(), -1);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(fontNameAt(*scene.areas[0]->contents(), 0), QStringLiteral("DejaVuSans"));
    scene.undo()->closeAutomaticGroup();
    EXPECT_NE(scene.undo()->undoActionName(), QStringLiteral("Set Font"));
}

TEST(HUDFontPanelTest, AFaceGoesToEveryRunByFontNameKeepingSizesAndUndoRestoresEachRun)
{
    TextScene scene;
    // The runs differ in both size and face, so a change that copied one font over the whole text
    // would show up at index 7.
    auto a = scene.add(textOf({ { "small ", "DejaVuSans", 12 }, { "large", "DejaVuSans-Oblique", 20 } }));
    auto b = scene.add(textOf({ { "other", "DejaVuSans-Bold", 9 } }));
    scene.show(HUDWindowController::FontToolTag, { a, b });
    HUDFontPanel& fonts = scene.fonts();
    HUDComboBox* faces = fonts.textFaceBox();
    ASSERT_EQ(fonts.textFontBox()->currentText(), QStringLiteral("DejaVu Sans"));
    // The areas hold Book, Oblique and Bold faces, so there is no common face to show although the
    // family is the same.
    EXPECT_EQ(faces->currentText(), QString());
    const int condensedBold = faces->findText(QStringLiteral("Condensed Bold"));
    ASSERT_GE(condensedBold, 0);
    faces->setCurrentIndex(condensedBold);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // sends the signal itself to set off the panel's action.
    emit faces->activated(condensedBold);

    // One entry for each original run: 12 and 20 point in the first area, 9 in the second. The
    // face must become the same in all three while each size stays as it was.
    for (const auto& [area, index, size] :
        { std::tuple { a, 0, 12.0 }, std::tuple { a, 7, 20.0 }, std::tuple { b, 0, 9.0 } }) {
        EXPECT_EQ(fontNameAt(*area->contents(), index), QStringLiteral("DejaVuSansCondensed-Bold"));
        EXPECT_EQ(sizeAt(*area->contents(), index), size);
    }
    // Applying a face also updates the selected font of the shared font manager, which is state
    // outside the document.
    EXPECT_EQ(platform::FontManager::sharedFontManager().selectedFont()->fontName(),
        QStringLiteral("DejaVuSansCondensed-Bold"));
    scene.undo()->closeAutomaticGroup();
    EXPECT_EQ(scene.undo()->undoActionName(), QStringLiteral("Set Font"));
    // One undo must bring back both areas, with the old face of each run, and not one font for the
    // whole selection.
    ASSERT_TRUE(scene.undo()->undo());
    EXPECT_EQ(fontNameAt(*a->contents(), 0), QStringLiteral("DejaVuSans"));
    EXPECT_EQ(fontNameAt(*a->contents(), 7), QStringLiteral("DejaVuSans-Oblique"));
    EXPECT_EQ(sizeAt(*a->contents(), 7), 20);
    EXPECT_EQ(fontNameAt(*b->contents(), 0), QStringLiteral("DejaVuSans-Bold"));
}

TEST(HUDFontPanelTest, AFamilyKeepsEachRunsFaceAndTheSizeStepperSetsTheSize)
{
    TextScene scene;
    auto a = scene.add(textOf({ { "plain ", "DejaVuSans", 12 }, { "bold", "DejaVuSans-Bold", 16 } }));
    scene.show(HUDWindowController::FontToolTag, { a });
    HUDFontPanel& fonts = scene.fonts();
    HUDComboBox* families = fonts.textFontBox();
    const int serif = families->findText(QStringLiteral("DejaVu Serif"));
    families->setCurrentIndex(serif);
    emit families->activated(serif);
    EXPECT_EQ(fontNameAt(*a->contents(), 0), QStringLiteral("DejaVuSerif"));
    // "plain " fills 0 to 5, so index 6 is the first letter of the bold run. Its bold face carries
    // over to the new family as DejaVuSerif-Bold.
    EXPECT_EQ(fontNameAt(*a->contents(), 6), QStringLiteral("DejaVuSerif-Bold"));

    fonts.textSizeStepper()->setDoubleValue(30);
    // The action is given the control that changed. Here the new size replaces both old ones, 12
    // and 16, so the runs end up at the same 30 points.
    fonts.fontToolsAction(fonts.textSizeStepper());
    EXPECT_EQ(sizeAt(*a->contents(), 0), 30);
    EXPECT_EQ(sizeAt(*a->contents(), 6), 30);
    EXPECT_EQ(fonts.textSizeBox()->currentText(), QStringLiteral("30"));

    // A size typed applies after the typing pause.
    fonts.textSizeBox()->lineEdit()->setFocus();
    // Selects the 30 already shown so that typing replaces it; otherwise the new digit would be
    // added to the old text.
    fonts.textSizeBox()->lineEdit()->selectAll();
    QTest::keyClicks(fonts.textSizeBox()->lineEdit(), QStringLiteral("9"));
    EXPECT_TRUE(scene.inspector.typingTimerPending());
    // Calls the timer's handler directly, so the test neither waits for the pause nor depends on
    // its length.
    scene.inspector.textTimerFired();
    EXPECT_EQ(sizeAt(*a->contents(), 6), 9);
}

TEST(HUDFontPanelTest, ASizeOrFamilyTypedAppliesOnLeavingTheBoxOnce)
{
    TextScene scene;
    auto a = scene.add(textOf({ { "plain", "DejaVuSans", 12 } }));
    scene.show(HUDWindowController::FontToolTag, { a });
    HUDFontPanel& fonts = scene.fonts();
    // Types over the box's text and leaves it, as Tab or a click elsewhere does.
    const auto typeAndLeave = [](QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClicks(field, text);
        // Sent straight to the field, so the test needs neither a second control to move to nor a
        // window that really holds the focus.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(field, &leave);
    };
    // The box passes through "1" on the way to "18". One undo later returns the text to 12, so the
    // half-typed size leaves no step of its own.
    typeAndLeave(fonts.textSizeBox()->lineEdit(), QStringLiteral("18"));
    EXPECT_EQ(sizeAt(*a->contents(), 0), 18);
    scene.undo()->closeAutomaticGroup();
    EXPECT_EQ(scene.undo()->undoActionName(), QStringLiteral("Set Font"));
    // The timer that the typing started applies nothing more.
    ASSERT_TRUE(scene.undo()->undo());
    // The undo has just restored 12, so if the timer still applied the typed value, the size would
    // be 18 again.
    scene.inspector.textTimerFired();
    EXPECT_EQ(sizeAt(*a->contents(), 0), 12);

    // Completion has picked DejaVu Serif by the time the field is left, and leaving applies that
    // pending family, as Return does.
    typeAndLeave(fonts.textFontBox()->lineEdit(), QStringLiteral("dejavu se"));
    EXPECT_EQ(fontNameAt(*a->contents(), 0), QStringLiteral("DejaVuSerif"));
    // Leaving once more, with nothing chosen since, changes nothing.
    scene.undo()->closeAutomaticGroup();
    ASSERT_TRUE(scene.undo()->undo());
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(fonts.textFontBox()->lineEdit(), &leave);
    // A second application would bring DejaVuSerif back after the undo. The old name shows that
    // the pending choice was used up the first time.
    EXPECT_EQ(fontNameAt(*a->contents(), 0), QStringLiteral("DejaVuSans"));
}

TEST(HUDFontPanelTest, AtAnInsertionPointOnlyTheTypingAttributesChange)
{
    TextScene scene;
    auto a = scene.add(textOf({ { "hello", "DejaVuSans", 12 } }));
    scene.show(HUDWindowController::FontToolTag, { a });
    EditedText edited(scene, textOf({ { "edited", "DejaVuSans", 12 } }));
    // A range of length 0 is an insertion point, here between "edi" and "ted".
    edited.view.setSelectedRange({ 3, 0 });
    // The selection was set directly on the view, so the panel is refreshed by hand to take its
    // values from the insertion point.
    scene.inspector.updateFontTools();
    HUDFontPanel& fonts = scene.fonts();
    HUDComboBox* families = fonts.textFontBox();
    const int mono = families->findText(QStringLiteral("DejaVu Sans Mono"));
    families->setCurrentIndex(mono);
    emit families->activated(mono);
    EXPECT_EQ(fontNameAt(*edited.view.textStorage(), 0), QStringLiteral("DejaVuSans"));
    EXPECT_EQ(Font::fontFromAttributeValue(edited.view.typingAttributes().value(platform::FontAttributeName))
                  .fontName(),
        QStringLiteral("DejaVuSansMono"));
    // The new letter takes the typing attributes and lands at index 3, giving "ediXted" with only
    // the X in the mono font.
    edited.view.insertText(QStringLiteral("X"));
    EXPECT_EQ(fontNameAt(*edited.view.textStorage(), 3), QStringLiteral("DejaVuSansMono"));

    // A selection in the text changes only the selection.
    edited.view.setSelectedRange({ 0, 2 });
    fonts.textSizeStepper()->setDoubleValue(40);
    fonts.fontToolsAction(fonts.textSizeStepper());
    EXPECT_EQ(sizeAt(*edited.view.textStorage(), 0), 40);
    EXPECT_EQ(sizeAt(*edited.view.textStorage(), 2), 12);
    // This area is still selected on the canvas, but the text view being edited takes the command
    // in its place.
    EXPECT_EQ(sizeAt(*a->contents(), 0), 12);
}

TEST(HUDFontPanelTest, TheTextColourIsOneUndoStepOverEveryColourRun)
{
    TextScene scene;
    AttributedString two = textOf({ { "red", "DejaVuSans", 12 }, { "blue", "DejaVuSans", 12 } });
    // Ranges are a start and a length: "red" takes 0 to 2 and "blue" takes 3 to 6. The second area
    // gets no colour attribute at all.
    two.addAttribute(
        platform::ForegroundColorAttributeName, QVariant::fromValue(platform::Color::redColor()), { 0, 3 });
    two.addAttribute(
        platform::ForegroundColorAttributeName, QVariant::fromValue(platform::Color::blueColor()), { 3, 4 });
    auto a = scene.add(two);
    auto b = scene.add(textOf({ { "plain", "DejaVuSans", 12 } }));
    scene.show(HUDWindowController::FontToolTag, { a, b });
    // With mixed colours the button still shows one: the red at the start of the first area.
    EXPECT_TRUE(
        platform::Color::isEqual(scene.fonts().textColorButton()->color(), platform::Color::redColor()));
    // Hands the button a colour as a pick would, and the button passes it on to the selected text
    // without a separate action call.
    scene.fonts().textColorButton()->takeColor(platform::Color::greenColor());
    for (const auto& area : { a, b })
        for (qint64 i : { 0, 3 })
            if (i < area->contents()->length())
                EXPECT_TRUE(
                    platform::Color::isEqual(area->contents()
                                                 ->attributeAtIndex(platform::ForegroundColorAttributeName, i)
                                                 .value<platform::ColorRef>(),
                        platform::Color::greenColor()));
    scene.undo()->closeAutomaticGroup();
    EXPECT_EQ(scene.undo()->undoActionName(), QStringLiteral("Set Text Color"));
    ASSERT_TRUE(scene.undo()->undo());
    EXPECT_TRUE(platform::Color::isEqual(a->contents()
                                             ->attributeAtIndex(platform::ForegroundColorAttributeName, 4)
                                             .value<platform::ColorRef>(),
        platform::Color::blueColor()));
    // This text had no colour before, so undo must remove the attribute altogether and not leave
    // some default colour in its place.
    EXPECT_FALSE(b->contents()->attributeAtIndex(platform::ForegroundColorAttributeName, 0).isValid());
}

// ---- Font preview panel ----

TEST(HUDFontPanelTest, APreviewChoiceAppliesToEveryTextAndItsUndoRestoresEachRun)
{
    TextScene scene;
    auto a = scene.add(textOf({ { "one ", "DejaVuSans", 12 }, { "two", "DejaVuSerif-Bold", 18 } }));
    auto b = scene.add(textOf({ { "three", "DejaVuSans", 12 } }));
    scene.show(HUDWindowController::FontPreviewToolTag, { b });
    QKFontPreviewViewController* preview = scene.inspector.fontPreviewPanel()->fontPreviewController();
    ASSERT_NE(preview, nullptr);
    // The inspector's own font is not applied back; the sample is the selected text.
    EXPECT_EQ(preview->selectedFont()->fontName(), QStringLiteral("DejaVuSans"));
    EXPECT_EQ(preview->previewString(), QStringLiteral("three"));
    scene.undo()->closeAutomaticGroup();
    // Showing the selected font in the preview must not count as a choice by the user, or merely
    // opening the panel would record an edit.
    EXPECT_NE(scene.undo()->undoActionName(), QStringLiteral("Set Font"));

    // A later refresh of the same selection keeps the user's sample; a new selection takes its text.
    preview->setPreviewString(QStringLiteral("mine"));
    scene.inspector.updateFontPreviewTools();
    EXPECT_EQ(preview->previewString(), QStringLiteral("mine"));
    // Announces the new selection before it is made. This is what lets the next refresh replace
    // the sample "mine", which the plain refresh above kept.
    scene.inspector.graphicSelectionWillChange();
    scene.show(HUDWindowController::FontPreviewToolTag, { a, b });
    // Two areas are selected, but the sample is the text of the first one only, with its two runs
    // joined.
    EXPECT_EQ(preview->previewString(), QStringLiteral("one two"));

    // The row is looked up by font name, since its position depends on the installed fonts. The
    // same index is then used in the visible list, which keeps its items in step with rows().
    int row = -1;
    for (int i = 0; i < preview->rows().size(); ++i)
        if (preview->rows()[i].member.fontName == QStringLiteral("DejaVuSansMono-Bold"))
            row = i;
    ASSERT_GE(row, 0);
    QListWidget* list = preview->fontList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    for (const auto& area : { a, b })
        EXPECT_EQ(fontNameAt(*area->contents(), 0), QStringLiteral("DejaVuSansMono-Bold"));
    // A choice in the preview sets the size as well as the font, so this run's 18 points give way
    // to the preview size. The face box, by contrast, leaves sizes alone.
    EXPECT_EQ(sizeAt(*a->contents(), 5), preview->previewFontSize());
    scene.undo()->closeAutomaticGroup();
    ASSERT_TRUE(scene.undo()->undo());
    EXPECT_EQ(fontNameAt(*a->contents(), 0), QStringLiteral("DejaVuSans"));
    EXPECT_EQ(fontNameAt(*a->contents(), 5), QStringLiteral("DejaVuSerif-Bold"));
    EXPECT_EQ(sizeAt(*a->contents(), 5), 18);
}

// ---- Typography and alignment ----

TEST(HUDTypographyPanelTest, AlignmentShowsTheCommonValueAndSetsEveryParagraphAsOneStep)
{
    TextScene scene;
    // Puts one paragraph style over the whole text. With Natural alignment, the writing direction
    // decides which side the text lines up on.
    const auto aligned = [](const char* text, platform::TextAlignment alignment,
                             platform::WritingDirection direction = platform::WritingDirection::Natural) {
        AttributedString result = textOf({ { text, "DejaVuSans", 12 } });
        platform::ParagraphStyle style;
        style.setAlignment(alignment);
        style.setBaseWritingDirection(direction);
        result.addAttribute(
            platform::ParagraphStyleAttributeName, QVariant::fromValue(style), { 0, result.length() });
        return result;
    };
    auto centred = scene.add(aligned("centred", platform::TextAlignment::Center));
    auto left = scene.add(aligned("left", platform::TextAlignment::Left));
    auto rtl = scene.add(
        aligned("rtl", platform::TextAlignment::Natural, platform::WritingDirection::RightToLeft));
    scene.show(HUDWindowController::FontToolTag, { rtl });
    HUDTextAlignmentButtons* buttons = scene.fonts().alignmentButtons();
    // Natural alignment in right-to-left text counts as right, which is code 1. In these checks 0
    // is left, 2 is centre and -1 means the selection is mixed.
    EXPECT_EQ(buttons->shownAlignment(), 1);
    EXPECT_TRUE(highlighted(buttons->textRightAlignmentButton()));

    scene.show(HUDWindowController::FontToolTag, { centred, left });
    EXPECT_EQ(buttons->shownAlignment(), -1);
    for (RBCompImageButton* button :
        { buttons->textLeftAlignmentButton(), buttons->textCenterAlignmentButton(),
            buttons->textRightAlignmentButton(), buttons->textFullAlignmentButton() })
        EXPECT_FALSE(highlighted(button));
    // From a mixed state, one click gives both areas the same alignment.
    QTest::mouseClick(buttons->textCenterAlignmentButton(), Qt::LeftButton);
    EXPECT_EQ(HUDTextAlignmentButtons::alignmentForText(*left->contents(), { 0, 4 }), 2);
    EXPECT_TRUE(highlighted(buttons->textCenterAlignmentButton()));
    scene.undo()->closeAutomaticGroup();
    EXPECT_EQ(scene.undo()->undoActionName(), QStringLiteral("Change Alignment"));
    ASSERT_TRUE(scene.undo()->undo());
    EXPECT_EQ(HUDTextAlignmentButtons::alignmentForText(*left->contents(), { 0, 4 }), 0);
    // This area was centred before the click too, so undo must give it back its own old value and
    // not the other area's left alignment.
    EXPECT_EQ(HUDTextAlignmentButtons::alignmentForText(*centred->contents(), { 0, 4 }), 2);
}

TEST(HUDTypographyPanelTest, AParagraphValueGoesToEveryParagraphTheSelectionTouches)
{
    TextScene scene;
    // The paragraphs, with their line breaks, start at 0, 6 and 13. The first two get different
    // styles below and the third has none.
    AttributedString text = textOf({ { "first\nsecond\nthird", "DejaVuSans", 12 } });
    platform::ParagraphStyle one;
    one.setParagraphSpacing(2);
    one.setAlignment(platform::TextAlignment::Center);
    platform::ParagraphStyle two;
    two.setParagraphSpacing(4);
    two.setHeadIndent(10);
    text.addAttribute(platform::ParagraphStyleAttributeName, QVariant::fromValue(one), { 0, 6 });
    text.addAttribute(platform::ParagraphStyleAttributeName, QVariant::fromValue(two), { 6, 7 });
    // This area only gives the panel a canvas selection to open on; the edits go to the text view
    // created below.
    auto area = scene.add(textOf({ { "x", "DejaVuSans", 12 } }));
    scene.show(HUDWindowController::TypographyToolTag, { area });
    EditedText edited(scene, text);
    // Covers indices 3 to 7, so it starts inside "first" and ends inside "second" without covering
    // either paragraph completely.
    edited.view.setSelectedRange({ 3, 5 });
    scene.inspector.updateTypographyTools();
    HUDTypographyPanel& typography = scene.typography();
    HUDTextField* after = typography.field(HUDTypographyPanel::SpaceAfter);
    EXPECT_EQ(after->text(), QString());
    // The two touched paragraphs have spacings of 2 and 4: the field stays blank, while the
    // stepper holds the first paragraph's 2.
    EXPECT_EQ(typography.stepper(HUDTypographyPanel::SpaceAfter)->doubleValue(), 2);
    // Neither style sets a line multiple, and the field shows 1 for that.
    EXPECT_EQ(typography.field(HUDTypographyPanel::LineMultiple)->text(), QStringLiteral("1"));

    after->setFocus();
    after->selectAll();
    QTest::keyClicks(after, QStringLiteral("6"));
    QTest::keyClick(after, Qt::Key_Return);
    // Where the attribute is missing, the value comes out as a default style, which is why the
    // third paragraph can be checked for a spacing of 0.
    const auto styleAt = [&](qint64 i) {
        return edited.view.textStorage()
            ->attributeAtIndex(platform::ParagraphStyleAttributeName, i)
            .value<platform::ParagraphStyle>();
    };
    EXPECT_EQ(styleAt(0).paragraphSpacing(), 6);
    // Only the spacing may change: the first paragraph keeps its centring and the second its head
    // indent of 10, so no style is copied from one to the other.
    EXPECT_EQ(styleAt(0).alignment(), platform::TextAlignment::Center);
    EXPECT_EQ(styleAt(8).paragraphSpacing(), 6);
    EXPECT_EQ(styleAt(8).headIndent(), 10);
    EXPECT_EQ(styleAt(15).paragraphSpacing(), 0);
    EXPECT_EQ(after->text(), QStringLiteral("6"));
}

TEST(HUDTypographyPanelTest, WholeTextParagraphValuesKerningAndCaseAreNamedUndoSteps)
{
    TextScene scene;
    AttributedString text
        = textOf({ { "bold ", "DejaVuSans-Bold", 36 }, { "PLAIN words", "DejaVuSans", 36 } });
    // Covers "PLA", indices 5 to 7, so the text has one stretch with kerning between stretches
    // that have none.
    text.addAttribute(platform::KernAttributeName, 1.0, { 5, 3 });
    auto area = scene.add(text);
    scene.show(HUDWindowController::TypographyToolTag, { area });
    HUDTypographyPanel& typography = scene.typography();
    // Returns -99 where there is no kerning attribute, so that a missing value can be told apart
    // from a kerning of 0.
    const auto kernAt = [&](qint64 i) {
        const QVariant kern = area->contents()->attributeAtIndex(platform::KernAttributeName, i);
        return kern.isValid() ? kern.toDouble() : -99.0;
    };

    // Kerning by size over 72: 0.5 point a press.
    HUDStepper* kern = typography.kernStepper();
    kern->setDoubleValue(1);
    typography.typographyToolsAction(kern);
    // At 36 points a press moves kerning by 36 / 72 = 0.5. Missing kerning counts as 0 and becomes
    // 0.5, while the existing 1.0 becomes 1.5, so the step is added and not set.
    EXPECT_DOUBLE_EQ(kernAt(0), 0.5);
    EXPECT_DOUBLE_EQ(kernAt(5), 1.5);
    // What counts is the change in the stepper's value. Going from 1 to 0 and then to -1 is two
    // steps down, which takes index 0 from 0.5 through 0 to -0.5.
    kern->setDoubleValue(0);
    typography.typographyToolsAction(kern);
    kern->setDoubleValue(-1);
    typography.typographyToolsAction(kern);
    EXPECT_DOUBLE_EQ(kernAt(0), -0.5);
    scene.undo()->closeAutomaticGroup();
    EXPECT_EQ(scene.undo()->undoActionName(), QStringLiteral("Change Kerning"));
    // The three presses share one open group, so a single undo takes them all back: no kerning at
    // index 0 and 1.0 at index 5.
    ASSERT_TRUE(scene.undo()->undo());
    EXPECT_EQ(kernAt(0), -99.0);
    EXPECT_DOUBLE_EQ(kernAt(5), 1.0);
    // Going back to default kerning removes the attribute; a kerning of 0 would read as 0 here,
    // not as -99.
    QTest::mouseClick(typography.defaultKernButton(), Qt::LeftButton);
    EXPECT_EQ(kernAt(5), -99.0);
    scene.undo()->closeAutomaticGroup();

    typography.stepper(HUDTypographyPanel::Indent1)->setDoubleValue(3);
    // Indent1 is stored as the first line's head indent of the paragraph style.
    typography.typographyToolsAction(typography.stepper(HUDTypographyPanel::Indent1));
    EXPECT_EQ(area->contents()
                  ->attributeAtIndex(platform::ParagraphStyleAttributeName, 8)
                  .value<platform::ParagraphStyle>()
                  .firstLineHeadIndent(),
        3);
    scene.undo()->closeAutomaticGroup();
    EXPECT_EQ(scene.undo()->undoActionName(), QStringLiteral("Change Paragraph Settings"));
    ASSERT_TRUE(scene.undo()->undo());
    // The text had no paragraph style before the step, so undo must remove the attribute and not
    // leave a default style behind.
    EXPECT_FALSE(area->contents()->attributeAtIndex(platform::ParagraphStyleAttributeName, 8).isValid());

    // Capitalises each word and lowers the rest, so "bold PLAIN words" becomes "Bold Plain Words",
    // with each run keeping its font.
    QTest::mouseClick(typography.normalCaseButton(), Qt::LeftButton);
    EXPECT_EQ(area->contents()->string(), QStringLiteral("Bold Plain Words"));
    EXPECT_EQ(fontNameAt(*area->contents(), 0), QStringLiteral("DejaVuSans-Bold"));
    EXPECT_EQ(fontNameAt(*area->contents(), 6), QStringLiteral("DejaVuSans"));
    scene.undo()->closeAutomaticGroup();
    EXPECT_EQ(scene.undo()->undoActionName(), QStringLiteral("Change Case"));
    ASSERT_TRUE(scene.undo()->undo());
    EXPECT_EQ(area->contents()->string(), QStringLiteral("bold PLAIN words"));
}

TEST(HUDTypographyPanelTest, CaseChangesPerRunInsideTheSelectionKeepingAttributes)
{
    // The range is a start and a length, and the expected text is the changed range alone: "heLLO"
    // with { 2, 3 } gives "llo". The result can be longer than the range, as six characters of
    // "straße" become seven, and the apostrophe in "it's" does not start a new word.
    struct Case {
        const char* text;
        Range range;
        int caseCode;
        const char* expected;
    } cases[] = {
        { "hello World", { 0, 11 }, HUDTypographyPanel::UpperCase, "HELLO WORLD" },
        { "Hello WORLD", { 0, 11 }, HUDTypographyPanel::LowerCase, "hello world" },
        { "hELLO wORLD it's", { 0, 16 }, HUDTypographyPanel::CapitalizedCase, "Hello World It's" },
        // A word that starts before the range does not start inside it.
        { "heLLO", { 2, 3 }, HUDTypographyPanel::CapitalizedCase, "llo" },
        { "stra\u00dfe", { 0, 6 }, HUDTypographyPanel::UpperCase, "STRASSE" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(HUDTypographyPanel::caseChanged(QString::fromUtf8(c.text), c.range, c.caseCode),
            QString::fromUtf8(c.expected))
            << c.text;

    TextScene scene;
    scene.show(HUDWindowController::TypographyToolTag, { scene.add(textOf({ { "x", "DejaVuSans", 12 } })) });
    EditedText edited(
        scene, textOf({ { "bold ", "DejaVuSans-Bold", 12 }, { "plain text", "DejaVuSans", 12 } }));
    // Covers "ld pla", indices 2 to 7, and so crosses the border between the bold and the plain
    // run at index 5.
    edited.view.setSelectedRange({ 2, 6 });
    QTest::mouseClick(scene.typography().upperCaseButton(), Qt::LeftButton);
    EXPECT_EQ(edited.view.string(), QStringLiteral("boLD PLAin text"));
    EXPECT_EQ(fontNameAt(*edited.view.textStorage(), 3), QStringLiteral("DejaVuSans-Bold"));
    EXPECT_EQ(fontNameAt(*edited.view.textStorage(), 5), QStringLiteral("DejaVuSans"));
    // The selection must survive the replacement, so that another command can follow on the same
    // characters.
    EXPECT_EQ(edited.view.selectedRange(), (Range { 2, 6 }));

    // A whole text whose first run grows in upper case keeps every run on its own characters.
    scene.inspector.clearTextViews();
    auto area = scene.add(textOf({ { "stra\u00dfe ", "DejaVuSans-Bold", 12 }, { "weg", "DejaVuSans", 12 } }));
    scene.show(HUDWindowController::TypographyToolTag, { area });
    QTest::mouseClick(scene.typography().upperCaseButton(), Qt::LeftButton);
    EXPECT_EQ(area->contents()->string(), QStringLiteral("STRASSE WEG"));
    // "straße " has 7 characters and becomes "STRASSE " with 8, so index 7 is now the bold run's
    // space and the plain run starts at 8. Reusing the old run positions would make the space
    // plain.
    EXPECT_EQ(fontNameAt(*area->contents(), 7), QStringLiteral("DejaVuSans-Bold"));
    EXPECT_EQ(fontNameAt(*area->contents(), 8), QStringLiteral("DejaVuSans"));
}

TEST(HUDTypographyPanelTest, BalanceButtonsShowTheCommonPlacementAndSetIt)
{
    TextScene scene;
    std::vector<std::shared_ptr<RBTextArea>> areas;
    for (qint64 horizontal : { 1, 1, 2 }) {
        auto area = scene.add(textOf({ { "x", "DejaVuSans", 12 } }));
        area->setTextBlockHorizontalAlignment(horizontal);
        area->setTextBlockVerticalAlignment(2);
        areas.push_back(area);
    }
    scene.show(HUDWindowController::TypographyToolTag, areas);
    const QList<RBCompImageButton*>& balance = scene.typography().balanceButtons();
    // The first three buttons stand for the horizontal placements 0 to 2. The areas hold 1, 1 and
    // 2, so none of them is common.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(highlighted(balance[i]));
    // The vertical buttons follow the three horizontal ones, so the common vertical placement 2 is
    // button 3 + 2 = 5.
    EXPECT_TRUE(highlighted(balance[5]));
    QTest::mouseClick(balance[0], Qt::LeftButton);
    for (const auto& area : areas)
        EXPECT_EQ(area->textBlockHorizontalAlignment(), 0);
    EXPECT_TRUE(highlighted(balance[0]));
    scene.undo()->closeAutomaticGroup();
    EXPECT_EQ(scene.undo()->undoActionName(), QStringLiteral("Perfect Balance"));
    ASSERT_TRUE(scene.undo()->undo());
    // The areas had different placements before the click, and undo must give the third one its
    // own 2 back.
    EXPECT_EQ(areas[2]->textBlockHorizontalAlignment(), 2);
}

// ---- Contact fields and curved text ----

TEST(HUDContactFieldPanelTest, SwitchesExcludeEachOtherByTheirRules)
{
    using P = HUDContactFieldPanel;
    // Each array holds one state per switch, indexed by the Switch values, with 1 for on, 0 for
    // off and -1 for mixed. In the first row, clicking IncreaseFont clears the sides at 0 and 1
    // and the spacing at 6, and turns on the bottom at 3 along with itself at 5.
    struct Case {
        const char* name;
        std::array<int, P::SwitchCount> before;
        P::Switch clicked;
        std::array<int, P::SwitchCount> after;
    } cases[] = {
        { "increase font turns bottom on, sides and spacing off", { 1, 1, 0, 0, 0, 0, 1 }, P::IncreaseFont,
            { 0, 0, 0, 1, 0, 1, 0 } },
        { "increase font with top on leaves bottom", { 0, 0, 1, 0, 0, 0, 0 }, P::IncreaseFont,
            { 0, 0, 1, 0, 0, 1, 0 } },
        { "bottom off with top off turns increase font off", { 0, 0, 0, 1, 0, 1, 0 }, P::BottomSide,
            { 0, 0, 0, 0, 0, 0, 0 } },
        { "left side turns font and spacing off", { 0, 0, 0, 1, 1, 1, 1 }, P::LeftSide,
            { 1, 0, 0, 1, 0, 0, 0 } },
        { "spacing turns increase font off", { 0, 0, 0, 1, 0, 1, 0 }, P::IncreaseSpacing,
            { 0, 0, 0, 1, 0, 0, 1 } },
        { "mixed turns on", { 0, 0, 0, -1, 0, 0, 0 }, P::BottomSide, { 0, 0, 0, 1, 0, 0, 0 } },
    };
    // The rules are worked out from the states alone, without any widgets, so they can be tested
    // here without a scene.
    for (const Case& c : cases)
        EXPECT_EQ(P::statesAfterClick(c.before, c.clicked), c.after) << c.name;
}

TEST(HUDContactFieldPanelTest, AMixedSwitchClickedSetsTheBitOnEveryAreaAsOneStep)
{
    TextScene scene;
    auto a = scene.add(textOf({ { "a", "DejaVuSans", 12 } }));
    auto b = scene.add(textOf({ { "b", "DejaVuSans", 12 } }));
    // The masks differ only in the bottom bit: bottom is mixed, right is on in both areas and top
    // is off in both.
    a->setTextResizeMask(RBTextArea::ResizeRight | RBTextArea::ResizeBottom);
    b->setTextResizeMask(RBTextArea::ResizeRight);
    scene.show(HUDWindowController::ContactFieldsToolTag, { a, b });
    HUDContactFieldPanel& panel = *scene.inspector.contactFieldPanel();
    EXPECT_EQ(panel.switchAt(HUDContactFieldPanel::BottomSide)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(panel.switchAt(HUDContactFieldPanel::RightSide)->checkState(), Qt::Checked);
    EXPECT_EQ(panel.switchAt(HUDContactFieldPanel::TopSide)->checkState(), Qt::Unchecked);
    // Clicks at a point near the left edge, since without one the click would go to the middle of
    // the widget.
    QTest::mouseClick(panel.switchAt(HUDContactFieldPanel::BottomSide), Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_EQ(panel.switchAt(HUDContactFieldPanel::BottomSide)->checkState(), Qt::Checked);
    // This area had the bit already and must keep it: a click on a mixed switch turns it on
    // everywhere and does not flip each area's own bit.
    EXPECT_EQ(a->textResizeMask(), quint64(RBTextArea::ResizeRight | RBTextArea::ResizeBottom));
    EXPECT_EQ(b->textResizeMask(), quint64(RBTextArea::ResizeRight | RBTextArea::ResizeBottom));
    scene.undo()->closeAutomaticGroup();
    EXPECT_EQ(scene.undo()->undoActionName(), QStringLiteral("Contact Field Settings"));
    ASSERT_TRUE(scene.undo()->undo());
    EXPECT_EQ(b->textResizeMask(), quint64(RBTextArea::ResizeRight));
}

TEST(HUDCurvedTextPanelTest, TheAngleShowsWithTheDegreeMarkAndTheDialStoresWholeDegrees)
{
    // Angles are reduced to one turn: 405 - 360 = 45, and a full 360 shows as 0. The mark is the
    // character U+00BA, so an expected text written with U+00B0 would not match.
    for (const auto& [angle, shown] : { std::pair { 360, "0" }, std::pair { 45, "45" },
             std::pair { 405, "45" }, std::pair { 0, "0" }, std::pair { 359, "359" } })
        EXPECT_EQ(HUDCurvedTextPanel::curvedTextAngleText(angle), QString::fromLatin1(shown) + QChar(0x00BA));

    TextScene scene;
    auto a = scene.add(textOf({ { "round", "DejaVuSans", 12 } }));
    auto b = scene.add(textOf({ { "about", "DejaVuSans", 12 } }));
    for (const auto& area : { a, b })
        area->setIsCurved(true);
    // Only the first area is a spiral drawn on the inside, so the selection is mixed in both
    // settings.
    a->setIsSpiral(true);
    a->setDrawsOnInsideOfCurve(true);
    scene.show(HUDWindowController::CurvedTextToolTag, { a, b });
    HUDCurvedTextPanel& panel = *scene.inspector.curvedTextPanel();
    // For the mixed settings both button groups show the first area's values, and 1 stands for the
    // inside and for spiral.
    EXPECT_EQ(panel.curvedTextMatrix()->checkedId(), 1);
    EXPECT_EQ(panel.circularSpiralMatrix()->checkedId(), 1);
    EXPECT_EQ(panel.curvedTextSliderValueText()->text(), QStringLiteral("270") + QChar(0x00BA));

    // The fraction is cut off, not rounded: 90.7 is stored as 90 and not 91.
    panel.curvedTextSlider()->setAngle(90.7, 1);
    panel.curvedTextToolsAction(panel.curvedTextSlider());
    EXPECT_EQ(a->curveStartingAngle(), 90);
    EXPECT_EQ(b->curveStartingAngle(), 90);
    EXPECT_EQ(panel.curvedTextSliderValueText()->text(), QStringLiteral("90") + QChar(0x00BA));
    panel.circularSpiralMatrix()->button(0)->click();
    EXPECT_FALSE(a->isSpiral());
    // The slider counts in hundredths, so 50 is stored as a rate of 0.5. Setting its value is
    // enough to apply it, with no separate action call.
    panel.spiralRateSlider()->setValue(50);
    EXPECT_DOUBLE_EQ(b->spiralRate(), 0.5);
    scene.undo()->closeAutomaticGroup();
    EXPECT_EQ(scene.undo()->undoActionName(), QStringLiteral("Curved Text Settings"));
    // The angle, the spiral setting and the rate were changed in one open group, so a single undo
    // takes all three back.
    ASSERT_TRUE(scene.undo()->undo());
    EXPECT_EQ(a->curveStartingAngle(), 270);
    EXPECT_TRUE(a->isSpiral());
}

// Every face fc-list shows is in its family's face box, and choosing it
// sets text in that face by its PostScript name.
TEST(HUDFontPanelTest, EveryInstalledFaceIsOfferedAndAppliedByItsFontName)
{
    QProcess list;
    // Asks for one line per font with the first family name, the font name and the first style,
    // parted by bars. The doubled backslash leaves the line break for fc-list itself to expand.
    list.start(QStringLiteral("fc-list"),
        { QStringLiteral("--format"), QStringLiteral("%{family[0]}|%{postscriptname}|%{style[0]}\\n") });
    // Also fails when fc-list can't be started, so the test needs that program on the machine.
    ASSERT_TRUE(list.waitForFinished(20000));
    const QStringList lines
        = QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());

    TextScene scene;
    auto area = scene.add(textOf({ { "sample", "DejaVuSans", 15 } }));
    scene.show(HUDWindowController::FontToolTag, { area });
    HUDFontPanel& fonts = scene.fonts();
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('|'));
        const int family = fonts.textFontBox()->findText(parts[0]);
        ASSERT_GE(family, 0) << line.toStdString();
        // The family must be chosen before the face is looked up, because the face box is filled
        // from the chosen family.
        fonts.textFontBox()->setCurrentIndex(family);
        emit fonts.textFontBox()->activated(family);
        const int face = fonts.textFaceBox()->findText(parts[2]);
        ASSERT_GE(face, 0) << line.toStdString();
        fonts.textFaceBox()->setCurrentIndex(face);
        emit fonts.textFaceBox()->activated(face);
        // The one area goes through the fonts in turn, so each line starts from the font the line
        // before left behind. Converting to std::string makes a mismatch readable in the test
        // output.
        EXPECT_EQ(fontNameAt(*area->contents(), 0).toStdString(), parts[1].toStdString());
        // The size must still be the original 15 after any number of family and face changes.
        EXPECT_EQ(sizeAt(*area->contents(), 0), 15);
        EXPECT_EQ(fonts.textFaceBox()->currentText(), parts[2]);
    }
}

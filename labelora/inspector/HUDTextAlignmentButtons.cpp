/*
 * Shows and sets paragraph alignment for two kinds of target: the controller's text views, or else
 * the texts of the selected graphics. For showing, each text is reduced to one code, the codes are
 * merged, and the result is kept in _shownAlignment and highlighted. A click changes the text
 * first and then runs the same reading again, so the buttons show what the text now holds and not
 * what was pressed.
 */
#include "labelora/inspector/HUDTextAlignmentButtons.h"

#include "labelora/inspector/HUDImages.h"
#include "labelora/inspector/HUDSegmentButtons.h"
#include "labelora/inspector/HUDTextTarget.h"
#include "labelora/inspector/HUDTextUndo.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/model/RBTextArea.h"

#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextView.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

namespace {

constexpr int buttonWidth = 26;
constexpr int buttonHeight = 19;

// Text without a paragraph style counts as left. Natural alignment becomes 1 when the base
// direction is right to left, else 0; other alignments pass through as their enum number, which
// updateTextAlignmentButtons() relies on.
qint64 alignmentCode(const QVariant& value)
{
    if (!value.canConvert<platform::ParagraphStyle>())
        return 0;
    const auto style = value.value<platform::ParagraphStyle>();
    if (style.alignment() == platform::TextAlignment::Natural)
        return style.baseWritingDirection() == platform::WritingDirection::RightToLeft ? 1 : 0;
    return qint64(style.alignment());
}

} // namespace

// The view is the parent of this object as well as of the buttons, so it deletes them all. With an
// origin x of 10 the buttons start at 10, 36, 62 and 88.
HUDTextAlignmentButtons::HUDTextAlignmentButtons(
    HUDWindowController& controller, QWidget* view, const QPoint& origin)
    : QObject(view)
    , _controller(controller)
{
    const char* icons[]
        = { "HUDTextAlignLeft", "HUDTextAlignCenter", "HUDTextAlignRight", "HUDTextAlignFull" };
    RBCompImageButton** buttons[] = { &_textLeftAlignmentButton, &_textCenterAlignmentButton,
        &_textRightAlignmentButton, &_textFullAlignmentButton };
    for (int i = 0; i < 4; ++i) {
        auto* button = new RBCompImageButton(view);
        button->setObjectName(QString::fromLatin1(icons[i]));
        button->setGeometry(origin.x() + i * buttonWidth, origin.y(), buttonWidth, buttonHeight);
        button->setIcon(QIcon(QPixmap::fromImage(hudImage(QString::fromLatin1(icons[i])))));
        QObject::connect(
            button, &QAbstractButton::clicked, this, [this, button] { textAlignmentAction(button); });
        *buttons[i] = button;
    }
    updateTextAlignmentButtons();
}

qint64 HUDTextAlignmentButtons::alignmentForText(
    const platform::AttributedString& text, platform::Range range)
{
    if (text.length() == 0)
        return -1;
    // A caret behind the last character has no attributes of its own and takes those of the last
    // character: in a text of length 10, location 10 reads index 9.
    qint64 index = range.location >= text.length() ? text.length() - 1 : range.location;
    const qint64 end = platform::maxRange(range);
    qint64 found = -1;
    // The end is included so that a caret, whose range has length 0, still reads one run.
    while (index <= end && index < text.length()) {
        platform::Range effective;
        const qint64 code
            = alignmentCode(text.attributeAtIndex(platform::ParagraphStyleAttributeName, index, &effective));
        if (found != -1 && code != found)
            return -1;
        found = code;
        // Goes on run by run, not character by character.
        index = platform::maxRange(effective);
    }
    return found;
}

void HUDTextAlignmentButtons::updateTextAlignmentButtons()
{
    // The flag tells "nothing merged yet" from "mixed", as both are -1. Once a merged value is -1,
    // no later one can lift it.
    qint64 alignment = -1;
    bool first = true;
    const auto merge = [&](qint64 value) {
        if (first)
            alignment = value;
        else if (value != alignment)
            alignment = -1;
        first = false;
    };
    const QList<platform::TextView*> views = _controller.textViews();
    if (!views.isEmpty()) {
        for (platform::TextView* view : views)
            if (view->textStorage())
                merge(alignmentForText(*view->textStorage(), view->selectedRange()));
    } else {
        const QList<RBGraphicRef>& graphics = _controller.selectedGraphics();
        const QList<HUDTextGraphic> texts = textGraphics(graphics);
        // A selection led by a graphic without text shows as mixed, whatever texts follow. A later
        // graphic without text does not count.
        if (!graphics.isEmpty() && (texts.isEmpty() || texts.first().graphic != graphics.first()))
            merge(-1);
        for (const HUDTextGraphic& text : texts)
            merge(alignmentForText(*text.text, { 0, text.text->length() }));
    }
    // Codes 1 and 2 change places here, because the centre button stands before the right one.
    _shownAlignment = alignment;
    // Buttons in row order: left (0), centre (2), right (1), full (3).
    const qint64 index = alignment == 0 ? 0
        : alignment == 2                ? 1
        : alignment == 1                ? 2
        : alignment == 3                ? 3
                                        : -1;
    highlightHUDSegment({ _textLeftAlignmentButton, _textCenterAlignmentButton, _textRightAlignmentButton,
                            _textFullAlignmentButton },
        index);
}

void HUDTextAlignmentButtons::textAlignmentAction(RBCompImageButton* sender)
{
    // A sender that is none of the three tested buttons means left.
    const platform::TextAlignment alignment = sender == _textCenterAlignmentButton
        ? platform::TextAlignment::Center
        : sender == _textRightAlignmentButton ? platform::TextAlignment::Right
        : sender == _textFullAlignmentButton  ? platform::TextAlignment::Justified
                                              : platform::TextAlignment::Left;
    // Edited views come first and the selected graphics are then left alone. A view picks the
    // range itself, by its rule for paragraph changes.
    const QList<platform::TextView*> views = editedTextViews(_controller.textViews());
    if (!views.isEmpty()) {
        for (platform::TextView* view : views)
            view->setAlignment(alignment, view->rangeForUserParagraphAttributeChange());
    } else {
        platform::UndoManager* undo = _controller.windowWillReturnUndoManager();
        for (const HUDTextGraphic& text : textGraphics(_controller.selectedGraphics())) {
            const platform::Range whole { 0, text.text->length() };
            // Registered before the edit, while the text still holds its old styles.
            registerTextAttributeUndo(text.text, platform::ParagraphStyleAttributeName, whole, undo);
            text.text->beginEditing();
            // Each run keeps its own style and changes only in alignment, so spacing or indents
            // that differ between paragraphs survive. One style over the whole text would level
            // them.
            for (const HUDAttributeRun& run :
                attributeRuns(*text.text, platform::ParagraphStyleAttributeName, whole)) {
                auto style = run.value.canConvert<platform::ParagraphStyle>()
                    ? run.value.value<platform::ParagraphStyle>()
                    : platform::ParagraphStyle();
                style.setAlignment(alignment);
                text.text->addAttribute(
                    platform::ParagraphStyleAttributeName, QVariant::fromValue(style), run.range);
            }
            text.text->endEditing();
            text.graphic->didChange();
        }
        // The controller may have no undo manager.
        if (undo)
            undo->setActionName(
                platform::localizedString(QStringLiteral("Change Alignment"), QStringLiteral("UndoStrings")));
    }
    updateTextAlignmentButtons();
}

/*
 * Builds the typography controls and sends them all through typographyToolsAction, which tells
 * them apart by the sender's pointer. The action first works out what was asked, then applies it
 * to the block placement of the selected graphics, to the texts being edited, or to the whole
 * texts of the selection. Text being edited takes precedence over the selection for everything but
 * placement. Afterwards the controls are read back from the text, except after a change invoked by
 * the timer. Undo for whole texts depends on registering the old attribute runs before each
 * change.
 */
#include "labelora/inspector/HUDTypographyPanel.h"

#include "labelora/inspector/HUDImages.h"
#include "labelora/inspector/HUDLabel.h"
#include "labelora/inspector/HUDPanel.h"
#include "labelora/inspector/HUDSegmentButtons.h"
#include "labelora/inspector/HUDStepper.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/HUDTextTarget.h"
#include "labelora/inspector/HUDTextUndo.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/model/RBTextArea.h"

#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/Kerning.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextView.h"

#include <QIcon>
#include <QPixmap>

using platform::ParagraphStyle;
using platform::Range;

namespace {

// A run without a paragraph style starts from a default one, so that setting a single value still
// has a complete style to write.
ParagraphStyle styleOfValue(const QVariant& value)
{
    return value.canConvert<ParagraphStyle>() ? value.value<ParagraphStyle>() : ParagraphStyle();
}

// Gives the values in the order of ParagraphValue, which also indexes the fields, steppers and
// mixed flags. A stored line multiple of 0 is shown as 1, the same as for text with no paragraph
// style.
std::array<double, HUDTypographyPanel::ParagraphValueCount> valuesOfStyle(const QVariant& value)
{
    if (!value.canConvert<ParagraphStyle>())
        return { 1, 0, 0, 0, 0 };
    const auto style = value.value<ParagraphStyle>();
    const double multiple = style.lineHeightMultiple() == 0 ? 1 : style.lineHeightMultiple();
    return { multiple, style.lineSpacing(), style.paragraphSpacing(), style.firstLineHeadIndent(),
        style.headIndent() };
}

void setValueOfStyle(ParagraphStyle& style, HUDTypographyPanel::ParagraphValue value, double number)
{
    switch (value) {
    case HUDTypographyPanel::LineMultiple:
        style.setLineHeightMultiple(number);
        break;
    case HUDTypographyPanel::LineSpacing:
        style.setLineSpacing(number);
        break;
    case HUDTypographyPanel::SpaceAfter:
        style.setParagraphSpacing(number);
        break;
    case HUDTypographyPanel::Indent1:
        style.setFirstLineHeadIndent(number);
        break;
    case HUDTypographyPanel::Indent2:
        style.setHeadIndent(number);
        break;
    default:
        break;
    }
}

// Both apostrophes count as part of a word, so "don't" is capitalized as "Don't" and not "Don'T".
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('\'') || c == QChar(0x2019);
}

} // namespace

// The view is the QObject parent and deletes the panel with itself. The controller is held by
// reference and has to outlive it.
HUDTypographyPanel::HUDTypographyPanel(HUDWindowController& controller, QWidget* view)
    : QObject(view)
    , _controller(controller)
{
    makeControls(view);
}

// Control pointers are stored as they are made, because the action compares its sender with them;
// a control missing from these members would fall through without being recognized.
void HUDTypographyPanel::makeControls(QWidget* view)
{
    const auto label = [view](const char* text, const QRect& frame) {
        auto* title = new HUDLabel(QString::fromLatin1(text), view);
        title->setGeometry(frame);
    };
    const auto button = [this, view](const QString& title, const QRect& frame) {
        auto* made = new RBCompImageButton(view);
        made->setText(title);
        made->setGeometry(frame);
        // With the panel as context object, the connection ends when the panel is destroyed and
        // the captured pointer is not used afterwards.
        QObject::connect(
            made, &QAbstractButton::clicked, this, [this, made] { typographyToolsAction(made); });
        return made;
    };
    label("Kern", QRect(8, 8, 40, 16));
    _kernStepper = new HUDStepper(view);
    _kernStepper->setGeometry(50, 5, 13, 22);
    _kernStepper->setMinValue(-1000);
    _kernStepper->setMaxValue(1000);
    _kernStepper->setAction([this](platform::Stepper&) { typographyToolsAction(_kernStepper); });
    _defaultKernButton
        = button(platform::localizedString(QStringLiteral("Default"), QStringLiteral("HUD Tools")),
            QRect(68, 6, 60, 19));
    // This button stands alone, so the divider on the right of a first segment's image is
    // exchanged for an end cap.
    _defaultKernButton->setComponentImageString(
        hudSegmentImageString(HUDSegmentPosition::First, false)
            .replace(QStringLiteral("DividerRight"), QStringLiteral("CapRight")));
    _defaultKernButton->setTitleColor(Qt::white);

    const char* titles[] = { "Multiple", "Spacing", "After", "Indent", "Others" };
    const double steps[] = { 0.1, 1, 1, 1, 1 };
    // Lays the five values out in two columns, 112 apart across and 24 down: index 3 lands at x =
    // 120, y = 56, and index 4 at x = 8, y = 80. The title and step arrays must follow the order
    // of ParagraphValue.
    for (int i = 0; i < ParagraphValueCount; ++i) {
        const int y = 32 + (i / 2) * 24;
        const int x = (i % 2) * 112 + 8;
        label(titles[i], QRect(x, y + 2, 48, 16));
        auto* field = new HUDTextField(view);
        field->setGeometry(x + 50, y, 40, 20);
        auto* stepper = new HUDStepper(view);
        stepper->setGeometry(x + 92, y - 1, 13, 22);
        // A line multiple cannot be stepped below 0, while spacings and indents may go negative.
        stepper->setMinValue(i == LineMultiple ? 0 : -1000);
        stepper->setMaxValue(1000);
        stepper->setIncrement(steps[i]);
        _fields[i] = field;
        _steppers[i] = stepper;
        // A field can reach the action by two ways, the controller's registration and the Return
        // key, so applying the same number twice has to be harmless; values are set outright, not
        // added.
        _controller.registerTextField(field, [this, field] { typographyToolsAction(field); });
        QObject::connect(
            field, &QLineEdit::returnPressed, this, [this, field] { typographyToolsAction(field); });
        stepper->setAction([this, stepper](platform::Stepper&) { typographyToolsAction(stepper); });
    }
    _lowerCaseButton = button(QStringLiteral("aa"), QRect(8, 104, 30, 19));
    _upperCaseButton = button(QStringLiteral("AA"), QRect(38, 104, 30, 19));
    _normalCaseButton = button(QStringLiteral("Aa"), QRect(68, 104, 30, 19));
    // No case button is shown as chosen: forcing case is a one-time action, not a state of the
    // text.
    highlightHUDSegment({ _lowerCaseButton, _upperCaseButton, _normalCaseButton }, -1);
    for (RBCompImageButton* caseButton : { _lowerCaseButton, _upperCaseButton, _normalCaseButton })
        caseButton->setTitleColor(Qt::white);

    const char* icons[] = { "HUDBalanceLeft", "HUDBalanceCenter", "HUDBalanceRight", "HUDBalanceTop",
        "HUDBalanceMiddle", "HUDBalanceBottom" };
    // The position in this list carries the meaning: 0 to 2 are the horizontal alignments and 3 to
    // 5 the vertical ones less 3. The second group is shifted by 62, so index 3 sits at x = 166.
    for (int i = 0; i < 6; ++i) {
        RBCompImageButton* balance = button(QString(), QRect(104 + (i % 3) * 20 + (i / 3) * 62, 104, 20, 19));
        balance->setObjectName(QString::fromLatin1(icons[i]));
        balance->setIcon(QIcon(QPixmap::fromImage(hudImage(QString::fromLatin1(icons[i])))));
        _balanceButtons.append(balance);
    }
    updatePerfectBalanceTools();
}

// Walks the style runs, taking the first run's values and comparing each later run with them. Line
// spacings of 2, 2 and 5 give the value 2 with its mixed flag set. An empty range, or one starting
// past the end, reads no run and leaves the caller's values as they were, with the flags cleared.
void HUDTypographyPanel::getParagraphValuesForText(
    const platform::AttributedString& text, Range range, ParagraphValues* values)
{
    values->mixed = {};
    bool first = true;
    qint64 index = range.location;
    while (index < platform::maxRange(range) && index < text.length()) {
        Range effective;
        const auto read
            = valuesOfStyle(text.attributeAtIndex(platform::ParagraphStyleAttributeName, index, &effective));
        for (int i = 0; i < ParagraphValueCount; ++i) {
            if (first)
                values->values[i] = read[i];
            else if (read[i] != values->values[i])
                values->mixed[i] = true;
        }
        first = false;
        // Jumps to the end of the run found, which may lie beyond the range; the loop condition
        // then ends the walk.
        index = platform::maxRange(effective);
    }
}

// Merges the values of several texts into one set. The first text supplies the values, and a flag
// is set once a text is mixed in itself or starts with a different value. With nothing to read,
// the defaults of ParagraphValues are shown.
void HUDTypographyPanel::updateTypographyTools()
{
    ParagraphValues shown;
    bool first = true;
    const auto merge = [&](const platform::AttributedString& text, Range range) {
        ParagraphValues read;
        getParagraphValuesForText(text, range, &read);
        for (int i = 0; i < ParagraphValueCount; ++i) {
            if (first)
                shown.values[i] = read.values[i];
            shown.mixed[i] = shown.mixed[i] || read.mixed[i] || read.values[i] != shown.values[i];
        }
        first = false;
    };
    const QList<platform::TextView*> views = editedTextViews(_controller.textViews());
    // Tests the unfiltered list: while views are registered, even if none has a valid range, the
    // panel does not fall back to the selected graphics.
    if (!_controller.textViews().isEmpty()) {
        for (platform::TextView* view : views) {
            const Range range = view->rangeForUserCharacterAttributeChange();
            platform::TextStorage* text = view->textStorage();
            // A caret at the very end of the text has no character to read, so that view is passed
            // over.
            if (text && text->length() > 0 && range.location < text->length())
                merge(*text, range);
        }
    } else {
        for (const HUDTextGraphic& text : textGraphics(_controller.selectedGraphics()))
            if (text.text->length() > 0)
                merge(*text.text, { 0, text.text->length() });
    }
    for (int i = 0; i < ParagraphValueCount; ++i) {
        // A mixed value leaves its field empty, while the stepper still takes the first value and
        // steps on from there.
        _fields[i]->setText(shown.mixed[i] ? QString() : HUDPanel::numberText(shown.values[i]));
        _steppers[i]->setDoubleValue(shown.values[i]);
    }
    updatePerfectBalanceTools();
}

// Finds the alignment shared by all selected graphics, separately for each direction. The first
// graphic sets it and a differing one turns it to -1: horizontal values 0, 2, 2 end as -1. An
// empty selection leaves both at -1.
void HUDTypographyPanel::updatePerfectBalanceTools()
{
    qint64 horizontal = -1;
    qint64 vertical = -1;
    bool first = true;
    for (const RBGraphicRef& graphic : _controller.selectedGraphics()) {
        const auto* text = dynamic_cast<const RBTextArea*>(graphic.get());
        // A graphic that is not a text area counts as alignment 0 in both directions.
        const qint64 h = text ? text->textBlockHorizontalAlignment() : 0;
        const qint64 v = text ? text->textBlockVerticalAlignment() : 0;
        if (first) {
            horizontal = h;
            vertical = v;
            first = false;
            continue;
        }
        if (h != horizontal)
            horizontal = -1;
        if (v != vertical)
            vertical = -1;
    }
    highlightHUDSegment(_balanceButtons.mid(0, 3), horizontal);
    highlightHUDSegment(_balanceButtons.mid(3, 3), vertical);
}

void HUDTypographyPanel::nameUndoAction(const QString& key) const
{
    _controller.setUndoActionName(key);
}

// The sender alone decides what is done, so callers must pass one of the panel's own controls. At
// most one of kerning, case, paragraph value and balance applies per call.
void HUDTypographyPanel::typographyToolsAction(QObject* sender)
{
    // 1-2. The value and the direction of a kerning step.
    int direction = 0;
    int caseCode = 0;
    bool caseButton = false;
    std::optional<ParagraphValue> value;
    double number = 0;
    if (sender == _kernStepper) {
        // The stepper reports only its new value, so the direction comes from the value remembered
        // after the previous step: going from 3 to 2 gives -1, and from 2 to 3 gives 1.
        direction = _kernStepper->doubleValue() < _kernStepperValue ? -1 : 1;
    } else if (sender == _defaultKernButton) {
        _kernStepper->setDoubleValue(0);
    } else if (sender == _lowerCaseButton || sender == _upperCaseButton || sender == _normalCaseButton) {
        caseButton = true;
        caseCode = sender == _upperCaseButton ? UpperCase
            : sender == _lowerCaseButton      ? LowerCase
                                              : CapitalizedCase;
    } else {
        for (int i = 0; i < ParagraphValueCount; ++i) {
            if (sender == _steppers[i]) {
                _fields[i]->setText(HUDPanel::numberText(_steppers[i]->doubleValue()));
                value = ParagraphValue(i);
                number = _steppers[i]->doubleValue();
            } else if (sender == _fields[i]) {
                bool ok = false;
                number = _fields[i]->text().toDouble(&ok);
                // Text that is not a number changes nothing. This includes the empty field of a
                // mixed value, so leaving it empty keeps the differing paragraphs as they are.
                if (!ok)
                    return;
                _steppers[i]->setDoubleValue(number);
                value = ParagraphValue(i);
            }
        }
    }

    // 3. The placement of the text block.
    qsizetype balance = -1;
    for (qsizetype i = 0; i < _balanceButtons.size(); ++i)
        if (sender == _balanceButtons[i])
            balance = i;
    // Placement belongs to the graphic and not to its characters, so it is handled ahead of the
    // editing branch and works on the selection even while text is edited. Button 4 sets vertical
    // alignment 4 - 3 = 1.
    if (balance >= 0) {
        for (const RBGraphicRef& graphic : _controller.selectedGraphics()) {
            auto* text = dynamic_cast<RBTextArea*>(graphic.get());
            if (!text)
                continue;
            if (balance < 3)
                text->setTextBlockHorizontalAlignment(balance);
            else
                text->setTextBlockVerticalAlignment(balance - 3);
        }
        nameUndoAction(QStringLiteral("Perfect Balance"));
        updatePerfectBalanceTools();
    } else if (!_controller.textViews().isEmpty()) {
        // 4. The texts being edited.
        for (platform::TextView* view : editedTextViews(_controller.textViews())) {
            const Range range = view->rangeForUserCharacterAttributeChange();
            if (sender == _kernStepper)
                direction < 0 ? view->tightenKerning() : view->loosenKerning();
            else if (sender == _defaultKernButton)
                view->useStandardKerning();
            else if (value)
                typoFieldActionForText(*view->textStorage(), view, range, *value, number);
            else if (caseButton) {
                // The case change reads from a plain copy, so the storage is changed solely by the
                // view's own insertText.
                platform::AttributedString copy(*view->textStorage());
                forceCaseInText(copy, view, range, caseCode);
                nameUndoAction(QStringLiteral("Change Case"));
            }
        }
    } else {
        // 5. The whole texts of the selection, each change one named step.
        platform::UndoManager* undo = _controller.windowWillReturnUndoManager();
        // The runs for undo are saved per text and per attribute, each time before the line that
        // changes them. In the other order the undo step would hold the new values.
        for (const HUDTextGraphic& text : textGraphics(_controller.selectedGraphics())) {
            const Range whole { 0, text.text->length() };
            if (sender == _kernStepper) {
                registerTextAttributeUndo(text.text, platform::KernAttributeName, whole, undo);
                platform::adjustKerning(*text.text, whole, direction);
            } else if (sender == _defaultKernButton) {
                // The invalid value removes the kerning attribute instead of setting it to 0.
                setTextAttributeUndoably(text.text, platform::KernAttributeName, QVariant(), whole, undo);
            } else if (value) {
                registerTextAttributeUndo(text.text, platform::ParagraphStyleAttributeName, whole, undo);
                typoFieldActionForText(*text.text, nullptr, whole, *value, number);
            } else if (caseButton) {
                platform::AttributedString copy(*text.text);
                forceCaseInText(copy, nullptr, whole, caseCode);
                // Case is changed in the copy, which is then handed to the graphic as its new
                // contents; the storage read here is not edited in place.
                text.graphic->setContents(copy);
            }
        }
        if (caseButton)
            nameUndoAction(QStringLiteral("Change Case"));
        else if (sender == _kernStepper || sender == _defaultKernButton)
            nameUndoAction(QStringLiteral("Change Kerning"));
        else if (value)
            nameUndoAction(QStringLiteral("Change Paragraph Settings"));
    }

    // 6.
    if (sender == _kernStepper)
        _kernStepperValue = _kernStepper->doubleValue();
    else if (sender == _defaultKernButton)
        _kernStepperValue = 0;
    // The refresh rewrites the text of every field, including the one a value was just read from,
    // so a change invoked by the timer goes without it. A balance change has already updated its
    // own buttons.
    if (!_controller.textChangeInvokedByTimer() && balance < 0)
        updateTypographyTools();
}

// Each run's style is copied and only one of its values replaced, so paragraphs that differ in
// their other values keep those differences.
void HUDTypographyPanel::typoFieldActionForText(platform::TextStorage& text, platform::TextView* view,
    Range range, ParagraphValue value, double number) const
{
    const Range paragraphs = view ? view->rangeForUserParagraphAttributeChange() : range;
    text.beginEditing();
    qint64 index = range.location;
    while (index < platform::maxRange(range) && index < text.length()) {
        Range run;
        ParagraphStyle style
            = styleOfValue(text.attributeAtIndex(platform::ParagraphStyleAttributeName, index, &run));
        setValueOfStyle(style, value, number);
        // With a view the change is cut to whole paragraphs. For a run of 0 to 50, a selection of
        // 10 to 15 and a paragraph of 0 to 30, the new style goes on 0 to 30 and the rest of the
        // run keeps the old one.
        const Range part = view ? platform::intersectionRange(run, paragraphs) : run;
        if (part.length > 0)
            text.addAttribute(platform::ParagraphStyleAttributeName, QVariant::fromValue(style), part);
        // The run was measured before the attribute was written, so the walk moves past it even
        // though the write may have split or joined runs.
        index = platform::maxRange(run);
    }
    text.endEditing();
}

// Capitalizing looks at the character before each one, even outside the range: "hELLO wORLD" from
// index 3 for 5 characters gives "lo Wo", the "l" staying small because its word began earlier.
// The range must lie within the text.
QString HUDTypographyPanel::caseChanged(const QString& text, Range range, int caseCode)
{
    const QString part = text.mid(range.location, range.length);
    if (caseCode == UpperCase)
        return part.toUpper();
    if (caseCode == LowerCase)
        return part.toLower();
    QString result;
    for (qint64 i = range.location; i < platform::maxRange(range); ++i) {
        const QChar c = text.at(i);
        const bool startsWord = isWordCharacter(c) && (i == 0 || !isWordCharacter(text.at(i - 1)));
        result += startsWord ? QString(c).toUpper() : QString(c).toLower();
    }
    return result;
}

// Collects every changed piece first and writes afterwards, so the text is not altered while its
// runs are being enumerated.
void HUDTypographyPanel::forceCaseInText(
    platform::AttributedString& text, platform::TextView* view, Range range, int caseCode)
{
    if (range.length == 0 || range.location >= text.length())
        return;
    struct Piece {
        Range range;
        platform::AttributedString piece;
    };
    QList<Piece> pieces;
    text.enumerateAttributesInRange(range, [&](const QVariantMap&, Range run, bool*) {
        // The run's own attributes, merge fields keeping their identities.
        platform::AttributedString piece = text.attributedSubstringFromRange(run);
        // The whole string goes to caseChanged with the run, not just the piece. In a word with
        // "he" bold and "llo" plain, the second run then stays "llo" and does not become "Llo".
        piece.replaceCharactersInRange({ 0, piece.length() }, caseChanged(text.string(), run, caseCode));
        pieces.append({ run, piece });
    });
    // Only a text storage has an editing bracket; the plain copies passed by typographyToolsAction
    // are changed without one.
    auto* storage = dynamic_cast<platform::TextStorage*>(&text);
    if (storage)
        storage->beginEditing();
    // The first insertion replaces the selected range, and the later ones rely on the insertion
    // point following the text just put in, so the pieces go in from front to back.
    if (view) {
        view->setSelectedRange(range);
        for (const Piece& piece : pieces)
            view->insertText(piece.piece);
        view->setSelectedRange(range);
    } else {
        // From the end, so that a piece whose length changes ("ß" to "SS") leaves the others in place.
        for (auto piece = pieces.crbegin(); piece != pieces.crend(); ++piece)
            text.replaceCharactersInRange(piece->range, piece->piece);
    }
    if (storage)
        storage->endEditing();
}

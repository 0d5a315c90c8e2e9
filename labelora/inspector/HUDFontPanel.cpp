/*
 * Shows the font, size and color of the current text and applies what the user picks.
 * selectedFontState merges the attributes of the active text views or, when there are none, of the
 * selected text graphics, and updateFontTools puts the result into the controls. Choosing a family
 * or face only records an index and a dirty flag; fontToolsAction then turns the sending control
 * into a family, face or size, and applyFontChange writes it to the text. The family index must be
 * set before the face list is rebuilt, because the faces are looked up through it.
 */
#include "labelora/inspector/HUDFontPanel.h"

#include "labelora/inspector/HUDComboBox.h"
#include "labelora/inspector/HUDLabel.h"
#include "labelora/inspector/HUDPanel.h"
#include "labelora/inspector/HUDPopUpButton.h"
#include "labelora/inspector/HUDStepper.h"
#include "labelora/inspector/HUDTextAlignmentButtons.h"
#include "labelora/inspector/HUDTextTarget.h"
#include "labelora/inspector/HUDTextUndo.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/model/RBTextArea.h"

#include "platform/appkit/ColorWell.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextStorage.h"
#include "platform/text/TextView.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

using platform::Font;
using platform::Range;

namespace {

// Stepper value used when there is no single size to show.
constexpr double defaultStepperSize = 12;
const QStringList sizeItems { "9", "10", "11", "12", "13", "14", "18", "24", "36", "48", "64", "72", "96",
    "144" };

// Gives no font for a missing attribute or a value of another type, so callers can treat both as
// text without a font.
std::optional<Font> fontOfValue(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<platform::FontDescriptor>())
        return std::nullopt;
    return Font(value.value<platform::FontDescriptor>());
}

// Returns a null reference when the value holds no color; updateFontTools then shows black.
platform::ColorRef colorOfValue(const QVariant& value)
{
    return value.canConvert<platform::ColorRef>() ? value.value<platform::ColorRef>() : platform::ColorRef();
}

// Merges a later text's family, face and size into the state read so far.
void mergeState(HUDFontPanel::FontState& state, const QString& family, const QString& face, double size)
{
    // An empty name or a size of 0 means mixed, and a cleared field is never filled again.
    // Helvetica, Times, Helvetica therefore ends as mixed, although the last name equals the
    // first.
    if (!state.family.isEmpty() && family != state.family)
        state.family.clear();
    if (!state.face.isEmpty() && face != state.face)
        state.face.clear();
    if (state.size != 0 && size != state.size)
        state.size = 0;
}

// Once this holds, further texts cannot change the names or the size, so the reading loops may
// stop.
bool allMixed(const HUDFontPanel::FontState& state)
{
    return state.family.isEmpty() && state.face.isEmpty() && state.size == 0;
}

} // namespace

HUDFontPanel::HUDFontPanel(HUDWindowController& controller, QWidget* view)
    : QObject(view)
    , _controller(controller)
{
    makeControls(view);
}

void HUDFontPanel::makeControls(QWidget* view)
{
    const auto label = [view](const char* text, int x, int y) {
        auto* title = new HUDLabel(QString::fromLatin1(text), view);
        title->setGeometry(x, y, 40, 16);
    };
    const auto box = [this, view](const char* name, const QRect& frame) {
        auto* combo = new HUDComboBox(view);
        combo->setObjectName(QString::fromLatin1(name));
        combo->setGeometry(frame);
        // The built-in completer is turned off because comboBoxCompletedString does the completing
        // and also has to record the index of the match.
        combo->setCompleter(nullptr);
        // Keeps Return from adding typed text as a new row, which would put the rows out of step
        // with the arrays the indexes refer to.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Both the box and its line edit are watched, since key presses may arrive at either;
        // leaving the field is noticed on the line edit.
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
        return combo;
    };
    label("Family", 8, 10);
    _textFontBox = box("textFontBox", QRect(50, 8, 172, 20));
    label("Face", 8, 34);
    _textFaceBox = box("textFaceBox", QRect(50, 32, 172, 20));
    label("Size", 8, 58);
    _textSizeBox = box("textSizeBox", QRect(50, 56, 60, 20));
    _textSizeBox->addItems(sizeItems);
    _textSizeStepper = new HUDStepper(view);
    _textSizeStepper->setGeometry(112, 55, 13, 22);
    _textSizeStepper->setMinValue(1);
    _textSizeStepper->setMaxValue(1000);
    _textSizeStepper->setDoubleValue(defaultStepperSize);
    _textColorButton = new platform::ColorWell(view);
    _textColorButton->setObjectName(QStringLiteral("textColorButton"));
    _textColorButton->setGeometry(184, 56, 38, 20);
    _alignmentButtons = new HUDTextAlignmentButtons(_controller, view, QPoint(8, 94));
    _fontPreviewButton = new RBCompImageButton(view);
    _fontPreviewButton->setObjectName(QStringLiteral("fontPreviewButton"));
    _fontPreviewButton->setComponentImageString(QStringLiteral(
        "HUDPopUpButtonLeft0|HUDPopUpButtonCenter0|HUDSegmentedControlRight0|HUDPopUpButtonLeft1|"
        "HUDPopUpButtonCenter1|HUDSegmentedControlRight1"));
    _fontPreviewButton->setText(
        platform::localizedString(QStringLiteral("Preview"), QStringLiteral("HUD Tools")));
    _fontPreviewButton->setTitleColor(Qt::white);
    _fontPreviewButton->setGeometry(150, 94, 72, 19);

    for (HUDComboBox* combo : { _textFontBox, _textFaceBox }) {
        // textEdited fires for the user's typing and not for setText, so filling in the completion
        // does not start another round.
        QObject::connect(
            combo->lineEdit(), &QLineEdit::textEdited, this, [this, combo](const QString& typed) {
                const QString completed = comboBoxCompletedString(combo, typed);
                if (completed != typed) {
                    QSignalBlocker blocker(combo->lineEdit());
                    combo->lineEdit()->setText(completed);
                    // Selects only the part that was added, so the next key replaces it. Typing
                    // "hel" with a match "Helvetica" selects 6 characters from position 3.
                    combo->lineEdit()->setSelection(int(typed.size()), int(completed.size() - typed.size()));
                }
            });
    }
    for (HUDComboBox* combo : { _textFontBox, _textFaceBox, _textSizeBox }) {
        // The selection must be recorded first, because fontToolsAction reads the index and the
        // dirty flag that comboBoxSelectionDidChange sets.
        QObject::connect(combo, &QComboBox::activated, this, [this, combo] {
            comboBoxSelectionDidChange(combo);
            fontToolsAction(combo);
        });
    }
    // A size applied on Return or on leaving the box is not applied again by the timer.
    _controller.registerTextField(_textSizeBox->lineEdit(), [this] {
        if (!_textSizeBox->lineEdit()->isModified())
            return;
        _textSizeBox->lineEdit()->setModified(false);
        fontToolsAction(_textSizeBox);
    });
    _textSizeStepper->setAction([this](platform::Stepper&) { fontToolsAction(_textSizeStepper); });
    _textColorButton->setAction([this](platform::ColorWell&) { fontToolsAction(_textColorButton); });
    QObject::connect(
        _fontPreviewButton, &QAbstractButton::clicked, this, [this] { fontToolsAction(_fontPreviewButton); });
}

// ---- Reading the font state ----

QString HUDFontPanel::faceNameForFont(const Font& font)
{
    return platform::FontManager::sharedFontManager().faceNameOfFont(font);
}

// Walks the font runs and keeps what they have in common. Helvetica 12 followed by Helvetica 14
// gives the family Helvetica, size 0 and no font. A run without a font counts as an empty family
// and size 0, so it makes the result mixed. Empty text has no state at all.
std::optional<HUDFontPanel::FontState> HUDFontPanel::fontStateOfText(const platform::AttributedString& text)
{
    if (text.length() == 0)
        return std::nullopt;
    platform::FontManager& fonts = platform::FontManager::sharedFontManager();
    FontState state;
    bool first = true;
    text.enumerateAttribute(
        platform::FontAttributeName, { 0, text.length() }, [&](const QVariant& value, Range, bool* stop) {
            const std::optional<Font> font = fontOfValue(value);
            const QString family = font ? fonts.familyNameOfFont(*font) : QString();
            const QString face = font ? faceNameForFont(*font) : QString();
            const double size = font ? font->pointSize() : 0;
            // The first run is copied rather than merged, because to mergeState an empty state
            // already looks mixed and would stay empty.
            if (first) {
                state.family = family;
                state.face = face;
                state.size = size;
                state.font = font;
                first = false;
            } else {
                mergeState(state, family, face, size);
                if (state.font != font)
                    state.font.reset();
            }
            *stop = allMixed(state);
        });
    state.read = true;
    return state;
}

// Merges the state of all text views or, without any, of all selected text graphics. The result
// keeps a font only if every part has that same font, while family, face and size survive
// separately where they agree.
HUDFontPanel::FontState HUDFontPanel::selectedFontState() const
{
    FontState result;
    bool first = true;
    bool sameFont = true;
    const auto merge = [&](const FontState& state) {
        if (first) {
            // Color and selected string are put into the result before the first merge, so they
            // are saved here and restored after the whole state is overwritten.
            const platform::ColorRef color = result.color;
            const QString selected = result.selectedString;
            result = state;
            result.color = color;
            result.selectedString = selected;
            first = false;
        } else {
            mergeState(result, state.family, state.face, state.size);
            // mergeState leaves the font alone, so result.font is still the first one and each
            // later font is compared with it.
            sameFont = sameFont && state.font == result.font;
        }
    };
    const QList<platform::TextView*>& views = _controller.textViews();
    if (!views.isEmpty()) {
        for (platform::TextView* view : views) {
            const Range range = view->rangeForUserCharacterAttributeChange();
            platform::TextStorage* text = view->textStorage();
            if (range.location == platform::NotFound || !text)
                continue;
            const bool firstView = view == views.first();
            // A real selection is read from the text itself. An insertion point, or a range
            // reaching past the end of the text, falls back to the typing attributes.
            if (range.length > 0 && platform::maxRange(range) <= text->length()) {
                const platform::AttributedString part = text->attributedSubstringFromRange(range);
                result.selectedString = part.string();
                // Only the first view decides the color; colors are not merged.
                if (firstView)
                    result.color
                        = colorOfValue(part.attributeAtIndex(platform::ForegroundColorAttributeName, 0));
                if (const auto state = fontStateOfText(part))
                    merge(*state);
            } else {
                // The typing attributes describe what the next typed character will look like,
                // which is the state to show at an insertion point.
                const QVariantMap typing = view->typingAttributes();
                FontState state;
                state.font = fontOfValue(typing.value(platform::FontAttributeName));
                if (state.font) {
                    state.family = platform::FontManager::sharedFontManager().familyNameOfFont(*state.font);
                    state.face = faceNameForFont(*state.font);
                    state.size = state.font->pointSize();
                }
                if (firstView)
                    result.color = colorOfValue(typing.value(platform::ForegroundColorAttributeName));
                merge(state);
            }
            // A result that has not been merged yet also looks all mixed, so the test on first
            // keeps the loop from stopping before a view has been read.
            if (!first && allMixed(result))
                break;
        }
    } else {
        const QList<HUDTextGraphic> texts = textGraphics(_controller.selectedGraphics());
        // When the first selected graphic has no text, the merged names and size are still shown
        // but the font itself is dropped below.
        const bool firstHasContents
            = !texts.isEmpty() && texts.first().graphic == _controller.selectedGraphics().value(0);
        for (const HUDTextGraphic& text : texts) {
            if (text.graphic == texts.first().graphic) {
                result.color
                    = colorOfValue(text.text->attributeAtIndex(platform::ForegroundColorAttributeName, 0));
                result.selectedString = text.text->string();
            }
            if (const auto state = fontStateOfText(*text.text))
                merge(*state);
        }
        sameFont = sameFont && firstHasContents;
    }
    if (!sameFont)
        result.font.reset();
    return result;
}

// ---- The panel ----

const QStringList& HUDFontPanel::fontFamilyArray()
{
    // The list is fetched and sorted once and then kept, so the family index and the rows of the
    // family box, filled from the same list, stay valid for the life of the panel.
    if (!_fontFamilyArrayMade) {
        _fontFamilyArray = platform::FontManager::sharedFontManager().availableFontFamilies();
        std::sort(_fontFamilyArray.begin(), _fontFamilyArray.end(), compareFontFamilyNames);
        _fontFamilyArrayMade = true;
    }
    return _fontFamilyArray;
}

// Faces of the selected family, cached until someone resets _fontFaceArray. Each change of
// _selectedFontFamilyIndex has to be followed by that reset, or the faces of the previous family
// remain. An index of -1 gives an empty list, which is cached too.
const QList<platform::FontMember>& HUDFontPanel::fontFaceArray()
{
    if (!_fontFaceArray) {
        QList<platform::FontMember> faces;
        if (_fontFamilyArrayMade && _selectedFontFamilyIndex >= 0
            && _selectedFontFamilyIndex < _fontFamilyArray.size())
            faces = platform::FontManager::sharedFontManager().availableMembersOfFontFamily(
                _fontFamilyArray.at(_selectedFontFamilyIndex));
        _fontFaceArray = faces;
    }
    return *_fontFaceArray;
}

bool HUDFontPanel::compareFontFamilyNames(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// Adds the families only the first time; a second call would otherwise append them all again.
void HUDFontPanel::reloadFamilyBox()
{
    if (_familyBoxFilled)
        return;
    QSignalBlocker blocker(_textFontBox);
    _textFontBox->addItems(fontFamilyArray());
    _familyBoxFilled = true;
}

// Fills the rows in the order of fontFaceArray, so one index serves both. Call it after resetting
// the cache when the family has changed.
void HUDFontPanel::reloadFaceBox()
{
    QSignalBlocker blocker(_textFaceBox);
    _textFaceBox->clear();
    for (const platform::FontMember& member : fontFaceArray())
        _textFaceBox->addItem(member.faceName);
    // Lets the popup show every face without scrolling; the lower bound of 1 covers a family
    // without faces.
    _textFaceBox->setMaxVisibleItems(std::max(1, int(fontFaceArray().size())));
}

// Shows a row and a text that need not match: with index -1 the text still appears, as for a font
// whose family is not in the list.
void HUDFontPanel::showItem(HUDComboBox* box, qint64 index, const QString& text)
{
    QSignalBlocker blocker(box);
    box->setCurrentIndex(int(index));
    // Must follow setCurrentIndex, which puts the row's own text into the line edit.
    box->lineEdit()->setText(text);
    if (index >= 0)
        box->view()->scrollTo(box->model()->index(int(index), 0), QAbstractItemView::PositionAtTop);
}

// Reloads every control from the selection and discards choices not yet applied. The order is
// family, then face list, then face, since each step depends on the index set before it.
void HUDFontPanel::updateFontTools()
{
    const FontState state = selectedFontState();
    reloadFamilyBox();
    if (!state.family.isEmpty()) {
        // A family that is not installed gives -1: its name is shown, but the face list is empty.
        _selectedFontFamilyIndex = fontFamilyArray().indexOf(state.family);
        showItem(_textFontBox, _selectedFontFamilyIndex, state.family);
    } else {
        _selectedFontFamilyIndex = -1;
        showItem(_textFontBox, -1, QString());
    }
    _fontFaceArray.reset();
    reloadFaceBox();
    // The face is looked up by its displayed name. If no member matches, the index stays -1 and
    // the name is shown without a current row.
    _selectedFontFaceIndex = -1;
    if (!state.face.isEmpty()) {
        const QList<platform::FontMember>& faces = fontFaceArray();
        for (qsizetype i = 0; i < faces.size(); ++i) {
            if (faces.at(i).faceName == state.face) {
                _selectedFontFaceIndex = i;
                break;
            }
        }
        showItem(_textFaceBox, _selectedFontFaceIndex, state.face);
    } else {
        showItem(_textFaceBox, -1, QString());
    }
    // Size 0 stands for mixed or absent: the box is emptied and the stepper starts again from its
    // default of 12.
    if (state.size != 0) {
        _textSizeBox->lineEdit()->setText(HUDPanel::numberText(state.size));
        _textSizeStepper->setDoubleValue(state.size);
    } else {
        _textSizeBox->lineEdit()->clear();
        _textSizeStepper->setDoubleValue(defaultStepperSize);
    }
    _alignmentButtons->updateTextAlignmentButtons();
    _textColorButton->setColor(state.color ? state.color : platform::Color::blackColor());
    // The boxes now show what the text has, not what the user chose, so leaving them must not
    // apply anything.
    _fontFamilyIsDirty = false;
    _fontFaceIsDirty = false;
}

// ---- Choosing in the boxes ----

QString HUDFontPanel::comboBoxCompletedString(HUDComboBox* box, const QString& typed)
{
    // Picks the names, index and dirty flag that belong to the box, then completes with the first
    // name that starts with the typed text, ignoring case. The match becomes the pending choice,
    // which is applied later by Return or by leaving the box.
    QStringList names;
    qint64* index = nullptr;
    bool* dirty = nullptr;
    if (box == _textFontBox) {
        names = fontFamilyArray();
        index = &_selectedFontFamilyIndex;
        dirty = &_fontFamilyIsDirty;
    } else if (box == _textFaceBox) {
        for (const platform::FontMember& member : fontFaceArray())
            names << member.faceName;
        index = &_selectedFontFaceIndex;
        dirty = &_fontFaceIsDirty;
    } else {
        // The size box has no completion; its text is read directly when it is applied.
        return typed;
    }
    *index = -1;
    // The index is already -1 here, so emptying a box withdraws the choice and fontToolsAction
    // will do nothing for it.
    if (typed.isEmpty())
        return typed;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).startsWith(typed, Qt::CaseInsensitive)) {
            *index = i;
            *dirty = true;
            showItem(box, i, names.at(i));
            if (box == _textFontBox) {
                // A different family has other faces, so the cached list is dropped before the
                // face box is refilled.
                _fontFaceArray.reset();
                reloadFaceBox();
            }
            return names.at(i);
        }
    }
    // No name matched: the text stays as typed, and the index of -1 keeps it from being applied.
    return typed;
}

// Records a pick from a list. A family pick also runs the second block, so the face index is taken
// from the box just refilled for the new family and not left over from the old one.
void HUDFontPanel::comboBoxSelectionDidChange(HUDComboBox* box)
{
    if (box == _textFontBox) {
        _selectedFontFamilyIndex = _textFontBox->currentIndex();
        _fontFaceArray.reset();
        reloadFaceBox();
        _fontFamilyIsDirty = true;
    }
    if (box == _textFontBox || box == _textFaceBox) {
        _selectedFontFaceIndex = _textFaceBox->currentIndex();
        _fontFaceIsDirty = true;
    }
}

// Moves the choice one row up or down without applying it. It returns true in every case, so the
// arrow keys are consumed even at the ends of the list and in the size box, which has no index to
// move.
bool HUDFontPanel::moveSelection(HUDComboBox* box, int direction)
{
    qint64* index = box == _textFontBox ? &_selectedFontFamilyIndex
        : box == _textFaceBox           ? &_selectedFontFaceIndex
                                        : nullptr;
    if (!index)
        return true;
    const qint64 count = box == _textFontBox ? fontFamilyArray().size() : fontFaceArray().size();
    // Without a current family the arrows do nothing. The face box differs: from -1 the down key
    // goes to row 0 if there are faces.
    if (box == _textFontBox && *index < 0)
        return true;
    if (direction < 0 && *index > 0)
        --*index;
    else if (direction > 0 && *index < count - 1)
        ++*index;
    else
        return true;
    (box == _textFontBox ? _fontFamilyIsDirty : _fontFaceIsDirty) = true;
    if (*index >= 0) {
        showItem(box, *index, box->itemText(int(*index)));
        // With the whole name selected, the next typed character starts a new name.
        box->lineEdit()->selectAll();
    }
    if (box == _textFontBox) {
        _fontFaceArray.reset();
        reloadFaceBox();
    }
    return true;
}

// Handles the arrow keys, Return and the loss of focus for the three boxes. Keys dealt with here
// are consumed, whereas a focus event is always passed on so that the line edit can finish its own
// handling.
bool HUDFontPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (HUDComboBox* box : { _textFontBox, _textFaceBox, _textSizeBox }) {
            if (watched != box && watched != box->lineEdit())
                continue;
            if (key == Qt::Key_Up || key == Qt::Key_Down)
                return moveSelection(box, key == Qt::Key_Up ? -1 : 1);
            // Return applies what the user chose; the box itself would take it as a pick from its list.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Clears the edited mark before applying, so that neither the timer nor leaving
                // the box applies the same size again.
                box->lineEdit()->setModified(false);
                fontToolsAction(box);
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Leaving a box applies what was typed into it and not yet applied: a size
        // the user edited, a family or face chosen (each box knows its own choice).
        for (HUDComboBox* box : { _textFontBox, _textFaceBox, _textSizeBox }) {
            // The size box is judged by its edited mark. Family and face need no test here, since
            // fontToolsAction returns unless their dirty flag is set and their index is valid.
            if (watched != box->lineEdit() || (box == _textSizeBox && !box->lineEdit()->isModified()))
                continue;
            box->lineEdit()->setModified(false);
            fontToolsAction(box);
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- Applying ----

std::optional<Font> HUDFontPanel::convertFont(
    const Font& font, const QString& family, const QString& face, double size)
{
    // Applies the requested parts in turn; an empty name or a size of 0 leaves that part as it is.
    // Only a size of 18 given means only the size conversion runs. If one conversion yields no
    // font, the later ones are skipped and the result is empty.
    platform::FontManager& fonts = platform::FontManager::sharedFontManager();
    std::optional<Font> converted = font;
    if (!family.isEmpty())
        converted = fonts.convertFontToFamily(*converted, family);
    if (converted && !face.isEmpty())
        converted = fonts.convertFontToFace(*converted, face);
    if (converted && size != 0)
        converted = fonts.convertFontToSize(*converted, size);
    return converted;
}

// Sets one font over the whole range, passing the window's undo manager along so the change can be
// undone. A missing font is passed on as an invalid value.
void HUDFontPanel::setFontForText(
    const std::shared_ptr<platform::TextStorage>& text, Range range, const std::optional<Font>& font) const
{
    setTextAttributeUndoably(text, platform::FontAttributeName, font ? font->attributeValue() : QVariant(),
        range, _controller.windowWillReturnUndoManager());
}

// Converts each run from its own font, so what was not asked for survives: a new family on runs of
// 12 and 18 points leaves both sizes. Runs without a font, or whose conversion fails, stay
// untouched.
std::optional<Font> HUDFontPanel::setFontForText(const std::shared_ptr<platform::TextStorage>& text,
    Range range, const QString& family, const QString& face, double size) const
{
    for (const HUDAttributeRun& run : attributeRuns(*text, platform::FontAttributeName, range)) {
        const std::optional<Font> font = fontOfValue(run.value);
        if (!font)
            continue;
        if (const std::optional<Font> converted = convertFont(*font, family, face, size))
            setFontForText(text, run.range, converted);
    }
    // Read after the changes, this is the font at the start of the range; applyFontChange uses it
    // for the typing attributes and the face box.
    return fontOfValue(text->attributeAtIndex(platform::FontAttributeName, range.location));
}

void HUDFontPanel::setColorForText(const std::shared_ptr<platform::TextStorage>& text, Range range,
    const platform::ColorRef& color, bool background) const
{
    setTextAttributeUndoably(text,
        background ? platform::BackgroundColorAttributeName : platform::ForegroundColorAttributeName,
        color ? QVariant::fromValue(color) : QVariant(), range, _controller.windowWillReturnUndoManager());
}

void HUDFontPanel::nameUndoAction(const QString& key) const
{
    _controller.setUndoActionName(key);
}

// Turns the sending control into at most one of family, face and size, the others staying empty or
// 0 to mean unchanged. Color and preview have their own paths and return early.
void HUDFontPanel::fontToolsAction(QObject* sender)
{
    QString family;
    QString face;
    double size = 0;
    if (sender == _textFontBox) {
        // Needs both a valid row and a choice made by the user, so merely passing through the box
        // changes nothing.
        if (_selectedFontFamilyIndex < 0 || !_fontFamilyIsDirty)
            return;
        family = fontFamilyArray().value(_selectedFontFamilyIndex);
    } else if (sender == _textFaceBox) {
        if (_selectedFontFaceIndex < 0 || !_fontFaceIsDirty)
            return;
        // The box lists faceName, but the conversion is given the member's fontName.
        face = fontFaceArray().value(_selectedFontFaceIndex).fontName;
    } else if (sender == _textSizeBox) {
        // A negative number becomes 0, which means no size change; the stepper then keeps its
        // value.
        size = std::max(0.0, HUDPanel::typedNumber(_textSizeBox->lineEdit()->text()));
        if (size > 0)
            _textSizeStepper->setDoubleValue(size);
    } else if (sender == _textSizeStepper) {
        size = _textSizeStepper->doubleValue();
        _textSizeBox->lineEdit()->setText(HUDPanel::numberText(size));
    } else if (sender == _textColorButton) {
        applyColor();
        return;
    } else if (sender == _fontPreviewButton) {
        // The popup and the tools page are switched separately, so both calls are needed to keep
        // them in agreement.
        _controller.toolsPopup()->selectItemWithTag(HUDWindowController::FontPreviewToolTag);
        _controller.selectToolsWithTag(HUDWindowController::FontPreviewToolTag);
        return;
    } else {
        return;
    }
    applyFontChange(family, face, size);
    // updateFontTools rewrites the boxes. After a change made by the timer the user may still be
    // typing, and the text would be replaced under the cursor.
    if (!_controller.textChangeInvokedByTimer())
        updateFontTools();
}

// Writes the change to the edited text views or, if there are none, to the whole text of each
// selected text graphic. newFont ends up as the font of the last one handled, and that is what the
// face box and the font manager receive.
void HUDFontPanel::applyFontChange(const QString& family, const QString& face, double size)
{
    std::optional<Font> newFont;
    const QList<platform::TextView*> views = editedTextViews(_controller.textViews());
    if (!views.isEmpty()) {
        for (platform::TextView* view : views) {
            const Range range = view->rangeForUserCharacterAttributeChange();
            // Taken before the text changes and set again at the end with the new font, so that
            // text typed next matches.
            QVariantMap typing = view->typingAttributes();
            platform::TextStorage* storage = view->textStorage();
            // didChangeText closes a change that shouldChangeTextInRange has allowed. If the view
            // refuses, the stored text stays as it is and only the typing font is converted below.
            if (range.length > 0 && view->shouldChangeTextInRange(range, std::nullopt)) {
                newFont = setFontForText(storage->shared_from_this(), range, family, face, size);
                view->didChangeText();
            } else {
                std::optional<Font> typingFont = fontOfValue(typing.value(platform::FontAttributeName));
                if (!typingFont && storage) {
                    // At an insertion point the character before it supplies the font: location 5
                    // reads index 4. Location 0 gives -1, so there is no font to convert. With a
                    // selection the first selected character is used.
                    const qint64 index = range.length == 0 ? range.location - 1 : range.location;
                    if (index >= 0)
                        typingFont
                            = fontOfValue(storage->attributeAtIndex(platform::FontAttributeName, index));
                }
                newFont = typingFont ? convertFont(*typingFont, family, face, size) : std::nullopt;
            }
            if (platform::UndoManager* undo = view->undoManager())
                undo->setActionName(
                    platform::localizedString(QStringLiteral("Set Font"), QStringLiteral("UndoStrings")));
            // Without a converted font the typing attributes go back unchanged.
            if (newFont)
                typing.insert(platform::FontAttributeName, newFont->attributeValue());
            view->setTypingAttributes(typing);
        }
    } else {
        for (const HUDTextGraphic& text : textGraphics(_controller.selectedGraphics())) {
            newFont = setFontForText(text.text, { 0, text.text->length() }, family, face, size);
            // The graphic is handed a new string built from the changed storage.
            text.graphic->setContents(platform::AttributedString(*text.text));
        }
        nameUndoAction(QStringLiteral("Set Font"));
    }
    // A new family may bring a differently named face, so the box shows the one the conversion
    // arrived at.
    if (!family.isEmpty() && newFont) {
        QSignalBlocker blocker(_textFaceBox);
        _textFaceBox->lineEdit()->setText(faceNameForFont(*newFont));
    }
    if (newFont)
        platform::FontManager::sharedFontManager().setSelectedFont(*newFont, false);
}

// Text views apply the color themselves through changeColor, so that branch returns before the
// undo name is set. For selected graphics each color run is set separately over the full length of
// the text, and one undo name covers them all.
void HUDFontPanel::applyColor()
{
    const platform::ColorRef color = _textColorButton->color();
    const QList<platform::TextView*> views = _controller.textViews();
    if (!views.isEmpty()) {
        for (platform::TextView* view : views)
            view->changeColor(color);
        return;
    }
    for (const HUDTextGraphic& text : textGraphics(_controller.selectedGraphics()))
        for (const HUDAttributeRun& run :
            attributeRuns(*text.text, platform::ForegroundColorAttributeName, { 0, text.text->length() }))
            setColorForText(text.text, run.range, color, false);
    nameUndoAction(QStringLiteral("Set Text Color"));
}

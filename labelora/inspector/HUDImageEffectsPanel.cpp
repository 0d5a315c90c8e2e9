/*
 * Edits the effects of the selected graphics: the effect pop-up decides which effect is edited,
 * and the other controls read and write that effect's entry in each graphic's stack. The controls
 * all report to action(), which changes the selected graphics and refreshes the panel from the
 * first one. A newly picked effect is a preview while _effectWasAdded is false and the inspector's
 * remove-when-switching flag is true; the next pick takes it off. Values are filled in last,
 * because that step reads the pop-up's selection and the mask row's visibility. A perspective
 * effect may share the stack and is passed over here.
 */
#include "labelora/inspector/HUDImageEffectsPanel.h"

#include "labelora/inspector/HUDImageEffectInfo.h"
#include "labelora/inspector/HUDLabel.h"
#include "labelora/inspector/HUDPopUpButton.h"
#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/HUDSmallButton.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/HUDWindow.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/model/RBEffectKinds.h"
#include "labelora/model/RBGraphic.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/ColorWell.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/ImageResources.h"

#include <QFrame>
#include <QIcon>
#include <QPixmap>
#include <QSignalBlocker>
#include <QWidget>

#include <cmath>

// The prefix is cut off by its length when titles are rebuilt, and applyToGraphic() looks for its
// first character, U+2022, in the selected title. Both must change together with this text.
const QString HUDImageEffectsPanel::bulletPrefix = QStringLiteral("\u2022 ");

namespace {

constexpr int rowHeight = 20;
constexpr double rowStep = 23;
constexpr double maskRowShift = 32;

// The effects the pop-up offers; the perspective is edited on the canvas.
const std::array<std::pair<qint64, const char*>, 34> effectTitles { {
    { 0, "No Effect" },
    { 1, "Invert" },
    { 2, "Sepia" },
    { 3, "Tint" },
    { 4, "Posterize" },
    { 5, "Circle Splash" },
    { 6, "Crystallize" },
    { 7, "Edge Work" },
    { 8, "Bump" },
    { 9, "Dot Screen" },
    { 10, "Noise Reduction" },
    { 11, "Motion Blur" },
    { 12, "Zoom Blur" },
    { 13, "Circular Wrap" },
    { 14, "Hole" },
    { 15, "Pinch" },
    { 16, "Twirl" },
    { 17, "Vortex" },
    { 18, "Pointillize" },
    { 19, "Pixellate" },
    { 20, "Bloom" },
    { 21, "Gloom" },
    { 22, "Edges" },
    { 24, "Blur" },
    { 25, "Op Tile" },
    { 26, "Kaleidoscope" },
    { 27, "Triangle Tile" },
    { 28, "Circular Screen" },
    { 29, "Star Shine" },
    { 30, "Lenticular Halo" },
    { 31, "White Point" },
    { 33, "Black Mask" },
    { 34, "Clear Mask" },
    { 35, "Focus Mask" },
} };

// The built-in mask shapes: the first four come with the pop-up, the others are added for the mask effects.
const std::array<std::pair<const char*, const char*>, 8> maskShapes { {
    { "Oval", "MaskOval" },
    { "Rectangle", "MaskRectangle" },
    { "Circle", "MaskCircle" },
    { "Square", "MaskSquare" },
    { "Diamond", "MaskDiamond" },
    { "Rounded Rectangle", "MaskRoundRect" },
    { "Triangle", "MaskTriangle" },
    { "Right Triangle", "MaskRightTriangle" },
} };
// For the first eight shapes the array index, the menu tag and the position in the pop-up are the
// same number, so this value serves as both a tag limit and an item position.
constexpr qint64 firstAddedShape = 4;
// Must equal the size of maskShapes: mask m of the library gets tag 8 + m, so tag 9 is mask 1. The
// tag is also what modifier 5 stores, so renumbering would change the shape of graphics that
// already have a mask.
constexpr qint64 firstLibraryTag = 8;

// The effects whose location the canvas shows as a handle.
bool hasLocationHandle(qint64 effect)
{
    return HUDImageEffectInfo::forEffect(effect).locationHandle;
}

bool has(const RBGraphic& graphic, qint64 effect)
{
    return graphic.indexOfEffect(effect) != RBGraphic::NotFound;
}

// A dictionary without the key gives 0, the number of "No Effect".
qint64 effectNumberAt(const RBGraphic& graphic, qint64 index)
{
    return graphic.effectDictionaryAtIndex(index).value(QStringLiteral("effect")).toLongLong();
}

// True when the graphic has an effect besides the perspective one.
bool hasChosenEffects(const RBGraphic& graphic)
{
    // A stack with only the perspective effect has n = 1 and gives false; perspective plus Sepia
    // has n = 2 and gives true.
    const qint64 n = graphic.numEffects();
    const bool perspective = has(graphic, HUDImageEffectInfo::perspectiveEffect);
    return (n > 0 && !perspective) || n > 1;
}

// The index of the last effect, skipping a perspective effect that stands last.
qint64 lastChosenEffectIndex(const RBGraphic& graphic)
{
    // Call only after hasChosenEffects() returned true, otherwise the result is no valid index.
    // For the stack [2, 32], n is 2 and the perspective stands at 1, so the result is 0; for [32,
    // 2] it is 1.
    const qint64 n = graphic.numEffects();
    return graphic.indexOfEffect(HUDImageEffectInfo::perspectiveEffect) == n - 1 ? n - 2 : n - 1;
}

// A missing key reads as 0, so an empty map gives 0 for every modifier; the panel relies on this
// when the graphic lacks the chosen effect.
qint64 modifier(const QVariantMap& effect, int k)
{
    return effect.value(QStringLiteral("modifier%1").arg(k)).toLongLong();
}

QString modifierKey(int k)
{
    return QStringLiteral("modifier%1").arg(k);
}

QIcon iconOfImage(const QImage& image)
{
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QIcon namedIcon(const char* name)
{
    return iconOfImage(platform::ImageResources::sharedResources().imageNamed(QString::fromLatin1(name)));
}

// All four location points start at the same place, whichever of them the effect uses.
void addDefaultEffect(RBGraphic& graphic, qint64 effect, const std::array<qint64, 6>& modifiers)
{
    const QPointF location(RBDefaultEffectLocationX, 0);
    graphic.addEffect(effect, modifiers[0], modifiers[1], modifiers[2], modifiers[3], modifiers[4],
        modifiers[5], location, location, location, location, nullptr, false);
}

constexpr std::array<qint64, 6> defaultModifiers { RBDefaultEffectModifier, RBDefaultEffectModifier,
    RBDefaultEffectModifier, RBDefaultEffectModifier, RBDefaultEffectModifier, RBDefaultEffectModifier };

} // namespace

HUDImageEffectsPanel::HUDImageEffectsPanel(
    HUDWindowController& inspector, QWidget* view, const QString& maskLibraryPath)
    : QObject(view)
    , _inspector(inspector)
    , _maskLibrary(maskLibraryPath)
{
    // The order matters for neither row, but both pop-ups must exist before update() or action()
    // runs, as these use them without a null check.
    buildEffectPopup(view);
    buildMaskRow(view);
    for (int k = 0; k < rowCount; ++k) {
        auto* row = new QWidget(view);
        row->setGeometry(0, 0, view->width(), rowHeight);
        auto* label = new HUDLabel(QString(), row);
        label->setGeometry(6, 1, 74, 18);
        auto* slider = new HUDSlider(row);
        // The range is set before the signal is connected, so building the panel cannot start an
        // action.
        slider->setRange(0, 100);
        slider->setGeometry(82, 1, 106, 18);
        auto* field = new HUDTextField(row);
        field->setReadOnly(true);
        field->setGeometry(192, 1, 34, 18);
        // valueChanged also fires when code sets the value, not just when the user drags, so code
        // that only displays a value has to block the slider's signals.
        connect(slider, &QSlider::valueChanged, this, [this, slider] { action(slider); });
        _rowViews[std::size_t(k)] = row;
        _labels[std::size_t(k)] = label;
        _sliders[std::size_t(k)] = slider;
        _fields[std::size_t(k)] = field;
        // Rows stay hidden until updateImageEffectModifierNamesForEffect() has placed and labelled
        // them for an effect.
        row->hide();
    }
    _imageEffectColorView = new QWidget(view);
    _imageEffectColorView->setGeometry(0, 0, view->width(), rowHeight);
    auto* colorLabel = new HUDLabel(QStringLiteral("Color:"), _imageEffectColorView);
    colorLabel->setGeometry(6, 1, 74, 18);
    _imageEffectColor = new platform::ColorWell(_imageEffectColorView);
    _imageEffectColor->setGeometry(82, 0, 44, 20);
    _imageEffectColor->setAction([this] { action(_imageEffectColor); });
    _imageEffectColorView->hide();
}

void HUDImageEffectsPanel::buildEffectPopup(QWidget* view)
{
    _imageEffectPopup = new HUDPopUpButton(false, view);
    _imageEffectPopup->setGeometry(6, 8, 160, 20);
    // The tags are effect numbers and have gaps at 23 and 32, so an item's position is not its
    // effect number; items have to be found by tag.
    for (const auto& [tag, title] : effectTitles)
        _imageEffectPopup->addItemWithTitle(QString::fromLatin1(title), tag);
    _imageEffectPopup->setAction([this](QAction*) { action(_imageEffectPopup); });
    _addEffectButton = makeHUDSmallButton(QStringLiteral("Add"), view, QRect(170, 9, 28, 18));
    _removeEffectButton = makeHUDSmallButton(QStringLiteral("Del"), view, QRect(200, 9, 26, 18));
    _dividerLine = new QFrame(view);
    _dividerLine->setFrameShape(QFrame::HLine);
    _dividerLine->setGeometry(6, 34, view->width() - 12, 2);
    for (RBCompImageButton* button : { _addEffectButton, _removeEffectButton })
        connect(button, &QAbstractButton::clicked, this, [this, button] { action(button); });
}

void HUDImageEffectsPanel::buildMaskRow(QWidget* view)
{
    _imageEffectPopup0View = new QWidget(view);
    _imageEffectPopup0View->setGeometry(0, 40, view->width(), 28);
    _imageEffectPopup0 = new HUDPopUpButton(false, _imageEffectPopup0View);
    _imageEffectPopup0->setGeometry(6, 4, 104, 20);
    // Only the shapes with tags 0 to 3 are added here. They stay in the pop-up for good, while the
    // items after them come and go with the mask effect.
    for (qint64 shape = 0; shape < firstAddedShape; ++shape)
        _imageEffectPopup0->addItemWithTitle(
            QString::fromLatin1(maskShapes[std::size_t(shape)].first), shape);
    _imageEffectPopup0->setAction([this](QAction*) { action(_imageEffectPopup0); });
    _maskEffectLeftButton
        = makeHUDSmallButton(QStringLiteral("<"), _imageEffectPopup0View, QRect(112, 5, 18, 18));
    _maskEffectRightButton
        = makeHUDSmallButton(QStringLiteral(">"), _imageEffectPopup0View, QRect(132, 5, 18, 18));
    _maskEffectReverseButton
        = makeHUDSmallButton(QStringLiteral("Invert"), _imageEffectPopup0View, QRect(154, 5, 36, 18));
    _maskEffectRotateButton
        = makeHUDSmallButton(QStringLiteral("Turn"), _imageEffectPopup0View, QRect(192, 5, 34, 18));
    for (RBCompImageButton* button :
        { _maskEffectLeftButton, _maskEffectRightButton, _maskEffectReverseButton, _maskEffectRotateButton })
        connect(button, &QAbstractButton::clicked, this, [this, button] { action(button); });
    _imageEffectPopup0View->hide();
}

// The edited effect is the one the pop-up shows, whether or not a given graphic has it. Callers
// therefore look up the index again for each graphic.
qint64 HUDImageEffectsPanel::selectedEffect() const
{
    return platform::menuItemTag(_imageEffectPopup->selectedItem());
}

void HUDImageEffectsPanel::update()
{
    if (_inspector.selectedGraphics().isEmpty())
        return;
    // 1.-2.
    const RBGraphic& graphic = *_inspector.selectedGraphics().front();
    // Stays 0, "No Effect", when the stack is empty or holds only the perspective effect.
    qint64 effect = 0;
    if (hasChosenEffects(graphic)) {
        effect = effectNumberAt(graphic, lastChosenEffectIndex(graphic));
        // Has to come before the controls are filled in: a library mask can be selected by its tag
        // only once its item is in the pop-up.
        loadMasksForEffect(effect);
    }
    // 3.
    _imageEffectPopup->selectItemWithTag(effect);
    // Sets the visibility of the mask row, which the next call reads to decide how modifier 5 is
    // shown, so these two calls must keep this order.
    updateImageEffectModifierNamesForEffect(effect);
    updateImageEffectControlsForGraphic(graphic);
    setImageEffectsWindowHeightForEffect(effect, false);
}

void HUDImageEffectsPanel::updateImageEffectModifierNamesForEffect(qint64 effect)
{
    const HUDImageEffectInfo info = HUDImageEffectInfo::forEffect(effect);
    // A window height of 0 marks an effect the table does not list. It then shows one row, which
    // keeps the label it had before.
    const bool known = info.windowHeight != 0;
    _addEffectButton->setVisible(effect != 0);
    _removeEffectButton->setVisible(effect != 0);
    _dividerLine->setVisible(effect != 0 && effect != 1 && effect != 10);
    _imageEffectColorView->setVisible(info.colorRow);
    const bool mask = HUDImageEffectInfo::isMaskEffect(effect);
    _imageEffectPopup0View->setVisible(mask);
    _maskEffectReverseButton->setVisible(mask);
    _maskEffectRotateButton->setVisible(mask);
    const int shown = known ? int(info.rowLabels.size()) : 1;
    for (int k = 0; k < rowCount; ++k) {
        QWidget* row = _rowViews[std::size_t(k)];
        if (known && k < shown)
            _labels[std::size_t(k)]->setText(
                platform::localizedString(info.rowLabels[k], QStringLiteral("HUD Image Effect Labels")));
        // The last row is never shown, even if an effect had six labels; modifier 5 has no visible
        // slider and carries the shape for the mask effects.
        row->setVisible(k < shown && k < rowCount - 1);
        // A row's bottom edge stands 84 + 23 k points below the window's top, 32 more under the mask row.
        const double top
            = 84 + rowStep * k - rowHeight - HUDWindowController::titleBarHeight + (mask ? maskRowShift : 0);
        // For k = 2 the bottom edge is at 84 + 46 = 130 below the window's top, so the row starts
        // at 110, or 142 under the mask row, less the title bar's height because the view begins
        // below it.
        row->move(row->x(), int(top));
    }
    // The colour row takes the slot after the last modifier row: with two rows shown it stands
    // where row 2 would be.
    const double colorTop = 84 + rowStep * shown - rowHeight - HUDWindowController::titleBarHeight;
    _imageEffectColorView->move(_imageEffectColorView->x(), int(colorTop));
    if (QWidget* content = _imageEffectPopup->parentWidget())
        content->update();
}

// Fills the controls from one graphic and changes no effect values in it. The pop-up must already
// show the effect and the rows must be set up for it; the location handles of the whole selection
// are renewed at the end.
void HUDImageEffectsPanel::updateImageEffectControlsForGraphic(const RBGraphic& graphic)
{
    // 1.
    QVariantMap effect;
    platform::ColorRef color;
    const qint64 chosen = selectedEffect();
    // When the graphic lacks the chosen effect the map stays empty, so the sliders and fields show
    // 0 and the colour well keeps its last colour.
    if (hasChosenEffects(graphic) && has(graphic, chosen)) {
        const qint64 index = graphic.indexOfEffect(chosen);
        effect = graphic.effectDictionaryAtIndex(index);
        color = graphic.effectColorAtIndex(index);
    }
    const qint64 number = effect.value(QStringLiteral("effect")).toLongLong();
    // isHidden() tells whether the row itself was hidden. isVisible() would also be false while
    // the window is closed, and the row would then be taken for absent.
    const bool maskShown = !_imageEffectPopup0View->isHidden();
    // 2.-3.
    for (int k = 0; k < rowCount; ++k) {
        // With a mask effect modifier 5 is a shape tag, not an amount, so it goes to the
        // mask-shape pop-up below instead of a slider.
        if (k == rowCount - 1 && maskShown)
            break;
        const qint64 m = modifier(effect, k);
        // Without the blocker, setValue() would emit valueChanged and lead through action() to a
        // write into every selected graphic, just from showing a value.
        const QSignalBlocker blocker(_sliders[std::size_t(k)]);
        // The slider holds its value within 0 to 100, while the field prints the stored number, or
        // for field 1 the converted one.
        _sliders[std::size_t(k)]->setValue(int(m));
        _fields[std::size_t(k)]->setText(
            QString::number(k == 1 ? HUDImageEffectInfo::field1Value(number, m) : m));
    }
    // 4.-5.
    if (color)
        _imageEffectColor->setColor(color);
    if (maskShown)
        _imageEffectPopup0->selectItemWithTag(modifier(effect, 5));
    // 6.
    const bool preview = !_effectWasAdded && _inspector.removeEffectWhenSwitching();
    // Titles are rebuilt from scratch: the old bullet is cut off first, so repeated refreshes
    // never stack up bullets. An effect that is only previewed gets none, which is how
    // applyToGraphic() tells it from a kept one.
    const QList<QAction*> items = _imageEffectPopup->items();
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        QAction* item = items[i];
        QString title = item->text();
        if (title.startsWith(bulletPrefix))
            title.remove(0, bulletPrefix.size());
        const qint64 tag = platform::menuItemTag(item);
        if (tag != 0 && has(graphic, tag) && !(preview && item == _imageEffectPopup->selectedItem()))
            title.prepend(bulletPrefix);
        item->setText(title);
    }
    _imageEffectPopup->selectItem(_imageEffectPopup->selectedItem());
    // 7.
    initializeEffectLocationInGraphic();
}

// Resizes the window with its top edge fixed: from y = 100 and height 300 to height 250, y becomes
// 150 and the top stays at 400. An effect with no height of its own keeps the present height.
void HUDImageEffectsPanel::setImageEffectsWindowHeightForEffect(qint64 effect, bool animate)
{
    HUDWindow* window = _inspector.hudWindow();
    const QRectF old = window->frame();
    const double wanted = HUDImageEffectInfo::forEffect(effect).windowHeight;
    const double height = wanted != 0 ? wanted : old.height();
    // Screen frames grow upwards: the top edge stays where it is.
    QRectF frame(old.x(), old.y() + old.height() - height, old.width(), height);
    // Outside standalone mode the inspector may adjust the frame; the width is set afterwards, so
    // it follows the view in either case.
    if (_inspector.inspectorMode() != HUDWindowController::StandaloneMode)
        frame = _inspector.constrainedWindowRect(frame);
    QWidget* view = _imageEffectPopup->parentWidget();
    frame.setWidth(view->width());
    view->resize(view->width(), int(height - HUDWindowController::titleBarHeight));
    window->setFrame(frame, animate);
}

void HUDImageEffectsPanel::initializeEffectLocationInGraphic()
{
    const qint64 effect = selectedEffect();
    const bool shown = _inspector.toolTag() == HUDWindowController::EffectsToolTag;
    // Covers the whole selection, including graphics without the effect, so that a handle left
    // from an earlier effect or tool is reset to type 0.
    for (const RBGraphicRef& graphic : _inspector.selectedGraphics()) {
        if (shown && hasLocationHandle(effect) && has(*graphic, effect))
            graphic->setEffectLocationKnobType(1, graphic->indexOfEffect(effect));
        else
            graphic->setEffectLocationKnobType(0, 0);
        graphic->refreshGraphic(false);
    }
}

void HUDImageEffectsPanel::chooseEffect(QAction* item)
{
    if (!item)
        item = _imageEffectPopup->itemWithTag(HUDWindowController::MaskEffectTag);
    if (!item)
        return;
    // action() reads the effect from the pop-up, so the item has to be selected before the call.
    _imageEffectPopup->selectItem(item);
    action(_imageEffectPopup);
}

// Finds the sender by comparing pointers. Sliders and the mask step buttons return early because
// they handle the selection and the undo name on their own path; the other senders go through the
// loop or effectPopupAction().
void HUDImageEffectsPanel::action(QObject* sender)
{
    // 1.
    const qint64 effect = selectedEffect();
    // 2.
    for (int k = 0; k < rowCount; ++k) {
        if (sender == _sliders[std::size_t(k)]) {
            applyNewSliderValue(k);
            _inspector.setUndoActionName(QStringLiteral("Image Effect"));
            return;
        }
    }
    // The mask step buttons move once per click, then act as the mask-shape pop-up.
    if (sender == _maskEffectLeftButton || sender == _maskEffectRightButton) {
        stepMaskShape(sender == _maskEffectLeftButton ? -1 : 1);
        // This nested call applies the newly selected shape and sets the undo name, and it cannot
        // recurse further since its sender is the pop-up.
        action(_imageEffectPopup0);
        return;
    }
    // 3.
    const QList<RBGraphicRef> graphics = _inspector.selectedGraphics();
    if (sender == _imageEffectPopup) {
        effectPopupAction(effect, graphics);
    } else {
        for (qsizetype i = 0; i < graphics.size(); ++i) {
            applyToGraphic(sender, effect, *graphics[i]);
            // The panel shows the first graphic's values, so it is refreshed as soon as that
            // graphic has been changed.
            if (i == 0)
                updateImageEffectControlsForGraphic(*graphics[i]);
        }
    }
    _inspector.setUndoActionName(QStringLiteral("Image Effect"));
}

void HUDImageEffectsPanel::effectPopupAction(qint64 effect, const QList<RBGraphicRef>& graphics)
{
    // Read once before the loop, because _effectWasAdded is overwritten inside it and the answer
    // must be the same for all graphics.
    const bool previousWasPreview = !_effectWasAdded && _inspector.removeEffectWhenSwitching();
    for (qsizetype i = 0; i < graphics.size(); ++i) {
        RBGraphic& graphic = *graphics[i];
        if (effect == 0) {
            // Runs from the end so that a removal does not shift the indices still to come: [2,
            // 32, 4] loses index 2, skips 1, loses 0 and leaves [32].
            for (qint64 index = graphic.numEffects() - 1; index >= 0; --index)
                if (effectNumberAt(graphic, index) != HUDImageEffectInfo::perspectiveEffect)
                    graphic.removeEffectAtIndex(index, false);
        } else {
            // The old preview goes before the new effect is looked up. Picking the previewed
            // effect again therefore takes it off and adds it back with default modifiers, unless
            // the stack holds another copy.
            if (previousWasPreview && hasChosenEffects(graphic))
                graphic.removeEffectAtIndex(lastChosenEffectIndex(graphic), false);
            const bool had = has(graphic, effect);
            if (!had)
                addDefaultEffect(graphic, effect, defaultModifiers);
            // An effect the graphic already had counts as kept and survives the next switch; one
            // added just now is a preview.
            _effectWasAdded = had;
        }
        if (i == 0)
            updateImageEffectControlsForGraphic(graphic);
    }
    if (effect == 0)
        _effectWasAdded = false;
    setImageEffectsWindowHeightForEffect(effect, true);
    loadMasksForEffect(effect);
    // From here on an effect with _effectWasAdded false counts as a preview, both for the bullets
    // and for the next choice.
    _inspector.setRemoveEffectWhenSwitching(true);
    updateImageEffectModifierNamesForEffect(effect);
    // A second refresh is needed: the mask items, the row visibility and the preview flag were
    // only settled after the one in the loop.
    if (!graphics.isEmpty())
        updateImageEffectControlsForGraphic(*graphics.front());
}

void HUDImageEffectsPanel::applyToGraphic(QObject* sender, qint64 effect, RBGraphic& graphic)
{
    const qint64 index = graphic.indexOfEffect(effect);
    const bool hasEffect = index != RBGraphic::NotFound;
    if (sender == _addEffectButton) {
        // A generator may stand in the stack more than once. If its title has a bullet it is
        // already kept, so Add puts in another copy with the slider values; without one, Add only
        // keeps the preview.
        if (HUDImageEffectInfo::isGenerator(effect)
            && _imageEffectPopup->titleOfSelectedItem().contains(QChar(0x2022))) {
            std::array<qint64, 6> modifiers {};
            for (int k = 0; k < rowCount; ++k)
                modifiers[std::size_t(k)] = _sliders[std::size_t(k)]->value();
            addDefaultEffect(graphic, effect, modifiers);
        }
        // Keeping a preview needs no change to the graphic, as the effect is already in its stack;
        // only the two flags change.
        _effectWasAdded = true;
        _inspector.setRemoveEffectWhenSwitching(false);
    } else if (sender == _removeEffectButton) {
        if (hasEffect)
            graphic.removeEffectAtIndex(index, true);
        _effectWasAdded = false;
        // With the flag off, the next choice in the pop-up does not take a further effect off the
        // stack.
        _inspector.setRemoveEffectWhenSwitching(false);
        // Another copy of the generator may remain after the removal, and that one counts as kept.
        if (HUDImageEffectInfo::isGenerator(effect) && has(graphic, effect))
            _effectWasAdded = true;
    } else if (sender == _imageEffectColor) {
        if (hasEffect)
            graphic.setEffectColor(_imageEffectColor->color(), index, false);
    } else if (sender == _imageEffectPopup0) {
        applyMaskShape(effect, graphic);
    } else if (sender == _maskEffectReverseButton) {
        if (hasEffect) {
            // Modifier 2 is switched from each graphic's own value, so a selection with mixed
            // states stays mixed.
            const qint64 reversed = modifier(graphic.effectDictionaryAtIndex(index), 2);
            graphic.setEffectModifier(reversed == 0 ? 1 : 0, modifierKey(2), index, false);
        }
    } else if (sender == _maskEffectRotateButton) {
        if (hasEffect) {
            // Modifier 3 runs through 0, 1, 2, 3 and back to 0.
            const qint64 turns = modifier(graphic.effectDictionaryAtIndex(index), 3) + 1;
            graphic.setEffectModifier(turns > 3 ? 0 : turns, modifierKey(3), index, false);
        }
    }
}

// Stores the selected shape in modifier 5 and resets size (modifier 0) and softness (modifier 1)
// to the shape's defaults, replacing what the sliders had set. Stepping with the arrow buttons
// does the same.
void HUDImageEffectsPanel::applyMaskShape(qint64 effect, RBGraphic& graphic)
{
    const qint64 index = graphic.indexOfEffect(effect);
    if (index == RBGraphic::NotFound)
        return;
    const qint64 shape = platform::menuItemTag(_imageEffectPopup0->selectedItem());
    qint64 size = 100, softness = 0;
    if (shape < firstLibraryTag) {
        // 1. A built-in shape.
        graphic.setMaskImage(QImage());
        // Tags 0 and 2 are Oval and Circle. A Black Mask with Circle gets size 65 and softness 50,
        // with Square 90 and 20; the Focus Mask uses 35 and 30 for any built-in shape.
        const bool roundOrOval = shape == 0 || shape == 2;
        switch (effect) {
        case rbeffects::BlackMask:
            size = roundOrOval ? 65 : 90, softness = roundOrOval ? 50 : 20;
            break;
        case rbeffects::ClearMask:
            size = roundOrOval ? 60 : 85, softness = roundOrOval ? 20 : 15;
            break;
        case rbeffects::FocusMask:
            size = 35, softness = 30;
            break;
        default:
            break;
        }
    } else {
        // 2. A mask of the library.
        const qsizetype position = qsizetype(shape - firstLibraryTag);
        // If the list was not loaded or is too short for the tag, the graphic keeps its image and
        // modifiers unchanged.
        if (!_masks || position >= _masks->size())
            return;
        const RBMaskLibrary::MaskRef& mask = _masks->at(position);
        graphic.setMaskImage(QImage::fromData(RBMaskLibrary::imageData(mask)));
        softness = RBMaskLibrary::defaultSoftness(mask);
    }
    graphic.setEffectModifier(size, modifierKey(0), index, true);
    graphic.setEffectModifier(softness, modifierKey(1), index, true);
    // 3.
    graphic.setEffectModifier(shape, modifierKey(5), index, false);
}

void HUDImageEffectsPanel::stepMaskShape(int step)
{
    const QList<QAction*> items = _imageEffectPopup0->items();
    if (items.isEmpty())
        return;
    const qsizetype count = items.size();
    // With no item selected indexOf() gives -1, and stepping starts from the first item.
    qsizetype position = std::max<qsizetype>(0, items.indexOf(_imageEffectPopup0->selectedItem()));
    // Adding count keeps the left operand of % from going negative: from position 0 of 4, a step
    // of -1 gives (0 - 1 + 4) % 4 = 3.
    position = (position + step + count) % count;
    // One more step is enough, because a separator is always followed by a mask. Going right from
    // Right Triangle at 7 meets the separator at 8 and lands on the first library mask at 9.
    if (items[position]->isSeparator())
        position = (position + step + count) % count;
    _imageEffectPopup0->selectItem(items[position]);
}

// The row number is also the modifier number. Graphics without the chosen effect are left alone,
// and the first graphic's refresh brings the text field up to date.
void HUDImageEffectsPanel::applyNewSliderValue(int k)
{
    const qint64 effect = selectedEffect();
    const qint64 value = _sliders[std::size_t(k)]->value();
    const QList<RBGraphicRef> graphics = _inspector.selectedGraphics();
    for (qsizetype i = 0; i < graphics.size(); ++i) {
        RBGraphic& graphic = *graphics[i];
        const qint64 index = graphic.indexOfEffect(effect);
        if (index != RBGraphic::NotFound)
            graphic.setEffectModifier(value, modifierKey(k), index, false);
        if (i == 0)
            updateImageEffectControlsForGraphic(graphic);
    }
}

void HUDImageEffectsPanel::loadMasksForEffect(qint64 effect)
{
    // Loading the list, once it could be read.
    if (!_masks) {
        platform::Error error;
        // A failed read leaves _masks empty, so the next call tries again; after a success the
        // list is kept for the panel's lifetime.
        _masks = _maskLibrary.fetchMasks(&error);
        if (!_masks && error.code() != 0)
            platform::Alert::presentError(error);
        for (qint64 shape = 0; shape < firstAddedShape; ++shape)
            if (QAction* item = _imageEffectPopup0->itemWithTag(shape))
                item->setIcon(namedIcon(maskShapes[std::size_t(shape)].second));
    }
    // Fitting the pop-up.
    if (effect == rbeffects::FocusMask) {
        // The Focus Mask offers only the first four shapes. The selection moves to the first item
        // before the others are deleted, so it never points to a deleted action; deleting a
        // QAction also takes it out of its menu.
        QList<QAction*> items = _imageEffectPopup0->items();
        if (items.size() > firstAddedShape
            && items.indexOf(_imageEffectPopup0->selectedItem()) >= firstAddedShape)
            _imageEffectPopup0->selectItem(items.front());
        for (qsizetype i = items.size() - 1; i >= firstAddedShape; --i)
            delete items[i];
        return;
    }
    // Other effects do not show the mask row, so its pop-up can keep whatever it holds.
    if (effect != rbeffects::BlackMask && effect != rbeffects::ClearMask)
        return;
    fillMaskShapePopup();
}

void HUDImageEffectsPanel::fillMaskShapePopup()
{
    // Filled when it lacks the added shapes or any of the library's masks.
    const qsizetype masks = _masks ? _masks->size() : 0;
    // Counts only the separators that will really be inserted. With 50 masks all three starts
    // apply and a full pop-up has 8 + 50 + 3 = 61 items; with 4 masks only start 0 does, giving
    // 13.
    qsizetype separators = 0;
    for (const qsizetype start : maskGroupStarts)
        separators += start < masks ? 1 : 0;
    const QList<QAction*> items = _imageEffectPopup0->items();
    // A full pop-up is left as it is, which keeps the selection and saves decoding the thumbnails
    // again.
    if (items.size() >= qsizetype(maskShapes.size()) + masks + separators)
        return;
    if (items.indexOf(_imageEffectPopup0->selectedItem()) >= firstAddedShape)
        _imageEffectPopup0->selectItem(items.front());
    // Clears a partly filled pop-up back to the four fixed shapes, so the appending below cannot
    // create duplicates and positions 4 to 7 match their tags again.
    for (qsizetype i = items.size() - 1; i >= firstAddedShape; --i)
        delete items[i];
    for (qint64 shape = firstAddedShape; shape < qint64(maskShapes.size()); ++shape) {
        const auto& [key, image] = maskShapes[std::size_t(shape)];
        QAction* item = _imageEffectPopup0->addItemWithTitle(
            platform::localizedString(QString::fromLatin1(key), QStringLiteral("HUD Mask Names")), shape);
        item->setIcon(namedIcon(image));
    }
    for (qsizetype m = 0; m < masks; ++m) {
        if (std::find(maskGroupStarts.begin(), maskGroupStarts.end(), m) != maskGroupStarts.end())
            _imageEffectPopup0->itemMenu()->addSeparator();
        const RBMaskLibrary::MaskRef& mask = _masks->at(m);
        // The tag follows the mask's position in the list, not in the menu, so separators do not
        // disturb the way back from tag to mask in applyMaskShape().
        QAction* item = _imageEffectPopup0->addItemWithTitle(RBMaskLibrary::name(mask), firstLibraryTag + m);
        item->setIcon(iconOfImage(QImage::fromData(RBMaskLibrary::thumbnail(mask))));
    }
}

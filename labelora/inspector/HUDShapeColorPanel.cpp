/*
 * Edits the fill, soft fill, image tint and stroke of the selected graphics. Changed controls
 * report to shapeColorToolsAction, which changes the graphics one by one according to the sender
 * and then calls updateShapeColorTools. That refresh takes its values mostly from the first
 * graphic, compares the others with it, and picks a form: plain fill, soft fill or image tint. The
 * form decides which groups of controls show and how high the window is. No field keeps the
 * current form; it is read back from the window's height, so the two height methods must agree.
 */
#include "labelora/inspector/HUDShapeColorPanel.h"

#include "labelora/inspector/HUDLabel.h"
#include "labelora/inspector/HUDPopUpButton.h"
#include "labelora/inspector/HUDRadioButton.h"
#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/HUDStepper.h"
#include "labelora/inspector/HUDStrokeStyles.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/HUDWindow.h"
#include "labelora/inspector/JQCircularSlider.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/model/RBValueForms.h"

#include "platform/appkit/ColorWell.h"
#include "platform/foundation/Archive.h"

#include <QButtonGroup>
#include <QEvent>
#include <QSignalBlocker>

#include <cmath>

namespace {

constexpr int panelWidth = 230;
// How far a window's height may be from the nominal height of a form and still count as that form.
constexpr double formTolerance = 5;

bool isTextGraphic(const RBGraphic& graphic)
{
    return graphic.isTextBox() || graphic.isShapeWithText();
}

// Excludes text graphics, so no graphic is both text and fillable here, even a shape with text
// that can draw a fill.
bool isFillableShape(const RBGraphic& graphic)
{
    return graphic.canDrawFill() && !isTextGraphic(graphic);
}

// Null when the graphic is not an RBTextArea; the callers test for that even after isTextGraphic
// has said yes.
const RBTextArea* textOf(const RBGraphic& graphic)
{
    return dynamic_cast<const RBTextArea*>(&graphic);
}

// A text graphic answers with its background colour, others with their fill. Black stands in where
// there is no colour, so the result is never null as long as blackColor gives one.
platform::ColorRef fillColorOfGraphic(const RBGraphic& graphic)
{
    platform::ColorRef color;
    if (isTextGraphic(graphic)) {
        if (const RBTextArea* text = textOf(graphic))
            color = text->backgroundColor();
    } else if (graphic.canDrawFill()) {
        color = graphic.fillColor();
    }
    return color ? color : platform::Color::blackColor();
}

} // namespace

HUDShapeColorPanel::HUDShapeColorPanel(HUDWindowController& inspector, QWidget* view)
    : HUDPanel(inspector, view)
{
    buildFillControls();
    buildSoftFillControls();
    buildImageTintControls();
    buildStrokeControls();
    // Later changes of height arrive through the filter, and the direct call below covers the
    // present one. Both come after the groups are built, because the layout moves the stroke row
    // and may hide the soft fill group.
    view->installEventFilter(this);
    layOutForPanelHeight(view->height());
}

void HUDShapeColorPanel::buildFillControls()
{
    _shapeFillControlsView = new QWidget(view());
    _shapeFillControlsView->setGeometry(0, 4, panelWidth, 24);
    auto* label = new HUDLabel(toolsText("Fill:"), _shapeFillControlsView);
    label->setGeometry(8, 3, 40, 18);
    _shapeFillColor = new platform::ColorWell(_shapeFillControlsView);
    _shapeFillColor->setGeometry(50, 1, 44, 22);
    _shapeFillColor->setAction([this](platform::ColorWell& well) { shapeColorToolsAction(&well); });
    _shapeFillStylePopup = new HUDPopUpButton(false, _shapeFillControlsView);
    _shapeFillStylePopup->setGeometry(100, 1, 122, 22);
    // The order of the items is the fill index used throughout: 0 for none, 1 for solid, 2 for
    // soft, as fillIndexOfGraphic answers and applyFillStyle expects.
    _shapeFillStylePopup->addItemWithTitle(toolsText("No Fill"));
    _shapeFillStylePopup->addItemWithTitle(toolsText("Solid Color"));
    _shapeFillStylePopup->addItemWithTitle(toolsText("Soft Color"));
    _shapeFillStylePopup->selectItem(_shapeFillStylePopup->items().first());
    _shapeFillStylePopup->setAction([this](QAction*) { shapeColorToolsAction(_shapeFillStylePopup); });
}

// Builds one slider, field and stepper that edit the same value, and stores them through the
// pointers given. The soft fill group must exist already, since it is their parent.
void HUDShapeColorPanel::buildSoftFillRow(
    const QString& title, int y, int maximum, HUDSlider** slider, HUDTextField** field, HUDStepper** stepper)
{
    auto* label = new HUDLabel(title, _softFillControlsView);
    label->setGeometry(6, y + 3, 58, 18);
    HUDSlider* s = *slider = new HUDSlider(_softFillControlsView);
    s->setOrientation(Qt::Horizontal);
    s->setRange(0, maximum);
    s->setGeometry(64, y, 46, 22);
    HUDTextField* f = *field = new HUDTextField(_softFillControlsView);
    f->setGeometry(112, y, 34, 22);
    HUDStepper* t = *stepper = new HUDStepper(_softFillControlsView);
    t->setMinValue(0);
    t->setMaxValue(maximum);
    t->setGeometry(147, y, 13, 22);
    // Connected after the range is set, so that setting up cannot run the action while other
    // controls are still unmade.
    connect(s, &QSlider::valueChanged, this, [this, s] { shapeColorToolsAction(s); });
    connectField(f, [this, f] { shapeColorToolsAction(f); });
    t->setAction([this, t](platform::Stepper&) { shapeColorToolsAction(t); });
}

void HUDShapeColorPanel::buildSoftFillControls()
{
    _softFillControlsView = new QWidget(view());
    _softFillControlsView->setGeometry(0, 30, panelWidth, 136);
    _softFillTypeMatrix = makeMatrix(
        { toolsText("Outer Glow"), toolsText("Inner Glow") }, QPoint(20, 4), 100, _softFillControlsView);
    // idClicked comes from clicks only; the setChecked call in the refresh does not lead back
    // here.
    connect(_softFillTypeMatrix, &QButtonGroup::idClicked, this,
        [this] { shapeColorToolsAction(_softFillTypeMatrix); });
    buildSoftFillRow(toolsText("Offset:"), 30, 100, &_softFillOffsetSlider, &_softFillOffsetField,
        &_softFillOffsetStepper);
    buildSoftFillRow(
        toolsText("Size:"), 56, 200, &_softFillSizeSlider, &_softFillSizeField, &_softFillSizeStepper);
    buildSoftFillRow(toolsText("Softness:"), 82, 100, &_softFillSoftnessSlider, &_softFillSoftnessField,
        &_softFillSoftnessStepper);
    buildSoftFillRow(toolsText("Opacity:"), 108, 100, &_softFillOpacitySlider, &_softFillOpacityField,
        &_softFillOpacityStepper);
    // The direction takes the right-hand column.
    auto* label = new HUDLabel(toolsText("Angle:"), _softFillControlsView);
    label->setGeometry(176, 28, 44, 18);
    _softFillAngleSlider = makeDial(QRect(164, 40, 64, 64), _softFillControlsView);
    _softFillAngleSlider->setAction([this](JQCircularSlider* dial) { shapeColorToolsAction(dial); });
    _softFillAngleField = new HUDTextField(_softFillControlsView);
    _softFillAngleField->setReadOnly(true);
    _softFillAngleField->setGeometry(176, 106, 40, 22);
}

void HUDShapeColorPanel::buildImageTintControls()
{
    // Lies over the fill row at the same place, so it starts hidden, and
    // setWindowHeightForShapeToolsType shows one or the other.
    _imageTintControlsView = new QWidget(view());
    _imageTintControlsView->setGeometry(0, 4, panelWidth, 24);
    _imageTintControlsView->hide();
    auto* label = new HUDLabel(toolsText("Tint:"), _imageTintControlsView);
    label->setGeometry(8, 3, 36, 18);
    _imageTintColor = new platform::ColorWell(_imageTintControlsView);
    _imageTintColor->setGeometry(44, 1, 36, 22);
    // Used for a new tint until the user picks another colour or a selected graphic brings its
    // own.
    _imageTintColor->setColor(platform::Color::redColor());
    _imageTintColor->setAction([this](platform::ColorWell& well) { shapeColorToolsAction(&well); });
    _imageTintSlider = new HUDSlider(_imageTintControlsView);
    _imageTintSlider->setOrientation(Qt::Horizontal);
    _imageTintSlider->setRange(0, 100);
    _imageTintSlider->setGeometry(86, 1, 96, 22);
    connect(
        _imageTintSlider, &QSlider::valueChanged, this, [this] { shapeColorToolsAction(_imageTintSlider); });
    _imageTintField = new HUDTextField(_imageTintControlsView);
    _imageTintField->setReadOnly(true);
    _imageTintField->setGeometry(186, 1, 36, 22);
}

void HUDShapeColorPanel::buildStrokeControls()
{
    _strokeControlsView = new QWidget(view());
    // Only the size is set here; the position depends on the panel's height and comes from
    // layOutForPanelHeight.
    _strokeControlsView->resize(panelWidth, 30);
    auto* label = new HUDLabel(toolsText("Stroke:"), _strokeControlsView);
    label->setGeometry(8, 6, 44, 18);
    _shapeStrokeColor = new platform::ColorWell(_strokeControlsView);
    _shapeStrokeColor->setGeometry(50, 4, 36, 22);
    _shapeStrokeColor->setAction([this](platform::ColorWell& well) { shapeColorToolsAction(&well); });
    _shapeStrokeSizeField = new HUDTextField(_strokeControlsView);
    _shapeStrokeSizeField->setGeometry(90, 4, 50, 22);
    _shapeStrokeSizeField->setText(QStringLiteral("1 pt"));
    connectField(_shapeStrokeSizeField, [this] { shapeColorToolsAction(_shapeStrokeSizeField); });
    _shapeStrokeSizeStepper = new HUDStepper(_strokeControlsView);
    _shapeStrokeSizeStepper->setMinValue(0);
    _shapeStrokeSizeStepper->setMaxValue(1000);
    _shapeStrokeSizeStepper->setDoubleValue(1);
    _shapeStrokeSizeStepper->setGeometry(141, 4, 13, 22);
    _shapeStrokeSizeStepper->setAction(
        [this](platform::Stepper&) { shapeColorToolsAction(_shapeStrokeSizeStepper); });
    _shapeStrokeStylePopup = new HUDPopUpButton(false, _strokeControlsView);
    _shapeStrokeStylePopup->setGeometry(158, 4, 66, 22);
    _shapeStrokeStylePopup->setIconSize(QSize(40, 8));
    // Item 0 means no stroke, so style n sits at item n + 1. The refresh adds that 1 and the
    // action takes it off again.
    _shapeStrokeStylePopup->addItemWithTitle(toolsText("No Stroke"));
    for (qint64 style = 0; style < HUDStrokeStyleCount; ++style)
        _shapeStrokeStylePopup->addItemWithTitle(QString());
    setImagesForStrokeStylePopup(*_shapeStrokeStylePopup, true);
    // Item 1 is style 0.
    _shapeStrokeStylePopup->selectItem(_shapeStrokeStylePopup->items().value(1));
    _shapeStrokeStylePopup->setAction([this](QAction*) { shapeColorToolsAction(_shapeStrokeStylePopup); });
}

// The column is the button's id in the group. The cast relies on the matrix being made of
// HUDRadioButton.
HUDRadioButton* HUDShapeColorPanel::softFillTypeCell(int column) const
{
    return static_cast<HUDRadioButton*>(_softFillTypeMatrix->button(column));
}

bool HUDShapeColorPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::Resize)
        layOutForPanelHeight(view()->height());
    // The event is passed on to the base class whether it was used here or not.
    return HUDPanel::eventFilter(watched, event);
}

void HUDShapeColorPanel::layOutForPanelHeight(double height)
{
    // The outline row stays at the foot; the soft fill shows only in its own form.
    _strokeControlsView->move(0, int(height) - _strokeControlsView->height());
    // The panel's height leaves out the title bar, while panelHeightForWindowHeight expects the
    // whole window, so the bar is added first. This step only hides the group; showing it again is
    // left to setWindowHeightForShapeToolsType.
    if (panelHeightForWindowHeight(height + HUDWindowController::titleBarHeight)
        != panelHeightForForm(SoftFill))
        _softFillControlsView->hide();
}

qint64 HUDShapeColorPanel::fillIndexOfGraphic(const RBGraphic& graphic)
{
    if (isTextGraphic(graphic)) {
        const RBTextArea* text = textOf(graphic);
        // Text graphics never answer 2: their background is either drawn or not.
        return text && text->drawsBackgroundColor() ? 1 : 0;
    }
    if (!graphic.canDrawFill())
        return 0;
    // The mask is asked before the fill type. A positive type means a soft fill whatever the fill
    // type says, a negative one counts as no fill, and only 0 lets the fill type decide.
    const qint64 maskType = graphic.colorMaskType();
    if (maskType > 0)
        return 2;
    if (maskType < 0)
        return 0;
    return graphic.fillType() == RBGraphic::SolidFill ? 1 : 0;
}

double HUDShapeColorPanel::panelHeightForWindowHeight(double height)
{
    // With a tolerance of 5, window heights from 215 to 225 mean the soft fill form and 84 to 94
    // one of the two low forms; anything else counts as 41.
    if (std::abs(height - 220) <= formTolerance)
        return 200;
    if (std::abs(height - 89) <= formTolerance)
        return 69;
    return 41;
}

double HUDShapeColorPanel::panelHeightForForm(qint64 form)
{
    // Each of 69 and 200 is 20 less than the window height tested for it in
    // panelHeightForWindowHeight. Change them together, or a window just resized would not be
    // recognised as having its form.
    switch (form) {
    case PlainFill:
    case ImageTint:
        return 69;
    case SoftFill:
        return 200;
    default:
        return 41;
    }
}

void HUDShapeColorPanel::updateShapeColorTools()
{
    // 1.
    if (!isShownWithSelection(HUDWindowController::ShapeColorToolTag)) {
        // With nothing to show, only the stroke width is emptied; the other controls keep what
        // they last showed.
        _shapeStrokeSizeField->setText(QString());
        return;
    }
    const QList<RBGraphicRef> graphics = selection();
    // 2-3.
    const RBGraphic& G = *graphics.first();
    // These values of the first graphic serve twice: they are what the others are compared with
    // and what the controls show.
    const platform::ColorRef fillColor = fillColorOfGraphic(G);
    const qint64 fillIndex = fillIndexOfGraphic(G);
    qint64 maskType = 0, maskSize = 0, maskSoftness = 0, maskOpacity = 0, maskOffset = 0, maskAngle = 0;
    G.colorMaskType(&maskType, &maskSize, &maskSoftness, &maskOpacity, &maskOffset, &maskAngle);
    const platform::ColorRef strokeColor = G.strokeColor() ? G.strokeColor() : platform::Color::blackColor();
    const bool stroked = G.drawsStroke();
    const double width = G.strokeLineWidth();
    const qint64 style = strokeStyleForPattern(G.getLineDashPattern(), G.lineDashCount());
    // 4.
    bool fillDiffers = false, strokeOnDiffers = false, widthDiffers = false, styleDiffers = false;
    // These two turn true as soon as one graphic fits, while allImages stays true only if every
    // graphic is an image.
    bool textGraphics = isTextGraphic(G), fillableShapes = isFillableShape(G);
    bool allImages = dynamic_cast<const RBImage*>(&G) != nullptr;
    for (qsizetype i = 1; i < graphics.size(); ++i) {
        const RBGraphic& g = *graphics[i];
        const bool text = isTextGraphic(g);
        const bool fillable = isFillableShape(g);
        // Graphics that are neither text nor fillable are left out; otherwise one of them beside a
        // solid shape would blank the fill pop-up.
        if ((text || fillable) && fillIndexOfGraphic(g) != fillIndex)
            fillDiffers = true;
        strokeOnDiffers = strokeOnDiffers || g.drawsStroke() != stroked;
        widthDiffers = widthDiffers || g.strokeLineWidth() != width;
        styleDiffers
            = styleDiffers || strokeStyleForPattern(g.getLineDashPattern(), g.lineDashCount()) != style;
        textGraphics = textGraphics || text;
        fillableShapes = fillableShapes || fillable;
        allImages = allImages && dynamic_cast<const RBImage*>(&g) != nullptr;
    }
    // The last graphic, not the first, chooses between the plain and the soft form and supplies
    // the tint.
    const RBGraphic& L = *graphics.last();
    // 5.
    qint64 form = PlainFill;
    // Tested first, so a selection of images gets the tint form even if the last one has a mask.
    if (allImages) {
        updateImageTintControlsForGraphic(L);
        form = ImageTint;
    } else if (L.colorMaskType() != 0) {
        form = SoftFill;
    }
    setWindowHeightForShapeToolsType(form, false);
    // 6.
    setFillStylePopupForm(fillableShapes, textGraphics);
    // 7.
    if (L.canDrawFill()) {
        // Must follow setFillStylePopupForm, which may add or remove the item at index 2. An index
        // without an item gives null, which selects nothing, just as a mixed fill does.
        _shapeFillColor->setColor(fillColor);
        _shapeFillStylePopup->selectItem(
            fillDiffers ? nullptr : _shapeFillStylePopup->items().value(fillIndex));
    }
    // 8.
    _shapeStrokeColor->setColor(strokeColor);
    // 9.
    _shapeStrokeSizeField->setText(widthDiffers ? QString() : numberText(width) + QStringLiteral(" pt"));
    _shapeStrokeSizeStepper->setDoubleValue(width);
    // 10.
    QAction* styleItem = nullptr;
    // No item is selected when only some graphics are stroked. If none is, item 0 is; if all are,
    // the item of their common style, or none when the styles differ.
    if (!strokeOnDiffers)
        styleItem = !stroked ? _shapeStrokeStylePopup->items().value(0)
            : styleDiffers   ? nullptr
                             : _shapeStrokeStylePopup->items().value(style + 1);
    _shapeStrokeStylePopup->selectItem(styleItem);
    // 11.
    _softFillTypeMatrix->button(maskType == 2 ? 1 : 0)->setChecked(true);
    const struct {
        HUDSlider* slider;
        HUDTextField* field;
        HUDStepper* stepper;
        qint64 value;
    } rows[] = {
        { _softFillOffsetSlider, _softFillOffsetField, _softFillOffsetStepper, maskOffset },
        { _softFillSizeSlider, _softFillSizeField, _softFillSizeStepper, maskSize },
        { _softFillSoftnessSlider, _softFillSoftnessField, _softFillSoftnessStepper, maskSoftness },
        { _softFillOpacitySlider, _softFillOpacityField, _softFillOpacityStepper, maskOpacity },
    };
    for (const auto& row : rows) {
        // A slider that reported this change would run the action and give the first graphic's
        // value to the whole selection.
        const QSignalBlocker blocker(row.slider);
        row.slider->setValue(int(row.value));
        row.field->setText(QString::number(row.value));
        row.stepper->setDoubleValue(double(row.value));
    }
    // Stored angle and dial angle add up to 450: 180 is shown at 270, and applySoftFillValue turns
    // 270 back into 180.
    const double angle = 450 - double(maskAngle);
    _softFillAngleSlider->setAngle(angle, 1);
    updateSoftFillAngleText(angle);
}

void HUDShapeColorPanel::setFillStylePopupForm(bool fillableShapes, bool textGraphics)
{
    QList<QAction*> items = _shapeFillStylePopup->items();
    // The number of items tells which form the pop-up has: three with the soft item, two without.
    // A selection of both shapes and text gets the form for shapes, and one with neither leaves
    // the pop-up as it is.
    if (fillableShapes && items.size() == 2) {
        items[1]->setText(toolsText("Solid Color"));
        _shapeFillStylePopup->addItemWithTitle(toolsText("Soft Color"));
    } else if (textGraphics && !fillableShapes && items.size() == 3) {
        items[1]->setText(toolsText("Background Color"));
        // The selection is let go before the item is deleted, so the pop-up is not left with a
        // selected item that no longer exists.
        if (_shapeFillStylePopup->selectedItem() == items[2])
            _shapeFillStylePopup->selectItem(nullptr);
        _shapeFillStylePopup->itemMenu()->removeAction(items[2]);
        // removeAction only takes the item out of the menu; it does not free it.
        delete items[2];
    }
}

// Brings the window and the groups of controls to a form. Groups that do not belong are hidden
// before the resize and the soft fill is shown only after it, so it does not appear in a panel too
// low for it.
void HUDShapeColorPanel::setWindowHeightForShapeToolsType(qint64 form, bool animate)
{
    HUDWindow* window = inspector().hudWindow();
    // 1.
    QRectF frame = window->frame();
    // Both are panel heights, so a window within the tolerance of the wanted form is not resized
    // at all.
    const double current = panelHeightForWindowHeight(frame.height());
    const double wanted = panelHeightForForm(form);
    // 2.
    if (form != SoftFill)
        _softFillControlsView->hide();
    // 3.
    if (form == ImageTint) {
        _shapeFillControlsView->hide();
        _imageTintControlsView->move(_imageTintControlsView->x(), _shapeFillControlsView->y());
    }
    // 4.
    _imageTintControlsView->setVisible(form == ImageTint);
    // 5. Frames grow upwards: the top edge stays where it is.
    if (wanted != current) {
        // From 69 to 200 the y goes down by 131 and the height up by as much. setY on a QRectF
        // moves one edge and so alters the height, which is why setHeight has to come after it.
        frame.setY(frame.y() + current - wanted);
        frame.setHeight(wanted + HUDWindowController::titleBarHeight);
        // moveTop shifts the rectangle and keeps its height, unlike setY. Only the y of the
        // constrained rectangle is used.
        if (form == ImageTint)
            frame.moveTop(inspector().constrainedWindowRect(frame).y());
        window->setFrame(frame, animate);
        // This resize reaches layOutForPanelHeight through the event filter, which puts the stroke
        // row at the new foot.
        view()->resize(view()->width(), int(wanted));
        if (wanted > current)
            inspector().centerWindowUnderSelectedGraphics();
    }
    // 6.
    if (form == SoftFill)
        _softFillControlsView->show();
    if (form != ImageTint)
        _shapeFillControlsView->show();
}

void HUDShapeColorPanel::updateSoftFillAngleText(double degrees)
{
    _softFillAngleField->setText(angleText(degrees));
}

void HUDShapeColorPanel::updateImageTintControlsForGraphic(const RBGraphic& graphic)
{
    // Stays 0 for a graphic without a tint, and the colour well then keeps the colour it has.
    qint64 strength = 0;
    const qint64 index = graphic.indexOfEffect(TintEffect);
    if (index != RBGraphic::NotFound) {
        const QVariantMap effect = graphic.effectDictionaryAtIndex(index);
        strength = rbvalues::integerValue(effect.value(QStringLiteral("modifier0")));
        const QVariant data = effect.value(QStringLiteral("colorData"));
        // The well changes only if the stored value is a byte array and a colour can be read from
        // it.
        if (data.typeId() == QMetaType::QByteArray)
            if (platform::ColorRef color
                = platform::unarchiveColor(data.toByteArray(), platform::ArchiveKind::Keyed))
                _imageTintColor->setColor(color);
    }
    // Otherwise merely showing a graphic would run the action and apply its strength to the whole
    // selection.
    const QSignalBlocker blocker(_imageTintSlider);
    _imageTintSlider->setValue(int(strength));
    _imageTintField->setText(QString::number(strength));
}

void HUDShapeColorPanel::shapeColorToolsAction(QObject* sender)
{
    const QList<RBGraphicRef> graphics = selection();
    if (graphics.isEmpty())
        return;
    // Values are read once, before the first graphic.
    const qint64 fillIndex = _shapeFillStylePopup->items().indexOf(_shapeFillStylePopup->selectedItem());
    // The first button stands for mask type 1 and the second for type 2, the reverse of the choice
    // made in the refresh.
    const qint64 softFillType = _softFillTypeMatrix->checkedId() == 0 ? 1 : 2;
    const qint64 strokeIndex
        = _shapeStrokeStylePopup->items().indexOf(_shapeStrokeStylePopup->selectedItem());
    // Both widths are read ahead of the loop, but only the typed one is the same for each graphic.
    const double typedWidth = rbvalues::realValue(_shapeStrokeSizeField->text());
    const double stepperWidth = _shapeStrokeSizeStepper->doubleValue();
    for (qsizetype i = 0; i < graphics.size(); ++i) {
        RBGraphic& graphic = *graphics[i];
        auto* text = isTextGraphic(graphic) ? dynamic_cast<RBTextArea*>(&graphic) : nullptr;
        if (sender == _shapeFillColor) {
            if (text)
                text->setBackgroundColor(_shapeFillColor->color());
            else
                graphic.setFillColor(_shapeFillColor->color());
            nameUndoAction(QStringLiteral("Set Fill Color"));
        } else if (sender == _shapeStrokeColor) {
            graphic.setStrokeColor(_shapeStrokeColor->color());
            nameUndoAction(QStringLiteral("Set Stroke Color"));
        } else if (sender == _shapeFillStylePopup) {
            applyFillStyle(graphic, fillIndex, softFillType);
            nameUndoAction(QStringLiteral("Fill Type"));
        } else if (sender == _shapeStrokeSizeField || sender == _shapeStrokeSizeStepper) {
            // A step is worked out from the graphic's own width, so graphics of different widths
            // need not end up with the same one.
            const double width = sender == _shapeStrokeSizeField
                ? typedWidth
                : steppedStrokeWidth(graphic.strokeLineWidth(), stepperWidth);
            // A refused width names no undo action, and the refresh at the end puts the stored
            // width back in the field.
            if (applyStrokeWidth(graphic, width))
                nameUndoAction(QStringLiteral("Set Stroke Width"));
        } else if (sender == _shapeStrokeStylePopup) {
            graphic.setDrawsStroke(strokeIndex != 0);
            std::array<double, 4> pattern {};
            qint64 count = 0;
            // Item 3 gives style 2. Item 0 would give -1, so it is raised to style 0: the dash is
            // set even when the stroke is turned off.
            valuesForStrokeStyle(std::max<qint64>(strokeIndex - 1, 0), &pattern, &count);
            graphic.setLineDash(pattern, count);
            nameUndoAction(QStringLiteral("Stroke Style"));
        } else if (sender == _imageTintSlider) {
            applyTint(graphic, _imageTintSlider->value());
            // Shows the new strength in the field even when a call by the timer skips the refresh;
            // once, from the first graphic, is enough.
            if (i == 0)
                updateImageTintControlsForGraphic(graphic);
        } else if (sender == _imageTintColor) {
            // Only a tint already there is recoloured. For other graphics the colour waits in the
            // well until applyTint adds an effect.
            const qint64 index = graphic.indexOfEffect(TintEffect);
            if (index != RBGraphic::NotFound)
                graphic.setEffectColor(_imageTintColor->color(), index, false);
        } else if (sender == _softFillTypeMatrix) {
            graphic.setColorMaskType(softFillType, -1, -1, -1, -1, -1);
            nameUndoAction(QStringLiteral("Soft Fill Style"));
        } else {
            // The soft fill's dial, sliders, fields and steppers end here; a sender that is none
            // of them changes nothing.
            applySoftFillValue(sender, graphic);
        }
    }
    if (!invokedByTimer())
        updateShapeColorTools();
}

void HUDShapeColorPanel::applyFillStyle(RBGraphic& graphic, qint64 index, qint64 softFillType)
{
    // A text graphic's background follows the solid item only; its placeholder flag is not the fill's
    // business.
    if (isTextGraphic(graphic)) {
        if (auto* text = dynamic_cast<RBTextArea*>(&graphic))
            text->setDrawsBackgroundColor(index == 1);
        return;
    }
    // A soft fill is stored as no fill plus a mask type. Going back to none or solid must clear
    // the mask, because fillIndexOfGraphic asks it first and would go on answering 2.
    graphic.setFillType(index == 1 ? RBGraphic::SolidFill : RBGraphic::NoFill);
    if (index == 2)
        graphic.setColorMaskType(softFillType, -1, -1, -1, -1, -1);
    else if ((index == 0 || index == 1) && graphic.colorMaskType() != 0)
        graphic.setColorMaskType(0, -1, -1, -1, -1, -1);
}

bool HUDShapeColorPanel::applyStrokeWidth(RBGraphic& graphic, double width)
{
    // The answer tells the caller whether there is a change to name for undo.
    if (!isAcceptedStrokeWidth(width))
        return false;
    graphic.setStrokeLineWidth(width);
    return true;
}

void HUDShapeColorPanel::applyTint(RBGraphic& graphic, qint64 strength)
{
    // Moving from 0 to 40 adds the effect with the well's colour, from 40 to 70 only changes its
    // modifier, and back to 0 removes it. With 0 and no effect nothing happens.
    const qint64 index = graphic.indexOfEffect(TintEffect);
    const QPointF defaultLocation(4294967295.0, 0);
    if (strength > 0 && index == RBGraphic::NotFound)
        graphic.addEffect(TintEffect, strength, 65535, 65535, 65535, 65535, 65535, defaultLocation,
            defaultLocation, defaultLocation, defaultLocation, _imageTintColor->color(), false);
    else if (strength == 0 && index != RBGraphic::NotFound)
        graphic.removeEffectAtIndex(index, false);
    else if (index != RBGraphic::NotFound)
        graphic.setEffectModifier(strength, QStringLiteral("modifier0"), index, false);
}

bool HUDShapeColorPanel::applySoftFillValue(QObject* sender, RBGraphic& graphic)
{
    if (sender == _softFillAngleSlider) {
        double angle = 0;
        _softFillAngleSlider->getAngle(&angle, nullptr);
        graphic.setColorMaskType(-1, -1, -1, -1, -1, qint64(450 - angle));
        nameUndoAction(QStringLiteral("Soft Fill Angle"));
        return true;
    }
    // The positions follow the order of the setter's arguments, which is not the order of the rows
    // on the panel.
    const struct {
        QObject* slider;
        QObject* field;
        QObject* stepper;
        int position; // in size, softness, opacity, offset order
        const char* undoKey;
    } rows[] = {
        { _softFillSizeSlider, _softFillSizeField, _softFillSizeStepper, 0, "Soft Fill Size" },
        { _softFillSoftnessSlider, _softFillSoftnessField, _softFillSoftnessStepper, 1,
            "Soft Fill Softness" },
        { _softFillOpacitySlider, _softFillOpacityField, _softFillOpacityStepper, 2, "Soft Fill Opacity" },
        { _softFillOffsetSlider, _softFillOffsetField, _softFillOffsetStepper, 3, "Soft Fill Offset" },
    };
    for (const auto& row : rows) {
        // Comparing the sender with the row's own controls settles its type, so the static casts
        // below need no check.
        qint64 value = 0;
        if (sender == row.slider)
            value = static_cast<HUDSlider*>(sender)->value();
        else if (sender == row.field)
            value = rbvalues::integerValue(static_cast<HUDTextField*>(sender)->text());
        else if (sender == row.stepper)
            value = qint64(static_cast<HUDStepper*>(sender)->doubleValue());
        else
            continue;
        // Only the row's own place is filled: a softness of 40 gives -1, 40, -1, -1, and type and
        // angle are passed as -1 as well.
        std::array<qint64, 4> values { -1, -1, -1, -1 };
        values[size_t(row.position)] = value;
        graphic.setColorMaskType(-1, values[0], values[1], values[2], values[3], -1);
        nameUndoAction(QString::fromLatin1(row.undoKey));
        return true;
    }
    return false;
}

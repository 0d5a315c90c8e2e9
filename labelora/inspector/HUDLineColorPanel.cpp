/*
 * Builds the line panel and moves values both ways between its controls and the selected graphics.
 * updateLineColorTools() takes the first graphic as the reference, compares the others with it for
 * width, dash style and arrows, and shows a blank or a dash where they differ. In the other
 * direction each control passes itself to lineColorToolsAction(), which picks the property by
 * sender. Colour, width and dash go to each selected graphic, arrow settings only to those that
 * are RBLine. In the pop-ups the position of an item is the style or arrow type, so their item
 * order must not change.
 */
#include "labelora/inspector/HUDLineColorPanel.h"

#include "labelora/inspector/HUDPopUpButton.h"
#include "labelora/inspector/HUDStepper.h"
#include "labelora/inspector/HUDStrokeStyles.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/model/RBLine.h"
#include "labelora/model/RBValueForms.h"

#include "platform/appkit/ColorWell.h"
#include "platform/graphics/ImageResources.h"

#include <QIcon>
#include <QPixmap>

namespace {

// Each arrow menu holds this many pictures after "No Arrow", so its positions run from 0 to 11,
// and images numbered 1 to 11 are loaded for them.
constexpr qint64 arrowShapeCount = 11;

// Arrow head sizes are shown four times as large, as whole numbers.
QString arrowSizeText(double size)
{
    // The cast drops the fraction: 1 shows as 4, 0.25 as 1, and 1.3 gives 5.2 and shows as 5.
    return QString::number(qint64(4 * size));
}

} // namespace

HUDLineColorPanel::HUDLineColorPanel(HUDWindowController& inspector, QWidget* view)
    : HUDPanel(inspector, view)
{
    makeLabel(toolsText("Line:"), QRect(8, 7, 36, 18));
    _lineStrokeColor = new platform::ColorWell(view);
    _lineStrokeColor->setGeometry(46, 5, 36, 22);
    _lineStrokeColor->setAction([this](platform::ColorWell& well) { lineColorToolsAction(&well); });
    _lineStrokeSizeField = makeField(QRect(88, 5, 50, 22));
    _lineStrokeSizeField->setText(QStringLiteral("1 pt"));
    connectField(_lineStrokeSizeField, [this] { lineColorToolsAction(_lineStrokeSizeField); });
    _lineStrokeSizeStepper = makeStepper(QRect(139, 5, 13, 22), 0, 1000, 1);
    _lineStrokeSizeStepper->setDoubleValue(1);
    _lineStrokeSizeStepper->setAction(
        [this](platform::Stepper&) { lineColorToolsAction(_lineStrokeSizeStepper); });
    _lineStrokeStylePopup = new HUDPopUpButton(false, view);
    _lineStrokeStylePopup->setGeometry(158, 5, 66, 22);
    _lineStrokeStylePopup->setIconSize(QSize(40, 8));
    for (qint64 style = 0; style < HUDStrokeStyleCount; ++style)
        _lineStrokeStylePopup->addItemWithTitle(QString());
    setImagesForStrokeStylePopup(*_lineStrokeStylePopup, false);
    _lineStrokeStylePopup->selectItem(_lineStrokeStylePopup->items().first());
    _lineStrokeStylePopup->setAction([this](QAction*) { lineColorToolsAction(_lineStrokeStylePopup); });
    buildEndpointRow(1, 36);
    buildEndpointRow(2, 64);
}

// The callbacks capture the new controls by pointer, so they do not depend on the members, which
// are assigned only in the last lines.
void HUDLineColorPanel::buildEndpointRow(int end, int y)
{
    makeLabel(toolsText(end == 1 ? "Start:" : "End:"), QRect(8, y + 3, 40, 18));
    auto* popup = new HUDPopUpButton(false, view());
    popup->setGeometry(50, y, 80, 22);
    popup->setIconSize(QSize(24, 12));
    popup->addItemWithTitle(toolsText("No Arrow"));
    for (qint64 shape = 1; shape <= arrowShapeCount; ++shape)
        popup->addItemWithTitle(QString());
    popup->selectItem(popup->items().first());
    popup->setAction([this, popup](QAction*) { lineColorToolsAction(popup); });
    HUDTextField* field = makeField(QRect(140, y, 40, 22));
    field->setReadOnly(true);
    HUDStepper* stepper = makeStepper(QRect(181, y, 13, 22), 0.25, 25, 0.25);
    stepper->setDoubleValue(1);
    stepper->setAction([this, stepper](platform::Stepper&) { lineColorToolsAction(stepper); });
    (end == 1 ? _endpoint1Popup : _endpoint2Popup) = popup;
    (end == 1 ? _endpoint1SizeField : _endpoint2SizeField) = field;
    (end == 1 ? _endpoint1Stepper : _endpoint2Stepper) = stepper;
}

// The loop starts at 1 because item 0 is the titled "No Arrow". Both menus must already hold their
// 12 items, or the indexing runs past the end.
void HUDLineColorPanel::loadEndpointImages()
{
    const QList<QAction*> starts = _endpoint1Popup->items();
    const QList<QAction*> ends = _endpoint2Popup->items();
    for (qint64 i = 1; i <= arrowShapeCount; ++i) {
        starts[i]->setIcon(
            QIcon(QPixmap::fromImage(platform::imageNamed(QStringLiteral("ArrowLeft%1").arg(i)))));
        ends[i]->setIcon(
            QIcon(QPixmap::fromImage(platform::imageNamed(QStringLiteral("ArrowRight%1").arg(i)))));
    }
    _endpointImagesLoaded = true;
}

void HUDLineColorPanel::updateLineColorTools()
{
    // Without a shown panel or a selection only the width text is cleared; the other controls keep
    // their last values.
    if (!isShownWithSelection(HUDWindowController::LineColorToolTag)) {
        _lineStrokeSizeField->setText(QString());
        return;
    }
    // 1.
    if (!_endpointImagesLoaded)
        loadEndpointImages();
    // 2.
    const QList<RBGraphicRef> graphics = selection();
    // The reference for the comparisons below. If it is not an RBLine its sizes count as 0, so a
    // later line with size 1 makes the sizes differ.
    const RBGraphic& G = *graphics.first();
    const auto* line = dynamic_cast<const RBLine*>(&G);
    const double size1 = line ? line->arrow1Size() : 0;
    const double size2 = line ? line->arrow2Size() : 0;
    const qint64 style = strokeStyleForPattern(G.getLineDashPattern(), G.lineDashCount());
    // 3.
    bool styleDiffers = false, type1Differs = false, type2Differs = false, size1Differs = false,
         size2Differs = false;
    for (qsizetype i = 1; i < graphics.size(); ++i) {
        const RBGraphic& g = *graphics[i];
        styleDiffers
            = styleDiffers || strokeStyleForPattern(g.getLineDashPattern(), g.lineDashCount()) != style;
        type1Differs = type1Differs || g.arrow1Type() != G.arrow1Type();
        type2Differs = type2Differs || g.arrow2Type() != G.arrow2Type();
        // Graphics that are not lines have no arrow size and leave the size flags alone, while
        // their arrow types are still compared above.
        if (const auto* other = dynamic_cast<const RBLine*>(&g)) {
            size1Differs = size1Differs || other->arrow1Size() != size1;
            size2Differs = size2Differs || other->arrow2Size() != size2;
        }
    }
    const auto* L = dynamic_cast<const RBLine*>(graphics.last().get());
    // 4.
    _lineStrokeColor->setColor(G.strokeColor());
    updateWidthRow();
    // 5-6.
    _lineStrokeStylePopup->selectItem(styleDiffers ? nullptr : _lineStrokeStylePopup->items().value(style));
    // QList::value() gives null for a type outside the menu, so such a type reaches selectItem()
    // as null, just as differing types do.
    _endpoint1Popup->selectItem(type1Differs ? nullptr : _endpoint1Popup->items().value(G.arrow1Type()));
    _endpoint2Popup->selectItem(type2Differs ? nullptr : _endpoint2Popup->items().value(G.arrow2Type()));
    // 7.
    _endpoint1Stepper->setDoubleValue(size1);
    _endpoint2Stepper->setDoubleValue(size2);
    // 8. The sizes shown are the last line's.
    _endpoint1SizeField->setText(size1Differs ? QStringLiteral("-") : arrowSizeText(L ? L->arrow1Size() : 0));
    _endpoint2SizeField->setText(size2Differs ? QStringLiteral("-") : arrowSizeText(L ? L->arrow2Size() : 0));
}

// Starts from the first graphic's width: 2 and 2 show "2 pt", 2 and 3 an empty field, while the
// stepper takes the 2 in both cases.
void HUDLineColorPanel::updateWidthRow()
{
    const QList<RBGraphicRef> graphics = selection();
    if (graphics.isEmpty())
        return;
    const double width = graphics.first()->strokeLineWidth();
    bool widthDiffers = false;
    for (const RBGraphicRef& g : graphics)
        widthDiffers = widthDiffers || g->strokeLineWidth() != width;
    _lineStrokeSizeField->setText(widthDiffers ? QString() : numberText(width) + QStringLiteral(" pt"));
    _lineStrokeSizeStepper->setDoubleValue(width);
}

void HUDLineColorPanel::showArrowSizes(const RBLine& line)
{
    _endpoint1SizeField->setText(arrowSizeText(line.arrow1Size()));
    _endpoint2SizeField->setText(arrowSizeText(line.arrow2Size()));
}

void HUDLineColorPanel::lineColorToolsAction(QObject* sender)
{
    const QList<RBGraphicRef> graphics = selection();
    const bool widthSender = sender == _lineStrokeSizeField || sender == _lineStrokeSizeStepper;
    // Undo names are set inside the loop, so an empty selection or a refused width names nothing.
    for (const RBGraphicRef& graphic : graphics) {
        auto* line = dynamic_cast<RBLine*>(graphic.get());
        if (sender == _lineStrokeColor) {
            graphic->setStrokeColor(_lineStrokeColor->color());
            nameUndoAction(QStringLiteral("Set Stroke Color"));
        } else if (sender == _lineStrokeSizeField || sender == _lineStrokeSizeStepper) {
            // A typed width is the same for the whole selection; the stepper's result is worked
            // out per graphic, from its current width and the stepper's value.
            const double width = sender == _lineStrokeSizeField
                ? rbvalues::realValue(_lineStrokeSizeField->text())
                : steppedStrokeWidth(graphic->strokeLineWidth(), _lineStrokeSizeStepper->doubleValue());
            if (isAcceptedStrokeWidth(width)) {
                graphic->setStrokeLineWidth(width);
                nameUndoAction(QStringLiteral("Set Stroke Width"));
            }
        } else if (sender == _lineStrokeStylePopup) {
            std::array<double, 4> pattern {};
            qint64 count = 0;
            valuesForStrokeStyle(
                _lineStrokeStylePopup->items().indexOf(_lineStrokeStylePopup->selectedItem()), &pattern,
                &count);
            graphic->setLineDash(pattern, count);
            nameUndoAction(QStringLiteral("Line Style"));
        } else if (line && (sender == _endpoint1Popup || sender == _endpoint2Popup)) {
            auto* popup = static_cast<HUDPopUpButton*>(sender);
            const qint64 type = popup->items().indexOf(popup->selectedItem());
            if (sender == _endpoint1Popup)
                line->setArrow1Type(type);
            else
                line->setArrow2Type(type);
            nameUndoAction(QStringLiteral("Set Arrow Type"));
        } else if (line && (sender == _endpoint1Stepper || sender == _endpoint2Stepper)) {
            // Unlike the width stepper, the value goes to each line as it stands, so lines of
            // unequal size end up equal.
            if (sender == _endpoint1Stepper)
                line->setArrow1Size(_endpoint1Stepper->doubleValue());
            else
                line->setArrow2Size(_endpoint2Stepper->doubleValue());
            // Runs per line, so after the loop the fields show the last line that was changed.
            showArrowSizes(*line);
            nameUndoAction(QStringLiteral("Set Arrow Size"));
        }
    }
    // Only the width row refreshes.
    if (widthSender && !invokedByTimer())
        updateWidthRow();
}

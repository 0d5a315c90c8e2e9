/*
 * Shows the position, size, proportion lock and perspective tools for the selected graphics and
 * carries the user's edits back to them. updateSizeTools() fills the controls from the selection;
 * sizeToolsAction() receives the user's changes to them, applies them and then calls
 * updateSizeTools() again. Lengths are kept in points, relative to the corner of the visible page
 * for positions. Only the text fields use the user's unit, so text is converted on the way in and
 * out while the steppers work in points directly.
 */
#include "labelora/inspector/HUDSizePanel.h"

#include "labelora/inspector/HUDCheckbox.h"
#include "labelora/inspector/HUDPopUpButton.h"
#include "labelora/inspector/HUDStepper.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/HUDWindow.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBValueForms.h"

#include "platform/foundation/UserDefaults.h"

#include <cmath>

// The stored integer is 0 for inches and 1 for centimetres; any other value means points.
const QString RBUnitsTypeKey = QStringLiteral("Units Type");

namespace {

constexpr qint64 inchesUnits = 0;
constexpr qint64 centimetresUnits = 1;
constexpr double pointsPerInch = 72;
// 72 points per inch divided by 2.54 centimetres per inch.
constexpr double pointsPerCentimetre = 28.3464567;
constexpr double imageWindowHeight = 180;
constexpr double otherWindowHeight = 136;
// Lies between the two heights above, so a window at 180 or 136 counts clearly as tall or short.
constexpr double windowHeightThreshold = 160;

const QString perspectiveOnImages = QStringLiteral(
    "HUDSmCapLeft1|HUDSmMiddle1|HUDSmDividerRight1|HUDSmCapLeftH|HUDSmMiddleH|HUDSmDividerRightH");

// Read afresh on each call, so a changed unit takes effect at the next refresh or edit.
qint64 unitsType()
{
    return platform::UserDefaults::standardUserDefaults().integerForKey(RBUnitsTypeKey);
}

bool isImage(const RBGraphic& graphic)
{
    return dynamic_cast<const RBImage*>(&graphic) != nullptr;
}

// Proportions are kept for a rotated group whatever the flag says.
bool constrainsProportions(const RBGraphic& graphic)
{
    return graphic.constrainProportions() || (graphic.isGrouped() && graphic.groupRotation() != 0);
}

} // namespace

// Never returns zero, since an unknown unit counts as points with a factor of 1; lengthText()
// relies on that when it divides.
double RBPointsPerUnit(qint64 unitsType)
{
    return unitsType == inchesUnits ? pointsPerInch : unitsType == centimetresUnits ? pointsPerCentimetre : 1;
}

HUDSizePanel::HUDSizePanel(HUDWindowController& inspector, QWidget* view)
    : HUDPanel(inspector, view)
{
    buildRow(toolsText("X:"), 0, 6, &_xLocField, &_xLocStepper);
    buildRow(toolsText("Y:"), 115, 6, &_yLocField, &_yLocStepper);
    buildRow(toolsText("W:"), 0, 36, &_widthField, &_widthStepper);
    buildRow(toolsText("H:"), 115, 36, &_heightField, &_heightStepper);
    // buildRow() gives every stepper a range that starts at -100000, which suits positions only.
    // Sizes start at 1.
    for (HUDStepper* stepper : { _widthStepper, _heightStepper })
        stepper->setMinValue(1);
    _constrainProportionsCheckbox = new HUDCheckbox(toolsText("Constrain Proportions"), view);
    _constrainProportionsCheckbox->setGeometry(20, 68, 190, 20);
    // clicked is emitted for user clicks but not for setCheckState(), so updateSizeTools() can set
    // the box without triggering an edit.
    connect(_constrainProportionsCheckbox, &QCheckBox::clicked, this,
        [this] { sizeToolsAction(_constrainProportionsCheckbox); });
    _adjustPerspectiveButton = makeButton(toolsText("Adjust Perspective"), QRect(12, 126, 130, 22));
    _resetPerspectiveButton = makeButton(toolsText("Reset"), QRect(148, 126, 70, 22));
    // The buttons reach down to y 148, which a window of 136 points cannot show. They stay hidden
    // until updateSizeTools() finds images and has the window made taller.
    for (RBCompImageButton* button : { _adjustPerspectiveButton, _resetPerspectiveButton }) {
        button->hide();
        connect(button, &QAbstractButton::clicked, this, [this, button] { sizeToolsAction(button); });
    }
}

void HUDSizePanel::buildRow(const QString& title, int x, int y, HUDTextField** field, HUDStepper** stepper)
{
    // x is the left edge of the column, 0 or 115. The handlers pass on the control itself, because
    // sizeToolsAction() finds out what to change by comparing pointers.
    makeLabel(title, QRect(x + 8, y + 3, 18, 18));
    HUDTextField* f = *field = makeField(QRect(x + 26, y, 70, 22));
    HUDStepper* s = *stepper = makeStepper(QRect(x + 97, y, 13, 22), -100000, 100000, 1);
    connectField(f, [this, f] { sizeToolsAction(f); });
    s->setAction([this, s](platform::Stepper&) { sizeToolsAction(s); });
}

double HUDSizePanel::convertValueToPixels(double value)
{
    return value * RBPointsPerUnit(unitsType());
}

// 100 points give "1.39 in", "3.53 cm" or "100 pt", depending on the unit.
QString HUDSizePanel::lengthText(double points)
{
    const qint64 units = unitsType();
    const QString unit = units == inchesUnits ? QStringLiteral("in")
        : units == centimetresUnits           ? QStringLiteral("cm")
                                              : QStringLiteral("pt");
    // Points show whole, inches and centimetres to two places.
    const double value = points * (1 / RBPointsPerUnit(units));
    const QString number = units == inchesUnits || units == centimetresUnits
        ? HUDWindowController::stripTrailingZerosFromString(QString::number(value, 'f', 2))
        : QString::number(std::llround(value));
    // A tiny negative length, such as -0.2 points in inches, rounds to a zero with a minus sign,
    // which is dropped here.
    return QStringLiteral("%1 %2").arg(number == QStringLiteral("-0") ? QStringLiteral("0") : number, unit);
}

void HUDSizePanel::updateSizeTools()
{
    // 1.
    if (invokedByTimer())
        return;
    // 2.
    if (!isShownWithSelection(HUDWindowController::DimensionsToolTag)) {
        for (HUDTextField* field : { _xLocField, _yLocField, _widthField, _heightField })
            field->setText(QString());
        return;
    }
    // 3.
    const QList<RBGraphicRef> graphics = selection();
    // first() needs a non-empty list, so this must stay behind the check in step 2.
    const RBGraphic& first = *graphics.first();
    QRectF rotated = first.rotatedBounds();
    QRectF bounds = first.bounds();
    bool constrain = constrainsProportions(first);
    bool images = isImage(first);
    bool rotatedGroup = false;
    bool compareOthers = true;
    if (first.groupedChildrenCount() > 0) {
        rotatedGroup = first.groupRotation() != 0;
        // The selection holds one graphic more than the group has children, so it is taken as
        // exactly this group: 4 children and 5 selected graphics, for example. The fields then
        // show the group as a whole, and step 4 is skipped because differences between members
        // would blank them.
        if (first.groupedChildrenCount() == graphics.size() - 1) {
            rotated = first.groupRotatedDrawingBounds();
            bounds = first.groupBounds();
            compareOthers = false;
        }
    }
    // 4.
    bool xMixed = false, yMixed = false, widthMixed = false, heightMixed = false, constrainMixed = false;
    // Each graphic is compared with the first one. Position uses the rotated bounds and size the
    // unrotated ones, matching the values shown. Two graphics at the same x with widths 50 and 60
    // keep X filled and leave W empty.
    for (qsizetype i = 1; compareOthers && i < graphics.size(); ++i) {
        const RBGraphic& g = *graphics[i];
        const QRectF r = g.rotatedBounds();
        xMixed = xMixed || r.x() != rotated.x();
        yMixed = yMixed || r.y() != rotated.y();
        widthMixed = widthMixed || g.bounds().width() != bounds.width();
        heightMixed = heightMixed || g.bounds().height() != bounds.height();
        constrainMixed = constrainMixed || constrainsProportions(g) != constrain;
        images = images && isImage(g);
    }
    // 5.
    const QPointF origin = canvas()->visiblePageRect().topLeft();
    // Positions are shown from the corner of the visible page: x 120 with the page at 20 shows as
    // 100. applyValue() adds the corner back.
    const double values[]
        = { rotated.x() - origin.x(), rotated.y() - origin.y(), bounds.width(), bounds.height() };
    const bool mixed[] = { xMixed, yMixed, widthMixed, heightMixed };
    HUDTextField* fields[] = { _xLocField, _yLocField, _widthField, _heightField };
    HUDStepper* steppers[] = { _xLocStepper, _yLocStepper, _widthStepper, _heightStepper };
    QString* kept[] = { &_origField1Str, &_origField2Str, &_origField3Str, &_origField4Str };
    // 6.
    for (int i = 0; i < 4; ++i) {
        fields[i]->setText(mixed[i] ? QString() : lengthText(values[i]));
        // Steppers get the unrounded points even when the field is blank, so stepping a mixed
        // selection starts from the first graphic's value.
        steppers[i]->setDoubleValue(values[i]);
        *kept[i] = fields[i]->text();
    }
    // 7.
    _constrainProportionsCheckbox->setTristate(constrainMixed);
    _constrainProportionsCheckbox->setCheckState(constrainMixed ? Qt::PartiallyChecked
            : constrain                                         ? Qt::Checked
                                                                : Qt::Unchecked);
    // A rotated group is constrained whatever its flag says, so the box is locked while it shows
    // that.
    _constrainProportionsCheckbox->setEnabled(!(rotatedGroup && constrain));
    // 8-9.
    fitWindowHeight(images);
    _adjustPerspectiveButton->setVisible(images);
    _resetPerspectiveButton->setVisible(images);
}

void HUDSizePanel::fitWindowHeight(bool imagesOnly)
{
    HUDWindow* window = inspector().hudWindow();
    const QRectF old = window->frame();
    double height = old.height();
    if (imagesOnly && height < windowHeightThreshold)
        height = imageWindowHeight;
    else if (!imagesOnly && height > windowHeightThreshold)
        height = otherWindowHeight;
    // Leaves the window where it is when the height already suits the selection. Otherwise, going
    // from 136 to 180 at y 300 gives y 256, and the top edge stays at 436.
    if (height == old.height())
        return;
    // Frames grow upwards: the top edge is y + height.
    QRectF frame(old.x(), old.y() + old.height() - height, view()->width(), height);
    if (inspector().inspectorMode() != HUDWindowController::StandaloneMode)
        frame = inspector().constrainedWindowRect(frame);
    window->setFrame(frame, true);
    view()->resize(view()->width(), int(height - HUDWindowController::titleBarHeight));
    HUDPopUpButton* popup = inspector().toolsPopup();
    popup->move(int((frame.width() - popup->width()) / 2), popup->y());
    if (height > old.height())
        inspector().centerWindowUnderSelectedGraphics();
}

void HUDSizePanel::sizeToolsAction(QObject* sender)
{
    HUDTextField* fields[] = { _xLocField, _yLocField, _widthField, _heightField };
    HUDStepper* steppers[] = { _xLocStepper, _yLocStepper, _widthStepper, _heightStepper };
    // The texts last shown guard against rounding: 100 points show as "1.39 in", which reads back
    // as 100.08, so applying an untouched field would shift the graphic.
    const QString* kept[] = { &_origField1Str, &_origField2Str, &_origField3Str, &_origField4Str };
    for (int i = 0; i < 4; ++i) {
        const Value which = Value(i);
        if (sender == fields[i]) {
            // 1. A typed value, in the user's unit, applies only when the text changed.
            if (fields[i]->text() == *kept[i])
                return;
            const double value = typedNumber(fields[i]->text());
            const bool position = which == Value::X || which == Value::Y;
            // Positions may be zero or negative, sizes must be above zero. The test is written as
            // !(value > 0) so that NaN is refused too.
            if (position ? !std::isfinite(value) : !(value > 0))
                return;
            applyValue(which, convertValueToPixels(value));
        } else if (sender == steppers[i]) {
            // 2.
            applyValue(which, steppers[i]->doubleValue());
        }
    }
    // 4.
    if (sender == _constrainProportionsCheckbox) {
        // A click has to end in on or off, so a partial state counts as on. Dropping the third
        // state makes later clicks switch between the two.
        if (_constrainProportionsCheckbox->checkState() == Qt::PartiallyChecked)
            _constrainProportionsCheckbox->setCheckState(Qt::Checked);
        _constrainProportionsCheckbox->setTristate(false);
        const bool on = _constrainProportionsCheckbox->checkState() == Qt::Checked;
        for (const RBGraphicRef& graphic : selection())
            graphic->setConstrainProportions(on);
        nameUndoAction(QStringLiteral("Constrain Proportions"));
    }
    // 5-6.
    if (sender == _adjustPerspectiveButton)
        adjustPerspective();
    else if (sender == _resetPerspectiveButton)
        resetPerspective();
    // 7.
    updateSizeTools();
}

// Takes points and gives every selected graphic the same value. The new rectangle is worked out
// for the graphic, or for its whole group if it is a member, and then carried over to the member's
// own bounds.
void HUDSizePanel::applyValue(Value which, double value)
{
    // 3. Graphics change through their setters, which register the inverses; no undo name.
    const QPointF origin = canvas() ? canvas()->visiblePageRect().topLeft() : QPointF();
    const bool checkboxOn = _constrainProportionsCheckbox->checkState() != Qt::Unchecked;
    for (const RBGraphicRef& graphic : selection()) {
        const bool member = graphic->isGrouped();
        const QRectF old = member ? graphic->groupBounds() : graphic->bounds();
        // Members follow the checkbox rather than their own flag, because updateSizeTools() also
        // checks it for a rotated group whose flag is off.
        const bool constrain = member ? checkboxOn : graphic->constrainProportions();
        QRectF rect = old;
        switch (which) {
        case Value::X:
            rect.moveLeft(value + origin.x());
            break;
        case Value::Y:
            rect.moveTop(value + origin.y());
            break;
        // With proportions kept, 200 by 100 set to width 300 becomes 300 by 150. An old width of
        // zero has no ratio, so only the width changes then.
        case Value::Width:
            if (constrain && old.width() != 0)
                rect.setHeight(old.height() * value / old.width());
            rect.setWidth(value);
            break;
        case Value::Height:
            if (constrain && old.height() != 0)
                rect.setWidth(old.width() * value / old.height());
            rect.setHeight(value);
            break;
        }
        if (!member) {
            graphic->setBounds(rect);
            continue;
        }
        // A member moves with its group, or scales from the group's origin.
        QRectF own = graphic->bounds();
        // One call changes either the corner or the size, never both, so moving and scaling can be
        // separate branches. A group with a zero side is not scaled, which avoids dividing by
        // zero.
        if (rect.topLeft() != old.topLeft()) {
            own.translate(rect.topLeft() - old.topLeft());
        } else if (old.width() != 0 && old.height() != 0) {
            // A group at (100, 100) of 200 by 100, widened to 300 without constraint, gives sx 1.5
            // and sy 1. A member at (150, 120) of 40 by 20 moves to (175, 120) and becomes 60 by
            // 20.
            const double sx = rect.width() / old.width();
            const double sy = rect.height() / old.height();
            own = QRectF(old.x() + (own.x() - old.x()) * sx, old.y() + (own.y() - old.y()) * sy,
                own.width() * sx, own.height() * sy);
        }
        graphic->setBounds(own);
        // The next edit starts from groupBounds(), so the new rectangle has to be stored along
        // with the member's bounds.
        graphic->setGroupBounds(rect);
    }
}

// Works as a toggle: the flag flips first, then the button images and the graphics follow its new
// value.
void HUDSizePanel::adjustPerspective()
{
    _adjustingPerspective = !_adjustingPerspective;
    _adjustPerspectiveButton->setComponentImageString(
        _adjustingPerspective ? perspectiveOnImages : smallButtonImages);
    const QPointF defaultLocation(4294967295.0, 0);
    for (const RBGraphicRef& graphic : selection()) {
        if (_adjustingPerspective) {
            // An effect that is already there is kept, so entering the mode again does not discard
            // an earlier perspective.
            if (graphic->indexOfEffect(PerspectiveEffect) == RBGraphic::NotFound)
                graphic->addEffect(PerspectiveEffect, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff,
                    defaultLocation, defaultLocation, defaultLocation, defaultLocation, nullptr, false);
            // The index is looked up again because the effect may only just have been added.
            graphic->setEffectLocationKnobType(2, graphic->indexOfEffect(PerspectiveEffect));
        } else {
            graphic->setEffectLocationKnobType(0, 0);
        }
        graphic->refreshGraphic(false);
        graphic->didChange();
    }
}

void HUDSizePanel::resetPerspective()
{
    _adjustingPerspective = false;
    for (const RBGraphicRef& graphic : selection()) {
        // The knobs are cleared before the effect goes, so they do not refer to an index that no
        // longer exists.
        graphic->setEffectLocationKnobType(0, 0);
        const qint64 index = graphic->indexOfEffect(PerspectiveEffect);
        if (index != RBGraphic::NotFound)
            graphic->removeEffectAtIndex(index, false);
    }
    _adjustPerspectiveButton->setComponentImageString(smallButtonImages);
}

// Leaves the mode but keeps the perspective effect, unlike resetPerspective(). It clears the knobs
// on the current selection only, so it has to run while the adjusted graphics are still selected.
// Calling it outside the mode does nothing.
void HUDSizePanel::stopAdjustingPerspective()
{
    if (!_adjustingPerspective)
        return;
    _adjustingPerspective = false;
    _adjustPerspectiveButton->setComponentImageString(smallButtonImages);
    for (const RBGraphicRef& graphic : selection()) {
        graphic->setEffectLocationKnobType(0, 0);
        graphic->refreshGraphic(false);
        graphic->didChange();
    }
}

/*
 * Shows and edits the drop shadow of the selected graphics. A changed control reports to
 * shadowToolsAction, which has applyToGraphic change the graphics one by one, names the undo
 * action and calls updateShadowTools to load the controls again from the graphics. A setter call
 * carries just the value its sender stands for, with -1 or a null colour in the other places. The
 * refresh must not set off the actions in turn, so it blocks the sliders' signals.
 */
#include "labelora/inspector/HUDShadowPanel.h"

#include "labelora/inspector/HUDCheckbox.h"
#include "labelora/inspector/HUDLabel.h"
#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/HUDStepper.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/JQCircularSlider.h"
#include "labelora/model/RBValueForms.h"

#include "platform/appkit/ColorWell.h"

#include <QSignalBlocker>

#include <algorithm>

namespace {

QString pointsText(qint64 value)
{
    return QString::asprintf("%lld pt", static_cast<long long>(value));
}

} // namespace

HUDShadowPanel::HUDShadowPanel(HUDWindowController& inspector, QWidget* view)
    : HUDPanel(inspector, view)
{
    _shadowCheckbox = new HUDCheckbox(toolsText("Shadow"), view);
    _shadowCheckbox->setGeometry(8, 4, 100, 20);
    // clicked comes from the user only, so the setCheckState and setTristate calls of the refresh
    // do not lead back into the action.
    connect(_shadowCheckbox, &QCheckBox::clicked, this, [this] { shadowToolsAction(_shadowCheckbox); });
    // Lies in the same place as the checkbox, so only one of the two may show at a time.
    _shadowColorText = makeLabel(toolsText("Shadow Color"), QRect(8, 4, 100, 18));
    _shadowColorText->hide();
    _shadowColor = new platform::ColorWell(view);
    _shadowColor->setGeometry(180, 3, 40, 22);
    _shadowColor->setAction([this](platform::ColorWell& well) { shadowToolsAction(&well); });
    buildRow(toolsText("Offset:"), 28, offsetSliderCap, &_shadowOffsetSlider, &_shadowOffsetField,
        &_shadowOffsetStepper);
    buildRow(
        toolsText("Blur:"), 52, blurSliderCap, &_shadowBlurSlider, &_shadowBlurField, &_shadowBlurStepper);
    buildRow(toolsText("Transparency:"), 76, 100, &_shadowTransparencySlider, &_shadowTransparencyField,
        &_shadowTransparencyStepper);
    makeLabel(toolsText("Angle:"), QRect(8, 121, 72, 18));
    _shadowAngleSlider = makeDial(QRect(88, 98, 64, 64));
    _shadowAngleSlider->setAction([this](JQCircularSlider* dial) { shadowToolsAction(dial); });
    _shadowAngleField = makeField(QRect(154, 119, 46, 22));
    _shadowAngleField->setReadOnly(true);
}

void HUDShadowPanel::buildRow(
    const QString& title, int y, int maximum, HUDSlider** slider, HUDTextField** field, HUDStepper** stepper)
{
    const HUDLabel* label = makeLabel(title, QRect(8, y + 3, 82, 18));
    // The slider starts after the label and ends before the field.
    const int sliderX = std::max(90, label->geometry().right() + 1);
    // The right end stays at 150: a slider from 90 is 60 wide, and a label that reaches to 99
    // leaves it 50 from 100 on.
    HUDSlider* s = *slider = makeSlider(QRect(sliderX, y, 150 - sliderX, 22), 0, maximum);
    HUDTextField* f = *field = makeField(QRect(154, y, 46, 22));
    // For blur and transparency the stepper ends at 100 like the slider; for the offset it goes on
    // to 1000, far past the slider's 30.
    HUDStepper* t = *stepper = makeStepper(QRect(202, y, 13, 22), 0, maximum == 100 ? 100 : 1000, 1);
    connect(s, &QSlider::valueChanged, this, [this, s] { shadowToolsAction(s); });
    connectField(f, [this, f] { shadowToolsAction(f); });
    t->setAction([this, t](platform::Stepper&) { shadowToolsAction(t); });
}

double HUDShadowPanel::alphaForTransparency(qint64 percent)
{
    // The nudge is tested by the very formula the refresh shows, so p comes back as p.
    double alpha = double(100 - percent) / 100;
    // For 45 the alpha is 0.55, but 100 x 0.55 comes out a hair above 55 in binary, so 44 would be
    // shown. Taking off 0.005 gives 0.545, which shows as 45.
    const qint64 shown = transparencyForAlpha(alpha);
    if (shown > percent)
        alpha += 0.005;
    else if (shown < percent)
        alpha -= 0.005;
    return alpha;
}

qint64 HUDShadowPanel::transparencyForAlpha(double alpha)
{
    // The cast cuts the fraction, so 45.5 gives 45.
    return qint64(100 - 100 * alpha);
}

void HUDShadowPanel::updateShadowAngleText(double degrees)
{
    _shadowAngleField->setText(angleText(degrees));
}

void HUDShadowPanel::updateShadowTools()
{
    if (!isShownWithSelection(HUDWindowController::ShadowToolTag))
        return;
    // 1.
    const QList<RBGraphicRef> graphics = selection();
    qint64 height = 0, radius = 0, azimuth = 0;
    double alpha = 0;
    platform::ColorRef color;
    // The first graphic supplies the values shown; the others only tell whether they agree with
    // it.
    const qint64 type = graphics.first()->shadowInfo(&height, &radius, &azimuth, &alpha, &color);
    bool typesDiffer = false, heightsDiffer = false, radiiDiffer = false, alphasDiffer = false;
    for (qsizetype i = 1; i < graphics.size(); ++i) {
        qint64 h = 0, r = 0;
        double a = 0;
        // Azimuth and colour are not compared, so in a mixed selection the dial and the colour
        // well show those of the first graphic.
        const qint64 t = graphics[i]->shadowInfo(&h, &r, nullptr, &a);
        typesDiffer = typesDiffer || t != type;
        heightsDiffer = heightsDiffer || h != height;
        radiiDiffer = radiiDiffer || r != radius;
        alphasDiffer = alphasDiffer || a != alpha;
    }
    // 2.
    _shadowCheckbox->show();
    _shadowColorText->hide();
    // A tristate box would step through the mixed state on clicks, so it is one only while the
    // types differ.
    _shadowCheckbox->setTristate(typesDiffer);
    _shadowCheckbox->setCheckState(typesDiffer ? Qt::PartiallyChecked
            : type != 0                        ? Qt::Checked
                                               : Qt::Unchecked);
    // 3-5.
    const qint64 percent = transparencyForAlpha(alpha);
    const struct {
        HUDSlider* slider;
        HUDTextField* field;
        HUDStepper* stepper;
        qint64 value;
        bool differs;
        int cap;
        QString text;
    } rows[] = {
        { _shadowOffsetSlider, _shadowOffsetField, _shadowOffsetStepper, height, heightsDiffer,
            offsetSliderCap, pointsText(height) },
        { _shadowBlurSlider, _shadowBlurField, _shadowBlurStepper, radius, radiiDiffer, blurSliderCap,
            pointsText(radius) },
        { _shadowTransparencySlider, _shadowTransparencyField, _shadowTransparencyStepper, percent,
            alphasDiffer, 100, percentText(percent) },
    };
    for (const auto& row : rows) {
        // A differing value empties the field, while the slider and the stepper still take the
        // first graphic's.
        row.field->setText(row.differs ? QString() : row.text);
        row.stepper->setDoubleValue(double(row.value));
        // Without the blocker valueChanged would run the action and write the capped value back:
        // an offset of 50 would turn into 30 in the graphics.
        const QSignalBlocker blocker(row.slider);
        row.slider->setValue(int(std::min<qint64>(row.value, row.cap)));
    }
    // 6.
    const double angle = 450 - double(azimuth);
    // The dial angle is 450 less the stored azimuth, and applyToGraphic turns it back in the same
    // way: 135 is shown at 315, and 315 is stored as 135.
    _shadowAngleSlider->setAngle(angle, 1);
    updateShadowAngleText(angle);
    // 7.
    _shadowColor->setColor(color ? color : platform::Color::blackColor());
}

qint64 HUDShadowPanel::wholeValue(QObject* sender)
{
    // The type of the sender decides how it is read; one that is none of the three gives 0.
    if (auto* slider = dynamic_cast<HUDSlider*>(sender))
        return slider->value();
    if (auto* field = dynamic_cast<HUDTextField*>(sender))
        return rbvalues::integerValue(field->text());
    if (auto* stepper = dynamic_cast<HUDStepper*>(sender))
        return qint64(stepper->doubleValue());
    return 0;
}

const char* HUDShadowPanel::applyToGraphic(QObject* sender, RBGraphic& graphic)
{
    const auto isRow
        = [sender](QObject* a, QObject* b, QObject* c) { return sender == a || sender == b || sender == c; };
    if (sender == _shadowCheckbox) {
        // The places are type, offset, blur, azimuth, alpha and colour.
        graphic.setShadowInfo(
            _shadowCheckbox->checkState() == Qt::Checked ? 1 : 0, -1, -1, -1, -1.0, nullptr);
        return "Shadow On";
    }
    if (sender == _shadowAngleSlider) {
        double angle = 0;
        _shadowAngleSlider->getAngle(&angle, nullptr);
        graphic.setShadowInfo(-1, -1, -1, qint64(450 - angle), -1.0, nullptr);
        return "Shadow Angle";
    }
    if (sender == _shadowColor) {
        graphic.setShadowInfo(-1, -1, -1, -1, -1.0, _shadowColor->color());
        return "Shadow Color";
    }
    const qint64 value = wholeValue(sender);
    if (isRow(_shadowOffsetField, _shadowOffsetStepper, _shadowOffsetSlider)) {
        // Refused before the call, as a typed -1 would look the same as the -1 in the places that
        // carry no value.
        if (value < 0)
            return nullptr;
        graphic.setShadowInfo(-1, value, -1, -1, -1.0, nullptr);
        return "Shadow Offset";
    }
    if (isRow(_shadowBlurField, _shadowBlurStepper, _shadowBlurSlider)) {
        if (value < 0)
            return nullptr;
        graphic.setShadowInfo(-1, -1, value, -1, -1.0, nullptr);
        return "Shadow Blur";
    }
    if (isRow(_shadowTransparencyField, _shadowTransparencyStepper, _shadowTransparencySlider)) {
        if (value < 0 || value > 100)
            return nullptr;
        graphic.setShadowInfo(-1, -1, -1, -1, alphaForTransparency(value), nullptr);
        return "Shadow Transparency";
    }
    return nullptr;
}

void HUDShadowPanel::shadowToolsAction(QObject* sender)
{
    // A mixed box is switched on first.
    if (sender == _shadowCheckbox) {
        if (_shadowCheckbox->checkState() == Qt::PartiallyChecked)
            _shadowCheckbox->setCheckState(Qt::Checked);
        _shadowCheckbox->setTristate(false);
    }
    const char* undoKey = nullptr;
    // The last answer stands for the whole selection: a refusal depends on the sender's value
    // alone, never on the graphic. An empty selection leaves the key null, and no undo action is
    // named.
    for (const RBGraphicRef& graphic : selection())
        undoKey = applyToGraphic(sender, *graphic);
    if (undoKey)
        nameUndoAction(QString::fromLatin1(undoKey));
    // Keeps the angle text in step with the dial even when a call by the timer skips the refresh.
    if (sender == _shadowAngleSlider) {
        double angle = 0;
        _shadowAngleSlider->getAngle(&angle, nullptr);
        updateShadowAngleText(angle);
    }
    // The refresh also replaces a refused entry with the value the graphics hold.
    if (!invokedByTimer())
        updateShadowTools();
}

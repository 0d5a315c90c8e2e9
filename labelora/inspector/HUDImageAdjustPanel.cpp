/*
 * Drives six picture adjustments from one table, whose rows name the getter, the setter, the step
 * button tags and the undo name. The constructor builds a line of controls per row, update shows
 * the first selected graphic's values, and action finds the row that belongs to the sender and
 * writes to every selected graphic. Values are shown through showValue, which blocks the slider's
 * signal so that showing a value doesn't set it again.
 */
#include "labelora/inspector/HUDImageAdjustPanel.h"

#include "labelora/inspector/HUDCheckbox.h"
#include "labelora/inspector/HUDLabel.h"
#include "labelora/inspector/HUDPlaceholderPanel.h"
#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/HUDSmallButton.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/model/RBGraphic.h"

#include <QSignalBlocker>
#include <QWidget>

#include <cmath>

namespace {

// Pointers to member functions let one loop read and write any adjustment on any graphic.
struct AdjustmentRow {
    const char* label;
    double (RBGraphic::*value)() const;
    void (RBGraphic::*setValue)(double);
    int minusTag;
    int plusTag;
    const char* undoName;
    int minimum;
};

// The rows must stand in the order of the Adjustment enum, because the same index picks the row,
// the slider and the field. Sharpness alone starts at 0; the others run from -100.
constexpr std::array<AdjustmentRow, HUDImageAdjustPanel::AdjustmentCount> rows { {
    { "Brightness", &RBGraphic::brightness, &RBGraphic::setBrightness, 1000, 2000, "Brightness", -100 },
    { "Contrast", &RBGraphic::contrast, &RBGraphic::setContrast, 3000, 4000, "Contrast", -100 },
    { "Hue", &RBGraphic::hue, &RBGraphic::setHue, 5000, 6000, "Hue", -100 },
    { "Saturation", &RBGraphic::saturation, &RBGraphic::setSaturation, 7000, 8000, "Saturation", -100 },
    { "Sharpness", &RBGraphic::sharpness, &RBGraphic::setSharpness, 9000, 10000, "Sharpness", 0 },
    { "Exposure", &RBGraphic::exposure, &RBGraphic::setExposure, 11000, 12000, "Exposure", -100 },
} };

} // namespace

HUDImageAdjustPanel::HUDImageAdjustPanel(HUDWindowController& inspector, QWidget* view)
    : QObject(view)
    , _inspector(inspector)
{
    for (int a = 0; a < AdjustmentCount; ++a) {
        const AdjustmentRow& row = rows[std::size_t(a)];
        // Lines are 20 points apart: Hue, at index 2, sits at y 46.
        const int y = 6 + 20 * a;
        auto* label = new HUDLabel(QString::fromLatin1(row.label), view);
        label->setGeometry(6, y, 64, 18);
        // The buttons lie in pairs, minus at 2a and plus at 2a + 1, so Hue has places 4 and 5.
        _stepButtons[std::size_t(2 * a)]
            = makeHUDSmallButton(QStringLiteral("-"), view, QRect(72, y, 14, 18), row.minusTag);
        auto* slider = new HUDSlider(view);
        slider->setRange(row.minimum, 100);
        slider->setGeometry(88, y, 86, 18);
        _stepButtons[std::size_t(2 * a + 1)]
            = makeHUDSmallButton(QStringLiteral("+"), view, QRect(176, y, 14, 18), row.plusTag);
        auto* field = new HUDTextField(view);
        field->setReadOnly(true);
        field->setGeometry(192, y, 34, 18);
        _sliders[std::size_t(a)] = slider;
        _fields[std::size_t(a)] = field;
        connect(slider, &QSlider::valueChanged, this, [this, slider] { action(slider); });
    }
    for (RBCompImageButton* button : _stepButtons)
        connect(button, &QAbstractButton::clicked, this, [this, button] { action(button); });
    _originalImageButton = makeHUDSmallButton(QStringLiteral("Original"), view, QRect(6, 126, 70, 18), 0);
    connect(_originalImageButton, &QAbstractButton::clicked, this, [this] { action(_originalImageButton); });
    _imagePlaceholderCheckbox = new HUDCheckbox(QStringLiteral("Placeholder"), view);
    _imagePlaceholderCheckbox->setGeometry(120, 126, 104, 18);
    connect(_imagePlaceholderCheckbox, &QAbstractButton::clicked, this,
        [this] { action(_imagePlaceholderCheckbox); });
}

RBCompImageButton* HUDImageAdjustPanel::stepButton(int tag) const
{
    for (RBCompImageButton* button : _stepButtons)
        if (button->tag() == tag)
            return button;
    return nullptr;
}

// Cuts towards zero, so -12.7 shows as -12 in both controls. Without the blocker setValue would
// run action and write the cut value into the graphics.
void HUDImageAdjustPanel::showValue(Adjustment adjustment, double value)
{
    const QSignalBlocker blocker(_sliders[adjustment]);
    _sliders[adjustment]->setValue(int(std::trunc(value)));
    _fields[adjustment]->setText(QString::number(qint64(std::trunc(value))));
}

void HUDImageAdjustPanel::update()
{
    if (_inspector.selectedGraphics().isEmpty())
        return;
    const RBGraphicRef& graphic = _inspector.selectedGraphics().front();
    for (int a = 0; a < AdjustmentCount; ++a)
        showValue(Adjustment(a), ((*graphic).*rows[std::size_t(a)].value)());
    _imagePlaceholderCheckbox->setChecked(graphic->isPlaceholder());
}

void HUDImageAdjustPanel::action(QObject* sender)
{
    if (sender == _imagePlaceholderCheckbox) {
        HUDPlaceholderPanel::togglePlaceholder(_inspector, *_imagePlaceholderCheckbox);
        return;
    }
    // 2. The sender's value, with the dead zone about 0.
    auto* slider = dynamic_cast<HUDSlider*>(sender);
    // Only a slider supplies a value here. The step buttons work from each graphic's own value
    // further down.
    double v = slider ? slider->value() : 0;
    // A slider let go at 4 jumps to 0, while 6 stays 6. The blocker keeps the jump from calling
    // action a second time. Step buttons bypass this, so they can still reach a value such as 3.
    if (slider && std::abs(v) <= deadZone) {
        const QSignalBlocker blocker(slider);
        slider->setValue(0);
        v = 0;
    }
    const QList<RBGraphicRef> graphics = _inspector.selectedGraphics();
    for (const RBGraphicRef& graphic : graphics) {
        if (sender == _originalImageButton) {
            // All six values go to 0 under one undo name, and the row search below is skipped for
            // this sender.
            for (const AdjustmentRow& row : rows)
                ((*graphic).*row.setValue)(0);
            _inspector.setUndoActionName(QStringLiteral("Original Image"));
            update();
            continue;
        }
        for (int a = 0; a < AdjustmentCount; ++a) {
            const AdjustmentRow& row = rows[std::size_t(a)];
            const auto* button = dynamic_cast<RBCompImageButton*>(sender);
            // A slider is matched by its pointer and a step button by its tag, so at most one row
            // passes the check below.
            const bool minus = button && button->tag() == row.minusTag;
            const bool plus = button && button->tag() == row.plusTag;
            if (sender != _sliders[std::size_t(a)] && !minus && !plus)
                continue;
            const double current = ((*graphic).*row.value)();
            // A sharpness slider that still stands for the same whole number changes nothing: with
            // 12.4 stored and the slider at 12, the fraction is kept and no undo action is named.
            if (a == Sharpness && !button && std::trunc(v) == std::trunc(current))
                continue;
            // Steps are relative and keep graphics apart: 40 and 60 become 41 and 61. A slider
            // gives all of them the same value.
            const double value = minus ? current - 1 : plus ? current + 1 : v;
            ((*graphic).*row.setValue)(value);
            _inspector.setUndoActionName(QString::fromLatin1(row.undoName));
            showValue(Adjustment(a), value);
        }
    }
}

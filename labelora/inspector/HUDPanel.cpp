#include "labelora/inspector/HUDPanel.h"

#include "labelora/inspector/HUDLabel.h"
#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/HUDStepper.h"
#include "labelora/inspector/HUDTextField.h"

#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"

const QChar HUDPanel::degreeMark = QChar(0x00BA);

HUDPanel::HUDPanel(HUDWindowController& inspector, QWidget* view)
    : QObject(view)
    , _inspector(inspector)
    , _view(view)
{
}

QString HUDPanel::numberText(double value)
{
    return HUDWindowController::stripTrailingZerosFromString(QString::asprintf("%f", value));
}

QString HUDPanel::angleText(double degrees)
{
    const double angle = degrees > 359 ? degrees - 360 : degrees;
    const QString number = angle > 0 && angle < 360 ? numberText(angle) : QStringLiteral("0");
    return number + degreeMark;
}

bool HUDPanel::isShownWithSelection(qint64 tag) const
{
    return _inspector.selectedToolsTag() == tag && canvas() && !selection().isEmpty();
}

void HUDPanel::nameUndoAction(const QString& key) const
{
    if (platform::UndoManager* undo = _inspector.windowWillReturnUndoManager())
        undo->setActionName(platform::localizedString(key, QStringLiteral("UndoStrings")));
}

void HUDPanel::connectField(QLineEdit* field, std::function<void()> action)
{
    // Only text the user changed since it was last applied or shown is applied, so
    // Return after the timer, or the timer after Return, applies nothing twice.
    auto run = [field, action = std::move(action)] {
        if (!field->isModified())
            return;
        field->setModified(false);
        action();
    };
    _inspector.registerTextField(field, run);
    connect(field, &QLineEdit::editingFinished, this, run);
}

HUDLabel* HUDPanel::makeLabel(const QString& text, const QRect& frame) const
{
    auto* label = new HUDLabel(text, _view);
    label->setGeometry(frame);
    return label;
}

HUDTextField* HUDPanel::makeField(const QRect& frame) const
{
    auto* field = new HUDTextField(_view);
    field->setGeometry(frame);
    return field;
}

HUDSlider* HUDPanel::makeSlider(const QRect& frame, int minimum, int maximum) const
{
    auto* slider = new HUDSlider(_view);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(minimum, maximum);
    slider->setGeometry(frame);
    return slider;
}

HUDStepper* HUDPanel::makeStepper(const QRect& frame, double minimum, double maximum, double increment) const
{
    auto* stepper = new HUDStepper(_view);
    stepper->setMinValue(minimum);
    stepper->setMaxValue(maximum);
    stepper->setIncrement(increment);
    stepper->setGeometry(frame);
    return stepper;
}

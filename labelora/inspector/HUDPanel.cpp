/*
 * Gives the tool panels their shared helpers: factories that create controls inside the panel's
 * view, conversions between numbers and field texts, and the rule for when typed text is applied.
 * A derived panel builds its controls with the make functions and hands a text field to
 * connectField(), as HUDLineColorPanel does. From then on the typing timer and the end of editing
 * run the same callback, and the field's modified flag decides whether it has anything to do.
 */
#include "labelora/inspector/HUDPanel.h"

#include "labelora/inspector/HUDLabel.h"
#include "labelora/inspector/HUDRadioButton.h"
#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/HUDStepper.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/JQCircularSlider.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/model/RBValueForms.h"

#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"

#include <QButtonGroup>
#include <QFontMetricsF>
#include <QLocale>

#include <algorithm>
#include <cmath>

const QChar HUDPanel::degreeMark = QChar(0x00BA);
const QString HUDPanel::smallButtonImages = QStringLiteral(
    "HUDSmCapLeft0|HUDSmMiddle0|HUDSmDividerRight0|HUDSmCapLeftH|HUDSmMiddleH|HUDSmDividerRightH");

HUDPanel::HUDPanel(HUDWindowController& inspector, QWidget* view)
    : QObject(view)
    , _inspector(inspector)
    , _view(view)
{
}

double HUDPanel::typedNumber(const QString& text)
{
    QString number = text.trimmed();
    const QString mark = QLocale().decimalPoint();
    // With a comma as the decimal mark, "12,5" becomes "12.5"; a typed point still works because
    // it is left as it is.
    if (!mark.isEmpty() && mark != QLatin1String("."))
        number.replace(mark, QStringLiteral("."));
    return rbvalues::realValue(number);
}

QString HUDPanel::numberText(double value)
{
    return HUDWindowController::stripTrailingZerosFromString(QString::asprintf("%f", value));
}

QString HUDPanel::angleText(double degrees)
{
    // Takes off one turn at most: 450 gives 90, while 360 gives 0 and -30 stays negative, so both
    // of those show "0".
    const double angle = degrees > 359 ? degrees - 360 : degrees;
    const QString number = angle > 0 && angle < 360 ? numberText(angle) : QStringLiteral("0");
    return number + degreeMark;
}

QString HUDPanel::percentText(qint64 percent)
{
    return QString::asprintf("%lld%%", static_cast<long long>(percent));
}

QString HUDPanel::toolsText(const char* key)
{
    return platform::localizedString(QString::fromLatin1(key), QStringLiteral("HUD Tools"));
}

bool HUDPanel::isShownWithSelection(qint64 tag) const
{
    return _inspector.selectedToolsTag() == tag && canvas() && !selection().isEmpty();
}

void HUDPanel::nameUndoAction(const QString& key) const
{
    _inspector.setUndoActionName(key);
}

void HUDPanel::connectField(QLineEdit* field, std::function<void()> action)
{
    // Only text the user changed since it was last applied or shown is applied, so
    // Return after the timer, or the timer after Return, applies nothing twice.
    auto run = [field, action = std::move(action)] {
        // QLineEdit sets this flag when the user edits and clears it in setText(), so text written
        // by a refresh is not applied back to the graphics.
        if (!field->isModified())
            return;
        // Cleared before the action, so a focus change or a second trigger during it finds nothing
        // left to apply.
        field->setModified(false);
        action();
    };
    _inspector.registerTextField(field, run);
    // Return and loss of focus both emit editingFinished. With this as the context, the connection
    // ends with the panel.
    connect(field, &QLineEdit::editingFinished, this, run);
}

HUDLabel* HUDPanel::makeLabel(const QString& text, const QRect& frame) const
{
    auto* label = new HUDLabel(text, _view);
    // A text wider than its frame takes the room it needs to the right.
    const int whole = int(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(text)));
    label->setGeometry(frame.x(), frame.y(), std::max(frame.width(), whole), frame.height());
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

JQCircularSlider* HUDPanel::makeDial(const QRect& frame, QWidget* parent) const
{
    auto* dial = new JQCircularSlider(parent ? parent : _view);
    dial->setAngleUnits(JQCircularSlider::Degrees);
    dial->setAllowsNonEdgePositions(false);
    dial->setHUDAppearance(true);
    dial->setGeometry(frame);
    return dial;
}

RBCompImageButton* HUDPanel::makeButton(const QString& title, const QRect& frame) const
{
    auto* button = new RBCompImageButton(_view);
    button->setComponentImageString(smallButtonImages);
    button->setText(title);
    button->setTitleColor(Qt::white);
    button->setGeometry(frame);
    return button;
}

// Lays the cells out in one row: with cellWidth 60 they start at x, x + 60 and so on and are 58
// wide, a gap of 2. titles needs at least one entry, because the first cell is checked without a
// test.
QButtonGroup* HUDPanel::makeMatrix(
    const QStringList& titles, const QPoint& origin, int cellWidth, QWidget* parent) const
{
    QWidget* owner = parent ? parent : _view;
    auto* matrix = new QButtonGroup(owner);
    for (int column = 0; column < titles.size(); ++column) {
        auto* cell = new HUDRadioButton(titles[column], owner);
        cell->setGeometry(origin.x() + column * cellWidth, origin.y(), cellWidth - 2, 20);
        matrix->addButton(cell, column);
    }
    matrix->button(0)->setChecked(true);
    return matrix;
}

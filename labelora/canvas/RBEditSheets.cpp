/*
 * Builds the editor's three sheets in the constructor, with the controls as children of their
 * dialog. User input travels outward: a control's signal calls an action method of the
 * RBEditController held by reference, passing the control's kind and new value, or a button tag
 * and two distances. In the other direction, the public pointers and setTransparencySliderValue
 * let the controls be filled. The signals used for the check boxes, pop-up and slider come from
 * user input and not from such filling, so it causes no calls back. Controls die with their sheet,
 * so isIntact must hold before they are used.
 */
#include "labelora/canvas/RBEditSheets.h"

#include "labelora/canvas/RBEditController.h"

#include "platform/appkit/ColorWell.h"
#include "platform/foundation/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString editText(const char* key)
{
    return platform::localizedString(QString::fromLatin1(key), QStringLiteral("Edit"));
}

// No parent is given, so the sheet belongs to no window until it is shown on one. A sheet that
// still exists at the end is deleted by ~RBEditSheets.
QDialog* makeSheet(const char* name)
{
    auto* sheet = new QDialog;
    sheet->setObjectName(QString::fromLatin1(name));
    return sheet;
}

// A row of buttons at the sheet's right edge.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    return row;
}

// Reads with the C locale, the one the fields' validator uses, so the decimal sign is a point
// whatever the user's region. " 2.5 " gives 2.5, while an empty field or a lone minus sign gives
// 0, as does an infinite or not-a-number result.
double numberOfField(const QLineEdit* field)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(field->text().trimmed(), &ok);
    return ok && std::isfinite(value) ? value : 0;
}

} // namespace

RBEditSheets::RBEditSheets(RBEditController& editor)
    : _editor(editor)
{
    makeBackgroundColorSheet();
    makeBackgroundImageSheet();
    makeMoveGraphicsSheet();
    // Guarded copies, taken once the sheets exist. A QPointer turns null when its dialog is
    // destroyed, whereas the raw pointer beside it would go on pointing at freed memory.
    _colorSheet = _backgroundColorSheet;
    _imageSheet = _backgroundImageSheet;
    _moveSheet = _moveGraphicsSheet;
}

RBEditSheets::~RBEditSheets()
{
    // A sheet already destroyed with its window reads null here, and deleting null does nothing,
    // so no sheet is deleted twice.
    for (const QPointer<QDialog>& sheet : { _colorSheet, _imageSheet, _moveSheet })
        delete sheet.data();
}

bool RBEditSheets::isIntact() const
{
    return _colorSheet && _imageSheet && _moveSheet;
}

void RBEditSheets::makeBackgroundColorSheet()
{
    using Control = RBEditController::BackgroundControl;
    _backgroundColorSheet = makeSheet("BackgroundColorSheet");
    _backgroundColor = new platform::ColorWell(_backgroundColorSheet);
    _backgroundColor->setObjectName(QStringLiteral("backgroundColor"));
    _backgroundColor->setFixedSize(64, 28);
    _backgroundColorCheckbox = new QCheckBox(editText("Draw background color"), _backgroundColorSheet);
    _printBackgroundCheckbox = new QCheckBox(editText("Print background color"), _backgroundColorSheet);
    _backgroundColorCloseButton = new QPushButton(editText("Close"), _backgroundColorSheet);
    _backgroundColorCloseButton->setProperty("platformTag", 1);
    _backgroundColorCloseButton->setDefault(true);

    _backgroundColor->setAction([this] {
        _editor.backgroundColorSettingsAction(
            Control::ColorWell, QVariant::fromValue(_backgroundColor->color()));
    });
    connect(_backgroundColorCheckbox, &QCheckBox::clicked, this,
        [this](bool on) { _editor.backgroundColorSettingsAction(Control::DrawCheckbox, on); });
    connect(_printBackgroundCheckbox, &QCheckBox::clicked, this,
        [this](bool on) { _editor.backgroundColorSettingsAction(Control::PrintCheckbox, on); });
    // Close carries an empty value and is reported like the other controls; closing the sheet is
    // left to the editor.
    connect(_backgroundColorCloseButton, &QPushButton::clicked, this,
        [this] { _editor.backgroundColorSettingsAction(Control::Close, {}); });

    auto* form = new QFormLayout;
    form->addRow(editText("Background color:"), _backgroundColor);
    form->addRow(QString(), _backgroundColorCheckbox);
    form->addRow(QString(), _printBackgroundCheckbox);
    auto* layout = new QVBoxLayout(_backgroundColorSheet);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ _backgroundColorCloseButton }));
}

void RBEditSheets::makeBackgroundImageSheet()
{
    using Control = RBEditController::BackgroundControl;
    _backgroundImageSheet = makeSheet("BackgroundImageSheet");
    _backgroundImageScalingPopup = new QComboBox(_backgroundImageSheet);
    // Index i is the scaling value i.
    for (const char* title : { "Center", "Tile", "Stretch to Fit", "Scale to Fill" })
        _backgroundImageScalingPopup->addItem(editText(title));
    _backgroundImageTransparencySlider = new QSlider(Qt::Horizontal, _backgroundImageSheet);
    // QSlider works in whole numbers, so the range 0 to 1 is spread over 1000 steps of 0.001.
    _backgroundImageTransparencySlider->setRange(0, sliderSteps);
    _backgroundImageTransparencySlider->setMinimumWidth(200);
    _backgroundImageCloseButton = new QPushButton(editText("Close"), _backgroundImageSheet);
    _backgroundImageCloseButton->setProperty("platformTag", 1);
    _backgroundImageCloseButton->setDefault(true);

    connect(_backgroundImageScalingPopup, &QComboBox::activated, this,
        [this](int index) { _editor.backgroundImageSettingsAction(Control::ScalingPopup, qint64(index)); });
    // Moves by the user only, as the slider goes.
    connect(_backgroundImageTransparencySlider, &QSlider::actionTriggered, this, [this] {
        // actionTriggered is emitted before the slider takes over the new value, so the position
        // is read; value() would still be the old one. A position of 250 is reported as 0.25.
        _editor.backgroundImageSettingsAction(Control::TransparencySlider,
            double(_backgroundImageTransparencySlider->sliderPosition()) / sliderSteps);
    });
    connect(_backgroundImageCloseButton, &QPushButton::clicked, this,
        [this] { _editor.backgroundImageSettingsAction(Control::Close, {}); });

    auto* form = new QFormLayout;
    form->addRow(editText("Scaling:"), _backgroundImageScalingPopup);
    // The slider shows 1 - the opacity the picture is drawn with: its transparency.
    form->addRow(editText("Transparency:"), _backgroundImageTransparencySlider);
    auto* layout = new QVBoxLayout(_backgroundImageSheet);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ _backgroundImageCloseButton }));
}

void RBEditSheets::makeMoveGraphicsSheet()
{
    _moveGraphicsSheet = makeSheet("MoveGraphicsSheet");
    const auto numberField = [this] {
        auto* field = new QLineEdit(QStringLiteral("0"), _moveGraphicsSheet);
        auto* validator = new QDoubleValidator(field);
        // The validator must share the locale of numberOfField, or text it lets through could be
        // read as 0.
        validator->setLocale(QLocale::c());
        field->setValidator(validator);
        field->setAlignment(Qt::AlignRight);
        field->setFixedWidth(90);
        return field;
    };
    _moveGraphicsDeltaXField = numberField();
    _moveGraphicsDeltaYField = numberField();
    _moveGraphicsXUnitsText = new QLabel(_moveGraphicsSheet);
    _moveGraphicsYUnitsText = new QLabel(_moveGraphicsSheet);
    _moveGraphicsCancelButton = new QPushButton(editText("Cancel"), _moveGraphicsSheet);
    _moveGraphicsCancelButton->setProperty("platformTag", 0);
    _moveGraphicsOKButton = new QPushButton(editText("OK"), _moveGraphicsSheet);
    _moveGraphicsOKButton->setProperty("platformTag", 1);
    _moveGraphicsOKButton->setDefault(true);
    // One handler serves both buttons and tells them apart by tag. Cancel sends the field values
    // too, so the receiver has to go by the tag and not by the distances.
    for (QPushButton* button : { _moveGraphicsCancelButton, _moveGraphicsOKButton }) {
        connect(button, &QPushButton::clicked, this, [this, button] {
            _editor.moveGraphicsButtonAction(
                button->property("platformTag").toLongLong(), moveGraphicsDeltaX(), moveGraphicsDeltaY());
        });
    }
    // Escape is Cancel.
    connect(
        _moveGraphicsSheet, &QDialog::rejected, this, [this] { _editor.moveGraphicsButtonAction(0, 0, 0); });

    auto* form = new QFormLayout;
    const auto row = [](QLineEdit* field, QLabel* units) {
        auto* line = new QHBoxLayout;
        line->addWidget(field);
        line->addWidget(units);
        // The stretch takes up the spare width, so the unit stays right beside its fixed-width
        // field.
        line->addStretch();
        return line;
    };
    form->addRow(editText("Move horizontally:"), row(_moveGraphicsDeltaXField, _moveGraphicsXUnitsText));
    form->addRow(editText("Move vertically:"), row(_moveGraphicsDeltaYField, _moveGraphicsYUnitsText));
    auto* layout = new QVBoxLayout(_moveGraphicsSheet);
    layout->addLayout(form);
    layout->addLayout(buttonRow({ _moveGraphicsCancelButton, _moveGraphicsOKButton }));
}

double RBEditSheets::transparencySliderValue() const
{
    // This is the settled value; while an actionTriggered handler runs, it is still the one from
    // before the move.
    return double(_backgroundImageTransparencySlider->value()) / sliderSteps;
}

void RBEditSheets::setTransparencySliderValue(double value)
{
    // Rounds to the nearest step: 0.2506 becomes 251, where truncation would give 250. QSlider
    // clamps to its range, so 1.2 ends at 1000.
    _backgroundImageTransparencySlider->setValue(int(std::lround(value * sliderSteps)));
}

double RBEditSheets::moveGraphicsDeltaX() const
{
    return numberOfField(_moveGraphicsDeltaXField);
}

double RBEditSheets::moveGraphicsDeltaY() const
{
    return numberOfField(_moveGraphicsDeltaYField);
}

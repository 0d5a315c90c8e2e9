/*
 * Shows a sheet for the settings of one counter field and writes the result back into its text
 * graphic. customizeCounterField keeps the rollover entry and the text object, fills the controls
 * and begins the sheet; every control then reports to counterSheetAction. Save rewrites the field
 * from the kept entry before close drops both, so the two must run in that order. The sheet is
 * built once and reused, and whether the start number field is enabled carries the kind of field
 * from filling to saving.
 */
#include "labelora/canvas/RBCounterController.h"

#include "labelora/canvas/RBFieldRewrite.h"
#include "labelora/model/RBTextArea.h"

#include "platform/appkit/Sheet.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>

namespace {

QString dialogString(const char* key)
{
    return platform::localizedString(QString::fromLatin1(key), QStringLiteral("DialogStrings"));
}

// The leading whole number of the text; 0 when it starts with none.
qint64 integerValue(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*[+-]?\\d+"));
    const QRegularExpressionMatch match = leading.match(text);
    // " 12abc" gives 12, "-3" gives -3 and "abc" gives 0. Digits too large for 64 bits also give
    // 0, since toLongLong answers 0 on failure.
    return match.hasMatch() ? match.captured().trimmed().toLongLong() : 0;
}

void setLabelEnabled(QLabel* label, bool enabled)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
        enabled ? QColor(Qt::black) : label->palette().color(QPalette::Disabled, QPalette::WindowText));
    label->setPalette(palette);
    label->setEnabled(enabled);
}

} // namespace

RBCounterController::RBCounterController()
{
    makeSheet();
}

RBCounterController::~RBCounterController()
{
    // The QPointer is null if the dialog has already been destroyed, and deleting null does
    // nothing.
    delete _counterWindow.data();
}

void RBCounterController::makeSheet()
{
    // Made without a parent, so the destructor has to delete it. The controls are its children and
    // their plain pointers are valid only while the dialog lives, which is why
    // customizeCounterField checks the dialog first.
    _counterWindow = new QDialog;
    _counterWindow->setObjectName(QStringLiteral("Counter"));
    auto* grid = new QGridLayout(_counterWindow);
    _startNumberText = new QLabel(dialogString("Start Number:"), _counterWindow);
    _startNumberField = new QLineEdit(_counterWindow);
    _incrementText = new QLabel(dialogString("Increment:"), _counterWindow);
    _incrementField = new QLineEdit(_counterWindow);
    _leadingZerosButton = new QCheckBox(dialogString("Include leading zeros"), _counterWindow);
    _numDigitsText = new QLabel(dialogString("Number of digits:"), _counterWindow);
    _numDigitsField = new QLineEdit(_counterWindow);
    _cancelCounterButton = new QPushButton(dialogString("Cancel"), _counterWindow);
    _saveCounterButton = new QPushButton(dialogString("Save"), _counterWindow);
    _saveCounterButton->setDefault(true);
    grid->addWidget(_startNumberText, 0, 0);
    grid->addWidget(_startNumberField, 0, 1);
    grid->addWidget(_incrementText, 1, 0);
    grid->addWidget(_incrementField, 1, 1);
    grid->addWidget(_leadingZerosButton, 2, 0, 1, 2);
    grid->addWidget(_numDigitsText, 3, 0);
    grid->addWidget(_numDigitsField, 3, 1);
    grid->addWidget(_cancelCounterButton, 4, 0);
    grid->addWidget(_saveCounterButton, 4, 1);
    // clicked fires for the user's clicks but not for setChecked, so filling the sheet does not
    // come through here.
    QObject::connect(_leadingZerosButton, &QCheckBox::clicked, this, [this] { counterSheetAction(_leadingZerosButton); });
    QObject::connect(_saveCounterButton, &QPushButton::clicked, this, [this] { counterSheetAction(_saveCounterButton); });
    QObject::connect(_cancelCounterButton, &QPushButton::clicked, this, [this] { counterSheetAction(_cancelCounterButton); });
    // Escape or the window's close button rejects the dialog, and takes the same path as Cancel.
    QObject::connect(_counterWindow, &QDialog::rejected, this, [this] { counterSheetAction(_cancelCounterButton); });
}

void RBCounterController::customizeCounterField(
    const QVariantMap& rolloverEntry, const std::shared_ptr<RBTextArea>& textObject, QWidget* parentWindow)
{
    if (!_counterWindow || !textObject)
        return;
    // 1.
    _counterRolloverDict = rolloverEntry;
    // Shared ownership keeps the text graphic alive while the sheet is up; close() lets it go.
    _counterTextObj = textObject;
    const QVariantMap field = rolloverEntry.value(QStringLiteral("RBFieldDictionary")).toMap();
    // 2.
    _leadingZerosButton->setChecked(field.value(QStringLiteral("IncludeZeros")).toBool());
    // A missing key reads as 0, here and for the other numbers.
    _numDigitsField->setText(QString::number(field.value(QStringLiteral("NumDigits")).toLongLong()));
    // 3. A total count has no start or step.
    const bool counts = field.contains(QStringLiteral("StartNumber"));
    if (counts) {
        _startNumberField->setText(QString::number(field.value(QStringLiteral("StartNumber")).toLongLong()));
        _incrementField->setText(QString::number(field.value(QStringLiteral("Increment")).toLongLong()));
    }
    // For a total count both fields keep whatever text they had, but are disabled, and save() then
    // leaves them out.
    _startNumberField->setEnabled(counts);
    _incrementField->setEnabled(counts);
    setLabelEnabled(_startNumberText, counts);
    setLabelEnabled(_incrementText, counts);
    // 4.-5.
    enableNumDigits(_leadingZerosButton->isChecked());
    platform::Sheet::beginSheet(_counterWindow, parentWindow, {});
}

void RBCounterController::enableNumDigits(bool enabled)
{
    _numDigitsField->setEnabled(enabled);
    setLabelEnabled(_numDigitsText, enabled);
}

// The check box only switches the digits field and leaves the sheet open. Save stores and then
// closes, Cancel just closes, and any other sender is ignored.
void RBCounterController::counterSheetAction(QObject* sender)
{
    if (sender == _leadingZerosButton) {
        enableNumDigits(_leadingZerosButton->isChecked());
        return;
    }
    if (sender == _saveCounterButton)
        save();
    else if (sender != _cancelCounterButton)
        return;
    close();
}

void RBCounterController::save()
{
    if (!_counterTextObj)
        return;
    // Starts from the field's existing dictionary, so keys the sheet does not show are carried
    // over.
    QVariantMap field = _counterRolloverDict.value(QStringLiteral("RBFieldDictionary")).toMap();
    // A disabled start field marks a total count. Adding StartNumber to it would make
    // customizeCounterField treat it as a stepping counter the next time.
    if (_startNumberField->isEnabled()) {
        field.insert(QStringLiteral("StartNumber"), integerValue(_startNumberField->text()));
        field.insert(QStringLiteral("Increment"), integerValue(_incrementField->text()));
    }
    field.insert(QStringLiteral("IncludeZeros"), _leadingZerosButton->isChecked());
    // Stored even when leading zeros are off, so the number is still there when they are turned on
    // again.
    field.insert(QStringLiteral("NumDigits"), integerValue(_numDigitsField->text()));
    // The undo step is named only when the rewrite answers true; otherwise the current action name
    // is left alone.
    if (rewriteFieldOfRolloverEntry(*_counterTextObj, _counterRolloverDict, field)) {
        if (platform::UndoManager* undo = _counterTextObj->undoManager())
            undo->setActionName(platform::localizedString(QStringLiteral("Counter Settings"), QStringLiteral("UndoStrings")));
    }
}

void RBCounterController::close()
{
    // Dropping the text object here also makes a later save() do nothing until the sheet is filled
    // again.
    _counterRolloverDict.clear();
    _counterTextObj.reset();
    if (!_counterWindow)
        return;
    _counterWindow->hide();
    platform::Sheet::endSheet(_counterWindow, platform::ModalResponseOK);
}

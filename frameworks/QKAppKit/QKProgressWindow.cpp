/*
 * Keeps the state of a progress sheet in plain fields and copies it into a QProgressDialog, which
 * the first beginSheet() creates and later ones reuse. Setters may be called at any time: each
 * stores its value and calls update(), which does nothing until the sheet is visible. For that
 * reason beginSheet() sets _visible before its own update(), which brings the dialog up to date.
 */
#include "frameworks/QKAppKit/QKProgressWindow.h"

#include <QProgressDialog>

#include <algorithm>
#include <cmath>

QKProgressWindow::QKProgressWindow() = default;

// Defined here because destroying the unique_ptr needs the complete QProgressDialog type, which
// the header only declares.
QKProgressWindow::~QKProgressWindow() = default;

void QKProgressWindow::setTitle(const QString& title)
{
    _title = title;
    update();
}

void QKProgressWindow::setMessage(const QString& message)
{
    _message = message;
    update();
}

void QKProgressWindow::setMaxValue(double value)
{
    _maxValue = value;
    update();
}

void QKProgressWindow::setValue(double value)
{
    _value = value;
    update();
}

void QKProgressWindow::setIndeterminate(bool indeterminate)
{
    _indeterminate = indeterminate;
    update();
}

void QKProgressWindow::setCancelAction(std::function<void()> action)
{
    _cancelAction = std::move(action);
    update();
}

void QKProgressWindow::performCancel()
{
    // The action may end this window; it runs from a copy.
    if (const std::function<void()> action = _cancelAction)
        action();
}

void QKProgressWindow::beginSheet(QWidget* window)
{
    if (!_dialog) {
        _dialog = std::make_unique<QProgressDialog>(window);
        QObject::connect(
            _dialog.get(), &QProgressDialog::canceled, _dialog.get(), [this] { performCancel(); });
        // With auto reset and auto close on, reaching the maximum would hide the dialog before
        // endSheet() is called.
        _dialog->setAutoReset(false);
        _dialog->setAutoClose(false);
        _dialog->setMinimumDuration(0);
    }
    _visible = true;
    update();
    _dialog->show();
}

void QKProgressWindow::endSheet()
{
    _visible = false;
    if (_dialog)
        _dialog->hide();
}

void QKProgressWindow::update()
{
    if (!_dialog || !_visible)
        return;
    _dialog->setWindowTitle(_title);
    _dialog->setLabelText(_message);
    // A null string makes the dialog drop its button.
    _dialog->setCancelButtonText(_cancelAction ? QProgressDialog::tr("Cancel") : QString());
    if (_indeterminate || _maxValue <= 0) {
        // An empty range shows a busy bar; this branch also keeps a zero maximum out of the
        // division below.
        _dialog->setRange(0, 0);
    } else {
        // In thousandths of the maximum, so that a maximum of 1 still shows steps.
        _dialog->setRange(0, 1000);
        // A value of 0.25 with a maximum of 1 gives 250; values outside the range stop at 0 or
        // 1000.
        _dialog->setValue(static_cast<int>(std::lround(std::clamp(_value / _maxValue, 0.0, 1.0) * 1000)));
    }
}

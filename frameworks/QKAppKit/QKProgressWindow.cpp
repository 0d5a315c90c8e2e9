#include "frameworks/QKAppKit/QKProgressWindow.h"

#include <QProgressDialog>

#include <cmath>

QKProgressWindow::QKProgressWindow() = default;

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

void QKProgressWindow::beginSheet(QWidget* window)
{
    if (!_dialog) {
        _dialog = std::make_unique<QProgressDialog>(window);
        _dialog->setCancelButton(nullptr);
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
    if (_indeterminate) {
        _dialog->setRange(0, 0);
    } else {
        _dialog->setRange(0, static_cast<int>(std::lround(_maxValue)));
        _dialog->setValue(static_cast<int>(std::lround(std::min(_value, _maxValue))));
    }
}

#include "platform/appkit/Alert.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

Alert::Responder& responder()
{
    static Alert::Responder current;
    return current;
}

} // namespace

Alert Alert::alertWithError(const Error& error)
{
    Alert alert;
    alert.setMessageText(error.localizedDescription());
    alert.setAlertStyle(AlertStyle::Critical);
    alert.addButtonWithTitle(QStringLiteral("OK"));
    return alert;
}

void Alert::presentError(const Error& error)
{
    alertWithError(error).runModal();
}

Alert::Responder Alert::setResponderForTesting(Responder next)
{
    Responder previous = std::move(responder());
    responder() = std::move(next);
    return previous;
}

qint64 Alert::runModal()
{
    return run(nullptr);
}

void Alert::beginSheetModalForWindow(QWidget* window, const std::function<void(qint64)>& handler)
{
    const qint64 code = run(window);
    if (handler)
        handler(code);
}

qint64 Alert::run(QWidget* parent)
{
    if (_buttons.isEmpty())
        _buttons.append(QStringLiteral("OK"));
    if (responder())
        return responder()(*this);
    QMessageBox box(parent);
    box.setText(_messageText);
    box.setInformativeText(_informativeText);
    box.setIcon(_style == AlertStyle::Critical
            ? QMessageBox::Critical
            : (_style == AlertStyle::Informational ? QMessageBox::Information : QMessageBox::Warning));
    QList<QPushButton*> buttons;
    for (const QString& title : std::as_const(_buttons))
        buttons.append(
            box.addButton(title, buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    QCheckBox* suppression = nullptr;
    if (_showsSuppressionButton) {
        suppression = new QCheckBox(QStringLiteral("Do not show this message again"), &box);
        box.setCheckBox(suppression);
    }
    box.exec();
    if (suppression)
        _suppressionButtonState = suppression->isChecked();
    const qsizetype index = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return AlertFirstButtonReturn + std::max<qsizetype>(index, 0);
}

} // namespace platform

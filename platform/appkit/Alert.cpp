/*
 * Turns an alert's settings into a Qt message box and the user's answer into a return code. Both
 * ways of showing it share fillBox: run blocks until the box is closed, while the sheet path
 * returns at once and reports through the handler. A responder, kept in one process-wide slot, is
 * asked before any box is made. The codes follow the order in which buttons were added, counted
 * from AlertFirstButtonReturn.
 */
#include "platform/appkit/Alert.h"

#include "platform/appkit/Sheet.h"
#include "platform/foundation/RunLoop.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

namespace {

// Being a local static, the slot is created on first use, so it is ready even when called during
// static initialization. An empty function means that alerts are really shown.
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

// Returns the responder that was set before, so that a test can put it back when it is done.
Alert::Responder Alert::setResponderForTesting(Responder next)
{
    Responder previous = std::move(responder());
    responder() = std::move(next);
    return previous;
}

QString Alert::suppressionButtonTitle() const
{
    return _suppressionButtonTitle.isEmpty() ? QStringLiteral("Do not show this message again")
                                             : _suppressionButtonTitle;
}

void Alert::addButtonWithTitle(const QString& title)
{
    if (_buttons.size() < 3)
        _buttons.append(title);
}

qint64 Alert::runModal()
{
    return run(nullptr);
}

void Alert::beginSheetModalForWindow(QWidget* window, const std::function<void(qint64)>& handler)
{
    // In these cases the alert runs through run and the handler is called before this method
    // returns. Callers must therefore not count on the handler running later.
    if (!window || responder() || Sheet::attachedSheet(window)) {
        const qint64 code = run(window);
        if (handler)
            handler(code);
        return;
    }
    // The sheet path does not pass through run, so it needs its own default button.
    if (_buttons.isEmpty())
        _buttons.append(QStringLiteral("OK"));
    auto* box = new QMessageBox(window);
    QList<QPushButton*> buttons;
    fillBox(*box, buttons);
    // The box reports the button before it finishes, so the sheet ends with its code.
    QObject::connect(box, &QMessageBox::buttonClicked, box, [box, buttons](QAbstractButton* button) {
        // The second button has index 1 and gives 1001. A button not in the list gives -1, which
        // is raised to 0 and so counts as the first.
        const qsizetype index = buttons.indexOf(qobject_cast<QPushButton*>(button));
        Sheet::endSheet(box, AlertFirstButtonReturn + std::max<qsizetype>(index, 0));
    });
    Sheet::beginSheet(box, window, [this, box, handler](qint64 code) {
        // The check box belongs to the message box, so its state is read before the box is
        // released, and before the handler, which may ask for it.
        if (box->checkBox())
            _suppressionButtonState = box->checkBox()->isChecked();
        if (code < AlertFirstButtonReturn)
            code = AlertFirstButtonReturn; // closed without a button: the default
        box->deleteLater();
        if (handler)
            handler(code);
    });
}

void Alert::fillBox(QMessageBox& box, QList<QPushButton*>& buttons) const
{
    // Alerts show texts from outside (names, server messages): never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(_messageText);
    box.setInformativeText(_informativeText);
    // The box's text format does not reach the informative text, so its label is looked up by the
    // name Qt gives it. Qt creates that label in setInformativeText, hence the order; without such
    // text there is nothing to find.
    if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    box.setIcon(_style == AlertStyle::Critical
            ? QMessageBox::Critical
            : (_style == AlertStyle::Informational ? QMessageBox::Information : QMessageBox::Warning));
    // The roles guide how Qt arranges the buttons. The return code comes from the position in this
    // list, so the order must stay that of _buttons.
    for (const QString& title : std::as_const(_buttons))
        buttons.append(
            box.addButton(title, buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    box.setDefaultButton(buttons.value(0));
    if (_showsSuppressionButton) {
        auto* suppression = new QCheckBox(suppressionButtonTitle(), &box);
        suppression->setChecked(_suppressionButtonState);
        box.setCheckBox(suppression);
    }
}

qint64 Alert::run(QWidget* parent)
{
    if (_buttons.isEmpty())
        _buttons.append(QStringLiteral("OK"));
    // Asked only after the default button is in place, so a responder sees the same buttons a user
    // would. It gets the alert itself and can set the suppression state.
    if (responder())
        return responder()(*this);
    QMessageBox box(parent);
    QList<QPushButton*> buttons;
    fillBox(box, buttons);
    {
        // The inner scope ends the modal session as soon as the box closes, before the answer is
        // read.
        RunLoop::ModalSession modal;
        box.exec();
    }
    if (box.checkBox())
        _suppressionButtonState = box.checkBox()->isChecked();
    // If no button was clicked the index is -1, and the result is the first button's code, 1000.
    const qsizetype index = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return AlertFirstButtonReturn + std::max<qsizetype>(index, 0);
}

} // namespace platform

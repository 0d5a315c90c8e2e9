// Password windows.
#include "frameworks/QKDataModelGUI/DZPasswordWindowController.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Drives password entry for subclasses that decide whether a password is acceptable. Both the
// dialog and the test responder pass through the same two steps: confirmedPassword takes and
// clears the fields, then acceptPassword judges the text. A refusal at either step leads to
// another attempt. The responder is shared by all password windows in the process.
DZPasswordWindowController::Responder& passwordResponder()
{
    static DZPasswordWindowController::Responder responder;
    return responder;
}

} // namespace

DZPasswordWindowController::Responder DZPasswordWindowController::setResponderForTesting(Responder responder)
{
    // Returns the previous responder so that a test can put it back.
    return std::exchange(passwordResponder(), std::move(responder));
}

DZPasswordWindowController::DZPasswordWindowController(const QString& prompt, bool confirms, QWidget* parent)
    : QDialog(parent)
    , _prompt(new QLabel(prompt))
    , _message(new QLabel)
    , _password(new QLineEdit)
{
    setWindowModality(Qt::WindowModal);
    _prompt->setWordWrap(true);
    _message->setWordWrap(true);
    _message->setStyleSheet(QStringLiteral("color: #b00020"));
    _password->setEchoMode(QLineEdit::Password);
    auto* fields = new QFormLayout;
    fields->addRow(tr("Password:"), _password);
    if (confirms) {
        _confirmation = new QLineEdit;
        _confirmation->setEchoMode(QLineEdit::Password);
        fields->addRow(tr("Verify:"), _confirmation);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_prompt);
    layout->addLayout(fields);
    layout->addWidget(_message);
    layout->addWidget(buttons);
}

DZPasswordWindowController::~DZPasswordWindowController() = default;

QString DZPasswordWindowController::prompt() const
{
    return _prompt->text();
}

QString DZPasswordWindowController::message() const
{
    return _message->text();
}

void DZPasswordWindowController::setMessage(const QString& text)
{
    _message->setText(text);
}

bool DZPasswordWindowController::confirmedPassword(QString* password)
{
    *password = _password->text();
    const bool matches = !_confirmation || _confirmation->text() == *password;
    // Cleared whether or not the entries match, and before the subclass sees the password, so each
    // retry starts with empty fields.
    _password->clear();
    if (_confirmation)
        _confirmation->clear();
    if (!matches)
        setMessage(tr("The passwords do not match. Please type them again."));
    return matches;
}

void DZPasswordWindowController::done(int result)
{
    // OK and Cancel both arrive here. Returning without calling the base keeps the dialog open
    // after a refused password; Cancel skips the checks.
    if (result == QDialog::Accepted) {
        QString password;
        if (!confirmedPassword(&password) || !acceptPassword(password)) {
            _password->setFocus();
            return;
        }
    }
    QDialog::done(result);
}

bool DZPasswordWindowController::runPasswordLoop()
{
    if (const Responder& responder = passwordResponder()) {
        for (;;) {
            const QString password = responder(*this);
            // Only a null string cancels. An empty but non-null one counts as an attempt, and a
            // responder that keeps giving refused passwords loops forever.
            if (password.isNull())
                return false;
            _password->setText(password);
            // Both fields get the same text, so a responder cannot produce a mismatch.
            if (_confirmation)
                _confirmation->setText(password);
            QString typed;
            if (confirmedPassword(&typed) && acceptPassword(typed))
                return true;
        }
    }
    return exec() == QDialog::Accepted;
}

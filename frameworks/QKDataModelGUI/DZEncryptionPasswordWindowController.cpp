// New private data passwords.
#include "frameworks/QKDataModelGUI/DZEncryptionPasswordWindowController.h"

#include "frameworks/QKDataModel/QKNoteCipher.h"

// Obtains a cipher for a newly chosen password. The constructor asks the base class for a second
// field, so acceptPassword runs only once both entries agree. The cipher it makes stays in a
// member until askForNewPassword moves it out to the caller.
DZEncryptionPasswordWindowController::DZEncryptionPasswordWindowController(
    const QString& title, QWidget* parent)
    : DZPasswordWindowController(
        tr("Choose a password for the private note \u201C%1\u201D. Without it the note cannot be read.")
            .arg(title),
        true, parent)
{
    setWindowTitle(tr("Private Note"));
}

DZEncryptionPasswordWindowController::~DZEncryptionPasswordWindowController() = default;

std::unique_ptr<QKNoteCipher> DZEncryptionPasswordWindowController::askForNewPassword(
    const QString& title, QWidget* parent)
{
    DZEncryptionPasswordWindowController window(title, parent);
    if (!window.runPasswordLoop())
        return nullptr;
    return std::move(window._cipher);
}

bool DZEncryptionPasswordWindowController::acceptPassword(const QString& password)
{
    platform::Error error;
    // A failure leaves the cipher null, which shows the error text and keeps the window asking.
    _cipher = QKNoteCipher::cipherWithNewPassword(password, &error);
    if (!_cipher)
        setMessage(error.localizedDescription());
    return _cipher != nullptr;
}

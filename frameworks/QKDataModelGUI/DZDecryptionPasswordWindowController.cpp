// Opening private data.
#include "frameworks/QKDataModelGUI/DZDecryptionPasswordWindowController.h"

#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteCipher.h"

// Runs a modal password loop that ends with an opened cipher and the clear bytes, or with nothing.
// The static functions build the window on the stack and start the base class loop, which calls
// acceptPassword for each attempt. A successful attempt leaves its results in members, which are
// handed over before the window is destroyed.
DZDecryptionPasswordWindowController::DZDecryptionPasswordWindowController(
    const QByteArray& sealed, const QString& title, QWidget* parent)
    : DZPasswordWindowController(
        tr("Enter the password of the private note \u201C%1\u201D.").arg(title), false, parent)
    , _sealed(sealed)
{
    setWindowTitle(tr("Private Note"));
}

DZDecryptionPasswordWindowController::~DZDecryptionPasswordWindowController() = default;

std::unique_ptr<QKNoteCipher> DZDecryptionPasswordWindowController::openSealedData(
    const QByteArray& sealed, const QString& title, QWidget* parent, QByteArray* clear)
{
    DZDecryptionPasswordWindowController window(sealed, title, parent);
    if (!window.runPasswordLoop())
        return nullptr;
    // Written only after success, so a cancelled window leaves the caller's bytes untouched. The
    // pointer may be null.
    if (clear)
        *clear = window._clear;
    // The explicit move is required because a member, unlike a local variable, is not moved
    // implicitly on return.
    return std::move(window._cipher);
}

std::unique_ptr<QKNoteCipher> DZDecryptionPasswordWindowController::openNote(
    const QKNote& note, QWidget* parent, QByteArray* clear)
{
    return openSealedData(note.contents(), note.title(), parent, clear);
}

bool DZDecryptionPasswordWindowController::acceptPassword(const QString& password)
{
    platform::Error error;
    _cipher = QKNoteCipher::cipherOpening(_sealed, password, &_clear, &error);
    if (!_cipher)
        setMessage(error.localizedDescription());
    return _cipher != nullptr;
}

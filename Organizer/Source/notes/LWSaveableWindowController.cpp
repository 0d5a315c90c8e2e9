// Editable record windows.
#include "Organizer/Source/notes/LWSaveableWindowController.h"

#include "Organizer/Source/notes/LWNoteStrings.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/Log.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// Holds the live windows in construction order, which the quit walk relies on. The constructor
// appends and the destructor removes. As a function-local static it exists from the first use,
// whichever window comes first.
QList<QPointer<LWSaveableWindowController>>& saveableWindows()
{
    static QList<QPointer<LWSaveableWindowController>> windows;
    return windows;
}

std::function<void(bool)>& pendingQuitReply()
{
    static std::function<void(bool)> reply;
    return reply;
}

// The codes follow the order in which askToSave adds its buttons. An answer that is neither of the
// first two counts as Cancel, so an unexpected dismissal loses no edits.
int saveSheetCodeFromAlert(qint64 code)
{
    switch (code) {
    case platform::AlertFirstButtonReturn:
        return LWSaveableWindowController::SaveCode;
    case platform::AlertSecondButtonReturn:
        return LWSaveableWindowController::DontSaveCode;
    default:
        return LWSaveableWindowController::CancelCode;
    }
}

void answerPendingQuit(bool terminate)
{
    // The slot is emptied before the call, so a reply is given at most once, and one that starts
    // another quit can store its successor without having it erased here. With no quit pending
    // nothing happens.
    auto reply = std::exchange(pendingQuitReply(), nullptr);
    if (reply)
        reply(terminate);
}

} // namespace

LWSaveableWindowController::LWSaveableWindowController(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    saveableWindows().append(this);
}

LWSaveableWindowController::~LWSaveableWindowController()
{
    // This body runs before the QWidget destructor clears the weak pointers, so the entry still
    // compares equal to this window and is found.
    saveableWindows().removeAll(this);
}

bool LWSaveableWindowController::saveDocument()
{
    platform::logWarning(
        QStringLiteral("Warning: %1 does not implement saveDocument").arg(metaObject()->className()));
    return false;
}

QString LWSaveableWindowController::localizedSaveChangesConfirmationString() const
{
    platform::logWarning(
        QStringLiteral("Warning: %1 does not implement localizedSaveChangesConfirmationString")
            .arg(metaObject()->className()));
    return {};
}

bool LWSaveableWindowController::windowShouldClose()
{
    if (!isWindowModified())
        return true;
    // The sheet answers later. This close is refused now, and closeSheetDidEnd or
    // closeSheetWillEnd closes the window again if the answer allows it.
    askToSave(false);
    return false;
}

void LWSaveableWindowController::closeWithoutAsking()
{
    // closeEvent runs inside close() and reads this flag, so it must be set around that call and
    // reset for later closes.
    _closingWithoutAsking = true;
    close();
    _closingWithoutAsking = false;
}

QList<LWSaveableWindowController*> LWSaveableWindowController::windowList()
{
    QList<LWSaveableWindowController*> windows;
    for (const auto& window : std::as_const(saveableWindows())) {
        if (window)
            windows.append(window);
    }
    return windows;
}

QList<LWSaveableWindowController*> LWSaveableWindowController::editedWindows()
{
    QList<LWSaveableWindowController*> windows = windowList();
    windows.removeIf([](LWSaveableWindowController* window) { return !window->isWindowModified(); });
    return windows;
}

void LWSaveableWindowController::reviewChangesAndQuit(std::function<void(bool)> reply)
{
    setPendingQuitReply(std::move(reply));
    reviewChangesAndQuitEnumeration(true);
}

void LWSaveableWindowController::setPendingQuitReply(std::function<void(bool)> reply)
{
    pendingQuitReply() = std::move(reply);
}

void LWSaveableWindowController::reviewChangesAndQuitEnumeration(bool proceed)
{
    if (!proceed) {
        answerPendingQuit(false);
        return;
    }
    const QList<LWSaveableWindowController*> windows = windowList();
    // Asks one window and stops; its sheet's answer calls this method again. With windows 1, 2, 3
    // and edits in 1 and 3, the first step asks 3, the next asks 1, and the last finds none edited
    // and answers YES.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        if ((*it)->isWindowModified()) {
            (*it)->askToSave(true);
            return;
        }
    }
    answerPendingQuit(true);
}

void LWSaveableWindowController::askToSave(bool continueQuit)
{
    if (_sheetShown)
        return;
    _sheetShown = true;
    // During a quit the window asked comes to the front, so that the user sees what is asked about.
    if (continueQuit) {
        raise();
        activateWindow();
    }
    auto sheet = std::make_shared<platform::Alert>();
    sheet->setMessageText(localizedSaveChangesConfirmationString());
    sheet->setInformativeText(
        noteWindowString(QStringLiteral("If you don\u2019t save, your changes will be lost.")));
    sheet->addButtonWithTitle(noteWindowString(QStringLiteral("Save")));
    sheet->addButtonWithTitle(noteWindowString(QStringLiteral("Don't Save")));
    sheet->addButtonWithTitle(noteWindowString(QStringLiteral("Cancel")));
    // The window may be destroyed while the sheet is up, so the handler holds it weakly. It holds
    // the sheet strongly, to keep it alive after this function returns.
    QPointer<LWSaveableWindowController> self(this);
    sheet->beginSheetModalForWindow(this, [self, sheet, continueQuit](qint64 alertCode) {
        const int code = saveSheetCodeFromAlert(alertCode);
        // The sheet may answer inside the close that asked; its ends run after it.
        QTimer::singleShot(0, self, [self, code, continueQuit] {
            if (!self)
                return;
            // Reset before the answer is handled, so that a window left open by Cancel or a failed
            // store can ask again.
            self->_sheetShown = false;
            self->closeSheetDidEnd(code, continueQuit);
            // The dismissal comes once the sheet has left the window.
            QTimer::singleShot(0, self, [self, code, continueQuit] {
                if (self)
                    self->closeSheetWillEnd(code, continueQuit);
            });
        });
    });
}

// Handles Save and Cancel; Don't Save passes through here untouched and is carried out by
// closeSheetWillEnd.
void LWSaveableWindowController::closeSheetDidEnd(int code, bool continueQuit)
{
    if (code == SaveCode) {
        saveDocument();
        // The edited flag decides, not the return value: a subclass that stores without clearing
        // the flag is treated as failed.
        if (!isWindowModified()) {
            closeWithoutAsking();
            if (continueQuit)
                reviewChangesAndQuitEnumeration(true);
            return;
        }
        auto failure = std::make_shared<platform::Alert>();
        failure->setMessageText(
            noteWindowString(QStringLiteral("The document \u201C%@\u201D could not be saved."),
                { windowTitle().remove(QStringLiteral("[*]")) }));
        failure->beginSheetModalForWindow(this, [failure](qint64) {});
        if (continueQuit)
            reviewChangesAndQuitEnumeration(false);
    } else if (code == CancelCode) {
        if (continueQuit)
            reviewChangesAndQuitEnumeration(false);
    }
}

void LWSaveableWindowController::closeSheetWillEnd(int code, bool continueQuit)
{
    if (code != DontSaveCode)
        return;
    // The window may stay in the list after closing, so a flag left set would make the next step
    // of the walk ask about it again.
    setWindowModified(false);
    closeWithoutAsking();
    if (continueQuit)
        reviewChangesAndQuitEnumeration(true);
}

void LWSaveableWindowController::closeEvent(QCloseEvent* event)
{
    // The flag is tested first because windowShouldClose would put up the sheet.
    if (!_closingWithoutAsking && !windowShouldClose()) {
        event->ignore();
        return;
    }
    windowWillClose();
    emit windowClosing();
    event->accept();
}

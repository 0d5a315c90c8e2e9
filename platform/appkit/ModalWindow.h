// Runs a window modally for the application in an event loop of its own until
// code calls stopModal (or abortModal, e.g. from a Cancel button of a progress
// window); the run answers the code it was stopped with. Runs nest: a stop ends
// the innermost one.
#pragma once

#include <QtGlobal>

class QWidget;

namespace platform {

enum ModalRunResponse : qint64 {
    ModalResponseStop = -1000,
    ModalResponseAbort = -1001,
    ModalResponseContinue = -1002,
};

class ModalWindow {
public:
    // Shows the window application-modal and returns once a stop ends this run
    // (abort when the window is destroyed); the window stays shown for the
    // caller to close or run again.
    static qint64 runModalForWindow(QWidget* window);
    static void stopModal() { stopModalWithCode(ModalResponseStop); }
    static void abortModal() { stopModalWithCode(ModalResponseAbort); }
    // Ends the innermost run with the code; nothing when no run is going on.
    static void stopModalWithCode(qint64 code);
    // The window of the innermost run, or null.
    static QWidget* modalWindow();
};

} // namespace platform

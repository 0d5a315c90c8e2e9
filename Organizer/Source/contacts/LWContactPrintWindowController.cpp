/*
 * Keeps the window nib name it is given and answers each modal run with cancel.
 */
#include "Organizer/Source/contacts/LWContactPrintWindowController.h"

#include "platform/appkit/Sheet.h"

LWContactPrintWindowController::LWContactPrintWindowController(const QString& windowNibName)
    : _windowNibName(windowNibName)
{
}

qint64 LWContactPrintWindowController::runModal()
{
    return platform::ModalResponseCancel;
}

// Editable record windows.
#include "Organizer/Source/notes/LWSaveableWindowController.h"

#include "platform/appkit/Alert.h"

#include <QCloseEvent>

LWSaveableWindowController::LWSaveableWindowController(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
}

LWSaveableWindowController::~LWSaveableWindowController() = default;

bool LWSaveableWindowController::saveDocument()
{
    return false;
}

bool LWSaveableWindowController::windowShouldClose()
{
    if (!isWindowModified())
        return true;
    platform::Alert alert;
    alert.setMessageText(tr("Do you want to save the changes you made in this window?"));
    alert.setInformativeText(tr("Your changes will be lost if you don\u2019t save them."));
    alert.addButtonWithTitle(tr("Save"));
    alert.addButtonWithTitle(tr("Cancel"));
    alert.addButtonWithTitle(tr("Don\u2019t Save"));
    switch (alert.runModal()) {
    case platform::AlertFirstButtonReturn:
        return saveDocument();
    case platform::AlertThirdButtonReturn:
        setWindowModified(false);
        return true;
    default:
        return false;
    }
}

void LWSaveableWindowController::closeEvent(QCloseEvent* event)
{
    if (!windowShouldClose()) {
        event->ignore();
        return;
    }
    windowWillClose();
    emit windowClosing();
    event->accept();
}

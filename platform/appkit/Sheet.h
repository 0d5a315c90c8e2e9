// Sheets: dialogs modal to one window only, so the rest of the application and
// the event loop go on; when the sheet ends its handler gets the return code.
// Without a window the dialog runs modally in a modal session instead.
#pragma once

#include <QtGlobal>

#include <functional>

class QDialog;
class QWidget;

namespace platform {

enum ModalResponse : qint64 { ModalResponseCancel = 0, ModalResponseOK = 1 };

class Sheet {
public:
    using EndHandler = std::function<void(qint64 returnCode)>;

    // Shows the dialog on the window; a window that already has a sheet, or
    // none, runs the dialog modally. The handler runs once, after the sheet
    // has been hidden. A dialog closed by its own buttons ends with
    // ModalResponseOK when accepted and ModalResponseCancel otherwise.
    static void beginSheet(QDialog* sheet, QWidget* window, EndHandler handler);
    // Ends the sheet with the code; nothing when the dialog is no sheet.
    static void endSheet(QDialog* sheet, qint64 returnCode);
    // The sheet shown on the window, or null.
    static QDialog* attachedSheet(const QWidget* window);
};

} // namespace platform

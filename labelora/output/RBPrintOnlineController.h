// The online printing sheet: save the design as PDF, or open the web page
// of an online printing service. No service ships; the page's address comes
// from the "Miscellaneous" table under "/JVonlineprinting.html", and the web
// button is disabled while that holds no http or https address.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QUrl>

class QPushButton;
class RBOutputSheetHost;

class RBPrintOnlineController {
public:
    RBPrintOnlineController();
    ~RBPrintOnlineController();
    RBPrintOnlineController(const RBPrintOnlineController&) = delete;
    RBPrintOnlineController& operator=(const RBPrintOnlineController&) = delete;

    // The service's page, or an empty address when none is set.
    static QUrl onlinePrintPageAddress();

    void beginSheetForWindowController(RBOutputSheetHost* windowController);
    void saveAsPDFAction();
    void openOnlinePrintPageAction();
    void doneAction();

    QDialog* printWindow() const { return _printWindow.data(); }
    QPushButton* onlinePrintPageButton() const { return _onlinePrintPageButton; }

private:
    void closeSheet();

    QPointer<QDialog> _printWindow;
    QPushButton* _onlinePrintPageButton = nullptr;
    RBOutputSheetHost* _windowController = nullptr;
};

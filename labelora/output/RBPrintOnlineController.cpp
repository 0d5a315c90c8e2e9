/*
 * Runs a small sheet that offers saving the design as a PDF or opening a web page set in a string
 * table. The address is checked when the sheet is built, to enable the web button, and again at
 * each click. Saving and Done close the sheet and report to the window controller, while visiting
 * the page leaves the sheet open.
 */
#include "labelora/output/RBPrintOnlineController.h"

#include "labelora/output/RBOutputSheetHost.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/StringTable.h"
#include "platform/workspace/DesktopLauncher.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString text(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), QStringLiteral("DialogStrings"));
}

} // namespace

QUrl RBPrintOnlineController::onlinePrintPageAddress()
{
    const QString key = QStringLiteral("/JVonlineprinting.html");
    const QString address = platform::localizedString(key, QStringLiteral("Miscellaneous"));
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A result equal to the key counts as a table without an entry. The host and scheme tests then
    // turn away relative text and other kinds of address, such as a file, so callers need to test
    // only for an empty address.
    if (address == key || !url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

RBPrintOnlineController::RBPrintOnlineController()
    : _printWindow(new QDialog)
{
    _printWindow->setObjectName(QStringLiteral("PrintOnlineL"));
    _printWindow->setWindowTitle(text("Print Online"));
    auto* message = new QLabel(
        text("Save your design as a PDF file to print it with a printing service."), _printWindow);
    message->setWordWrap(true);
    auto* savePDF = new QPushButton(text("Save as PDF\u2026"), _printWindow);
    _onlinePrintPageButton = new QPushButton(text("Visit Printing Service"), _printWindow);
    // The state is set once, so a sheet already built does not follow a later change of the
    // address.
    _onlinePrintPageButton->setEnabled(!onlinePrintPageAddress().isEmpty());
    auto* done = new QPushButton(text("Done"), _printWindow);
    done->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(_onlinePrintPageButton);
    buttons->addStretch();
    buttons->addWidget(savePDF);
    buttons->addWidget(done);
    auto* layout = new QVBoxLayout(_printWindow);
    layout->addWidget(message);
    layout->addLayout(buttons);
    QObject::connect(savePDF, &QPushButton::clicked, _printWindow, [this] { saveAsPDFAction(); });
    QObject::connect(
        _onlinePrintPageButton, &QPushButton::clicked, _printWindow, [this] { openOnlinePrintPageAction(); });
    QObject::connect(done, &QPushButton::clicked, _printWindow, [this] { doneAction(); });
}

RBPrintOnlineController::~RBPrintOnlineController()
{
    // The controller may go while one of the sheet's buttons is being handled.
    if (_printWindow) {
        _printWindow->hide();
        _printWindow->deleteLater();
    }
}

void RBPrintOnlineController::beginSheetForWindowController(RBOutputSheetHost* windowController)
{
    // The pointer is kept without ownership, so the window controller must outlive its use by the
    // buttons. Null is accepted: the sheet then has no parent window and its actions report to no
    // one.
    _windowController = windowController;
    platform::Sheet::beginSheet(
        _printWindow, windowController ? windowController->sheetWindow() : nullptr, nullptr);
}

void RBPrintOnlineController::closeSheet()
{
    if (_printWindow) {
        platform::Sheet::endSheet(_printWindow, platform::ModalResponseOK);
        _printWindow->hide();
    }
}

void RBPrintOnlineController::saveAsPDFAction()
{
    closeSheet();
    // The pointer is copied to a local because _windowController is gone once doneOnlinePrinting
    // has released this object, and exportAction is still to be called.
    RBOutputSheetHost* host = _windowController;
    if (!host)
        return;
    // The host releases this controller here; nothing of it is used after.
    host->doneOnlinePrinting();
    host->exportAction();
}

void RBPrintOnlineController::openOnlinePrintPageAction()
{
    const QUrl address = onlinePrintPageAddress();
    platform::Error error;
    // An empty address ends here without an alert. The error is presented only when a launch was
    // tried and failed.
    if (!address.isEmpty() && !platform::DesktopLauncher::sharedLauncher().openURL(address, &error))
        platform::Alert::presentError(error);
}

void RBPrintOnlineController::doneAction()
{
    closeSheet();
    // This call may destroy the controller, so it stays the last statement and the sheet is closed
    // before it.
    if (_windowController)
        _windowController->doneOnlinePrinting();
}

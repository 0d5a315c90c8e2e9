// The document window's output side commands: inserting pictures,
// importing tab- or comma-separated text as merge records, printer
// calibration, online printing, export, printing one copy and the
// address-book button.
#include "labelora/shell/RBStringTables.h"
#include "labelora/shell/RBWindowController.h"

#include "labelora/canvas/RBEditController.h"
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBPrintingService.h"
#include "labelora/output/RBDesignAreaExport.h"
#include "labelora/output/RBPrintOnlineController.h"
#include "labelora/output/RBPrinterCalibrationSession.h"
#include "labelora/output/RBTextImport.h"
#include "labelora/shell/RBExportAccessory.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/StringTable.h"
#include "platform/workspace/DesktopLauncher.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QImageReader>

// Ties action names to methods of this controller. The names end in a colon and have to match the
// senders' spelling exactly; the sender itself is not used.
void RBWindowController::registerOutputActions()
{
    addAction(
        QStringLiteral("openPrinterCalibrationSheet:"), [this](QObject*) { openPrinterCalibrationSheet(); });
    addAction(QStringLiteral("printOnline:"), [this](QObject*) { printOnline(); });
    addAction(QStringLiteral("exportAction:"), [this](QObject*) { exportAction(); });
    addAction(QStringLiteral("printOneCopy:"), [this](QObject*) { printOneCopy(); });
    addAction(QStringLiteral("launchAddressBookAction:"), [this](QObject*) { launchAddressBookAction(); });
    addAction(QStringLiteral("importAction:"), [this](QObject*) { importAction(); });
}

// ---- Pictures ----

void RBWindowController::importAction()
{
    // Builds one filter from the formats Qt can read at run time, so an added image plugin widens
    // it without a change here. A format "png" becomes "*.png", and the joined list reads "(*.png
    // ... *.pdf *.eps)".
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    patterns += { QStringLiteral("*.pdf"), QStringLiteral("*.eps") };
    auto* panel = new QFileDialog(_window.get());
    panel->setFileMode(QFileDialog::ExistingFiles);
    panel->setNameFilter(QStringLiteral("(") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    panel->setWindowModality(Qt::WindowModal);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the chosen paths arrive here. A cancelled panel yields an empty
    // list, for which importPanelDidEnd() inserts nothing. The panel is also the connection's
    // context, which ends the connection with it.
    QObject::connect(panel, &QFileDialog::finished, panel, [this, panel](int result) {
        const QStringList paths = result == QDialog::Accepted ? panel->selectedFiles() : QStringList();
        panel->hide();
        importPanelDidEnd(paths);
    });
    panel->open();
}

void RBWindowController::importPanelDidEnd(const QStringList& paths)
{
    // Without an edit controller or a selected graphic view there is nowhere to put a picture, and
    // the chosen paths are dropped.
    RBGraphicView* canvas = _editController ? _editController->selectedGraphicView() : nullptr;
    if (!canvas)
        return;
    // The canvas places each picture where it places new ones.
    for (const QString& path : paths)
        canvas->makeNewImageFromContentsOfFile(path, QPointF(-1, -1), QSizeF(0, 0));
}

// ---- Text import ----

void RBWindowController::importText(qint64 separatorTag)
{
    // Tag 1 means comma; every other tag means tab.
    const QChar separator = separatorTag == 1 ? QLatin1Char(',') : QLatin1Char('\t');
    auto* panel = new QFileDialog(_window.get());
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilters({ platform::localizedString(QStringLiteral("Text files (*.txt *.tab *.csv *.rtf)"),
                                QStringLiteral("DialogStrings")),
        platform::localizedString(QStringLiteral("All files (*)"), QStringLiteral("DialogStrings")) });
    panel->setWindowModality(Qt::WindowModal);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // The separator is copied into the handler, because importText() has long returned when the
    // user closes the panel.
    QObject::connect(panel, &QFileDialog::finished, panel, [this, panel, separator](int result) {
        const QStringList paths = result == QDialog::Accepted ? panel->selectedFiles() : QStringList();
        if (!paths.isEmpty())
            openTextPanelDidEnd(paths, separator);
    });
    panel->open();
}

// Reads the first path, asks the user to confirm, and hands the records to the document. A file
// that cannot be read ends here with its error shown; a file without records skips the question.
void RBWindowController::openTextPanelDidEnd(const QStringList& paths, QChar separator)
{
    RBDocument* design = document();
    if (paths.isEmpty() || !design)
        return;
    platform::Error error;
    std::optional<RBTextImport> import = RBTextImport::fromFile(paths.first(), separator, &error);
    if (!import) {
        platform::Alert::presentError(error);
        return;
    }
    if (!import->records().isEmpty()) {
        platform::Alert alert;
        alert.setMessageText(import->alertTitle());
        alert.setInformativeText(import->alertMessage());
        alert.addButtonWithTitle(RBDialogString(QStringLiteral("Import")));
        alert.addButtonWithTitle(RBDialogString(QStringLiteral("Cancel")));
        // The user says whether the first line names the fields; it starts as it looks.
        alert.setShowsSuppressionButton(import->records().size() > 1);
        // The box is shown only for two or more records. With a single record it stays away, and
        // that record counts as data whatever it looks like.
        alert.setSuppressionButtonTitle(RBTextImport::fieldNamesCheckBoxTitle());
        alert.setSuppressionButtonState(import->firstRecordHoldsFieldNames());
        const qint64 answer = alert.runModal();
        import->setFirstRecordHoldsFieldNames(
            alert.showsSuppressionButton() && alert.suppressionButtonState());
        // Emptiness is tested after the field-name choice is stored, since that choice can turn
        // the first record from data into names.
        if (answer == platform::AlertFirstButtonReturn && !import->isEmpty()) {
            // lockToggle() switches between two states, so it is called only from the unlocked
            // one; otherwise it would undo the lock. The records are set after it.
            if (!_textIsLocked)
                lockToggle();
            design->setImportTextArray(import->importTextArray(), import->fieldCount());
            design->updateChangeCount(platform::ChangeDone);
        }
    }
    // Runs after a cancelled import too. Only preview mode with a create controller has pages to
    // rebuild, and the page count is written after the rebuild so that it matches the new pages.
    if (_mode == RBDocumentWindowDelegate::PreviewMode && _createController) {
        _createController->updateViewWithNewRenderingView(false);
        _createController->updatePageCountText(_window->rightDescriptionText());
    }
}

// ---- Printer calibration and online printing ----

QWidget* RBWindowController::sheetWindow() const
{
    return _window.get();
}

// Makes the session on first use and keeps it, so that the open, print, save and cancel steps all
// work on the same one. The callback given to it starts a print and tells whether it could begin.
RBPrinterCalibrationSession& RBWindowController::calibrationSession()
{
    if (!_calibrationSession)
        _calibrationSession = std::make_unique<RBPrinterCalibrationSession>(*this, [this] {
            RBDocument* design = document();
            if (!design)
                return false;
            // The document refuses (with a beep) while it prints or when nothing can print.
            const bool starts = !design->printRenderingView() && RBPrintingService::sharedService();
            // The answer is worked out before this call because it describes the state the request
            // meets; the request itself may change whether a rendering view exists.
            design->printShowingPrintPanel(true);
            return starts;
        });
    return *_calibrationSession;
}

void RBWindowController::openPrinterCalibrationSheet()
{
    calibrationSession().openPrinterCalibrationSheet();
}

void RBWindowController::printCalibrationSheet(qint64 printerIndex)
{
    calibrationSession().printCalibrationSheet(printerIndex);
}

void RBWindowController::savePrinterCalibration()
{
    calibrationSession().savePrinterCalibration();
}

void RBWindowController::cancelPrinterCalibration()
{
    calibrationSession().cancelPrinterCalibration();
}

void RBWindowController::printOpDidRun()
{
    // Uses the pointer and not calibrationSession(), so that an ordinary print does not create a
    // session just to be told about it.
    if (_calibrationSession)
        _calibrationSession->printOpDidRun();
}

void RBWindowController::printOnline()
{
    // Assigning a new controller destroys an earlier one. The pointer stays set until
    // doneOnlinePrinting(), and exportAction() reads it to decide whether to bring the sheet back.
    _printOnlineController = std::make_unique<RBPrintOnlineController>();
    _printOnlineController->beginSheetForWindowController(this);
}

void RBWindowController::doneOnlinePrinting()
{
    _printOnlineController.reset();
}

void RBWindowController::exportAction()
{
    RBDocument* design = document();
    if (!design)
        return;
    auto* panel = new QFileDialog(_window.get());
    panel->setAcceptMode(QFileDialog::AcceptSave);
    // The accessory is added to the dialog's own grid layout, which only Qt's dialog has; a native
    // one would not show it.
    panel->setOption(QFileDialog::DontUseNativeDialog);
    // As a child of the panel the accessory lives just as long, so the handlers below can hold it
    // as a plain pointer.
    auto* accessory = new RBExportAccessory(panel);
    accessory->configureForLabelType(design->dimensionInfo().value(QStringLiteral("labelType")).toLongLong());
    // Takes a new row under the existing ones, from column 1 to the right edge, which is what the
    // span of -1 means.
    if (auto* grid = qobject_cast<QGridLayout*>(panel->layout()))
        grid->addWidget(accessory, grid->rowCount(), 0, 1, -1);
    const QString name
        = platform::localizedString(QStringLiteral("My Project"), QStringLiteral("Miscellaneous"));
    // Keeps suffix, filter and proposed name in step with the chosen format. For the extension
    // "pdf" they become "pdf", "*.pdf" and the localized project name followed by ".pdf".
    auto requireFileType = [panel, accessory, name] {
        const QString extension = accessory->requiredFileType();
        panel->setDefaultSuffix(extension);
        panel->setNameFilter(QStringLiteral("*.") + extension);
        panel->selectFile(name + QLatin1Char('.') + extension);
    };
    // QComboBox::activated is emitted only for a choice by the user, so the initial format has to
    // be applied by hand.
    requireFileType();
    QObject::connect(accessory->formatPopup(), &QComboBox::activated, panel, requireFileType);
    panel->setWindowModality(Qt::WindowModal);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // The panel is hidden before the export, so an error alert or the returning online printing
    // sheet does not compete with it. Cancelling skips the export but still brings that sheet
    // back.
    QObject::connect(panel, &QFileDialog::finished, panel, [this, panel, accessory](int result) {
        const QStringList paths = result == QDialog::Accepted ? panel->selectedFiles() : QStringList();
        panel->hide();
        if (!paths.isEmpty())
            exportPanelDidEnd(accessory->choice(), accessory->sizeColumn(), paths.first());
        // An export started from the online printing sheet brings it back.
        if (_printOnlineController)
            _printOnlineController->beginSheetForWindowController(this);
    });
    panel->open();
}

// Size column 0 exports the design area; any other column exports the printed pages. Returns true
// only when the exporter delivered a result.
bool RBWindowController::exportPanelDidEnd(
    const RBExportChoice& choice, qint64 sizeColumn, const QString& path)
{
    RBDocument* design = document();
    if (!design)
        return false;
    platform::Error error;
    const bool exported = sizeColumn == 0
        ? RBDesignAreaExport::exportDocument(*design, this, choice, path, &error).has_value()
        : RBPrintedPagesExport::exportDocument(*design, choice, path, &error).has_value();
    if (!exported) {
        // An export can fail without filling in an error; it then ends quietly with false and no
        // empty alert appears.
        if (!error.isNull())
            platform::Alert::presentError(error);
        return false;
    }
    return true;
}

void RBWindowController::printOneCopy()
{
    if (RBDocument* design = document())
        design->printShowingPrintPanel(false);
}

// ---- Address book ----

void RBWindowController::launchAddressBookAction()
{
    // No "Address Book" application on this platform: the desktop's vCard
    // application, else the address-book folder itself.
    const QString folder = platform::ABAddressBook::defaultFolder();
    platform::DesktopLauncher& launcher = platform::DesktopLauncher::sharedLauncher();
    // The path is left empty and only the type is given, so the launcher picks an application and
    // not a file. An error is shown only if opening the folder fails as well.
    if (launcher.openFileWithDefaultApplication({}, QStringLiteral("text/vcard")))
        return;
    platform::Error error;
    if (!launcher.openFile(folder, &error))
        platform::Alert::presentError(error);
}
